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

QByteArray answerBytes(int target, int remoteLow, int remoteHigh, int battLow, int battHigh,
                       int localLow, int localHigh, const QByteArray& text) {
    return bytes({target, remoteLow, remoteHigh, battLow, battHigh, localLow, localHigh}) + text;
}

} // namespace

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
    QCOMPARE(LinkTestFrame(quint8(systemCode), digipeaters, quint8(target), text), expected);
}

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
    QTest::newRow("euro sign") << QString::fromUtf8("10 €") << QByteArray() << false;
}

void TestFieldToolRules::text() {
    QFETCH(QString, box);
    QFETCH(QByteArray, sent);
    QFETCH(bool, accepted);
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
    QTest::newRow("0.625 V up") << 256 << "16"
                                << "0.63";
    QTest::newRow("no volts") << 0 << "0"
                              << "0.00";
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
    QCOMPARE(SignedNumberText(1), QStringLiteral(" 1"));
    QCOMPARE(SignedNumberText(0), QStringLiteral(" 0"));
    QCOMPARE(SignedNumberText(40000), QStringLiteral(" 40000"));
}

void TestFieldToolRules::logAndSummary() {
    const QDateTime t0(QDate(2024, 5, 6), QTime(10, 0, 0, 250));
    QList<LinkTestSample> samples;
    samples << LinkTestSample{1, t0, true, {12, -416, 1536, -500, "x"}};
    samples << LinkTestSample{2, t0.addMSecs(665), false, {}};
    samples << LinkTestSample{3, t0.addMSecs(1330), true, {12, -400, 1024, -480, "x"}};
    const QByteArray csv = LinkTestLogCsv(samples);
    const QList<QByteArray> lines = csv.split('\n');
    QCOMPARE(lines.value(0),
             QByteArray("time,frame,answered,remote_rssi_dbm,local_rssi_dbm,battery_v\r"));
    QCOMPARE(lines.value(1), QByteArray("2024-05-06T10:00:00.250,1,1,-26,-31,3.75\r"));
    QCOMPARE(lines.value(2), QByteArray("2024-05-06T10:00:00.915,2,0,,,\r"));
    QCOMPARE(lines.value(3), QByteArray("2024-05-06T10:00:01.580,3,1,-25,-30,2.50\r"));
    QCOMPARE(lines.size(), 5);

    const LinkTestSummary s = SummarizeLinkTest(samples);
    QCOMPARE(s.sent, 3);
    QCOMPARE(s.answered, 2);
    QCOMPARE(s.remoteRssi.min, -26.0);
    QCOMPARE(s.remoteRssi.max, -25.0);
    QCOMPARE(s.remoteRssi.mean, -25.5);
    QCOMPARE(s.battery.min, 2.5);
    const QStringList text = LinkTestSummaryLines(s);
    QCOMPARE(text.value(0), QStringLiteral("sent 3, answered 2 (66.7 %)"));
    QCOMPARE(text.value(1), QStringLiteral("remote RSSI min/mean/max: -26.0 / -25.5 / -25.0 dBm"));
    QCOMPARE(text.value(3), QStringLiteral("battery min/mean/max: 2.50 / 3.13 / 3.75 V"));
    QCOMPARE(LinkTestSummaryLines(SummarizeLinkTest({})),
             QStringList{QStringLiteral("sent 0, answered 0")});
}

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
    const auto b = CounterBytes(value);
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(b.data()), 4), counterBytes);
    QCOMPARE(CounterWriteFrame(value), bytes({0x05, 0x05, 0x41}) + "GoTeXu" + counterBytes + check);
}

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
    if (outcome == CounterTextCheck::Ok)
        QCOMPARE(QString::number(c.value), text);
}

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
    AesKeyBytes k{};
    std::copy(key.begin(), key.end(), k.begin());
    QCOMPARE(AesKeySet(k), set);
    QCOMPARE(AesKeyText(k), shown);
    QCOMPARE(AesEnableTicked(k), set ? AesTickStep::KeepTick : AesTickStep::AskForKey);
    QVERIFY(AesTickAfterKeyDialog(kAesEnableRequested));
    QVERIFY(!AesTickAfterKeyDialog(kAesEnableCancelled));
}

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
    QCOMPARE(e.key.has_value(), !key.isEmpty());
    if (e.key)
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(e.key->data()), 16), key);
}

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
    RoutingTable table;
    // Free entries (node 0) with junk must not be taken for node 0.
    table[0] = {5, 2, 0, 0, 0, 0, 0, 0, 0, 0, 5};
    table[1] = {12, 4, 0, 0, 0, 0, 0, 0, 0, 0, 12};
    table[2] = {20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 20};
    table[3] = {0, 77, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    QCOMPARE(int(EditorSystemCode(mode, master, table, quint8(ownCode), targetAddr)), expected);
}

QTEST_GUILESS_MAIN(TestFieldToolRules)
#include "tst_fieldtoolrules.moc"
