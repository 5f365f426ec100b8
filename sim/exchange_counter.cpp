// The counter write on the device side, in configuration mode: the 15-byte counter frame
// is checked (the frame check over the prefix and the four counter bytes), the new value
// goes into the counter bytes of the parameter block, which the next read carries, and
// the unit acknowledges with 0x06. A frame with a wrong check is answered with NAK.

#include "sim/radiomodem.h"

#include "link/configframes.h"
#include "link/framecheck.h"
#include "tools/counterrules.h"

namespace knet7 {

bool RadioModem::takeCounterFrame(bool& progressed) {
    static const QByteArray header = QByteArrayLiteral("\x05\x05\x41");
    const qsizetype n = qMin(inbox_.size(), header.size());
    // One 0x05 alone may still start a write frame; two cannot.
    if (n < 2 || inbox_.left(n) != header.left(n))
        return false;
    if (inbox_.size() < kCounterFrameSize)
        return true; // the rest is on its way
    const QByteArray frame = inbox_.left(kCounterFrameSize);
    inbox_.remove(0, kCounterFrameSize);
    progressed = true;

    FieldToolsState& f = fieldTools_;
    const QByteArray covered = frame.mid(3, 10);
    if (!covered.startsWith(kCounterCommandPrefix) || !FrameCheckMatches(frame.sliced(3))) {
        send(QByteArray(1, char(kNak)));
        return true;
    }
    if (f.options.misbehaviour == LinkTestOptions::CounterSilent)
        return true;
    if (misbehaves(Misbehaviour::HangUp, 1)) {
        hangUpAfterOutput();
        return true;
    }
    quint32 value = 0;
    for (int i = 3; i >= 0; --i)
        value = value * 256 + quint8(covered[6 + i]);
    for (int i = 0; i < 4; ++i)
        block_[std::size_t(kCounterOffset + i)] = quint8(covered[6 + i]);
    StoreParamBlockChecksum(block_);
    f.lastCounter = value;
    QByteArray answer(1, char(kAck));
    if (f.options.misbehaviour == LinkTestOptions::CounterDoubleAck)
        answer.append(char(kAck));
    send(answer);
    return true;
}

} // namespace knet7
