#include "tools/linktestlog.h"

#include <QStringList>

#include <algorithm>

namespace knet7 {

QByteArray LinkTestLogCsv(const QList<LinkTestSample>& samples) {
    QByteArray csv("time,frame,answered,remote_rssi_dbm,local_rssi_dbm,battery_v\r\n");
    for (const LinkTestSample& s : samples) {
        csv += s.time.toString(Qt::ISODateWithMs).toLatin1();
        csv += ',' + QByteArray::number(s.frame) + ',' + (s.answered ? "1" : "0") + ',';
        if (s.answered) {
            csv += RssiText(s.answer.remoteRssiRaw).toLatin1() + ',';
            csv += RssiText(s.answer.localRssiRaw).toLatin1() + ',';
            csv += BatteryText(s.answer.batteryRaw).toLatin1();
        } else {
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
        min = n == 0 ? v : std::min(min, v);
        max = n == 0 ? v : std::max(max, v);
        sum += v;
        ++n;
    }
    Range range() const { return {min, n > 0 ? sum / double(n) : 0, max}; }
};

} // namespace

LinkTestSummary SummarizeLinkTest(const QList<LinkTestSample>& samples) {
    LinkTestSummary s;
    Accumulator remote, local, battery;
    for (const LinkTestSample& sample : samples) {
        ++s.sent;
        if (!sample.answered)
            continue;
        ++s.answered;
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
    QString head = QStringLiteral("sent %1, answered %2").arg(s.sent).arg(s.answered);
    if (s.sent > 0)
        head += QStringLiteral(" (%1)").arg(AnsweredShareText(s.sent, s.answered));
    lines << head;
    if (s.answered == 0)
        return lines;
    auto range = [](const char* what, const Range& r, const char* unit, int decimals) {
        return QStringLiteral("%1 min/mean/max: %2 / %3 / %4 %5")
            .arg(QLatin1String(what))
            .arg(r.min, 0, 'f', decimals)
            .arg(r.mean, 0, 'f', decimals)
            .arg(r.max, 0, 'f', decimals)
            .arg(QLatin1String(unit));
    };
    lines << range("remote RSSI", s.remoteRssi, "dBm", 1);
    lines << range("local RSSI", s.localRssi, "dBm", 1);
    lines << range("battery", s.battery, "V", 2);
    return lines;
}

} // namespace knet7
