#pragma once
// What a link test run leaves behind: one sample per cycle (answered or not), the CSV log
// of a run and its summary (answered share, RSSI both ways, battery).

#include "model/paramblock.h"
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

// What a log says about the run before its table: where the frames went, the radio
// side, the unit the test ran from and the limits it was judged by.
struct LinkTestLogContext {
    QList<quint8> digipeaters;
    quint8 target = 0;
    int ownAddress = -1; // -1: not known (no configuration at hand)
    QString channelPlan; // "" not known; see LinkTestChannelPlanText
    LinkTestThresholds thresholds;
    std::optional<double> maxLossPercent; // none: the run is not judged
    LinkTestLimits limits;
};

// "25 kHz: channel 1 RX 869.5250 TX 869.5250 MHz / channel 3 RX ... MHz": the spacing
// code (0..2) and the ticked channels (number 1..3 with their RX and TX MHz).
struct LinkTestChannel {
    int number = 1;
    double rxMHz = 0;
    double txMHz = 0;
};
QString LinkTestChannelPlanText(int spacingCode, const QList<LinkTestChannel>& channels);
// The same for a configuration: its spacing and its ticked channels' frequencies.
QString LinkTestChannelPlanOf(const ConfigModel& model);

// Comment lines ("# route: 7 > 9 > 42", own address, channel plan, thresholds, limits),
// each starting with "#" and holding no comma, then the header
// "time,frame,answered,remote_rssi_dbm,local_rssi_dbm,battery_v" and one line per
// sample; the measurement cells of an unanswered frame are empty. Lines end in CR LF.
QByteArray LinkTestLogCsv(const QList<LinkTestSample>& samples, const LinkTestLogContext& context);
// The comment lines alone, without line ends.
QStringList LinkTestLogComments(const LinkTestLogContext& context);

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

// "sent 10, answered 9, lost 10.0 %" and, with answers, the RSSI ranges both ways and
// "battery min: 3.62 V". `sent` counts the frames whose answer time had passed.
QStringList LinkTestSummaryLines(const LinkTestSummary& summary);

} // namespace knet7
