// knet7ctl batch where a technician's bench goes wrong, end to end against knet7-sim
// benches on pseudo-terminals: units that all hold the same configuration, a unit that
// stays on the line, the program killed at each step of a unit and the run resumed, a list
// edited between a stop and the resume, two runs on one folder, a key in the unit list.
// Each unit's bytes as it heard them tell that no unit got a second row and no row reached
// two units.

#include "files/rmnfile.h"
#include "files/safefile.h"
#include "jobs/batchjournal.h"
#include "link/configframes.h"
#include "profile/unitlist.h"
#include "programs.h"
#include "sim/unitbench.h"
#include "unusablepaths.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/stat.h>

using namespace knet7;

namespace {

const QString kTemplate = QStringLiteral(KNET7_TEST_DATA_DIR "/modbus_master.rmn");

// Short ticks (eight quiet ones, 80 ms, tell a unit gone), and no-answer waits long enough
// for a kill to find the program waiting.
const QStringList kTiming = {"--test-entry-ticks", "5,10", "--test-timeouts", "10000,10000"};

// The bench: the next unit well after the run can see the last one gone.
QStringList bench(const QStringList& units, const QString& received) {
    return units + QStringList{"--connect-ms", "400", "--quiet-ms", "100", "--received-dir",
                               received};
}

// knet7ctl batch in the background; what it prints is gathered as it comes.
class Batch {
public:
    Batch(const QStringList& args, const QByteArray& input = {}) {
        process_.setInputChannelMode(QProcess::ManagedInputChannel);
        process_.setProcessEnvironment(testEnvironment());
        QObject::connect(&process_, &QProcess::readyReadStandardOutput, &process_,
                         [this] { out += QString::fromLocal8Bit(process_.readAllStandardOutput()); });
        QObject::connect(&process_, &QProcess::readyReadStandardError, &process_,
                         [this] { err += QString::fromLocal8Bit(process_.readAllStandardError()); });
        process_.start(kCtl, QStringList{"--trace", "batch"} + args);
        process_.waitForStarted(5000);
        if (!input.isEmpty())
            process_.write(input);
    }
    ~Batch() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }
    // Until stderr holds `text` `times` times.
    bool waitForErr(const QString& text, int times = 1, int ms = 20000) {
        QElapsedTimer clock;
        clock.start();
        while (err.count(text) < times && clock.elapsed() < ms &&
               process_.state() != QProcess::NotRunning)
            QTest::qWait(5);
        return err.count(text) >= times;
    }
    int finish(int ms = 60000) {
        if (!process_.waitForFinished(ms)) {
            process_.kill();
            process_.waitForFinished(5000);
            return -1;
        }
        QTest::qWait(0);
        out += QString::fromLocal8Bit(process_.readAllStandardOutput());
        err += QString::fromLocal8Bit(process_.readAllStandardError());
        return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -9;
    }
    void signal(int number) { ::kill(pid_t(process_.processId()), number); }
    qint64 pid() const { return process_.processId(); }
    // The unit lines of stdout.
    QStringList units() const {
        QStringList lines;
        for (const QString& l : out.split('\n'))
            if (l.startsWith("Unit "))
                lines << l;
        return lines;
    }

    QString out;
    QString err;

private:
    QProcess process_;
};

// The configuration of row `values` of a list whose header is `columns`.
UnitConfig rowConfig(const QStringList& columns, const QStringList& values) {
    const RmnOpenResult t = OpenRmnFile(kTemplate);
    const auto unit = UnitFromRow(UnitConfigFromRecord(t.record), columns, values);
    if (!std::holds_alternative<UnitConfig>(unit))
        qFatal("row refused");
    return std::get<UnitConfig>(unit);
}

// The write frames that give a unit own address `address` (the template's other values).
QByteArray writeOf(int address) {
    const UnitConfig u = rowConfig({"OwnAddress"}, {QString::number(address)});
    const RmnOpenResult t = OpenRmnFile(kTemplate);
    return BuildConfigFrames(PackedForWrite(RecordFromUnitConfig(u).paramBlock),
                             t.record.routingTable.usedPrefixBytes())
        .join();
}

// The own addresses written to unit `unit` (1-based) of a bench, in order.
QList<int> writtenTo(const QString& received, int unit, const QList<int>& candidates) {
    const QByteArray heard = readAll(received + QStringLiteral("/unit-%1.bin").arg(unit));
    QList<std::pair<qsizetype, int>> found;
    for (int address : candidates)
        for (qsizetype at = heard.indexOf(writeOf(address)); at >= 0;
             at = heard.indexOf(writeOf(address), at + 1))
            found << std::pair{at, address};
    std::sort(found.begin(), found.end());
    QList<int> addresses;
    for (const auto& f : found)
        addresses << f.second;
    return addresses;
}

JournalRead journalOf(const QString& runDir) {
    JournalRead j;
    QString error;
    if (!ReadBatchJournal(readAll(runDir + "/" + kBatchLogName), j, error))
        qWarning("%s", qPrintable(error));
    return j;
}

struct Folder {
    QTemporaryDir dir;
    QString list = dir.filePath("units.csv");
    QString run = dir.filePath("run");
    QString received = dir.filePath("received");
    Folder() { QDir().mkpath(received); }
    QStringList args(const QString& port) const {
        return QStringList{kTemplate, "--units", list, "--dir", run, "--port", port} + kTiming;
    }
};

} // namespace

class TestBatchFaults : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void identicalUnits_data();
    void identicalUnits();
    void unitThatStays_data();
    void unitThatStays();
    void verifiedUnitStillOnTheLineAtResume();
    void killedAtEachStep_data();
    void killedAtEachStep();
    void listEditedBeforeResume_data();
    void listEditedBeforeResume();
    void oneRunPerFolder();
    void keysNeverShown();
};

void TestBatchFaults::identicalUnits_data() {
    QTest::addColumn<QStringList>("how");
    QTest::addColumn<QByteArray>("input");
    QTest::newRow("unattended") << QStringList{"--no-prompt"} << QByteArray();
    QTest::newRow("Enter after each unit") << QStringList() << QByteArray("\n\n\n");
}

// Three units new from the factory hold the same configuration: each is written once,
// with its own row.
void TestBatchFaults::identicalUnits() {
    QFETCH(QStringList, how);
    QFETCH(QByteArray, input);
    Folder f;
    QVERIFY(SaveWholeFile(f.list, "OwnAddress\n21\n22\n23\n").ok);
    {
        Simulator sim(bench({"--unit", kTemplate, "--unit", kTemplate, "--unit", kTemplate},
                            f.received));
        Batch run(f.args(sim.path()) + how, input);
        QCOMPARE(run.finish(), 0);
        QCOMPARE(run.units().size(), 3);
        for (int k = 1; k <= 3; ++k)
            QVERIFY2(run.units()[k - 1].startsWith(
                         QStringLiteral("Unit %1: row %1, address 1 system code 1, "
                                        "OwnAddress=%2, verified")
                             .arg(k)
                             .arg(20 + k)),
                     qPrintable(run.units()[k - 1]));
    }
    for (int k = 1; k <= 3; ++k)
        QCOMPARE(writtenTo(f.received, k, {21, 22, 23}), QList<int>{20 + k});
}

void TestBatchFaults::unitThatStays_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("outcome");
    QTest::newRow("verified") << "" << "verified";
    QTest::newRow("read back other than written")
        << "1=differ" << "failed: read-back differs: Page 2: Own Address: 21 -> 22";
}

// A unit that is never taken off the line, verified or not: it is never written again,
// and the run says why it waits.
void TestBatchFaults::unitThatStays() {
    QFETCH(QString, fault);
    QFETCH(QString, outcome);
    Folder f;
    QVERIFY(SaveWholeFile(f.list, "OwnAddress\n21\n22\n23\n").ok);
    QStringList units = {"--units", "3", "--unit-fault", "1=stays"};
    if (!fault.isEmpty())
        units << "--unit-fault" << fault;
    {
        Simulator sim(bench(units, f.received));
        Batch run(f.args(sim.path()) + QStringList{"--no-prompt"});
        QVERIFY2(run.waitForErr("Unit 1 is still connected: disconnect it"), qPrintable(run.err));
        QTest::qWait(300);
        // Ctrl-C ends the run between units.
        run.signal(SIGINT);
        QCOMPARE(run.finish(), 1);
        QCOMPARE(run.units().size(), 1);
        QVERIFY2(run.units()[0].contains(outcome), qPrintable(run.units()[0]));
        QVERIFY2(run.out.contains("\nStopped: "), qPrintable(run.out));
    }
    QCOMPARE(writtenTo(f.received, 1, {21, 22, 23}), QList<int>{21});
    const JournalRead j = journalOf(f.run);
    QCOMPARE(j.lines.size(), 2);
    QVERIFY(j.lines[0].writing());
    QVERIFY2(j.lines[1].outcome.startsWith(outcome), qPrintable(j.lines[1].outcome));
}

// Stopped after unit 1 and resumed while that unit is still on the line: the unit is
// known by what it holds, whatever form the list gives its address in ("021").
void TestBatchFaults::verifiedUnitStillOnTheLineAtResume() {
    Folder f;
    QVERIFY(SaveWholeFile(f.list, "OwnAddress\n021\n022\n").ok);
    {
        Simulator sim(bench({"--units", "2", "--unit-fault", "1=stays", "--stay-ms", "1500"},
                            f.received));
        Batch first(f.args(sim.path()), "q\n");
        QCOMPARE(first.finish(), 1);
        QCOMPARE(first.units().size(), 1);

        Batch resumed(f.args(sim.path()) + QStringList{"--resume", "--no-prompt"});
        QCOMPARE(resumed.finish(), 0);
        QVERIFY2(resumed.err.contains(
                     "The unit of row 1 (OwnAddress 21) is verified already — disconnect it"),
                 qPrintable(resumed.err));
        QCOMPARE(resumed.units().size(), 1);
        QVERIFY2(resumed.units()[0].startsWith("Unit 2: row 2, address 12"),
                 qPrintable(resumed.units()[0]));
    }
    QCOMPARE(writtenTo(f.received, 1, {21, 22}), QList<int>{21});
    QCOMPARE(writtenTo(f.received, 2, {21, 22}), QList<int>{22});
}

void TestBatchFaults::killedAtEachStep_data() {
    QTest::addColumn<QString>("fault");      // how unit 1 of the first bench holds the run
    QTest::addColumn<QString>("killAfter");  // what the trace shows when the kill comes
    QTest::addColumn<int>("times");          // ... that many times
    QTest::addColumn<bool>("writing");       // the journal's last line is "writing"
    QTest::addColumn<bool>("holdsRow");      // unit 1 holds row 1 whole at the resume
    QTest::addColumn<QByteArray>("answers"); // the technician's (empty: --no-prompt)
    QTest::addColumn<int>("exitCode");
    // What units 1, 2, 3 of the resumed bench got written.
    QTest::addColumn<QList<QList<int>>>("written");
    QTest::newRow("during the backup read")
        << "hold-read" << "read request" << 1 << false << false << QByteArray() << 0
        << QList<QList<int>>{{21}, {22}, {23}};
    QTest::newRow("during the write (unplugged), unattended: row 1 stays reserved")
        << "gone" << "write frame 1/1" << 1 << true << false << QByteArray() << 3
        << QList<QList<int>>{{22}, {23}, {}};
    QTest::newRow("during the write (unplugged), the technician says it is that unit")
        << "gone" << "write frame 1/1" << 1 << true << false << QByteArray("y\n\n\n") << 0
        << QList<QList<int>>{{21}, {22}, {23}};
    QTest::newRow("during the write (unplugged), the technician says it is another unit")
        << "gone" << "write frame 1/1" << 1 << true << false << QByteArray("n\n\nn\nq\n") << 3
        << QList<QList<int>>{{22}, {23}, {}};
    QTest::newRow("written, its acknowledge not yet back")
        << "hold-written" << "write frame 1/1" << 1 << true << true << QByteArray() << 0
        << QList<QList<int>>{{}, {22}, {23}};
    QTest::newRow("during the read-back")
        << "hold-readback" << "read request" << 2 << true << true << QByteArray() << 0
        << QList<QList<int>>{{}, {22}, {23}};
}

// kill -9 at each step of unit 1, then --resume with unit 1 connected again: the journal
// tells whether unit 1 may hold (part of) row 1; no row reaches two units, and a row left
// unfinished is named and keeps the exit status from 0.
void TestBatchFaults::killedAtEachStep() {
    QFETCH(QString, fault);
    QFETCH(QString, killAfter);
    QFETCH(int, times);
    QFETCH(bool, writing);
    QFETCH(bool, holdsRow);
    QFETCH(QByteArray, answers);
    QFETCH(int, exitCode);
    QFETCH(QList<QList<int>>, written);
    Folder f;
    QVERIFY(SaveWholeFile(f.list, "OwnAddress\n21\n22\n23\n").ok);
    {
        Simulator sim(bench({"--units", "3", "--unit-fault", "1=" + fault}, f.received));
        Batch run(f.args(sim.path()) + QStringList{"--no-prompt"});
        QVERIFY2(run.waitForErr("sent      " + killAfter, times), qPrintable(run.err));
        if (fault == "hold-written")
            QTest::qWait(300); // the unit stores the write
        run.signal(SIGKILL);
        QCOMPARE(run.finish(), -9);
    }
    JournalRead j = journalOf(f.run);
    QCOMPARE(!j.lines.isEmpty() && j.lines.back().writing(), writing);
    QVERIFY(QFileInfo::exists(f.run + "/batch.lock")); // the dead run's lock stays behind

    // Unit 1 connected again, as the kill left it, then two units new from the factory.
    QString first = f.dir.filePath("first.rmn");
    RmnRecord unit1 = OpenRmnFile(kTemplate).record;
    unit1.paramBlock = GeneratedBenchUnits(1).first().paramBlock;
    if (holdsRow)
        unit1.paramBlock = RecordFromUnitConfig(rowConfig({"OwnAddress"}, {"21"})).paramBlock;
    QVERIFY(SaveRmnFile(first, unit1).ok);
    const QString received = f.dir.filePath("received-again");
    QVERIFY(QDir().mkpath(received));
    {
        Simulator sim(bench({"--unit", first, "--unit", kTemplate, "--unit", kTemplate},
                            received));
        Batch run(f.args(sim.path()) +
                      (answers.isEmpty() ? QStringList{"--resume", "--no-prompt"}
                                         : QStringList{"--resume"}),
                  answers);
        QCOMPARE(run.finish(), exitCode);
        const QString interrupted = "Row 1 (OwnAddress 21) was being written to the unit backed "
                                    "up in unit-1-address-11-backup-";
        // Named at the start (stderr) when the run begins with it.
        QCOMPARE(run.err.contains(interrupted), writing);
        // And at the end (stdout) when it is still left.
        QCOMPARE(run.out.contains(interrupted), exitCode == 3);
        if (holdsRow)
            QVERIFY2(run.units()[0].startsWith("Unit 1: row 1, address 21 system code 1, "
                                               "OwnAddress=21, verified (its write had ended "
                                               "before the run stopped)"),
                     qPrintable(run.out));
        if (!answers.isEmpty() && writing)
            QVERIFY2(run.err.contains("Is this the unit that was being written when the run "
                                      "stopped? Row 1 (OwnAddress 21)"),
                     qPrintable(run.err));
    }
    for (int k = 1; k <= 3; ++k)
        QCOMPARE(writtenTo(received, k, {21, 22, 23}), written[k - 1]);
    // Every row is in the journal once as verified at most.
    j = journalOf(f.run);
    QSet<int> verified;
    for (const JournalLine& l : j.lines)
        if (l.verified())
            QVERIFY2(!std::exchange(verified, verified + QSet<int>{l.row}).contains(l.row),
                     qPrintable(QString::number(l.row)));
}

void TestBatchFaults::listEditedBeforeResume_data() {
    QTest::addColumn<QByteArray>("edited");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("said");
    QTest::newRow("a row inserted at the top")
        << QByteArray("OwnAddress\n20\n21\n22\n23\n") << 1
        << "row 1 of the unit list differs from the run's log (the log: OwnAddress=21; the "
           "list: OwnAddress=20): a list edited since the run began cannot be resumed";
    QTest::newRow("the same values written otherwise")
        << QByteArray("OwnAddress\n021\n 22\n23\n") << 0 << "";
}

// A list edited between a stop and the resume is refused before any byte leaves, unless
// its rows give the same values.
void TestBatchFaults::listEditedBeforeResume() {
    QFETCH(QByteArray, edited);
    QFETCH(int, exitCode);
    QFETCH(QString, said);
    Folder f;
    QVERIFY(SaveWholeFile(f.list, "OwnAddress\n21\n22\n23\n").ok);
    {
        Simulator sim(bench({"--units", "3"}, f.received));
        Batch first(f.args(sim.path()), "q\n");
        QCOMPARE(first.finish(), 1);
        QVERIFY(SaveWholeFile(f.list, edited).ok);
        Batch resumed(f.args(sim.path()) + QStringList{"--resume", "--no-prompt"});
        QCOMPARE(resumed.finish(), exitCode);
        QVERIFY2(resumed.err.contains(said), qPrintable(resumed.err));
        if (exitCode == 1)
            QVERIFY(!resumed.err.contains("sent "));
    }
    QCOMPARE(writtenTo(f.received, 1, {20, 21, 22, 23}), QList<int>{21});
}

// A second run on a folder another run works in is refused, naming the folder and the
// process; a run's own stop frees the folder.
void TestBatchFaults::oneRunPerFolder() {
    Folder f;
    QVERIFY(SaveWholeFile(f.list, "OwnAddress\n21\n").ok);
    Simulator sim({"--units", "1", "--connect-ms", "600000"});
    Batch first(f.args(sim.path()) + QStringList{"--no-prompt"});
    QVERIFY(first.waitForErr("sent      mode entry"));
    for (const QStringList& how : {QStringList{"--resume"}, QStringList()}) {
        const Run second =
            runProgram(kCtl, QStringList{"batch"} + f.args(sim.path()) + how + QStringList{"--no-prompt"});
        QCOMPARE(second.exitCode, 1);
        QVERIFY2(second.err.contains(f.run + ": another run works in this folder: knet7ctl, "
                                             "process " +
                                     QString::number(first.pid())),
                 qPrintable(second.err));
    }
    first.signal(SIGINT);
    QCOMPARE(first.finish(), 1);
    QVERIFY(!QFileInfo::exists(f.run + "/batch.lock"));
}

// A key in the unit list is written to the unit and nowhere else: not on stdout, not in the
// journal, not by --check; the run's folder and its files are the owner's only.
void TestBatchFaults::keysNeverShown() {
    Folder f;
    const QString key = "112233445566778899AABBCCDDEEFF11";
    QVERIFY(SaveWholeFile(f.list, "OwnAddress,AesEnabled,AesKey\n21,true," + key.toLatin1() + "\n")
                .ok);
    const Run check = knet7ctl({"batch", "--check", kTemplate, "--units", f.list});
    QCOMPARE(check.exitCode, 0);
    QVERIFY2(check.out.contains("  AesKey: set (template: set, another one)\n"),
             qPrintable(check.out));
    {
        Simulator sim(bench({"--units", "1"}, f.received));
        Batch run(f.args(sim.path()) + QStringList{"--no-prompt"});
        QCOMPARE(run.finish(), 0);
        QVERIFY2(run.units()[0].contains("AesKey=set #"), qPrintable(run.out));
        for (const QString& text : {check.out, check.err, run.out, run.err})
            QVERIFY(!text.contains(key, Qt::CaseInsensitive));
    }
    const QByteArray log = readAll(f.run + "/" + kBatchLogName);
    QVERIFY(log.contains("AesKey=set #"));
    QVERIFY(!log.toUpper().contains(key.toLatin1()));
    // What the template sends with the key: the unit has it.
    QVERIFY(readAll(f.received + "/unit-1.bin").contains(QByteArray::fromHex(key.toLatin1())));
    struct stat st {};
    QCOMPARE(::stat(QFile::encodeName(f.run).constData(), &st), 0);
    QCOMPARE(st.st_mode & 0777, 0700u);
    for (const QFileInfo& file : QDir(f.run).entryInfoList(QDir::Files)) {
        QCOMPARE(::stat(QFile::encodeName(file.filePath()).constData(), &st), 0);
        QVERIFY2((st.st_mode & 0077) == 0, qPrintable(file.fileName()));
    }
}

QTEST_GUILESS_MAIN(TestBatchFaults)
#include "tst_batchfaults.moc"
