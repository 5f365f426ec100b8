// knet7ctl batch on several ports at once against knet7-sim benches on pseudo-terminals:
// units programmed side by side from one list and one journal. Every row reaches one unit,
// every unit gets one row, the journal names each unit's slot and port, and a slot whose
// unit fails, goes away or answers late leaves the others going.

#include "files/rmnfile.h"
#include "files/safefile.h"
#include "link/configframes.h"
#include "jobs/batchjournal.h"
#include "programs.h"
#include "unusablepaths.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace knet7;

namespace {

const QString kTemplate = QStringLiteral(KNET7_TEST_DATA_DIR "/modbus_master.rmn");
const QStringList kTiming = {"--test-entry-ticks", "5,10", "--test-timeouts", "1000,500"};

QStringList portArgs(const QStringList& paths) {
    QStringList args;
    for (const QString& p : paths)
        args << "--port" << p;
    return args;
}

JournalRead journalOf(const QString& runDir) {
    JournalRead j;
    QString error;
    ReadBatchJournal(readAll(runDir + "/" + kBatchLogName), j, error);
    return j;
}

// Every row verified once, on the slot and port its journal lines name, its "writing"
// first; no unit numbered twice.
void checkJournal(const QString& runDir, const QStringList& ports, int rows, QSet<int>* slotsUsed) {
    const JournalRead j = journalOf(runDir);
    QMap<int, int> verified;
    QMap<int, JournalLine> writing;
    for (const JournalLine& l : j.lines) {
        QVERIFY2(l.slot >= 1 && l.slot <= ports.size(), qPrintable(l.port));
        QCOMPARE(l.port, ports[l.slot - 1]);
        if (l.writing()) {
            QVERIFY2(!writing.contains(l.unit), qPrintable(QString::number(l.unit)));
            writing.insert(l.unit, l);
        } else if (l.verified()) {
            ++verified[l.row];
            QVERIFY(writing.contains(l.unit));
            QCOMPARE(writing[l.unit].row, l.row);
            QCOMPARE(writing[l.unit].slot, l.slot);
            slotsUsed->insert(l.slot);
        }
    }
    for (int row = 1; row <= rows; ++row)
        QVERIFY2(verified.value(row) == 1, qPrintable(QStringLiteral("row %1").arg(row)));
}

} // namespace

class TestBatchSlots : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rowsSharedBySlots_data();
    void rowsSharedBySlots();
    void oneSlotFailsTheOthersGoOn_data();
    void oneSlotFailsTheOthersGoOn();
    void lateUnitOnOneSlot();
    void labels();
};

void TestBatchSlots::rowsSharedBySlots_data() {
    QTest::addColumn<int>("slots");
    QTest::addColumn<int>("rows");
    QTest::newRow("two slots, five rows") << 2 << 5;
    QTest::newRow("three slots, seven rows") << 3 << 7;
}

// The rows of one list go to the units of every slot: each row once, each unit once.
void TestBatchSlots::rowsSharedBySlots() {
    QFETCH(int, slots);
    QFETCH(int, rows);
    QTemporaryDir dir;
    QByteArray list = "OwnAddress\n";
    for (int r = 1; r <= rows; ++r)
        list += QByteArray::number(20 + r) + '\n';
    QVERIFY(SaveWholeFile(dir.filePath("units.csv"), list).ok);
    const QString received = dir.filePath("received");
    QVERIFY(QDir().mkpath(received));
    QStringList ports;
    {
        Benches benches({"--slots", QString::number(slots), "--units", QString::number(rows),
                         "--received-dir", received});
        ports = benches.paths();
        QCOMPARE(ports.size(), slots);
        const Run run = runProgram(kCtl,
                                   QStringList{"batch", kTemplate, "--units",
                                               dir.filePath("units.csv"), "--dir",
                                               dir.filePath("run"), "--no-prompt"} +
                                       portArgs(ports) + kTiming,
                                   60000);
        QCOMPARE(run.exitCode, 0);
        const QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), rows + 1);
        for (int i = 0; i < rows; ++i)
            QVERIFY2(QRegularExpression("^Slot [1-9] \\(/dev/[^)]+\\): Unit [0-9]+: row [0-9]+, ")
                         .match(lines[i])
                         .hasMatch(),
                     qPrintable(lines[i]));
        QVERIFY(lines.last().startsWith(QStringLiteral("Run complete: %1 verified").arg(rows)));
    }
    QSet<int> slotsUsed;
    checkJournal(dir.filePath("run"), ports, rows, &slotsUsed);
    // Every slot took part.
    QCOMPARE(slotsUsed.size(), slots);
    // Each unit heard one write at most, and the rows' writes all reached units.
    const RmnOpenResult templ = OpenRmnFile(kTemplate);
    const QByteArray frameStart =
        BuildConfigFrames(templ.record.paramBlock, templ.record.routingTable.usedPrefixBytes())
            .first()
            .left(3); // the length and the header, the same for every row
    qsizetype writes = 0;
    const QFileInfoList heard = QDir(received).entryInfoList({"*.bin"}, QDir::Files);
    QVERIFY(heard.size() >= rows);
    for (const QFileInfo& f : heard) {
        const qsizetype n = readAll(f.filePath()).count(frameStart);
        QVERIFY2(n <= 1, qPrintable(f.fileName()));
        writes += n;
    }
    QCOMPARE(writes, rows);
}

void TestBatchSlots::oneSlotFailsTheOthersGoOn_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("said");
    QTest::newRow("refuses its write") << "2:1=nak"
                                       << "failed: write: The unit refused the configuration (NAK)";
    // (the next unit comes after the write's no-answer wait)
    QTest::newRow("goes away as its write begins") << "2:1=gone" << "failed: write: No Answer";
}

void TestBatchSlots::oneSlotFailsTheOthersGoOn() {
    QFETCH(QString, fault);
    QFETCH(QString, said);
    QTemporaryDir dir;
    QVERIFY(SaveWholeFile(dir.filePath("units.csv"), "OwnAddress\n21\n22\n23\n24\n").ok);
    Benches benches({"--slots", "2", "--units", "3", "--unit-fault", fault, "--connect-ms", "1000"});
    const Run run = runProgram(kCtl,
                               QStringList{"batch", kTemplate, "--units", dir.filePath("units.csv"),
                                           "--dir", dir.filePath("run"), "--no-prompt"} +
                                   portArgs(benches.paths()) + kTiming,
                               60000);
    QCOMPARE(run.exitCode, 3); // every row offered, one unit failed
    QVERIFY2(run.out.contains("Slot 2 (" + benches.paths()[1] + "): Unit ") &&
                 run.out.contains(said),
             qPrintable(run.out));
    // Four rows: one failed on slot 2, the three others verified on either slot.
    QVERIFY2(run.out.contains("Run complete: 3 verified, 1 failed"), qPrintable(run.out));
}

// A unit answering 150 ms late on one slot: its answers are never taken for data, and the
// prompt slot beside it does not wait for it.
void TestBatchSlots::lateUnitOnOneSlot() {
    QTemporaryDir dir;
    QVERIFY(SaveWholeFile(dir.filePath("units.csv"), "OwnAddress\n21\n22\n23\n24\n").ok);
    Benches prompt({"--units", "3"});
    Benches late({"--units", "2", "--late-ms", "150"});
    const QStringList ports = prompt.paths() + late.paths();
    const Run run = runProgram(kCtl,
                               QStringList{"batch", kTemplate, "--units", dir.filePath("units.csv"),
                                           "--dir", dir.filePath("run"), "--no-prompt",
                                           "--test-entry-ticks", "20,40", "--test-timeouts",
                                           "3000,2000"} +
                                   portArgs(ports),
                               60000);
    QCOMPARE(run.exitCode, 0);
    QSet<int> slotsUsed;
    checkJournal(dir.filePath("run"), ports, 4, &slotsUsed);
    QCOMPARE(slotsUsed, (QSet<int>{1, 2}));
}

// A Label column names each unit in the journal and in its backup's name.
void TestBatchSlots::labels() {
    QTemporaryDir dir;
    QVERIFY(SaveWholeFile(dir.filePath("units.csv"),
                          "Label,OwnAddress\nSN-0001,21\nSN/0002,22\n")
                .ok);
    Benches benches({"--units", "2"});
    const Run run = runProgram(kCtl,
                               QStringList{"batch", kTemplate, "--units", dir.filePath("units.csv"),
                                           "--dir", dir.filePath("run"), "--no-prompt"} +
                                   portArgs(benches.paths()) + kTiming,
                               60000);
    QCOMPARE(run.exitCode, 0);
    const JournalRead j = journalOf(dir.filePath("run"));
    QCOMPARE(j.lines.size(), 4);
    QCOMPARE(j.lines[1].label, "SN-0001");
    QCOMPARE(j.lines[3].label, "SN/0002");
    QVERIFY2(j.lines[1].backup.startsWith("unit-1-SN-0001-address-11-backup-"),
             qPrintable(j.lines[1].backup));
    QVERIFY2(j.lines[3].backup.startsWith("unit-2-SN_0002-address-12-backup-"),
             qPrintable(j.lines[3].backup));
    QVERIFY(QFileInfo::exists(dir.filePath("run/" + j.lines[3].backup)));
    QVERIFY2(run.out.contains("Unit 1 SN-0001: row 1"), qPrintable(run.out));
}

QTEST_GUILESS_MAIN(TestBatchSlots)
#include "tst_batchslots.moc"
