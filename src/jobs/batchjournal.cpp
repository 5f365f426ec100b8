/*
 * Turns batch journal lines to and from CSV and guards a run folder with a lock file.
 * JournalLineBytes writes the eleven cells, each through CsvCell. ReadBatchJournal recognises
 * either header, reads old eight-cell or current eleven-cell lines, and drops lines that are cut
 * short, malformed or hold bad numbers. It also tracks the highest unit number so a resumed run
 * numbers on from it. RunFolderLock holds a QLockFile in the folder for as long as the object
 * lives.
 */
#include "jobs/batchjournal.h"

#include "profile/unitlist.h"

#include <QDir>

namespace knet7 {

namespace {

// A negative value, e.g. an unknown address of -1, is written as an empty cell, which readNumber
// turns back into -1.
QString number(int value) {
    return value >= 0 ? QString::number(value) : QString();
}

// A number cell: empty is `empty`, anything else must be a whole number.
bool readNumber(const QString& cell, int empty, int& value) {
    if (cell.isEmpty()) {
        value = empty;
        return true;
    }
    bool ok = false;
    // value is assigned even when the cell fails, so callers must drop the line on false; a
    // negative or non-numeric cell fails.
    value = cell.toInt(&ok);
    return ok && value >= 0;
}

} // namespace

QByteArray JournalLineBytes(const JournalLine& l) {
    // A unit or row of 0 is written as an empty cell, and reading it back with a default of 0
    // gives the same value.
    const QStringList cells = {l.time,
                               QString::number(l.slot),
                               l.port,
                               l.unit > 0 ? QString::number(l.unit) : QString(),
                               l.label,
                               l.row > 0 ? QString::number(l.row) : QString(),
                               number(l.address),
                               number(l.systemCode),
                               l.values,
                               l.outcome,
                               l.backup};
    QStringList quoted;
    for (const QString& c : cells)
        quoted << CsvCell(c);
    return (quoted.join(QLatin1Char(',')) + QLatin1Char('\n')).toUtf8();
}

bool ReadBatchJournal(const QByteArray& text, JournalRead& journal, QString& error) {
    journal = {};
    const QList<QByteArray> lines = text.split('\n');
    // split() drops the line ends, so one is put back to compare with the header constants.
    const QByteArray header = lines.value(0) + '\n';
    if (header == QByteArray(kBatchLogHeaderV1)) {
        journal.oldFormat = true;
    } else if (header != QByteArray(kBatchLogHeader)) {
        error = QStringLiteral("not the log of a batch run");
        return false;
    }
    // With no final line end, the last piece is a line a crash cut short.
    journal.cutShort = !text.endsWith('\n');
    // A line with another number of cells is skipped rather than failing the whole journal.
    const int cellCount = journal.oldFormat ? 8 : 11;
    QStringList cells;
    for (int i = 1; i < lines.size(); ++i) {
        // The end, or a line a crash cut short before its end was written: a line that
        // is not whole tells nothing.
        if (lines[i].isEmpty() || (i == lines.size() - 1 && journal.cutShort))
            continue;
        if (!SplitCsvLine(QString::fromUtf8(lines[i]), cells) || cells.size() != cellCount)
            continue;
        JournalLine l;
        bool ok = true;
        if (journal.oldFormat) {
            // time,port,row,address,system code,values,outcome,backup: a unit a line,
            // except a row the technician skipped.
            l.time = cells[0];
            l.port = cells[1];
            ok = readNumber(cells[2], 0, l.row) && readNumber(cells[3], -1, l.address) &&
                 readNumber(cells[4], -1, l.systemCode);
            l.values = cells[5];
            l.outcome = cells[6];
            l.backup = cells[7];
            // The old format numbers units by order: each line not skipped by the technician takes
            // the next number, e.g. 5 after 4.
            if (!l.outcome.startsWith(QLatin1String("skipped: by the technician")))
                l.unit = journal.lastUnit + 1;
        } else {
            l.time = cells[0];
            ok = readNumber(cells[1], 1, l.slot) && readNumber(cells[3], 0, l.unit) &&
                 readNumber(cells[5], 0, l.row) && readNumber(cells[6], -1, l.address) &&
                 readNumber(cells[7], -1, l.systemCode);
            l.port = cells[2];
            l.label = cells[4];
            l.values = cells[8];
            l.outcome = cells[9];
            l.backup = cells[10];
        }
        if (!ok)
            continue;
        // Only lines that parsed count toward the highest unit number.
        journal.lastUnit = qMax(journal.lastUnit, l.unit);
        journal.lines << l;
    }
    return true;
}

RunFolderLock::RunFolderLock(const QString& folder) : folder_(folder) {}

RunFolderLock::~RunFolderLock() = default;

bool RunFolderLock::acquire(QString& error) {
    lock_ = std::make_unique<QLockFile>(QDir(folder_).filePath(QString::fromLatin1(kBatchLockName)));
    // A lock is stale only when the process that took it is gone: a run may last a day.
    lock_->setStaleLockTime(0);
    // A zero timeout returns at once instead of waiting for the holder.
    if (lock_->tryLock(0))
        return true;
    qint64 pid = 0;
    QString host;
    QString program;
    // The holder's process, host and program are named only when the lock is held by another and
    // its info file can be read.
    if (lock_->error() == QLockFile::LockFailedError && lock_->getLockInfo(&pid, &host, &program)) {
        error = QStringLiteral("%1: another run works in this folder: %2, process %3 on %4")
                    .arg(folder_, program.isEmpty() ? QStringLiteral("a program") : program)
                    .arg(pid)
                    .arg(host.isEmpty() ? QStringLiteral("this computer") : host);
    } else {
        error = folder_ + QStringLiteral(": the run's folder cannot be locked (") +
                QString::fromLatin1(kBatchLockName) + QStringLiteral(")");
    }
    // A failed attempt keeps no lock object.
    lock_.reset();
    return false;
}

} // namespace knet7
