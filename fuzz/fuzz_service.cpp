// Any bytes as the service panel's answers, split in any chunks: the LBT, power store and
// two-letter answers, and the diagnostic's test answers taken as the panel takes them (a
// receive event once four bytes are there, the whole buffer parsed, answers to other
// requests left out). And the same bytes as a host's commands to the simulated test board.

#include "service/diagnostic.h"
#include "service/servicecommand.h"
#include "sim/testboard.h"

#include <QCoreApplication>

#include <cstdlib>

using namespace knet7;

namespace {

void check(bool condition) {
    if (!condition)
        std::abort();
}

void stepAnswers(QByteArrayView bytes) {
    if (const auto r = ParseLbtAnswer(bytes)) {
        check(bytes.size() == 3);
        check(r->correctedDbm == r->rssiDbm - r->offsetDb);
        check(r->offsetInRange == (r->offsetDb >= 91 && r->offsetDb <= 97));
        check(!SignedNumberText(r->correctedDbm).isEmpty());
    }
    if (const auto levels = PowerStoreLevels(bytes)) {
        check(bytes.size() == 4);
        check(PowerValuesText(*levels).count(QLatin1Char(',')) == 2);
    }
    check((bytes == PowerModeAnswer) ==
          (bytes.size() == 3 && bytes[0] == 'P' && bytes[1] == 'W' && bytes[2] == '\r'));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2)
        return 0;
    const QByteArrayView all(reinterpret_cast<const char*>(data), qsizetype(size));
    stepAnswers(all.sliced(2));

    // The diagnostic: the first two bytes pick the pending request and the counters.
    DiagProgress progress;
    progress.TestFunction = quint8(1 + data[0] % kLastTestFunction);
    progress.SubFunction = quint8(data[0] >> 4 & 0x07);
    progress.ErrorCount = data[1];
    progress.FunctionErrorFlag = data[1] & 1;
    ServiceDisplay display;
    display.resetDiagnostic();
    QByteArray buffer;
    qsizetype i = 2;
    while (i < all.size() && progress.TestFunction > 0) {
        // A chunk of 1..8 bytes as the line delivers it.
        const qsizetype n = qMin<qsizetype>(1 + (data[i] & 0x07), all.size() - i - 1);
        buffer.append(all.sliced(i + 1, qMax<qsizetype>(0, n)));
        i += 1 + qMax<qsizetype>(0, n);
        if (buffer.size() < 4)
            continue;
        const DiagAnswer answer = ParseDiagAnswer(buffer);
        check(answer.byteCount == buffer.size());
        buffer.clear();
        if (IsAnswerToEarlierRequest(answer, progress.TestFunction, progress.SubFunction))
            continue;
        const quint8 errorsBefore = progress.ErrorCount;
        const DiagVerdict v = EvaluateDiagAnswer(answer, progress, display);
        check(progress.TestFunction <= kLastTestFunction);
        check(v.good || quint8(errorsBefore + 1) == progress.ErrorCount);
        check(!v.measured || !v.valueText.isEmpty());
        if (answer.fault != DiagAnswer::Fault::None)
            check(!v.good && v.flow == DiagFlow::Stop && !v.text.isEmpty());
        if (v.flow == DiagFlow::Stop || v.flow == DiagFlow::End)
            break;
        check(TestRequestByte(progress.TestFunction, progress.SubFunction) != 0);
    }

    // The device side: a host's bytes, in chunks, to the test board.
    TestBoard board;
    QByteArray inbox;
    int answers = 0;
    QObject::connect(&board, &TestBoard::answer, [&](const QByteArray& a) {
        check(!a.isEmpty());
        ++answers;
    });
    for (qsizetype k = 0; k < all.size(); k += 3) {
        inbox.append(all.sliced(k, qMin<qsizetype>(3, all.size() - k)));
        for (;;) {
            const qsizetype before = inbox.size();
            const TestBoard::Take t = board.take(inbox);
            if (t != TestBoard::Take::Took)
                break;
            check(inbox.size() < before);
        }
        if (!inbox.isEmpty() && board.take(inbox) == TestBoard::Take::NotMine)
            inbox.remove(0, 1); // the modem's own exchanges would take it
    }
    check(answers <= board.heard().size());
    return 0;
}
