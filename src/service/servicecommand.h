#pragma once
// The service commands of the factory panel: the command frame, the answers of the power
// setting, the LBT threshold and the RTX I/O check, the tolerance window shared with the
// diagnostic, and the texts the panel writes on the error line.

#include "model/textnumbers.h"
#include "shell/fixedtext.h"
#include "shell/messagetone.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <array>
#include <optional>

namespace knet7 {

// The four command texts, twelve characters each.
inline constexpr char kLbtCommand[] = "KRW_KRW__KRW";        // LBT threshold reading
inline constexpr char kPowerModeCommand[] = "GAMUT_GAMUT_";  // enter power-setting mode
inline constexpr char kRtxCommand[] = "MPX_MPX__MPX";        // RTX I/O check
inline constexpr char kDiagnosticCommand[] = "PROB__PROB__"; // start of the diagnostic

// 0x04 0x05 0x41, L = n + 2, the n characters, then the frame check over L and the
// characters (low byte first).
QByteArray ServiceCommandFrame(QByteArrayView commandText);

// The single letters of the power setting: a Low, b Mid, c High, d Down, e Up, f store.
enum class PowerKey : char { Low = 'a', Mid = 'b', High = 'c', Down = 'd', Up = 'e', Store = 'f' };

// The byte pair that asks the test board whether the unit is in configuration mode, and
// the single byte it answers when the unit is not.
inline constexpr char kTestBoardProbe[] = "\x0F\x0F";
constexpr quint8 kNotInConfigurationMode = 0x15;

// The answers the panel expects: two letters and CR.
inline const QByteArray PowerModeAnswer = QByteArrayLiteral("PW\r");
inline const QByteArray DiagnosticAnswer = QByteArrayLiteral("DI\r");
inline const QByteArray RtxAnswer = QByteArrayLiteral("CH\r");

// Upper (which 1) or lower (which 2) bound of nominal +/- percent, in single precision;
// any other `which` gives 0.
float ToleranceBound(float nominal, float percent, int which);

// True when `value` lies inside nominal +/- percent (bounds included).
bool WithinTolerance(double value, float nominal, float percent);

// The power store answer: three level bytes and CR (exactly four bytes).
std::optional<std::array<quint8, 3>> PowerStoreLevels(QByteArrayView answer);
// " 10,  20,  30": each level with its leading blank, joined by ", ".
QString PowerValuesText(const std::array<quint8, 3>& levels);

// The LBT answer: RSSI before correction and RSSI offset (signed bytes) and CR.
struct LbtReading {
    int rssiDbm = 0;      // before correction
    int offsetDb = 0;     // offset of the board
    int correctedDbm = 0; // rssi - offset, the value saved for LBT use
    bool offsetInRange = false;
};
constexpr float kLbtOffsetNominal = 94;
constexpr float kLbtOffsetPercent = 4;
std::optional<LbtReading> ParseLbtAnswer(QByteArrayView answer);

// The text of a port event on the panel's port ("" for codes without one).
QString ServiceEventText(int code);
// Its tone: a line error is a failure, a change of a modem line an information.
MessageTone ServiceEventTone(int code);

namespace servicetexts {
inline constexpr FixedText NoAnswer{
    "ServiceTexts",
    QT_TRANSLATE_NOOP("ServiceTexts", "No answer from MODEM unit. Check the connections")};
inline constexpr FixedText IncorrectAnswer{
    "ServiceTexts",
    QT_TRANSLATE_NOOP("ServiceTexts", "Incorrect answer. Check the connection and try again")};
inline constexpr FixedText EnteringPowerMode{
    "ServiceTexts", QT_TRANSLATE_NOOP("ServiceTexts", "Wait - Entering Power setting mode")};
inline constexpr FixedText PowerMode{
    "ServiceTexts",
    QT_TRANSLATE_NOOP(
        "ServiceTexts",
        "Mode = Power level setting. Press: Up, Down or Low, Mid, High ; Exit by Store")};
inline constexpr FixedText PowerStored{
    "ServiceTexts",
    QT_TRANSLATE_NOOP("ServiceTexts", "Succesfully completed: See power levels stored values")};
inline constexpr FixedText LbtInProgress{
    "ServiceTexts", QT_TRANSLATE_NOOP("ServiceTexts", "Wait - LBT Treshold reading in progress")};
inline constexpr FixedText LbtOffsetOutOfRange{
    "ServiceTexts",
    QT_TRANSLATE_NOOP("ServiceTexts", "RSSI offset out of range: check pcb solder")};
inline constexpr FixedText Completed{"ServiceTexts",
                                     QT_TRANSLATE_NOOP("ServiceTexts", "Succesfully completed")};
inline constexpr FixedText RtxChecking{
    "ServiceTexts", QT_TRANSLATE_NOOP("ServiceTexts", "Wait - RTX I/O check in progress")};
inline constexpr FixedText WaitingForConfigurationMode{
    "ServiceTexts",
    QT_TRANSLATE_NOOP("ServiceTexts", "I'm waiting for the radio modem enters configuration mode")};
inline constexpr FixedText NoAnswerFromTestBoard{
    "ServiceTexts",
    QT_TRANSLATE_NOOP("ServiceTexts", "No answer from the Test Board. Check the connection")};
inline constexpr FixedText NotInConfigurationMode{
    "ServiceTexts",
    QT_TRANSLATE_NOOP("ServiceTexts",
                      "The radiomodem is not in configuration mode. Check the connection")};
inline constexpr FixedText Testing{"ServiceTexts", QT_TRANSLATE_NOOP("ServiceTexts", "Testing...")};
inline constexpr FixedText IncorrectProbeAnswer{
    "ServiceTexts", QT_TRANSLATE_NOOP("ServiceTexts", "Incorrect answer. Check the connection")};
// The line that stays on the panel while a diagnostic run is stopped.
inline constexpr FixedText StoppedKeys{
    "ServiceTexts",
    QT_TRANSLATE_NOOP("ServiceTexts",
                      "Enter: continue with the next test \u2014 Space: repeat this test")};
// The wait for the test board's answer, with the seconds left (rounded up).
QString ConfigurationModeCountdown(int remainingMs);
} // namespace servicetexts

} // namespace knet7
