// Start-up: the time from starting knet7-configurator to its first painted window,
// against the same for the smallest Qt Widgets window (bench_startup_window), measured
// in turns in the same run so that both see the same machine. Prints the medians and
// their ratio; the goal is a ratio of at most 2.

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>

namespace {

double median(QList<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Runs the program once to its first paint; the time in ms, or a negative number when it
// did not end by itself with status 0.
double timeToFirstPaint(const QString& program, const QProcessEnvironment& env) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer t;
    t.start();
    p.start(program, {});
    if (!p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished();
        return -1;
    }
    const double ms = double(t.nsecsElapsed()) / 1e6;
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 ? ms : -1;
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
    if (timeToFirstPaint(conf, env) < 0 || timeToFirstPaint(mini, env) < 0) {
        out << "a program did not reach its first paint: " << conf << ", " << mini << "\n";
        return 1;
    }
    QList<double> confMs, miniMs;
    for (int r = 0; r < parser.value(runs).toInt(); ++r) {
        const double a = timeToFirstPaint(mini, env), b = timeToFirstPaint(conf, env);
        if (a < 0 || b < 0) {
            out << "a run failed\n";
            return 1;
        }
        miniMs << a;
        confMs << b;
    }
    const double m = median(miniMs), c = median(confMs);
    out << QStringLiteral("platform %1, %2 runs each (median)\n")
               .arg(env.value(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("default")))
               .arg(confMs.size());
    out << QStringLiteral("minimal window     %1 ms\n").arg(m, 7, 'f', 1);
    out << QStringLiteral("knet7-configurator %1 ms\n").arg(c, 7, 'f', 1);
    out << QStringLiteral("ratio              %1 (goal: at most 2)\n").arg(c / m, 0, 'f', 2);
    return 0;
}
