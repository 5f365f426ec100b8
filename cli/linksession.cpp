/*
 * Turns the command line into a knet7::LinkSession and runs mode entry, a read or a write on it as
 * a blocking call, for commands that talk to a radio modem. setUp checks --model, --map and
 * --port, maps a device path onto COM 1 and builds the session over the built-in simulated radio
 * modem. Every other member goes through link_, so setUp must succeed first. runToEnd starts an
 * exchange and spins a local event loop until the session's matching finished signal brings its
 * result, drawing progress on a terminal and printing the time and any failure on stderr.
 */
#include "linksession.h"

#include "command.h"
#include "rmnview.h"

#include "files/rmnfile.h"

#include "link/linktexts.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTextStream>

#include <functional>

#include <unistd.h>

using namespace knet7;

namespace knet7ctl {

namespace {

// Progress on stderr, only when it is a terminal.
class ProgressLine {
public:
    explicit ProgressLine(const char* what) : what_(what), tty_(::isatty(STDERR_FILENO) == 1) {}
    ~ProgressLine() { done(); }
    void show(const LinkProgress& p) {
        if (!tty_)
            return;
        QTextStream err(stderr);
        // The carriage return and trailing spaces redraw one stderr line in place, e.g. "write:
        // 256/1024 bytes, frame 1/4". Nothing is drawn when stderr is not a terminal.
        err << "\r" << what_ << ": " << p.bytesDone << "/" << p.bytesTotal << " bytes";
        if (p.frameCount > 0)
            err << ", frame " << qMax(1, p.frame) << "/" << p.frameCount;
        err << "   ";
        shown_ = true;
    }
    // A newline is written only after something was drawn, so a pipe gets no blank lines.
    void done() {
        if (shown_)
            QTextStream(stderr) << "\n";
        shown_ = false;
    }

private:
    const char* what_;
    bool tty_;
    bool shown_ = false;
};

// Runs the exchange `start` begins until `finished` reports its end, with progress on a
// terminal and the time taken on request.
template <typename Result, typename Finished>
Result runToEnd(knet7::LinkSession& link, Finished finished, const char* what, bool timing,
                const std::function<void()>& start) {
    ProgressLine line(what);
    QElapsedTimer clock;
    QEventLoop loop;
    Result result;
    // Both handlers are connected before start() runs, with the loop as their context, so a finish
    // signalled during start() is still caught.
    const auto shown = QObject::connect(&link, &knet7::LinkSession::progress, &loop,
                                        [&](const LinkProgress& p) { line.show(p); });
    const auto ended = QObject::connect(&link, finished, &loop, [&](const Result& r) {
        result = r;
        loop.quit();
    });
    clock.start();
    start();
    // If the exchange ended inside start(), result is already set and busy() is false. Waiting
    // then would block with nothing left to quit the loop.
    if (link.busy())
        loop.exec();
    QObject::disconnect(shown);
    QObject::disconnect(ended);
    // The time covers start() through the finish signal, e.g. 1234567 ns prints "timing: read 1.2
    // ms".
    const qint64 elapsedNs = clock.nsecsElapsed();
    line.done();
    if (timing)
        QTextStream(stderr) << "timing: " << what << " " << QString::number(elapsedNs / 1e6, 'f', 1)
                            << " ms\n";
    if (!result.ok())
        reportFailure(result);
    return result;
}

} // namespace

void addLinkOptions(QCommandLineParser& parser) {
    parser.addOption({QStringLiteral("port"),
                      QStringLiteral("COMn (see 'knet7ctl ports') or a device path such as "
                                     "/dev/ttyUSB0."),
                      QStringLiteral("PORT")});
    parser.addOption({QStringLiteral("model"),
                      QStringLiteral("Radio modem model: lumet (default) or sorvik."),
                      QStringLiteral("model"), QStringLiteral("lumet")});
    parser.addOption({QStringLiteral("timing"),
                      QStringLiteral("Print how long each read or write took (on stderr).")});
    parser.addOption({QStringLiteral("map"),
                      QStringLiteral("Map COM N to a device path (repeatable), like the "
                                     "configurator's --port N=PATH."),
                      QStringLiteral("N=PATH")});
}

bool LinkSession::setUp(const QCommandLineParser& parser, int& status) {
    QTextStream err(stderr);
    // Status 2 covers the option errors, and the two port errors below set 1.
    status = 2;
    const QString model = parser.value(QStringLiteral("model")).toLower();
    if (model == QLatin1String("sorvik"))
        model_ = ModemModel::Sorvik;
    else if (model != QLatin1String("lumet")) {
        err << "knet7ctl: --model takes lumet or sorvik\n";
        return false;
    }
    QList<PortOverride> overrides;
    for (const QString& m : parser.values(QStringLiteral("map"))) {
        const auto o = PortOverride::parse(m);
        if (!o) {
            err << "knet7ctl: --map takes N=PATH with N from 1 to 16, not " << m << "\n";
            return false;
        }
        overrides << *o;
    }
    const QString port = parser.value(QStringLiteral("port"));
    if (port.isEmpty()) {
        err << "knet7ctl: --port is required\n";
        return false;
    }
    simulated_.setDribbleIntervalMs(1);
    // A name beginning with COM that gives 0 is rejected with status 1. Any other such name is a
    // device path standing in for COM 1, replacing any --map for 1.
    comPortNumber_ = ComNumberOf(port);
    if (comPortNumber_ == 0) {
        if (port.trimmed().startsWith(QLatin1String("COM"), Qt::CaseInsensitive)) {
            err << "knet7ctl: " << port << " is not a port: use COM1 .. COM16 or a device path\n";
            status = 1;
            return false;
        }
        // A device path stands in for COM 1, the number a saved file carries.
        comPortNumber_ = 1;
        overrides.removeIf([](const PortOverride& o) { return o.number == 1; });
        overrides << PortOverride{1, port};
    }
    link_ = std::make_unique<knet7::LinkSession>(overrides, &simulated_);
    // This is checked after the overrides are in, so a COMn with no device and no --map fails with
    // status 1.
    if (link_->portMap().entry(comPortNumber_).kind == PortKind::Unassigned) {
        err << "knet7ctl: COM " << comPortNumber_
            << " is not connected to any device on this computer\n";
        status = 1;
        return false;
    }
    timing_ = parser.isSet(QStringLiteral("timing"));
    return true;
}

std::optional<int> LinkSession::openInConfigurationMode(const QCommandLineParser& parser) {
    int status = ExitUsage;
    if (!setUp(parser, status))
        return status;
    if (!enterConfigurationMode())
        return int(ExitFailure);
    return std::nullopt;
}

// Entry passes false for timing, so it is never timed. An unanswered mode command only adds a note
// and still returns true.
bool LinkSession::enterConfigurationMode() {
    const ModeEntryResult result =
        runToEnd<ModeEntryResult>(*link_, &knet7::LinkSession::modeEntryFinished, "entry", false,
                                  [&] { link_->turnOn(comPortNumber_, model_); });
    if (!result.ok())
        return false;
    if (!result.accepted)
        QTextStream(stderr) << "knet7ctl: the radio modem did not answer the configuration-mode "
                               "command; trying anyway\n";
    return true;
}

ReadResult LinkSession::read() {
    return runToEnd<ReadResult>(*link_, &knet7::LinkSession::readFinished, "read", timing_,
                                [&] { link_->read(comPortNumber_, {}, {}); });
}

// A device path stores 1 as the port number, the number setUp gave it.
bool LinkSession::saveRead(const ReadResult& result, const QString& path) const {
    RmnRecord record;
    record.comPortNumber = quint8(comPortNumber_);
    record.paramBlock = result.paramBlock;
    record.routingTable = result.routingTable;
    const RmnSaveResult saved = SaveRmnFile(path, record);
    if (!saved.ok)
        reportFileError(path, saved.errorText);
    return saved.ok;
}

// The write is timed with --timing like a read. The whole result comes back, and any failure is
// already on stderr.
LinkResult LinkSession::write(const ParamBlock& block, const RoutingTable& table) {
    return runToEnd<LinkResult>(*link_, &knet7::LinkSession::writeFinished, "write", timing_,
                                [&] { link_->write(comPortNumber_, block, table); });
}

void reportFailure(const LinkResult& result) {
    QTextStream err(stderr);
    err << result.text << "\n";
    // The cause is added on an indented line only when it is non-empty and not already part of the
    // text.
    if (!result.detail.isEmpty() && !result.text.contains(result.detail))
        err << "  (" << result.detail << ")\n";
}

} // namespace knet7ctl
