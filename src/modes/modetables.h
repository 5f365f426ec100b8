#pragma once
// Which controls each operating mode and role offers: the mode frames of the first
// page with their groups, the enabled state of the second-page groups, and the
// serial-interface case shown by the RS-485/RS-232 options.

#include <array>
#include <optional>
#include <QtGlobal>
#include <span>

namespace knet7 {

using ControlNames = std::span<const char* const>;

// --- First page -----------------------------------------------------------------------

namespace detail {
inline constexpr const char* kMirrorGroupA[] = {"P1Fr_Mirror", "P1_Slave1",       "P1_Master1",
                                                "Label6",      "P1mir_AnalogOff", "P1mir_AnalogOn"};
inline constexpr const char* kMirrorGroupB[] = {"Label4",     "P1mir_BootTime", "P1_CyUpdate1",
                                                "P1_OptSec1", "P1_OptMin1",     "P1_OptHour1",
                                                "Label33"};
inline constexpr const char* kLowEnergyGroupA[] = {"P1Fr_LowEnergy", "P1_Slave2",    "P1_Master2",
                                                   "Label5",         "P1_AnalogOff", "P1_AnalogOn"};
inline constexpr const char* kLowEnergyGroupB[] = {
    "P1_NumUnit",    "P1_EtxtNodeAddr", "P1_StartAddr", "P1_Quantity", "P1_BootTime",
    "P1_ModTimeout", "P1_CyUpdate2",    "P1_OptSec2",   "P1_OptMin2",  "P1_OptHour2",
    "Label47",       "Label49",         "Label48",      "Label51",     "Label52",
    "Label50",       "Label34"};
inline constexpr const char* kModbusStandGroupA[] = {
    "P1Fr_ModbusStand", "P1_Slave3",     "P1_Master3", "P1_IntNodeAddr", "Label53",
    "P1ms_AnalogOff",   "P1ms_AnalogOn", "Label7",     "P1ms_BootTime",  "Label8"};
inline constexpr const char* kRadiomodemGroupA[] = {
    "P1Fr_Radiomodem", "P1_Slave4", "P1_Master4", "P1rm_AnalogOff", "P1rm_AnalogOn", "Label9"};
inline constexpr const char* kMirrorSlaveTexts[] = {"P1_CyUpdate1", "P1mir_BootTime"};
inline constexpr const char* kMirrorUnits[] = {"P1_OptSec1", "P1_OptMin1", "P1_OptHour1"};
inline constexpr const char* kLowEnergySlaveTexts[] = {
    "P1_NumUnit",  "P1_EtxtNodeAddr", "P1_StartAddr", "P1_Quantity",
    "P1_BootTime", "P1_ModTimeout",   "P1_CyUpdate2"};
inline constexpr const char* kLowEnergyUnits[] = {"P1_OptSec2", "P1_OptMin2", "P1_OptHour2"};
} // namespace detail

struct ModeFrame {
    int Mode;           // OperatingMode
    const char* Button; // mode button, captioned ModeCaption(Mode)
    const char* Frame;
    const char* MasterOption;
    const char* SlaveOption;
    const char* RoleFrame; // frame of the Master/Slave pair
    const char* AnalogOn;
    const char* AnalogOff;
    const char* HelpButton;
    int HelpTopic;
    ControlNames GroupA; // enabled while the mode is current
    ControlNames GroupB; // enabled while the mode is current and the role is Master
    // Emptied (texts) and unselected (unit options) by the refresh for a Slave.
    ControlNames SlaveEmptiedTexts;
    ControlNames UnitOptions; // seconds, minutes, hours (CycleTimeUnit 0, 1, 2)
};

inline constexpr std::array<ModeFrame, 4> kModeFrames{{
    {0, "P1_Mirror", "P1Fr_Mirror", "P1_Master1", "P1_Slave1", "P1Fr_SlaMas1", "P1mir_AnalogOn",
     "P1mir_AnalogOff", "P1_MirrorHelp", 1, detail::kMirrorGroupA, detail::kMirrorGroupB,
     detail::kMirrorSlaveTexts, detail::kMirrorUnits},
    {1, "P1_LowEn", "P1Fr_LowEnergy", "P1_Master2", "P1_Slave2", "P1Fr_SlaMas2", "P1_AnalogOn",
     "P1_AnalogOff", "P1_LowEnHelp", 2, detail::kLowEnergyGroupA, detail::kLowEnergyGroupB,
     detail::kLowEnergySlaveTexts, detail::kLowEnergyUnits},
    {2,
     "P1_ModStand",
     "P1Fr_ModbusStand",
     "P1_Master3",
     "P1_Slave3",
     "P1Fr_SlaMas3",
     "P1ms_AnalogOn",
     "P1ms_AnalogOff",
     "P1_ModStandHelp",
     3,
     detail::kModbusStandGroupA,
     {},
     {},
     {}},
    {3,
     "P1_Radiomodem",
     "P1Fr_Radiomodem",
     "P1_Master4",
     "P1_Slave4",
     "P1Fr_SlaMas4",
     "P1rm_AnalogOn",
     "P1rm_AnalogOff",
     "P1_RadiomodemHelp",
     4,
     detail::kRadiomodemGroupA,
     {},
     {},
     {}},
}};

// The frame of OperatingMode 0..3, or nullptr.
const ModeFrame* ModeFrameFor(int operatingMode);

// ClearModePage: these options become unselected and these texts empty.
inline constexpr const char* kClearModePageOptions[] = {
    "P1_Slave1",      "P1_Master1",     "P1mir_AnalogOff", "P1mir_AnalogOn", "P1_OptSec1",
    "P1_OptMin1",     "P1_OptHour1",    "P1_Slave2",       "P1_Master2",     "P1_AnalogOff",
    "P1_AnalogOn",    "P1_OptSec2",     "P1_OptMin2",      "P1_OptHour2",    "P1_Slave3",
    "P1_Master3",     "P1ms_AnalogOff", "P1ms_AnalogOn",   "P1_Slave4",      "P1_Master4",
    "P1rm_AnalogOff", "P1rm_AnalogOn"};
inline constexpr const char* kClearModePageTexts[] = {
    "P1mir_BootTime", "P1_CyUpdate1",   "P1_NumUnit",   "P1_EtxtNodeAddr",
    "P1_StartAddr",   "P1_Quantity",    "P1_BootTime",  "P1_ModTimeout",
    "P1_CyUpdate2",   "P1_IntNodeAddr", "P1ms_BootTime"};

// --- Second page ----------------------------------------------------------------------

// The controls of each second-page group.
inline constexpr const char* kTargetAddressControls[] = {"P2LabelTargetAddr", "P2_TargetAddr"};
inline constexpr const char* kSerialPortControls[] = {
    "P2Fr_SerialPort", "Label14",      "P2_BaudRate", "P2OptParityN",
    "P2OptParityE",    "P2OptParityO", "Label18",     "P2_TimeDTX"};
inline constexpr const char* kInterfaceOptionControls[] = {"P2OptRS485", "P2OptRS232",
                                                           "P2_FlowCtrl"};
inline constexpr const char* kDiagnosticControls[] = {"P2Fr_Diagnostic", "P2_Diagnostic"};
inline constexpr const char* kAcknowledgeControls[] = {"P2Fr_ACK", "P2_Ack", "Label3",
                                                       "P2_Repetition", "P2_NakToDte"};
inline constexpr const char* kCounterControls[] = {"P2Fr_Counter", "P2_Counter", "P2_ResCount"};
inline constexpr const char* kLedControls[] = {"P2Fr_LedOnOff", "P2OptLedOff", "P2OptLedOn"};
inline constexpr const char* kAesControls[] = {"P2Fr_AES", "P2_AES_En", "P2_AES_Key"};

enum class Enable : quint8 { Unchanged, Off, On };

struct SecondPageRules {
    bool TargetReadOnly = false;       // P2_TargetAddr locked (the group itself is always on)
    const char* TargetLabel = nullptr; // caption of P2LabelTargetAddr; nullptr: unchanged
    Enable RouTabRead = Enable::Unchanged;
    Enable RxAddrForTx = Enable::Unchanged; // the four addressing boxes
    Enable AddrFromDte = Enable::Unchanged;
    Enable Broadcasting = Enable::Unchanged;
    Enable AddrToDte = Enable::Unchanged;
    std::optional<bool> ForceRxAddrForTx; // value the role forces on RxAddrForTx
    Enable SerialPort = Enable::Unchanged;
    Enable InterfaceOptions = Enable::Unchanged;
    Enable Diagnostics = Enable::Unchanged;
    Enable Acknowledge = Enable::Unchanged;
    Enable Counter = Enable::Unchanged;
    Enable Led = Enable::Unchanged;
    Enable Lbt = Enable::Unchanged;
    Enable Aes = Enable::Unchanged;
    bool operator==(const SecondPageRules&) const = default;
};

// ApplySecondPageRules for a mode and role. In the Radiomodem mode P2_AddrFromDte and the
// acknowledge group are on only while P2_Broadcasting is unchecked, and P2_LBT only while
// the power-save off time is 0. The target label reads "Node Address" in Modbus standard
// mode and "Target Address" otherwise; P2_RouTabRead is on only for a Modbus standard
// master. A mode outside 0..3 changes nothing.
SecondPageRules SecondPageRulesFor(int operatingMode, bool isMaster, bool broadcastingChecked,
                                   qint64 powerSaveOffTime);

// --- Serial interface -----------------------------------------------------------------

enum class SerialInterfaceCase : quint8 { Rs485, Rs232NoFlow, Rs232Flow };

struct SerialInterfaceState {
    SerialInterfaceCase Case;
    bool Rs485;           // the configuration flags after the decision:
    bool FlowControl;     // RS-485 never has flow control
    bool Rs485Selected;   // P2OptRS485 (else P2OptRS232)
    bool FlowCtrlEnabled; // P2_FlowCtrl
    bool FlowCtrlChecked;
    bool TimeDtxEnabled; // P2_TimeDTX and Label18; P2_TimeDTX shows TimeDtx when
                         // enabled and is emptied otherwise
    bool operator==(const SerialInterfaceState&) const = default;
};

// ApplySerialInterface: RS-485, RS-232 without flow control, or RS-232 with flow
// control (no DTE timeout then).
SerialInterfaceState ApplySerialInterface(bool rs485, bool flowControl);

} // namespace knet7
