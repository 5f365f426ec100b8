/*
 * Implements the table-free, byte-wise CRC-16. AppendFrameCheck seals outgoing frames with it and
 * FrameCheckMatches tests received ones. Shift and byte-split helpers are shared with the frame
 * code.
 */
#include "link/framecheck.h"

namespace knet7 {

quint32 ShiftLeft32(quint32 value, qint16 count) {
    // Guards against counts of 32 or more, which are undefined for a C++ shift.
    if (count < 0 || count >= 32)
        return 0;
    return value << count;
}

quint32 ShiftRight32(quint32 value, qint16 count) {
    if (count < 0 || count >= 32)
        return 0;
    return value >> count;
}

void SplitWord(qint16 value, quint8& high, quint8& low) {
    // Goes through unsigned, so -1 splits into 0xFF and 0xFF.
    const quint16 v = quint16(value);
    low = quint8(v & 0xFFu);
    high = quint8(v >> 8);
}

qint16 JoinBytes(quint8 low, quint8 high) {
    return qint16(quint16(low) | quint16(quint16(high) << 8));
}

void FrameCheck::CrcUpdate(quint8 b) {
    // Byte-wise CRC-16, polynomial 0x1021, most significant bit first. Only the low 16
    // bits of the register carry the check; masking keeps the upper bits quiet.
    quint32 x = (ShiftRight32(CrcRegister, 8) & 0xFFu) ^ b;
    x ^= ShiftRight32(x, 4);
    CrcRegister =
        (ShiftLeft32(CrcRegister, 8) ^ ShiftLeft32(x, 12) ^ ShiftLeft32(x, 5) ^ x) & 0xFFFFu;
}

void FrameCheck::CrcUpdate(QByteArrayView bytes) {
    // Same steps as the one-byte form, on a local register. The mask turns the 0xFFFFFFFF preset
    // into 0xFFFF.
    quint32 reg = CrcRegister & 0xFFFFu;
    for (const char c : bytes) {
        quint32 x = ((reg >> 8) ^ quint8(c)) & 0xFFu;
        x ^= x >> 4;
        reg = ((reg << 8) ^ (x << 12) ^ (x << 5) ^ x) & 0xFFFFu;
    }
    CrcRegister = reg;
}

quint16 FrameCheck::Compute(QByteArrayView bytes) {
    FrameCheck check;
    check.CrcUpdate(bytes);
    return check.Value();
}

void AppendFrameCheck(QByteArray& frame) {
    // Low byte first, as the receiver expects.
    const quint16 crc = FrameCheck::Compute(frame);
    frame.append(char(crc & 0xFFu));
    frame.append(char(crc >> 8));
}

bool FrameCheckMatches(QByteArrayView frame) {
    if (frame.size() < 2)
        return false;
    // Recomputed over everything before the last two bytes and compared low byte first; shorter
    // frames fail.
    const quint16 crc = FrameCheck::Compute(frame.first(frame.size() - 2));
    return quint8(frame[frame.size() - 2]) == (crc & 0xFFu) &&
           quint8(frame[frame.size() - 1]) == (crc >> 8);
}

} // namespace knet7
