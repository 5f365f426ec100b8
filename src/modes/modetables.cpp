/*
 * Looks up the first-page frame of an operating mode. It also derives, as plain values, which
 * second-page groups a mode and role enable, and which serial-interface state the RS-485 and
 * flow-control choices produce. The functions read only their arguments and the constant tables,
 * so the caller applies the returned rules to the controls.
 */
#include "modes/modetables.h"

#include "model/paramblock.h"

#include <QCoreApplication>

namespace knet7 {

// kModeFrames lists its entries so that each Mode equals its index, which lets the mode code index
// the array directly. The pointer refers to the constant table and stays valid for the life of the
// program.
const ModeFrame* ModeFrameFor(int operatingMode) {
    if (operatingMode < 0 || operatingMode >= int(kModeFrames.size()))
        return nullptr;
    return &kModeFrames[std::size_t(operatingMode)];
}

SecondPageRules SecondPageRulesFor(int operatingMode, bool isMaster, bool broadcastingChecked,
                                   qint64 powerSaveOffTime) {
    SecondPageRules r;
    // A mode outside 0..3 returns the defaults: every group Unchanged, no label, the target not
    // read-only, and no forced RxAddrForTx value.
    if (operatingMode < 0 || operatingMode > 3)
        return r;

    // Common to every mode: the target box is usable, the radio options are offered
    // through the model menu only, and the routing table belongs to the Modbus
    // standard master.
    r.TargetLabel = operatingMode == 2 ? QT_TRANSLATE_NOOP("Form1", "Node Address")
                                       : QT_TRANSLATE_NOOP("Form1", "Target Address");
    r.RouTabRead = operatingMode == 2 && isMaster ? Enable::On : Enable::Off;
    r.InterfaceOptions = Enable::Off;
    r.SerialPort = Enable::On;
    r.RxAddrForTx = r.AddrFromDte = r.Broadcasting = r.AddrToDte = Enable::Off;
    r.Diagnostics = Enable::Off;
    r.Acknowledge = Enable::Off;
    r.Counter = Enable::Off;

    // The switch only overrides the values set above. A Mirror master ends with the serial port
    // and diagnostics Off, while a Mirror slave has both On.
    switch (operatingMode) {
    case code(Mode::Mirror):
        if (isMaster)
            r.SerialPort = Enable::Off;
        else
            r.Diagnostics = Enable::On;
        r.Led = Enable::On;
        r.Lbt = Enable::Off;
        r.Aes = Enable::Off;
        break;
    case code(Mode::LowEnergy):
        r.TargetReadOnly = !isMaster;
        r.ForceRxAddrForTx = !isMaster;
        r.Led = Enable::On;
        break;
    case code(Mode::ModbusStandard):
        r.TargetReadOnly = !isMaster;
        r.ForceRxAddrForTx = !isMaster;
        r.Counter = Enable::On;
        break;
    case code(Mode::Radiomodem): {
        // With broadcasting ticked, AddrFromDte and Acknowledge turn Off, while RxAddrForTx,
        // Broadcasting and AddrToDte stay On.
        const Enable whileNotBroadcasting = broadcastingChecked ? Enable::Off : Enable::On;
        r.RxAddrForTx = r.Broadcasting = r.AddrToDte = Enable::On;
        r.AddrFromDte = whileNotBroadcasting;
        r.Diagnostics = Enable::On;
        r.Acknowledge = whileNotBroadcasting;
        r.Led = Enable::On;
        // Any positive off time, such as 5, turns LBT Off; 0 or a negative value turns it On.
        r.Lbt = powerSaveOffTime <= 0 ? Enable::On : Enable::Off;
        r.Aes = Enable::On;
        break;
    }
    }
    return r;
}

// RS-485 takes precedence over flowControl, so when rs485 is true the result carries no flow
// control whatever is passed.
SerialInterfaceState ApplySerialInterface(bool rs485, bool flowControl) {
    if (rs485)
        return {SerialInterfaceCase::Rs485, true, false, true, false, false, true};
    if (!flowControl)
        return {SerialInterfaceCase::Rs232NoFlow, false, false, false, true, false, true};
    return {SerialInterfaceCase::Rs232Flow, false, true, false, true, true, false};
}

} // namespace knet7
