// Programming many units alike against a simulated bench of units connected one after
// another: which row each unit gets, what the log, the backups and the units hold after a
// run with a refused write and a read-back that differs, a resumed run, a unit that stays
// on the line, a full disk, and the unit lists refused before anything starts.

#include "files/rmnfile.h"
#include "files/safefile.h"
#include "jobs/batchrun.h"
#include "jobs/jobrunner.h"
#include "sim/unitbench.h"
#include "shortdurations.h"
#include "unusablepaths.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace knet7;

namespace {

// Runs BatchRun against a simulated bench or a single simulated modem and checks what it reports,
// journals, backs up and leaves written in the units. The helpers build a shared template unit, a
// parsed unit list, a bench wired into a LinkSession with short waits, and a request pointing at a
// temporary run folder. Each test drives one run through start and its signals to the finished
// result, sometimes reacting to status changes to stop, pause, skip or confirm. It then compares
// the result, the journal lines read back from the run folder, and the bench units' stored writes
// and own addresses. Pure parsing of unit lists and journals is checked separately through
// ParseUnitList and ReadBatchJournal.
UnitConfig templateUnit() {
    RmnRecord record;
    record.comPortNumber = 1;
    record.paramBlock = DefaultModemParamBlock();
    record.routingTable = GeneratedRoutingTable(2);
    UnitConfig u = UnitConfigFromRecord(record);
    u.model.SystemCode = 9;
    return u;
}

// Parses a list against the template unit; a refused list calls qFatal, which ends the whole test
// program rather than failing one test, so only lists known to be valid belong here.
UnitList listOf(const QString& text) {
    auto parsed = ParseUnitList(text.toUtf8(), templateUnit());
    if (auto* e = std::get_if<UnitListError>(&parsed))
        qFatal("list refused: %s", qPrintable(e->text));
    return std::get<UnitList>(parsed);
}

// A session on the bench with short waits. The next unit comes well after the run can
// see the last one gone (eight quiet ticks of 3 ms; under a sanitizer on a loaded machine
// the ticks come late, and a next unit answering before the run saw the last one go
// would be taken for the last one staying).
struct Bench {
    // Member order matters: map is built from the bench and link from map in the initializer list,
    // so the bench must be constructed first.
    UnitBench bench;
    PortMap map;
    LinkSession link;
    explicit Bench(QList<BenchUnit> units)
        : bench(units, {300, 30, 0}), map(PortMap::Build({}, {}, &bench)), link(map) {
        link.setDurations(ShortDurations());
        // Every unit of the bench gets the same setting, so timing does not differ between units
        // within one run.
        for (int i = 0; i < bench.unitCount(); ++i)
            bench.unit(i).setDribbleIntervalMs(0);
    }
};

// Setting BATCH_DEBUG in the environment prints every message the run emits, which is the way to
// follow a hanging or failing run; otherwise the run is silent.
BatchResult runToEnd(BatchRun& run, const BatchRequest& request) {
    if (qEnvironmentVariableIsSet("BATCH_DEBUG"))
        QObject::connect(&run, &BatchRun::message, [](const QString& t) { qDebug() << t; });
    // RunToEnd gets the finished signal and a lambda that calls start, and returns the BatchResult
    // the run finishes with.
    return RunToEnd(run, &BatchRun::finished, [&] { return run.start(request); });
}

// Gives the template, the run folder and no waiting for the technician; each test adds its own
// list and options such as resume, matchAddress or confirmFailures.
BatchRequest requestFor(const QString& dir) {
    BatchRequest r;
    r.templ = templateUnit();
    r.runDir = dir;
    r.waitForTechnician = false;
    return r;
}

// Columns of a journal line.
enum Cell { Time, Slot, Port, Unit, Label, Row, Address, SystemCode, Values, Outcome, Backup };

// The journal's lines as cells; without `writing`, only the lines that end a unit.
QList<QStringList> logLines(const QString& dir, bool writing = false) {
    // Lines come back in file order, each split into the cells named by Cell.
    QList<QStringList> lines;
    const QByteArray text = readAll(dir + "/" + kBatchLogName);
    const QList<QByteArray> raw = text.split('\n');
    // Starts at 1 to skip the header row; the empty piece after the final newline is dropped by
    // the check below.
    for (int i = 1; i < raw.size(); ++i) {
        if (raw[i].isEmpty())
            continue;
        QStringList cells;
        SplitCsvLine(QString::fromUtf8(raw[i]), cells);
        // A line cut short has fewer than eleven cells; value() then yields an empty Outcome, so
        // such a line is kept even without `writing`.
        if (writing || cells.value(Outcome) != kJournalWriting)
            lines << cells;
    }
    return lines;
}



// Runs the event loop until `done` holds (at most 5 s).
bool SimulatedLinkWait(const std::function<bool()>& done) {
    // The limit is wall time, so a slow machine gets the same 5 s, polled every 5 ms.
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 5000)
        QTest::qWait(5);
    // done() is asked once more so a condition that became true on the last wait still counts.
    return done();
}

// The block is wrapped in an otherwise empty record because the own address is read through the
// same conversion the template uses.
int ownAddressOf(const ParamBlock& block) {
    RmnRecord record;
    record.paramBlock = block;
    return UnitConfigFromRecord(record).model.OwnAddress;
}

} // namespace

class TestBatchRun : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void assignment_data();
    void assignment();
    void fiveUnitsWithFaults();
    void unitFailsItsRead_data();
    void unitFailsItsRead();
    void resumeAfterStop();
    void unitStillAnsweringIsNotTakenTwice();
    void resumedWithTheLastUnitOnTheLine();
    void fullDiskStopsTheRun();
    void runFolderRefused();
    void badLists_data();
    void badLists();
    void stepsAndProgress();
    void interruptedTexts_data();
    void interruptedTexts();
    void technicianControls_data();
    void technicianControls();
    void journalRead_data();
    void journalRead();
};

void TestBatchRun::assignment_data() {
    // With match false a unit takes the next unused row; with true it takes the row whose
    // OwnAddress equals the address the unit held when read.
    QTest::addColumn<bool>("match");
    // unit:row, then the own address each unit holds afterwards.
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QList<int>>("addresses");
    // The bench's units answer with own addresses 11, 12, 13.
    QTest::newRow("next unused row in order") << false << "1:1 2:2 3:3" << QList<int>{13, 11, 12};
    // With matching, unit 1 reads 11, found on row 2; unit 2 reads 12, row 3; unit 3 reads 13, row
    // 1; every unit is written the address it already held.
    QTest::newRow("row of the address read") << true << "1:2 2:3 3:1" << QList<int>{11, 12, 13};
}

void TestBatchRun::assignment() {
    QFETCH(bool, match);
    QFETCH(QString, rows);
    QFETCH(QList<int>, addresses);
    Bench b(GeneratedBenchUnits(3));
    QTemporaryDir dir;
    BatchRun run(b.link);
    BatchRequest r = requestFor(dir.path());
    r.list = listOf("OwnAddress\n13\n11\n12\n");
    r.matchAddress = match;
    const BatchResult result = runToEnd(run, r);
    QVERIFY2(result.ok, qPrintable(result.text));
    QVERIFY(result.complete);
    QStringList got;
    for (const BatchUnitResult& u : result.units)
        got << QStringLiteral("%1:%2").arg(u.unit).arg(u.row);
    QCOMPARE(got.join(' '), rows);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(ownAddressOf(b.bench.unit(i).paramBlock()), addresses[i]);
        // Exactly one stored write per unit, so a unit is never written twice even when its row
        // holds its current values.
        QCOMPARE(b.bench.unit(i).writesStored(), 1);
    }
}

void TestBatchRun::fiveUnitsWithFaults() {
    QList<BenchUnit> units = GeneratedBenchUnits(5);
    // Unit 2 refuses the write and unit 4 stores something other than what is read back; units 1,
    // 3 and 5 behave normally.
    units[1].fault = BenchUnit::Fault::Nak;
    units[3].fault = BenchUnit::Fault::Differ;
    Bench b(units);
    QTemporaryDir dir;
    BatchRun run(b.link);
    // A fixed clock makes the journal's time cells and the backup file names predictable.
    run.setClock([] { return QDateTime(QDate(2026, 5, 4), QTime(10, 20, 30), Qt::UTC); });
    QStringList said;
    connect(&run, &BatchRun::waitingForTechnician, this,
            [&](int, const QString& t) { said << t; });
    BatchRequest r = requestFor(dir.path());
    r.portName = "COM1";
    r.list = listOf("OwnAddress,SystemCode\n21,9\n22,9\n23,9\n24,9\n25,9\n");
    const BatchResult result = runToEnd(run, r);

    QVERIFY(!result.ok);
    QVERIFY(result.complete);
    QCOMPARE(result.verified, 3);
    QCOMPARE(result.failed, 2);
    // The run asks for the next unit after units 1 to 4 but not after the last of the five, hence
    // four texts.
    QCOMPARE(said.size(), 4);
    QCOMPARE(said.first(), "Unit 1 done: connect the next unit");

    // Each unit: "writing" before its write, then its outcome.
    const QList<QStringList> lines = logLines(dir.path(), true);
    // Two lines per unit for five units: a "writing" line and then the outcome line.
    QCOMPARE(lines.size(), 10);
    const QStringList outcomes = {"verified", "failed: write: The unit refused the configuration (NAK)",
                                  "verified", "failed: read-back differs: ", "verified"};
    for (int i = 0; i < 10; ++i) {
        const QStringList& l = lines[i];
        // Even i is a unit's "writing" line, odd i its outcome; i = 7 gives unit index 3, the
        // fourth unit, whose read-back differs.
        const int unit = i / 2;
        QCOMPARE(l.size(), 11);
        QCOMPARE(l[Label], QString());
        QCOMPARE(l[Time], "2026-05-04T10:20:30Z");
        QCOMPARE(l[Slot], "1");
        QCOMPARE(l[Port], "COM1");
        QCOMPARE(l[Unit], QString::number(unit + 1));
        QCOMPARE(l[Row], QString::number(unit + 1));
        QCOMPARE(l[Address], QString::number(11 + unit)); // as read, before the write
        // The bench units answer with SystemCode 7 while every list row asks for 9, so this cell
        // shows the value as read, not as written.
        QCOMPARE(l[SystemCode], "7");
        QCOMPARE(l[Values], QStringLiteral("OwnAddress=%1 SystemCode=9").arg(21 + unit));
        QVERIFY2(l[Outcome].startsWith(i % 2 ? outcomes[unit] : QString(kJournalWriting)),
                 qPrintable(l[Outcome]));
        // Every unit's backup holds what it held before, failed ones too.
        QCOMPARE(l[Backup], QStringLiteral("unit-%1-address-%2-backup-20260504-102030.rmn")
                                .arg(unit + 1)
                                .arg(11 + unit));
        const RmnOpenResult backup = OpenRmnFile(dir.filePath(l[Backup]));
        QVERIFY(backup.ok());
        QCOMPARE(ownAddressOf(backup.record.paramBlock), 11 + unit);
    }
    // The fourth unit's read-back reason names the field that differed.
    QVERIFY(lines[7][Outcome].contains("Own Address"));
    // What the units hold: the refused write left unit 2 as it was.
    QCOMPARE(ownAddressOf(b.bench.unit(0).paramBlock()), 21);
    // Unit 2 refused the write, so it still holds its own address 12 and stored nothing.
    QCOMPARE(ownAddressOf(b.bench.unit(1).paramBlock()), 12);
    QCOMPARE(b.bench.unit(1).writesStored(), 0);
    QCOMPARE(ownAddressOf(b.bench.unit(4).paramBlock()), 25);
    // The routing table is not among the list's columns, so the last unit holds the template's
    // table after the write.
    QCOMPARE(b.bench.unit(4).routingTable().usedPrefixBytes(),
             templateUnit().routingTable.usedPrefixBytes());
}

void TestBatchRun::unitFailsItsRead_data() {
    QTest::addColumn<QString>("misbehaviour");
    QTest::addColumn<QString>("reason");
    // Three ways a read can fail; the expected reason is a prefix because only the first one has a
    // fixed wording.
    QTest::newRow("answers the entry, not the read") << "silent-after-entry"
                                                     << "read: No Answer";
    QTest::newRow("a frame with a bad check") << "corrupt-check:1"
                                              << "read: ";
    QTest::newRow("goes away during the read") << "hangup:1"
                                               << "read: ";
}

// The first unit fails its read: logged with the reason and no backup; the technician
// takes it off and the next unit gets the row.
void TestBatchRun::unitFailsItsRead() {
    QFETCH(QString, misbehaviour);
    QFETCH(QString, reason);
    Bench b(GeneratedBenchUnits(2));
    // For this case the unit must answer the mode entry first, so it turns silent only once it has
    // sent something.
    if (misbehaviour == "silent-after-entry")
        connect(&b.bench.unit(0), &SimulatedDevice::transmit, this,
                [&] { b.bench.unit(0).setMisbehaviour({Misbehaviour::Silent}); });
    else
        b.bench.unit(0).setMisbehaviour(*Misbehaviour::parse(misbehaviour));
    QTemporaryDir dir;
    BatchRun run(b.link);
    connect(&run, &BatchRun::unitFinished, this, [&](const BatchUnitResult& u) {
        // Taking the failed unit off lets the bench present unit 2; the delay lets the run see the
        // first unit go before the next one appears.
        if (u.unit == 1)
            QTimer::singleShot(50, &b.bench, &UnitBench::unplug);
    });
    BatchRequest r = requestFor(dir.path());
    r.list = listOf("OwnAddress\n21\n");
    const BatchResult result = runToEnd(run, r);
    QCOMPARE(result.units.size(), 2);
    const BatchUnitResult& failed = result.units[0];
    QCOMPARE(failed.outcome, BatchOutcome::Failed);
    QVERIFY2(failed.reason.startsWith(reason), qPrintable(failed.reason));
    // A failed read uses up no row, so the single row 1 is still free for unit 2.
    QCOMPARE(failed.row, 0); // no row was used up
    QVERIFY(failed.backupPath.isEmpty());
    QCOMPARE(b.bench.unit(0).writesStored(), 0);
    QCOMPARE(result.units[1].row, 1);
    QCOMPARE(result.units[1].outcome, BatchOutcome::Verified);
    QVERIFY(result.ok);
    const QList<QStringList> lines = logLines(dir.path());
    QCOMPARE(lines.size(), 2);
    QVERIFY(lines[0][Outcome].startsWith("failed: " + reason));
    QCOMPARE(lines[0][Backup], QString());
    // The journal line of a unit that failed its read has empty row and backup cells.
    QCOMPARE(lines[0][Row], QString());
}

void TestBatchRun::resumeAfterStop() {
    Bench b(GeneratedBenchUnits(4));
    QTemporaryDir dir;
    const UnitList list = listOf("OwnAddress\n31\n32\n33\n34\n");
    {
        BatchRun run(b.link);
        connect(&run, &BatchRun::unitFinished, this, [&](const BatchUnitResult& u) {
            // Stops the run from inside the signal for unit 2, so units 1 and 2 are written and
            // units 3 and 4 are not.
            if (u.unit == 2)
                run.stop();
        });
        BatchRequest r = requestFor(dir.path());
        r.list = list;
        const BatchResult first = runToEnd(run, r);
        QCOMPARE(first.verified, 2);
        QVERIFY(!first.ok);
        QVERIFY(!first.complete);
        // A stopped run is neither ok nor complete, and its text says so.
        QVERIFY(first.text.startsWith("Stopped"));
    }
    // A crash cut the next line short.
    QVERIFY(AppendToFile(dir.filePath(kBatchLogName), "2026-05-04T10:20:30Z,1,COM1,3,,3").ok);

    BatchRun again(b.link);
    BatchRequest r = requestFor(dir.path());
    r.list = list;
    QSignalSpy refused(&again, &BatchRun::finished);
    // Starting without resume on a folder that already has a journal fails, and the finished
    // signal carries a text pointing to resume.
    QVERIFY(!again.start(r)); // a folder with a log is resumed, not overwritten
    QVERIFY(refused.first().first().value<BatchResult>().text.contains("resume"));
    r.resume = true;
    const BatchResult second = runToEnd(again, r);
    QVERIFY2(second.ok, qPrintable(second.text));
    QCOMPARE(second.units.size(), 2);
    // The resumed run takes unit numbers and rows from where the journal left off: unit 3 gets row
    // 3, not row 1.
    QCOMPARE(second.units[0].row, 3);
    QCOMPARE(second.units[0].unit, 3);
    QCOMPARE(second.units[1].row, 4);
    const QList<QStringList> lines = logLines(dir.path());
    // Two lines from the first run, the cut line, then two from the resumed run; the cut line
    // keeps its six cells.
    QCOMPARE(lines.size(), 5); // the cut line stays as it was, on its own
    QCOMPARE(lines[2].size(), 6);
    QCOMPARE(lines[4][Row], "4");
    for (int i = 0; i < 4; ++i)
        QCOMPARE(ownAddressOf(b.bench.unit(i).paramBlock()), 31 + i);

    // Nothing left to do.
    BatchRun done(b.link);
    // r still has resume set, so this third run reads a journal with every row done and finishes
    // ok with no unit.
    const BatchResult third = runToEnd(done, r);
    QVERIFY(third.ok);
    QVERIFY(third.units.isEmpty());
}

void TestBatchRun::unitStillAnsweringIsNotTakenTwice() {
    // A unit that is never taken off the line.
    RadioModem modem;
    // A lone RadioModem stands for a unit on the line; nothing ever unplugs it.
    const PortMap map = PortMap::Build({}, {}, &modem);
    LinkSession link(map);
    link.setDurations(ShortDurations());
    QTemporaryDir dir;
    BatchRun run(link);
    QSignalSpy done(&run, &BatchRun::unitFinished);
    BatchRequest r = requestFor(dir.path());
    r.list = listOf("OwnAddress\n41\n42\n");
    QVERIFY(run.start(r));
    QVERIFY(done.wait(5000));
    // The run goes on asking, and the unit goes on answering: it is not the next unit,
    // and the run says so.
    QVERIFY(SimulatedLinkWait(
        [&] { return run.status().text == "Unit 1 is still connected: disconnect it"; }));
    QTest::qWait(200);
    QCOMPARE(done.size(), 1);
    // More answers than the run's still-connected threshold have been seen, yet one write only:
    // the unit was never taken as a second unit.
    QVERIFY(modem.modeEntryAnswers() > BatchRun::kStillConnectedTicks);
    QCOMPARE(modem.writesStored(), 1);
    QSignalSpy finished(&run, &BatchRun::finished);
    run.stop();
    // Stopping this run emits finished at once, so the spy holds the result without waiting.
    QCOMPARE(finished.size(), 1);
    const BatchResult result = finished.first().first().value<BatchResult>();
    QVERIFY(!result.ok);
    QCOMPARE(result.verified, 1);
    QCOMPARE(logLines(dir.path()).size(), 1);
}

// Stopped after a unit and started again at once, before the technician took that unit
// off: the unit answers, holds its row's configuration, and is not written again.
void TestBatchRun::resumedWithTheLastUnitOnTheLine() {
    RadioModem modem;
    const PortMap map = PortMap::Build({}, {}, &modem);
    LinkSession link(map);
    link.setDurations(ShortDurations());
    QTemporaryDir dir;
    BatchRequest r = requestFor(dir.path());
    r.list = listOf("OwnAddress\n41\n42\n");
    {
        BatchRun run(link);
        // Stops right after the first unit, leaving the modem, and its row 1 configuration, on the
        // line.
        connect(&run, &BatchRun::unitFinished, &run, [&] { run.stop(); });
        QCOMPARE(runToEnd(run, r).verified, 1);
    }
    r.resume = true;
    BatchRun again(link);
    QList<BatchStatus> seen;
    connect(&again, &BatchRun::statusChanged, this, [&](const BatchStatus& s) { seen << s; });
    QVERIFY(again.start(r));
    // More than five answers show the resumed run has asked the modem repeatedly without writing
    // it again.
    QVERIFY(SimulatedLinkWait([&] { return modem.modeEntryAnswers() > 5; }));
    QCOMPARE(modem.writesStored(), 1);
    QVERIFY(std::any_of(seen.begin(), seen.end(), [](const BatchStatus& s) {
        // The resumed run recognizes the unit as holding row 1's values and asks for it to be
        // taken off instead of writing it.
        return s.text == "The unit of row 1 (OwnAddress 41) is verified already — disconnect it";
    }));
    again.stop();
    QCOMPARE(logLines(dir.path()).size(), 1);
    // The count includes the unit verified by the first run, read back from the journal.
    QCOMPARE(again.counts().verified, 1);
}

void TestBatchRun::fullDiskStopsTheRun() {
    Bench b(GeneratedBenchUnits(12));
    FullFolder full;
    QVERIFY(full.isValid());
    // The limit holds for the scope object's lifetime, which covers the whole run below.
    const FullFolder::Scope limited = full.limitHere();
    BatchRun run(b.link);
    BatchRequest r = requestFor(full.path());
    // Twelve units are more than the limited folder can take backups for, so the run must stop
    // partway through.
    r.maxUnits = 12;
    const BatchResult result = runToEnd(run, r);
    QVERIFY2(!result.ok, qPrintable(result.text));
    QVERIFY2(result.text.startsWith("Stopped"), qPrintable(result.text));
    QVERIFY(result.units.size() < 12);
    // The unit whose backup found no room was not written, and none after it was touched.
    const BatchUnitResult& last = result.units.back();
    QVERIFY2(last.outcome == BatchOutcome::Failed, qPrintable(last.reason));
    QCOMPARE(b.bench.unit(last.unit - 1).writesStored(), 0);
    // last.unit is 1-based, so index last.unit is the next bench unit, which must never have
    // answered a mode entry.
    QCOMPARE(b.bench.unit(last.unit).modeEntryAnswers(), 0);
    // Whatever the log holds is whole lines.
    const QByteArray log = readAll(full.filePath(kBatchLogName));
    QVERIFY(log.startsWith(kBatchLogHeader));
    JournalRead journal;
    QString error;
    // Only the part up to the last newline is parsed; its lastUnit may not name a unit beyond
    // those the run reported.
    QVERIFY(ReadBatchJournal(log.left(log.lastIndexOf('\n') + 1), journal, error));
    QVERIFY(journal.lastUnit <= result.units.size());
}

void TestBatchRun::runFolderRefused() {
    QTemporaryDir dir;
    // A plain file named "file" means "file/run" cannot be made as a folder.
    QVERIFY(SaveWholeFile(dir.filePath("file"), "x").ok);
    Bench b(GeneratedBenchUnits(1));
    BatchRun run(b.link);
    const BatchResult result = runToEnd(run, requestFor(dir.filePath("file/run")));
    QVERIFY(!result.ok);
    QVERIFY2(result.text.contains("cannot be made"), qPrintable(result.text));
    // The folder is checked before any unit is contacted.
    QCOMPARE(b.bench.unit(0).modeEntryAnswers(), 0);
}

void TestBatchRun::badLists_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("error");
    const UnitConfig t = templateUnit();
    QString unused;
    // Finds the first field that the template's mode does not use and that is not a list, so the
    // case works with whatever the template enables.
    for (const UnitField& f : unitFields())
        if (!f.Used(t) && !f.IsList) {
            unused = QString::fromLatin1(f.Name);
            break;
        }
    QTest::newRow("unknown column") << QByteArray("OwnAddress,Colour\n5,red\n")
                                    << "line 1, column 2: \"Colour\" is no field name";
    QTest::newRow("field the mode does not use")
        << QString("OwnAddress,%1\n5,%2\n").arg(unused, FieldText(t, unused)).toUtf8()
        << QString("line 2, column 2 (%1): not used in the template's mode").arg(unused);
    QTest::newRow("out of range") << QByteArray("OwnAddress\n5\n999\n")
                                  << "line 3, column 1 (OwnAddress): \"999\"";
    QTest::newRow("off the raster")
        << QString("Channel1RxMHz\n%1\n")
               .arg(FieldText(t, "Channel1RxMHz").toDouble() + 0.000601, 0, 'f', 6)
               .toUtf8()
        << "line 2, column 1 (Channel1RxMHz): ";
    QTest::newRow("same own address twice")
        << QByteArray("OwnAddress\n5\n6\n\n5\n")
        << "line 5, column 1 (OwnAddress): own address 5 is given on line 2 already";
    QTest::newRow("the same label twice")
        << QByteArray("Label,OwnAddress\nA,5\nA,6\n")
        << "line 3, column 1 (Label): label A is given on line 2 already";
    QTest::newRow("a column after the label, out of range")
        << QByteArray("Label,OwnAddress\nA,999\n") << "line 2, column 2 (OwnAddress): \"999\"";
    QTest::newRow("an empty label") << QByteArray("OwnAddress,Label\n5,\n")
                                    << "line 2, column 2 (Label): a label of 1 to 64 characters";
    QTest::newRow("empty") << QByteArray("") << "empty: no header row and no unit";
    QTest::newRow("header only") << QByteArray("OwnAddress\r\n")
                                 << "no unit: the list has only its header row";
    QTest::newRow("cells missing")
        << QByteArray("OwnAddress,SystemCode\n5\n") << "line 2: 1 cells where the header names 2";
    QTest::newRow("quote open") << QByteArray("OwnAddress\n\"5\n")
                                << "line 2: a quote is left open";
    // Length 15 is needed because the literal holds a zero byte: "OwnAddress\n5\n" is 13 bytes,
    // plus 0x00 and 0x01, so 0x02 is left out.
    QTest::newRow("not text") << QByteArray("OwnAddress\n5\n\x00\x01\x02", 15)
                              << "line 3: not text (byte 0x00)";
    QTest::newRow("not UTF-8") << QByteArray("OwnAddress\n\xff\xfe\n") << "not UTF-8 text";
    QByteArray many = "SystemCode\n";
    many.reserve(2'000'020);
    for (int i = 0; i < 1'000'000; ++i)
        many += "5\n";
    QTest::newRow("a million rows") << many << "line 20002: more than 20000 rows";
    // 3 MiB of 'A' is over the limit of 2 × 1024 × 1024 = 2097152 bytes.
    QTest::newRow("a big file") << QByteArray(3 * 1024 * 1024, 'A') << "more than 2097152 bytes";
}

void TestBatchRun::badLists() {
    QFETCH(QByteArray, text);
    QFETCH(QString, error);
    QElapsedTimer clock;
    clock.start();
    const auto parsed = ParseUnitList(text, templateUnit());
    const auto* e = std::get_if<UnitListError>(&parsed);
    QVERIFY(e);
    // Messages are matched as prefixes, so a case may leave out the part after its colon.
    QVERIFY2(e->text.startsWith(error), qPrintable(e->text));
}

// What a window shows of a run: the current step's line, the unit's progress, the rows'
// states and the count.
void TestBatchRun::stepsAndProgress() {
    Bench b(GeneratedBenchUnits(2));
    QTemporaryDir dir;
    BatchRun run(b.link);
    QStringList lines;
    connect(&run, &BatchRun::statusChanged, this, [&](const BatchStatus& s) {
        // Only changes are recorded, so repeats of the same status text are collapsed into one
        // line.
        if (lines.isEmpty() || lines.back() != s.text)
            lines << s.text;
    });
    QList<int> progress;
    connect(&run, &BatchRun::unitProgress, this, [&](int, int p) { progress << p; });
    QStringList rows;
    connect(&run, &BatchRun::rowChanged, this, [&](int index, BatchRowState state) {
        rows << QStringLiteral("%1 %2").arg(index).arg(BatchRowStateText(state));
    });
    BatchRequest r = requestFor(dir.path());
    r.list = listOf("OwnAddress\n21\n22\n");
    const BatchResult result = runToEnd(run, r);
    QVERIFY2(result.ok, qPrintable(result.text));
    // Unit 2 may answer before the run saw unit 1 go (then no line asks to connect it).
    const qsizetype asked = lines.removeAll("Connect unit 2 (OwnAddress 22)");
    QVERIFY(asked <= 1);
    const QStringList unit = {"Reading...", "Writing...", "Reading back...",
                              "Verified — connect the next unit"};
    // Unit 1 shows all four steps; unit 2 only its first three, since the run ends with "Run
    // complete" instead of asking for a next unit.
    QCOMPARE(lines, QStringList{"Connect unit 1 (OwnAddress 21)"} + unit + unit.mid(0, 3) +
                        QStringList{"Run complete"});
    QCOMPARE(rows,
             QStringList({"0 in progress", "0 verified", "1 in progress", "1 verified"}));
    QCOMPARE(BatchCountText(run.counts()), "2 of 2 verified, 0 failed");
    QCOMPARE(run.status().step, BatchStep::Idle);
    // Each unit from 0 to 100, never going back.
    QCOMPARE(progress.first(), 0);
    QCOMPARE(progress.last(), 100);
    int units = 1;
    for (int i = 1; i < progress.size(); ++i) {
        // Progress drops only when a new unit starts, so each drop must go from 100 back to 0 and
        // there must be exactly one.
        if (progress[i] < progress[i - 1]) {
            // The next unit begins where the last one ended.
            QCOMPARE(progress[i], 0);
            QCOMPARE(progress[i - 1], 100);
            ++units;
        }
    }
    QCOMPARE(units, 2);
}

void TestBatchRun::interruptedTexts_data() {
    // The run asks whether the unit on the line is the one whose write was cut off, and the test
    // answers with this value.
    QTest::addColumn<bool>("yes");            // the answer to the question about unit 1
    QTest::addColumn<bool>("textLeft");       // row 1 is still named once unit 1 is done
    QTest::newRow("the unit is the one: the row is finished") << true << false;
    QTest::newRow("another unit: the row still waits for its own") << false << true;
}

// A run killed while it wrote row 1: the resumed run names the row and the unit to connect
// (at the start, while it waits for that unit, and at the end) until that unit is found.
void TestBatchRun::interruptedTexts() {
    QFETCH(bool, yes);
    QFETCH(bool, textLeft);
    Bench b(GeneratedBenchUnits(2));
    QTemporaryDir dir;
    BatchRequest r = requestFor(dir.path());
    r.list = listOf("OwnAddress\n21\n22\n");
    r.resume = true;
    // The row's values are built the same way the run builds them, so the journal's values cell
    // matches what the run expects for row 1.
    UnitConfig row1 = std::get<UnitConfig>(
        UnitFromRow(r.templ, r.list->columns, r.list->rows[0].values));
    JournalLine writing;
    writing.time = "2026-05-04T10:20:30Z";
    writing.port = "COM1";
    writing.unit = 1;
    writing.row = 1;
    writing.address = 11;
    writing.systemCode = 7;
    writing.values = RowValuesText(r.list->columns, row1);
    writing.outcome = kJournalWriting;
    writing.backup = "unit-1-address-11-backup-20260504-102030.rmn";
    // A journal holding only a "writing" line for row 1 looks like a run killed during that unit's
    // write.
    QVERIFY(SaveWholeFile(dir.filePath(kBatchLogName),
                          QByteArray(kBatchLogHeader) + JournalLineBytes(writing))
                .ok);
    const QString text = "Row 1 (OwnAddress 21) was being written to the unit backed up in "
                         "unit-1-address-11-backup-20260504-102030.rmn when the run stopped: "
                         "connect that unit to finish it";

    BatchRun run(b.link);
    QStringList notices;
    connect(&run, &BatchRun::notice, this, [&](const QString& t) { notices << t; });
    // The answer is given straight from the signal, in the run's own context.
    connect(&run, &BatchRun::question, &run, [&](int slot) { run.answer(yes, slot); });
    // The first unit of the bench: unit 1 again (Yes), or unit 2 (No).
    QStringList afterUnit1;
    int firstUnit = 0;
    connect(&run, &BatchRun::unitFinished, &run, [&](const BatchUnitResult& u) {
        if (firstUnit)
            return;
        firstUnit = u.unit;
        // The texts are read right after the first unit, before stop can change them.
        afterUnit1 = run.interruptedTexts();
        run.stop();
    });
    QSignalSpy finished(&run, &BatchRun::finished);
    QVERIFY(run.start(r));
    // The notice is emitted during start, before any unit has been handled.
    QCOMPARE(notices, QStringList{text});
    QCOMPARE(run.interruptedTexts(), QStringList{text});
    QCOMPARE(run.counts().interrupted, 1);
    QVERIFY(finished.wait(5000));
    const QStringList left = textLeft ? QStringList{text} : QStringList{};
    // Answering yes makes the first unit unit 1 again and finishes the interrupted row; answering
    // no makes it unit 2, and the row keeps waiting.
    QCOMPARE(firstUnit, yes ? 1 : 2);
    QCOMPARE(afterUnit1, left);
    QCOMPARE(finished.first().first().value<BatchResult>().interrupted, left);
    QCOMPARE(run.interruptedTexts(), left);
}

void TestBatchRun::technicianControls_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("states"); // of the rows at the end
    QTest::addColumn<QString>("count");
    QTest::addColumn<QStringList>("outcomes"); // of the log's lines
    QTest::addColumn<int>("written");          // units of the bench written
    QTest::newRow("skip row 2 while unit 1 is written")
        << "skip"
        << "verified skipped verified"
        << "2 of 3 verified, 0 failed, 1 skipped"
        << QStringList{"skipped: by the technician", "verified", "verified"} << 2;
    QTest::newRow("stop while unit 2 is read")
        << "stop-reading"
        << "verified waiting waiting"
        << "1 of 3 verified, 0 failed, 1 skipped"
        << QStringList{"verified", "skipped: the run was stopped before the write"} << 1;
    QTest::newRow("stop while unit 2 is written: the write ends and is verified")
        << "stop-writing"
        << "verified verified waiting"
        << "2 of 3 verified, 0 failed" << QStringList{"verified", "verified"} << 2;
    QTest::newRow("pause after unit 1, then resume")
        << "pause"
        << "verified verified verified"
        << "3 of 3 verified, 0 failed" << QStringList{"verified", "verified", "verified"} << 3;
    QTest::newRow("a failed unit waits for the technician")
        << "confirm"
        << "verified failed verified"
        << "2 of 3 verified, 1 failed"
        << QStringList{"verified", "failed: write: ", "verified"} << 2;
}

void TestBatchRun::technicianControls() {
    QFETCH(QString, action);
    QFETCH(QString, states);
    QFETCH(QString, count);
    QFETCH(QStringList, outcomes);
    QFETCH(int, written);
    QList<BenchUnit> units = GeneratedBenchUnits(3);
    if (action == "confirm")
        units[1].fault = BenchUnit::Fault::Nak;
    Bench b(units);
    QTemporaryDir dir;
    BatchRun run(b.link);
    int answersWhilePaused = -1;
    int confirms = 0;
    connect(&run, &BatchRun::statusChanged, this, [&](const BatchStatus& s) {
        if (action == "skip" && s.step == BatchStep::Writing && s.unit == 1) {
            // Row 1 is being written by unit 1 and cannot be skipped; row 2 can, but only once.
            QVERIFY(!run.skipRow(1)); // in progress
            QVERIFY(run.skipRow(2));
            QVERIFY(!run.skipRow(2));
        } else if (action == "stop-reading" && s.step == BatchStep::Reading && s.unit == 2) {
            run.stop();
        } else if (action == "stop-writing" && s.step == BatchStep::Writing && s.unit == 2) {
            run.stop();
            // Stop during a write does not end the run at once; it finishes and verifies that
            // write first.
            QVERIFY(run.isRunning()); // the write goes on
        } else if (action == "pause" && s.step == BatchStep::LastToGo && s.unit == 1 &&
                   !run.isPaused() && answersWhilePaused < 0) {
            run.pause();
            // Held long after the next unit is on the bench: nobody asks it anything.
            QTimer::singleShot(300, &run, [&] {
                QCOMPARE(run.status().step, BatchStep::Paused);
                // Read 300 ms into the pause: the second bench unit must have had no mode entry
                // answered while the run was paused.
                answersWhilePaused = b.bench.unit(1).modeEntryAnswers();
                run.resume();
            });
        } else if (action == "confirm" && s.step == BatchStep::Confirm) {
            ++confirms;
            // The second unit refuses its write, so the run stops at Confirm with the failure
            // text.
            QVERIFY(s.text.startsWith("Failed: write: "));
            QTimer::singleShot(100, &run, [&] {
                // Still at Confirm after 100 ms, so a failure with confirmFailures set holds the
                // run until goOn is called.
                QCOMPARE(run.status().step, BatchStep::Confirm);
                run.goOn();
            });
        }
    });
    BatchRequest r = requestFor(dir.path());
    r.list = listOf("OwnAddress\n21\n22\n23\n");
    r.confirmFailures = true;
    runToEnd(run, r);
    QStringList got;
    // Row states of the whole list, in row order, as they stand after the run.
    for (BatchRowState s : run.rowStates())
        got << BatchRowStateText(s);
    QCOMPARE(got.join(' '), states);
    QCOMPARE(BatchCountText(run.counts()), count);
    const QList<QStringList> lines = logLines(dir.path());
    QCOMPARE(lines.size(), outcomes.size());
    for (int i = 0; i < lines.size(); ++i)
        QVERIFY2(lines[i][Outcome].startsWith(outcomes[i]), qPrintable(lines[i][Outcome]));
    int writes = 0;
    for (int i = 0; i < 3; ++i)
        writes += b.bench.unit(i).writesStored();
    QCOMPARE(writes, written);
    if (action == "pause")
        QCOMPARE(answersWhilePaused, 0);
    if (action == "confirm")
        QCOMPARE(confirms, 1);
    if (action == "skip") {
        // The journal names two units, and the row skipped by no unit.
        JournalRead journal;
        QString error;
        QVERIFY(ReadBatchJournal(readAll(dir.filePath(kBatchLogName)), journal, error));
        QCOMPARE(journal.lastUnit, 2);
        // The skip line carries row 2 and unit 0, since no unit stood for that row.
        QCOMPARE(journal.lines[1].row, 2);
        QCOMPARE(journal.lines[1].unit, 0);
    }
}

void TestBatchRun::journalRead_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("outcomes"); // of the lines read, "row/unit outcome"
    QTest::addColumn<int>("lastUnit");
    QTest::addColumn<bool>("cutShort");
    const QByteArray header = kBatchLogHeader;
    QTest::newRow("a unit written, one being written")
        << header + "t,1,COM1,1,,1,11,7,OwnAddress=21,writing,b1.rmn\n"
                    "t,1,COM1,1,,1,11,7,OwnAddress=21,verified,b1.rmn\n"
                    "t,1,COM1,2,SN-2,2,12,7,OwnAddress=22,writing,b2.rmn\n"
        << true << "1/1 writing, 1/1 verified, 2/2 writing" << 2 << false;
    QTest::newRow("the last line cut short by a crash")
        << header + "t,1,COM1,1,,1,11,7,OwnAddress=21,writing,b1.rmn\nt,1,COM1,1,,1,11,7,Own"
        << true << "1/1 writing" << 1 << true;
    QTest::newRow("a line with a bad number is no line")
        << header + "t,1,COM1,x,,1,11,7,,verified,b\nt,1,COM1,3,,2,,,,failed: read: x,\n"
        << true << "2/3 failed: read: x" << 3 << false;
    QTest::newRow("the log of an earlier version")
        << QByteArray(kBatchLogHeaderV1) +
               "t,COM1,1,11,7,OwnAddress=21,verified,b1.rmn\n"
               "t,COM1,2,,,OwnAddress=22,skipped: by the technician,\n"
               "t,COM1,3,13,7,OwnAddress=23,failed: write: x,b3.rmn\n"
        << true << "1/1 verified, 2/0 skipped: by the technician, 3/2 failed: write: x" << 2
        << false;
    // Text that does not start with a journal header is refused and sets an error.
    QTest::newRow("no log") << QByteArray("OwnAddress\n21\n") << false << "" << 0 << false;
}

// The journal as a resumed run reads it: its lines, the units it names, a crash's cut line.
void TestBatchRun::journalRead() {
    QFETCH(QByteArray, text);
    QFETCH(bool, ok);
    QFETCH(QString, outcomes);
    QFETCH(int, lastUnit);
    QFETCH(bool, cutShort);
    JournalRead journal;
    QString error;
    QCOMPARE(ReadBatchJournal(text, journal, error), ok);
    // An error text is given exactly when reading fails.
    QCOMPARE(error.isEmpty(), ok);
    QStringList got;
    for (const JournalLine& l : journal.lines)
        got << QStringLiteral("%1/%2 %3").arg(l.row).arg(l.unit).arg(l.outcome);
    QCOMPARE(got.join(", "), outcomes);
    QCOMPARE(journal.lastUnit, lastUnit);
    QCOMPARE(journal.cutShort, cutShort);
    // What is read is what was written.
    for (const JournalLine& l : journal.lines) {
        JournalRead again;
        // Every line read is written out again and read back, and outcome, values and label must
        // survive unchanged.
        QVERIFY(ReadBatchJournal(QByteArray(kBatchLogHeader) + JournalLineBytes(l), again, error));
        QCOMPARE(again.lines.size(), 1);
        QCOMPARE(again.lines[0].outcome, l.outcome);
        QCOMPARE(again.lines[0].values, l.values);
        QCOMPARE(again.lines[0].label, l.label);
    }
}

QTEST_GUILESS_MAIN(TestBatchRun)
#include "tst_batchrun.moc"
