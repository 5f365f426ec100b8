/*
 * Turns link test samples and their context into text. One part is the comment lines and the CSV
 * log (time, frame number, answered flag, two RSSI values and battery per sample). The other part
 * is a summary: the sent and answered counts with min, mean and max of the measurements over
 * answered samples only, and the lines that display it. The channel plan text is built from the
 * configuration's ticked channels and their unpacked frequencies.
 */
#include "tools/linktestlog.h"

#include "radio/frequency.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>

namespace knet7 {

QString LinkTestChannelPlanText(int spacingCode, const QList<LinkTestChannel>& channels) {
    static const char* const spacings[] = {"12.5 kHz", "25 kHz", "50 kHz"};
    // Codes 0 to 2 pick the spacing name. For example, code 1 with channel 2 at 169.4 MHz both
    // ways gives "25 kHz: channel 2 RX 169.4000 TX 169.4000 MHz". Any other code gives "spacing
    // unknown".
    QString text = spacingCode >= 0 && spacingCode <= 2 ? QLatin1String(spacings[spacingCode])
                                                        : QStringLiteral("spacing unknown");
    QStringList parts;
    for (const LinkTestChannel& c : channels)
        parts << QStringLiteral("channel %1 RX %2 TX %3 MHz")
                     .arg(c.number)
                     .arg(c.rxMHz, 0, 'f', 4)
                     .arg(c.txMHz, 0, 'f', 4);
    // With no channels, the text is only the spacing.
    if (!parts.isEmpty())
        text += QStringLiteral(": ") + parts.join(QStringLiteral(" / "));
    return text;
}

QString LinkTestChannelPlanOf(const ConfigModel& m) {
    ChannelPlan plan;
    QList<LinkTestChannel> channels;
    for (int i = 0; i < 3; ++i) {
        // Bits 0 to 2 of ChannelFlags tick channels 1 to 3: flags 0b101 give channels 1 and 3.
        if (!((m.ChannelFlags >> i) & 1))
            continue;
        // One ChannelPlan is reused, and only its index i is read after each unpack.
        UnpackChannelFrequencies(i, m.ChannelRegisters, plan);
        channels << LinkTestChannel{i + 1, plan.RxFreqMHz[std::size_t(i)],
                                    plan.TxFreqMHz[std::size_t(i)]};
    }
    return LinkTestChannelPlanText(m.SpacingCode, channels);
}

QStringList LinkTestLogComments(const LinkTestLogContext& c) {
    // A spreadsheet shows each of these lines in its first cell: no commas in them.
    auto clean = [](QString text) {
        // Carriage returns and line feeds are replaced too, so each comment stays on a single CSV
        // line.
        text.replace(QLatin1Char(','), QLatin1Char(' '));
        text.replace(QLatin1Char('\r'), QLatin1Char(' '));
        text.replace(QLatin1Char('\n'), QLatin1Char(' '));
        return QStringLiteral("# ") + text;
    };
    QStringList route;
    for (quint8 d : c.digipeaters)
        route << QString::number(d);
    // The target comes last: digipeaters 4 and 7 with target 12 give "4 > 7 > 12 (2 digipeater(s)
    // then target 12)".
    route << QString::number(c.target);
    QStringList lines;
    lines << clean(QStringLiteral("K-NET-7 link test log"));
    lines << clean(QStringLiteral("route: %1 (%2 digipeater(s) then target %3)")
                       .arg(route.join(QStringLiteral(" > ")))
                       .arg(c.digipeaters.size())
                       .arg(c.target));
    lines << clean(
        QStringLiteral("own address: %1")
            .arg(c.ownAddress >= 0 ? QString::number(c.ownAddress) : QStringLiteral("unknown")));
    lines << clean(QStringLiteral("channel plan: %1")
                       .arg(c.channelPlan.isEmpty() ? QStringLiteral("unknown") : c.channelPlan));
    lines << clean(
        QStringLiteral("thresholds: battery below %1 V / RSSI below %2 dBm / %3")
            .arg(c.thresholds.batteryVolts, 0, 'f', 2)
            .arg(c.thresholds.rssiDbm)
            .arg(c.maxLossPercent
                     ? QStringLiteral("lost frames at most %1 %").arg(*c.maxLossPercent, 0, 'f', 1)
                     : QStringLiteral("no lost-frame limit")));
    QStringList limits;
    if (c.limits.frames > 0)
        limits << QStringLiteral("%1 frames").arg(c.limits.frames);
    if (c.limits.durationMs > 0)
        limits << QStringLiteral("%1 s").arg(double(c.limits.durationMs) / 1000, 0, 'g', 10);
    lines << clean(QStringLiteral("run: %1").arg(
        limits.isEmpty() ? QStringLiteral("until stopped")
                         : QStringLiteral("stop after ") + limits.join(QStringLiteral(" or "))));
    return lines;
}

QByteArray LinkTestLogCsv(const QList<LinkTestSample>& samples, const LinkTestLogContext& context) {
    QByteArray csv;
    for (const QString& line : LinkTestLogComments(context))
        csv += line.toUtf8() + "\r\n";
    // Every line, comments and header included, ends in CR LF.
    csv += "time,frame,answered,remote_rssi_dbm,local_rssi_dbm,battery_v\r\n";
    for (const LinkTestSample& s : samples) {
        csv += s.time.toString(Qt::ISODateWithMs).toLatin1();
        csv += ',' + QByteArray::number(s.frame) + ',' + (s.answered ? "1" : "0") + ',';
        if (s.answered) {
            csv += RssiText(s.answer.remoteRssiRaw).toLatin1() + ',';
            csv += RssiText(s.answer.localRssiRaw).toLatin1() + ',';
            csv += BatteryText(s.answer.batteryRaw).toLatin1();
        } else {
            // An unanswered sample still has six fields, the last three empty.
            csv += ",,";
        }
        csv += "\r\n";
    }
    return csv;
}

namespace {

struct Accumulator {
    double min = 0, max = 0, sum = 0;
    qint64 n = 0;
    void add(double v) {
        // The first value sets both min and max, so the zero defaults never take part in the
        // comparison.
        min = n == 0 ? v : std::min(min, v);
        max = n == 0 ? v : std::max(max, v);
        sum += v;
        ++n;
    }
    // With no values, min, mean and max are all 0.
    Range range() const { return {min, n > 0 ? sum / double(n) : 0, max}; }
};

} // namespace

LinkTestSummary SummarizeLinkTest(const QList<LinkTestSample>& samples) {
    LinkTestSummary s;
    Accumulator remote, local, battery;
    for (const LinkTestSample& sample : samples) {
        // Every sample counts as sent, answered or not, and the measurements come only from
        // answered ones.
        ++s.sent;
        if (!sample.answered)
            continue;
        ++s.answered;
        // RSSI raw values are divided by 16, so a raw 1600 gives 100.0.
        remote.add(sample.answer.remoteRssiRaw / 16.0);
        local.add(sample.answer.localRssiRaw / 16.0);
        battery.add(BatteryVolts(sample.answer.batteryRaw));
    }
    s.remoteRssi = remote.range();
    s.localRssi = local.range();
    s.battery = battery.range();
    return s;
}

QStringList LinkTestSummaryLines(const LinkTestSummary& s) {
    QStringList lines;
    lines << QCoreApplication::translate("LinkTestTexts", "sent %1, answered %2, lost %3 %")
                 .arg(s.sent)
                 .arg(s.answered)
                 .arg(LostPercent(s.sent, s.answered), 0, 'f', 1);
    // With no answer at all, only the count line is given, since the ranges would be zeros.
    if (s.answered == 0)
        return lines;
    // `what` is only marked for translation at the call sites and is translated here, when the
    // line is built.
    auto range = [](const char* what, const Range& r, const char* unit, int decimals) {
        return QCoreApplication::translate("LinkTestTexts", "%1 min/mean/max: %2 / %3 / %4 %5")
            .arg(QCoreApplication::translate("LinkTestTexts", what))
            .arg(r.min, 0, 'f', decimals)
            .arg(r.mean, 0, 'f', decimals)
            .arg(r.max, 0, 'f', decimals)
            .arg(QLatin1String(unit));
    };
    lines << range(QT_TRANSLATE_NOOP("LinkTestTexts", "remote RSSI"), s.remoteRssi, "dBm", 1);
    lines << range(QT_TRANSLATE_NOOP("LinkTestTexts", "local RSSI"), s.localRssi, "dBm", 1);
    // For the battery only the minimum is shown, with two decimals.
    lines << QCoreApplication::translate("LinkTestTexts", "battery min: %1 V")
                 .arg(s.battery.min, 0, 'f', 2);
    return lines;
}

} // namespace knet7
