#pragma once
// knet7ctl and knet7-sim run as separate programs: the simulated radio modem (or benches
// of units) on pseudo-terminals for the life of an object, and one knet7ctl run to its end.

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <functional>

inline const QString kCtl = QStringLiteral(KNET7_BINARY_DIR "/cli/knet7ctl");
inline const QString kSim = QStringLiteral(KNET7_BINARY_DIR "/sim/knet7-sim");

// knet7-sim running for the life of the object; path() is the device it prints.
class Simulator {
public:
    explicit Simulator(const QStringList& args) {
        process_.start(kSim, args);
        if (process_.waitForStarted(5000) && process_.waitForReadyRead(5000))
            path_ = QString::fromLocal8Bit(process_.readLine()).trimmed();
    }
    ~Simulator() {
        process_.terminate();
        process_.waitForFinished(5000);
    }
    QString path() const { return path_; }
    QProcess& process() { return process_; }

private:
    QProcess process_;
    QString path_;
};

// knet7-sim serving benches of units (--slots N: one a pseudo-terminal) for the life of
// the object, with short waits between units; paths() are its devices, one a slot.
class Benches {
public:
    explicit Benches(const QStringList& args) {
        process_.start(kSim, QStringList{"--connect-ms", "400", "--quiet-ms", "100"} + args);
        process_.waitForStarted(5000);
        const int slots = args.contains("--slots") ? args[args.indexOf("--slots") + 1].toInt() : 1;
        while (paths_.size() < slots && process_.waitForReadyRead(5000))
            while (process_.canReadLine())
                paths_ << QString::fromLocal8Bit(process_.readLine()).trimmed();
    }
    ~Benches() {
        process_.terminate();
        process_.waitForFinished(5000);
    }
    const QStringList& paths() const { return paths_; }

private:
    QProcess process_;
    QStringList paths_;
};

struct Run {
    int exitCode = -1; // -1: crashed or still running after the wait
    QString out;
    QString err;
};

// The environment of a program a test runs: the test's own, with the history off unless
// the test names a store (no test writes into the history of the user running it).
inline QProcessEnvironment testEnvironment() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!env.contains(QStringLiteral("KNET7_HISTORY")))
        env.insert(QStringLiteral("KNET7_HISTORY"), QStringLiteral("off"));
    return env;
}

// Runs `program` to its end (at most `waitMs`); `prepare` may set the process up first.
inline Run runProgram(const QString& program, const QStringList& args, int waitMs = 20000,
                      const std::function<void(QProcess&)>& prepare = {}) {
    QProcess p;
    p.setProcessEnvironment(testEnvironment());
    if (prepare)
        prepare(p);
    p.start(program, args);
    Run run;
    if (!p.waitForFinished(waitMs)) {
        p.kill();
        p.waitForFinished(5000);
        return run;
    }
    run.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    run.out = QString::fromLocal8Bit(p.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(p.readAllStandardError());
    return run;
}

inline Run knet7ctl(const QStringList& args) {
    return runProgram(kCtl, args);
}
