#pragma once
// The 16-bit frame check of every configuration frame and service command
// (CRC-16/CCITT-FALSE: polynomial 0x1021, preset 0xFFFF, no reflection, no final XOR),
// and the small byte helpers the link code shares.

#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>

namespace knet7 {

// 32-bit logical shifts: bits shifted out are lost; a negative count or one of 32 or
// more gives 0.
quint32 ShiftLeft32(quint32 value, qint16 count);
quint32 ShiftRight32(quint32 value, qint16 count);

// Splits a 16-bit value (0..32767) into its high and low byte.
void SplitWord(qint16 value, quint8& high, quint8& low);

// Joins a low and a high byte into a signed 16-bit value (high >= 128 gives a negative).
qint16 JoinBytes(quint8 low, quint8 high);

// The running check. Preset it, feed each covered byte in wire order, then take Value();
// on the wire the check follows the covered bytes low byte first.
class FrameCheck {
public:
    quint32 CrcRegister = 0xFFFFFFFFu;

    void Preset() { CrcRegister = 0xFFFFFFFFu; }
    void CrcUpdate(quint8 b);
    void CrcUpdate(QByteArrayView bytes);
    quint16 Value() const { return quint16(CrcRegister & 0xFFFFu); }
    quint8 LowByte() const { return quint8(Value() & 0xFFu); }
    quint8 HighByte() const { return quint8(Value() >> 8); }

    // The check of a whole byte string.
    static quint16 Compute(QByteArrayView bytes);
};

// Appends the check of `frame` (low byte, then high byte).
void AppendFrameCheck(QByteArray& frame);

// True when the last two bytes of `frame` are the check of everything before them.
bool FrameCheckMatches(QByteArrayView frame);

} // namespace knet7
