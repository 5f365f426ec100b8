#pragma once
// Paths that a save or an open must cope with, made real for the tests:
//
// - FullFolder: a folder in which a save runs out of room. Where the machine lets the
//   test mount (as root), a tmpfs of a few pages is mounted there and filled to the last
//   byte, so writes fail with ENOSPC. Where mounting is refused, a file-size limit stands
//   in for the full disk (RLIMIT_FSIZE with SIGXFSZ ignored, so a write past the limit
//   fails with EFBIG instead of killing the process), set in the process that saves.
//   Either way the kernel refuses the write: a real fault, not a stand-in.
// - Special files: a FIFO, a socket, a device node, a folder, links to them, made in a
//   test folder, with the reason an open or a save gives for each.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

class FullFolder {
public:
    // Files at most this long can be written under the limit; a .rmn record is longer.
    static constexpr rlim_t kFileSizeLimit = 1024;

    // KNET7_FULL_DISK=limit in the environment takes the file-size limit even where a
    // tmpfs could be mounted (to try that way on a machine that mounts).
    // `sizeKiB`: the room of the filesystem, all of it taken by fill() (a database needs
    // more room to work in once the filler is gone than a file).
    explicit FullFolder(int sizeKiB = 16) : sizeKiB_(sizeKiB) {
        const QByteArray where = QFile::encodeName(dir_.path());
        const QByteArray options = "size=" + QByteArray::number(sizeKiB) + "k,mode=0700";
        mounted_ = dir_.isValid() && qgetenv("KNET7_FULL_DISK") != "limit" &&
                   ::mount("tmpfs", where.constData(), "tmpfs", MS_NOSUID | MS_NODEV | MS_NOEXEC,
                           options.constData()) == 0;
    }
    ~FullFolder() {
        if (mounted_)
            ::umount2(QFile::encodeName(dir_.path()).constData(), MNT_DETACH);
    }
    FullFolder(const FullFolder&) = delete;
    FullFolder& operator=(const FullFolder&) = delete;

    bool isValid() const { return dir_.isValid(); }
    // A tmpfs is mounted (else the file-size limit is used).
    bool mounted() const { return mounted_; }
    QString path() const { return dir_.path(); }
    QString filePath(const QString& name) const { return dir_.filePath(name); }
    QString method() const {
        return mounted_ ? QStringLiteral("a full %1 kB tmpfs").arg(sizeKiB_)
                        : QStringLiteral("a file-size limit of 1024 bytes");
    }
    // What the system says when a save fails here.
    QString reason() const {
        return QString::fromLocal8Bit(std::strerror(mounted_ ? ENOSPC : EFBIG));
    }

    // Takes the room left once the test has put its files there: writes a filler until
    // the filesystem refuses. Nothing to do under the file-size limit.
    bool fill() const {
        if (!mounted_)
            return true;
        const QByteArray filler = QFile::encodeName(dir_.filePath(QStringLiteral(".filler")));
        const int fd = ::open(filler.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        if (fd < 0)
            return false;
        char block[512] = {};
        bool full = false;
        for (int i = 0; i < 4096 && !full; ++i) {
            if (::write(fd, block, sizeof block) < 0)
                full = errno == ENOSPC;
        }
        ::close(fd);
        return full;
    }

    // The files a test put there (the filler not counted).
    QStringList files() const {
        QStringList names = QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden);
        names.removeAll(QStringLiteral(".filler"));
        return names;
    }

    // For a program that saves: the file-size limit in its own process when nothing is
    // mounted.
    void limit(QProcess& process) const {
        if (mounted_)
            return;
        process.setChildProcessModifier([] {
            ::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{kFileSizeLimit, kFileSizeLimit};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        });
    }

    // For a save in the test's own process: the file-size limit for the life of the
    // object when nothing is mounted; the old limit and signal action come back after.
    class Scope {
    public:
        explicit Scope(bool active) : active_(active) {
            if (!active_)
                return;
            ::getrlimit(RLIMIT_FSIZE, &old_);
            oldAction_ = ::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{kFileSizeLimit, old_.rlim_max};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        ~Scope() {
            if (!active_)
                return;
            ::setrlimit(RLIMIT_FSIZE, &old_);
            ::signal(SIGXFSZ, oldAction_);
        }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        bool active_;
        rlimit old_{};
        sighandler_t oldAction_ = SIG_DFL;
    };
    Scope limitHere() const { return Scope(!mounted_); }

private:
    QTemporaryDir dir_;
    int sizeKiB_;
    bool mounted_ = false;
};

// A FIFO at `path`.
inline bool makeFifo(const QString& path) {
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

// A listening Unix socket at `path` (its descriptor stays open for the test's life).
inline bool makeSocket(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    if (name.size() >= qsizetype(sizeof address.sun_path))
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    return fd >= 0 &&
           ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
           ::listen(fd, 1) == 0;
}

// A character device at `path`: a node of the null device where the system lets the test
// make one (as root), else a link to /dev/null, which this user cannot replace either.
inline bool makeDevice(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    if (::mknod(name.constData(), S_IFCHR | 0666, makedev(1, 3)) == 0)
        return true;
    return ::symlink("/dev/null", name.constData()) == 0;
}

// What is no regular file, as a table row names it.
enum class Special { Fifo, Socket, DeviceNode, Folder, LinkToFifo, LinkToZero, LinkLoop };
Q_DECLARE_METATYPE(Special)

// Makes one at `path`; the FIFO a link points to lies beside it.
inline bool makeSpecial(Special special, const QString& path) {
    switch (special) {
    case Special::Fifo:
        return makeFifo(path);
    case Special::Socket:
        return makeSocket(path);
    case Special::DeviceNode:
        return makeDevice(path);
    case Special::Folder:
        return QDir().mkdir(path);
    case Special::LinkToFifo:
        return makeFifo(path + QStringLiteral(".pipe")) &&
               QFile::link(path + QStringLiteral(".pipe"), path);
    case Special::LinkToZero:
        return QFile::link(QStringLiteral("/dev/zero"), path);
    case Special::LinkLoop: // a link to itself: the system cannot say what is there
        return ::symlink(QFile::encodeName(QFileInfo(path).fileName()).constData(),
                         QFile::encodeName(path).constData()) == 0;
    }
    return false;
}

// The kind of file (S_IFIFO, S_IFCHR, ...) found at the path, links followed.
inline mode_t kindOf(Special special) {
    switch (special) {
    case Special::Fifo:
    case Special::LinkToFifo:
        return S_IFIFO;
    case Special::Socket:
        return S_IFSOCK;
    case Special::DeviceNode:
    case Special::LinkToZero:
        return S_IFCHR;
    case Special::Folder:
        return S_IFDIR;
    case Special::LinkLoop:
        return S_IFLNK;
    }
    return 0;
}

// The reason an open or a save gives for it.
inline QString reasonFor(Special special) {
    switch (kindOf(special)) {
    case S_IFIFO:
        return QStringLiteral("Is a named pipe (FIFO), not a regular file");
    case S_IFSOCK:
        return QStringLiteral("Is a socket, not a regular file");
    case S_IFCHR:
        return QStringLiteral("Is a device, not a regular file");
    case S_IFLNK:
        return qt_error_string(ELOOP);
    default:
        return QStringLiteral("Is a directory");
    }
}

// Whether the path (links followed) is still of the kind `mode` (S_IFIFO, S_IFCHR, ...).
inline bool isOfKind(const QString& path, mode_t kind) {
    struct stat st {};
    const QByteArray native = QFile::encodeName(path);
    const int looked =
        kind == S_IFLNK ? ::lstat(native.constData(), &st) : ::stat(native.constData(), &st);
    return looked == 0 && (st.st_mode & S_IFMT) == kind;
}

inline QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
