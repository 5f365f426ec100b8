// knet7ctl read and write against knet7-sim on a pseudo-terminal, through QSerialPort.

#include "files/rmnfile.h"
#include "link/linksession.h"
#include "sim/ptyserver.h"
#include "sim/radiomodem.h"

#include "programs.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace knet7;

class TestEndToEnd : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readSavesTheUnitsConfiguration_data();
    void readSavesTheUnitsConfiguration();
    void theLastAcknowledgeLeavesBeforeTheProgramEnds();
    void theLastAcknowledgeIsOnTheLineWhenTheReadEnds();
    void writeSendsTheBlockAsTheConfiguratorPacksIt();
    void writeBacksUpWritesAndVerifies();
    void verifyNamesWhatDiffers();
    void lateModem_data();
    void lateModem();
    void deviceErrorsExitWithTheErrorLine();
    void wrongCommandLines();
    void simulatorStopsCleanly();
};

void TestEndToEnd::readSavesTheUnitsConfiguration_data() {
    QTest::addColumn<int>("entries");
    QTest::newRow("0") << 0;
    QTest::newRow("178") << 178;
    QTest::newRow("255") << 255;
}

void TestEndToEnd::readSavesTheUnitsConfiguration() {
    QFETCH(int, entries);
    Simulator sim({QStringLiteral("--entries"), QString::number(entries)});
    QVERIFY(sim.path().startsWith(QLatin1String("/dev/")));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("unit.rmn"));
    const Run run = knet7ctl(
        {QStringLiteral("read"), QStringLiteral("--port"), sim.path(), QStringLiteral("-o"), file});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QVERIFY(run.out.startsWith(QLatin1String("Configuration successfully read")));
    const RmnOpenResult opened = OpenRmnFile(file);
    QVERIFY(opened.ok());
    QCOMPARE(int(opened.record.comPortNumber), 1);
    QVERIFY(opened.record.paramBlock == DefaultModemParamBlock());
    QVERIFY(opened.record.routingTable == GeneratedRoutingTable(entries));
}

// The modem hears the acknowledge that follows the last frame of a read, although the
// program ends right after sending it.
void TestEndToEnd::theLastAcknowledgeLeavesBeforeTheProgramEnds() {
    RadioModem modem;
    modem.setDribbleIntervalMs(0);
    modem.setImage(DefaultModemParamBlock(), GeneratedRoutingTable(200));
    PtyServer server(modem);
    QString error;
    QVERIFY2(server.open(&error), qPrintable(error));
    QTemporaryDir dir;
    QProcess ctl;
    ctl.start(kCtl, {QStringLiteral("read"), QStringLiteral("--port"), server.slavePath(),
                     QStringLiteral("-o"), dir.filePath(QStringLiteral("unit.rmn"))});
    QTRY_VERIFY_WITH_TIMEOUT(ctl.state() == QProcess::NotRunning, 20000);
    QCOMPARE(ctl.exitCode(), 0);
    // What the program wrote before it ended is still on its way through the line.
    QTRY_COMPARE_WITH_TIMEOUT(modem.readsServed(), 1, 2000);
}

// Whoever hears the read's end may take its time (a backup synced to a slow disk, a log
// line): the unit has its last acknowledge already, not only the program's buffer.
void TestEndToEnd::theLastAcknowledgeIsOnTheLineWhenTheReadEnds() {
    RadioModem modem;
    modem.setDribbleIntervalMs(0);
    PtyServer server(modem);
    QString error;
    QVERIFY2(server.open(&error), qPrintable(error));
    const PortMap map = PortMap::Build({}, {PortOverride{1, server.slavePath()}}, nullptr);
    LinkSession link(map);
    bool entered = false;
    QVERIFY(link.turnOn(1, ModemModel::Lumet, &link,
                        [&](const ModeEntryResult& r) { entered = r.accepted; }));
    QTRY_VERIFY_WITH_TIMEOUT(entered, 5000);
    int pending = -1;
    bool read = false;
    QVERIFY(link.read(1, {}, {}, &link, [&](const ReadResult& r) {
        read = r.ok();
        pending = link.port().OutBufferCount();
    }));
    QTRY_VERIFY_WITH_TIMEOUT(pending >= 0, 5000);
    QVERIFY(read);
    QCOMPARE(pending, 0);
    QTRY_COMPARE_WITH_TIMEOUT(modem.readsServed(), 1, 2000);
    link.turnOff();
}

// A file read from one unit carries that unit's counter, and may carry a wrong sum: the
// write sends the counter as 0 and the sum computed, and --verify agrees.
void TestEndToEnd::writeSendsTheBlockAsTheConfiguratorPacksIt() {
    RadioModem modem;
    modem.setDribbleIntervalMs(0);
    PtyServer server(modem);
    QString error;
    QVERIFY2(server.open(&error), qPrintable(error));
    QTemporaryDir dir;
    RmnRecord record;
    record.comPortNumber = 1;
    record.paramBlock = DefaultModemParamBlock();
    record.paramBlock[32] = 0x10; // the counter of the unit the file came from
    record.paramBlock[35] = 0x02;
    record.paramBlock[72] ^= 0x5A; // and a sum that is wrong
    record.routingTable = GeneratedRoutingTable(3);
    const QString file = dir.filePath(QStringLiteral("unit.rmn"));
    QVERIFY(SaveRmnFile(file, record).ok);
    QProcess ctl;
    ctl.start(kCtl, {QStringLiteral("write"), QStringLiteral("--port"), server.slavePath(), file,
                     QStringLiteral("--no-backup"), QStringLiteral("--verify")});
    QTRY_VERIFY_WITH_TIMEOUT(ctl.state() == QProcess::NotRunning, 20000);
    QVERIFY2(ctl.exitCode() == 0, ctl.readAllStandardError().constData());
    QCOMPARE(modem.writesStored(), 1);
    const ParamBlock stored = modem.paramBlock();
    for (int i = 32; i < 36; ++i)
        QCOMPARE(int(stored[std::size_t(i)]), 0);
    QVERIFY(ParamBlockChecksumOk(stored));
    ParamBlock expected = record.paramBlock;
    std::fill(expected.begin() + 32, expected.begin() + 36, quint8(0));
    StoreParamBlockChecksum(expected);
    QVERIFY(stored == expected);
}

void TestEndToEnd::writeBacksUpWritesAndVerifies() {
    Simulator sim({QStringLiteral("--entries"), QStringLiteral("40")});
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("master.rmn"));
    QVERIFY(QFile::copy(QStringLiteral(KNET7_TEST_DATA_DIR "/modbus_master.rmn"), file));
    const Run run = knet7ctl({QStringLiteral("write"), QStringLiteral("--port"), sim.path(), file,
                              QStringLiteral("--verify")});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QVERIFY(run.out.contains(QLatin1String("Configuration successfully written")));
    QVERIFY(run.out.contains(QLatin1String("Verified")));

    // The backup holds what the unit had before.
    const QStringList backups =
        QDir(dir.path()).entryList({QStringLiteral("master-backup-*.rmn")}, QDir::Files);
    QCOMPARE(backups.size(), 1);
    QVERIFY(run.out.contains(backups.first()));
    const RmnOpenResult backup = OpenRmnFile(dir.filePath(backups.first()));
    QVERIFY(backup.ok());
    QVERIFY(backup.record.routingTable == GeneratedRoutingTable(40));

    // A later read gets the file's configuration.
    const QString back = dir.filePath(QStringLiteral("back.rmn"));
    QCOMPARE(knet7ctl({QStringLiteral("read"), QStringLiteral("--port"), sim.path(),
                       QStringLiteral("-o"), back})
                 .exitCode,
             0);
    QVERIFY(OpenRmnFile(back).record.routingTable == OpenRmnFile(file).record.routingTable);
}

// A used entry behind a free one is not written: the read-back lacks it.
void TestEndToEnd::verifyNamesWhatDiffers() {
    Simulator sim({});
    QTemporaryDir dir;
    RmnRecord record;
    record.comPortNumber = 1;
    record.paramBlock = DefaultModemParamBlock();
    record.routingTable = GeneratedRoutingTable(5);
    record.routingTable[2].fill(0);
    const QString file = dir.filePath(QStringLiteral("gap.rmn"));
    QVERIFY(SaveRmnFile(file, record).ok);
    const Run run = knet7ctl({QStringLiteral("write"), QStringLiteral("--port"), sim.path(), file,
                              QStringLiteral("--verify"), QStringLiteral("--no-backup")});
    QCOMPARE(run.exitCode, 3); // written, but the unit holds something else
    QVERIFY(run.err.contains(QLatin1String("Node Address 4 removed")));
    QVERIFY(run.err.contains(QLatin1String("Node Address 5 removed")));
    QVERIFY(!run.err.contains(QLatin1String("Node Address 1 ")));
}

// A unit that answers 150 ms late still answers every copy of the configuration-mode
// command sent meanwhile. None of those answers may be taken for the node count of a read
// or the acknowledge of a write frame: a refused write stays refused.
void TestEndToEnd::lateModem_data() {
    QTest::addColumn<QStringList>("args"); // FILE: the .rmn to write, OUT: a file to read into
    QTest::addColumn<QString>("misbehaviour");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("err");
    QTest::addColumn<int>("reads");  // reads the unit served to their last acknowledge
    QTest::addColumn<int>("writes"); // writes it stored
    QTest::newRow("read") << QStringList{"read", "-o", "OUT"} << "" << 0 << "" << 1 << 0;
    QTest::newRow("write") << QStringList{"write", "FILE", "--no-backup"} << "" << 0 << "" << 0
                           << 1;
    QTest::newRow("write with backup and verify")
        << QStringList{"write", "FILE", "--verify"} << "" << 0 << "" << 2 << 1;
    QTest::newRow("write refused") << QStringList{"write", "FILE", "--no-backup"} << "nak" << 1
                                   << "knet7ctl: Expected ACK(6). Received 21 instead\n"
                                   << 0 << 0;
    // The counter's answer is awaited 100 ms only: a unit 150 ms late misses it, and no
    // leftover of the entry may stand in for it.
    QTest::newRow("counter")
        << QStringList{"counter", "77"} << "" << 1
        << "knet7ctl: No answer from radiomodem ; is the radiomodem in configuration ?\n"
        << 0 << 0;
}

void TestEndToEnd::lateModem() {
    QFETCH(QStringList, args);
    QFETCH(QString, misbehaviour);
    QFETCH(int, exitCode);
    QFETCH(QString, err);
    QFETCH(int, reads);
    QFETCH(int, writes);
    RadioModem modem;
    modem.setDribbleIntervalMs(0);
    modem.setAnswerLateMs(150);
    if (!misbehaviour.isEmpty())
        modem.setMisbehaviour(*Misbehaviour::parse(misbehaviour));
    const ParamBlock before = modem.paramBlock();
    PtyServer server(modem);
    QString error;
    QVERIFY2(server.open(&error), qPrintable(error));
    QTemporaryDir dir;
    RmnRecord record;
    record.comPortNumber = 1;
    record.paramBlock = DefaultModemParamBlock();
    record.paramBlock[20] = 0x33;
    StoreParamBlockChecksum(record.paramBlock);
    record.routingTable = GeneratedRoutingTable(100);
    const QString file = dir.filePath(QStringLiteral("unit.rmn"));
    const QString out = dir.filePath(QStringLiteral("read.rmn"));
    QVERIFY(SaveRmnFile(file, record).ok);
    args.replaceInStrings(QStringLiteral("FILE"), file)
        .replaceInStrings(QStringLiteral("OUT"), out);
    args << QStringLiteral("--port") << server.slavePath();

    QProcess ctl;
    ctl.setWorkingDirectory(dir.path());
    ctl.start(kCtl, args);
    QTRY_VERIFY_WITH_TIMEOUT(ctl.state() == QProcess::NotRunning, 20000);
    QCOMPARE(QString::fromLocal8Bit(ctl.readAllStandardError()), err);
    QCOMPARE(ctl.exitCode(), exitCode);
    // The last acknowledge of a read is on its way when the program ends.
    QTRY_COMPARE_WITH_TIMEOUT(modem.readsServed(), reads, 2000);
    QCOMPARE(modem.writesStored(), writes);
    if (writes > 0)
        QVERIFY(modem.paramBlock() == PackedForWrite(record.paramBlock));
    else if (args.first() == QLatin1String("write"))
        QVERIFY(modem.paramBlock() == before);
    if (args.first() == QLatin1String("read"))
        QVERIFY(OpenRmnFile(out).record.paramBlock == before);
}

void TestEndToEnd::deviceErrorsExitWithTheErrorLine() {
    {
        Simulator sim({QStringLiteral("--misbehave"), QStringLiteral("corrupt-check:1")});
        QTemporaryDir dir;
        const Run run = knet7ctl({QStringLiteral("read"), QStringLiteral("--port"), sim.path(),
                                  QStringLiteral("-o"), dir.filePath(QStringLiteral("x.rmn"))});
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.err, QStringLiteral("knet7ctl: CRC Error on frame number 1\n"));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("x.rmn"))));
    }
    {
        Simulator sim({QStringLiteral("--entries"), QStringLiteral("150"),
                       QStringLiteral("--misbehave"), QStringLiteral("hangup:2")});
        QTemporaryDir dir;
        const Run run = knet7ctl({QStringLiteral("read"), QStringLiteral("--port"), sim.path(),
                                  QStringLiteral("-o"), dir.filePath(QStringLiteral("x.rmn"))});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.startsWith(QLatin1String("knet7ctl: I/O Error, code:57 - ")),
                 qPrintable(run.err));
    }
    const Run missing = knet7ctl({QStringLiteral("read"), QStringLiteral("--port"),
                                  QStringLiteral("/dev/knet7-no-such-device"), QStringLiteral("-o"),
                                  QStringLiteral("/tmp/never.rmn")});
    QCOMPARE(missing.exitCode, 1);
    QVERIFY(missing.err.startsWith(
        QLatin1String("knet7ctl: Device unavailable, change serial port\n")));
}

void TestEndToEnd::wrongCommandLines() {
    QCOMPARE(knet7ctl({QStringLiteral("read"), QStringLiteral("--port"), QStringLiteral("COM1")})
                 .exitCode,
             2);
    QCOMPARE(knet7ctl({QStringLiteral("write"), QStringLiteral("--port"), QStringLiteral("COM1")})
                 .exitCode,
             2);
    QCOMPARE(knet7ctl({QStringLiteral("read"), QStringLiteral("--port"), QStringLiteral("COM1"),
                       QStringLiteral("--model"), QStringLiteral("x"), QStringLiteral("-o"),
                       QStringLiteral("/tmp/x.rmn")})
                 .exitCode,
             2);
    const Run ports = knet7ctl(
        {QStringLiteral("ports"), QStringLiteral("--map"), QStringLiteral("3=/dev/pts/77")});
    QCOMPARE(ports.exitCode, 0);
    QVERIFY(ports.out.contains(QLatin1String("COM 3   /dev/pts/77")));
    QVERIFY(ports.out.contains(QLatin1String("Simulated K-NET-7 radio modem")));
}

void TestEndToEnd::simulatorStopsCleanly() {
    Simulator sim({});
    sim.process().terminate();
    QVERIFY(sim.process().waitForFinished(5000));
    QCOMPARE(sim.process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(sim.process().exitCode(), 0);
}

QTEST_GUILESS_MAIN(TestEndToEnd)
#include "tst_endtoend.moc"
