/*
 * Checks how ChannelPlan turns a band code and a spacing code into band limits, a grid step and
 * the foot text, and which power levels each band allows. SelectBand takes a band code and a
 * spacing code; codes 0, 1 and 2 give 12.5, 25 and 50 kHz. The limits are the band edges moved
 * inward by half a spacing. Band 4 starts at 869.400 MHz, so at 25 kHz its lower limit is 869.400
 * + 0.0125 = 869.4125. The grid step is that half spacing expressed in Hz. A default-constructed
 * plan is compared with the start-up selection, and codes the plan rejects are checked to leave
 * the plan as it was.
 */
#include "model/textnumbers.h"
#include "radio/bands.h"
#include "radio/channelplan.h"

#include <QTest>

using namespace knet7;

class TestChannelPlan : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The band and spacing as the window's foot names them.
    void bandSpacingText_data() {
        QTest::addColumn<int>("band");
        QTest::addColumn<int>("spacing");
        QTest::addColumn<QString>("text");
        // Band code 4 with spacing code 1 is the start-up selection; the test further down shows a
        // fresh plan equals it.
        QTest::newRow("start-up") << 4 << 1
                                  << QString::fromUtf8("Band 4 · 869.400–869.650 MHz · 25 kHz");
        QTest::newRow("1 @12.5") << 1 << 0
                                 << QString::fromUtf8("Band 1 · 863.000–870.000 MHz · 12.5 kHz");
        QTest::newRow("5 @50") << 5 << 2
                               << QString::fromUtf8("Band 5 · 869.700–870.000 MHz · 50 kHz");
        QTest::newRow("7 @25") << 7 << 1
                               << QString::fromUtf8("Band 7 · 870.000–875.800 MHz · 25 kHz");
        // A unit's image may hold codes outside the tables.
        QTest::newRow("band 0") << 0 << 1 << QString::fromUtf8("Band 0 (unknown) · 25 kHz");
        // Spacing code 3 is unknown, but band 2 is still known, so its range still appears and
        // only the spacing part changes.
        QTest::newRow("spacing 3")
            << 2 << 3 << QString::fromUtf8("Band 2 · 868.000–868.600 MHz · spacing 3 (unknown)");
    }
    void bandSpacingText() {
        QFETCH(int, band);
        QFETCH(int, spacing);
        QTEST(BandSpacingText(band, spacing), "text");
    }

    // Limits compared as the text the error messages show (15 significant digits).
    void bandLimits_data() {
        QTest::addColumn<int>("band");
        QTest::addColumn<int>("spacing");
        QTest::addColumn<QString>("lower");
        QTest::addColumn<QString>("upper");
        QTest::addColumn<int>("gridStep");
        // Band 1 runs from 863.000 to 870.000 MHz, so at 25 kHz the limits are 863.000 + 0.0125 =
        // 863.0125 and 870.000 − 0.0125 = 869.9875, with a grid step of 12500 Hz.
        QTest::newRow("1 @25") << 1 << 1 << "863.0125"
                               << "869.9875" << 12500;
        QTest::newRow("2 @12.5") << 2 << 0 << "868.00625"
                                 << "868.59375" << 6250;
        QTest::newRow("3 @50") << 3 << 2 << "868.725"
                               << "869.175" << 25000;
        QTest::newRow("4 @12.5") << 4 << 0 << "869.40625"
                                 << "869.64375" << 6250;
        QTest::newRow("4 @25") << 4 << 1 << "869.4125"
                               << "869.6375" << 12500;
        QTest::newRow("4 @50") << 4 << 2 << "869.425"
                               << "869.625" << 25000;
        QTest::newRow("5 @12.5") << 5 << 0 << "869.70625"
                                 << "869.99375" << 6250;
        QTest::newRow("5 @25") << 5 << 1 << "869.7125"
                               << "869.9875" << 12500;
        QTest::newRow("5 @50") << 5 << 2 << "869.725"
                               << "869.975" << 25000;
        QTest::newRow("6 @25") << 6 << 1 << "870.0125"
                               << "875.9875" << 12500;
        QTest::newRow("7 @12.5") << 7 << 0 << "870.00625"
                                 << "875.79375" << 6250;
    }
    void bandLimits() {
        QFETCH(int, band);
        QFETCH(int, spacing);
        QFETCH(QString, lower);
        QFETCH(QString, upper);
        QFETCH(int, gridStep);
        ChannelPlan plan;
        // SelectBand returns whether the band code was accepted; every row here uses a known band
        // and spacing.
        QVERIFY(plan.SelectBand(band, spacing));
        // The limits are compared as shortest decimal text rather than as doubles, so binary
        // rounding in the computed limits cannot make the comparison fail.
        QCOMPARE(ShortestDecimal(plan.BandLowerMHz), lower);
        QCOMPARE(ShortestDecimal(plan.BandUpperMHz), upper);
        QCOMPARE(plan.GridStepHz, gridStep);
        // Both invariants must hold for every spacing. For example, 25 kHz gives a half spacing of
        // 0.0125 MHz, which rounds to a grid step of 12500 Hz.
        QCOMPARE(plan.HalfSpacingMHz * 2, plan.ChannelSpacingMHz);
        QCOMPARE(qRound(plan.HalfSpacingMHz * 1e6), gridStep);
    }

    // A fresh plan is exactly what the start-up selection (25 kHz, band 4) computes.
    void startUpIsBand4At25kHz() {
        ChannelPlan plan;
        // Band 1 at 50 kHz is selected first so the plan differs from the default; the next check
        // confirms the plan really changed.
        plan.SelectBand(1, 2);
        QVERIFY(plan != ChannelPlan{});
        // Selecting band 4 at 25 kHz must restore every field, including limits and steps, to the
        // default-constructed values.
        QVERIFY(plan.SelectBand(4, 1));
        QCOMPARE(plan, ChannelPlan{});
    }

    void outOfRangeCodesChangeNothing_data() {
        QTest::addColumn<int>("band");
        QTest::addColumn<int>("spacing");
        QTest::newRow("band 0") << 0 << 0;
        QTest::newRow("band 8") << 8 << 0;
        QTest::newRow("band 255") << 255 << 0;
        QTest::newRow("band -1") << -1 << 0;
    }
    void outOfRangeCodesChangeNothing() {
        QFETCH(int, band);
        QFETCH(int, spacing);
        ChannelPlan plan;
        // Band 2 at 50 kHz is the known state the rejected codes must not disturb. Spacing code 0
        // is valid in every row, so this also shows the spacing is not applied when the band is
        // refused.
        plan.SelectBand(2, 2);
        const ChannelPlan before = plan;
        QVERIFY(!plan.SelectBand(band, spacing));
        QCOMPARE(plan, before);
    }

    // An unknown spacing keeps the previous spacing, but the band is still applied.
    void unknownSpacingKeepsPreviousSpacing() {
        ChannelPlan plan;
        plan.SelectBand(4, 0);
        // An unknown spacing code leaves the 12.5 kHz grid step of 6250 Hz in place.
        plan.ApplySpacing(3);
        QCOMPARE(plan.GridStepHz, 6250);
        // Unlike a bad band, a bad spacing does not make SelectBand fail. The band-5 lower limit
        // 869.70625 = 869.700 + 0.00625 shows the kept 12.5 kHz spacing was used.
        QVERIFY(plan.SelectBand(5, 3));
        QCOMPARE(plan.GridStepHz, 6250);
        QCOMPARE(ShortestDecimal(plan.BandLowerMHz), QStringLiteral("869.70625"));
    }

    void powerOptions_data() {
        QTest::addColumn<int>("band");
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("low");
        QTest::addColumn<bool>("mid");
        QTest::addColumn<bool>("high");
        QTest::addColumn<int>("selected");
        // Enabled holds the low, mid and high entries. Selected echoes the requested level even
        // when that level is disabled, is −1 for level 3, and unknown band codes enable every
        // level.
        QTest::newRow("band 4 high") << 4 << 2 << true << true << true << 2;
        QTest::newRow("band 5 low") << 5 << 0 << true << false << false << 0;
        QTest::newRow("band 5 mid: disabled, selected") << 5 << 1 << true << false << false << 1;
        QTest::newRow("band 1 mid") << 1 << 1 << true << true << false << 1;
        QTest::newRow("band 1 high: disabled, selected") << 1 << 2 << true << true << false << 2;
        QTest::newRow("band 2 low") << 2 << 0 << true << true << false << 0;
        QTest::newRow("band 3 mid") << 3 << 1 << true << true << false << 1;
        QTest::newRow("band 6 high") << 6 << 2 << true << true << false << 2;
        QTest::newRow("band 7 level 3: none") << 7 << 3 << true << true << false << -1;
        QTest::newRow("band 0: all enabled") << 0 << 1 << true << true << true << 1;
        QTest::newRow("band 200: all enabled") << 200 << 2 << true << true << true << 2;
    }
    void powerOptions() {
        QFETCH(int, band);
        QFETCH(int, level);
        QFETCH(bool, low);
        QFETCH(bool, mid);
        QFETCH(bool, high);
        QFETCH(int, selected);
        const PowerOptions options = PowerOptionsFor(band, level);
        QCOMPARE(options.Enabled[0], low);
        QCOMPARE(options.Enabled[1], mid);
        QCOMPARE(options.Enabled[2], high);
        QCOMPARE(options.Selected, selected);
    }

    // The power a band's menu choice sets is always one the band leaves enabled.
    void bandMenuPowerIsEnabled() {
        // FindBand must return the address of the kBands entry itself, not a copy. The band's own
        // PowerLevel is then used as an index into Enabled.
        for (const BandInfo& band : kBands) {
            QCOMPARE(FindBand(band.BandCode), &band);
            QVERIFY(PowerOptionsFor(band.BandCode, band.PowerLevel).Enabled[band.PowerLevel]);
        }
        // Codes outside the tables, such as band 0, band 8 and spacing 3, give null pointers.
        QCOMPARE(FindBand(0), nullptr);
        QCOMPARE(FindBand(8), nullptr);
        QCOMPARE(FindSpacing(3), nullptr);
    }
};

QTEST_GUILESS_MAIN(TestChannelPlan)
#include "tst_channelplan.moc"
