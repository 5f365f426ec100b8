#pragma once
// Every file the programs write or read whole goes through these two functions: .rmn
// configurations, their backups, routing-table spreadsheets, link-test logs, reports.
// A save replaces its file only once every byte is written, so a failed save leaves an
// existing file as it was; errors name the path and the system's reason.

#include <QByteArray>
#include <QString>

namespace knet7 {

struct FileResult {
    bool ok = false;
    QString errorText; // "<path>: <the system's reason>"; empty on success
};

// Writes `bytes` as the whole new content of `path`. A new file is readable and writable
// by its owner only when `ownerOnly` is set (a configuration holds the AES key); an
// existing file keeps its permissions.
FileResult SaveWholeFile(const QString& path, const QByteArray& bytes, bool ownerOnly = false);

// Reads at most `maxBytes` bytes from the start of the file at `path` into `bytes`.
// Never creates, truncates or changes the file.
FileResult ReadWholeFile(const QString& path, qint64 maxBytes, QByteArray& bytes);

} // namespace knet7
