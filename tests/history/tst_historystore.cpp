// The history in SQLite files on the disk: a record comes back whole, an id is kept once,
// the listings' filters, the schema and its version, several programs writing into one
// file at once, and a full disk that the recorder outlives without losing what it can
// keep once there is room again.

#include "files/rmnfile.h"
#include "history/historyrecorder.h"
#include "history/historystore.h"
#include "unusablepaths.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace knet7;

namespace {

const QString kTemplate = QStringLiteral(KNET7_TEST_DATA_DIR "/modbus_master.rmn");

// Unpacks the template's parameters, sets the address and system code, fills the key with 'k' or
// with zeros, and packs the result back into the block. The routing table and port stay as in the
// template.
RmnRecord unitConfiguration(int ownAddress, int systemCode, bool key = false) {
    RmnRecord r = OpenRmnFile(kTemplate).record;
    ConfigModel m;
    UnpackParamBlock(r.paramBlock, m);
    m.OwnAddress = quint8(ownAddress);
    m.SystemCode = quint8(systemCode);
    m.AesKey.fill(key ? 'k' : 0);
    PackParamBlock(m, r.paramBlock);
    return r;
}

// A record of `action` at `minutes` past 2026-05-20 08:00 UTC of unit SYSTEM:ADDRESS
// (address -1: none read).
HistoryRecord sample(const QString& id, int minutes, HistoryAction action, int address,
                     int systemCode, const QString& label = {}) {
    // Every sample shares its station, user, program, port, outcome and message. Only its id,
    // time, action, unit and label differ.
    HistoryRecord r;
    r.id = id;
    // The minutes are counted from 08:00 UTC, so 60 gives 09:00 and 240 gives 12:00.
    r.time = QDateTime(QDate(2026, 5, 20), QTime(8, 0), Qt::UTC).addSecs(60 * minutes);
    r.station = QStringLiteral("bench-1");
    r.user = QStringLiteral("anna");
    r.program = QStringLiteral("knet7ctl");
    r.programVersion = QStringLiteral("0.1.0");
    r.port = QStringLiteral("COM1");
    r.action = action;
    r.outcome = historyoutcome::Success;
    r.message = QStringLiteral("Configuration successfully read");
    r.model = QStringLiteral("Lumet");
    r.label = label;
    // With an address below 0, the record gets no image, and its address and system code keep
    // their defaults.
    if (address >= 0) {
        r.image = MakeHistoryImage(unitConfiguration(address, systemCode), false);
        r.ownAddress = address;
        r.systemCode = systemCode;
    }
    return r;
}

// Returns null when the store cannot be opened, and logs the reason so a failing test shows why.
std::unique_ptr<HistoryStore> openAt(const QString& path) {
    QString error;
    auto store = HistoryStore::openLocal(path, error);
    if (!store)
        qWarning("%s", qPrintable(error));
    return store;
}

QStringList idsOf(const QList<HistoryRecord>& records) {
    QStringList ids;
    for (const HistoryRecord& r : records)
        ids << r.id;
    return ids;
}

// A writer process: `count` records through a recorder into the file at `path`, ids
// "TAG-N".
int writeRecords(const QString& path, const QString& tag, int count) {
    // Runs in the test process and in each child process started by severalProgramsAtOnce. The ids
    // are zero-padded to four digits, so tag w2 and i 7 give "w2-0007". Addresses are taken modulo
    // 256 so they fit a quint8 address.
    HistoryLocation location;
    location.sqlitePath = path;
    HistoryRecorder recorder(location);
    int notices = 0;
    // Any notice from the recorder counts as a failure, so a writer that lost a record exits with
    // 1.
    QObject::connect(&recorder, &HistoryRecorder::notice, [&](const QString& text) {
        ++notices;
        qWarning("%s", qPrintable(text));
    });
    for (int i = 0; i < count; ++i)
        recorder.record(sample(QStringLiteral("%1-%2").arg(tag).arg(i, 4, 10, QLatin1Char('0')), i,
                               HistoryAction::Batch, i % 256, 1));
    // Flushes so that every queued record has been handled before the notices are counted and the
    // process ends.
    recorder.flush();
    return notices == 0 ? 0 : 1;
}

} // namespace

class TestHistoryStore : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void recordComesBackWhole();
    void anIdIsKeptOnce();
    void listings_data();
    void listings();
    void recordById();
    void schemaAndFile();
    void severalProgramsAtOnce();
    void fullDisk();
};

void TestHistoryStore::recordComesBackWhole() {
    QTemporaryDir dir;
    auto store = openAt(dir.filePath("h.sqlite"));
    QVERIFY(store);
    // This record fills every optional field. Its image keeps its key, while the previous image
    // has its key masked.
    HistoryRecord full = sample(NewHistoryId(), 5, HistoryAction::Batch, 7, 3, "SN 0042");
    full.image = MakeHistoryImage(unitConfiguration(7, 3, true), true);
    full.previous = MakeHistoryImage(unitConfiguration(11, 1, true), false);
    full.portStableName = "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0";
    full.run = dir.path();
    full.row = 4;
    full.runUnit = 9;
    full.summary = "OwnAddress=7 SystemCode=3";
    full.outcome = historyoutcome::Differs;
    // A message with quotes, a comma and a newline must come back from the store unchanged.
    full.message = "failed: \"quoted\", with a comma\nand a line";
    // A counter record with no unit read and no image: the bare minimum a record can hold.
    HistoryRecord bare = sample(NewHistoryId(), 6, HistoryAction::Counter, -1, -1);
    QString error;
    QVERIFY2(store->add(full, error), qPrintable(error));
    QVERIFY2(store->add(bare, error), qPrintable(error));

    HistoryQuery all;
    // Only with withImages do the records come back with their stored configurations, so they can
    // compare equal to what was added.
    all.withImages = true;
    const QList<HistoryRecord> found = store->find(all, error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(found.size(), 2);
    // Newest first: the bare record is at minute 6 and the full one at minute 5.
    QCOMPARE(found[0], bare); // newest first
    QCOMPARE(found[1], full);
    QCOMPARE(found[1].image->key, HistoryKey::SetStored);
    QVERIFY(HoldsKey(*found[1].image->record));
    QCOMPARE(found[1].previous->key, HistoryKey::SetNotStored);
    QVERIFY(!HoldsKey(*found[1].previous->record));

    // A listing without the configurations still knows their fingerprints and units.
    const QList<HistoryRecord> listed = store->find(HistoryQuery{}, error);
    // A plain listing leaves out the stored record, but it keeps the fingerprint and the unit's
    // address.
    QVERIFY(!listed[1].image->record);
    QCOMPARE(listed[1].image->sha256, full.image->sha256);
    QCOMPARE(listed[1].image->ownAddress, 7);
}

void TestHistoryStore::anIdIsKeptOnce() {
    QTemporaryDir dir;
    auto store = openAt(dir.filePath("h.sqlite"));
    QVERIFY(store);
    const HistoryRecord first = sample("11111111-aaaa", 1, HistoryAction::Read, 5, 1);
    HistoryRecord again = first;
    again.message = "sent twice";
    QString error;
    QVERIFY(store->add(first, error));
    // Adding an id that is already stored succeeds but keeps the first version; the second message
    // is not saved.
    QVERIFY(store->add(again, error)); // no error: it is there already
    const QList<HistoryRecord> found = store->find({}, error);
    QCOMPARE(found.size(), 1);
    QCOMPARE(found[0].message, first.message);
}

void TestHistoryStore::listings_data() {
    QTest::addColumn<HistoryQuery>("query");
    QTest::addColumn<QStringList>("ids");
    HistoryQuery q;
    // The newest first: f is at minute 240 and a at minute 0.
    QTest::newRow("all, newest first") << q << QStringList{"f", "e", "d", "c", "b", "a"};
    q.limit = 2;
    QTest::newRow("the newest two") << q << QStringList{"f", "e"};
    q = {};
    // Record b was read as address 7, but its image holds 9, and its previous configuration holds
    // 7.
    q.ownAddress = 7;
    // b read address 7 and wrote 9 over it (found under both); e read 7 in system 2.
    QTest::newRow("address as read or held") << q << QStringList{"e", "b", "a"};
    // The query keeps ownAddress 7 and adds systemCode 1. That drops e, which is in system 2.
    q.systemCode = 1;
    QTest::newRow("system and address") << q << QStringList{"b", "a"};
    q = {};
    q.ownAddress = 9;
    QTest::newRow("the address a write gave") << q << QStringList{"c", "b"};
    q = {};
    // The label filter is a substring match that ignores case, so it finds "SN-0042" and
    // "sn-0043".
    q.label = "sn-00";
    QTest::newRow("a part of the label, any case") << q << QStringList{"d", "c"};
    // The % is matched as itself and not as a wildcard, so only "100%" matches.
    q.label = "%";
    QTest::newRow("a % in the label is a %") << q << QStringList{"f"};
    q = {};
    // c is at 09:00, d at 10:00 and e at 11:00. Only c and d are listed, so `since` is inclusive
    // and `until` is exclusive.
    q.since = QDateTime(QDate(2026, 5, 20), QTime(9, 0), Qt::UTC);
    q.until = QDateTime(QDate(2026, 5, 20), QTime(11, 0), Qt::UTC);
    QTest::newRow("a time span") << q << QStringList{"d", "c"};
    q = {};
    q.action = HistoryAction::Write;
    QTest::newRow("an action") << q << QStringList{"c", "b"};
    q = {};
    q.outcome = historyoutcome::Failed;
    QTest::newRow("an outcome") << q << QStringList{"d"};
    q = {};
    // The upper-cased fingerprint still matches, so the match ignores case. Configuration (7, 1)
    // is a's image and b's previous one, but not e's, which is (7, 2).
    q.sha256 = MakeHistoryImage(unitConfiguration(7, 1), false).sha256.toUpper();
    QTest::newRow("a configuration, before or after") << q << QStringList{"b", "a"};
}

void TestHistoryStore::listings() {
    QFETCH(HistoryQuery, query);
    QFETCH(QStringList, ids);
    QTemporaryDir dir;
    auto store = openAt(dir.filePath("h.sqlite"));
    QVERIFY(store);
    QList<HistoryRecord> records{
        sample("a", 0, HistoryAction::Read, 7, 1),
        sample("b", 30, HistoryAction::Write, 9, 1),
        sample("c", 60, HistoryAction::Write, 9, 4, "SN-0042"),
        sample("d", 120, HistoryAction::Read, 3, 1, "sn-0043"),
        sample("e", 180, HistoryAction::Read, 7, 2),
        sample("f", 240, HistoryAction::Counter, -1, -1, "100%"),
    };
    // The record's ownAddress says 7 was read, while its image from sample holds address 9, as a
    // write that changed the address would leave it.
    records[1].ownAddress = 7; // read 7, wrote 9
    records[1].previous = MakeHistoryImage(unitConfiguration(7, 1), false);
    records[3].outcome = historyoutcome::Failed;
    QString error;
    for (const HistoryRecord& r : records)
        QVERIFY2(store->add(r, error), qPrintable(error));
    QCOMPARE(idsOf(store->find(query, error)), ids);
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

void TestHistoryStore::recordById() {
    QTemporaryDir dir;
    auto store = openAt(dir.filePath("h.sqlite"));
    QVERIFY(store);
    QString error;
    QVERIFY(store->add(sample("3f2a9c01-0000-4000-8000-000000000001", 0, HistoryAction::Read, 7, 1),
                       error));
    QVERIFY(store->add(sample("3f2a9c01-0000-4000-8000-000000000002", 1, HistoryAction::Read, 8, 1),
                       error));
    QVERIFY(store->add(sample("5b000000-0000-4000-8000-000000000003", 2, HistoryAction::Read, 9, 1),
                       error));
    // Ids match regardless of case, and the whole record comes back with its configuration.
    const auto whole = store->findId("3F2A9C01-0000-4000-8000-000000000002", error);
    QVERIFY2(whole, qPrintable(error));
    QCOMPARE(whole->ownAddress, 8);
    QVERIFY(whole->image->record); // with its configuration
    // A prefix of 8 characters is enough when it is shared by only one id.
    QCOMPARE(store->findId("5b000000", error)->ownAddress, 9);
    // A prefix shared by two ids is refused and matches neither.
    QVERIFY(!store->findId("3f2a9c01", error));
    QVERIFY2(error.contains("several records"), qPrintable(error));
    // A prefix shorter than 8 characters is refused, however few ids share it.
    QVERIFY(!store->findId("5b00", error));
    QVERIFY2(error.contains("8 of its characters"), qPrintable(error));
    QVERIFY(!store->findId("77777777", error));
    QVERIFY2(error.contains("no record"), qPrintable(error));
}

void TestHistoryStore::schemaAndFile() {
    QTemporaryDir dir;
    const QString path = dir.filePath("data/knet7-configurator/history.sqlite");
    {
        // Opening creates the missing data/knet7-configurator folders.
        auto store = openAt(path); // the folders are made
        QVERIFY(store);
        QCOMPARE(store->schemaVersion(), kHistorySchemaVersion);
    }
    struct stat st {};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
    // The new file must be readable and writable by its owner alone (mode 0600).
    QCOMPARE(st.st_mode & 0777, mode_t(0600));
    {
        // Opened again: nothing applied twice. A newer program's version: still written.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "check");
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY(q.exec("SELECT COUNT(*) FROM history_migration") && q.next());
        QCOMPARE(q.value(0).toInt(), 1);
        QVERIFY(q.exec("PRAGMA journal_mode") && q.next());
        QCOMPARE(q.value(0).toString(), "wal");
        QVERIFY(q.exec("INSERT INTO history_migration VALUES (2, '2027-01-01')"));
        // The query is finished and the connection closed, and the QSqlDatabase goes out of scope
        // at the closing brace before removeDatabase, which Qt requires.
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase("check");
    {
        auto store = openAt(path);
        QVERIFY(store);
        // The store reports the highest version it finds and still accepts records under it.
        QCOMPARE(store->schemaVersion(), 2);
        QString error;
        QVERIFY2(store->add(sample("later", 0, HistoryAction::Read, 1, 1), error),
                 qPrintable(error));
    }
    // What is no file is refused before SQLite opens it (a FIFO would hold the open).
    const QString fifo = dir.filePath("fifo.sqlite");
    // makeFifo comes from unusablepaths.h; the store must name the FIFO in its refusal.
    QVERIFY(makeFifo(fifo));
    QString error;
    QVERIFY(!HistoryStore::openLocal(fifo, error));
    QVERIFY2(error.contains("named pipe"), qPrintable(error));
}

void TestHistoryStore::severalProgramsAtOnce() {
    QTemporaryDir dir;
    const QString path = dir.filePath("history.sqlite");
    constexpr int kWriters = 4;
    constexpr int kEach = 150;
    std::vector<std::unique_ptr<QProcess>> writers;
    // Starts this same test binary four times with --write-records, which main handles. The
    // child's standard error is forwarded, so its warnings show in this test's output.
    for (int w = 0; w < kWriters; ++w) {
        auto p = std::make_unique<QProcess>();
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(QCoreApplication::applicationFilePath(),
                 {"--write-records", path, QStringLiteral("w%1").arg(w), QString::number(kEach)});
        writers.push_back(std::move(p));
    }
    // This program writes too, meanwhile.
    QCOMPARE(writeRecords(path, "main", kEach), 0);
    for (auto& p : writers) {
        QVERIFY(p->waitForFinished(60000));
        QCOMPARE(p->exitStatus(), QProcess::NormalExit);
        QCOMPARE(p->exitCode(), 0);
    }
    auto store = openAt(path);
    QVERIFY(store);
    QString error;
    const QStringList ids = idsOf(store->find({}, error));
    // All 5 × 150 = 750 records must be there, with no id lost or written twice.
    QCOMPARE(ids.size(), (kWriters + 1) * kEach);
    QCOMPARE(QSet<QString>(ids.begin(), ids.end()).size(), ids.size());
}

void TestHistoryStore::fullDisk() {
    // FullFolder, fill and limitHere come from unusablepaths.h; while `limited` lives, the folder
    // has no room left.
    FullFolder full(512);
    QVERIFY(full.isValid());
    const QString path = full.filePath("history.sqlite");
    HistoryLocation location;
    location.sqlitePath = path;
    QStringList notices;
    {
        HistoryRecorder recorder(location);
        connect(&recorder, &HistoryRecorder::notice, this, [&](const QString& t) { notices << t; });
        QSignalSpy recorded(&recorder, &HistoryRecorder::recorded);
        {
            QVERIFY(full.fill());
            const FullFolder::Scope limited = full.limitHere();
            // While the disk is full, nothing is recorded, and the two records are held in memory.
            recorder.record(sample("full-1", 0, HistoryAction::Read, 1, 1));
            recorder.record(sample("full-2", 1, HistoryAction::Write, 2, 1));
            recorder.flush();
            QCOMPARE(recorded.size(), 0);
            // The failure is reported once, however many records are held back.
            QCOMPARE(notices.size(), 1); // said once
            QVERIFY2(notices[0].startsWith("history: the record cannot be kept in " + path),
                     qPrintable(notices[0]));
        }
        // Room again: the next record brings the two kept back in memory along, in order.
        QVERIFY(QFile::remove(full.filePath(".filler")) || !full.mounted());
        recorder.record(sample("full-3", 2, HistoryAction::Read, 3, 1));
        // Once there is room, the flush writes the two held records in their order, then full-3,
        // so three recorded signals arrive with full-1 first.
        recorder.flush();
        QCOMPARE(recorded.size(), 3);
        QCOMPARE(recorded[0][0].value<HistoryRecord>().id, "full-1");
    }
    // No new notice follows the recovery.
    QCOMPARE(notices.size(), 1);
    auto store = openAt(path);
    QVERIFY(store);
    QString error;
    QCOMPARE(idsOf(store->find({}, error)), QStringList({"full-3", "full-2", "full-1"}));

    // Still full when the program ends: the notice counts what is lost.
    {
        QVERIFY(full.fill());
        const FullFolder::Scope limited = full.limitHere();
        // 40 records while the disk stays full. When the recorder is destroyed, a second notice
        // reports how many were lost.
        notices.clear();
        {
            HistoryRecorder recorder(location);
            connect(&recorder, &HistoryRecorder::notice, this,
                    [&](const QString& t) { notices << t; });
            for (int i = 0; i < 40; ++i)
                recorder.record(
                    sample(QStringLiteral("lost-%1").arg(i), 10 + i, HistoryAction::Read, 4, 1));
        }
        QCOMPARE(notices.size(), 2);
        QVERIFY2(notices[1].startsWith("history: 40 record(s) could not be kept: "),
                 qPrintable(notices[1]));
    }
}

int main(int argc, char* argv[]) {
    // Child mode for severalProgramsAtOnce: exactly four arguments after the program name, the
    // first being --write-records. The exit code is writeRecords' result.
    if (argc == 5 && qstrcmp(argv[1], "--write-records") == 0) {
        QCoreApplication app(argc, argv);
        return writeRecords(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                            QByteArray(argv[4]).toInt());
    }
    QCoreApplication app(argc, argv);
    // Registering HistoryRecord lets QSignalSpy store the recorder's recorded signals so fullDisk
    // can read their records.
    qRegisterMetaType<HistoryRecord>();
    TestHistoryStore test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_historystore.moc"
