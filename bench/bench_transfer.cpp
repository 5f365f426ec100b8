// Transfer time of knet7ctl read and write against knet7-sim at real line speed, set
// against the line's lower bound: every byte that crosses the line, 10 bits each, at
// 19200 baud. The program's own share is the ratio's excess over 1.

#include "median.h"

#include "link/configframes.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <optional>

using namespace knet7;

namespace {

// Ten bits per byte at 19200 baud gives 10000 / 19200 ≈ 0.521 ms per byte, so 1000 bytes on the
// line take at least about 520.8 ms.
constexpr double kMsPerByte = 10.0 * 1000.0 / 19200.0;

// Set once in main from the options and read by timedRun for every run.
QString ctlPath;
QString simPath;

// Bytes on the line until the transaction ends.
int readLineBytes(int entries) {
    // A read costs the 3-byte request and the 1-byte node count, then for each frame k (counted
    // from 1 to ConfigFrameCount) one ACK byte and the frame itself.
    int bytes = 3 + 1; // request, node count
    const int frames = ConfigFrameCount(entries);
    for (int k = 1; k <= frames; ++k)
        bytes += 1 + ConfigFrameSize(entries, k); // ACK, frame
    return bytes;
}

// A write counts no request: only each frame followed by its two-byte ACK and CR, for frames 1 to
// ConfigFrameCount.
int writeLineBytes(int entries) {
    int bytes = 0;
    const int frames = ConfigFrameCount(entries);
    for (int k = 1; k <= frames; ++k)
        bytes += ConfigFrameSize(entries, k) + 2; // frame, ACK CR
    return bytes;
}

// Runs knet7ctl with --timing appended and takes its own figure from stderr. It yields nullopt
// when the program does not finish within 30 s or exits non-zero (after printing its stderr), or
// silently when no timing line for what is found.
std::optional<double> timedRun(const QStringList& args, const QString& what) {
    QProcess p;
    p.start(ctlPath, args + QStringList{QStringLiteral("--timing")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) {
        QTextStream(stderr) << "knet7ctl failed: " << p.readAllStandardError();
        return std::nullopt;
    }
    // what goes into the pattern as it stands, so it must hold no regex characters; only "read"
    // and "write" are passed.
    const QRegularExpression re(QStringLiteral("timing: %1 ([0-9.]+) ms").arg(what));
    const auto m = re.match(QString::fromLocal8Bit(p.readAllStandardError()));
    if (!m.hasMatch())
        return std::nullopt;
    return m.captured(1).toDouble();
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Measures knet7ctl read and write against knet7-sim --paced for 0, 87, 177 and 255 "
        "routing entries and compares each with the line's lower bound."));
    parser.addHelpOption();
    const QString bin = QCoreApplication::applicationDirPath() + QStringLiteral("/..");
    parser.addOption({QStringLiteral("knet7ctl"), QStringLiteral("Path of knet7ctl."),
                      QStringLiteral("path"), bin + QStringLiteral("/cli/knet7ctl")});
    parser.addOption({QStringLiteral("sim"), QStringLiteral("Path of knet7-sim."),
                      QStringLiteral("path"), bin + QStringLiteral("/sim/knet7-sim")});
    parser.addOption({QStringLiteral("runs"), QStringLiteral("Runs per figure (median)."),
                      QStringLiteral("n"), QStringLiteral("3")});
    parser.process(app);
    ctlPath = parser.value(QStringLiteral("knet7ctl"));
    simPath = parser.value(QStringLiteral("sim"));
    // At least one run, so each median list has an entry whenever a row is printed: a failed first
    // run sets ok and leaves before any row.
    const int runs = qMax(1, parser.value(QStringLiteral("runs")).toInt());

    QTextStream out(stdout);
    out << "transfer   entries  line bytes  measured ms  lower bound ms  ratio\n";
    // The read files live here and are removed with the directory when main returns.
    QTemporaryDir dir;
    bool ok = true;
    for (int entries : {0, 87, 177, 255}) {
        QProcess sim;
        sim.start(simPath, {QStringLiteral("--paced"), QStringLiteral("--entries"),
                            QString::number(entries)});
        // knet7-sim prints its port name as its first line of stdout, and waitForReadyRead waits
        // until that output arrives.
        if (!sim.waitForStarted() || !sim.waitForReadyRead()) {
            QTextStream(stderr) << "knet7-sim did not start\n";
            return 1;
        }
        // The port name the simulator gave, used as --port for both commands.
        const QString port = QString::fromLocal8Bit(sim.readLine()).trimmed();
        const QString file = dir.filePath(QStringLiteral("n%1.rmn").arg(entries));
        QList<double> readMs;
        QList<double> writeMs;
        // Each run reads into file, then writes that same file back, so the write sends the
        // configuration just read for this entry count.
        for (int r = 0; r < runs; ++r) {
            const auto read = timedRun({QStringLiteral("read"), QStringLiteral("--port"), port,
                                        QStringLiteral("-o"), file},
                                       QStringLiteral("read"));
            const auto write = timedRun({QStringLiteral("write"), QStringLiteral("--port"), port,
                                         QStringLiteral("--no-backup"), file},
                                        QStringLiteral("write"));
            // On any failure the run loop ends, the simulator is still stopped below, and the
            // outer loop then ends too.
            if (!read || !write) {
                ok = false;
                break;
            }
            readMs << *read;
            writeMs << *write;
        }
        sim.terminate();
        sim.waitForFinished();
        if (!ok)
            break;
        // Prints one table row: bound is the line's lower bound in ms and ratio is measured over
        // bound, so 1.000 means no time beyond the line itself.
        const auto row = [&](const char* what, int bytes, double ms) {
            const double bound = bytes * kMsPerByte;
            out << QString::fromLatin1(what).leftJustified(10)
                << QString::number(entries).rightJustified(8)
                << QString::number(bytes).rightJustified(12)
                << QString::number(ms, 'f', 1).rightJustified(13)
                << QString::number(bound, 'f', 1).rightJustified(16)
                << QString::number(ms / bound, 'f', 3).rightJustified(7) << "\n";
            out.flush();
        };
        row("read", readLineBytes(entries), median(readMs));
        row("write", writeLineBytes(entries), median(writeMs));
    }
    // Exit status 1 when any knet7ctl run failed, after the rows already printed.
    return ok ? 0 : 1;
}
