#pragma once
// The numeric entry fields of the two pages: their numbers (FieldIndex), limits,
// messages and replacements, the check run when a field loses the focus, the space
// check run on every key release, and the baud-rate texts.

#include <array>
#include <optional>
#include <QAnyStringView>
#include <QCoreApplication>
#include <QString>
#include <QtGlobal>

namespace knet7 {

// The messages of the checks, in English (the window shows them translated, context
// "Fields").
inline constexpr const char* kMaximumAllowedValue = "Maximum allowed value: ";
inline constexpr const char* kBaudRateError = QT_TRANSLATE_NOOP(
    "Fields", "Incorrect Parameter, allowed value: 1200,2400,4800,9600,19200,38400,57600");
inline constexpr const char* kBaudRateReplacement = "9600";

inline constexpr int kFirstField = 1;
inline constexpr int kLastNumericField = 21; // fields 1..21 are checked by ValidateField
inline constexpr int kLastField = 27;        // 22..27 are the frequency boxes
inline constexpr int kFieldErrorCount = 30;  // FieldErrors holds one text per number 1..30

enum class FieldKind : quint8 {
    Number,    // digits only, at most Limit
    BaudRate,  // digits only, one of the seven rates
    Frequency, // checked by CheckFrequencyText (radio/frequency.h)
};

// Which error line shows the field's stored message when it gets the focus.
enum class ErrorLabel : quint8 { ErrMsg1, ErrMsg2 };

// What a text of value 0 ("0", "00", ...) becomes after the check.
enum class ZeroText : quint8 {
    Kept,
    One,            // "1"
    Empty,          // "" (P1_EtxtNodeAddr: no external node)
    OneWithSeconds, // "1" while P1_OptSec1 is selected (P1_CyUpdate1)
};

// The rule the window applies after the check of the field.
enum class FieldRule : quint8 {
    None,
    MirrorCycle,       // EnforceMirrorCycle
    LowEnergyCycle,    // EnforceLowEnergyCycle (for P2_ItsAddr: only while the Low
                       // Energy frame is enabled)
    PowerSaveOffTime,  // PowerSaveOffConsequences, then PwSavaAfterOffTimeCheck
    PowerSaveOnTime,   // PwSavaAfterOwnCheck
    PowerSaveBootTime, // PwSavaAfterBootTimeCheck
    SafetyTimer,       // UpdateSafetyOptions
    StoreTimeDtx,      // the value goes at once into ConfigModel::TimeDtx
    Frequency,         // grid snapping and channel rules of the frequency boxes
};

struct FieldSpec {
    int Index;              // FieldIndex
    const char* ObjectName; // the text box
    const char* Meaning;
    FieldKind Kind;
    quint32 Limit;          // largest accepted value (Number fields)
    const char* LimitError; // the message of a failed limit or baud-rate check
    const char* LimitText;  // what the field receives after a failed limit check
    const char* EmptyText;  // put into an empty field after the check; nullptr: stays empty
    ZeroText Zero;
    ErrorLabel Label;
    FieldRule Rule;
};

// Fields 1..27 at positions 0..26.
inline constexpr std::array<FieldSpec, kLastField> kFieldTable{{
    {1, "P1_CyUpdate1", "Mirror master: update cycle (unit by P1_OptSec1/P1_OptMin1/P1_OptHour1)",
     FieldKind::Number, 255, "Maximum allowed value: 255", "255", "1", ZeroText::OneWithSeconds,
     ErrorLabel::ErrMsg1, FieldRule::MirrorCycle},
    {2, "P1_NumUnit", "Low Energy: number of master radio modems in the network", FieldKind::Number,
     16, "Maximum allowed value: 16", "16", "1", ZeroText::One, ErrorLabel::ErrMsg1,
     FieldRule::None},
    {3, "P1_EtxtNodeAddr", "Low Energy: Modbus address of the external node", FieldKind::Number,
     255, "Maximum allowed value: 255", "255", nullptr, ZeroText::Empty, ErrorLabel::ErrMsg1,
     FieldRule::None},
    {4, "P1_StartAddr", "Low Energy: starting address of the registers read from the node",
     FieldKind::Number, 65535, "Maximum allowed value: 65535", "65535", nullptr, ZeroText::Kept,
     ErrorLabel::ErrMsg1, FieldRule::None},
    {5, "P1_Quantity", "Low Energy: number of registers to read", FieldKind::Number, 96,
     "Maximum allowed value: 96", "96", nullptr, ZeroText::Kept, ErrorLabel::ErrMsg1,
     FieldRule::None},
    {6, "P1_BootTime", "Low Energy: start-up time of the external node (100 ms)", FieldKind::Number,
     255, "Maximum allowed value: 255", "255", "0", ZeroText::Kept, ErrorLabel::ErrMsg1,
     FieldRule::None},
    {7, "P1_ModTimeout", "Low Energy: longest wait for a Modbus answer (100 ms)", FieldKind::Number,
     255, "Maximum allowed value: 255", "255", "1", ZeroText::One, ErrorLabel::ErrMsg1,
     FieldRule::LowEnergyCycle},
    {8, "P1_CyUpdate2",
     "Low Energy master: update cycle (unit by P1_OptSec2/P1_OptMin2/P1_OptHour2)",
     FieldKind::Number, 255, "Maximum allowed value: 255", "255", nullptr, ZeroText::Kept,
     ErrorLabel::ErrMsg1, FieldRule::LowEnergyCycle},
    {9, "P1_IntNodeAddr", "Modbus standard: Modbus address of the radio modem", FieldKind::Number,
     255, "Maximum allowed value: 255", "255", "1", ZeroText::Kept, ErrorLabel::ErrMsg1,
     FieldRule::None},
    {10, "P2_ItsAddr", "address of this radio modem", FieldKind::Number, 255,
     "Maximum allowed value: 255", "255", "1", ZeroText::One, ErrorLabel::ErrMsg2,
     FieldRule::LowEnergyCycle},
    {11, "P2_TargetAddr", "target node address", FieldKind::Number, 255,
     "Maximum allowed value: 255", "255", "1", ZeroText::One, ErrorLabel::ErrMsg2, FieldRule::None},
    {12, "P2_BaudRate", "serial port baud rate", FieldKind::BaudRate, 57600, kBaudRateError,
     kBaudRateReplacement, "9600", ZeroText::Kept, ErrorLabel::ErrMsg1, FieldRule::None},
    {13, "P2_TimeDTX", "time the DTE data may pause before a packet is sent", FieldKind::Number,
     255, "Maximum allowed value: 255", "255", "0", ZeroText::Kept, ErrorLabel::ErrMsg1,
     FieldRule::StoreTimeDtx},
    {14, "P2_Repetition", "packet repetitions when no acknowledge arrives", FieldKind::Number, 255,
     "Maximum allowed value: 255", "255", "0", ZeroText::Kept, ErrorLabel::ErrMsg2,
     FieldRule::None},
    {15, "P2_Counter", "pulse counter value", FieldKind::Number, 4294967295u,
     "Maximum allowed value: 4294967295", "4294967295", "0", ZeroText::Kept, ErrorLabel::ErrMsg2,
     FieldRule::None},
    {16, "P2_PwSavOff", "power save duty-cycle off time (10 ms)", FieldKind::Number, 200,
     "Maximum allowed value: 200", "200", "0", ZeroText::Kept, ErrorLabel::ErrMsg2,
     FieldRule::PowerSaveOffTime},
    {17, "P2_PwSava", "power save reactivation time (100 ms; 255 = always on)", FieldKind::Number,
     255, "Maximum allowed value: 255", "255", "0", ZeroText::Kept, ErrorLabel::ErrMsg2,
     FieldRule::PowerSaveOnTime},
    {18, "P1mir_BootTime", "Mirror: start-up time of the external sensor (100 ms)",
     FieldKind::Number, 255, "Maximum allowed value: 255", "255", nullptr, ZeroText::Kept,
     ErrorLabel::ErrMsg1, FieldRule::MirrorCycle},
    {19, "P2_Repetition2", "packet repetitions towards a Slave serving a SCADA program",
     FieldKind::Number, 255, "Maximum allowed value: 255", "255", "0", ZeroText::Kept,
     ErrorLabel::ErrMsg2, FieldRule::None},
    {20, "P1ms_BootTime", "Modbus standard: start-up time of the external node (100 ms)",
     FieldKind::Number, 245, "Maximum allowed value: 245", "245", "0", ZeroText::Kept,
     ErrorLabel::ErrMsg1, FieldRule::PowerSaveBootTime},
    {21, "P2_SafeValue", "safety timer interval (minutes or hours; 0 = off)", FieldKind::Number,
     255, "Maximum allowed value: 255", "255", "0", ZeroText::Kept, ErrorLabel::ErrMsg2,
     FieldRule::SafetyTimer},
    {22, "RXFreqInput_0", "RX frequency of channel 1 (MHz)", FieldKind::Frequency, 0, nullptr,
     nullptr, nullptr, ZeroText::Kept, ErrorLabel::ErrMsg2, FieldRule::Frequency},
    {23, "RXFreqInput_1", "RX frequency of channel 2 (MHz)", FieldKind::Frequency, 0, nullptr,
     nullptr, nullptr, ZeroText::Kept, ErrorLabel::ErrMsg2, FieldRule::Frequency},
    {24, "RXFreqInput_2", "RX frequency of channel 3 (MHz)", FieldKind::Frequency, 0, nullptr,
     nullptr, nullptr, ZeroText::Kept, ErrorLabel::ErrMsg2, FieldRule::Frequency},
    {25, "TXFreqInput_0", "TX frequency of channel 1 (MHz)", FieldKind::Frequency, 0, nullptr,
     nullptr, nullptr, ZeroText::Kept, ErrorLabel::ErrMsg2, FieldRule::Frequency},
    {26, "TXFreqInput_1", "TX frequency of channel 2 (MHz)", FieldKind::Frequency, 0, nullptr,
     nullptr, nullptr, ZeroText::Kept, ErrorLabel::ErrMsg2, FieldRule::Frequency},
    {27, "TXFreqInput_2", "TX frequency of channel 3 (MHz)", FieldKind::Frequency, 0, nullptr,
     nullptr, nullptr, ZeroText::Kept, ErrorLabel::ErrMsg2, FieldRule::Frequency},
}};

// The numbers (FieldIndex) of the fields, by their text box.
namespace FieldNo {
constexpr int P1_CyUpdate1 = 1;
constexpr int P1_NumUnit = 2;
constexpr int P1_EtxtNodeAddr = 3;
constexpr int P1_StartAddr = 4;
constexpr int P1_Quantity = 5;
constexpr int P1_BootTime = 6;
constexpr int P1_ModTimeout = 7;
constexpr int P1_CyUpdate2 = 8;
constexpr int P1_IntNodeAddr = 9;
constexpr int P2_ItsAddr = 10;
constexpr int P2_TargetAddr = 11;
constexpr int P2_BaudRate = 12;
constexpr int P2_TimeDTX = 13;
constexpr int P2_Repetition = 14;
constexpr int P2_Counter = 15;
constexpr int P2_PwSavOff = 16;
constexpr int P2_PwSava = 17;
constexpr int P1mir_BootTime = 18;
constexpr int P2_Repetition2 = 19;
constexpr int P1ms_BootTime = 20;
constexpr int P2_SafeValue = 21;
constexpr int RXFreqInput_0 = 22; // RX of channels 1..3: 22..24
constexpr int TXFreqInput_0 = 25; // TX of channels 1..3: 25..27
} // namespace FieldNo

// A frequency field's channel (0..2) and box (1 RX, 2 TX).
constexpr int frequencyChannel(int field) {
    return (field - FieldNo::RXFreqInput_0) % 3;
}
constexpr int frequencyBox(int field) {
    return field < FieldNo::TXFreqInput_0 ? 1 : 2;
}
constexpr int frequencyField(int channel, int box) {
    return (box == 1 ? FieldNo::RXFreqInput_0 : FieldNo::TXFreqInput_0) + channel;
}

// The field with number `index` (1..27), or nullptr.
const FieldSpec* FieldByIndex(int index);
// The field whose text box has this objectName ("P2_ItsAddr", "TXFreqInput_2"), or nullptr.
const FieldSpec* FieldByName(QAnyStringView objectName);

// What the check of one field needs to know about the rest of the form.
struct FieldContext {
    // OperatingMode 1 and P1_Master2 selected: P2_ItsAddr may not exceed P1_NumUnit.
    bool LowEnergyMaster = false;
    // The text of P1_NumUnit (only read when LowEnergyMaster is set).
    QString NumUnitText;
    // P1_OptSec1 selected: P1_CyUpdate1 of 0 becomes "1".
    bool MirrorSecondsSelected = false;
};

struct FieldCheck {
    QString Text;  // what the box gets back
    QString Error; // stored in FieldErrors; "" when the text passed
    bool operator==(const FieldCheck&) const = default;
};

// The check of a numeric field (1..21) losing the focus, with the replacement of an
// empty or zero text that follows it:
// - a text with any character other than "0".."9" becomes "" with
//   "Only numbers are allowed";
// - a value above the limit becomes the limit with "Maximum allowed value: <limit>"
//   (P2_BaudRate: any value but the seven rates becomes "9600" with kBaudRateError;
//   a rate written with leading zeros passes as the rate's own text);
// - P2_ItsAddr in a Low Energy master may not exceed the value of P1_NumUnit, taken
//   within P1_NumUnit's own range 1..16;
// - then an empty text receives the field's EmptyText and a zero text its ZeroText.
// The comparison is exact for any length of digits. Fields 22..27 and unknown numbers
// come back unchanged with no error: frequency boxes go through CheckFrequencyText.
FieldCheck ValidateField(int fieldIndex, const QString& text, const FieldContext& context = {});

// "Maximum allowed value: <limit>" in the window's language.
QString MaximumAllowedValueText(const QString& limit);

// "" when the text holds a space anywhere, else the text itself.
QString CheckForSpaceChar(const QString& text);

// The seven baud rates of BaudIndex 1..7.
inline constexpr std::array<const char*, 7> kBaudRates{"1200",  "2400",  "4800", "9600",
                                                       "19200", "38400", "57600"};
// 1..7 for one of the seven texts exactly as written; none for any other text.
std::optional<quint8> BaudIndexFromText(QAnyStringView text);
// The text of BaudIndex 1..7; none for other indices (the box keeps its text).
std::optional<QString> BaudRateText(int baudIndex);

} // namespace knet7
