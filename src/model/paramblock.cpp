/*
 * Converts between the 74-byte parameter block and ConfigModel. UnpackParamBlock decodes bytes
 * 0..71 field by field. PackParamBlock writes every one of those bytes back in the same layout,
 * zeroes the counter and then stores the byte sum. Every bit of bytes 0..71 belongs to a field
 * wide enough to hold it, so unpacking and then packing changes only the counter bytes and the
 * sum. PackedForWrite relies on this to prepare a block for sending.
 */
#include "model/paramblock.h"

#include <algorithm>

namespace knet7 {

namespace {

bool bit(quint8 byte, int n) {
    return (byte >> n) & 1u;
}

// Replaces the bits of `mask` in `byte` by `value` shifted into place.
void putField(quint8& byte, quint8 mask, int shift, unsigned value) {
    // Value bits outside the mask are dropped. For example, PowerLevel 5 at shift 5 gives 0xA0 &
    // 0x60 = 0x20, which reads back as level 1.
    byte = quint8((byte & ~mask) | ((value << shift) & mask));
}

void putFlag(quint8& byte, int n, bool on) {
    putField(byte, quint8(1u << n), n, on ? 1u : 0u);
}

void putWord16(ParamBlock& block, int at, qint32 value) {
    // Out-of-range values are clamped rather than wrapped: 70000 stores 0xFF 0xFF, and -5 stores
    // 0x00 0x00.
    const quint32 v = quint32(std::clamp<qint32>(value, 0, 65535));
    block[at] = quint8(v & 0xFFu);
    block[at + 1] = quint8(v >> 8);
}

} // namespace

void UnpackParamBlock(const ParamBlock& b, ConfigModel& m) {
    m.SafeValue = b[0];

    m.SpacingCode = b[1] & 0x03u;
    m.OperatingMode = (b[1] & 0x0Cu) >> 2;
    m.IsMaster = bit(b[1], 4);
    m.PowerLevel = (b[1] & 0x60u) >> 5;
    m.FlowControl = bit(b[1], 7);

    m.AckEnabled = bit(b[2], 0);
    m.NakToDte = bit(b[2], 1);
    m.AddrFromDte = bit(b[2], 2);
    m.RxAddrForTx = bit(b[2], 3);
    m.Broadcasting = bit(b[2], 4);
    m.AddrToDte = bit(b[2], 5);
    m.LbtEnabled = bit(b[2], 6);
    m.AesEnabled = bit(b[2], 7);

    m.CycleTimeUnit = b[3] & 0x03u;
    m.AnalogOn = bit(b[3], 2);
    m.Diagnostic = bit(b[3], 3);
    m.Rs485 = bit(b[3], 4);
    m.LedOn = bit(b[3], 5);
    m.SafeTimeInHours = bit(b[3], 6);
    m.SafeStateOn = bit(b[3], 7);

    m.ChannelFlags = b[4];
    m.BandCode = b[5];
    m.SystemCode = b[6];
    m.OwnAddress = b[7];
    // Bytes 8..15 hold the eight digipeater addresses in order.
    std::copy(b.begin() + 8, b.begin() + 16, m.Digipeaters.begin());
    m.TargetAddress = b[16];

    m.BaudIndex = b[17] & 0x0Fu;
    m.Parity = (b[17] & 0xF0u) >> 4;

    m.TimeDtx = b[18];
    m.PowerSaveOff = b[19];
    m.PowerSaveOn = b[20];
    m.Repetitions = b[21];
    m.CycleTime = b[22];
    m.IntNodeAddr = b[23];
    m.NumUnits = b[24];
    m.EtxtNodeAddr = b[25];

    // The word is stored low byte first: b[26] = 0x10 and b[27] = 0x02 give 0x0210 = 528.
    m.StartAddr = b[27] * 256 + b[26];
    m.Quantity = b[29] * 256 + b[28];
    m.BootTime = b[30];
    m.ModTimeout = b[31];
    // The counter is decoded least significant byte first, although PackParamBlock never writes it
    // back.
    m.Counter = quint32(b[kCounterOffset]) | quint32(b[kCounterOffset + 1]) << 8 |
                quint32(b[kCounterOffset + 2]) << 16 | quint32(b[kCounterOffset + 3]) << 24;
    std::copy(b.begin() + kAesKeyOffset, b.begin() + kAesKeyOffset + kAesKeySize,
              m.AesKey.begin());

    // The block keeps each 24-bit word least significant byte first.
    for (int k = 0; k < 6; ++k) {
        // Each word sits low byte first at 52 + 3k in the block but high byte first in the model.
        // For example, block bytes 56 34 12 at 52..54 become model bytes 12 34 56 at 0..2.
        m.ChannelRegisters[3 * k] = b[54 + 3 * k];
        m.ChannelRegisters[3 * k + 1] = b[53 + 3 * k];
        m.ChannelRegisters[3 * k + 2] = b[52 + 3 * k];
    }
    m.SpareBytes = {b[70], b[71]};
}

void PackParamBlock(const ConfigModel& m, ParamBlock& b) {
    b[0] = m.SafeValue;

    putField(b[1], 0x03u, 0, m.SpacingCode);
    putField(b[1], 0x0Cu, 2, m.OperatingMode);
    putFlag(b[1], 4, m.IsMaster);
    putField(b[1], 0x60u, 5, m.PowerLevel);
    putFlag(b[1], 7, m.FlowControl);

    putFlag(b[2], 0, m.AckEnabled);
    putFlag(b[2], 1, m.NakToDte);
    putFlag(b[2], 2, m.AddrFromDte);
    putFlag(b[2], 3, m.RxAddrForTx);
    putFlag(b[2], 4, m.Broadcasting);
    putFlag(b[2], 5, m.AddrToDte);
    putFlag(b[2], 6, m.LbtEnabled);
    putFlag(b[2], 7, m.AesEnabled);

    putField(b[3], 0x03u, 0, m.CycleTimeUnit);
    putFlag(b[3], 2, m.AnalogOn);
    putFlag(b[3], 3, m.Diagnostic);
    putFlag(b[3], 4, m.Rs485);
    putFlag(b[3], 5, m.LedOn);
    putFlag(b[3], 6, m.SafeTimeInHours);
    putFlag(b[3], 7, m.SafeStateOn);

    b[4] = m.ChannelFlags;
    b[5] = m.BandCode;
    b[6] = m.SystemCode;
    b[7] = m.OwnAddress;
    std::copy(m.Digipeaters.begin(), m.Digipeaters.end(), b.begin() + 8);
    b[16] = m.TargetAddress;

    putField(b[17], 0x0Fu, 0, m.BaudIndex);
    putField(b[17], 0xF0u, 4, m.Parity);

    b[18] = m.TimeDtx;
    b[19] = m.PowerSaveOff;
    b[20] = m.PowerSaveOn;
    b[21] = m.Repetitions;
    b[22] = m.CycleTime;
    b[23] = m.IntNodeAddr;
    b[24] = m.NumUnits;
    b[25] = m.EtxtNodeAddr;

    putWord16(b, 26, m.StartAddr);
    putWord16(b, 28, m.Quantity);
    b[30] = m.BootTime;
    b[31] = m.ModTimeout;
    // The counter travels only with the counter-write command, never in the block.
    ClearCounter(b);
    std::copy(m.AesKey.begin(), m.AesKey.end(), b.begin() + kAesKeyOffset);
    for (int k = 0; k < 6; ++k) {
        // This is the exact inverse of the unpack loop, so bytes 52..69 survive a round trip
        // unchanged.
        b[54 + 3 * k] = m.ChannelRegisters[3 * k];
        b[53 + 3 * k] = m.ChannelRegisters[3 * k + 1];
        b[52 + 3 * k] = m.ChannelRegisters[3 * k + 2];
    }
    b[70] = m.SpareBytes[0];
    b[71] = m.SpareBytes[1];

    // The sum must come last, after the counter has been zeroed; a later change to any byte 0..71
    // would leave bytes 72..73 stale.
    StoreParamBlockChecksum(b);
}

ParamBlock PackedForWrite(const ParamBlock& block) {
    ConfigModel model;
    UnpackParamBlock(block, model);
    // Packing rewrites all of bytes 0..73. In the returned block, only the counter bytes and the
    // checksum can therefore differ from the input.
    ParamBlock packed = block;
    PackParamBlock(model, packed);
    return packed;
}

void StoreParamBlockChecksum(ParamBlock& b) {
    const quint16 sum = ParamBlockChecksum(b);
    b[72] = quint8(sum & 0xFFu);
    b[73] = quint8(sum >> 8);
}

const char* ModeCaption(int operatingMode) {
    // Only the four Mode codes have a caption; any other value falls through to nullptr.
    switch (operatingMode) {
    case code(Mode::Mirror):
        return "Mirror";
    case code(Mode::LowEnergy):
        return "Modbus Low Energy";
    case code(Mode::ModbusStandard):
        return "Modbus Standard";
    case code(Mode::Radiomodem):
        return "Radiomodem";
    }
    return nullptr;
}

quint16 ParamBlockChecksum(const ParamBlock& b) {
    unsigned sum = 0;
    // The sum covers the data bytes only. Its largest value, 18360, fits in 16 bits, so the
    // narrowing below loses nothing.
    for (int i = 0; i < kParamDataSize; ++i)
        sum += b[i];
    return quint16(sum); // at most 72 x 255 = 18360
}

bool ParamBlockChecksumOk(const ParamBlock& b) {
    const quint16 sum = ParamBlockChecksum(b);
    // The low byte is compared at 72 and the high byte at 73, the order StoreParamBlockChecksum
    // writes them.
    return b[72] == (sum & 0xFFu) && b[73] == (sum >> 8);
}

} // namespace knet7
