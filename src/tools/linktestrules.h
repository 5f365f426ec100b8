#pragma once
// The link test on bytes: the test frame, the text it carries, the cycle period, the
// evaluation of the remote side's answer and the forms in which its measurements are
// shown, and the texts of the link test's error line.

#include "shell/fixedtext.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace knet7 {

// The command that switches the radio modem into link-test mode.
inline constexpr char kLinkCommand[] = "LINK";
// The line settings of the link test, after the switch.
inline constexpr char kLinkTestSettings[] = "9600,n,8,1";
// Second byte of every test frame.
inline constexpr quint8 kLinkTestFrameType = 0x0A;
// The most bytes of text one test frame carries.
inline constexpr int kLinkTestMaxTextBytes = 256;
// Length of the answer's header (target, remote RSSI, battery, local RSSI).
inline constexpr int kLinkTestAnswerHeader = 7;
// Longest cycle period the link test runs with.
inline constexpr qint64 kLinkTestMaxPeriodMs = 32767;

// system code, 0x0A, hop count (digipeaters + 1), the digipeaters, the target, the text.
QByteArray LinkTestFrame(quint8 systemCode, const QList<quint8>& digipeaters, quint8 target,
                         const QByteArray& text);

// The text the test sends for the content of the text box: "Link test" when the box
// holds nothing but blanks, CR and LF; line breaks of the box travel as CR LF, as the
// multi-line box of the configurator always sent them. Characters that cannot be one
// byte (code above 255) give nullopt.
std::optional<QByteArray> LinkTestText(const QString& boxText);
// Bytes the box's text takes in a frame: each line break travels as CR LF.
int LinkTestTextBytes(const QString& boxText);

// The box's content back from the bytes of a received text (CR LF shown as one break).
QString LinkTestBoxText(const QByteArray& bytes);

// A target box: non-empty, digits only, 1..255. A digipeater box: digits only, at most
// 255, empty allowed (then nullopt with `ok` set).
bool LinkTestTargetOk(const QString& text);
bool LinkTestDigipeaterOk(const QString& text);

// The cycle period in milliseconds for a frame of `frameLength` bytes through
// `digipeaters` digipeaters, with the power-save OFF value `powerSaveOff`, the channel
// spacing code (0 12.5 kHz, 1 25 kHz, 2 50 kHz) and the number of ticked channels among
// the first three. Not bounded: see LinkTestPeriodInRange.
qint64 LinkTestPeriodMs(int frameLength, int digipeaters, int powerSaveOff, int spacingCode,
                        int tickedChannels);
bool LinkTestPeriodInRange(qint64 periodMs);

// One answer of the remote side, taken apart.
struct LinkTestAnswer {
    quint8 target = 0;
    qint16 remoteRssiRaw = 0; // 1/16 dB
    quint16 batteryRaw = 0;   // 1024 = 2.5 V
    qint16 localRssiRaw = 0;  // 1/16 dB
    QByteArray text;
    bool operator==(const LinkTestAnswer&) const = default;
};

// The answer counts when it holds more than the 7-byte header, its first byte is the
// target and the rest is exactly the text sent; otherwise nullopt.
std::optional<LinkTestAnswer> EvaluateLinkTestAnswer(const QByteArray& received, quint8 target,
                                                     const QByteArray& text);

// raw / 16 rounded to an integer, halves to even.
int RssiDbm(qint16 raw);
// "-26": a plain decimal number, minus sign when negative.
QString RssiText(qint16 raw);
// raw / 1024 * 2.5 volts (the raw value read unsigned).
double BatteryVolts(quint16 raw);
// "3.75": two decimals, halves rounded away from zero.
QString BatteryText(quint16 raw);

// The share of answered frames in percent, one decimal ("66.7 %"), over the frames whose
// answer time has passed (a frame still in the air is neither answered nor lost); ""
// before the first answer time.
QString AnsweredShareText(qint64 evaluated, qint64 received);
// The share of lost frames among the evaluated ones, in percent (0 without frames).
double LostPercent(qint64 evaluated, qint64 answered);

// The frame axis of the chart: the frames shown (`first`..`last`) and whole-number ticks
// every `step` frames, on multiples of the step, at most about ten of them.
struct LinkTestFrameAxis {
    qint64 first = 1;
    qint64 last = 10;
    qint64 step = 1;
    bool operator==(const LinkTestFrameAxis&) const = default;
};
// The axis after frame `lastFrame` when the chart keeps the last `windowFrames` frames:
// at least frames 1..10, a step of 1, 2 or 5 times a power of ten.
LinkTestFrameAxis FrameAxisFor(qint64 lastFrame, qint64 windowFrames);

// How a measurement stands against the technician's threshold: beyond it (red), within
// a margin of it (amber: RSSI less than 10 dB above, battery less than 0.20 V above), or
// clear of it. The values are taken as shown (whole dBm, hundredths of a volt).
enum class LinkTestLevel { Clear, Near, Beyond };
struct LinkTestThresholds {
    int rssiDbm = -100;         // RSSI below this is beyond
    double batteryVolts = 3.30; // battery below this is beyond
    bool operator==(const LinkTestThresholds&) const = default;
};
inline constexpr int kRssiNearMarginDb = 10;
inline constexpr int kBatteryNearMarginCentivolts = 20;
LinkTestLevel RssiLevel(qint16 raw, int thresholdDbm);
LinkTestLevel BatteryLevel(quint16 raw, double thresholdVolts);

// A run of a fixed length: it ends after `frames` evaluated frames or once `durationMs`
// have passed since the first frame, whichever comes first (0: no such limit).
struct LinkTestLimits {
    qint64 frames = 0;
    qint64 durationMs = 0;
    bool operator==(const LinkTestLimits&) const = default;
};
// After a frame's answer time: whether the run has reached its end.
bool LinkTestLimitReached(const LinkTestLimits& limits, qint64 evaluatedFrames, qint64 elapsedMs);

// The verdict of a run against the most lost frames allowed (percent, one decimal):
// passed when the lost share is at most the limit; no verdict without a frame evaluated.
// A run of a fixed length that was stopped before its end is incomplete, whatever it lost.
enum class LinkTestVerdict { NoFrames, Pass, Fail, Incomplete };
LinkTestVerdict JudgeLinkTest(qint64 evaluated, qint64 answered, double maxLossPercent);
// "verdict: pass (lost 0.0 %, at most 10.0 % allowed)", "verdict: fail (lost 50.0 %, more
// than 10.0 % allowed)", "verdict: none (no frame evaluated)".
QString LinkTestVerdictText(qint64 evaluated, qint64 answered, double maxLossPercent);

// One run as it ended: its own frames (those of earlier runs do not count), the length it
// was given and whether it reached that length by itself.
struct LinkTestRunEnd {
    qint64 evaluated = 0; // frames whose answer time passed
    qint64 answered = 0;
    LinkTestLimits limits; // none: the run goes on until it is stopped
    bool completed = false; // ended at its count or duration
};
// The verdict of a whole run: incomplete when it had a count or duration and was stopped
// before reaching it; otherwise JudgeLinkTest.
LinkTestVerdict JudgeLinkTestRun(const LinkTestRunEnd& run, double maxLossPercent);
// LinkTestVerdictText, or for an incomplete run "verdict: incomplete (3 of 100 frames)" or,
// with a duration only, "verdict: incomplete (3 frames, stopped before 600 s)".
QString LinkTestRunVerdictText(const LinkTestRunEnd& run, double maxLossPercent);

namespace linktexts {
inline constexpr FixedText IncorrectParameter{
    "LinkTestTexts",
    QT_TRANSLATE_NOOP("LinkTestTexts", "Incorrect parameter, allowed value: number from 1 to 255")};
inline const QString DefaultText = QStringLiteral("Link test");
inline constexpr FixedText StartCaption{"LinkTestTexts",
                                        QT_TRANSLATE_NOOP("LinkTestTexts", "Start Test")};
inline constexpr FixedText StopCaption{"LinkTestTexts",
                                       QT_TRANSLATE_NOOP("LinkTestTexts", "Stop Test")};
inline constexpr FixedText TextNotOneByte{
    "LinkTestTexts",
    QT_TRANSLATE_NOOP("LinkTestTexts",
                      "The text to transmit holds a character that is not one byte (codes 0 to "
                      "255 only)")};
// "The link test period would be 37817 ms, more than 32767 ms: ..."
QString PeriodOutOfRange(qint64 periodMs);
// The link test's texts for a port error: "I/O Error, code: 57", "Device unavailable,
// change serial port", "Port already open", "Run-time error, code:  N".
QString OpeningError(int code);
// The run ended because the port went away.
QString PortLost(int code, const QString& cause);
} // namespace linktexts

} // namespace knet7
