// Programming many units alike: knet7ctl batch against knet7-sim playing a bench of
// units at real line timing (19200 baud, 10 bits a byte, both ways), set against the
// line's lower bound; a run of 20 units; and the check of a 10,000-row unit list.

#include "files/rmnfile.h"
#include "link/configframes.h"
#include "profile/unitlist.h"
#include "sim/radiomodem.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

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

// knet7ctl batch over `units` units of a paced bench; the whole run's wall time in ms.
double timedBatch(const QString& dir, int units, int entries) {
    RmnRecord templ;
    templ.comPortNumber = 1;
    templ.paramBlock = DefaultModemParamBlock();
    templ.routingTable = GeneratedRoutingTable(entries);
    const QString templPath = dir + QStringLiteral("/template-%1.rmn").arg(entries);
    SaveRmnFile(templPath, templ);
    QString list = QStringLiteral("SystemCode\n");
    for (int i = 0; i < units; ++i)
        list += QStringLiteral("%1\n").arg(i % 200 + 1);
    const QString listPath = dir + QStringLiteral("/units-%1-%2.csv").arg(units).arg(entries);
    QFile f(listPath);
    f.open(QIODevice::WriteOnly);
    f.write(list.toUtf8());
    f.close();

    QProcess sim;
    sim.start(simPath, {QStringLiteral("--units"), QString::number(units),
                        QStringLiteral("--paced"), QStringLiteral("--connect-ms"),
                        QStringLiteral("0"), QStringLiteral("--quiet-ms"), QStringLiteral("50")});
    if (!sim.waitForStarted(5000) || !sim.waitForReadyRead(5000))
        return -1;
    const QString device = QString::fromLocal8Bit(sim.readLine()).trimmed();
    QElapsedTimer clock;
    clock.start();
    QProcess ctl;
    ctl.start(ctlPath,
              {QStringLiteral("batch"), templPath, QStringLiteral("--units"), listPath,
               QStringLiteral("--dir"), dir + QStringLiteral("/run-%1-%2").arg(units).arg(entries),
               QStringLiteral("--no-prompt"), QStringLiteral("--port"), device});
    const bool done = ctl.waitForFinished(600000);
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    sim.terminate();
    sim.waitForFinished(5000);
    if (!done || ctl.exitCode() != 0) {
        QTextStream(stderr) << "knet7ctl batch failed: " << ctl.readAllStandardError();
        return -1;
    }
    return ms;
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

    out << "knet7ctl start-up: " << QString::number(startUpMs(), 'f', 0) << " ms\n";
    for (int entries : {0, 255}) {
        const double ms = timedBatch(dir.path(), 1, entries);
        const double bound = unitLineBytes(entries) * kMsPerByte;
        out << "one unit, " << entries << " routing entries: " << QString::number(ms, 'f', 0)
            << " ms (whole run, program start included); line lower bound "
            << QString::number(bound, 'f', 0) << " ms; ratio "
            << QString::number(ms / bound, 'f', 2) << "\n";
        out.flush();
    }
    {
        const int units = 20;
        const int entries = 87;
        const double ms = timedBatch(dir.path(), units, entries);
        const double bound = units * unitLineBytes(entries) * kMsPerByte;
        out << units << " units, " << entries
            << " routing entries: " << QString::number(ms / 1000, 'f', 1) << " s ("
            << QString::number(ms / units, 'f', 0) << " ms a unit); line lower bound "
            << QString::number(bound / 1000, 'f', 1) << " s; ratio "
            << QString::number(ms / bound, 'f', 2) << "\n";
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
