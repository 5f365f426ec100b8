// The field tools on bytes: the link-test frame, text, period, answer and shown values;
// the counter frame, text check and answer; the AES key rule; the editor's system code.

#include "model/textnumbers.h"
#include "tools/aeskey.h"
#include "tools/counterrules.h"
#include "tools/linktestlog.h"
#include "tools/linktestrules.h"
#include "tools/systemcode.h"

#include "bytes.h"

#include <QTest>

using namespace knet7;

namespace {

// Builds a link-test answer as it arrives. It holds the target address, then three 16-bit values
// each low byte first (remote RSSI, battery, local RSSI), then the echoed text. With 0x60, 0xFE
// the remote value is 0xFE60, which as qint16 is -416.
QByteArray answerBytes(int target, int remoteLow, int remoteHigh, int battLow, int battHigh,
                       int localLow, int localHigh, const QByteArray& text) {
    return bytes({target, remoteLow, remoteHigh, battLow, battHigh, localLow, localHigh}) + text;
}

} // namespace

// Groups the link-test rules first, then the counter, the AES key and the editor's system code.
class TestFieldToolRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void frame_data();
    void frame();
    void text_data();
    void text();
    void addressBoxes_data();
    void addressBoxes();
    void period_data();
    void period();
    void answer_data();
    void answer();
    void shownValues_data();
    void shownValues();
    void logAndSummary();
    void answeredShare_data();
    void answeredShare();
    void frameAxis_data();
    void frameAxis();
    void thresholdLevels_data();
    void thresholdLevels();
    void limitsAndVerdict_data();
    void limitsAndVerdict();
    void verdict_data();
    void verdict();
    void runVerdict_data();
    void runVerdict();

    void counterFrame_data();
    void counterFrame();
    void counterText_data();
    void counterText();
    void counterAnswer_data();
    void counterAnswer();

    void aesKeyRule_data();
    void aesKeyRule();
    void aesKeyEntry_data();
    void aesKeyEntry();

    void systemCode_data();
    void systemCode();
};

// The rows show the frame layout. It is the system code, a fixed 0x0A, the count of addresses that
// follow, the digipeaters in order, the target, then the text. The count is digipeaters plus
// target: two digipeaters give 3, none give 1, eight give 9.
void TestFieldToolRules::frame_data() {
    QTest::addColumn<int>("systemCode");
    QTest::addColumn<QList<quint8>>("digipeaters");
    QTest::addColumn<int>("target");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("expected");
    // Boxes "3", "", "7": the empty box is left out.
    QTest::newRow("digipeaters 3, 7") << 5 << QList<quint8>{3, 7} << 9 << QByteArray("hi")
                                      << bytes({5, 0x0A, 3, 3, 7, 9, 'h', 'i'});
    QTest::newRow("none, target 12") << 1 << QList<quint8>{} << 12 << QByteArray("abc")
                                     << bytes({1, 0x0A, 1, 12, 'a', 'b', 'c'});
    // Every address and text byte is copied unchanged, 0 and 255 included.
    QTest::newRow("eight, byte values")
        << 255 << QList<quint8>{0, 1, 2, 3, 4, 5, 6, 255} << 255 << bytes({0, 0xFF})
        << bytes({255, 0x0A, 9, 0, 1, 2, 3, 4, 5, 6, 255, 255, 0, 0xFF});
}

void TestFieldToolRules::frame() {
    QFETCH(int, systemCode);
    QFETCH(QList<quint8>, digipeaters);
    QFETCH(int, target);
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, expected);
    // The quint8 casts match the frame's byte-wide fields; every row stays within 0 to 255.
    QCOMPARE(LinkTestFrame(quint8(systemCode), digipeaters, quint8(target), text), expected);
}

// Rows: the text box content, the bytes the frame carries, and whether the box is accepted. Line
// breaks go out as CR LF, and a CR LF already there is not doubled. A box of only blanks and
// breaks sends the default "Link test", and each character becomes one Latin-1 byte.
void TestFieldToolRules::text_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QByteArray>("sent");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("initial text") << "This is the transmitted sting\n"
                                  << QByteArray("This is the transmitted sting\r\n") << true;
    QTest::newRow("only blanks") << "    " << QByteArray("Link test") << true;
    QTest::newRow("blanks and breaks") << " \r\n \n" << QByteArray("Link test") << true;
    QTest::newRow("empty") << "" << QByteArray("Link test") << true;
    QTest::newRow("two lines") << "a\nb" << QByteArray("a\r\nb") << true;
    QTest::newRow("CR LF kept") << "a\r\nb" << QByteArray("a\r\nb") << true;
    QTest::newRow("latin-1") << QString::fromUtf8("Grüße °")
                             << QByteArray("Gr\xfc\xdf"
                                           "e \xb0")
                             << true;
    // The euro sign has no Latin-1 byte, so LinkTestText returns no value and the box is refused.
    QTest::newRow("euro sign") << QString::fromUtf8("10 €") << QByteArray() << false;
}

void TestFieldToolRules::text() {
    QFETCH(QString, box);
    QFETCH(QByteArray, sent);
    QFETCH(bool, accepted);
    // For an accepted box, the bytes turned back into box text with LinkTestBoxText and encoded
    // again must give the same bytes.
    const auto bytes = LinkTestText(box);
    QCOMPARE(bytes.has_value(), accepted);
    if (accepted) {
        QCOMPARE(*bytes, sent);
        QCOMPARE(LinkTestText(LinkTestBoxText(*bytes)), bytes);
        // The count the box's limit uses is what the frame carries.
        if (!box.trimmed().isEmpty())
            QCOMPARE(LinkTestTextBytes(box), int(sent.size()));
    }
}

// Rows: a box's text and whether it is accepted as a target and as a digipeater. Targets take 1 to
// 255, while digipeaters also take 0 and an empty box. Blanks, signs, letters and 256 fail both.
void TestFieldToolRules::addressBoxes_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("target");
    QTest::addColumn<bool>("digipeater");
    QTest::newRow("0") << "0" << false << true;
    QTest::newRow("1") << "1" << true << true;
    QTest::newRow("255") << "255" << true << true;
    QTest::newRow("256") << "256" << false << false;
    QTest::newRow("empty") << "" << false << true;
    QTest::newRow("1a") << "1a" << false << false;
    QTest::newRow("blank") << " 7" << false << false;
    QTest::newRow("sign") << "+7" << false << false;
}

void TestFieldToolRules::addressBoxes() {
    QFETCH(QString, text);
    QFETCH(bool, target);
    QFETCH(bool, digipeater);
    QCOMPARE(LinkTestTargetOk(text), target);
    QCOMPARE(LinkTestDigipeaterOk(text), digipeater);
}

// Rows: frame length, digipeater count, the power-save-off value, a spacing index (0, 1, 2 for
// 12.5, 25, 50 kHz by the row names), channel count, the expected period and whether it lies in
// the allowed range.
void TestFieldToolRules::period_data() {
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("digipeaters");
    QTest::addColumn<int>("powerSaveOff");
    QTest::addColumn<int>("spacing");
    QTest::addColumn<int>("channels");
    QTest::addColumn<qint64>("periodMs");
    QTest::addColumn<bool>("inRange");
    QTest::newRow("25 kHz, 33 bytes") << 33 << 0 << 0 << 1 << 1 << qint64(665) << true;
    QTest::newRow("25 kHz, agility, P 5") << 33 << 1 << 5 << 1 << 2 << qint64(1285) << true;
    QTest::newRow("12.5 kHz, P 10") << 20 << 2 << 10 << 0 << 1 << qint64(1777) << true;
    QTest::newRow("50 kHz, three channels") << 10 << 0 << 0 << 2 << 3 << qint64(469) << true;
    // The largest inputs give 37817 ms, the only row out of range. The test checks that the
    // out-of-range message quotes this value in ms.
    QTest::newRow("longest route") << 268 << 8 << 255 << 0 << 3 << qint64(37817) << false;
}

void TestFieldToolRules::period() {
    QFETCH(int, length);
    QFETCH(int, digipeaters);
    QFETCH(int, powerSaveOff);
    QFETCH(int, spacing);
    QFETCH(int, channels);
    QFETCH(qint64, periodMs);
    QFETCH(bool, inRange);
    const qint64 p = LinkTestPeriodMs(length, digipeaters, powerSaveOff, spacing, channels);
    QCOMPARE(p, periodMs);
    QCOMPARE(LinkTestPeriodInRange(p), inRange);
    if (!inRange)
        QVERIFY(linktexts::PeriodOutOfRange(p).contains(QLatin1String("37817 ms")));
}

// Every row is judged against target 12 and text "abc", and only the first row counts. Missing
// text, another target, or a text one byte different, shorter or longer each gives no answer.
void TestFieldToolRules::answer_data() {
    QTest::addColumn<QByteArray>("received");
    QTest::addColumn<bool>("counts");
    const QByteArray text("abc");
    QTest::newRow("good") << answerBytes(12, 0x60, 0xFE, 0x00, 0x06, 0x10, 0xFF, text) << true;
    QTest::newRow("7 bytes") << answerBytes(12, 0x60, 0xFE, 0x00, 0x06, 0x10, 0xFF, {}) << false;
    QTest::newRow("nothing") << QByteArray() << false;
    QTest::newRow("wrong target") << answerBytes(13, 0, 0, 0, 0, 0, 0, text) << false;
    QTest::newRow("one character differs") << answerBytes(12, 0, 0, 0, 0, 0, 0, "abd") << false;
    QTest::newRow("text cut short") << answerBytes(12, 0, 0, 0, 0, 0, 0, "ab") << false;
    QTest::newRow("text with more") << answerBytes(12, 0, 0, 0, 0, 0, 0, "abcd") << false;
}

// The good row's raw values are remote 0xFE60 = -416, battery 0x0600 = 1536 and local 0xFF10 =
// -240.
void TestFieldToolRules::answer() {
    QFETCH(QByteArray, received);
    QFETCH(bool, counts);
    const auto a = EvaluateLinkTestAnswer(received, 12, "abc");
    QCOMPARE(a.has_value(), counts);
    if (counts) {
        QCOMPARE(a->remoteRssiRaw, qint16(-416));
        QCOMPARE(a->batteryRaw, quint16(1536));
        QCOMPARE(a->localRssiRaw, qint16(-240));
        QCOMPARE(a->text, QByteArray("abc"));
    }
}

void TestFieldToolRules::shownValues_data() {
    QTest::addColumn<int>("raw");
    QTest::addColumn<QString>("rssi");
    QTest::addColumn<QString>("battery");
    QTest::newRow("-416") << -416 << "-26"
                          << "";
    QTest::newRow("1536") << 1536 << "96"
                          << "3.75";
    QTest::newRow("half to even below") << -8 << "0"
                                        << "";
    QTest::newRow("half to even above") << 8 << "0"
                                        << "";
    QTest::newRow("1.5 up to 2") << 24 << "2"
                                 << "";
    QTest::newRow("-1.5 down to -2") << -24 << "-2"
                                     << "";
    QTest::newRow("2.5 to 2") << 40 << "2"
                              << "";
    QTest::newRow("-26.4 to -26") << -422 << "-26"
                                  << "";
    QTest::newRow("extremes") << -32768 << "-2048"
                              << "";
    // 256 gives exactly 0.625 V, shown 0.63, so the battery text sends this half upwards, unlike
    // the RSSI rule.
    QTest::newRow("0.625 V up") << 256 << "16"
                                << "0.63";
    QTest::newRow("no volts") << 0 << "0"
                              << "0.00";
    // 32768 would be negative as qint16, but as quint16 it gives 32768*2.5/1024 = 80.00 V. 65535
    // gives 159.998, shown 160.00.
    QTest::newRow("high byte 128: unsigned") << 32768 << ""
                                             << "80.00";
    QTest::newRow("largest") << 65535 << ""
                             << "160.00";
}

void TestFieldToolRules::shownValues() {
    QFETCH(int, raw);
    QFETCH(QString, rssi);
    QFETCH(QString, battery);
    if (!rssi.isEmpty())
        QCOMPARE(RssiText(qint16(raw)), rssi);
    if (!battery.isEmpty())
        QCOMPARE(BatteryText(quint16(raw)), battery);
    // SignedNumberText puts a blank before a non-negative number. These checks do not depend on
    // the row.
    QCOMPARE(SignedNumberText(1), QStringLiteral(" 1"));
    QCOMPARE(SignedNumberText(0), QStringLiteral(" 0"));
    QCOMPARE(SignedNumberText(40000), QStringLiteral(" 40000"));
}

// Builds a three-frame run with frame 2 unanswered, then checks the CSV log, its comment header,
// the summary and the summary text.
void TestFieldToolRules::logAndSummary() {
    const QDateTime t0(QDate(2024, 5, 6), QTime(10, 0, 0, 250));
    QList<LinkTestSample> samples;
    samples << LinkTestSample{1, t0, true, {12, -416, 1536, -500, "x"}};
    samples << LinkTestSample{2, t0.addMSecs(665), false, {}};
    samples << LinkTestSample{3, t0.addMSecs(1330), true, {12, -400, 1024, -480, "x"}};
    LinkTestLogContext context;
    context.digipeaters = {7, 9};
    context.target = 12;
    context.ownAddress = 5;
    context.channelPlan = LinkTestChannelPlanText(1, {{1, 869.525, 869.5}, {3, 869.6, 869.6125}});
    context.thresholds = {-95, 3.4};
    context.maxLossPercent = 12.5;
    context.limits = {100, 0};
    // The log's lines end in CR LF. Splitting on '\n' leaves '\r' on each line and an empty part
    // after the last. That makes 11 parts: 6 comments, the header, 3 rows and the empty one.
    const QByteArray csv = LinkTestLogCsv(samples, context);
    const QList<QByteArray> lines = csv.split('\n');
    QCOMPARE(lines.value(0), QByteArray("# K-NET-7 link test log\r"));
    QCOMPARE(lines.value(1), QByteArray("# route: 7 > 9 > 12 (2 digipeater(s) then target 12)\r"));
    QCOMPARE(lines.value(2), QByteArray("# own address: 5\r"));
    QCOMPARE(lines.value(3), QByteArray("# channel plan: 25 kHz: channel 1 RX 869.5250 TX "
                                        "869.5000 MHz / channel 3 RX 869.6000 TX 869.6125 MHz\r"));
    QCOMPARE(lines.value(4), QByteArray("# thresholds: battery below 3.40 V / RSSI below -95 dBm "
                                        "/ lost frames at most 12.5 %\r"));
    QCOMPARE(lines.value(5), QByteArray("# run: stop after 100 frames\r"));
    // The comment lines are one cell each; the table follows as before.
    for (int i = 0; i < 6; ++i)
        QVERIFY2(lines.value(i).startsWith('#') && !lines.value(i).contains(','),
                 lines.value(i).constData());
    QCOMPARE(lines.value(6),
             QByteArray("time,frame,answered,remote_rssi_dbm,local_rssi_dbm,battery_v\r"));
    // In this row local -500/16 = -31.25 shows as -31, and battery 1024 shows 2.50 V. An
    // unanswered frame leaves its three value cells empty.
    QCOMPARE(lines.value(7), QByteArray("2024-05-06T10:00:00.250,1,1,-26,-31,3.75\r"));
    QCOMPARE(lines.value(8), QByteArray("2024-05-06T10:00:00.915,2,0,,,\r"));
    QCOMPARE(lines.value(9), QByteArray("2024-05-06T10:00:01.580,3,1,-25,-30,2.50\r"));
    QCOMPARE(lines.size(), 11);

    // Unknown unit and plan, a duration, and a comma from outside kept out of the cells.
    LinkTestLogContext bare;
    // This context sets only the target, the plan and the limits. So the route lists just the
    // target and the unset own address reads unknown. The default thresholds read 3.30 V and -100
    // dBm, and the unset loss limit reads as none.
    bare.target = 4;
    bare.channelPlan = QStringLiteral("odd, plan");
    bare.limits = {10, 90000};
    const QStringList comments = LinkTestLogComments(bare);
    QCOMPARE(comments.value(1), QStringLiteral("# route: 4 (0 digipeater(s) then target 4)"));
    QCOMPARE(comments.value(2), QStringLiteral("# own address: unknown"));
    // The comma of "odd, plan" becomes a blank, keeping the comment one cell; with the blank
    // already there the text shows two.
    QCOMPARE(comments.value(3), QStringLiteral("# channel plan: odd  plan"));
    QCOMPARE(comments.value(4), QStringLiteral("# thresholds: battery below 3.30 V / RSSI below "
                                               "-100 dBm / no lost-frame limit"));
    // With both limits set, 10 frames and 90000 ms, they are joined by "or" and the duration is
    // written in seconds.
    QCOMPARE(comments.value(5), QStringLiteral("# run: stop after 10 frames or 90 s"));

    // Only answered frames enter the figures. Remote -26 and -25 give mean -25.5. Local -31.25 and
    // -30 give mean -30.625, shown -30.6, and min -31.25, shown -31.3. Lost is 1 of 3, 33.3 %.
    const LinkTestSummary s = SummarizeLinkTest(samples);
    QCOMPARE(s.sent, 3);
    QCOMPARE(s.answered, 2);
    QCOMPARE(s.remoteRssi.min, -26.0);
    QCOMPARE(s.remoteRssi.max, -25.0);
    QCOMPARE(s.remoteRssi.mean, -25.5);
    QCOMPARE(s.battery.min, 2.5);
    const QStringList text = LinkTestSummaryLines(s);
    QCOMPARE(text,
             (QStringList{QStringLiteral("sent 3, answered 2, lost 33.3 %"),
                          QStringLiteral("remote RSSI min/mean/max: -26.0 / -25.5 / -25.0 dBm"),
                          QStringLiteral("local RSSI min/mean/max: -31.3 / -30.6 / -30.0 dBm"),
                          QStringLiteral("battery min: 2.50 V")}));
    // With no samples only the counts line remains, with 0.0 % lost.
    QCOMPARE(LinkTestSummaryLines(SummarizeLinkTest({})),
             QStringList{QStringLiteral("sent 0, answered 0, lost 0.0 %")});
}

// Rows: frames evaluated, frames answered, the answered share text and the lost percent. Nothing
// evaluated gives an empty share and 0 lost. Lost is 100 minus the answered share, so 1 of 3
// answered loses 200/3 %.
void TestFieldToolRules::answeredShare_data() {
    QTest::addColumn<qint64>("evaluated");
    QTest::addColumn<qint64>("answered");
    QTest::addColumn<QString>("share");
    QTest::addColumn<double>("lost");
    QTest::newRow("nothing evaluated yet") << qint64(0) << qint64(0) << QString() << 0.0;
    QTest::newRow("perfect link") << qint64(13) << qint64(13) << "100.0 %" << 0.0;
    QTest::newRow("one of three") << qint64(3) << qint64(1) << "33.3 %" << 200.0 / 3;
    QTest::newRow("none") << qint64(4) << qint64(0) << "0.0 %" << 100.0;
}

void TestFieldToolRules::answeredShare() {
    QFETCH(qint64, evaluated);
    QFETCH(qint64, answered);
    QFETCH(QString, share);
    QFETCH(double, lost);
    QCOMPARE(AnsweredShareText(evaluated, answered), share);
    // QCOMPARE on doubles compares fuzzily in Qt Test, so 200.0/3 matches a loss reached by other
    // arithmetic.
    QCOMPARE(LostPercent(evaluated, answered), lost);
}

// FrameAxisFor is called with a 120-frame window. Up to ten frames the axis runs 1 to 10; after
// that it ends at the last frame. Once last minus first would exceed 120 the window slides, so at
// 1000 it shows 880 to 1000.
void TestFieldToolRules::frameAxis_data() {
    QTest::addColumn<qint64>("lastFrame");
    QTest::addColumn<qint64>("first");
    QTest::addColumn<qint64>("last");
    QTest::addColumn<qint64>("step");
    QTest::newRow("first frame") << qint64(1) << qint64(1) << qint64(10) << qint64(1);
    QTest::newRow("ten frames") << qint64(10) << qint64(1) << qint64(10) << qint64(1);
    QTest::newRow("eleven") << qint64(11) << qint64(1) << qint64(11) << qint64(1);
    // Twelve frames would need 11 one-frame steps, more than the ten allowed below, so the step is
    // 2. Forty frames take step 5 and a hundred take 10.
    QTest::newRow("twelve") << qint64(12) << qint64(1) << qint64(12) << qint64(2);
    QTest::newRow("forty") << qint64(40) << qint64(1) << qint64(40) << qint64(5);
    QTest::newRow("a hundred") << qint64(100) << qint64(1) << qint64(100) << qint64(10);
    QTest::newRow("window full") << qint64(121) << qint64(1) << qint64(121) << qint64(20);
    QTest::newRow("window slides") << qint64(1000) << qint64(880) << qint64(1000) << qint64(20);
}

void TestFieldToolRules::frameAxis() {
    QFETCH(qint64, lastFrame);
    QFETCH(qint64, first);
    QFETCH(qint64, last);
    QFETCH(qint64, step);
    const LinkTestFrameAxis axis = FrameAxisFor(lastFrame, 120);
    QCOMPARE(axis, (LinkTestFrameAxis{first, last, step}));
    // Whatever the row, the axis holds at most ten steps.
    QVERIFY((axis.last - axis.first) / axis.step <= 10);
}

// Rows: battery or RSSI, the raw value, the threshold and the expected level. RSSI is clear 10 dB
// or more above the threshold, near from the threshold up to 9 dB above, and beyond below it.
// Battery is clear 0.20 V or more above, near up to 0.19 V above, and beyond below.
void TestFieldToolRules::thresholdLevels_data() {
    QTest::addColumn<bool>("battery");
    QTest::addColumn<int>("raw");
    QTest::addColumn<double>("threshold");
    QTest::addColumn<int>("level");
    const int clear = int(LinkTestLevel::Clear), near = int(LinkTestLevel::Near),
              beyond = int(LinkTestLevel::Beyond);
    // RSSI in 1/16 dB, compared as shown (whole dBm, halves to even).
    QTest::newRow("rssi -90 clear") << false << -90 * 16 << -100.0 << clear;
    QTest::newRow("rssi -91 near") << false << -91 * 16 << -100.0 << near;
    QTest::newRow("rssi -100 near") << false << -100 * 16 << -100.0 << near;
    // -1608/16 = -100.5 shows as -100, so it sits at the threshold and is near.
    QTest::newRow("rssi -100.5 shows -100") << false << -1608 << -100.0 << near;
    QTest::newRow("rssi -101 beyond") << false << -101 * 16 << -100.0 << beyond;
    QTest::newRow("rssi own threshold") << false << -85 * 16 << -80.0 << beyond;
    // Battery: 1024 = 2.5 V, compared in the hundredths shown.
    QTest::newRow("battery 3.75 clear") << true << 1536 << 3.3 << clear;
    QTest::newRow("battery 3.50 clear") << true << 1434 << 3.3 << clear;
    QTest::newRow("battery 3.49 near") << true << 1430 << 3.3 << near;
    QTest::newRow("battery 3.30 near") << true << 1352 << 3.3 << near;
    // 1351*2.5/1024 = 3.298 shows 3.30, equal to the threshold, so it is near. 1347 gives 3.289,
    // shown 3.29, which is beyond.
    QTest::newRow("battery shows 3.30 from 3.298") << true << 1351 << 3.3 << near;
    QTest::newRow("battery 3.29 beyond") << true << 1347 << 3.3 << beyond;
    QTest::newRow("battery own threshold") << true << 1536 << 3.8 << beyond;
}

void TestFieldToolRules::thresholdLevels() {
    QFETCH(bool, battery);
    QFETCH(int, raw);
    QFETCH(double, threshold);
    QFETCH(int, level);
    // The RSSI threshold is passed as whole dBm, while the battery threshold stays a double.
    const LinkTestLevel got =
        battery ? BatteryLevel(quint16(raw), threshold) : RssiLevel(qint16(raw), int(threshold));
    QCOMPARE(int(got), level);
}

// Rows: the frame limit and the duration limit (0 means none), frames evaluated, time elapsed, and
// whether the run must stop. Reaching either limit, at or past its value, stops it, and with both
// set the first one reached decides.
void TestFieldToolRules::limitsAndVerdict_data() {
    QTest::addColumn<qint64>("frames");
    QTest::addColumn<qint64>("durationMs");
    QTest::addColumn<qint64>("evaluated");
    QTest::addColumn<qint64>("elapsedMs");
    QTest::addColumn<bool>("reached");
    // qint64(1e9) turns the double literal into a whole number of ms.
    QTest::newRow("no limit") << qint64(0) << qint64(0) << qint64(100000) << qint64(1e9) << false;
    QTest::newRow("count not yet") << qint64(10) << qint64(0) << qint64(9) << qint64(1e6) << false;
    QTest::newRow("count reached") << qint64(10) << qint64(0) << qint64(10) << qint64(5) << true;
    QTest::newRow("duration not yet")
        << qint64(0) << qint64(60000) << qint64(500) << qint64(59999) << false;
    QTest::newRow("duration reached")
        << qint64(0) << qint64(60000) << qint64(3) << qint64(60000) << true;
    QTest::newRow("both, count first")
        << qint64(5) << qint64(60000) << qint64(5) << qint64(10) << true;
    QTest::newRow("both, time first")
        << qint64(500) << qint64(60000) << qint64(5) << qint64(61000) << true;
}

void TestFieldToolRules::limitsAndVerdict() {
    QFETCH(qint64, frames);
    QFETCH(qint64, durationMs);
    QFETCH(qint64, evaluated);
    QFETCH(qint64, elapsedMs);
    QFETCH(bool, reached);
    QCOMPARE(LinkTestLimitReached({frames, durationMs}, evaluated, elapsedMs), reached);
}

// Rows: frames evaluated, frames answered, the loss allowed in percent, the verdict and its text.
// A loss equal to the allowed one passes.
void TestFieldToolRules::verdict_data() {
    QTest::addColumn<qint64>("evaluated");
    QTest::addColumn<qint64>("answered");
    QTest::addColumn<double>("maxLoss");
    QTest::addColumn<int>("verdict");
    QTest::addColumn<QString>("text");
    const int pass = int(LinkTestVerdict::Pass), fail = int(LinkTestVerdict::Fail);
    QTest::newRow("perfect, no loss allowed")
        << qint64(10) << qint64(10) << 0.0 << pass
        << "verdict: pass (lost 0.0 %, at most 0.0 % allowed)";
    QTest::newRow("one lost, none allowed")
        << qint64(10) << qint64(9) << 0.0 << fail
        << "verdict: fail (lost 10.0 %, more than 0.0 % allowed)";
    QTest::newRow("exactly at the limit") << qint64(10) << qint64(9) << 10.0 << pass
                                          << "verdict: pass (lost 10.0 %, at most 10.0 % allowed)";
    // 1 of 3 is 33.33...: above 33.3, not above 33.4.
    QTest::newRow("a third against 33.3")
        << qint64(3) << qint64(2) << 33.3 << fail
        << "verdict: fail (lost 33.3 %, more than 33.3 % allowed)";
    QTest::newRow("a third against 33.4") << qint64(3) << qint64(2) << 33.4 << pass
                                          << "verdict: pass (lost 33.3 %, at most 33.4 % allowed)";
    QTest::newRow("all lost, all allowed")
        << qint64(4) << qint64(0) << 100.0 << pass
        << "verdict: pass (lost 100.0 %, at most 100.0 % allowed)";
    // Nothing evaluated gives NoFrames whatever loss is allowed.
    QTest::newRow("no frames") << qint64(0) << qint64(0) << 50.0 << int(LinkTestVerdict::NoFrames)
                               << "verdict: none (no frame evaluated)";
}

void TestFieldToolRules::verdict() {
    QFETCH(qint64, evaluated);
    QFETCH(qint64, answered);
    QFETCH(double, maxLoss);
    QFETCH(int, verdict);
    QFETCH(QString, text);
    QCOMPARE(int(JudgeLinkTest(evaluated, answered, maxLoss)), verdict);
    QCOMPARE(LinkTestVerdictText(evaluated, answered, maxLoss), text);
}

// A run of a fixed length judged as a whole: stopped before its end it is incomplete,
// however few frames it lost; a run without a length is judged by its loss when stopped.
void TestFieldToolRules::runVerdict_data() {
    QTest::addColumn<qint64>("frames");
    QTest::addColumn<qint64>("durationMs");
    QTest::addColumn<qint64>("evaluated");
    QTest::addColumn<qint64>("answered");
    QTest::addColumn<bool>("completed");
    QTest::addColumn<int>("verdict");
    QTest::addColumn<QString>("text");
    const int pass = int(LinkTestVerdict::Pass), fail = int(LinkTestVerdict::Fail),
              incomplete = int(LinkTestVerdict::Incomplete);
    // Every row is judged with 10 % loss allowed, the value runVerdict passes in.
    QTest::newRow("count reached") << qint64(10) << qint64(0) << qint64(10) << qint64(10) << true
                                   << pass << "verdict: pass (lost 0.0 %, at most 10.0 % allowed)";
    // Stopped at 3 of 10 frames the run is incomplete, whether all three were answered or all were
    // lost.
    QTest::newRow("count not reached, nothing lost")
        << qint64(10) << qint64(0) << qint64(3) << qint64(3) << false << incomplete
        << "verdict: incomplete (3 of 10 frames)";
    QTest::newRow("count not reached, all lost")
        << qint64(10) << qint64(0) << qint64(3) << qint64(0) << false << incomplete
        << "verdict: incomplete (3 of 10 frames)";
    // A run limited only by duration and stopped early names the frames sent and the duration not
    // reached.
    QTest::newRow("duration not reached")
        << qint64(0) << qint64(90000) << qint64(7) << qint64(7) << false << incomplete
        << "verdict: incomplete (7 frames, stopped before 90 s)";
    // Duration reached with 5 of 7 answered loses 2/7 = 28.57 %, shown 28.6, which is above 10, so
    // it fails.
    QTest::newRow("duration reached") << qint64(0) << qint64(90000) << qint64(7) << qint64(5)
                                      << true << fail
                                      << "verdict: fail (lost 28.6 %, more than 10.0 % allowed)";
    // With both limits set and neither reached, the text uses the frame-count form.
    QTest::newRow("both, neither reached")
        << qint64(100) << qint64(60000) << qint64(4) << qint64(4) << false << incomplete
        << "verdict: incomplete (4 of 100 frames)";
    QTest::newRow("no length, stopped") << qint64(0) << qint64(0) << qint64(4) << qint64(4) << false
                                        << pass
                                        << "verdict: pass (lost 0.0 %, at most 10.0 % allowed)";
    // NoFrames outranks incomplete: a run with a length stopped before any frame gives NoFrames.
    QTest::newRow("stopped before the first frame")
        << qint64(10) << qint64(0) << qint64(0) << qint64(0) << false
        << int(LinkTestVerdict::NoFrames) << "verdict: none (no frame evaluated)";
}

void TestFieldToolRules::runVerdict() {
    QFETCH(qint64, frames);
    QFETCH(qint64, durationMs);
    QFETCH(qint64, evaluated);
    QFETCH(qint64, answered);
    QFETCH(bool, completed);
    QFETCH(int, verdict);
    QFETCH(QString, text);
    // LinkTestRunEnd takes evaluated, answered, the limits as frames then duration, and whether
    // the run reached its end, in that order.
    const LinkTestRunEnd run{evaluated, answered, {frames, durationMs}, completed};
    QCOMPARE(int(JudgeLinkTestRun(run, 10.0)), verdict);
    QCOMPARE(LinkTestRunVerdictText(run, 10.0), text);
}

// Rows: the counter, its four bytes as CounterBytes gives them, and the two check bytes that end
// the frame. 1000 is 0x000003E8, written low byte first as E8 03 00 00. The maximum, 2^32-1, is
// four 0xFF bytes.
void TestFieldToolRules::counterFrame_data() {
    QTest::addColumn<quint32>("value");
    QTest::addColumn<QByteArray>("counterBytes");
    QTest::addColumn<QByteArray>("check");
    QTest::newRow("1000") << quint32(1000) << bytes({0xE8, 0x03, 0x00, 0x00})
                          << bytes({0x62, 0xFA});
    QTest::newRow("4294967295") << quint32(4294967295u) << bytes({0xFF, 0xFF, 0xFF, 0xFF})
                                << bytes({0xD4, 0x3B});
}

void TestFieldToolRules::counterFrame() {
    QFETCH(quint32, value);
    QFETCH(QByteArray, counterBytes);
    QFETCH(QByteArray, check);
    // CounterBytes is read as four raw bytes. The frame is three leading bytes, a fixed text,
    // these counter bytes, then the row's check bytes.
    const auto b = CounterBytes(value);
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(b.data()), 4), counterBytes);
    QCOMPARE(CounterWriteFrame(value), bytes({0x05, 0x05, 0x41}) + "GoTeXu" + counterBytes + check);
}

// Rows: the counter box text, the check outcome as int, the corrected text and the message. A
// non-digit, a sign or an empty box is not a number. A value above 4294967295 is too large and is
// corrected to that maximum.
void TestFieldToolRules::counterText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("corrected");
    QTest::addColumn<QString>("message");
    QTest::newRow("12a") << "12a" << int(CounterTextCheck::NotNumber) << ""
                         << "Only numbers are allowed";
    QTest::newRow("empty") << "" << int(CounterTextCheck::NotNumber) << ""
                           << "Only numbers are allowed";
    QTest::newRow("minus") << "-1" << int(CounterTextCheck::NotNumber) << ""
                           << "Only numbers are allowed";
    QTest::newRow("one above") << "4294967296" << int(CounterTextCheck::TooLarge) << "4294967295"
                               << "Maximum allowed value is 4294967295";
    QTest::newRow("9999999999") << "9999999999" << int(CounterTextCheck::TooLarge) << "4294967295"
                                << "Maximum allowed value is 4294967295";
    QTest::newRow("maximum") << "4294967295" << int(CounterTextCheck::Ok) << "4294967295"
                             << "";
    QTest::newRow("0") << "0" << int(CounterTextCheck::Ok) << "0"
                       << "";
}

void TestFieldToolRules::counterText() {
    QFETCH(QString, text);
    QFETCH(int, outcome);
    QFETCH(QString, corrected);
    QFETCH(QString, message);
    const CounterTextCheck c = CheckCounterText(text);
    QCOMPARE(int(c.outcome), outcome);
    QCOMPARE(c.correctedText, corrected);
    QCOMPARE(c.message, message);
    // For an accepted text, the parsed value written back in decimal must equal the text.
    if (outcome == CounterTextCheck::Ok)
        QCOMPARE(QString::number(c.value), text);
}

// Only a single 0x06 byte counts as success. No bytes means no answer, while two ACKs or a NAK are
// both an incorrect response.
void TestFieldToolRules::counterAnswer_data() {
    QTest::addColumn<QByteArray>("received");
    QTest::addColumn<QString>("text");
    QTest::newRow("ACK") << bytes({0x06})
                         << "The Counter has been correctly updated. Read configuration to verify";
    QTest::newRow("nothing") << QByteArray()
                             << "No answer from radiomodem ; is the radiomodem in configuration ?";
    QTest::newRow("ACK ACK") << bytes({0x06, 0x06}) << "Incorrect Response from radiomodem";
    QTest::newRow("NAK") << bytes({0x15}) << "Incorrect Response from radiomodem";
}

void TestFieldToolRules::counterAnswer() {
    QFETCH(QByteArray, received);
    QFETCH(QString, text);
    QCOMPARE(CounterAnswerText(EvaluateCounterAnswer(received)), text);
}

// Rows: the 16 key bytes, whether the key counts as set, and its shown text. A zero byte anywhere
// leaves the key not set, and the text stops at the first zero. Bytes show as Latin-1 characters,
// so 0xFF shows as U+00FF.
void TestFieldToolRules::aesKeyRule_data() {
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<bool>("set");
    QTest::addColumn<QString>("shown");
    QTest::newRow("all zero") << QByteArray(16, '\0') << false << "";
    QTest::newRow("last byte zero")
        << QByteArray("ABCDEFGHIJKLMNO") + '\0' << false << "ABCDEFGHIJKLMNO";
    QTest::newRow("zero in the middle")
        << QByteArray("ABCD") + QByteArray(1, '\0') + "FGHIJKLMNOP" << false << "ABCD";
    QTest::newRow("whole") << QByteArray("0123456789abcdef") << true << "0123456789abcdef";
    QTest::newRow("high bytes") << QByteArray(16, '\xff') << true << QString(16, QChar(0xFF));
}

void TestFieldToolRules::aesKeyRule() {
    QFETCH(QByteArray, key);
    QFETCH(bool, set);
    QFETCH(QString, shown);
    // k starts zeroed and std::copy fills it from the row, which always gives exactly 16 bytes.
    AesKeyBytes k{};
    std::copy(key.begin(), key.end(), k.begin());
    QCOMPARE(AesKeySet(k), set);
    QCOMPARE(AesKeyText(k), shown);
    // Ticking the AES box keeps the tick for a set key and asks for a key otherwise. After the key
    // dialog, the tick stays only for the requested outcome.
    QCOMPARE(AesEnableTicked(k), set ? AesTickStep::KeepTick : AesTickStep::AskForKey);
    QVERIFY(AesTickAfterKeyDialog(kAesEnableRequested));
    QVERIFY(!AesTickAfterKeyDialog(kAesEnableCancelled));
    // A key stored through the key button: a whole one ticks AES 128 where the form
    // offers the box, and the line says which.
    const AesKeyStoredOutcome offered = AesKeyStored(k, true);
    QCOMPARE(offered.tick, set);
    QCOMPARE(offered.message.text, set ? aestexts::KeyStoredAesOn : QString());
    if (set)
        QCOMPARE(offered.message.tone, MessageTone::Success);
    // A set key stored where the form offers the box ticks it, with a success line. Where the box
    // is not offered nothing is ticked and the line is only information. A key that is not set
    // gives no tick and no message either way.
    const AesKeyStoredOutcome notOffered = AesKeyStored(k, false);
    QVERIFY(!notOffered.tick);
    QCOMPARE(notOffered.message.text, set ? aestexts::KeyStoredAesNotOffered : QString());
    if (set)
        QCOMPARE(notOffered.message.tone, MessageTone::Information);
}

// Rows: the typed text, the 16 bytes expected (empty when refused) and the message. The text must
// hold exactly 16 characters, each with a code from 1 to 255 so it fits one Latin-1 byte; the euro
// sign and NUL are refused.
void TestFieldToolRules::aesKeyEntry_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QString>("message");
    QTest::newRow("15 characters")
        << "0123456789abcde" << QByteArray() << "The AES Key must be 16 characters long";
    QTest::newRow("16 characters") << "0123456789abcdef" << QByteArray("0123456789abcdef") << "";
    QTest::newRow("latin-1") << QString::fromUtf8("ÄÖÜäöüß°01234567")
                             << QByteArray("\xc4\xd6\xdc\xe4\xf6\xfc\xdf\xb0"
                                           "01234567")
                             << "";
    QTest::newRow("euro") << QString::fromUtf8("€123456789abcdef") << QByteArray()
                          << "The AES Key may hold only characters of one byte (codes 1 to 255)";
    QTest::newRow("NUL") << QString(QChar(0)) + "123456789abcdef" << QByteArray()
                         << "The AES Key may hold only characters of one byte (codes 1 to 255)";
}

void TestFieldToolRules::aesKeyEntry() {
    QFETCH(QString, text);
    QFETCH(QByteArray, key);
    QFETCH(QString, message);
    const AesKeyEntry e = AesKeyFromText(text);
    QCOMPARE(e.message, message);
    // An empty key column stands for no key, so has_value must match whether the row gives bytes.
    QCOMPARE(e.key.has_value(), !key.isEmpty());
    if (e.key)
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(e.key->data()), 16), key);
}

// Rows: the mode number, master or not, the target box text, the unit's own system code, and the
// code EditorSystemCode must return. For mode 2 as master the code comes from the routing entry
// whose node is the target; otherwise it is the own code. A missing entry, a code of 0, or a
// target of 0 or empty gives 1.
void TestFieldToolRules::systemCode_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("master");
    QTest::addColumn<QString>("targetAddr");
    QTest::addColumn<int>("ownCode");
    QTest::addColumn<int>("expected");
    QTest::newRow("modbus master, entry") << 2 << true << "12" << 9 << 4;
    QTest::newRow("modbus master, no entry") << 2 << true << "13" << 9 << 1;
    QTest::newRow("modbus master, entry code 0") << 2 << true << "20" << 9 << 1;
    QTest::newRow("modbus master, 0 names no node") << 2 << true << "0" << 9 << 1;
    QTest::newRow("modbus master, empty box") << 2 << true << "" << 9 << 1;
    QTest::newRow("modbus slave: own route") << 2 << false << "12" << 9 << 9;
    QTest::newRow("radiomodem master: own route") << 3 << true << "12" << 6 << 6;
    QTest::newRow("mirror slave: own route") << 0 << false << "12" << 6 << 6;
    QTest::newRow("own route code 0") << 3 << true << "12" << 0 << 1;
}

void TestFieldToolRules::systemCode() {
    QFETCH(int, mode);
    QFETCH(bool, master);
    QFETCH(QString, targetAddr);
    QFETCH(int, ownCode);
    QFETCH(int, expected);
    // Each entry lists its node first and its code second, so node 12 carries code 4 and node 20
    // carries code 0.
    RoutingTable table;
    // Free entries (node 0) with junk must not be taken for node 0.
    table[0] = {5, 2, 0, 0, 0, 0, 0, 0, 0, 0, 5};
    table[1] = {12, 4, 0, 0, 0, 0, 0, 0, 0, 0, 12};
    table[2] = {20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 20};
    // This free entry has node 0 with code 77, so matching it for target "0" would give 77; the
    // row expects 1.
    table[3] = {0, 77, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    QCOMPARE(int(EditorSystemCode(mode, master, table, quint8(ownCode), targetAddr)), expected);
}

// Builds a GUI-less main for this fixture; the moc include supplies its Q_OBJECT code.
QTEST_GUILESS_MAIN(TestFieldToolRules)
#include "tst_fieldtoolrules.moc"
