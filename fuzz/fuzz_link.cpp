// Any answers from the line, in any split: the read and write transactions always end,
// with a message, and a read either fails or stages a complete image.

#include "link/inprocesscommport.h"
#include "link/readtransaction.h"
#include "link/simulateddevice.h"
#include "link/writetransaction.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdlib>
#include <deque>

using namespace knet7;

namespace {

// Answers each thing the host sends with the next scripted chunk.
class ScriptDevice : public SimulatedDevice {
public:
    std::deque<QByteArray> chunks;
    QString description() const override { return QStringLiteral("script"); }
    void receive(const QByteArray&) override {
        if (chunks.empty())
            return;
        QByteArray next = chunks.front();
        chunks.pop_front();
        Q_EMIT transmit(next);
    }
};

std::deque<QByteArray> split(const uint8_t* data, size_t size) {
    std::deque<QByteArray> out;
    size_t i = 0;
    while (i + 2 <= size) {
        const size_t n = std::min<size_t>(data[i] | (data[i + 1] << 8) % 4096, size - i - 2);
        out.emplace_back(reinterpret_cast<const char*>(data + i + 2), qsizetype(n));
        i += 2 + n;
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    ScriptDevice device;
    device.chunks = split(data + 1, size - 1);
    InProcessCommPort port(device);
    bool done = false;
    QString text;

    ReadTransaction read(port);
    WriteTransaction write(port);
    read.setNoAnswerTimeoutMs(2);
    write.setNoAnswerTimeoutMs(2);
    QObject::connect(&read, &ReadTransaction::finished, [&](const ReadResult& r) {
        done = true;
        text = r.text;
        if (r.ok() && r.routingTable.CountUsed() > r.announcedNodeCount)
            std::abort();
    });
    QObject::connect(&write, &WriteTransaction::finished, [&](const LinkResult& r) {
        done = true;
        text = r.text;
    });

    RoutingTable table;
    for (int i = 0; i < (data[0] >> 1); ++i)
        table.setField(i, NodeAddressField, quint8(i + 1));
    if (data[0] & 1)
        write.start(1, ParamBlock{}, table);
    else
        read.start(1);

    QElapsedTimer clock;
    clock.start();
    while (!done && clock.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    if (!done || text.isEmpty())
        std::abort(); // a transaction that never ends, or ends without a message
    return 0;
}
