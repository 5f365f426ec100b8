// Start-up: the time from starting knet7-configurator to its first painted window,
// against the same for the smallest Qt Widgets window (bench_startup_window), measured
// in turns in the same run so that both see the same machine. Prints the medians and
// their ratio; the goal is a ratio of at most 2. On a busy machine the wall-clock times
// mostly measure the wait for a core, so the processor time each start took (user +
// system, of the program and its children) is printed beside them.

#include "median.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTextStream>

#include <sys/resource.h>

#include <algorithm>

namespace {

double childrenCpuMs() {
    rusage u{};
    getrusage(RUSAGE_CHILDREN, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 +
           (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

struct Start {
    double wallMs = -1; // negative: the program did not end by itself with status 0
    double cpuMs = 0;
};

// Runs the program once to its first paint.
Start timeToFirstPaint(const QString& program, const QProcessEnvironment& env) {
    const double cpuBefore = childrenCpuMs();
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer t;
    t.start();
    p.start(program, {});
    if (!p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished();
        return {};
    }
    const double ms = double(t.nsecsElapsed()) / 1e6;
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return {};
    return {ms, childrenCpuMs() - cpuBefore};
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Time to the first painted window of the configurator and of a minimal Qt window."));
    parser.addHelpOption();
    const QString dir = QCoreApplication::applicationDirPath();
    const QCommandLineOption runs("runs", "Runs of each program (median).", "N", "15");
    const QCommandLineOption configurator("configurator", "The configurator to start.", "PATH",
                                          dir + "/../src/knet7-configurator");
    const QCommandLineOption minimal("minimal", "The minimal window to start.", "PATH",
                                     dir + "/bench_startup_window");
    parser.addOptions({runs, configurator, minimal});
    parser.process(app);
    QTextStream out(stdout);

    // A home of its own: no remembered window place or recent files, no other instance.
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KNET7_EXIT_AFTER_FIRST_PAINT"), QStringLiteral("1"));
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + "/config");
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    if (!env.contains(QStringLiteral("DISPLAY")) && !env.contains(QStringLiteral("WAYLAND_DISPLAY")) &&
        !env.contains(QStringLiteral("QT_QPA_PLATFORM")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

    // One untimed start of each fills the file cache.
    const QString conf = parser.value(configurator), mini = parser.value(minimal);
    if (timeToFirstPaint(conf, env).wallMs < 0 || timeToFirstPaint(mini, env).wallMs < 0) {
        out << "a program did not reach its first paint: " << conf << ", " << mini << "\n";
        return 1;
    }
    QList<double> confMs, miniMs, confCpu, miniCpu;
    for (int r = 0; r < parser.value(runs).toInt(); ++r) {
        const Start a = timeToFirstPaint(mini, env), b = timeToFirstPaint(conf, env);
        if (a.wallMs < 0 || b.wallMs < 0) {
            out << "a run failed\n";
            return 1;
        }
        miniMs << a.wallMs;
        confMs << b.wallMs;
        miniCpu << a.cpuMs;
        confCpu << b.cpuMs;
    }
    const double m = median(miniMs), c = median(confMs);
    const double mc = median(miniCpu), cc = median(confCpu);
    out << QStringLiteral("platform %1, %2 runs each (median)\n")
               .arg(env.value(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("default")))
               .arg(confMs.size());
    out << QStringLiteral("                   wall ms   cpu ms\n");
    out << QStringLiteral("minimal window     %1  %2\n").arg(m, 7, 'f', 1).arg(mc, 7, 'f', 1);
    out << QStringLiteral("knet7-configurator %1  %2\n").arg(c, 7, 'f', 1).arg(cc, 7, 'f', 1);
    out << QStringLiteral("ratio              %1  %2   (goal: wall at most 2)\n")
               .arg(c / m, 7, 'f', 2)
               .arg(cc / mc, 7, 'f', 2);
    return 0;
}
