// Any answers from the line, in any split, to a read or a write: the transaction always
// ends, exactly once and with a message; a read either fails or stages an image that
// holds no more entries than announced; a finished transaction takes no further events.
//
// The port's far end is the input itself: the target hands each answer to the port and
// lets the transaction handle the port's events (posted events only, no waiting), so no
// real timer runs while the answers come in. When they are all handled the no-answer
// timeout, set to 0 ms, ends whatever still waits.
//
// Input: byte 0 chooses read (even) or write (odd), byte 1 the number of routing entries
// the write sends; then chunks, each a two-byte header and its bytes. Header: low byte
// and low nibble of the high byte the chunk's length (0..4095), high nibble flags:
//   0x10  the chunk arrives together with the previous one (no events between them)
//   0x20  its first two bytes are replaced by its length minus 3, as a frame's are
//   0x40  its last two bytes are replaced by the frame check of the rest
//   0x80  the line goes away instead (the chunk's bytes are not sent)

#include "link/framecheck.h"
#include "link/readtransaction.h"
#include "link/writetransaction.h"

#include <QCoreApplication>

#include <cstdlib>

using namespace knet7;

namespace {

class FuzzPort : public CommPort {
public:
    int sent = 0; // Output() calls that reached the line

    QString deviceName() const override { return QStringLiteral("fuzz"); }
    void answer(const QByteArray& bytes) { deliverReceived(bytes); }
    void hangUp() { reportPortLost({comIOError, QStringLiteral("the line went away")}); }

protected:
    PortError openDevice() override { return {}; }
    void closeDevice() override {}
    void writeDevice(const QByteArray&) override { ++sent; }
};

// Lets the transaction handle every event the port has posted.
void handleEvents() {
    QCoreApplication::sendPostedEvents();
}

QByteArray chunkBytes(const uint8_t* data, size_t n, int flags) {
    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(n));
    if ((flags & 0x2) && bytes.size() >= 2) {
        const int length = int(bytes.size()) - 3;
        bytes[0] = char(length & 0xFF);
        bytes[1] = char((length >> 8) & 0xFF);
    }
    if ((flags & 0x4) && bytes.size() >= 2) {
        bytes.chop(2);
        AppendFrameCheck(bytes);
    }
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2)
        return 0;
    const bool writing = data[0] & 1;
    const int entries = data[1];

    FuzzPort port;
    ReadTransaction read(port);
    WriteTransaction write(port);
    read.setNoAnswerTimeoutMs(0);
    write.setNoAnswerTimeoutMs(0);
    int endings = 0;
    QString text;
    QObject::connect(&read, &ReadTransaction::finished, [&](const ReadResult& r) {
        ++endings;
        text = r.text;
        if (r.ok()) {
            if (r.routingTable.CountUsed() > r.announcedNodeCount)
                std::abort(); // more entries than the unit announced
            for (int j = r.announcedNodeCount; j < kRouteCount; ++j)
                if (RoutingTable::isUsed(r.routingTable[j]))
                    std::abort(); // an entry beyond the announced count survived
        }
    });
    QObject::connect(&write, &WriteTransaction::finished, [&](const LinkResult& r) {
        ++endings;
        text = r.text;
        if (r.ok() && port.sent != write.frames().size())
            std::abort(); // succeeded without sending every frame
    });

    if (writing) {
        RoutingTable table;
        for (int i = 0; i < entries; ++i)
            table.setField(i, NodeAddressField, quint8(i + 1));
        write.start(1, ParamBlock{}, table);
    } else {
        read.start(1);
    }
    handleEvents();

    size_t i = 2;
    while (endings == 0 && i + 2 <= size) {
        const int flags = data[i + 1] >> 4;
        const size_t n = std::min<size_t>(data[i] | ((data[i + 1] & 0x0F) << 8), size - i - 2);
        const QByteArray bytes = chunkBytes(data + i + 2, n, flags);
        i += 2 + n;
        if (!(flags & 0x1))
            handleEvents();
        if (flags & 0x8)
            port.hangUp();
        else
            port.answer(bytes);
    }
    handleEvents();
    // Nothing more comes: the no-answer timeout (0 ms) ends what still waits.
    for (int turn = 0; turn < 100 && endings == 0; ++turn)
        QCoreApplication::processEvents();
    if (endings != 1 || text.isEmpty())
        std::abort(); // never ended, ended twice, or ended without a message

    // An ended transaction no longer listens: late bytes change nothing.
    if (port.PortOpen() && port.RThreshold() != 0)
        std::abort();
    port.answer(QByteArray(8, char(0x06)));
    handleEvents();
    if (endings != 1)
        std::abort();
    return 0;
}
