/*
 * Checks the frequency helpers. They snap a value in Hz to the grid, format typed text as MHz,
 * convert between MHz and 24-bit register words, parse hex text, pack and unpack a channel's
 * bytes, check typed text against band limits, and step through the band with wrap-around. The
 * register words match MHz times 8192; 869.5 × 8192 = 7122944 = 0x6CB000. Typed text flows through
 * CheckFrequencyText, which returns the text to keep and an error message. FormatFrequencyText
 * then snaps that text to the plan's grid step, and the round-trip test requires the result to
 * pass the check again unchanged.
 */
#include "model/textnumbers.h"
#include "radio/frequency.h"

#include <QTest>

using namespace knet7;

namespace {

// The result of SelectBand is ignored, so every caller must pass a known band and spacing.
ChannelPlan planFor(int band, int spacing) {
    ChannelPlan plan;
    plan.SelectBand(band, spacing);
    return plan;
}

// Renders the three bytes starting at offset at as upper-case hex pairs separated by spaces, to
// match the rxBytes and txBytes columns.
QByteArray bytes(const ChannelRegisterBytes& r, int at) {
    return QByteArray(reinterpret_cast<const char*>(r.data()) + at, 3).toHex(' ').toUpper();
}

} // namespace

class TestFrequency : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void snapToGrid_data() {
        QTest::addColumn<int>("hz");
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("snapped");
        QTest::newRow("on grid") << 869412500 << 12500 << 869412500;
        QTest::newRow("up") << 869410000 << 6250 << 869412500;
        QTest::newRow("down") << 869401000 << 6250 << 869400000;
        // 869403125 lies exactly halfway between the grid points 869400000 and 869406250, and a
        // value at the midpoint is returned unchanged. One Hz more rounds up.
        QTest::newRow("midpoint stays") << 869403125 << 6250 << 869403125;
        QTest::newRow("one past midpoint") << 869403126 << 6250 << 869406250;
        // −5003000 is 3000 Hz from −5000000, which is less than half a step, so it moves towards
        // zero rather than away.
        QTest::newRow("negative towards zero") << -5003000 << 6250 << -5000000;
        QTest::newRow("zero step") << 869410000 << 0 << 869410000;
        // The nearest grid point, 2147487500, would not fit in an int. The result is therefore
        // 2147475000, even though it is 8647 Hz away, more than half the step.
        QTest::newRow("grid point above 32 bits") << 2147483647 << 12500 << 2147475000;
    }
    void snapToGrid() {
        QFETCH(int, hz);
        QFETCH(int, step);
        QFETCH(int, snapped);
        QCOMPARE(SnapToGrid(hz, step), snapped);
    }

    void formatFrequencyText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("shown");
        QTest::newRow("whole MHz") << "865" << 6250 << "865.00000";
        QTest::newRow("snaps up") << "869.41" << 6250 << "869.41250";
        // At a 25000 Hz step, 869.41 MHz lies 10000 Hz above 869.400 MHz, less than half a step,
        // so it snaps down.
        QTest::newRow("snaps down at 50 kHz") << "869.41" << 25000 << "869.40000";
        QTest::newRow("midpoint keeps six decimals") << "869.403125" << 6250 << "869.403125";
        // This text is what register word 6CAD33 reads back as, and formatting brings it onto the
        // 12.5 kHz grid at 869.41250.
        QTest::newRow("read-back word") << "869.412475585938" << 12500 << "869.41250";
        QTest::newRow("leading blank") << " 869.5" << 12500 << "869.50000";
        // Parsing stops at the comma, so only 869 is read.
        QTest::newRow("comma ends the number") << "869,4" << 12500 << "869.00000";
        // Integer parts other than three digits keep their value.
        QTest::newRow("empty") << "" << 12500 << "0.0000000";
        QTest::newRow("letters") << "abc" << 12500 << "0.0000000";
        QTest::newRow("four digits") << "1000" << 12500 << "1000.0000";
        QTest::newRow("one digit") << "5" << 12500 << "5.0000000";
        QTest::newRow("fraction of three characters") << "0.5" << 6250 << "0.5000000";
        QTest::newRow("negative") << "-5" << 12500 << "-5.000000";
        QTest::newRow("exponent not read") << "1e9" << 12500 << "1.0000000";
        // The digits overflow and are clamped to 2147483647 Hz, which snaps down to 343597 × 6250
        // = 2147481250 Hz, shown as 2147.48125 MHz.
        QTest::newRow("40 digits clamp to 32 bits")
            << "1234567890123456789012345678901234567890" << 6250 << "2147.48125";
        QTest::newRow("40 negative digits")
            << "-1234567890123456789012345678901234567890" << 6250 << "-2147.48125";
    }
    void formatFrequencyText() {
        QFETCH(QString, text);
        QFETCH(int, step);
        QFETCH(QString, shown);
        QCOMPARE(FormatFrequencyText(text, step), shown);
        // Formatting text that was already formatted must keep its numeric value, so formatting
        // twice changes nothing.
        QCOMPARE(LeadingNumber(shown), LeadingNumber(FormatFrequencyText(shown, step)));
    }

    void registerWords_data() {
        QTest::addColumn<double>("mhz");
        QTest::addColumn<QString>("hex");
        QTest::addColumn<QString>("readBack");
        QTest::newRow("869.4125") << 869.4125 << "6CAD33"
                                  << "869.412475585938";
        // The read-back value is the word divided by 8192. For example, 0x6CAD33 is 7122227, and
        // 7122227 / 8192 = 869.412475585938, just under the 869.4125 it was made from.
        QTest::newRow("869.5") << 869.5 << "6CB000"
                               << "869.5";
        QTest::newRow("869.40625") << 869.40625 << "6CAD00"
                                   << "869.40625";
        QTest::newRow("863.0") << 863.0 << "6BE000"
                               << "863";
        QTest::newRow("876.0") << 876.0 << "6D8000"
                               << "876";
        // A clamped negative value gives the bare word 0, with no leading zero digits.
        QTest::newRow("negative clamps to 0") << -5.0 << "0"
                                              << "0";
        // The word is clamped to 24 bits, which reads back as 0xFFFFFF / 8192.
        QTest::newRow("huge clamps to 24 bits") << 1e40 << "FFFFFF"
                                                << "2047.99987792969";
    }
    void registerWords() {
        QFETCH(double, mhz);
        QFETCH(QString, hex);
        QFETCH(QString, readBack);
        QCOMPARE(FrequencyToRegister(mhz), hex);
        QCOMPARE(ShortestDecimal(RegisterToFrequency(HexToLong(hex))), readBack);
    }

    void hexToLong_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value");
        QTest::newRow("upper") << "6CB000" << 7122944;
        QTest::newRow("lower") << "6cad33" << 7122227;
        // A character that is not a hex digit counts as the digit 0 but keeps its place, so 6C-D33
        // reads as 0x6C0D33.
        QTest::newRow("other characters keep their place") << "6C-D33" << 0x6C0D33;
        QTest::newRow("empty") << "" << 0;
        // The result is clamped to the largest int; it does not wrap around.
        QTest::newRow("32 bits clamp") << "FFFFFFFF" << 2147483647;
        // Three hundred leading zeros do not overflow anything; only the final digit contributes.
        QTest::newRow("300 places, last digit") << QString(300, u'0') + u'1' << 1;
        QTest::newRow("300 places, first digit") << u'1' + QString(300, u'0') << 2147483647;
    }
    void hexToLong() {
        QFETCH(QString, text);
        QFETCH(int, value);
        QCOMPARE(HexToLong(text), value);
    }

    void packChannelFrequencies_data() {
        QTest::addColumn<int>("channel");
        QTest::addColumn<double>("rx");
        QTest::addColumn<double>("tx");
        QTest::addColumn<QByteArray>("rxBytes");
        QTest::addColumn<QByteArray>("txBytes");
        QTest::addColumn<double>("rxBack");
        // RX bytes go at offset 3 × channel and TX bytes at 9 + 3 × channel. Channel 1 reads back
        // as 869.4124755859375 because the word holds whole steps of 1/8192 MHz.
        QTest::newRow("channel 1") << 0 << 869.4125 << 869.5 << QByteArray("6C AD 33")
                                   << QByteArray("6C B0 00") << 869.4124755859375;
        QTest::newRow("channel 2")
            << 1 << 869.5 << 869.4125 << QByteArray("6C B0 00") << QByteArray("6C AD 33") << 869.5;
        QTest::newRow("channel 3")
            << 2 << 863.0 << 876.0 << QByteArray("6B E0 00") << QByteArray("6D 80 00") << 863.0;
        // A word below 0x100000 still fills all three bytes.
        QTest::newRow("100 MHz") << 0 << 100.0 << 0.0 << QByteArray("0C 80 00")
                                 << QByteArray("00 00 00") << 100.0;
    }
    void packChannelFrequencies() {
        QFETCH(int, channel);
        QFETCH(double, rx);
        QFETCH(double, tx);
        QFETCH(QByteArray, rxBytes);
        QFETCH(QByteArray, txBytes);
        QFETCH(double, rxBack);

        ChannelPlan plan;
        plan.RxFreqMHz[channel] = rx;
        plan.TxFreqMHz[channel] = tx;
        ChannelRegisterBytes registers;
        // 0xEE marks bytes the packer did not write. Six bytes are written for one channel, so
        // twelve must still hold the marker.
        registers.fill(0xEE);
        PackChannelFrequencies(channel, plan, registers);
        QCOMPARE(bytes(registers, 3 * channel), rxBytes);
        QCOMPARE(bytes(registers, 9 + 3 * channel), txBytes);
        int untouched = 0;
        for (quint8 b : registers)
            untouched += b == 0xEE;
        QCOMPARE(untouched, 12);

        ChannelPlan back;
        // −1 marks array entries the unpacker did not touch. Only the chosen channel's RX and TX
        // entries may change, leaving six of the eight at −1.
        back.RxFreqMHz.fill(-1);
        back.TxFreqMHz.fill(-1);
        UnpackChannelFrequencies(channel, registers, back);
        QCOMPARE(back.RxFreqMHz[channel], rxBack);
        // TX is compared as the word it packs to, 8192 steps per MHz, so the inexact read-back
        // double of an off-grid value still matches.
        QCOMPARE(RoundToInt32(back.TxFreqMHz[channel] * 8192), RoundToInt32(tx * 8192));
        int others = 0;
        for (int i = 0; i < 4; ++i)
            others += (back.RxFreqMHz[i] == -1) + (back.TxFreqMHz[i] == -1);
        QCOMPARE(others, 6);
    }

    void channelOutsideRangeIsIgnored() {
        ChannelPlan plan;
        plan.RxFreqMHz.fill(869.5);
        plan.TxFreqMHz.fill(869.5);
        ChannelRegisterBytes registers{};
        // Channel indexes 3 and −1 are outside 0..2, so packing leaves every byte at zero and
        // unpacking leaves the plan equal to its copy.
        PackChannelFrequencies(3, plan, registers);
        PackChannelFrequencies(-1, plan, registers);
        QCOMPARE(registers, ChannelRegisterBytes{});
        registers.fill(0x6C);
        const ChannelPlan before = plan;
        UnpackChannelFrequencies(3, registers, plan);
        UnpackChannelFrequencies(-1, registers, plan);
        QCOMPARE(plan, before);
    }

    void checkFrequencyText_data() {
        QTest::addColumn<int>("band");
        QTest::addColumn<int>("spacing");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QString>("error");
        const QString min = QStringLiteral("For this sub-band the minimum allowed frequency is ");
        const QString max = QStringLiteral("For this sub-band the maximum allowed frequency is ");
        const QString input = QStringLiteral("Frequency Input Error");
        const QString numbers = QStringLiteral("Only numbers are allowed");
        // Every row without a band given uses band 4 at 25 kHz, whose limits are 869.4125 and
        // 869.6375.
        QTest::newRow("inside") << 4 << 1 << "869.5"
                                << "869.5"
                                << "";
        QTest::newRow("lower limit") << 4 << 1 << "869.41250"
                                     << "869.41250"
                                     << "";
        // 869.41245 is 50 Hz below the lower limit, yet it is accepted and kept exactly as typed.
        QTest::newRow("below within tolerance") << 4 << 1 << "869.41245"
                                                << "869.41245"
                                                << "";
        QTest::newRow("above within tolerance") << 4 << 1 << "869.63755"
                                                << "869.63755"
                                                << "";
        // 869.6377 is 200 Hz over the limit, beyond the tolerance, so the kept text becomes the
        // upper limit and the error names it.
        QTest::newRow("above") << 4 << 1 << "869.6377"
                               << "869.6375" << max + "869.6375";
        QTest::newRow("below") << 4 << 1 << "869.4"
                               << "869.4125" << min + "869.4125";
        QTest::newRow("three digits") << 4 << 1 << "870"
                                      << "869.6375" << max + "869.6375";
        // A lone trailing point reads as 869, which is below the band, so the lower limit is kept.
        QTest::newRow("point only") << 4 << 1 << "869."
                                    << "869.4125" << min + "869.4125";
        QTest::newRow("empty") << 4 << 1 << ""
                               << "869.4125" << min + "869.4125";
        // A comma, four or more integer digits, and an overlong number give the input error.
        // Characters other than ASCII digits and one point give the numbers-only error. In both
        // cases the kept text falls back to the lower limit.
        QTest::newRow("comma") << 4 << 1 << "869,4"
                               << "869.4125" << input;
        QTest::newRow("four digits") << 4 << 1 << "1000"
                                     << "869.4125" << input;
        QTest::newRow("40 digits") << 4 << 1 << "1234567890123456789012345678901234567890"
                                   << "869.4125" << input;
        QTest::newRow("letter") << 4 << 1 << "86a.4"
                                << "869.4125" << numbers;
        QTest::newRow("exponent") << 4 << 1 << "1e9"
                                  << "869.4125" << numbers;
        QTest::newRow("sign") << 4 << 1 << "-5"
                              << "869.4125" << numbers;
        // A leading blank is refused here, even though FormatFrequencyText skips it.
        QTest::newRow("leading blank") << 4 << 1 << " 869.5"
                                       << "869.4125" << numbers;
        QTest::newRow("second point") << 4 << 1 << "869.4.5"
                                      << "869.4125" << numbers;
        QTest::newRow("non-ASCII digit")
            << 4 << 1 << QString::fromUtf8("869.\u0665") << "869.4125" << numbers;
        QTest::newRow("band 4 at 12.5 kHz") << 4 << 0 << "869.4"
                                            << "869.40625" << min + "869.40625";
        QTest::newRow("band 5 at 50 kHz") << 5 << 2 << "870.0"
                                          << "869.975" << max + "869.975";
        QTest::newRow("band 1 at 25 kHz") << 1 << 1 << "863"
                                          << "863.0125" << min + "863.0125";
    }
    void checkFrequencyText() {
        QFETCH(int, band);
        QFETCH(int, spacing);
        QFETCH(QString, text);
        QFETCH(QString, kept);
        QFETCH(QString, error);
        const FrequencyCheck result = CheckFrequencyText(text, planFor(band, spacing));
        QCOMPARE(result.Text, kept);
        QCOMPARE(result.Error, error);
    }

    // Whatever is typed, the box leaves the check and the format inside the band.
    void anyTextEndsInsideTheBand_data() {
        QTest::addColumn<QString>("text");
        for (const char* t :
             {"", "abc", "869,4", "1e9", "-5", "0", "999", "1000", "869.",
              "876.0000000000000000000001", "1234567890123456789012345678901234567890",
              "999.99999999999999999999999999999999999999", "...."})
            QTest::newRow(t) << QString::fromLatin1(t);
        QTest::newRow("300 digits") << QString(300, u'9');
        QTest::newRow("nul") << QStringLiteral("869") + QChar(0) + QStringLiteral("5");
    }
    void anyTextEndsInsideTheBand() {
        QFETCH(QString, text);
        for (int spacing = 0; spacing < 3; ++spacing) {
            // The check and the format are run for each of the three spacings of band 4. Each
            // time, the formatted result must check clean and format to itself.
            const ChannelPlan plan = planFor(4, spacing);
            const FrequencyCheck checked = CheckFrequencyText(text, plan);
            const QString shown = FormatFrequencyText(checked.Text, plan.GridStepHz);
            QCOMPARE(CheckFrequencyText(shown, plan).Error, QString());
            QCOMPARE(FormatFrequencyText(shown, plan.GridStepHz), shown);
        }
    }

    void stepFrequency_data() {
        QTest::addColumn<int>("spacing");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("up");
        QTest::addColumn<QString>("stepped");
        // One press moves one spacing, which here is 25 kHz, and the text is shown formatted to
        // five decimals.
        QTest::newRow("F6") << 1 << "869.50000" << true << "869.52500";
        QTest::newRow("F5") << 1 << "869.50000" << false << "869.47500";
        QTest::newRow("F6 to the top") << 1 << "869.61250" << true << "869.63750";
        // Stepping past a limit wraps to the opposite limit; 869.63750 is the top for band 4 at 25
        // kHz.
        QTest::newRow("F6 at the top wraps") << 1 << "869.63750" << true << "869.41250";
        QTest::newRow("F5 at the bottom wraps") << 1 << "869.41250" << false << "869.63750";
        QTest::newRow("F5 to the bottom") << 1 << "869.43750" << false << "869.41250";
        QTest::newRow("F5 at the bottom, 12.5 kHz") << 0 << "869.40625" << false << "869.64375";
        QTest::newRow("F6 at the top, 50 kHz") << 2 << "869.62500" << true << "869.42500";
        // An empty box stepped down lands on the top of the band, as if it had wrapped from below.
        QTest::newRow("F5 on an empty box") << 1 << "" << false << "869.63750";
        // 900 MHz is above the band, and stepping up from it wraps to the lower limit.
        QTest::newRow("F6 above the band wraps") << 1 << "900" << true << "869.41250";
    }
    void stepFrequency() {
        QFETCH(int, spacing);
        QFETCH(QString, text);
        QFETCH(bool, up);
        QFETCH(QString, stepped);
        QCOMPARE(StepFrequencyText(text, up, planFor(4, spacing)), stepped);
    }
};

QTEST_GUILESS_MAIN(TestFrequency)
#include "tst_frequency.moc"
