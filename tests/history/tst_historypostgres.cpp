// The shared history on a real PostgreSQL server the fixture starts: the schema made once
// by programs starting together, records coming back whole, the recorder keeping on this
// PC what the server cannot take while it is down and sending it once it is back (nothing
// lost, nothing twice), and knet7ctl batch runs recording into it at once, the server
// stopped and started again in the middle of one.
//
// Without PostgreSQL's programs every test fails: CI installs them.

#include "files/rmnfile.h"
#include "files/safefile.h"
#include "history/historyrecorder.h"
#include "history/historystore.h"
#include "postgresserver.h"
#include "programs.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSet>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace knet7;

namespace {

// Every sample and every batch run starts from this configuration, which lives in the test data
// folder set at build time.
const QString kTemplate = QStringLiteral(KNET7_TEST_DATA_DIR "/modbus_master.rmn");

// A URL that does not parse aborts the whole process, test and writer process alike. `localFile`
// is the file where records are kept while the server is down; an empty path is passed where that
// does not matter.
HistoryLocation sharedAt(const QString& url, const QString& localFile) {
    HistoryLocationChoice c = ParseHistoryLocation(url);
    if (!c.location)
        qFatal("%s", qPrintable(c.error));
    c.location->sqlitePath = localFile;
    return *c.location;
}

// Builds a record at 08:00 UTC plus `minutes` (60 gives 09:00), with the own address written into
// the template's parameter block. `image` comes from the changed block and `previous` from the
// untouched template. `ownAddress` and `systemCode` repeat the block's values.
HistoryRecord sample(const QString& id, int minutes, int address, const QString& label = {}) {
    HistoryRecord r;
    r.id = id;
    r.time = QDateTime(QDate(2026, 5, 20), QTime(8, 0), Qt::UTC).addSecs(60 * minutes);
    r.station = "bench-1";
    r.user = "anna";
    r.program = "knet7ctl";
    r.programVersion = "0.1.0";
    r.port = "COM1";
    r.action = HistoryAction::Write;
    r.outcome = historyoutcome::Success;
    r.message = "Configuration successfully written";
    r.model = "Lumet";
    r.label = label;
    RmnRecord config = OpenRmnFile(kTemplate).record;
    ConfigModel m;
    UnpackParamBlock(config.paramBlock, m);
    // The address goes through quint8, so only 0 to 255 survive; the writers pass `i % 256` for
    // that reason.
    m.OwnAddress = quint8(address);
    PackParamBlock(m, config.paramBlock);
    r.image = MakeHistoryImage(config, false);
    r.previous = MakeHistoryImage(OpenRmnFile(kTemplate).record, true);
    r.ownAddress = address;
    r.systemCode = m.SystemCode;
    return r;
}

// Ids in the order `find` returns them; the tests expect the newest first. An error is only warned
// about, so a failed query shows up as a short or empty list in the comparison.
QStringList idsIn(HistoryStore& store, const HistoryQuery& query = {}) {
    QString error;
    QStringList ids;
    for (const HistoryRecord& r : store.find(query, error))
        ids << r.id;
    if (!error.isEmpty())
        qWarning("%s", qPrintable(error));
    return ids;
}

// A writer process: opens the shared store named by `url` and adds `count` records.
int writeRecords(const QString& url, const QString& tag, int count) {
    QString error;
    auto store = HistoryStore::open(sharedAt(url, QString()), error);
    if (!store) {
        qWarning("%s", qPrintable(error));
        return 1;
    }
    for (int i = 0; i < count; ++i)
        if (!store->add(sample(QStringLiteral("%1-%2").arg(tag).arg(i), i, i % 256), error)) {
            qWarning("%s", qPrintable(error));
            return 1;
        }
    return 0;
}

// knet7ctl batch on a bench of `units` units, recording into `url`, from a home of its own.
class BatchRun {
public:
    // Each run gets its own simulator, home and data folder, so its local history file
    // (home/data/knet7-configurator/history.sqlite) is its own. The process starts at once against
    // the simulator's port.
    BatchRun(const QString& url, const QString& home, const QString& runDir, int units,
             const QString& connectMs)
        : sim_(
              {"--units", QString::number(units), "--connect-ms", connectMs, "--quiet-ms", "100"}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("KNET7_HISTORY", url);
        env.insert("HOME", home);
        env.insert("XDG_DATA_HOME", home + "/data");
        process_.setProcessEnvironment(env);
        process_.start(kCtl, {"batch", kTemplate, "--dir", runDir, "--no-prompt", "--count",
                              QString::number(units), "--port", sim_.path(), "--test-entry-ticks",
                              "5,10", "--test-timeouts", "1000,500"});
    }
    // Judged by the simulator's port alone; it says nothing about the process itself.
    bool started() const { return !sim_.path().isEmpty(); }
    // Waits until the run printed `units` unit lines.
    bool waitForUnits(int units, int ms = 60000) {
        QElapsedTimer clock;
        clock.start();
        // Unit lines are counted as "\nUnit " plus one when the output begins with "Unit ", so the
        // first line counts too: "Unit 1…\nUnit 2…" gives 1 + 1 = 2.
        while (out_.count("\nUnit ") + out_.startsWith("Unit ") < units) {
            // Gives up on the time limit, or once the process has ended without printing enough
            // lines.
            if (clock.elapsed() > ms || process_.state() == QProcess::NotRunning)
                return false;
            process_.waitForReadyRead(200);
            out_ += QString::fromLocal8Bit(process_.readAllStandardOutput());
        }
        return true;
    }
    int finish() {
        process_.waitForFinished(120000);
        out_ += QString::fromLocal8Bit(process_.readAllStandardOutput());
        err_ = QString::fromLocal8Bit(process_.readAllStandardError());
        // A crash gives -1, so it never looks like a successful exit code.
        return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
    }
    const QString& out() const { return out_; }
    const QString& err() const { return err_; }

private:
    // Members are built in declaration order, so the simulator and its port exist before the
    // constructor body starts the process.
    Simulator sim_;
    QProcess process_;
    QString out_;
    QString err_;
};

} // namespace

class TestHistoryPostgres : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void schemaMadeOnceByProgramsStartingTogether();
    void recordComesBackWhole();
    void listings();
    void serverDownKeptOnThisPcSentOnce();
    void keptRecordsSentAtTheNextStart();
    void twoBatchRunsAtOnce();
    void serverStoppedMidRun();

private:
    std::unique_ptr<PostgresServer> server_;
    // Counts the databases made so far, giving the names history1, history2 and so on.
    int databases_ = 0;
    // A database of its own for each test.
    QString freshDatabase() {
        const QString name = QStringLiteral("history%1").arg(++databases_);
        // Only warned about; the URL is returned anyway, so a missing database shows up when the
        // store is opened.
        if (!server_->createDatabase(name))
            qWarning("%s", qPrintable(server_->error()));
        return server_->url(name);
    }
};

void TestHistoryPostgres::initTestCase() {
    // The driver is checked before the server starts, so a missing plugin fails with its own
    // message.
    QVERIFY2(QSqlDatabase::isDriverAvailable("QPSQL"),
             "Qt's PostgreSQL driver is not installed (Debian: libqt6sql6-psql)");
    server_ = std::make_unique<PostgresServer>();
    QVERIFY2(server_->isRunning(), qPrintable(server_->error()));
}

// Four copies of this test program, in writer mode, open the same fresh database at once and add
// 60 records each. The schema must come out at the current version, and all 240 ids must arrive
// with none missing or repeated.
void TestHistoryPostgres::schemaMadeOnceByProgramsStartingTogether() {
    const QString url = freshDatabase();
    std::vector<std::unique_ptr<QProcess>> writers;
    for (int w = 0; w < 4; ++w) {
        auto p = std::make_unique<QProcess>();
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(QCoreApplication::applicationFilePath(),
                 {"--write-records", url, QStringLiteral("w%1").arg(w), "60"});
        writers.push_back(std::move(p));
    }
    for (auto& p : writers) {
        QVERIFY(p->waitForFinished(60000));
        QCOMPARE(p->exitCode(), 0);
    }
    QString error;
    auto store = HistoryStore::open(sharedAt(url, {}), error);
    QVERIFY2(store, qPrintable(error));
    QCOMPARE(store->schemaVersion(), kHistorySchemaVersion);
    const QStringList ids = idsIn(*store);
    QCOMPARE(ids.size(), 240);
    QCOMPARE(QSet<QString>(ids.begin(), ids.end()).size(), 240);
}

void TestHistoryPostgres::recordComesBackWhole() {
    QString error;
    auto store = HistoryStore::open(sharedAt(freshDatabase(), {}), error);
    QVERIFY2(store, qPrintable(error));
    QVERIFY(store->isShared());
    // The full record has every optional field set, and a message with quotes, commas, a newline
    // and a backslash. The bare one has no images and -1 for both address fields.
    HistoryRecord full = sample(NewHistoryId(), 1, 7, "SN 0042");
    full.run = "/srv/runs/may";
    full.row = 3;
    full.runUnit = 5;
    full.summary = "to 12; sent 2, answered 2";
    full.message = "quoted \"text\", comma, and a\nline, and 'single' quotes and \\ too";
    full.portStableName = "/dev/serial/by-id/usb-FTDI";
    HistoryRecord bare = sample(NewHistoryId(), 2, 0);
    bare.image.reset();
    bare.previous.reset();
    bare.ownAddress = bare.systemCode = -1;
    QVERIFY2(store->add(full, error), qPrintable(error));
    QVERIFY2(store->add(bare, error), qPrintable(error));
    // Adding the same id again must not make a second row.
    QVERIFY2(store->add(full, error), qPrintable(error)); // kept once
    HistoryQuery all;
    all.withImages = true;
    const QList<HistoryRecord> found = store->find(all, error);
    QCOMPARE(found.size(), 2);
    QCOMPARE(found[0], bare);
    QCOMPARE(found[1], full);
    // The first eight characters of the id, upper-cased, still find the record.
    QCOMPARE(store->findId(full.id.left(8).toUpper(), error)->id, full.id);
}

void TestHistoryPostgres::listings() {
    QString error;
    auto store = HistoryStore::open(sharedAt(freshDatabase(), {}), error);
    QVERIFY2(store, qPrintable(error));
    QVERIFY(store->add(sample("a", 0, 7, "SN-0042"), error));
    QVERIFY(store->add(sample("b", 60, 8, "100%"), error));
    QVERIFY(store->add(sample("c", 120, 7, "sn-0043"), error));
    HistoryQuery q;
    q.ownAddress = 7;
    // Address 7 matches a and c, newest first.
    QCOMPARE(idsIn(*store, q), QStringList({"c", "a"}));
    q = {};
    q.label = "SN-00";
    // "SN-00" matches "SN-0042" and "sn-0043" regardless of case. "%" matches only "100%", so it
    // is taken as a plain character.
    QCOMPARE(idsIn(*store, q), QStringList({"c", "a"}));
    q.label = "%";
    QCOMPARE(idsIn(*store, q), QStringList({"b"}));
    q = {};
    // From 08:30, b (09:00) and c (10:00) qualify; a limit of 1 keeps only the newest, c.
    q.since = QDateTime(QDate(2026, 5, 20), QTime(8, 30), Qt::UTC);
    q.limit = 1;
    QCOMPARE(idsIn(*store, q), QStringList({"c"}));
}

void TestHistoryPostgres::serverDownKeptOnThisPcSentOnce() {
    QTemporaryDir here;
    const QString url = freshDatabase();
    const HistoryLocation location = sharedAt(url, here.filePath("history.sqlite"));
    QStringList notices;
    HistoryRecorder recorder(location);
    connect(&recorder, &HistoryRecorder::notice, this, [&](const QString& t) { notices << t; });
    QSignalSpy recorded(&recorder, &HistoryRecorder::recorded);
    for (int i = 0; i < 3; ++i)
        recorder.record(sample(QStringLiteral("up-%1").arg(i), i, i));
    recorder.flush();
    // While the server is up, records go straight to it and nothing is announced.
    QCOMPARE(notices, QStringList());

    QVERIFY2(server_->stop(), qPrintable(server_->error()));
    for (int i = 0; i < 3; ++i)
        recorder.record(sample(QStringLiteral("down-%1").arg(i), 10 + i, i));
    recorder.flush();
    // Three failed records give a single notice, not one each.
    QCOMPARE(notices.size(), 1); // said once
    QVERIFY2(notices[0].startsWith("history: the shared store " + url + " cannot be reached: "),
             qPrintable(notices[0]));
    QVERIFY2(notices[0].endsWith("; kept on this PC"), qPrintable(notices[0]));
    // `recorded` fires for all six, including the three kept locally.
    QCOMPARE(recorded.size(), 6);
    {
        QString error;
        auto local = HistoryStore::openLocal(location.sqlitePath, error);
        QCOMPARE(local->keptCount(url), 3);
    }

    QVERIFY2(server_->start(), qPrintable(server_->error()));
    // The next record after the restart sends the three kept ones too.
    recorder.record(sample("back", 20, 9));
    recorder.flush();
    QString error;
    auto shared = HistoryStore::open(location, error);
    QVERIFY2(shared, qPrintable(error));
    QStringList ids = idsIn(*shared);
    // All seven arrive once each, newest first.
    QCOMPARE(ids, QStringList({"back", "down-2", "down-1", "down-0", "up-2", "up-1", "up-0"}));
    auto local = HistoryStore::openLocal(location.sqlitePath, error);
    QCOMPARE(local->keptCount(url), 0);
    // The last notice reports how many kept records were sent.
    QVERIFY2(notices.last().startsWith("history: 3 record(s) kept on this PC sent to "),
             qPrintable(notices.last()));
    // What the local file kept stays out of its own history.
    QCOMPARE(idsIn(*local), QStringList());
}

void TestHistoryPostgres::keptRecordsSentAtTheNextStart() {
    QTemporaryDir here;
    const QString url = freshDatabase();
    const HistoryLocation location = sharedAt(url, here.filePath("history.sqlite"));
    QString error;
    {
        // The store was made; the server goes before the next records.
        auto made = HistoryStore::open(location, error);
        QVERIFY2(made, qPrintable(error));
    }
    QVERIFY(server_->stop());
    {
        // The recorder is destroyed without a flush while the server is down; the two records must
        // still end up kept in the local file.
        HistoryRecorder recorder(location);
        recorder.record(sample("kept-1", 1, 1));
        recorder.record(sample("kept-2", 2, 2));
    }
    QVERIFY(server_->start());
    {
        // A program starts and records nothing: what waits is sent.
        HistoryRecorder recorder(location);
        // A recorder that records nothing still sends what is waiting once it is flushed.
        recorder.flush();
    }
    auto shared = HistoryStore::open(location, error);
    QVERIFY2(shared, qPrintable(error));
    QCOMPARE(idsIn(*shared), QStringList({"kept-2", "kept-1"}));
}

// Two runs with separate homes and run folders record into one database at the same time.
void TestHistoryPostgres::twoBatchRunsAtOnce() {
    QTemporaryDir home;
    const QString url = freshDatabase();
    BatchRun first(url, home.filePath("a"), home.filePath("run-a"), 3, "300");
    BatchRun second(url, home.filePath("b"), home.filePath("run-b"), 3, "300");
    QVERIFY(first.started() && second.started());
    QCOMPARE(first.finish(), 0);
    QCOMPARE(second.finish(), 0);
    // Only the first run's error output is checked for history notices.
    QVERIFY2(!first.err().contains("history:"), qPrintable(first.err()));
    QString error;
    auto store = HistoryStore::open(sharedAt(url, {}), error);
    QVERIFY2(store, qPrintable(error));
    const QList<HistoryRecord> records = store->find({}, error);
    QCOMPARE(records.size(), 6);
    QMap<QString, QList<int>> units;
    for (const HistoryRecord& r : records) {
        QCOMPARE(r.action, HistoryAction::Batch);
        QCOMPARE(r.outcome, historyoutcome::Success);
        units[r.run] << r.runUnit;
    }
    // Records are grouped by run folder; QMap sorts its keys, so run-a comes before run-b.
    QCOMPARE(units.keys(), QStringList({home.filePath("run-a"), home.filePath("run-b")}));
    for (QList<int>& u : units) {
        std::sort(u.begin(), u.end());
        // Each run recorded its units 1 to 3, once each.
        QCOMPARE(u, QList<int>({1, 2, 3}));
    }
}

void TestHistoryPostgres::serverStoppedMidRun() {
    QTemporaryDir home;
    const QString url = freshDatabase();
    // Six units with a 700 ms connect delay leave time to stop the server after the second unit
    // line and start it again after the fourth.
    BatchRun run(url, home.path(), home.filePath("run"), 6, "700");
    QVERIFY(run.started());
    QVERIFY2(run.waitForUnits(2), qPrintable(run.out()));
    QVERIFY(server_->stop());
    QVERIFY2(run.waitForUnits(4), qPrintable(run.out()));
    QVERIFY(server_->start());
    QCOMPARE(run.finish(), 0); // no unit stopped
    // The outage is announced exactly once on the error output.
    QCOMPARE(run.err().count("history: the shared store " + url + " cannot be reached: "), 1);
    QString error;
    auto store = HistoryStore::open(sharedAt(url, {}), error);
    QVERIFY2(store, qPrintable(error));
    const QList<HistoryRecord> records = store->find({}, error);
    QList<int> units;
    for (const HistoryRecord& r : records)
        units << r.runUnit;
    std::sort(units.begin(), units.end());
    QCOMPARE(units, QList<int>({1, 2, 3, 4, 5, 6})); // nothing lost, nothing twice
    auto local =
        HistoryStore::openLocal(home.filePath("data/knet7-configurator/history.sqlite"), error);
    QVERIFY2(local, qPrintable(error));
    // Nothing is left waiting in the run's local file once the run has finished.
    QCOMPARE(local->keptCount(url), 0);
}

int main(int argc, char* argv[]) {
    // Writer mode is chosen only by exactly four arguments: "--write-records", a URL, a tag and a
    // count. Any other command line runs the tests.
    if (argc == 5 && qstrcmp(argv[1], "--write-records") == 0) {
        QCoreApplication app(argc, argv);
        return writeRecords(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                            QByteArray(argv[4]).toInt());
    }
    QCoreApplication app(argc, argv);
    TestHistoryPostgres test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_historypostgres.moc"
