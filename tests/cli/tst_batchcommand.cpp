// knet7ctl batch against knet7-sim playing a bench of units on a pseudo-terminal: what
// each unit heard, byte for byte, what the run printed and logged and its exit status;
// the dry run that checks a list without a port; a list or a template refused before
// anything is sent.

#include "files/rmnfile.h"
#include "files/safefile.h"
#include "link/configframes.h"
#include "link/linktexts.h"
#include "link/modeentry.h"
#include "profile/unitlist.h"
#include "programs.h"
#include "unusablepaths.h"

#include <QTemporaryDir>
#include <QTest>

using namespace knet7;

namespace {

const QString kTemplate = QStringLiteral(KNET7_TEST_DATA_DIR "/modbus_master.rmn");

// The bytes a unit hears when it is read: the request, then an acknowledge of the
// announced node count and of each frame.
QByteArray readExchange(int frames) {
    return ReadRequest() + QByteArray(frames + 1, char(kAck));
}

// What unit heard after the configuration-mode commands it was sent (any number of
// them, as the entry repeats the command until an answer and during the settle).
QByteArray afterEntry(const QByteArray& heard, int& commands) {
    const QByteArray command = ModeEntryCommand(ModemModel::Lumet);
    QByteArray rest = heard;
    commands = 0;
    while (rest.startsWith(command)) {
        rest.remove(0, command.size());
        ++commands;
    }
    return rest;
}

} // namespace

class TestBatchCommand : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void unattendedRun_data();
    void unattendedRun();
    void askingBeforeEachUnit();
    void dryRun();
    void refusedBeforeAnyByte_data();
    void refusedBeforeAnyByte();
};

void TestBatchCommand::unattendedRun_data() {
    QTest::addColumn<int>("lateMs");
    // How unit 2 fails, and what the run says of it.
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("failure");
    QTest::newRow("units answering at once")
        << 0 << "nak"
        << "failed: write: The unit refused the configuration (NAK)";
    QTest::newRow("units answering 150 ms late")
        << 150 << "nak"
        << "failed: write: The unit refused the configuration (NAK)";
    QTest::newRow("unit unplugged as its write begins")
        << 0 << "gone"
        << "failed: write: " + QString(texts::NoAnswer);
}

void TestBatchCommand::unattendedRun() {
    QFETCH(int, lateMs);
    QFETCH(QString, fault);
    QFETCH(QString, failure);
    QTemporaryDir dir;
    const QString received = dir.filePath("received");
    QVERIFY(QDir().mkpath(received));
    const QString list = dir.filePath("units.csv");
    QVERIFY(SaveWholeFile(list, "OwnAddress,SystemCode\n21,5\n22,5\n23,5\n").ok);
    const QString runDir = dir.filePath("run");
    // The next unit comes after the run can see the last one gone: a write's no-answer
    // wait and eight quiet ticks.
    QStringList ticks = {"--test-entry-ticks", lateMs ? "20,40" : "5,10", "--test-timeouts",
                         "1000,500"};
    {
        Simulator sim({"--units", "3", "--unit-fault", "2=" + fault, "--connect-ms", "1200",
                       "--quiet-ms", "100", "--late-ms", QString::number(lateMs), "--received-dir",
                       received});
        QVERIFY(!sim.path().isEmpty());
        const Run run = runProgram(kCtl,
                                   QStringList{"batch", kTemplate, "--units", list, "--dir", runDir,
                                               "--no-prompt", "--port", sim.path()}
                                       << ticks,
                                   60000);
        QCOMPARE(run.exitCode, 3); // every row offered, one failed
        const QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 4);
        QVERIFY2(lines[0].startsWith("Unit 1: row 1, address 11 system code 7, "
                                     "OwnAddress=21 SystemCode=5, verified (backup unit-1-"),
                 qPrintable(lines[0]));
        QVERIFY2(lines[1].startsWith("Unit 2: row 2, address 12 system code 7, OwnAddress=22 "
                                     "SystemCode=5, " +
                                     failure),
                 qPrintable(lines[1]));
        QVERIFY(lines[2].contains("verified"));
        QVERIFY(lines[3].startsWith("Run complete: 2 verified, 1 failed, 0 skipped"));
    }

    // What each unit heard: entry, the backup read, the write, the read-back.
    const RmnOpenResult templ = OpenRmnFile(kTemplate);
    QVERIFY(templ.ok());
    const UnitConfig t = UnitConfigFromRecord(templ.record);
    for (int k = 1; k <= 3; ++k) {
        const auto unit =
            UnitFromRow(t, {"OwnAddress", "SystemCode"}, {QString::number(20 + k), "5"});
        QVERIFY(std::holds_alternative<UnitConfig>(unit));
        const QList<QByteArray> frames = BuildConfigFrames(
            PackedForWrite(RecordFromUnitConfig(std::get<UnitConfig>(unit)).paramBlock),
            t.routingTable.usedPrefixBytes());
        QByteArray expected = readExchange(1); // the units hold no routes
        if (k == 2) {
            if (fault == "nak")
                expected += frames.first(); // refused: nothing more is sent to it
        } else {
            for (const QByteArray& f : frames)
                expected += f;
            expected += readExchange(int(frames.size()));
        }
        int commands = 0;
        const QByteArray rest =
            afterEntry(readAll(received + QStringLiteral("/unit-%1.bin").arg(k)), commands);
        QVERIFY(commands >= 1);
        QCOMPARE(rest.toHex(' '), expected.toHex(' '));
    }
    // The header; each unit's "writing", then its outcome.
    const QByteArray log = readAll(runDir + "/batch-log.csv");
    QCOMPARE(log.count('\n'), 7);
    QCOMPARE(log.count(",writing,"), 3);
}

void TestBatchCommand::askingBeforeEachUnit() {
    // Enter after the first unit, q after the second; then the run goes on from its log.
    QTemporaryDir dir;
    const QString list = dir.filePath("units.csv");
    QVERIFY(SaveWholeFile(list, "OwnAddress\n21\n22\n23\n").ok);
    const QString runDir = dir.filePath("run");
    Simulator sim({"--units", "3", "--connect-ms", "100", "--quiet-ms", "50"});
    const QStringList args = {"batch",  kTemplate,  "--units",
                              list,     "--dir",    runDir,
                              "--port", sim.path(), "--test-entry-ticks",
                              "5,10"};
    const Run first = runProgram(kCtl, args, 30000, [](QProcess& p) {
        p.setInputChannelMode(QProcess::ManagedInputChannel);
        QObject::connect(&p, &QProcess::started, &p, [&p] { p.write("\nq\n"); });
    });
    QCOMPARE(first.exitCode, 1); // stopped before the end
    QStringList lines = first.out.split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 3);
    QVERIFY(lines[0].startsWith("Unit 1: row 1, address 11"));
    QVERIFY(lines[1].startsWith("Unit 2: row 2, address 12"));
    QVERIFY2(lines[2].startsWith("Stopped: 2 verified, 0 failed, 0 skipped"), qPrintable(lines[2]));

    const Run refused = runProgram(kCtl, args + QStringList{"--no-prompt"}, 30000);
    QCOMPARE(refused.exitCode, 1);
    QVERIFY2(refused.err.contains("resume it or choose another folder"), qPrintable(refused.err));

    const Run resumed = runProgram(kCtl, args + QStringList{"--no-prompt", "--resume"}, 30000);
    QCOMPARE(resumed.exitCode, 0);
    lines = resumed.out.split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 2);
    QVERIFY2(
        lines[0].startsWith("Unit 3: row 3, address 13 system code 7, OwnAddress=23, verified"),
        qPrintable(lines[0]));
    QCOMPARE(readAll(runDir + "/batch-log.csv").count(",verified,"), 3);
}

void TestBatchCommand::dryRun() {
    QTemporaryDir dir;
    const QString list = dir.filePath("units.csv");
    QVERIFY(SaveWholeFile(list, "OwnAddress\n21\n22\n").ok);
    const Run run = knet7ctl({"batch", "--check", kTemplate, "--units", list});
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.out.startsWith("Row 1 (line 2):\n  OwnAddress: 21 (template: "),
             qPrintable(run.out));
    QVERIFY(run.out.contains("Row 2 (line 3):\n  OwnAddress: 22 "));
    QVERIFY(run.out.endsWith("2 rows checked: every unit can be written\n"));
}

void TestBatchCommand::refusedBeforeAnyByte_data() {
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<bool>("badTemplate");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("error");
    QTest::newRow("unknown column") << QByteArray("OwnAddress,Colour\n1,2\n") << false << 1
                                    << "line 1, column 2: \"Colour\" is no field name";
    QTest::newRow("same address twice")
        << QByteArray("OwnAddress\n4\n4\n") << false << 1
        << "line 3, column 1 (OwnAddress): own address 4 is given on line 2 already";
    QTest::newRow("template no .rmn") << QByteArray("OwnAddress\n4\n") << true << 1 << "";
    QTest::newRow("rows by own address without an OwnAddress column")
        << QByteArray("SystemCode\n4\n") << false << 2
        << "--match-address needs --units with an OwnAddress column";
}

void TestBatchCommand::refusedBeforeAnyByte() {
    QFETCH(QByteArray, list);
    QFETCH(bool, badTemplate);
    QFETCH(int, exitCode);
    QFETCH(QString, error);
    QTemporaryDir dir;
    const QString listPath = dir.filePath("units.csv");
    QVERIFY(SaveWholeFile(listPath, list).ok);
    const QString templ = badTemplate ? listPath : kTemplate;
    const QString received = dir.filePath("received");
    QVERIFY(QDir().mkpath(received));
    {
        Simulator sim({"--units", "1", "--connect-ms", "0", "--received-dir", received});
        const Run run = knet7ctl({"batch", templ, "--units", listPath, "--dir", dir.filePath("run"),
                                  "--no-prompt", "--match-address", "--port", sim.path()});
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY2(run.err.contains(error), qPrintable(run.err));
        QVERIFY(run.out.isEmpty());
    }
    // The unit heard nothing.
    QVERIFY(readAll(received + "/unit-1.bin").isEmpty());
    QVERIFY(!QFile::exists(dir.filePath("run/batch-log.csv")));
}

QTEST_GUILESS_MAIN(TestBatchCommand)
#include "tst_batchcommand.moc"
