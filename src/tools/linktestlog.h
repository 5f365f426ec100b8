#pragma once
// What a link test run leaves behind: one sample per cycle (answered or not), the CSV log
// of a run and its summary (answered share, RSSI both ways, battery).

#include "tools/linktestrules.h"

#include <QDateTime>
#include <QList>

namespace knet7 {

struct LinkTestSample {
    qint64 frame = 0; // number of the frame in its run, from 1
    QDateTime time;   // when its answer was evaluated
    bool answered = false;
    LinkTestAnswer answer; // meaningful when answered
};

// "time,frame,answered,remote_rssi_dbm,local_rssi_dbm,battery_v" and one line per
// sample; the measurement cells of an unanswered frame are empty. Lines end in CR LF.
QByteArray LinkTestLogCsv(const QList<LinkTestSample>& samples);

struct Range {
    double min = 0;
    double mean = 0;
    double max = 0;
};

struct LinkTestSummary {
    qint64 sent = 0;
    qint64 answered = 0;
    // Over the answered frames (dBm and volts); meaningful when answered > 0.
    Range remoteRssi;
    Range localRssi;
    Range battery;
};
LinkTestSummary SummarizeLinkTest(const QList<LinkTestSample>& samples);

// "sent 10, answered 9 (90.0 %)" and, with answers, the three ranges.
QStringList LinkTestSummaryLines(const LinkTestSummary& summary);

} // namespace knet7
