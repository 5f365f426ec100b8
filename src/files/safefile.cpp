#include "files/safefile.h"

#include "files/nativepath.h"

#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace knet7 {

namespace {

FileResult failure(const QString& path, const QString& reason) {
    return {false, path + QStringLiteral(": ") + reason, reason};
}

QString systemReason(int error) {
    return error != 0 ? qt_error_string(error)
                      : QCoreApplication::translate("SafeFile", "Cannot access the file");
}

// Why what `st` describes is no file to read or to replace; empty for a regular file.
QString notRegularReason(const struct stat& st) {
    if (S_ISREG(st.st_mode))
        return {};
    if (S_ISDIR(st.st_mode))
        return qt_error_string(EISDIR);
    if (S_ISFIFO(st.st_mode))
        return QCoreApplication::translate("SafeFile",
                                           "Is a named pipe (FIFO), not a regular file");
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))
        return QCoreApplication::translate("SafeFile", "Is a device, not a regular file");
    if (S_ISSOCK(st.st_mode))
        return QCoreApplication::translate("SafeFile", "Is a socket, not a regular file");
    return QCoreApplication::translate("SafeFile", "Not a regular file");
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

// The folder a file of `path` lies in ("." for a bare name).
QByteArray folderOf(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    return slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
}

// The new name of the file lasts through a power cut once its folder is synced too.
// Nothing depends on it: the file is complete either way.
void syncFolder(const QByteArray& path) {
    const QByteArray folder = folderOf(path);
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    (void)::fsync(fd);
    ::close(fd);
}

// Writes all of `bytes` to `fd`; false with errno set when the system refuses.
bool writeAll(int fd, const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += n;
    }
    return true;
}

// A new, empty file beside `target` that no one else has opened: the copy a save writes.
int createCopyBeside(const QByteArray& target, mode_t mode, QByteArray& copy) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        copy = target + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36) +
               QByteArrayLiteral(".new");
        const int fd =
            ::open(copy.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

} // namespace

// A save may go where nothing is or where a regular file is. Anything else (a FIFO, a
// device, a folder) is refused, and so is a path the system cannot examine (a loop of
// symbolic links, a folder it may not search): a save would put a new file in its place.
static bool mayBeReplaced(Target target) {
    return target == Target::Missing || target == Target::Regular;
}

FileResult CheckSaveTarget(const QString& path) {
    QString reason;
    const Target target = inspect(EncodeNativePath(path), reason);
    if (!mayBeReplaced(target))
        return failure(path, reason);
    if (target == Target::Missing) {
        // A new file needs a folder to go into.
        struct stat st {};
        if (::stat(folderOf(EncodeNativePath(path)).constData(), &st) != 0)
            return failure(path, systemReason(errno));
        if (!S_ISDIR(st.st_mode))
            return failure(path, qt_error_string(ENOTDIR));
    }
    return {true, {}, {}};
}

// Writes `bytes` into a new copy beside `target` (created with `mode`, set to `mode`
// again when `keepMode`), synced and closed; the copy's name in `copy`. On a failure the
// copy is gone.
static FileResult writeCopy(const QString& path, const QByteArray& target,
                            const QByteArray& bytes, mode_t mode, bool keepMode,
                            QByteArray& copy) {
    const int fd = createCopyBeside(target, mode, copy);
    if (fd < 0)
        return failure(path, systemReason(errno));
    const auto dropCopy = [&](int error) {
        ::close(fd);
        ::unlink(copy.constData());
        return failure(path, systemReason(error));
    };
    // Written straight to the system: every failure shows on the write or the sync.
    if (!writeAll(fd, bytes))
        return dropCopy(errno);
    if (keepMode && ::fchmod(fd, mode) != 0)
        return dropCopy(errno);
    int syncError = 0;
    if (!syncToDisk(fd, syncError))
        return dropCopy(syncError);
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(copy.constData());
        return failure(path, systemReason(error));
    }
    return {true, {}, {}};
}

FileResult SaveWholeFile(const QString& path, const QByteArray& bytes, bool ownerOnly) {
    const QByteArray nativePath = EncodeNativePath(path);
    QString reason;
    const Target before = inspect(nativePath, reason);
    if (!mayBeReplaced(before))
        return failure(path, reason);

    // A link is followed: the file it names gets the new content and keeps its
    // permissions; a new file gets the usual ones (the owner's only for a secret).
    QByteArray target = nativePath;
    mode_t mode = ownerOnly ? 0600 : 0666;
    bool keepMode = false;
    if (before == Target::Regular) {
        if (char* real = ::realpath(nativePath.constData(), nullptr)) {
            target = real;
            std::free(real);
        }
        struct stat st {};
        if (::stat(target.constData(), &st) == 0) {
            mode = st.st_mode & 07777;
            keepMode = true;
        }
    }

    QByteArray copy;
    if (FileResult written = writeCopy(path, target, bytes, mode, keepMode, copy); !written.ok)
        return written;

    // Whatever took the file's place meanwhile is not replaced unless it is a file.
    if (!mayBeReplaced(inspect(nativePath, reason))) {
        ::unlink(copy.constData());
        return failure(path, reason);
    }
    if (::rename(copy.constData(), target.constData()) != 0) {
        const int error = errno;
        ::unlink(copy.constData());
        return failure(path, systemReason(error));
    }
    syncFolder(target);
    return {true, {}, {}};
}

// Gives `from` the name `to` unless a file has that name: 0 or the system's error
// (EEXIST when the name is taken).
static int renameNoReplace(const QByteArray& from, const QByteArray& to) {
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP && errno != EOPNOTSUPP)
        return errno;
    // A filesystem that cannot rename so: a second link, then the copy's name goes.
    if (::link(from.constData(), to.constData()) == 0) {
        ::unlink(from.constData());
        return 0;
    }
    if (errno != EPERM && errno != ENOTSUP && errno != EOPNOTSUPP)
        return errno;
    // Nor link (FAT): the name is looked at, then taken.
    struct stat st {};
    if (::lstat(to.constData(), &st) == 0)
        return EEXIST;
    return ::rename(from.constData(), to.constData()) == 0 ? 0 : errno;
}

FileResult SaveNewFile(const QString& path, const QByteArray& bytes, bool ownerOnly,
                       bool* exists) {
    if (exists)
        *exists = false;
    const QByteArray nativePath = EncodeNativePath(path);
    if (const FileResult target = CheckSaveTarget(path); !target.ok)
        return target;
    QByteArray copy;
    if (FileResult written = writeCopy(path, nativePath, bytes, ownerOnly ? 0600 : 0666, false,
                                       copy);
        !written.ok)
        return written;
    if (const int error = renameNoReplace(copy, nativePath); error != 0) {
        ::unlink(copy.constData());
        if (exists)
            *exists = error == EEXIST;
        return failure(path, systemReason(error));
    }
    syncFolder(nativePath);
    return {true, {}, {}};
}

FileResult AppendToFile(const QString& path, const QByteArray& bytes, bool ownerOnly) {
    const QByteArray nativePath = EncodeNativePath(path);
    if (const FileResult target = CheckSaveTarget(path); !target.ok)
        return target;
    const int fd = ::open(nativePath.constData(),
                          O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK,
                          ownerOnly ? 0600 : 0666);
    if (fd < 0)
        return failure(path, systemReason(errno));
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const QString reason = notRegularReason(st);
        ::close(fd);
        return failure(path, reason.isEmpty() ? systemReason(errno) : reason);
    }
    if (!writeAll(fd, bytes)) {
        const int error = errno;
        ::close(fd);
        return failure(path, systemReason(error));
    }
    int syncError = 0;
    if (!syncToDisk(fd, syncError)) {
        ::close(fd);
        return failure(path, systemReason(syncError));
    }
    if (::close(fd) != 0)
        return failure(path, systemReason(errno));
    return {true, {}, {}};
}

FileResult ReadWholeFile(const QString& path, qint64 maxBytes, QByteArray& bytes) {
    bytes.clear();
    const QByteArray nativePath = EncodeNativePath(path);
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
