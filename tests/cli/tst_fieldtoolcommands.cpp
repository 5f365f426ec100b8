// knet7ctl linktest and counter against knet7-sim on a pseudo-terminal, through
// QSerialPort: the lines of a run, its summary and log, a misbehaving remote unit, the
// counter a later read shows, and wrong command lines.

#include "programs.h"
#include "unusablepaths.h"

#include "files/rmnfile.h"
#include "model/paramblock.h"
#include "tools/linktestrules.h"
#include "tools/systemcode.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace knet7;

namespace {} // namespace

class TestFieldToolCommands : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void linkTestRun();
    void linkTestMisbehavingRemote();
    void counterShowsOnTheNextRead();
    void logTargetRefusedFirst_data();
    void logTargetRefusedFirst();
    void wrongCommandLines_data();
    void wrongCommandLines();
};

void TestFieldToolCommands::linkTestRun() {
    Simulator sim({QStringLiteral("--rssi"), QStringLiteral("-90"), QStringLiteral("--noise"),
                   QStringLiteral("0"), QStringLiteral("--battery"), QStringLiteral("3.75")});
    QVERIFY(sim.path().startsWith(QLatin1String("/dev/")));
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("run.csv"));
    const QString config = QStringLiteral(KNET7_TEST_DATA_DIR "/modbus_master.rmn");
    const Run run =
        knet7ctl({QStringLiteral("linktest"), QStringLiteral("--port"), sim.path(),
                  QStringLiteral("--target"), QStringLiteral("12"), QStringLiteral("--digi"),
                  QStringLiteral("3,7"), QStringLiteral("--text"), QStringLiteral("abc"),
                  QStringLiteral("--count"), QStringLiteral("3"), QStringLiteral("--csv"), csv,
                  QStringLiteral("--config"), config});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    const QStringList lines = run.out.split(QLatin1Char('\n'));
    for (int k = 1; k <= 3; ++k)
        QVERIFY2(lines.contains(QStringLiteral("frame %1: answered, remote RSSI -90 dBm, local "
                                               "RSSI -81 dBm, battery 3.75 V")
                                    .arg(k)),
                 qPrintable(run.out));
    QVERIFY(lines.contains(QStringLiteral("sent 3, answered 3 (100.0 %)")));
    QVERIFY(lines.contains(QStringLiteral("remote RSSI min/mean/max: -90.0 / -90.0 / -90.0 dBm")));
    QVERIFY(lines.contains(QStringLiteral("battery min/mean/max: 3.75 / 3.75 / 3.75 V")));

    // The period follows the file: its spacing, channels and power-save OFF time.
    const RmnOpenResult opened = OpenRmnFile(config);
    QVERIFY(opened.ok());
    ConfigModel m;
    UnpackParamBlock(opened.record.paramBlock, m);
    const int channels =
        (m.ChannelFlags & 1) + ((m.ChannelFlags >> 1) & 1) + ((m.ChannelFlags >> 2) & 1);
    const qint64 period = LinkTestPeriodMs(4 + 2 + 3, 2, m.PowerSaveOff, m.SpacingCode, channels);
    QVERIFY2(run.err.contains(
                 QStringLiteral("knet7ctl: link test running: %1 ms per frame").arg(period)),
             qPrintable(run.err));

    QFile log(csv);
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QList<QByteArray> rows = log.readAll().split('\n');
    QCOMPARE(rows.size(), 5);
    QVERIFY(rows.at(3).endsWith(",3,1,-90,-81,3.75\r"));
}

void TestFieldToolCommands::linkTestMisbehavingRemote() {
    Simulator sim({QStringLiteral("--tools-misbehave"), QStringLiteral("wrong-target")});
    const Run run = knet7ctl({QStringLiteral("linktest"), QStringLiteral("--port"), sim.path(),
                              QStringLiteral("--target"), QStringLiteral("5"),
                              QStringLiteral("--count"), QStringLiteral("2")});
    QCOMPARE(run.exitCode, 1);
    const QStringList lines = run.out.split(QLatin1Char('\n'));
    QVERIFY(lines.contains(QStringLiteral("frame 1: no answer")));
    QVERIFY(lines.contains(QStringLiteral("frame 2: no answer")));
    QVERIFY(lines.contains(QStringLiteral("sent 2, answered 0 (0.0 %)")));
}

void TestFieldToolCommands::counterShowsOnTheNextRead() {
    Simulator sim({});
    const Run run = knet7ctl({QStringLiteral("counter"), QStringLiteral("--port"), sim.path(),
                              QStringLiteral("4294967295")});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QCOMPARE(
        run.out,
        QStringLiteral("The Counter has been correctly updated. Read configuration to verify\n"));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("after.rmn"));
    QCOMPARE(knet7ctl({QStringLiteral("read"), QStringLiteral("--port"), sim.path(),
                       QStringLiteral("-o"), file})
                 .exitCode,
             0);
    const RmnOpenResult opened = OpenRmnFile(file);
    QVERIFY(opened.ok());
    ConfigModel m;
    UnpackParamBlock(opened.record.paramBlock, m);
    QCOMPARE(m.Counter, 4294967295u);
    QVERIFY(ParamBlockChecksumOk(opened.record.paramBlock));

    // A unit that does not answer the counter frame.
    Simulator silent({QStringLiteral("--tools-misbehave"), QStringLiteral("counter-silent")});
    const Run none = knet7ctl(
        {QStringLiteral("counter"), QStringLiteral("--port"), silent.path(), QStringLiteral("7")});
    QCOMPARE(none.exitCode, 1);
    QVERIFY(none.err.contains(
        QLatin1String("No answer from radiomodem ; is the radiomodem in configuration ?")));
}

// A log that can never be written is refused before the radio modem hears anything.
void TestFieldToolCommands::logTargetRefusedFirst_data() {
    QTest::addColumn<Special>("special");
    QTest::newRow("FIFO") << Special::Fifo;
    QTest::newRow("folder") << Special::Folder;
    QTest::newRow("loop of links") << Special::LinkLoop;
}

void TestFieldToolCommands::logTargetRefusedFirst() {
    QFETCH(Special, special);
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("run.csv"));
    QVERIFY(makeSpecial(special, csv));
    // No radio modem answers there: a run would end with a port error instead.
    const Run run =
        knet7ctl({QStringLiteral("linktest"), QStringLiteral("--port"),
                  QStringLiteral("/dev/knet7-no-such-device"), QStringLiteral("--target"),
                  QStringLiteral("5"), QStringLiteral("--csv"), csv});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.err, QStringLiteral("knet7ctl: ") + csv + QStringLiteral(": ") +
                          reasonFor(special) + QLatin1Char('\n'));
    QCOMPARE(run.out, QString());
}

void TestFieldToolCommands::wrongCommandLines_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    QTest::newRow("target 0") << QStringList{"linktest", "--port", "COM1", "--target", "0"}
                              << "--target takes a number from 1 to 255";
    QTest::newRow("no target") << QStringList{"linktest", "--port", "COM1"}
                               << "--target takes a number from 1 to 255";
    QTest::newRow("nine digipeaters")
        << QStringList{"linktest", "--port", "COM1", "--target", "5", "--digi", "1,2,3,4,5,6,7,8,9"}
        << "--digi takes up to eight numbers";
    QTest::newRow("digipeater 300")
        << QStringList{"linktest", "--port", "COM1", "--target", "5", "--digi", "300"}
        << "--digi takes up to eight numbers";
    QTest::newRow("text not one byte")
        << QStringList{"linktest", "--port", "COM1", "--target", "5", "--text", "10 €"}
        << "--text takes up to 256 characters of one byte";
    QTest::newRow("counter 12a") << QStringList{"counter", "--port", "COM1", "12a"}
                                 << "Only numbers are allowed";
    QTest::newRow("counter too big") << QStringList{"counter", "--port", "COM1", "4294967296"}
                                     << "Maximum allowed value is 4294967295";
}

void TestFieldToolCommands::wrongCommandLines() {
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    const Run run = knet7ctl(args);
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
}

QTEST_GUILESS_MAIN(TestFieldToolCommands)
#include "tst_fieldtoolcommands.moc"
