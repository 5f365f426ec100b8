/*
 * Sets a ConfigModel to known values. InitModel writes fixed start-up values into most fields.
 * LoadDefaults writes the default configuration of whatever OperatingMode the model already holds,
 * so the caller has to set the mode first. LoadDefaults never writes OperatingMode, SpacingCode,
 * ChannelRegisters or SpareBytes, and it changes IsMaster only in Mirror mode.
 */
#include "model/defaults.h"

namespace knet7 {

void InitModel(ConfigModel& m) {
    // Not written here: SafeValue, FlowControl, Rs485, SafeTimeInHours, SafeStateOn,
    // ChannelRegisters and SpareBytes.
    m.SpacingCode = 0;
    // The start-up mode is Low Energy, yet InitModel sets CycleTimeUnit 0, Diagnostic false and
    // NumUnits 0, where LoadDefaults would give Low Energy 1, true and 1.
    m.OperatingMode = code(Mode::LowEnergy);
    m.IsMaster = false;
    m.PowerLevel = 0;
    m.AckEnabled = false;
    m.NakToDte = false;
    m.AddrFromDte = false;
    m.RxAddrForTx = false;
    m.Broadcasting = true;
    m.AddrToDte = false;
    m.LbtEnabled = false;
    m.AesEnabled = false;
    m.CycleTimeUnit = 0;
    m.AnalogOn = false;
    m.Diagnostic = false;
    m.LedOn = true;
    // Only channel 1, and not Linked, whereas LoadDefaults sets Channel1 | Linked (0x11).
    m.ChannelFlags = ChannelFlag::Channel1;
    m.BandCode = 4;
    m.SystemCode = 1;
    m.OwnAddress = 2;
    m.Digipeaters = {};
    m.TargetAddress = 3;
    m.BaudIndex = 4; // 9600 baud
    m.Parity = 0;
    m.TimeDtx = 15;
    m.PowerSaveOff = 0;
    m.PowerSaveOn = 0;
    m.Repetitions = 3;
    m.CycleTime = 0;
    m.IntNodeAddr = 0;
    m.NumUnits = 0;
    m.EtxtNodeAddr = 0;
    m.StartAddr = 0;
    m.Quantity = 0;
    m.BootTime = 0;
    m.ModTimeout = 30;
    m.Counter = 0;
    m.AesKey = {};
}

void LoadDefaults(ConfigModel& m) {
    // All four flags are read before any field is written. A code above 3 sets none of them, so
    // such a model gets the fallback values below: Broadcasting false, CycleTime 0, IntNodeAddr 0
    // and ModTimeout 30.
    const bool mirror = isMode(m.OperatingMode, Mode::Mirror);
    const bool lowEnergy = isMode(m.OperatingMode, Mode::LowEnergy);
    const bool modbusStandard = isMode(m.OperatingMode, Mode::ModbusStandard);
    const bool radiomodem = isMode(m.OperatingMode, Mode::Radiomodem);

    m.SafeValue = 0;
    // A Mirror unit is forced to slave; every other mode keeps the role it had.
    if (mirror)
        m.IsMaster = false;
    m.PowerLevel = 2;
    m.FlowControl = false;
    m.AckEnabled = false;
    m.NakToDte = false;
    m.AddrFromDte = false;
    m.RxAddrForTx = false;
    m.Broadcasting = radiomodem;
    m.AddrToDte = false;
    m.LbtEnabled = false;
    m.AesEnabled = false;
    m.CycleTimeUnit = lowEnergy ? 1 : 0;
    m.AnalogOn = false;
    m.Diagnostic = lowEnergy;
    m.Rs485 = true;
    m.LedOn = false;
    m.SafeTimeInHours = false;
    m.SafeStateOn = false;
    m.ChannelFlags = ChannelFlag::Channel1 | ChannelFlag::Linked;
    m.BandCode = 4;
    m.SystemCode = 1;
    m.OwnAddress = 1;
    m.Digipeaters = {};
    m.TargetAddress = 2;
    m.BaudIndex = 4;
    m.Parity = 0;
    m.TimeDtx = 15;
    m.PowerSaveOff = 0;
    m.PowerSaveOn = 0;
    m.Repetitions = 3;
    // Mirror gets 60 with unit 0 (seconds), Low Energy gets 5 with unit 1 (minutes), and the other
    // modes get 0.
    m.CycleTime = mirror ? 60 : lowEnergy ? 5 : 0;
    m.IntNodeAddr = modbusStandard ? 1 : 0;
    m.NumUnits = lowEnergy ? 1 : 0;
    m.EtxtNodeAddr = 0;
    m.StartAddr = 0;
    m.Quantity = 0;
    m.BootTime = 0;
    // Mirror gets 0; every other mode gets 30, which is 3 s in 100 ms steps.
    m.ModTimeout = mirror ? 0 : 30;
    m.Counter = 0;
    m.AesKey = {};
}

} // namespace knet7
