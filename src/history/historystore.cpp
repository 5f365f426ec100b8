/*
 * Wraps one named Qt SQL connection to either a local SQLite file or a shared PostgreSQL database
 * of history records, with the same table layout in both. open and openLocal make and tune the
 * connection, then run migrate, which creates the version 1 tables inside a locked transaction.
 * Only the local file also gets the outbox table, where records wait for a shared store. Every
 * insert and select goes through kColumns, bindRecord and recordFrom, which must keep one column
 * order. SendKeptRecords moves outbox records to a shared store in batches and deletes them
 * locally only after the shared insert succeeded.
 */
#include "history/historystore.h"

#include "files/safefile.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

namespace knet7 {

namespace {

// How long a writer waits for another (another program, another slot) before SQLite
// gives up: far longer than any one record takes.
constexpr int kSqliteBusyTimeoutMs = 30000;
// How long a connection to the shared store may take before it counts as unreachable.
constexpr int kConnectTimeoutS = 5;
// Serialises the creation of the schema by several programs at once on PostgreSQL.
constexpr qint64 kMigrationLock = 0x6b6e657437;

// Prefers the database's message over the driver's and flattens it to one line for notices.
QString errorText(const QSqlError& e) {
    QString text = e.databaseText().trimmed();
    if (text.isEmpty())
        text = e.driverText().trimmed();
    if (text.isEmpty())
        text = QStringLiteral("unknown error");
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text.simplified();
}

// Qt keys connections by name, so each store gets its own. The atomic counter keeps names unique
// across threads, giving knet7-history-0, knet7-history-1 and so on.
QString newConnectionName() {
    static QAtomicInt counter;
    return QStringLiteral("knet7-history-%1").arg(counter.fetchAndAddRelaxed(1));
}

// The columns of a record, in the order of every insert and select.
const char* const kColumns[] = {"id",
                                "time",
                                "station",
                                "user_name",
                                "program",
                                "program_version",
                                "port",
                                "port_stable_name",
                                "action",
                                "outcome",
                                "message",
                                "own_address",
                                "system_code",
                                "model",
                                "label",
                                "run",
                                "run_row",
                                "run_unit",
                                "summary",
                                "sha256",
                                "image_key",
                                "image_address",
                                "image_system_code",
                                "image",
                                "previous_sha256",
                                "previous_key",
                                "previous_image"};
// There are 27 columns. kImageColumn and kPreviousImageColumn must match the positions of "image"
// and "previous_image" above, and recordFrom reads every other column by the same fixed index.
constexpr int kColumnCount = int(sizeof kColumns / sizeof kColumns[0]);
constexpr int kImageColumn = 23;
constexpr int kPreviousImageColumn = 26;

// Without images the two blob columns are selected as NULL, so positions stay the same and
// recordFrom finds no bytes. For example, a search list still reads 27 columns, with 23 and 26
// null.
QString columnList(bool withImages) {
    QStringList names;
    for (int i = 0; i < kColumnCount; ++i) {
        if (!withImages && (i == kImageColumn || i == kPreviousImageColumn))
            names << QStringLiteral("NULL");
        else
            names << QString::fromLatin1(kColumns[i]);
    }
    return names.join(QStringLiteral(", "));
}

// The tables of version 1: the records, and (local stores) the outbox.
QStringList schemaV1(bool shared) {
    // The only difference between the two databases is the binary type: BYTEA on PostgreSQL, BLOB
    // on SQLite.
    const QString blob = shared ? QStringLiteral("BYTEA") : QStringLiteral("BLOB");
    const QString columns =
        QStringLiteral(
            "id TEXT NOT NULL, time TEXT NOT NULL, station TEXT NOT NULL, user_name TEXT NOT NULL, "
            "program TEXT NOT NULL, program_version TEXT NOT NULL, port TEXT NOT NULL, "
            "port_stable_name TEXT NOT NULL, action TEXT NOT NULL, outcome TEXT NOT NULL, "
            "message TEXT NOT NULL, own_address INTEGER, system_code INTEGER, model TEXT NOT NULL, "
            "label TEXT NOT NULL, run TEXT NOT NULL, run_row INTEGER, run_unit INTEGER, "
            "summary TEXT NOT NULL, sha256 TEXT, image_key TEXT, image_address INTEGER, "
            "image_system_code INTEGER, image %1, previous_sha256 TEXT, previous_key TEXT, "
            "previous_image %1")
            .arg(blob);
    QStringList statements{
        QStringLiteral("CREATE TABLE IF NOT EXISTS history_record (%1, PRIMARY KEY (id))")
            .arg(columns),
        QStringLiteral("CREATE INDEX IF NOT EXISTS history_record_time ON history_record (time)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS history_record_unit ON history_record "
                       "(own_address, time)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS history_record_held ON history_record "
                       "(image_address, time)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS history_record_sha256 ON history_record "
                       "(sha256)"),
    };
    // The outbox has the same columns plus store. Its key (store, id) lets one record wait once
    // for each shared store.
    if (!shared)
        statements << QStringLiteral("CREATE TABLE IF NOT EXISTS history_outbox (store TEXT NOT "
                                     "NULL, %1, PRIMARY KEY (store, id))")
                          .arg(columns);
    return statements;
}

// The none value binds as a typed null. bindRecord passes -1 for addresses and codes, and 0 for
// the row and the unit in the run.
QVariant nullableInt(int value, int none = -1) {
    return value == none ? QVariant(QMetaType::fromType<int>()) : QVariant(value);
}

// An empty text binds as null, so a record without an image leaves sha256 and its key column null.
QVariant nullableText(const QString& text) {
    return text.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(text);
}

QVariant imageBytes(const std::optional<HistoryImage>& image) {
    if (!image || !image->record)
        return QVariant(QMetaType::fromType<QByteArray>());
    return StoredImageBytes(*image->record);
}

// Text of a NOT NULL column: an empty text, never the null a null string binds as.
QString text(const QString& s) {
    return s.isNull() ? QString(QLatin1String("")) : s;
}

// Binds by position in kColumns order. The insert in addTo expects exactly 27 values here, after
// the store value when writing the outbox.
void bindRecord(QSqlQuery& q, const HistoryRecord& r) {
    q.addBindValue(r.id);
    q.addBindValue(HistoryTimeText(r.time));
    q.addBindValue(text(r.station));
    q.addBindValue(text(r.user));
    q.addBindValue(text(r.program));
    q.addBindValue(text(r.programVersion));
    q.addBindValue(text(r.port));
    q.addBindValue(text(r.portStableName));
    q.addBindValue(HistoryActionName(r.action));
    q.addBindValue(text(r.outcome));
    q.addBindValue(text(r.message));
    q.addBindValue(nullableInt(r.ownAddress));
    q.addBindValue(nullableInt(r.systemCode));
    q.addBindValue(text(r.model));
    q.addBindValue(text(r.label));
    q.addBindValue(text(r.run));
    q.addBindValue(nullableInt(r.row, 0));
    q.addBindValue(nullableInt(r.runUnit, 0));
    q.addBindValue(text(r.summary));
    q.addBindValue(nullableText(r.image ? r.image->sha256 : QString()));
    q.addBindValue(nullableText(r.image ? HistoryKeyText(r.image->key) : QString()));
    q.addBindValue(nullableInt(r.image ? r.image->ownAddress : -1));
    q.addBindValue(nullableInt(r.image ? r.image->systemCode : -1));
    q.addBindValue(imageBytes(r.image));
    q.addBindValue(nullableText(r.previous ? r.previous->sha256 : QString()));
    q.addBindValue(nullableText(r.previous ? HistoryKeyText(r.previous->key) : QString()));
    q.addBindValue(imageBytes(r.previous));
}

// The inverse of nullableInt: a null column reads back as the given none value.
int intOr(const QVariant& v, int none) {
    return v.isNull() ? none : v.toInt();
}

// A null sha256 means no image, whatever the other columns hold. An unknown key text reads as
// NotSet.
std::optional<HistoryImage> imageFrom(const QVariant& sha, const QVariant& key,
                                      const QVariant& bytes, int address, int systemCode) {
    if (sha.isNull())
        return std::nullopt;
    HistoryImage image;
    image.sha256 = sha.toString();
    image.key = HistoryKeyFromText(key.toString()).value_or(HistoryKey::NotSet);
    image.ownAddress = address;
    image.systemCode = systemCode;
    if (!bytes.isNull())
        image.record = ImageFromStoredBytes(bytes.toByteArray());
    // When the address column is null but the bytes were read, the address and code are unpacked
    // from the configuration's parameter block. The previous image always takes this path when it
    // has bytes, because recordFrom passes -1 for it.
    if (image.record && address < 0) {
        ConfigModel m;
        UnpackParamBlock(image.record->paramBlock, m);
        image.ownAddress = m.OwnAddress;
        image.systemCode = m.SystemCode;
    }
    return image;
}

// Reads by the fixed positions of kColumns. An action name that is not known reads as Read.
HistoryRecord recordFrom(const QSqlQuery& q) {
    HistoryRecord r;
    r.id = q.value(0).toString();
    r.time = HistoryTimeFromText(q.value(1).toString());
    r.station = q.value(2).toString();
    r.user = q.value(3).toString();
    r.program = q.value(4).toString();
    r.programVersion = q.value(5).toString();
    r.port = q.value(6).toString();
    r.portStableName = q.value(7).toString();
    r.action = HistoryActionFromName(q.value(8).toString()).value_or(HistoryAction::Read);
    r.outcome = q.value(9).toString();
    r.message = q.value(10).toString();
    r.ownAddress = intOr(q.value(11), -1);
    r.systemCode = intOr(q.value(12), -1);
    r.model = q.value(13).toString();
    r.label = q.value(14).toString();
    r.run = q.value(15).toString();
    r.row = intOr(q.value(16), 0);
    r.runUnit = intOr(q.value(17), 0);
    r.summary = q.value(18).toString();
    r.image = imageFrom(q.value(19), q.value(20), q.value(kImageColumn), intOr(q.value(21), -1),
                        intOr(q.value(22), -1));
    r.previous = imageFrom(q.value(24), q.value(25), q.value(kPreviousImageColumn), -1, -1);
    return r;
}

// A pattern for LIKE that matches `text` anywhere, its own % and _ taken as they are.
QString containing(const QString& text) {
    QString escaped = text.toLower();
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    escaped.replace(QLatin1Char('%'), QStringLiteral("\\%"));
    escaped.replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}

} // namespace

HistoryStore::HistoryStore(const QString& connection, bool shared)
    : connection_(connection), shared_(shared) {}

// The handle lives only in the inner block, so it is released before removeDatabase drops the
// named connection.
HistoryStore::~HistoryStore() {
    {
        QSqlDatabase db = QSqlDatabase::database(connection_, false);
        if (db.isValid())
            db.close();
    }
    QSqlDatabase::removeDatabase(connection_);
}

// Off gives an error and Local goes to openLocal; only Shared makes a PostgreSQL connection here.
std::unique_ptr<HistoryStore> HistoryStore::open(const HistoryLocation& location, QString& error) {
    switch (location.kind) {
    case HistoryLocation::Kind::Off:
        error = QCoreApplication::translate("HistoryStore", "the history is off");
        return nullptr;
    case HistoryLocation::Kind::Local:
        return openLocal(location.sqlitePath, error);
    case HistoryLocation::Kind::Shared:
        break;
    }
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL"))) {
        error = QCoreApplication::translate("HistoryStore", "Qt's PostgreSQL driver (QPSQL) is not "
                                                            "installed (Debian: libqt6sql6-psql)");
        return nullptr;
    }
    const QString name = newConnectionName();
    // The store exists before the connection, so any early return destroys it and its destructor
    // removes the named connection.
    std::unique_ptr<HistoryStore> store(new HistoryStore(name, true));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        if (!location.host.isEmpty())
            db.setHostName(location.host);
        if (location.port > 0)
            db.setPort(location.port);
        if (!location.database.isEmpty())
            db.setDatabaseName(location.database);
        if (!location.user.isEmpty())
            db.setUserName(location.user);
        // connect_timeout comes first, and the location's own options follow after a semicolon.
        // For example, "sslmode=require" gives "connect_timeout=5;sslmode=require".
        QString options = QStringLiteral("connect_timeout=%1").arg(kConnectTimeoutS);
        if (!location.options.isEmpty())
            options += QLatin1Char(';') + location.options;
        db.setConnectOptions(options);
        if (!db.open()) {
            error = errorText(db.lastError());
            return nullptr;
        }
        QSqlQuery q(db);
        // Messages of the server in English whatever its locale, none below a warning.
        q.exec(QStringLiteral("SET client_min_messages TO warning"));
    }
    // migrate runs on every open and returns at once when the schema is already current.
    if (!store->migrate(error))
        return nullptr;
    return store;
}

std::unique_ptr<HistoryStore> HistoryStore::openLocal(const QString& path, QString& error) {
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE"))) {
        error =
            QCoreApplication::translate("HistoryStore", "Qt's SQLite driver (QSQLITE) is not "
                                                        "installed (Debian: libqt6sql6-sqlite)");
        return nullptr;
    }
    // The folder and the file for the owner only: the records name units and may keep
    // keys. A path that is no regular file is refused before SQLite opens it.
    const QFileInfo info(path);
    if (!info.dir().exists() && !QDir().mkpath(info.absolutePath())) {
        error = info.absolutePath() + QStringLiteral(": cannot make the folder");
        return nullptr;
    }
    // A missing file is made empty through SaveNewFile. If it turns out to exist already (exists
    // set), for example because another program made it meanwhile, that is not an error.
    if (!info.exists()) {
        bool exists = false;
        const FileResult made = SaveNewFile(path, {}, true, &exists);
        if (!made.ok && !exists) {
            error = made.errorText;
            return nullptr;
        }
    } else if (const FileResult target = CheckSaveTarget(path); !target.ok) {
        error = target.errorText;
        return nullptr;
    }
    const QString name = newConnectionName();
    std::unique_ptr<HistoryStore> store(new HistoryStore(name, false));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        // With this busy timeout a writer waits up to 30 s for a lock held by another connection
        // instead of failing at once.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kSqliteBusyTimeoutMs));
        if (!db.open()) {
            error = path + QStringLiteral(": ") + errorText(db.lastError());
            return nullptr;
        }
        QSqlQuery q(db);
        // Several writers at once, readers never held up by them; a record is on the
        // disk when its insert returns.
        if (!q.exec(QStringLiteral("PRAGMA journal_mode=WAL")) ||
            !q.exec(QStringLiteral("PRAGMA synchronous=FULL"))) {
            error = path + QStringLiteral(": ") + errorText(q.lastError());
            return nullptr;
        }
    }
    // The path is put in front of migration errors, as with the other local errors, so the notice
    // names the file.
    if (!store->migrate(error)) {
        error = path + QStringLiteral(": ") + error;
        return nullptr;
    }
    return store;
}

// A missing history_migration table makes the query fail, which reads as version 0.
int HistoryStore::schemaVersion() {
    QSqlQuery q(QSqlDatabase::database(connection_));
    if (!q.exec(QStringLiteral("SELECT MAX(version) FROM history_migration")) || !q.next())
        return 0;
    return q.value(0).toInt();
}

// Checked first without a transaction, then again inside it, because another program may have
// migrated in between.
bool HistoryStore::migrate(QString& error) {
    if (schemaVersion() >= kHistorySchemaVersion)
        return true;
    QSqlDatabase db = QSqlDatabase::database(connection_);
    QSqlQuery q(db);
    // One program at a time brings the schema up; the others wait and find it done.
    const auto run = [&](const QString& sql) {
        if (q.exec(sql))
            return true;
        error = errorText(q.lastError());
        return false;
    };
    // PostgreSQL takes a transaction-scoped advisory lock, released at COMMIT or ROLLBACK.
    // SQLite's BEGIN IMMEDIATE takes the write lock at once, so a second program waits there (up
    // to the busy timeout) and then finds the version row.
    if (shared_) {
        if (!run(QStringLiteral("BEGIN")) ||
            !run(QStringLiteral("SELECT pg_advisory_xact_lock(%1)").arg(kMigrationLock)))
            return false;
    } else if (!run(QStringLiteral("BEGIN IMMEDIATE"))) {
        return false;
    }
    // fail rolls back with a separate query, so the error text already taken from q is kept.
    const auto fail = [&] {
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        return false;
    };
    if (!run(QStringLiteral("CREATE TABLE IF NOT EXISTS history_migration (version INTEGER NOT "
                            "NULL PRIMARY KEY, applied TEXT NOT NULL)")))
        return fail();
    int version = 0;
    if (!run(QStringLiteral("SELECT MAX(version) FROM history_migration")))
        return fail();
    if (q.next())
        version = q.value(0).toInt();
    // Version 1 is the only version. Its statements use IF NOT EXISTS, and the version row goes in
    // within the same transaction, so the tables and the row appear together or not at all.
    if (version < 1) {
        for (const QString& statement : schemaV1(shared_))
            if (!run(statement))
                return fail();
        q.prepare(QStringLiteral("INSERT INTO history_migration (version, applied) VALUES (?, ?)"));
        q.addBindValue(1);
        q.addBindValue(HistoryTimeText(QDateTime::currentDateTimeUtc()));
        if (!q.exec()) {
            error = errorText(q.lastError());
            return fail();
        }
    }
    // When COMMIT fails, error holds its reason and fail still rolls back.
    return run(QStringLiteral("COMMIT")) || fail();
}

// Uses ON CONFLICT DO NOTHING, so a record whose id (for the outbox: store and id) is already
// present is skipped without error. This lets a batch sent again after a failed forget leave one
// copy.
bool HistoryStore::addTo(const char* table, const QList<HistoryRecord>& records,
                         const QString& store, QString& error) {
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    if (!db.isOpen()) {
        error = QStringLiteral("the connection is closed");
        return false;
    }
    QStringList marks;
    for (int i = 0; i < kColumnCount; ++i)
        marks << QStringLiteral("?");
    // A non-empty store selects the outbox form, whose extra store column is bound before each
    // record.
    const bool outbox = !store.isEmpty();
    // Several records go in one transaction, all or none. A single record is inserted on its own.
    const bool several = records.size() > 1;
    const auto failed = [&](const QSqlError& e) {
        error = errorText(e);
        if (several)
            db.rollback();
        // A shared store that went away: the next record opens a new connection.
        if (shared_)
            db.close();
        return false;
    };
    if (several && !db.transaction())
        return failed(db.lastError());
    QSqlQuery q(db);
    // One prepared statement is reused for every record. For the outbox it lists store plus 27
    // columns, with 28 placeholders.
    q.prepare(QStringLiteral("INSERT INTO %1 (%2%3) VALUES (%4%5) ON CONFLICT DO NOTHING")
                  .arg(QString::fromLatin1(table), outbox ? QStringLiteral("store, ") : QString(),
                       columnList(true), outbox ? QStringLiteral("?, ") : QString(),
                       marks.join(QStringLiteral(", "))));
    for (const HistoryRecord& record : records) {
        if (outbox)
            q.addBindValue(store);
        bindRecord(q, record);
        if (!q.exec())
            return failed(q.lastError());
    }
    if (several && !db.commit())
        return failed(db.lastError());
    return true;
}

bool HistoryStore::add(const HistoryRecord& record, QString& error) {
    return addTo("history_record", {record}, QString(), error);
}

bool HistoryStore::addAll(const QList<HistoryRecord>& records, QString& error) {
    // An empty list succeeds without touching the connection.
    return records.isEmpty() || addTo("history_record", records, QString(), error);
}

// The conditions and their values are built side by side in the same order, so the positional
// binds match.
QList<HistoryRecord> HistoryStore::find(const HistoryQuery& query, QString& error) {
    QStringList where;
    QVariantList values;
    // An address or code matches either the unit as read or the unit its configuration holds. With
    // both given, they must match together on the same side.
    if (query.ownAddress >= 0 && query.systemCode >= 0) {
        where << QStringLiteral("((own_address = ? AND system_code = ?) OR (image_address = ? "
                                "AND image_system_code = ?))");
        values << query.ownAddress << query.systemCode << query.ownAddress << query.systemCode;
    } else if (query.ownAddress >= 0) {
        where << QStringLiteral("(own_address = ? OR image_address = ?)");
        values << query.ownAddress << query.ownAddress;
    } else if (query.systemCode >= 0) {
        where << QStringLiteral("(system_code = ? OR image_system_code = ?)");
        values << query.systemCode << query.systemCode;
    }
    if (!query.label.isEmpty()) {
        where << QStringLiteral("LOWER(label) LIKE ? ESCAPE '\\'");
        values << containing(query.label);
    }
    if (query.since.isValid()) {
        where << QStringLiteral("time >= ?");
        values << HistoryTimeText(query.since);
    }
    if (query.until.isValid()) {
        where << QStringLiteral("time < ?");
        values << HistoryTimeText(query.until);
    }
    if (query.action) {
        where << QStringLiteral("action = ?");
        values << HistoryActionName(*query.action);
    }
    if (!query.outcome.isEmpty()) {
        where << QStringLiteral("outcome = ?");
        values << query.outcome;
    }
    if (!query.sha256.isEmpty()) {
        where << QStringLiteral("(sha256 = ? OR previous_sha256 = ?)");
        // The hash is lower-cased and matched against both the new and the previous configuration.
        values << query.sha256.toLower() << query.sha256.toLower();
    }
    QString sql = QStringLiteral("SELECT %1 FROM history_record").arg(columnList(query.withImages));
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    // Newest first. The id breaks ties between equal times, so the order is stable.
    sql += QStringLiteral(" ORDER BY time DESC, id DESC");
    // A limit of 0 or less means no limit.
    if (query.limit > 0)
        sql += QStringLiteral(" LIMIT %1").arg(query.limit);
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(sql);
    for (const QVariant& v : values)
        q.addBindValue(v);
    QList<HistoryRecord> records;
    if (!q.exec()) {
        error = errorText(q.lastError());
        // On a failed query the shared connection is closed, so it is reopened next time. An empty
        // list comes back with error set.
        if (shared_)
            db.close();
        return records;
    }
    while (q.next())
        records << recordFrom(q);
    return records;
}

// Finds ids that begin with the given prefix by a range, from the prefix up to the prefix followed
// by U+FFFF. Two rows are enough to tell one match from several.
std::optional<HistoryRecord> HistoryStore::findId(const QString& given, QString& error) {
    const QString id = given.trimmed().toLower();
    // For example, "6319cda" (7 characters) is refused before any query.
    if (id.size() < 8) {
        error = QStringLiteral("a record's id is given by 8 of its characters at least");
        return std::nullopt;
    }
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT %1 FROM history_record WHERE id >= ? AND id < ? ORDER BY "
                             "id LIMIT 2")
                  .arg(columnList(true)));
    q.addBindValue(id);
    q.addBindValue(id + QChar(0xFFFF));
    if (!q.exec()) {
        error = errorText(q.lastError());
        return std::nullopt;
    }
    std::optional<HistoryRecord> found;
    while (q.next()) {
        if (found) {
            error = QStringLiteral("several records begin with %1: give more of the id").arg(id);
            return std::nullopt;
        }
        found = recordFrom(q);
    }
    if (!found)
        error = QStringLiteral("no record has the id %1").arg(id);
    return found;
}

bool HistoryStore::keep(const HistoryRecord& record, const QString& store, QString& error) {
    return addTo("history_outbox", {record}, store, error);
}

// Oldest first, so records reach the shared store in the order they were kept. A limit of 0 or
// less becomes LIMIT -1, which SQLite reads as no limit.
QList<HistoryRecord> HistoryStore::kept(const QString& store, int limit, QString& error) {
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT %1 FROM history_outbox WHERE store = ? ORDER BY time, id "
                             "LIMIT %2")
                  .arg(columnList(true))
                  .arg(limit > 0 ? limit : -1));
    q.addBindValue(store);
    QList<HistoryRecord> records;
    if (!q.exec()) {
        error = errorText(q.lastError());
        return records;
    }
    while (q.next())
        records << recordFrom(q);
    return records;
}

// Also returns 0 when the query fails, the same as for an empty outbox.
int HistoryStore::keptCount(const QString& store) {
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    q.prepare(QStringLiteral("SELECT COUNT(*) FROM history_outbox WHERE store = ?"));
    q.addBindValue(store);
    if (!q.exec() || !q.next())
        return 0;
    return q.value(0).toInt();
}

// Deletes only rows tagged with this store. Several ids are deleted in one transaction and rolled
// back together on failure.
bool HistoryStore::forget(const QStringList& ids, const QString& store, QString& error) {
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    if (ids.size() > 1 && !db.transaction()) {
        error = errorText(db.lastError());
        return false;
    }
    QSqlQuery q(db);
    q.prepare(QStringLiteral("DELETE FROM history_outbox WHERE store = ? AND id = ?"));
    for (const QString& id : ids) {
        q.addBindValue(store);
        q.addBindValue(id);
        if (!q.exec()) {
            error = errorText(q.lastError());
            if (ids.size() > 1)
                db.rollback();
            return false;
        }
    }
    if (ids.size() > 1 && !db.commit()) {
        error = errorText(db.lastError());
        return false;
    }
    return true;
}

// Takes up to 200 records at a time until the outbox for this store is empty or a step fails, and
// returns how many were moved. error must be empty on entry, because a non-empty error ends the
// loop at once.
int SendKeptRecords(HistoryStore& local, HistoryStore& shared, const QString& store,
                    QString& error) {
    int sent = 0;
    for (;;) {
        const QList<HistoryRecord> batch = local.kept(store, 200, error);
        if (!error.isEmpty() || batch.isEmpty())
            return sent;
        // In the shared store first; the outbox lets go of them only then. Records sent
        // before (the outbox could not let go) are left as they are there.
        QStringList ids;
        for (const HistoryRecord& r : batch)
            ids << r.id;
        // If forget fails after addAll, the batch is in both places. The next send inserts it
        // again and ON CONFLICT skips it there.
        if (!shared.addAll(batch, error) || !local.forget(ids, store, error))
            return sent;
        // Counts only batches both inserted and removed. For example, 450 kept records go as 200,
        // 200 and 50, giving 450.
        sent += int(batch.size());
    }
}

} // namespace knet7
