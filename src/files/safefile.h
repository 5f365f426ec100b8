#pragma once
// Every file the programs write or read whole goes through these functions: .rmn
// configurations, their backups, routing-table spreadsheets, link-test logs, reports.
//
// A save cannot report success for bytes that did not reach the disk: the new content
// goes to a copy beside the file, is written without buffering, flushed and synced
// before the copy replaces the file, and any failure on the way (a full disk, a file
// size limit, an I/O error) drops the copy. A failed save leaves an existing file byte
// for byte as it was and leaves no new file behind.
//
// Only regular files are read or replaced. A FIFO, a socket, a device or a folder is
// refused with its own reason before anything is opened that could block (opening a
// FIFO for reading waits for a writer; opening a serial device may reset the unit on
// it), and an existing target of that kind is never replaced by a save.
//
// Errors name the path and the system's reason.

#include <QByteArray>
#include <QString>

namespace knet7 {

struct FileResult {
    bool ok = false;
    QString errorText; // "<path>: <reason>"; empty on success
    QString reason;    // the reason alone ("No space left on device"); empty on success
};

// Writes `bytes` as the whole new content of `path`. A new file is readable and writable
// by its owner only when `ownerOnly` is set (a configuration holds the AES key); an
// existing file keeps its permissions.
FileResult SaveWholeFile(const QString& path, const QByteArray& bytes, bool ownerOnly = false);

// Like SaveWholeFile, but never replaces anything: when `path` exists already (made
// meanwhile by anyone), nothing is written and the reason is "File exists"
// (`exists` set).
FileResult SaveNewFile(const QString& path, const QByteArray& bytes, bool ownerOnly,
                       bool* exists = nullptr);

// Appends `bytes` to the end of the file at `path` (made when missing, with the usual
// permissions, or the owner's only when `ownerOnly` is set) and syncs it before
// returning, so what a log holds survives a crash of the program or the machine up to
// the last line appended. A failure (a full disk) may leave part of `bytes` at the end;
// what was there before stays. Only a regular file is appended to.
FileResult AppendToFile(const QString& path, const QByteArray& bytes, bool ownerOnly = false);

// Reads at most `maxBytes` bytes from the start of the file at `path` into `bytes`.
// Never creates, truncates or changes the file; never blocks on what is no regular file.
FileResult ReadWholeFile(const QString& path, qint64 maxBytes, QByteArray& bytes);

// Whether a save to `path` may be tried: refuses an existing path that is not a regular
// file (nor a link to one), a path the system cannot examine (a loop of links), and a
// new file whose folder is missing, without opening anything. A command that saves what it fetched
// first checks its target with this, so the unit is not bothered for nothing; the save
// itself checks again.
FileResult CheckSaveTarget(const QString& path);

} // namespace knet7
