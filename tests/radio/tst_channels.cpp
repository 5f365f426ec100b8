/*
 * Checks the three default channel frequencies each band and spacing produce, and the colour each
 * channel gets from the separation check. In every row the defaults are the lower limit plus two
 * spacings per channel index. For example, band 4 at 25 kHz gives 869.4125, then + 0.05 =
 * 869.4625, then 869.5125. The separation rows pin the rule down. Only enabled channels are
 * coloured, and a pair is green when its receive frequencies are at least two spacings apart; one
 * Hz closer than that is red. A channel turns red when it is too close to any other enabled
 * channel.
 */
#include "model/textnumbers.h"
#include "radio/channels.h"
#include "radio/frequency.h"

#include <QTest>

using namespace knet7;

namespace {

// One letter per channel: G green, R red, - left as it is.
QString colours(const std::array<SeparationColour, 3>& c) {
    // Any colour other than green or red, meaning the channel was not evaluated, is written as a
    // dash.
    QString s;
    for (SeparationColour colour : c)
        s += colour == SeparationColour::Green ? u'G'
             : colour == SeparationColour::Red ? u'R'
                                               : u'-';
    return s;
}

} // namespace

class TestChannels : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void defaultFrequencies_data() {
        QTest::addColumn<int>("band");
        QTest::addColumn<int>("spacing");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("band 4 @12.5")
            << 4 << 0 << QStringList{"869.40625", "869.43125", "869.45625"};
        QTest::newRow("band 4 @25") << 4 << 1 << QStringList{"869.41250", "869.46250", "869.51250"};
        QTest::newRow("band 5 @50") << 5 << 2 << QStringList{"869.72500", "869.82500", "869.92500"};
        QTest::newRow("band 6 @25") << 6 << 1 << QStringList{"870.01250", "870.06250", "870.11250"};
    }
    void defaultFrequencies() {
        QFETCH(int, band);
        QFETCH(int, spacing);
        QFETCH(QStringList, texts);
        ChannelPlan plan;
        plan.SelectBand(band, spacing);
        std::array<double, 3> rx{};
        for (int i = 0; i < 3; ++i) {
            // Each default carries both display text and a number. The number must equal the value
            // read back from the text, and the text must pass the band check without error.
            const ChannelDefault d = DefaultChannelFrequency(i, plan);
            QCOMPARE(d.Text, texts[i]);
            QCOMPARE(d.MHz, LeadingNumber(texts[i]));
            QCOMPARE(CheckFrequencyText(d.Text, plan).Error, QString());
            rx[i] = d.MHz;
        }
        // The defaults of the three channels are always far enough apart.
        QCOMPARE(colours(EvaluateChannelSeparation(rx, true, true, plan.ChannelSpacingMHz)),
                 QStringLiteral("GGG"));
    }

    void separation_data() {
        QTest::addColumn<double>("spacing");
        QTest::addColumn<double>("rx1");
        QTest::addColumn<double>("rx2");
        QTest::addColumn<double>("rx3");
        QTest::addColumn<bool>("ch2");
        QTest::addColumn<bool>("ch3");
        QTest::addColumn<QString>("expected");
        // With channel 2 off, no channel is coloured, not even channel 1. Channel 3 on its own, in
        // the next row, makes no difference.
        QTest::newRow("channel 2 off")
            << 0.025 << 869.4125 << 869.4125 << 869.4125 << false << false << "---";
        QTest::newRow("channel 3 without 2")
            << 0.025 << 869.4125 << 869.4125 << 869.4125 << false << true << "---";
        // A receive frequency of 0.0 for channel 3 has no effect, because channel 3 is disabled
        // and its letter stays a dash.
        QTest::newRow("two spacings apart")
            << 0.025 << 869.4125 << 869.4625 << 0.0 << true << false << "GG-";
        QTest::newRow("two spacings, reversed")
            << 0.025 << 869.4625 << 869.4125 << 0.0 << true << false << "GG-";
        QTest::newRow("two spacings at 12.5 kHz")
            << 0.0125 << 869.40625 << 869.43125 << 0.0 << true << false << "GG-";
        QTest::newRow("two spacings at 50 kHz")
            << 0.05 << 869.45 << 869.55 << 0.0 << true << false << "GG-";
        QTest::newRow("1.5 spacings")
            << 0.025 << 869.4125 << 869.45 << 0.0 << true << false << "RR-";
        // 869.462499 is 0.049999 MHz above channel 1, just under the 0.05 MHz of two spacings, so
        // both channels are red.
        QTest::newRow("1 Hz short")
            << 0.025 << 869.4125 << 869.462499 << 0.0 << true << false << "RR-";
        QTest::newRow("same frequency") << 0.025 << 869.5 << 869.5 << 0.0 << true << false << "RR-";
        QTest::newRow("three apart")
            << 0.025 << 869.4125 << 869.4625 << 869.5125 << true << true << "GGG";
        QTest::newRow("1 and 2 close")
            << 0.025 << 869.4125 << 869.45 << 869.5125 << true << true << "RRG";
        // Channel 1 and channel 3 are only 0.0375 MHz apart, so they turn red. Channel 2 is at
        // least two spacings from both and stays green.
        QTest::newRow("1 and 3 close")
            << 0.025 << 869.4125 << 869.5125 << 869.45 << true << true << "RGR";
        QTest::newRow("2 and 3 close")
            << 0.025 << 869.4125 << 869.4625 << 869.4875 << true << true << "GRR";
        QTest::newRow("all close")
            << 0.025 << 869.4125 << 869.425 << 869.4375 << true << true << "RRR";
    }
    void separation() {
        QFETCH(double, spacing);
        QFETCH(double, rx1);
        QFETCH(double, rx2);
        QFETCH(double, rx3);
        QFETCH(bool, ch2);
        QFETCH(bool, ch3);
        QFETCH(QString, expected);
        QCOMPARE(colours(EvaluateChannelSeparation({rx1, rx2, rx3}, ch2, ch3, spacing)), expected);
    }
};

QTEST_GUILESS_MAIN(TestChannels)
#include "tst_channels.moc"
