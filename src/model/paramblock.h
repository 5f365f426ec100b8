#pragma once
// The 74-byte parameter block of the radio modem and its decoded form.

#include <algorithm>
#include <array>
#include <QtGlobal>

namespace knet7 {

constexpr int kParamBlockSize = 74;
constexpr int kParamDataSize = 72; // bytes 0..71; 72 and 73 hold their 16-bit sum

using ParamBlock = std::array<quint8, kParamBlockSize>;

// The unit's pulse counter (bytes 32..35, least significant first): the unit's own, it
// travels only with the counter-write command; a block written to a unit carries it as 0.
constexpr int kCounterOffset = 32;
constexpr int kCounterSize = 4;
// The AES-128 key (bytes 36..51): a secret, never shown.
constexpr int kAesKeyOffset = 36;
constexpr int kAesKeySize = 16;

// The block with its counter bytes 0 (the sum left as it is).
inline void ClearCounter(ParamBlock& block) {
    std::fill(block.begin() + kCounterOffset, block.begin() + kCounterOffset + kCounterSize,
              quint8(0));
}
// The counter bytes of `from` put into `to`.
inline void CopyCounter(const ParamBlock& from, ParamBlock& to) {
    std::copy(from.begin() + kCounterOffset, from.begin() + kCounterOffset + kCounterSize,
              to.begin() + kCounterOffset);
}

// The operating modes, by their OperatingMode code.
enum class Mode : quint8 { Mirror = 0, LowEnergy = 1, ModbusStandard = 2, Radiomodem = 3 };
constexpr int kModeCount = 4;

constexpr quint8 code(Mode mode) {
    return quint8(mode);
}
constexpr bool isMode(int operatingMode, Mode mode) {
    return operatingMode == int(mode);
}
// "Mirror", "Modbus Low Energy", "Modbus Standard", "Radiomodem" (the mode buttons'
// captions); nullptr for a code that names no mode.
const char* ModeCaption(int operatingMode);

// The bits of ChannelFlags.
namespace ChannelFlag {
constexpr quint8 Channel1 = 0x01;
constexpr quint8 Channel2 = 0x02;
constexpr quint8 Channel3 = 0x04;
constexpr quint8 Linked = 0x10; // RX and TX on the same frequency
} // namespace ChannelFlag

// The decoded configuration that the form edits. Flags are booleans, codes small bytes.
struct ConfigModel {
    quint8 SafeValue = 0;     // safety-timer interval, 0 = off
    quint8 SpacingCode = 0;   // 0 = 12.5 kHz, 1 = 25 kHz, 2 = 50 kHz
    quint8 OperatingMode = 0; // a Mode code
    bool IsMaster = false;
    quint8 PowerLevel = 0; // 0 low, 1 mid, 2 high
    bool FlowControl = false;
    bool AckEnabled = false;
    bool NakToDte = false;
    bool AddrFromDte = false;
    bool RxAddrForTx = false;
    bool Broadcasting = false;
    bool AddrToDte = false;
    bool LbtEnabled = false;
    bool AesEnabled = false;
    quint8 CycleTimeUnit = 0; // 0 seconds, 1 minutes, 2 hours
    bool AnalogOn = false;
    bool Diagnostic = false;
    bool Rs485 = false;
    bool LedOn = false;
    bool SafeTimeInHours = false;
    bool SafeStateOn = false;
    quint8 ChannelFlags = 0; // ChannelFlag bits
    quint8 BandCode = 0;     // 1..7
    quint8 SystemCode = 0;
    quint8 OwnAddress = 0;
    std::array<quint8, 8> Digipeaters{};
    quint8 TargetAddress = 0;
    quint8 BaudIndex = 0; // 1..7 = 1200..57600 baud
    quint8 Parity = 0;    // 0 none, 1 even, 2 odd
    quint8 TimeDtx = 0;
    quint8 PowerSaveOff = 0;
    quint8 PowerSaveOn = 0;
    quint8 Repetitions = 0;
    quint8 CycleTime = 0;
    quint8 IntNodeAddr = 0;
    quint8 NumUnits = 0;
    quint8 EtxtNodeAddr = 0;
    qint32 StartAddr = 0;  // 0..65535
    qint32 Quantity = 0;   // 0..65535
    quint8 BootTime = 0;   // 100 ms steps
    quint8 ModTimeout = 0; // 100 ms steps
    quint32 Counter = 0;
    std::array<quint8, 16> AesKey{};
    // Six 24-bit synthesiser words, each most significant byte first: RX channels 1..3
    // at 0, 3, 6; TX channels 1..3 at 9, 12, 15. The block stores them reversed.
    std::array<quint8, 18> ChannelRegisters{};
    std::array<quint8, 2> SpareBytes{};

    bool operator==(const ConfigModel&) const = default;
};

// Fills every field from bytes 0..71; checks neither the sum nor any range.
void UnpackParamBlock(const ParamBlock& block, ConfigModel& model);

// Writes bytes 0..71 from the model (counter bytes as 0), then the sum into 72 and 73.
// Fields are taken modulo their width; StartAddr and Quantity are clamped to 0..65535.
void PackParamBlock(const ConfigModel& model, ParamBlock& block);

// The block as a write sends it: unpacked and packed again, so the counter bytes are 0
// (the counter is the unit's own) and the sum is right, whatever the block held.
ParamBlock PackedForWrite(const ParamBlock& block);

// The 16-bit sum of bytes 0..71.
quint16 ParamBlockChecksum(const ParamBlock& block);
bool ParamBlockChecksumOk(const ParamBlock& block);
// Puts the sum of bytes 0..71 into bytes 72 and 73, low byte first.
void StoreParamBlockChecksum(ParamBlock& block);

} // namespace knet7
