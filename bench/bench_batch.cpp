// Programming many units alike: knet7ctl batch against knet7-sim playing benches of units
// at real line timing (19200 baud, 10 bits a byte, both ways): one unit's cycle set
// against the line's lower bound, several slots side by side against one, the processor
// time per slot; and the check of a 10,000-row unit list.

#include "files/rmnfile.h"
#include "link/configframes.h"
#include "profile/unitlist.h"
#include "sim/radiomodem.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTime>

#include <algorithm>

#include <sys/resource.h>

using namespace knet7;

namespace {

constexpr double kMsPerByte = 10.0 * 1000.0 / 19200.0;

QString ctlPath;
QString simPath;

int readLineBytes(int entries) {
    int bytes = 3 + 1; // request, node count
    for (int k = 1; k <= ConfigFrameCount(entries); ++k)
        bytes += 1 + ConfigFrameSize(entries, k); // ACK, frame
    return bytes + 1;                             // the last ACK
}

int writeLineBytes(int entries) {
    int bytes = 0;
    for (int k = 1; k <= ConfigFrameCount(entries); ++k)
        bytes += ConfigFrameSize(entries, k) + 2; // frame, ACK CR
    return bytes;
}

// One unit: entry (one command and its answer), the backup read of a unit without
// routes, the write of the template and its read-back.
int unitLineBytes(int entries) {
    return 46 + 2 + readLineBytes(0) + writeLineBytes(entries) + readLineBytes(entries);
}

QString templatePath(const QString& dir, int entries) {
    RmnRecord templ;
    templ.comPortNumber = 1;
    templ.paramBlock = DefaultModemParamBlock();
    templ.routingTable = GeneratedRoutingTable(entries);
    const QString path = dir + QStringLiteral("/template-%1.rmn").arg(entries);
    SaveRmnFile(path, templ);
    return path;
}

QString listPath(const QString& dir, int units) {
    QString list = QStringLiteral("SystemCode\n");
    for (int i = 0; i < units; ++i)
        list += QStringLiteral("%1\n").arg(i % 200 + 1);
    const QString path = dir + QStringLiteral("/units-%1.csv").arg(units);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(list.toUtf8());
    return path;
}

// Milliseconds of the day of a trace line ("10:20:30.123  sent  ...").
double traceMs(const QString& line) {
    const QTime t = QTime::fromString(line.left(12), QStringLiteral("HH:mm:ss.zzz"));
    return t.isValid() ? t.msecsSinceStartOfDay() : -1;
}

struct BatchFigures {
    bool ok = false;
    double wallMs = 0;  // the whole run, program start included
    double cycleMs = 0; // one slot's unit: first entry command sent to the read-back's last ACK
    double cpuMs = 0;   // the program's processor time (user + system)
};

// knet7ctl batch on `slots` paced benches of one unit each (the unit is there from the
// start), one row a slot; with `trace`, the cycle from the line's trace (which costs
// processor time of its own).
BatchFigures timedBatch(const QString& dir, int slots, int entries, int run, bool trace) {
    BatchFigures f;
    QProcess sim;
    sim.start(simPath, {QStringLiteral("--slots"), QString::number(slots), QStringLiteral("--units"),
                        QStringLiteral("1"), QStringLiteral("--paced"), QStringLiteral("--connect-ms"),
                        QStringLiteral("0"), QStringLiteral("--quiet-ms"), QStringLiteral("50")});
    if (!sim.waitForStarted(5000))
        return f;
    QStringList args = {QStringLiteral("batch"), templatePath(dir, entries),
                        QStringLiteral("--units"), listPath(dir, slots), QStringLiteral("--dir"),
                        dir + QStringLiteral("/run-%1-%2-%3").arg(slots).arg(entries).arg(run),
                        QStringLiteral("--no-prompt")};
    for (int s = 0; s < slots; ++s) {
        while (!sim.canReadLine() && sim.waitForReadyRead(5000)) {
        }
        args << QStringLiteral("--port") << QString::fromLocal8Bit(sim.readLine()).trimmed();
    }
    if (trace)
        args.prepend(QStringLiteral("--trace"));
    // The processor time of the children reaped meanwhile: knet7ctl's.
    const auto childrenMs = [] {
        struct rusage u {};
        getrusage(RUSAGE_CHILDREN, &u);
        return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000.0 +
               (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1000.0;
    };
    const double cpuBefore = childrenMs();
    QElapsedTimer clock;
    clock.start();
    QProcess ctl;
    ctl.start(ctlPath, args);
    const bool done = ctl.waitForFinished(600000);
    f.wallMs = double(clock.nsecsElapsed()) / 1e6;
    f.cpuMs = childrenMs() - cpuBefore;
    sim.terminate();
    sim.waitForFinished(5000);
    const QStringList err = QString::fromLocal8Bit(ctl.readAllStandardError()).split('\n');
    if (!done || ctl.exitCode() != 0) {
        QTextStream(stderr) << "knet7ctl batch failed: " << err.join('\n');
        return f;
    }
    // Slot 1's cycle from its trace: the first entry command, the read-back's last ACK
    // (plus its byte on the line).
    double first = -1;
    double last = -1;
    for (const QString& line : err) {
        if (first < 0 && line.contains(QLatin1String("sent      mode entry")))
            first = traceMs(line);
        if (line.contains(QLatin1String("sent      ACK")))
            last = traceMs(line);
    }
    f.cycleMs = last + kMsPerByte - first;
    f.ok = !trace || (first >= 0 && last >= first);
    return f;
}

double median(QList<double> values) {
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values[values.size() / 2];
}

double startUpMs() {
    QElapsedTimer clock;
    clock.start();
    QProcess p;
    p.start(ctlPath, {QStringLiteral("--version")});
    p.waitForFinished(10000);
    return double(clock.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QString bin = QCoreApplication::applicationDirPath() + QStringLiteral("/..");
    ctlPath = bin + QStringLiteral("/cli/knet7ctl");
    simPath = bin + QStringLiteral("/sim/knet7-sim");
    QTextStream out(stdout);
    QTemporaryDir dir;

    const int runs = 3;
    out << "knet7ctl start-up: " << QString::number(startUpMs(), 'f', 0) << " ms\n";
    out << "One unit's cycle (entry, backup read, write, read-back) against the line's lower "
           "bound, median of "
        << runs << " runs:\n";
    for (int entries : {0, 87, 255}) {
        QList<double> cycles;
        for (int r = 0; r < runs; ++r)
            if (const BatchFigures f = timedBatch(dir.path(), 1, entries, r, true); f.ok)
                cycles << f.cycleMs;
        const double bound = unitLineBytes(entries) * kMsPerByte;
        out << "  " << entries << " routing entries: " << QString::number(median(cycles), 'f', 0)
            << " ms; bound " << QString::number(bound, 'f', 0) << " ms; ratio "
            << QString::number(median(cycles) / bound, 'f', 3) << "\n";
        out.flush();
    }
    out << "Slots side by side, one unit of 87 routing entries on each (whole run, program "
           "start included), median of "
        << runs << " runs:\n";
    double one = 0;
    for (int slots : {1, 2, 4}) {
        QList<double> walls;
        QList<double> cpus;
        for (int r = 0; r < runs; ++r)
            if (const BatchFigures f = timedBatch(dir.path(), slots, 87, 10 + r, false); f.ok) {
                walls << f.wallMs;
                cpus << f.cpuMs;
            }
        const double wall = median(walls);
        if (slots == 1)
            one = wall;
        out << "  " << slots << " slot(s): " << QString::number(wall, 'f', 0) << " ms ("
            << QString::number(wall / one, 'f', 2) << " x one slot); processor "
            << QString::number(median(cpus), 'f', 0) << " ms, "
            << QString::number(100.0 * median(cpus) / wall / slots, 'f', 1)
            << " % of a core per slot\n";
        out.flush();
    }
    {
        RmnRecord record;
        record.comPortNumber = 1;
        record.paramBlock = DefaultModemParamBlock();
        const UnitConfig templ = UnitConfigFromRecord(record);
        QByteArray plain = "SystemCode\n";
        for (int i = 0; i < 10000; ++i)
            plain += QByteArray::number(i % 200 + 1) + '\n';
        QElapsedTimer clock;
        clock.start();
        const auto parsed = ParseUnitList(plain, templ);
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        struct rusage usage {};
        getrusage(RUSAGE_SELF, &usage);
        out << "checking a 10,000-row list: " << QString::number(ms, 'f', 0) << " ms ("
            << (std::holds_alternative<UnitList>(parsed) ? "accepted" : "refused")
            << "), peak memory of the benchmark " << usage.ru_maxrss / 1024 << " MB\n";
        QByteArray million = "SystemCode\n";
        for (int i = 0; i < 1000000; ++i)
            million += "5\n";
        clock.restart();
        const auto refused = ParseUnitList(million, templ);
        out << "refusing a 1,000,000-row list: "
            << QString::number(double(clock.nsecsElapsed()) / 1e6, 'f', 0) << " ms ("
            << std::get<UnitListError>(refused).text << ")\n";
    }
    return 0;
}
