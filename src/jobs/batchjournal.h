#pragma once
// The journal of a batch run: `batch-log.csv` in the run's folder, one CSV line per event
// of a unit, appended and synced line by line, readable only by its owner (the run's
// values may name keys, the backups hold them).
//
//   time,slot,port,unit,label,row,address,system code,values,outcome,backup
//
// - time: local time with its offset from UTC; slot and port: where the unit was
//   connected; unit: 1, 2, ... in the order units were read (a unit keeps its number when
//   a later run finishes it); label: the unit's label (a serial number typed or scanned
//   at its slot, or the Label column of its row); row: its row of the unit list (empty
//   without a list);
//   address, system code: the unit as it was read, before anything was written; values:
//   what the row sets, each value as the field table writes it (a key only as "set" and
//   a short check of its bytes); backup: the file in the run's folder that holds the unit
//   as it was read.
// - outcome: "writing" goes to the disk before the first byte of a write leaves for the
//   unit; "verified", "failed: REASON" or "skipped: REASON" ends the unit. A row (a unit,
//   without a list) whose last line says "writing" was interrupted: its unit may hold part
//   of it, so it is given to no other unit until that unit is found.
//
// One run works in a folder at a time: `batch.lock` there names the process that holds
// it; the lock of a process that died is taken over.

#include <QByteArray>
#include <QList>
#include <QLockFile>
#include <QString>

#include <memory>

namespace knet7 {

inline constexpr char kBatchLogName[] = "batch-log.csv";
inline constexpr char kBatchLockName[] = "batch.lock";
inline constexpr char kBatchLogHeader[] =
    "time,slot,port,unit,label,row,address,system code,values,outcome,backup\n";
// The log of earlier versions: no slot, no unit, no "writing" lines. Still resumed.
inline constexpr char kBatchLogHeaderV1[] =
    "time,port,row,address,system code,values,outcome,backup\n";
inline constexpr char kJournalWriting[] = "writing";
inline constexpr char kJournalVerified[] = "verified";

struct JournalLine {
    QString time;
    int slot = 1;
    QString port;
    int unit = 0; // 0: no unit (a row skipped by the technician)
    QString label;
    int row = 0; // 0: no row (no list, or none was found for the unit)
    int address = -1;
    int systemCode = -1;
    QString values;
    QString outcome;
    QString backup;

    bool writing() const { return outcome == QLatin1String(kJournalWriting); }
    bool verified() const { return outcome == QLatin1String(kJournalVerified); }
};

// The line as the journal holds it, line end included.
QByteArray JournalLineBytes(const JournalLine& line);

struct JournalRead {
    QList<JournalLine> lines; // in order; lines cut short by a crash are left out
    bool oldFormat = false;   // a log of an earlier version (no values compared)
    bool cutShort = false;    // the text does not end with a whole line
    int lastUnit = 0;         // the highest unit number named
};

// Reads a journal; false with `error` when the text is no journal of a batch run.
bool ReadBatchJournal(const QByteArray& text, JournalRead& journal, QString& error);

// The lock of a run's folder. Held for the life of the object once acquire() succeeded.
class RunFolderLock {
public:
    explicit RunFolderLock(const QString& folder);
    ~RunFolderLock();
    // False with the reason ("FOLDER: another run works in this folder: knet7ctl, process
    // 1234 on bench-2") when a living process holds it.
    bool acquire(QString& error);

private:
    QString folder_;
    std::unique_ptr<QLockFile> lock_;
};

} // namespace knet7
