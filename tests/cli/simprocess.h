#pragma once
// knet7-sim running beside a test on a pseudo-terminal, and knet7ctl run to its end:
// what the end-to-end tests of the command-line tool share.

#include <QProcess>
#include <QString>
#include <QStringList>

namespace knet7::test {

inline const QString kCtlProgram = QStringLiteral(KNET7_BINARY_DIR "/cli/knet7ctl");
inline const QString kSimProgram = QStringLiteral(KNET7_BINARY_DIR "/sim/knet7-sim");

// knet7-sim running for the life of the object; path() is the device it serves.
class Simulator {
public:
    explicit Simulator(const QStringList& args) {
        process_.start(kSimProgram, args);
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

struct CtlRun {
    int exitCode = -1; // -1: did not end in time or crashed
    QString out;
    QString err;
};

inline CtlRun RunKnet7ctl(const QStringList& args, int timeoutMs = 30000) {
    QProcess p;
    p.start(kCtlProgram, args);
    CtlRun run;
    if (!p.waitForFinished(timeoutMs))
        return run;
    run.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    run.out = QString::fromLocal8Bit(p.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(p.readAllStandardError());
    return run;
}

} // namespace knet7::test
