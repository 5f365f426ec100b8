#include "files/safefile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace knet7 {

namespace {

FileResult failure(const QString& path, const QString& reason) {
    return {false, path + QStringLiteral(": ") + reason, reason};
}

QString systemReason(int error) {
    return error != 0 ? qt_error_string(error) : QStringLiteral("Cannot access the file");
}

// Why what `st` describes is no file to read or to replace; empty for a regular file.
QString notRegularReason(const struct stat& st) {
    if (S_ISREG(st.st_mode))
        return {};
    if (S_ISDIR(st.st_mode))
        return qt_error_string(EISDIR);
    if (S_ISFIFO(st.st_mode))
        return QStringLiteral("Is a named pipe (FIFO), not a regular file");
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))
        return QStringLiteral("Is a device, not a regular file");
    if (S_ISSOCK(st.st_mode))
        return QStringLiteral("Is a socket, not a regular file");
    return QStringLiteral("Not a regular file");
}

// What is at `path` now (links followed), without opening it.
enum class Target { Missing, Regular, Other, Unknown };
Target inspect(const QByteArray& path, QString& reason) {
    struct stat st {};
    if (::stat(path.constData(), &st) != 0) {
        if (errno == ENOENT)
            return Target::Missing;
        reason = systemReason(errno);
        return Target::Unknown;
    }
    reason = notRegularReason(st);
    return reason.isEmpty() ? Target::Regular : Target::Other;
}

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

// Pushes what was written to the disk. A filesystem that cannot sync at all (it says
// so with EINVAL or ENOTSUP) is not a failure of the save; a full disk, a quota or an
// I/O error found here is.
bool syncToDisk(int fd, int& error) {
    while (::fsync(fd) != 0) {
        if (errno == EINTR)
            continue;
        if (errno == EINVAL || errno == ENOTSUP || errno == EOPNOTSUPP)
            return true;
        error = errno;
        return false;
    }
    return true;
}

// The new name of the file lasts through a power cut once its folder is synced too.
// Nothing depends on it: the file is complete either way.
void syncFolder(const QString& path) {
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    (void)::fsync(fd);
    ::close(fd);
}

FileResult cancelled(QSaveFile& file, const QString& path, const QString& reason) {
    file.cancelWriting();
    return failure(path, reason);
}

} // namespace

FileResult CheckSaveTarget(const QString& path) {
    QString reason;
    if (inspect(QFile::encodeName(path), reason) == Target::Other)
        return failure(path, reason);
    return {true, {}, {}};
}

FileResult SaveWholeFile(const QString& path, const QByteArray& bytes, bool ownerOnly) {
    const QByteArray nativePath = QFile::encodeName(path);
    QString reason;
    const Target before = inspect(nativePath, reason);
    if (before == Target::Other)
        return failure(path, reason);

    QSaveFile file(path);
    errno = 0;
    // Unbuffered: every write reaches the system at once and its failure shows there,
    // not in a flush inside commit(), whose result does not tell of it.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return failure(path, saveErrorText(file, errno));
    if (ownerOnly && before == Target::Missing &&
        !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return cancelled(file, path, saveErrorText(file, errno));

    errno = 0;
    if (file.write(bytes) != bytes.size() || !file.flush() || file.error() != QFileDevice::NoError)
        return cancelled(file, path, saveErrorText(file, errno));
    int syncError = 0;
    if (!syncToDisk(file.handle(), syncError))
        return cancelled(file, path, qt_error_string(syncError));

    // Whatever took the file's place meanwhile is not replaced unless it is a file.
    if (inspect(nativePath, reason) == Target::Other)
        return cancelled(file, path, reason);

    errno = 0;
    const bool committed = file.commit();
    if (!committed || file.error() != QFileDevice::NoError)
        return failure(path, saveErrorText(file, errno));
    syncFolder(path);
    return {true, {}, {}};
}

FileResult ReadWholeFile(const QString& path, qint64 maxBytes, QByteArray& bytes) {
    bytes.clear();
    const QByteArray nativePath = QFile::encodeName(path);
    QString reason;
    switch (inspect(nativePath, reason)) {
    case Target::Missing:
        return failure(path, qt_error_string(ENOENT));
    case Target::Other:
    case Target::Unknown:
        return failure(path, reason);
    case Target::Regular:
        break;
    }

    // Opened without waiting, and checked again: the path may have changed since.
    const int fd = ::open(nativePath.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return failure(path, systemReason(errno));
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !(reason = notRegularReason(st)).isEmpty()) {
        if (reason.isEmpty())
            reason = systemReason(errno);
        ::close(fd);
        return failure(path, reason);
    }

    const qint64 wanted = qMax<qint64>(0, qMin<qint64>(maxBytes, st.st_size));
    QByteArray content;
    content.reserve(qsizetype(wanted));
    char buffer[16384];
    while (content.size() < maxBytes) {
        const qint64 ask = qMin<qint64>(qint64(sizeof buffer), maxBytes - content.size());
        const ssize_t n = ::read(fd, buffer, size_t(ask));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int error = errno;
            ::close(fd);
            return failure(path, systemReason(error));
        }
        if (n == 0)
            break;
        content.append(buffer, qsizetype(n));
    }
    ::close(fd);
    bytes = content;
    return {true, {}, {}};
}

} // namespace knet7
