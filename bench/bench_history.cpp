// The history with 100,000 records, in SQLite and in PostgreSQL: a unit's history with its
// configurations (the window's timeline), a day's records (the listing, and with the
// configurations), and what recording adds to a unit's cycle (making a batch unit's record
// from its result and backup file, and handing it to the recorder) beside the time the
// recorder's own thread takes to write one. Goals: a unit's history under 50 ms, a day's
// records under 200 ms, under 5 ms added to a unit's cycle.

#include "median.h"
#include "postgresserver.h"

#include "files/rmnfile.h"
#include "history/historyrecorder.h"
#include "history/historystore.h"
#include "history/operationrecords.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>

using namespace knet7;

namespace {

// The benchmark's units are every pair of 8 system codes and 255 own addresses, 2040 in all;
// configurationOf, recordOf and queries all turn a unit index into system code 1 + u / 255 and own
// address 1 + u % 255.
constexpr int kSystems = 8;
constexpr int kAddresses = 255;
constexpr int kUnits = kSystems * kAddresses;
// Records are spread over 200 days from kFirstDay, and queries picks its random day within the
// same span so that each day it asks for holds records.
constexpr int kDays = 200;
const QDateTime kFirstDay(QDate(2026, 1, 5), QTime(0, 0), Qt::UTC);

QTextStream out(stdout);

// The base record is copied and only SystemCode and OwnAddress are changed, by unpacking its
// parameter block, editing the model and packing it back. Unit 300, for example, gets system code
// 1 + 300 / 255 = 2 and own address 1 + 300 % 255 = 46.
RmnRecord configurationOf(const RmnRecord& base, int unit) {
    RmnRecord r = base;
    ConfigModel m;
    UnpackParamBlock(r.paramBlock, m);
    m.SystemCode = quint8(1 + unit / kAddresses);
    m.OwnAddress = quint8(1 + unit % kAddresses);
    PackParamBlock(m, r.paramBlock);
    return r;
}

// Record i of `count`: the days filled evenly, the units in turn, every third a write
// over an earlier configuration.
HistoryRecord recordOf(int i, int count, const QList<HistoryImage>& images,
                       const HistoryImage& before) {
    // Units repeat every 2040 records, so 100,000 records give 40 units 50 records each and the
    // other 2000 units 49 each.
    const int unit = i % kUnits;
    HistoryRecord r;
    r.id = NewHistoryId();
    // The product is taken in qint64 because i * 200 * 86400000 reaches about 1.7e15, far beyond
    // int. With count 100,000, record 50,000 falls exactly 100 days after kFirstDay.
    r.time = kFirstDay.addMSecs(qint64(i) * kDays * 86400000LL / count);
    r.station = QStringLiteral("bench-%1").arg(1 + i % 4);
    r.user = QStringLiteral("technician");
    r.program = QStringLiteral("knet7ctl");
    r.programVersion = QStringLiteral(KNET7_BENCH_VERSION);
    r.port = QStringLiteral("COM%1").arg(1 + i % 4);
    // i % 3 gives Write, Batch and Read in turn, so a third of the records are of each action.
    r.action = i % 3 == 0 ? HistoryAction::Write : i % 3 == 1 ? HistoryAction::Batch
                                                             : HistoryAction::Read;
    // Every record whose index is a multiple of 50 is marked Failed, 2% of the whole.
    r.outcome = i % 50 == 0 ? historyoutcome::Failed : historyoutcome::Success;
    r.message = QStringLiteral("Configuration successfully written and verified");
    r.model = QStringLiteral("Lumet");
    r.label = QStringLiteral("SN-%1").arg(100000 + unit);
    // All records of one unit share that unit's image, and the address and system code a query
    // filters on are taken from it.
    r.image = images[unit];
    r.ownAddress = r.image->ownAddress;
    r.systemCode = r.image->systemCode;
    // Write and Batch records carry the base configuration as the earlier one; Read records carry
    // none.
    if (r.action != HistoryAction::Read)
        r.previous = before;
    // The run folder is named by the record's day index, in integer arithmetic, and rows count 1
    // to 500 and then start again.
    if (r.action == HistoryAction::Batch) {
        r.run = QStringLiteral("/srv/runs/day-%1").arg(i * kDays / count);
        r.row = 1 + i % 500;
        r.runUnit = r.row;
    }
    return r;
}

// The 2040 unit images and the one earlier image are built before the clock starts. Only building
// the records and storing them is timed.
bool fill(HistoryStore& store, int count, const RmnRecord& base) {
    QList<HistoryImage> images;
    for (int u = 0; u < kUnits; ++u)
        images << MakeHistoryImage(configurationOf(base, u), false);
    const HistoryImage before = MakeHistoryImage(base, false);
    QElapsedTimer clock;
    clock.start();
    QList<HistoryRecord> chunk;
    for (int i = 0; i < count; ++i) {
        chunk << recordOf(i, count, images, before);
        // Records go to the store 2000 at a time, and the last, shorter chunk is sent at the final
        // index; 100,000 records make 50 calls to addAll. The first failing call ends the fill.
        if (chunk.size() == 2000 || i == count - 1) {
            QString error;
            if (!store.addAll(chunk, error)) {
                out << "  fill failed: " << error << Qt::endl;
                return false;
            }
            chunk.clear();
        }
    }
    // elapsed() is in milliseconds, so dividing by 1000 prints seconds.
    out << "  " << count << " records written in " << clock.elapsed() / 1000.0 << " s"
        << Qt::endl;
    return true;
}

double ms(qint64 ns) {
    return ns / 1e6;
}

// The values are sorted here because the 95th percentile and the maximum are read by position.
// With 25 runs, the percentile is element 23, since 25 * 0.95 = 23.75 is truncated.
QString figure(QList<double> values) {
    std::sort(values.begin(), values.end());
    return QStringLiteral("median %1 ms, 95th percentile %2 ms, max %3 ms")
        .arg(median(values), 0, 'f', 2)
        .arg(values[qsizetype(values.size() * 0.95)], 0, 'f', 2)
        .arg(values.back(), 0, 'f', 2);
}

void queries(HistoryStore& store, int runs) {
    // The fixed seed gives every call the same sequence of units and days, so the SQLite and
    // PostgreSQL stores answer identical queries.
    QRandomGenerator random(7);
    QList<double> unit, dayList, dayWhole;
    int unitRecords = 0, dayRecords = 0;
    for (int run = 0; run < runs; ++run) {
        HistoryQuery q;
        const int u = int(random.bounded(kUnits));
        q.systemCode = 1 + u / kAddresses;
        q.ownAddress = 1 + u % kAddresses;
        q.withImages = true;
        QString error;
        QElapsedTimer clock;
        clock.start();
        // Only the count from the last run is kept for the printout; the time is kept from every
        // run.
        unitRecords = int(store.find(q, error).size());
        unit << ms(clock.nsecsElapsed());

        // Each run asks for one day twice: first without configurations, as the listing does, and
        // then with them. The second result is only timed.
        HistoryQuery day;
        day.since = kFirstDay.addDays(random.bounded(kDays));
        day.until = day.since.addDays(1);
        clock.restart();
        dayRecords = int(store.find(day, error).size());
        dayList << ms(clock.nsecsElapsed());
        day.withImages = true;
        clock.restart();
        store.find(day, error);
        dayWhole << ms(clock.nsecsElapsed());
    }
    out << "  a unit's history (" << unitRecords << " records, with configurations): "
        << figure(unit) << "  (goal < 50 ms)" << Qt::endl;
    out << "  a day's records (" << dayRecords << "): " << figure(dayList)
        << "; with configurations: " << figure(dayWhole) << "  (goal < 200 ms)" << Qt::endl;
}

// What recording adds to a unit's cycle: the batch unit's record made from its result and
// its backup file, handed to the recorder; then the time the recorder's thread takes.
void recording(const HistoryLocation& location, const QString& folder, const RmnRecord& base,
               int units) {
    // Each notice the recorder emits is counted and printed. Any notice marks the thread's figure
    // below.
    HistoryRecorder recorder(location);
    int notices = 0;
    QObject::connect(&recorder, &HistoryRecorder::notice, [&](const QString& text) {
        ++notices;
        out << "  " << text << Qt::endl;
    });
    HistoryContext context = MakeHistoryContext(QStringLiteral("bench"), QStringLiteral("0"));
    context.port = QStringLiteral("COM1");
    BatchRequest request;
    request.runDir = folder;
    request.templ = UnitConfigFromRecord(base);
    QList<double> added;
    QElapsedTimer writing;
    writing.start();
    // The backup file is saved before the timed span, so a unit's entry in added covers only
    // making the record and calling record().
    for (int i = 0; i < units; ++i) {
        BatchUnitResult unit;
        unit.unit = i + 1;
        unit.row = i + 1;
        // Every record names the same unit, system 1 address 11, while the written parameter block
        // differs per index, through configurationOf.
        unit.ownAddress = 11;
        unit.systemCode = 1;
        unit.outcome = BatchOutcome::Verified;
        unit.backupPath = QStringLiteral("%1/unit-%2-backup.rmn").arg(folder).arg(i + 1);
        unit.written = configurationOf(base, i).paramBlock;
        SaveRmnFile(unit.backupPath, base);
        QElapsedTimer clock;
        clock.start();
        recorder.record(BatchUnitRecord(context, request, unit));
        added << ms(clock.nsecsElapsed());
    }
    // perRecord divides the time from before the first unit until flush returns by the number of
    // units. That span also holds the file saves and the handing-over timed in added.
    recorder.flush();
    const double perRecord = ms(writing.nsecsElapsed()) / units;
    out << "  added to a unit's cycle (record made and handed over): " << figure(added)
        << "  (goal < 5 ms)" << Qt::endl;
    out << "  the recorder's thread: " << QString::number(perRecord, 'f', 2)
        << " ms a record, written while the next unit runs" << (notices ? " (with notices)" : "")
        << Qt::endl;
}

// The planner's figures of the tables just filled, as the server's autovacuum would
// gather them a little later.
void analyze(const HistoryLocation& l) {
    {
        // The connection has a name of its own so that it does not touch the store's connections.
        // The inner block ends the QSqlDatabase handle before removeDatabase, as Qt requires. If
        // open fails, ANALYZE is skipped without a message.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("analyze"));
        db.setHostName(l.host);
        db.setPort(l.port);
        db.setDatabaseName(l.database);
        db.setUserName(l.user);
        if (db.open())
            QSqlQuery(db).exec(QStringLiteral("ANALYZE"));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("analyze"));
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("The history's speed with many records."));
    parser.addHelpOption();
    parser.addOption({QStringLiteral("records"), QStringLiteral("Records in each store."),
                      QStringLiteral("N"), QStringLiteral("100000")});
    parser.addOption({QStringLiteral("runs"), QStringLiteral("Queries of each kind."),
                      QStringLiteral("N"), QStringLiteral("25")});
    parser.addOption({QStringLiteral("postgres"),
                      QStringLiteral("Use this PostgreSQL database (else a server is started "
                                     "in a temporary folder)."),
                      QStringLiteral("URL")});
    parser.addOption({QStringLiteral("no-postgres"), QStringLiteral("SQLite only.")});
    parser.process(app);
    // The defaults are 100,000 records and 25 query runs per kind.
    const int count = parser.value(QStringLiteral("records")).toInt();
    const int runs = parser.value(QStringLiteral("runs")).toInt();
    // The template from the build is the base that every unit's configuration and every earlier
    // configuration are derived from.
    const RmnOpenResult opened = OpenRmnFile(QStringLiteral(KNET7_BENCH_TEMPLATE));
    if (!opened.ok()) {
        out << "no template: " << opened.errorText << Qt::endl;
        return 1;
    }
    QTemporaryDir dir;

    out << "SQLite (" << dir.path() << "):" << Qt::endl;
    HistoryLocation local;
    local.sqlitePath = dir.filePath(QStringLiteral("history.sqlite"));
    {
        QString error;
        auto store = HistoryStore::openLocal(local.sqlitePath, error);
        if (!store || !fill(*store, count, opened.record)) {
            out << "  " << error << Qt::endl;
            return 1;
        }
        queries(*store, runs);
    }
    // 200 units are recorded, and their backup files are written into the temporary folder.
    recording(local, dir.path(), opened.record, 200);

    if (parser.isSet(QStringLiteral("no-postgres")))
        return 0;
    // A server of its own is started only when no --postgres URL is given. The unique_ptr keeps it
    // running until main returns.
    std::unique_ptr<PostgresServer> server;
    QString url = parser.value(QStringLiteral("postgres"));
    if (url.isEmpty()) {
        server = std::make_unique<PostgresServer>();
        if (!server->isRunning() || !server->createDatabase(QStringLiteral("history"))) {
            out << "PostgreSQL: " << server->error() << Qt::endl;
            return 1;
        }
        url = server->url();
    }
    out << "PostgreSQL (" << url << "):" << Qt::endl;
    HistoryLocation shared = *ParseHistoryLocation(url).location;
    // The PostgreSQL location gets a SQLite file apart from history.sqlite, so the local store's
    // records stay out of it.
    shared.sqlitePath = dir.filePath(QStringLiteral("kept.sqlite"));
    {
        QString error;
        auto store = HistoryStore::open(shared, error);
        if (!store || !fill(*store, count, opened.record)) {
            out << "  " << error << Qt::endl;
            return 1;
        }
        // ANALYZE runs before the queries, so they are timed with planner statistics of the full
        // tables.
        analyze(shared);
        queries(*store, runs);
    }
    recording(shared, dir.path(), opened.record, 200);
    return 0;
}
