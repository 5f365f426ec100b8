// knet7ctl linktest and counter against knet7-sim on a pseudo-terminal, through
// QSerialPort: the lines of a run, its summary and log, a misbehaving remote unit, the
// counter a later read shows, and wrong command lines.

#include "programs.h"
#include "unusablepaths.h"

#include "files/rmnfile.h"
#include "model/paramblock.h"
#include "tools/linktestlog.h"
#include "tools/linktestrules.h"
#include "tools/systemcode.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

using namespace knet7;

namespace {} // namespace

class TestFieldToolCommands : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void linkTestRun();
    void linkTestMisbehavingRemote();
    void linkTestVerdict_data();
    void linkTestVerdict();
    void linkTestVerdictWithoutPort();
    void linkTestStoppedBeforeItsCount();
    void linkTestUnitGoesAway();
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
    const Run run = knet7ctl(
        {QStringLiteral("linktest"), QStringLiteral("--test-switch-ms"), QStringLiteral("300"),
         QStringLiteral("--port"), sim.path(), QStringLiteral("--target"), QStringLiteral("12"),
         QStringLiteral("--digi"), QStringLiteral("3,7"), QStringLiteral("--text"),
         QStringLiteral("abc"), QStringLiteral("--count"), QStringLiteral("3"),
         QStringLiteral("--csv"), csv, QStringLiteral("--config"), config});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    const QStringList lines = run.out.split(QLatin1Char('\n'));
    for (int k = 1; k <= 3; ++k)
        QVERIFY2(lines.contains(QStringLiteral("frame %1: answered, remote RSSI -90 dBm, local "
                                               "RSSI -81 dBm, battery 3.75 V")
                                    .arg(k)),
                 qPrintable(run.out));
    QVERIFY(lines.contains(QStringLiteral("sent 3, answered 3, lost 0.0 %")));
    QVERIFY(lines.contains(QStringLiteral("remote RSSI min/mean/max: -90.0 / -90.0 / -90.0 dBm")));
    QVERIFY(lines.contains(QStringLiteral("battery min: 3.75 V")));
    // No verdict asked for: none printed.
    QVERIFY(!run.out.contains(QLatin1String("verdict")));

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

    // The log names the route, the unit, its channel plan and the thresholds before its
    // table.
    QFile log(csv);
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QList<QByteArray> rows = log.readAll().split('\n');
    QCOMPARE(rows.size(), 11);
    QCOMPARE(rows.at(1), QByteArray("# route: 3 > 7 > 12 (2 digipeater(s) then target 12)\r"));
    QCOMPARE(rows.at(2), QByteArray("# own address: ") + QByteArray::number(m.OwnAddress) + '\r');
    QCOMPARE(rows.at(3), "# channel plan: " + LinkTestChannelPlanOf(m).toLatin1() + '\r');
    QVERIFY(LinkTestChannelPlanOf(m).contains(QLatin1String("channel 1 RX 8")));
    QCOMPARE(rows.at(4), QByteArray("# thresholds: battery below 3.30 V / RSSI below -100 dBm / "
                                    "no lost-frame limit\r"));
    QCOMPARE(rows.at(5), QByteArray("# run: stop after 3 frames\r"));
    QCOMPARE(rows.at(6),
             QByteArray("time,frame,answered,remote_rssi_dbm,local_rssi_dbm,battery_v\r"));
    QVERIFY(rows.at(9).endsWith(",3,1,-90,-81,3.75\r"));
}

void TestFieldToolCommands::linkTestMisbehavingRemote() {
    Simulator sim({QStringLiteral("--tools-misbehave"), QStringLiteral("wrong-target")});
    const Run run = knet7ctl({QStringLiteral("linktest"), QStringLiteral("--test-switch-ms"),
                              QStringLiteral("300"), QStringLiteral("--port"), sim.path(),
                              QStringLiteral("--target"), QStringLiteral("5"),
                              QStringLiteral("--count"), QStringLiteral("2")});
    QCOMPARE(run.exitCode, 1);
    const QStringList lines = run.out.split(QLatin1Char('\n'));
    QVERIFY(lines.contains(QStringLiteral("frame 1: no answer")));
    QVERIFY(lines.contains(QStringLiteral("frame 2: no answer")));
    QVERIFY(lines.contains(QStringLiteral("sent 2, answered 0, lost 100.0 %")));
}

// --max-loss judges the run: 0 when it passed, 3 when more frames were lost, 1 when it
// could not run at all; --duration ends the run by the clock.
void TestFieldToolCommands::linkTestVerdict_data() {
    QTest::addColumn<QStringList>("simArgs");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("verdict");
    QTest::newRow("perfect link, no loss allowed")
        << QStringList{} << QStringList{"--count", "3", "--max-loss", "0"} << 0
        << "verdict: pass (lost 0.0 %, at most 0.0 % allowed)";
    QTest::newRow("slow unit, 150 ms late")
        << QStringList{"--late-ms", "150"} << QStringList{"--count", "2", "--max-loss", "0"} << 0
        << "verdict: pass (lost 0.0 %, at most 0.0 % allowed)";
    QTest::newRow("every frame lost")
        << QStringList{"--lost", "100"} << QStringList{"--count", "2", "--max-loss", "99.9"} << 3
        << "verdict: fail (lost 100.0 %, more than 99.9 % allowed)";
    QTest::newRow("wrong answers") << QStringList{"--tools-misbehave", "wrong-target"}
                                   << QStringList{"--count", "2", "--max-loss", "50"} << 3
                                   << "verdict: fail (lost 100.0 %, more than 50.0 % allowed)";
    QTest::newRow("by duration") << QStringList{}
                                 << QStringList{"--duration", "2", "--max-loss", "10"} << 0
                                 << "verdict: pass (lost 0.0 %, at most 10.0 % allowed)";
}

void TestFieldToolCommands::linkTestVerdict() {
    QFETCH(QStringList, simArgs);
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, verdict);
    Simulator sim(simArgs);
    const Run run =
        knet7ctl(QStringList{QStringLiteral("linktest"), QStringLiteral("--test-switch-ms"),
                             QStringLiteral("300"), QStringLiteral("--port"), sim.path(),
                             QStringLiteral("--target"), QStringLiteral("9")} +
                 args);
    QVERIFY2(run.exitCode == exitCode, qPrintable(run.out + run.err));
    const QStringList lines = run.out.split(QLatin1Char('\n'));
    QVERIFY2(lines.contains(verdict), qPrintable(run.out));
    // The summary counts every frame that was sent: none was left in the air.
    const QRegularExpression sent(QStringLiteral("^frame (\\d+): "));
    qint64 frames = 0;
    for (const QString& line : lines)
        if (const auto m = sent.match(line); m.hasMatch())
            frames = m.captured(1).toLongLong();
    QVERIFY(frames >= 1);
    QVERIFY2(run.out.contains(QStringLiteral("sent %1, answered ").arg(frames)),
             qPrintable(run.out));
    if (args.contains(QLatin1String("--count")))
        QCOMPARE(frames, args.at(args.indexOf(QLatin1String("--count")) + 1).toLongLong());
}

// A port that cannot be opened gives no verdict: the test could not run.
void TestFieldToolCommands::linkTestVerdictWithoutPort() {
    QTemporaryDir dir;
    const Run run =
        knet7ctl({QStringLiteral("linktest"), QStringLiteral("--test-switch-ms"),
                  QStringLiteral("300"), QStringLiteral("--port"),
                  dir.filePath(QStringLiteral("no-such-device")), QStringLiteral("--target"),
                  QStringLiteral("9"), QStringLiteral("--max-loss"), QStringLiteral("10")});
    QCOMPARE(run.exitCode, 1);
    QVERIFY(!run.out.contains(QLatin1String("verdict")));
}

// Ctrl-C before the run's count is reached: the run is incomplete, whatever its loss, and
// the command says so with its verdict and a failure.
void TestFieldToolCommands::linkTestStoppedBeforeItsCount() {
    Simulator sim({});
    QProcess ctl;
    ctl.start(kCtl, {QStringLiteral("linktest"), QStringLiteral("--test-switch-ms"),
                     QStringLiteral("300"), QStringLiteral("--port"), sim.path(),
                     QStringLiteral("--target"), QStringLiteral("9"), QStringLiteral("--count"),
                     QStringLiteral("500"), QStringLiteral("--max-loss"), QStringLiteral("50")});
    QByteArray out;
    QVERIFY(QTest::qWaitFor(
        [&] {
            ctl.waitForReadyRead(100);
            out += ctl.readAllStandardOutput();
            return out.contains("frame 2: ");
        },
        20000));
    QVERIFY(::kill(pid_t(ctl.processId()), SIGINT) == 0);
    QVERIFY(ctl.waitForFinished(20000));
    out += ctl.readAllStandardOutput();
    const QString text = QString::fromLocal8Bit(out);
    QCOMPARE(ctl.exitStatus(), QProcess::NormalExit);
    const QStringList lines = text.split(QLatin1Char('\n'));
    const QRegularExpression frameLine(QStringLiteral("^frame (\\d+): answered"));
    qint64 frames = 0;
    for (const QString& line : lines)
        if (const auto m = frameLine.match(line); m.hasMatch())
            frames = m.captured(1).toLongLong();
    QVERIFY(frames >= 2 && frames < 500);
    QVERIFY2(lines.contains(QStringLiteral("verdict: incomplete (%1 of 500 frames)").arg(frames)),
             qPrintable(text));
    QVERIFY2(!text.contains(QLatin1String("verdict: pass")), qPrintable(text));
    QVERIFY2(ctl.exitCode() == 1, qPrintable(text));
}

// The unit goes away in the middle of a judged run: no verdict, the test could not run.
void TestFieldToolCommands::linkTestUnitGoesAway() {
    Simulator sim({});
    QProcess ctl;
    ctl.start(kCtl, {QStringLiteral("linktest"), QStringLiteral("--test-switch-ms"),
                     QStringLiteral("300"), QStringLiteral("--port"), sim.path(),
                     QStringLiteral("--target"), QStringLiteral("9"), QStringLiteral("--count"),
                     QStringLiteral("0"), QStringLiteral("--max-loss"), QStringLiteral("50")});
    QByteArray out;
    QVERIFY(QTest::qWaitFor(
        [&] {
            ctl.waitForReadyRead(100);
            out += ctl.readAllStandardOutput();
            return out.contains("frame 2: ");
        },
        20000));
    sim.process().kill();
    QVERIFY(ctl.waitForFinished(20000));
    out += ctl.readAllStandardOutput();
    const QString err = QString::fromLocal8Bit(ctl.readAllStandardError());
    QCOMPARE(ctl.exitStatus(), QProcess::NormalExit);
    QVERIFY2(ctl.exitCode() == 1, qPrintable(QString::fromLocal8Bit(out) + err));
    QVERIFY2(err.contains(QLatin1String("Link test stopped: the port was lost")), qPrintable(err));
    QVERIFY(!out.contains("verdict"));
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
    const Run run = knet7ctl(
        {QStringLiteral("linktest"), QStringLiteral("--test-switch-ms"), QStringLiteral("300"),
         QStringLiteral("--port"), QStringLiteral("/dev/knet7-no-such-device"),
         QStringLiteral("--target"), QStringLiteral("5"), QStringLiteral("--csv"), csv});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.err, QStringLiteral("knet7ctl: ") + csv + QStringLiteral(": ") +
                          reasonFor(special) + QLatin1Char('\n'));
    QCOMPARE(run.out, QString());
}

void TestFieldToolCommands::wrongCommandLines_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    QTest::newRow("duration 0") << QStringList{"linktest", "--port",     "COM1", "--target",
                                               "5",        "--duration", "0"}
                                << "--duration takes a number of seconds from 1 to 604800";
    QTest::newRow("duration in minutes")
        << QStringList{"linktest", "--port", "COM1", "--target", "5", "--duration", "5m"}
        << "--duration takes a number of seconds from 1 to 604800";
    QTest::newRow("max-loss above 100")
        << QStringList{"linktest", "--port", "COM1", "--target", "5", "--max-loss", "100.1"}
        << "--max-loss takes a percentage from 0 to 100";
    QTest::newRow("max-loss two decimals")
        << QStringList{"linktest", "--port", "COM1", "--target", "5", "--max-loss", "2.55"}
        << "--max-loss takes a percentage from 0 to 100";
    QTest::newRow("max-loss negative")
        << QStringList{"linktest", "--port", "COM1", "--target", "5", "--max-loss", "-1"}
        << "--max-loss takes a percentage from 0 to 100";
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
