#pragma once
// The status line: what the window shows in its labels Info1..Info3 while the pointer is
// over a control. One table from control to label and text; where the text depends on
// the form (channels, the RX/TX link, the frequency boxes, the target address), the row
// has no text and the window asks the functions below with the facts of the form. A
// second table names the surfaces (frames, the tab control) whose background clears a
// label again. The text of a row is also its control's tooltip.

#include <QAnyStringView>
#include <QCoreApplication>
#include <QString>

namespace knet7 {

struct StatusHint {
    const char* Control; // objectName of the control
    const char* Label;   // objectName of the label that shows the text
    const char* Text;    // nullptr: the text depends on the form; English, translated where
                         // shown (context "StatusHints")
};

// The logo images stand where a maker's web address would be: they open the About page
// of the manual that comes with the program.
inline constexpr const char kLogoHint[] = QT_TRANSLATE_NOOP(
    "StatusHints", "Radiomodem Configurator: click the logo for About in the user manual");
// The link-test input boxes offer the copy and paste menu on the right button.
inline constexpr const char kCopyPasteHint[] =
    QT_TRANSLATE_NOOP("StatusHints", "For copy and paste function press right mouse button");

inline constexpr StatusHint kStatusHints[] = {
    // First page and its command buttons: Info1.
    {"P1_AnalogOff", "Info1",
     QT_TRANSLATE_NOOP("StatusHints", "Disable the external 18 Volt output while in sleep mode")},
    {"P1_AnalogOn", "Info1",
     QT_TRANSLATE_NOOP("StatusHints", "The external 18 Volt output is always enabled")},
    {"P1mir_AnalogOff", "Info1",
     QT_TRANSLATE_NOOP("StatusHints", "Disable the external 18 Volt output")},
    {"P1ms_AnalogOff", "Info1",
     QT_TRANSLATE_NOOP("StatusHints", "Disable the external 18 Volt output")},
    {"P1rm_AnalogOff", "Info1",
     QT_TRANSLATE_NOOP("StatusHints", "Disable the external 18 Volt output")},
    {"P1mir_AnalogOn", "Info1",
     QT_TRANSLATE_NOOP("StatusHints", "Enable the external 18 Volt output")},
    {"P1ms_AnalogOn", "Info1",
     QT_TRANSLATE_NOOP("StatusHints", "Enable the external 18 Volt output")},
    {"P1rm_AnalogOn", "Info1",
     QT_TRANSLATE_NOOP("StatusHints", "Enable the external 18 Volt output")},
    {"P1_BootTime", "Info1",
     QT_TRANSLATE_NOOP(
         "StatusHints",
         "Sets the time required for the external node to be operational (step 100mS)")},
    {"P1ms_BootTime", "Info1",
     QT_TRANSLATE_NOOP(
         "StatusHints",
         "Sets the time required for the external node to be operational  (step 100mS)")},
    {"P1mir_BootTime", "Info1",
     QT_TRANSLATE_NOOP(
         "StatusHints",
         "Sets the time required for the external sensor to be operational  (step 100mS)")},
    {"P1_CyUpdate1", "Info1",
     QT_TRANSLATE_NOOP("StatusHints",
                       "Update time: this is the time interval for periodic packet trasmission")},
    {"P1_CyUpdate2", "Info1",
     QT_TRANSLATE_NOOP(
         "StatusHints",
         "Update time: this is the time interval for periodic modbus packet trasmission")},
    {"P1_EtxtNodeAddr", "Info1",
     QT_TRANSLATE_NOOP("StatusHints", "Sets the address of the external node (modbus address)")},
    {"P1_IntNodeAddr", "Info1",
     QT_TRANSLATE_NOOP("StatusHints",
                       "This is the modbus address of the radiomodem to access its peripherals")},
    {"P1_ModTimeout", "Info1",
     QT_TRANSLATE_NOOP(
         "StatusHints",
         "Sets the maximum time to wait for response to the modbus packet  (step 100mS)")},
    {"P1_NumUnit", "Info1",
     QT_TRANSLATE_NOOP("StatusHints",
                       "Sets the number of master radio modems in the network (max 16)")},
    {"P1_Quantity", "Info1",
     QT_TRANSLATE_NOOP("StatusHints",
                       "Sets the quantity of registers to be read from the external modbus node")},
    {"P1_StartAddr", "Info1",
     QT_TRANSLATE_NOOP(
         "StatusHints",
         "Sets the starting address of the discrete inputs or input registers of the external "
         "modbus node")},
    {"P1_Radiomodem", "Info1",
     QT_TRANSLATE_NOOP("StatusHints", "This is the mode for normal radiomodem operation")},
    {"P1_ModStand", "Info1",
     QT_TRANSLATE_NOOP(
         "StatusHints",
         "This is the mode for normal modbus operation. This mode use the routing table for "
         "addressing")},
    {"P1_LowEn", "Info1",
     QT_TRANSLATE_NOOP(
         "StatusHints",
         "This mode is used to transmit a modbus packet at a chosen rate. It is a very low power "
         "consuming mode")},
    {"P1_Mirror", "Info1",
     QT_TRANSLATE_NOOP(
         "StatusHints",
         "In this mode the inputs of one unit are reflected to the outputs of the other unit and "
         "viceversa")},
    {"P1_Master1", "Info1",
     QT_TRANSLATE_NOOP("StatusHints", "The master radio modem may use the Update Cycle function "
                                      "for periodic update of the I/O")},
    {"P1_Master2", "Info1",
     QT_TRANSLATE_NOOP(
         "StatusHints",
         "The master radio modem collects (internally and/or from the external node) and sends "
         "data to the slave radiomodem")},
    {"P1_Master3", "Info1",
     QT_TRANSLATE_NOOP(
         "StatusHints",
         "The master radiomodem, normally connected to a scada program, sends data to the slave "
         "via routing table")},
    {"P1_Master4", "Info1",
     QT_TRANSLATE_NOOP(
         "StatusHints",
         "In this operating mode Master and Slave are equal except for power save feature")},
    {"P1_Slave1", "Info1",
     QT_TRANSLATE_NOOP("StatusHints",
                       "The slave radiomodem responds to the packet sent from the master")},
    {"P1_Slave2", "Info1",
     QT_TRANSLATE_NOOP(
         "StatusHints",
         "The slave radio modem (normally connected to a SCADA program) responds to the master "
         "radiomodem")},
    {"P1_Slave3", "Info1",
     QT_TRANSLATE_NOOP(
         "StatusHints",
         "The slave radiomodem receives commands from the master (modbus data) and executes them")},
    {"P1_Slave4", "Info1",
     QT_TRANSLATE_NOOP(
         "StatusHints",
         "In this operating mode Slave and Master are equal except for power save feature")},
    {"P1_OptSec1", "Info1",
     QT_TRANSLATE_NOOP("StatusHints", "Time interval of Cycle Update is expressed in Seconds")},
    {"P1_OptSec2", "Info1",
     QT_TRANSLATE_NOOP("StatusHints", "The time interval of Cycle Update is expressed in Seconds")},
    {"P1_OptMin1", "Info1",
     QT_TRANSLATE_NOOP("StatusHints", "Time interval of Cycle Update is expressed in Minutes")},
    {"P1_OptMin2", "Info1",
     QT_TRANSLATE_NOOP("StatusHints", "The time interval of Cycle Update is expressed in Minutes")},
    {"P1_OptHour1", "Info1",
     QT_TRANSLATE_NOOP("StatusHints", "Time interval of Cycle Update is expressed in Hours")},
    {"P1_OptHour2", "Info1",
     QT_TRANSLATE_NOOP("StatusHints", "The time interval of Cycle Update is expressed in Hours")},
    {"ReadData", "Info1",
     QT_TRANSLATE_NOOP("StatusHints", "Read the configuration from radio modem")},
    {"WriteData", "Info1", QT_TRANSLATE_NOOP("StatusHints", "Write all channels")},
    {"LoadDef", "Info1", QT_TRANSLATE_NOOP("StatusHints", "Load default values")},
    {"Uscita", "Info1", QT_TRANSLATE_NOOP("StatusHints", "Exit from Program")},
    {"Image1", "Info1", kLogoHint},

    // Second page and its command buttons: Info2.
    {"P2_AddrFromDte", "Info2",
     QT_TRANSLATE_NOOP("StatusHints", "Dte must send Address before data (in each frame)")},
    {"P2_AddrToDte", "Info2", QT_TRANSLATE_NOOP("StatusHints", "Send the sender address to DTE")},
    {"P2_RxAddrForTx", "Info2",
     QT_TRANSLATE_NOOP("StatusHints", "Use last received address for data trasmitting")},
    {"P2_Ack", "Info2", QT_TRANSLATE_NOOP("StatusHints", "Enable Packet Acknowledge")},
    {"P2_NakToDte", "Info2",
     QT_TRANSLATE_NOOP("StatusHints",
                       "Send NAK to DTE when no ack received after all repetitions has expired")},
    {"P2_Repetition", "Info2",
     QT_TRANSLATE_NOOP("StatusHints", "Packet repetition number when no acknowledge")},
    {"P2_Repetition2", "Info2",
     QT_TRANSLATE_NOOP(
         "StatusHints",
         "Packet repetition number when no acknowledge from radiomodem Slave (The Slave is "
         "connected to a SCADA program)")},
    {"P2_Broadcasting", "Info2",
     QT_TRANSLATE_NOOP("StatusHints",
                       "Enable broadcasting mode: data to all radiomodems with same System Code")},
    {"P2_TimeDTX", "Info2",
     QT_TRANSLATE_NOOP("StatusHints", "Set the DTE data timeout before trasmitting a packet")},
    {"P2_BaudRate", "Info2", QT_TRANSLATE_NOOP("StatusHints", "Set serial port baud rate")},
    {"P2OptParityN", "Info2", QT_TRANSLATE_NOOP("StatusHints", "No parity is used")},
    {"P2OptParityE", "Info2", QT_TRANSLATE_NOOP("StatusHints", "Use parity Even")},
    {"P2OptParityO", "Info2", QT_TRANSLATE_NOOP("StatusHints", "Use parity Odd")},
    {"P2_ItsAddr", "Info2",
     QT_TRANSLATE_NOOP("StatusHints", "Set the address of this radio modem")},
    {"P2_AES_En", "Info2",
     QT_TRANSLATE_NOOP("StatusHints", "Enables / disables the AES 128 encryption")},
    {"P2_AES_Key", "Info2",
     QT_TRANSLATE_NOOP("StatusHints", "Sets the key for the AES 128 encryption")},
    {"P2_LBT", "Info2",
     QT_TRANSLATE_NOOP("StatusHints", "Enables / Disables the \"Listen Before Talk\" feature")},
    {"P2_PowerLow", "Info2", QT_TRANSLATE_NOOP("StatusHints", "Sets low RF Power")},
    {"P2_PowerMid", "Info2", QT_TRANSLATE_NOOP("StatusHints", "Sets mid RF power")},
    {"P2_PowerHigh", "Info2", QT_TRANSLATE_NOOP("StatusHints", "Sets high RF power")},
    {"P2_PwSava", "Info2",
     QT_TRANSLATE_NOOP(
         "StatusHints",
         "1 - 254: Power Save reactivation time.   255: always ON unit (see manual)")},
    {"P2_PwSavOff", "Info2", QT_TRANSLATE_NOOP("StatusHints", "Power Save duty cycle OFF time")},
    {"P2_SafeStateOn", "Info2",
     QT_TRANSLATE_NOOP(
         "StatusHints",
         "When the safety timer has expired, the relays switch of the digital outputs will be "
         "closed")},
    {"P2_SafeStateOff", "Info2",
     QT_TRANSLATE_NOOP(
         "StatusHints",
         "When the safety timer has expired, the relays switch of the digital outputs will be "
         "open")},
    {"P2_SafeTimeHour", "Info2", QT_TRANSLATE_NOOP("StatusHints", "Time is expressed in hours")},
    {"P2_SafeTimeMin", "Info2", QT_TRANSLATE_NOOP("StatusHints", "Time is expressed in minutes")},
    {"P2_SafeValue", "Info2",
     QT_TRANSLATE_NOOP(
         "StatusHints",
         "This is the time interval (minutes or hours) of the safety timer. Set to 0 to disable "
         "this function")},
    {"P2OptLedOn", "Info2",
     QT_TRANSLATE_NOOP(
         "StatusHints",
         "The leds indicating the states of the digital input/output are always enabled")},
    {"P2OptLedOff", "Info2",
     QT_TRANSLATE_NOOP(
         "StatusHints",
         "The leds indicating the states of the digital input/output are only enabled by pressing "
         "the button")},
    {"P2_Diagnostic", "Info2",
     QT_TRANSLATE_NOOP("StatusHints", "Append diagnostic data to the frame sended to DTE")},
    {"P2_Counter", "Info2",
     QT_TRANSLATE_NOOP("StatusHints", "This field indicate the number of counts reached")},
    {"P2_ResCount", "Info2",
     QT_TRANSLATE_NOOP("StatusHints", "Sets a starting value for the counter")},
    {"ReadData2", "Info2", QT_TRANSLATE_NOOP("StatusHints", "Read all channels")},
    {"WriteData2", "Info2", QT_TRANSLATE_NOOP("StatusHints", "Write all channels")},
    {"LoadDef2", "Info2", QT_TRANSLATE_NOOP("StatusHints", "Load default values in all channels")},
    {"Uscita2", "Info2", QT_TRANSLATE_NOOP("StatusHints", "Exit from program")},
    {"Image2", "Info2", kLogoHint},
    // Texts that depend on the form.
    {"P2_TargetAddr", "Info2", nullptr},
    {"P2_Ch_0", "Info2", nullptr},
    {"P2_Ch_1", "Info2", nullptr},
    {"P2_Ch_2", "Info2", nullptr},
    {"P2_FLink", "Info2", nullptr},
    {"RXFreqInput_0", "Info2", nullptr},
    {"RXFreqInput_1", "Info2", nullptr},
    {"RXFreqInput_2", "Info2", nullptr},
    {"TXFreqInput_0", "Info2", nullptr},
    {"TXFreqInput_1", "Info2", nullptr},
    {"TXFreqInput_2", "Info2", nullptr},

    // The link-test page: Info3, the status line under its logo.
    {"Image4", "Info3", kLogoHint},
    {"LTTargetInput", "Info3", kCopyPasteHint},
    {"LTDigiInput_0", "Info3", kCopyPasteHint},
    {"LTDigiInput_1", "Info3", kCopyPasteHint},
    {"LTDigiInput_2", "Info3", kCopyPasteHint},
    {"LTDigiInput_3", "Info3", kCopyPasteHint},
    {"LTDigiInput_4", "Info3", kCopyPasteHint},
    {"LTDigiInput_5", "Info3", kCopyPasteHint},
    {"LTDigiInput_6", "Info3", kCopyPasteHint},
    {"LTDigiInput_7", "Info3", kCopyPasteHint},
    {"LTTextInput", "Info3", kCopyPasteHint},
};

// A surface whose own background empties a status label while the pointer moves over it
// (not over one of its controls). A surface may empty more than one label (one row each).
struct StatusClear {
    const char* Control;
    const char* Label;
    bool OnRelease; // a mouse button released over the background empties it too
};

inline constexpr StatusClear kStatusClears[] = {
    // The frames of the first page, and the command-button frames.
    {"P1Fr_Mirror", "Info1", false},
    {"P1Fr_LowEnergy", "Info1", true},
    {"P1Fr_ModbusStand", "Info1", false},
    {"P1Fr_Radiomodem", "Info1", false},
    {"P1Fr_SlaMas1", "Info1", false},
    {"P1Fr_SlaMas2", "Info1", false},
    {"P1Fr_SlaMas3", "Info1", false},
    {"P1Fr_SlaMas4", "Info1", false},
    {"Frame1", "Info1", false},
    {"Frame2", "Info1", false},
    // The frames of the second page; the analog frame empties the first page's line.
    {"P2Fr_Analog", "Info1", false},
    {"P2Fr_ACK", "Info2", false},
    {"P2Fr_AES", "Info2", false},
    {"P2Fr_Addressing", "Info2", false},
    {"P2Fr_Channel", "Info2", false},
    {"P2Fr_Counter", "Info2", false},
    {"P2Fr_Diagnostic", "Info2", false},
    {"P2Fr_LedOnOff", "Info2", false},
    {"P2Fr_Power", "Info2", false},
    {"P2Fr_PowerSave", "Info2", false},
    {"P2Fr_SafeOptions", "Info2", false},
    {"P2Fr_SafeState", "Info2", false},
    {"P2Fr_SerialPort", "Info2", false},
    // The tab control (its tabs and the background of its pages) empties all three. The
    // link-test page fills its tab, so its background is the tab's.
    {"SSTab1", "Info1", false},
    {"SSTab1", "Info2", false},
    {"SSTab1", "Info3", false},
    {"linkTestPage", "Info1", false},
    {"linkTestPage", "Info2", false},
    {"linkTestPage", "Info3", false},
};

// The row of a control, or nullptr.
const StatusHint* StatusHintFor(QAnyStringView control);

// What the channel hints depend on.
struct ChannelFacts {
    bool linked = false;   // P2_FLink ticked
    bool channel2 = false; // P2_Ch_1 ticked
    bool channel3 = false; // P2_Ch_2 ticked
};

// The hint of channel box k (0..2).
QString ChannelHint(int k, const ChannelFacts& facts);
// The hint of the RX/TX link box.
QString LinkHint(const ChannelFacts& facts);
// The hint of an RX (box 1) or TX (box 2) frequency box; `tooClose` while the box shows
// red because its channel is less than two channels from another.
QString FrequencyHint(int box, bool linked, bool tooClose);
// The hint of P2_TargetAddr: by the operating mode, and for Low Energy by its Slave
// option (P1_Slave2) being selected.
QString TargetAddressHint(int operatingMode, bool lowEnergySlave);

} // namespace knet7
