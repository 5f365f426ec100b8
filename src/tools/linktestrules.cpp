/*
 * Builds the link test's frame, converts the text box to and from the bytes the frame carries, and
 * computes the cycle period from frame length, digipeaters and radio settings. It also takes apart
 * the remote side's answer and turns its raw RSSI and battery words into the whole dBm and
 * hundredths of a volt that are shown. Those same shown values, not the raw ones, are compared
 * with thresholds, so a colour always matches the number beside it. Loss is judged in whole
 * numbers per run, and the verdict and port error texts are built here too.
 */
#include "tools/linktestrules.h"

#include "link/linktexts.h"
#include "model/textnumbers.h"

#include <algorithm>
#include <cmath>

#include <QCoreApplication>

namespace knet7 {

// Byte layout, for example system code 3, one digipeater 5, target 7 and text "ab": 03 0A 02 05 07
// 61 62.
QByteArray LinkTestFrame(quint8 systemCode, const QList<quint8>& digipeaters, quint8 target,
                         const QByteArray& text) {
    QByteArray frame;
    frame.reserve(4 + digipeaters.size() + text.size());
    frame.append(char(systemCode));
    frame.append(char(kLinkTestFrameType));
    frame.append(char(digipeaters.size() + 1));
    for (quint8 d : digipeaters)
        frame.append(char(d));
    frame.append(char(target));
    frame.append(text);
    return frame;
}

// Must agree with LinkTestText: a bare LF adds a CR, while CR LF is already two characters. For
// example "a\nb" gives 3 + 1 - 0 = 4, the length of "a\r\nb".
int LinkTestTextBytes(const QString& boxText) {
    return int(boxText.size() + boxText.count(QLatin1Char('\n')) -
               boxText.count(QLatin1String("\r\n")));
}

std::optional<QByteArray> LinkTestText(const QString& boxText) {
    // An empty box counts as blank too, so it also sends the default text.
    bool blank = true;
    for (QChar c : boxText) {
        if (c != QLatin1Char(' ') && c != QLatin1Char('\r') && c != QLatin1Char('\n')) {
            blank = false;
            break;
        }
    }
    if (blank)
        return linktexts::DefaultText.toLatin1();
    QByteArray bytes;
    bytes.reserve(boxText.size() + 8);
    for (qsizetype i = 0; i < boxText.size(); ++i) {
        const QChar c = boxText.at(i);
        if (c.unicode() > 0xFF)
            return std::nullopt;
        // A CR is inserted only before an LF that lacks one, so text already holding CR LF is not
        // doubled.
        if (c == QLatin1Char('\n') && (i == 0 || boxText.at(i - 1) != QLatin1Char('\r')))
            bytes.append('\r');
        bytes.append(char(c.unicode()));
    }
    return bytes;
}

QString LinkTestBoxText(const QByteArray& bytes) {
    // Each byte becomes one character; only CR LF pairs collapse, so a lone CR stays in the text.
    QString text = QString::fromLatin1(bytes);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return text;
}

bool LinkTestTargetOk(const QString& text) {
    // The length limit of three digits keeps toInt from overflowing; leading zeros pass, so "007"
    // is 7, but "000" fails the range.
    if (text.isEmpty() || text.size() > 3 || !AllAsciiDigits(text))
        return false;
    const int value = text.toInt();
    return value >= 1 && value <= 255;
}

bool LinkTestDigipeaterOk(const QString& text) {
    // An empty digipeater box is accepted, and "0" passes as well.
    if (text.isEmpty())
        return true;
    return text.size() <= 3 && AllAsciiDigits(text) && text.toInt() <= 255;
}

qint64 LinkTestPeriodMs(int frameLength, int digipeaters, int powerSaveOff, int spacingCode,
                        int tickedChannels) {
    // Per-byte air time factor and the allowance for channel agility, by spacing.
    double k = 0.5209;
    int m = 0;
    if (spacingCode == 0) {
        k = 2.09;
        m = tickedChannels > 1 ? 75 : 0;
    } else if (spacingCode == 1) {
        k = 1.05;
        m = tickedChannels > 1 ? 35 : 0;
    }
    const qint64 L = frameLength;
    // Worked case, with frame length 20, no digipeaters, power save OFF 0, spacing code 2 and one
    // ticked channel: k = 0.5209 and m = 0, a = floor(21) + 1 = 22, t = 2 * (floor(35 * 0.5209) +
    // 15) = 66, h = 2 * 66 = 132, giving 132 + 44 + 80 + 255 = 511 ms.
    const qint64 a = qint64(std::floor(double(L) * 1.05)) + 1;
    const qint64 t = 2 * (qint64(std::floor(double(L + 15) * k)) + 15) + 2 * m;
    const qint64 P = powerSaveOff;
    const qint64 h = P != 0 ? t + (P * 10 + 150) + 40 : 2 * t;
    return (digipeaters + 1) * h + 2 * a + 80 + 255;
}

bool LinkTestPeriodInRange(qint64 periodMs) {
    return periodMs >= 1 && periodMs <= kLinkTestMaxPeriodMs;
}

std::optional<LinkTestAnswer> EvaluateLinkTestAnswer(const QByteArray& received, quint8 target,
                                                     const QByteArray& text) {
    // The size must exceed the header, so an answer carries at least one byte of text.
    if (received.size() <= kLinkTestAnswerHeader)
        return std::nullopt;
    // The fields are little-endian 16-bit words at offsets 1, 3 and 5. For example bytes 0x60 0xFE
    // give 0xFE60, which is -416 as qint16, or -26 dBm.
    auto word = [&](int at) {
        return quint16(quint8(received[at]) | quint8(received[at + 1]) << 8);
    };
    LinkTestAnswer a;
    a.target = quint8(received[0]);
    a.remoteRssiRaw = qint16(word(1));
    a.batteryRaw = word(3);
    a.localRssiRaw = qint16(word(5));
    a.text = received.mid(kLinkTestAnswerHeader);
    // Both the target and the exact echoed text must match; any difference counts the answer as
    // not received.
    if (a.target != target || a.text != text)
        return std::nullopt;
    return a;
}

int RssiDbm(qint16 raw) {
    // raw / 16, halves to even, in integers.
    const int q = int(std::floor(raw / 16.0));
    const int r = raw - 16 * q; // 0..15
    // For example raw 40 (2.5) gives q = 2 and r = 8 and stays 2; raw 56 (3.5) gives q = 3, which
    // is odd, so 4; raw -24 (-1.5) gives q = -2 and r = 8 and stays -2.
    if (r > 8 || (r == 8 && (q & 1)))
        return q + 1;
    return q;
}

QString RssiText(qint16 raw) {
    return QString::number(RssiDbm(raw));
}

double BatteryVolts(quint16 raw) {
    return raw / 1024.0 * 2.5;
}

QString BatteryText(quint16 raw) {
    // Hundredths of a volt: raw * 250 / 1024 = raw * 125 / 512, halves away from zero.
    const qint64 hundredths = (qint64(raw) * 125 + 256) / 512;
    return QStringLiteral("%1.%2")
        .arg(hundredths / 100)
        .arg(int(hundredths % 100), 2, 10, QLatin1Char('0'));
}

QString AnsweredShareText(qint64 evaluated, qint64 received) {
    // No frame has passed its answer time yet, so the text stays empty rather than dividing by
    // zero. Two of three gives "66.7 %".
    if (evaluated <= 0)
        return {};
    return QStringLiteral("%1 %").arg(100.0 * double(received) / double(evaluated), 0, 'f', 1);
}

double LostPercent(qint64 evaluated, qint64 answered) {
    if (evaluated <= 0)
        return 0;
    return 100.0 * double(evaluated - answered) / double(evaluated);
}

LinkTestFrameAxis FrameAxisFor(qint64 lastFrame, qint64 windowFrames) {
    LinkTestFrameAxis axis;
    // For example frame 250 with a window of 100 gives first 150 and span 100. The steps 1, 2 and
    // 5 give 100, 50 and 20 ticks; at power 10, 100 / 10 = 10, so the step is 10. A span of 0
    // stops at step 1.
    axis.last = std::max<qint64>(lastFrame, 10);
    axis.first = std::max<qint64>(1, axis.last - windowFrames);
    const qint64 span = axis.last - axis.first;
    // The smallest 1-2-5 step that keeps the ticks to about ten.
    qint64 power = 1;
    for (;;) {
        for (qint64 f : {1, 2, 5}) {
            // Integer division lets the span run up to one step short of eleven steps.
            if (span / (f * power) <= 10) {
                axis.step = f * power;
                return axis;
            }
        }
        power *= 10;
    }
}

namespace {

// With threshold -100 dBm and margin 10: -101 is Beyond, -95 is Near and -90 is Clear.
LinkTestLevel levelOf(qint64 shown, qint64 threshold, qint64 margin) {
    if (shown < threshold)
        return LinkTestLevel::Beyond;
    if (shown < threshold + margin)
        return LinkTestLevel::Near;
    return LinkTestLevel::Clear;
}

// Tenths of a percent, the precision a verdict limit is given in.
qint64 permille(double percent) {
    return qint64(std::llround(percent * 10));
}

} // namespace

LinkTestLevel RssiLevel(qint16 raw, int thresholdDbm) {
    return levelOf(RssiDbm(raw), thresholdDbm, kRssiNearMarginDb);
}

LinkTestLevel BatteryLevel(quint16 raw, double thresholdVolts) {
    // For example raw 1352 gives 330 hundredths; against 3.30 V that is not beyond but below 3.50,
    // so Near.
    const qint64 shown = (qint64(raw) * 125 + 256) / 512; // hundredths, as BatteryText
    return levelOf(shown, std::llround(thresholdVolts * 100), kBatteryNearMarginCentivolts);
}

bool LinkTestLimitReached(const LinkTestLimits& limits, qint64 evaluatedFrames, qint64 elapsedMs) {
    // A limit of 0 is off; either active limit alone ends the run.
    return (limits.frames > 0 && evaluatedFrames >= limits.frames) ||
           (limits.durationMs > 0 && elapsedMs >= limits.durationMs);
}

LinkTestVerdict JudgeLinkTest(qint64 evaluated, qint64 answered, double maxLossPercent) {
    if (evaluated <= 0)
        return LinkTestVerdict::NoFrames;
    // lost / evaluated <= max / 100, in whole numbers: lost * 1000 <= max[1/10 %] * evaluated.
    const qint64 lost = evaluated - answered;
    // Whole numbers keep the boundary exact. With 10 evaluated, 9 answered and a 10.0 % limit: 1 *
    // 1000 <= 100 * 10, so Pass.
    return lost * 1000 <= permille(maxLossPercent) * evaluated ? LinkTestVerdict::Pass
                                                               : LinkTestVerdict::Fail;
}

QString LinkTestVerdictText(qint64 evaluated, qint64 answered, double maxLossPercent) {
    const QString lost = QString::number(LostPercent(evaluated, answered), 'f', 1);
    // The limit is shown as it was judged: 12.34 becomes 123 tenths and shows as "12.3".
    const QString max = QString::number(double(permille(maxLossPercent)) / 10, 'f', 1);
    switch (JudgeLinkTest(evaluated, answered, maxLossPercent)) {
    case LinkTestVerdict::Pass:
        return QCoreApplication::translate("LinkTestTexts",
                                           "verdict: pass (lost %1 %, at most %2 % allowed)")
            .arg(lost, max);
    case LinkTestVerdict::Fail:
        return QCoreApplication::translate("LinkTestTexts",
                                           "verdict: fail (lost %1 %, more than %2 % allowed)")
            .arg(lost, max);
    case LinkTestVerdict::NoFrames:
    case LinkTestVerdict::Incomplete: // not a judgement of the loss alone
        break;
    }
    // JudgeLinkTest yields only NoFrames, Pass or Fail, so this line serves runs without frames.
    return QCoreApplication::translate("LinkTestTexts", "verdict: none (no frame evaluated)");
}

LinkTestVerdict JudgeLinkTestRun(const LinkTestRunEnd& run, double maxLossPercent) {
    const bool limited = run.limits.frames > 0 || run.limits.durationMs > 0;
    // A run stopped with no frame evaluated falls through to NoFrames, not Incomplete.
    if (run.evaluated > 0 && limited && !run.completed)
        return LinkTestVerdict::Incomplete;
    return JudgeLinkTest(run.evaluated, run.answered, maxLossPercent);
}

QString LinkTestRunVerdictText(const LinkTestRunEnd& run, double maxLossPercent) {
    if (JudgeLinkTestRun(run, maxLossPercent) != LinkTestVerdict::Incomplete)
        return LinkTestVerdictText(run.evaluated, run.answered, maxLossPercent);
    // When both limits are set, the frame count is the one reported.
    if (run.limits.frames > 0)
        return QCoreApplication::translate("LinkTestTexts", "verdict: incomplete (%1 of %2 frames)")
            .arg(run.evaluated)
            .arg(run.limits.frames);
    // 'g' with ten digits prints 600000 ms as "600" with no trailing decimals.
    return QCoreApplication::translate("LinkTestTexts",
                                       "verdict: incomplete (%1 frames, stopped before %2 s)")
        .arg(run.evaluated)
        .arg(double(run.limits.durationMs) / 1000, 0, 'g', 10);
}

namespace linktexts {

QString PeriodOutOfRange(qint64 periodMs) {
    return QCoreApplication::translate("LinkTestTexts",
                                       "The link test period would be %1 ms, more than %2 ms: "
                                       "use fewer digipeaters, a shorter text or a lower power "
                                       "save OFF time")
        .arg(periodMs)
        .arg(kLinkTestMaxPeriodMs);
}

// Only the I/O and unknown cases include the code number in their text.
QString OpeningError(int code) {
    switch (code) {
    case comIOError:
        return QCoreApplication::translate("LinkTestTexts", "I/O Error, code: %1").arg(code);
    case comPortNotAvailable:
        return QCoreApplication::translate("LinkTestTexts",
                                           "Device unavailable, change serial port");
    case comPortAlreadyOpen:
        return QCoreApplication::translate("LinkTestTexts", "Port already open");
    default:
        return QCoreApplication::translate("LinkTestTexts", "Run-time error, code:  %1").arg(code);
    }
}

// The cause is appended after " - " only when one is given.
QString PortLost(int code, const QString& cause) {
    QString text =
        QCoreApplication::translate("LinkTestTexts", "Link test stopped: the port was lost (%1)")
            .arg(OpeningError(code));
    if (!cause.isEmpty())
        text += QStringLiteral(" - ") + cause;
    return text;
}

} // namespace linktexts

} // namespace knet7
