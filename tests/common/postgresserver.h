#pragma once
// A real PostgreSQL server for the life of the object, from the Debian package's programs
// (/usr/lib/postgresql/N/bin: initdb, pg_ctl, createdb): a cluster in a temporary folder
// that listens on a Unix socket there only (no TCP port), the superuser "knet7" with
// trust, a database made on request. The server writes its output to its own log file,
// so no pipe of the test stays open with it. As root the programs run as the "postgres"
// user (initdb refuses root), the folder given to that user.
//
// A machine without the programs gets an error(), never a silent skip: the tests that
// need the server fail, and CI installs the package (scripts/install-deps).

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>

#include <pwd.h>
#include <unistd.h>

class PostgresServer {
public:
    static constexpr int kPort = 5432; // names the socket file only

    PostgresServer() {
        bin_ = findPrograms();
        if (bin_.isEmpty()) {
            error_ = QStringLiteral("PostgreSQL's programs (initdb, pg_ctl) are not installed: "
                                    "Debian's postgresql package (scripts/install-deps)");
            return;
        }
        if (!dir_.isValid()) {
            error_ = QStringLiteral("no temporary folder");
            return;
        }
        if (::geteuid() == 0) {
            const passwd* pw = ::getpwnam("postgres");
            if (!pw) {
                error_ = QStringLiteral("running as root, but there is no postgres user to run "
                                        "the server as");
                return;
            }
            uid_ = pw->pw_uid;
            gid_ = pw->pw_gid;
            asPostgres_ = true;
        }
        QDir().mkpath(socketFolder());
        if (asPostgres_ &&
            (::chown(QFile::encodeName(dir_.path()).constData(), uid_, gid_) != 0 ||
             ::chown(QFile::encodeName(socketFolder()).constData(), uid_, gid_) != 0)) {
            error_ = QStringLiteral("cannot give the folder to the postgres user");
            return;
        }
        if (!run(QStringLiteral("initdb"), {"-D", dataFolder(), "-U", "knet7", "-A", "trust", "-E",
                                            "UTF8", "--locale=C", "--no-sync"}))
            return;
        start();
    }
    ~PostgresServer() {
        if (running_)
            run(QStringLiteral("pg_ctl"), {"-D", dataFolder(), "-m", "immediate", "-w", "stop"});
    }
    PostgresServer(const PostgresServer&) = delete;
    PostgresServer& operator=(const PostgresServer&) = delete;

    bool isRunning() const { return running_; }
    // Why the server is not there.
    const QString& error() const { return error_; }
    QString logPath() const { return dir_.filePath(QStringLiteral("server.log")); }
    QString socketFolder() const { return dir_.filePath(QStringLiteral("socket")); }

    // The libpq URL of `database` for the programs under test.
    QString url(const QString& database = QStringLiteral("history")) const {
        return QStringLiteral("postgresql://knet7@/%1?host=%2&port=%3")
            .arg(database, socketFolder())
            .arg(kPort);
    }

    bool createDatabase(const QString& name) {
        return run(QStringLiteral("createdb"),
                   {"-h", socketFolder(), "-p", QString::number(kPort), "-U", "knet7", name});
    }

    // A fast shutdown (the clients are told; what was committed stays), waited for.
    bool stop() {
        if (!run(QStringLiteral("pg_ctl"), {"-D", dataFolder(), "-m", "fast", "-w", "stop"}))
            return false;
        running_ = false;
        return true;
    }

    bool start() {
        const QString options = QStringLiteral("-c listen_addresses='' -k %1 -p %2 -c fsync=off "
                                               "-c full_page_writes=off")
                                    .arg(socketFolder())
                                    .arg(kPort);
        running_ = run(QStringLiteral("pg_ctl"), {"-D", dataFolder(), "-l", logPath(), "-o",
                                                  options, "-w", "-t", "60", "start"});
        return running_;
    }

private:
    QString dataFolder() const { return dir_.filePath(QStringLiteral("data")); }

    // The newest version's programs of the Debian package, else those on the PATH.
    static QString findPrograms() {
        QDir versions(QStringLiteral("/usr/lib/postgresql"));
        QStringList found = versions.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        std::sort(found.begin(), found.end(),
                  [](const QString& a, const QString& b) { return a.toInt() > b.toInt(); });
        for (const QString& v : found) {
            const QString bin = versions.filePath(v + QStringLiteral("/bin"));
            if (QFile::exists(bin + QStringLiteral("/initdb")) &&
                QFile::exists(bin + QStringLiteral("/pg_ctl")))
                return bin;
        }
        const QString initdb = QStandardPaths::findExecutable(QStringLiteral("initdb"));
        return initdb.isEmpty() ? QString() : QFileInfo(initdb).absolutePath();
    }

    // Runs one of the server's programs to its end, as the postgres user when root; its
    // output goes to a file of its own.
    bool run(const QString& program, const QStringList& args) {
        QProcess p;
        p.setWorkingDirectory(dir_.path());
        const QString output = dir_.filePath(program + QStringLiteral(".out"));
        p.setStandardOutputFile(output, QIODevice::Append);
        p.setStandardErrorFile(output, QIODevice::Append);
        p.setStandardInputFile(QProcess::nullDevice());
        const QString path = bin_ + QLatin1Char('/') + program;
        if (asPostgres_)
            p.start(QStringLiteral("runuser"), QStringList{"-u", "postgres", "--", path} + args);
        else
            p.start(path, args);
        if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit ||
            p.exitCode() != 0) {
            QFile out(output);
            out.open(QIODevice::ReadOnly);
            QFile log(logPath());
            log.open(QIODevice::ReadOnly);
            error_ = program + QStringLiteral(" failed: ") + QString::fromLocal8Bit(out.readAll()) +
                     QStringLiteral("\nserver log:\n") + QString::fromLocal8Bit(log.readAll());
            return false;
        }
        return true;
    }

    QTemporaryDir dir_;
    QString bin_;
    QString error_;
    bool asPostgres_ = false;
    uid_t uid_ = 0;
    gid_t gid_ = 0;
    bool running_ = false;
};
