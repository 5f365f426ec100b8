#pragma once
// A history store through Qt SQL: an SQLite file (WAL, so several programs and the slots
// of a batch run write at once, each waiting its turn) or a shared PostgreSQL database.
// Opening one creates its schema or brings it up to this program's version, under a
// lock, in the table history_migration (one row per version applied). Versions only
// add tables, columns and indexes, so an older program still writes into a newer store.
//
// One object is one connection, used only by the thread that opened it.
//
// The local file also keeps, in history_outbox, the records a shared store could not
// take when they were made; they go to that store (and leave the outbox) once it can be
// reached. A record's id is unique in every store: adding one whose id is there already
// changes nothing, so a record sent twice is kept once.

#include "history/historylocation.h"
#include "history/historyrecord.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace knet7 {

// The schema version this program creates.
inline constexpr int kHistorySchemaVersion = 1;

// Which records a listing takes, newest first.
struct HistoryQuery {
    // The unit: its own address as read or as its configuration held it after the
    // operation (-1: any), with the system code when given (-1: any).
    int ownAddress = -1;
    int systemCode = -1;
    QString label;          // a part of the label, in any case
    QDateTime since, until; // [since, until); an invalid time leaves that end open
    std::optional<HistoryAction> action;
    QString outcome;
    QString sha256;          // records whose configuration (before or after) has this fingerprint
    int limit = 0;           // 0: all
    bool withImages = false; // the configurations too (else only their fingerprints)
};

class HistoryStore {
public:
    ~HistoryStore();
    HistoryStore(const HistoryStore&) = delete;
    HistoryStore& operator=(const HistoryStore&) = delete;

    // Opens the store `location` names (Local: its file, made with its folder when
    // missing, readable by its owner only; Shared: the PostgreSQL database). Null with
    // `error` ("unable to open database file", the server's words) when it cannot.
    static std::unique_ptr<HistoryStore> open(const HistoryLocation& location, QString& error);
    static std::unique_ptr<HistoryStore> openLocal(const QString& path, QString& error);

    bool isShared() const { return shared_; }
    // The schema version the store holds.
    int schemaVersion();

    // Adds the record; a record whose id is there already is left as it is.
    bool add(const HistoryRecord& record, QString& error);
    // Adds the records in one transaction: all of them, or none.
    bool addAll(const QList<HistoryRecord>& records, QString& error);
    // Records, newest first. Empty with `error` when the store fails.
    QList<HistoryRecord> find(const HistoryQuery& query, QString& error);
    // The record whose id is `id` or begins with it (8 characters at least), with its
    // configurations. None with `error` when there is none, or several begin so.
    std::optional<HistoryRecord> findId(const QString& id, QString& error);

    // The outbox of a local store: records waiting for the shared store `store` (its
    // URL), oldest first.
    bool keep(const HistoryRecord& record, const QString& store, QString& error);
    QList<HistoryRecord> kept(const QString& store, int limit, QString& error);
    int keptCount(const QString& store);
    bool forget(const QStringList& ids, const QString& store, QString& error);

private:
    HistoryStore(const QString& connection, bool shared);
    bool migrate(QString& error);
    bool addTo(const char* table, const QList<HistoryRecord>& records, const QString& store,
               QString& error);

    QString connection_;
    bool shared_ = false;
};

// Sends what the local store keeps for `shared` to it, oldest first, a few hundred at a
// time, each leaving the outbox once the shared store has it. Returns how many went; stops at the first
// failure (`error`).
int SendKeptRecords(HistoryStore& local, HistoryStore& shared, const QString& store,
                    QString& error);

} // namespace knet7
