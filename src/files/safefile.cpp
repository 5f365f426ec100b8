#include "files/safefile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>

namespace knet7 {

namespace {

// QSaveFile reports some failures of its final rename only as "Unknown error"; the
// errno of the failed call still tells what happened.
QString saveErrorText(const QSaveFile& file, int savedErrno) {
    const QString text = file.errorString();
    if (!text.isEmpty() && text != QLatin1String("Unknown error"))
        return text;
    if (savedErrno != 0)
        return qt_error_string(savedErrno);
    return QStringLiteral("Cannot write the file");
}

FileResult failure(const QString& path, const QString& reason) {
    return {false, path + QStringLiteral(": ") + reason};
}

} // namespace

FileResult SaveWholeFile(const QString& path, const QByteArray& bytes, bool ownerOnly) {
    const bool isNew = !QFileInfo::exists(path);
    QSaveFile file(path);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly))
        return failure(path, saveErrorText(file, errno));
    if (ownerOnly && isNew &&
        !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        const FileResult result = failure(path, saveErrorText(file, errno));
        file.cancelWriting();
        return result;
    }
    if (file.write(bytes) != bytes.size()) {
        const FileResult result = failure(path, saveErrorText(file, errno));
        file.cancelWriting();
        return result;
    }
    errno = 0;
    if (!file.commit())
        return failure(path, saveErrorText(file, errno));
    return {true, {}};
}

FileResult ReadWholeFile(const QString& path, qint64 maxBytes, QByteArray& bytes) {
    bytes.clear();
    const QFileInfo info(path);
    // Reading a directory must not pass for an empty file.
    if (info.isDir())
        return failure(path, qt_error_string(EISDIR));
    // A FIFO, socket or device may keep the program waiting for ever: only files are read.
    if (info.exists() && !info.isFile())
        return failure(path, QStringLiteral("Not a regular file"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) // ReadOnly never creates the file
        return failure(path, file.errorString());
    bytes = file.read(maxBytes);
    if (file.error() != QFileDevice::NoError)
        return failure(path, file.errorString());
    return {true, {}};
}

} // namespace knet7
