/*
 * Builds a link session from the command line and runs its exchanges and the unit-programming job
 * to their end, for commands that talk to a radio modem. setUp reads --model, --map and --port,
 * folds a device path into COM 1, makes the core session over the built-in simulated radio modem
 * and, on a trace request, prints each recorded line of the port. The other members go through
 * link_, so setUp must have returned true first. ExchangeWatch holds a ProgressLine while an
 * exchange or job step runs and prints its time when it ends.
 */
#include "linkrunner.h"

#include "command.h"
#include "rmnview.h"

#include "files/rmnfile.h"

#include "jobs/jobrunner.h"
#include "link/linktexts.h"
#include "model/textnumbers.h"

#include <QElapsedTimer>
#include <QTextStream>

#include <optional>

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
        // The carriage return redraws one line in place, e.g. "read: 512/2048 bytes, frame 2/8".
        // The trailing spaces cover what is left of a longer earlier line.
        err << "\r" << what_ << ": " << p.bytesDone << "/" << p.bytesTotal << " bytes";
        // Frames appear only when the exchange has any, and a frame number of 0 is shown as 1.
        if (p.frameCount > 0)
            err << ", frame " << qMax(1, p.frame) << "/" << p.frameCount;
        err << "   ";
        shown_ = true;
    }
    // A newline is written only after something was drawn, so the next stderr output starts on a
    // fresh line and a non-terminal run gets no blank lines.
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

// Progress and timing of the exchanges that run while `run` waits, named by `what`
// (which may change on the way, as the steps of a job do).
class ExchangeWatch {
public:
    ExchangeWatch(knet7::LinkSession& link, bool timing) : timing_(timing) {
        // The handler has no context object and captures this, so the destructor must disconnect
        // it. Progress that arrives while no line is held is dropped.
        connection_ =
            QObject::connect(&link, &knet7::LinkSession::progress, [this](const LinkProgress& p) {
                if (line_)
                    line_->show(p);
            });
    }
    ~ExchangeWatch() {
        end();
        QObject::disconnect(connection_);
    }
    // Ending the previous step first closes its progress line and prints its time before the new
    // label takes over.
    void begin(const char* what, bool timed) {
        end();
        line_.emplace(what);
        what_ = what;
        // A step is timed only when --timing is set and the caller marks it timed. Mode entry is
        // passed false, so it never is.
        timed_ = timing_ && timed;
        clock_.start();
    }
    void end() {
        if (!line_)
            return;
        const qint64 elapsedNs = clock_.nsecsElapsed();
        line_.reset();
        if (timed_)
            QTextStream(stderr) << "timing: " << what_ << " "
                                << QString::number(elapsedNs / 1e6, 'f', 1) << " ms\n";
    }

private:
    bool timing_;
    bool timed_ = false;
    const char* what_ = "";
    std::optional<ProgressLine> line_;
    QElapsedTimer clock_;
    QMetaObject::Connection connection_;
};

// Runs one exchange of the link to its end, with progress on a terminal, the time taken
// on request and a failure on stderr.
template <typename Result, typename Start>
Result runExchange(knet7::LinkSession& link, const char* what, bool timed, bool timing,
                   Start&& start) {
    ExchangeWatch watch(link, timing);
    watch.begin(what, timed);
    const Result result = RunRequestToEnd<Result>(std::forward<Start>(start));
    // The watch ends before any failure is reported, so the progress line is closed and the error
    // starts on its own line.
    watch.end();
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

bool LinkRunner::setUp(const QCommandLineParser& parser, int& status) {
    return setUp(parser, status, parser.value(QStringLiteral("port")));
}

bool LinkRunner::setUp(const QCommandLineParser& parser, int& status, const QString& port) {
    QTextStream err(stderr);
    // Usage status 2 is set first for the plain option errors. The bad COM name and the unassigned
    // port set 1 instead.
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
    if (port.isEmpty()) {
        err << "knet7ctl: --port is required\n";
        return false;
    }
    portName_ = port;
    simulated_.setDribbleIntervalMs(1);
    // A name beginning with COM that gives 0 is rejected with status 1 rather than being opened as
    // a device path.
    comPortNumber_ = ComNumberOf(port);
    if (comPortNumber_ == 0) {
        if (port.trimmed().startsWith(QLatin1String("COM"), Qt::CaseInsensitive)) {
            err << "knet7ctl: " << port << " is not a port: use COM1 .. COM16 or a device path\n";
            status = 1;
            return false;
        }
        // A device path stands in for COM 1, the number a saved file carries.
        comPortNumber_ = 1;
        // A --map for COM 1 gives way to the path, e.g. --port /dev/ttyUSB0 --map 1=/dev/ttyS0
        // leaves only 1=/dev/ttyUSB0.
        overrides.removeIf([](const PortOverride& o) { return o.number == 1; });
        overrides << PortOverride{1, port};
    }
    // A device path needs no look at the system's serial devices (a scan of every one).
    link_ = ComNumberOf(port) == 0
                ? std::make_unique<knet7::LinkSession>(QList<SerialDeviceInfo>{}, overrides,
                                                       &simulated_)
                : std::make_unique<knet7::LinkSession>(overrides, &simulated_);
    // The map is checked after the overrides are in, so a COMn with neither a device nor a --map
    // fails here with status 1.
    if (link_->portMap().entry(comPortNumber_).kind == PortKind::Unassigned) {
        err << "knet7ctl: COM " << comPortNumber_
            << " is not connected to any device on this computer\n";
        status = 1;
        return false;
    }
    timing_ = parser.isSet(QStringLiteral("timing"));
    // The monitor lives in trace_ as long as this runner, and its handler writes each recorded
    // line of the port to stderr as it comes.
    if (traceRequested()) {
        trace_ = std::make_unique<knet7::LineMonitor>();
        trace_->attach(link_->port());
        QObject::connect(trace_.get(), &knet7::LineMonitor::recorded,
                         [](const knet7::LineRecord& record) {
                             QTextStream err(stderr);
                             err << knet7::LineRecordText(record) << "\n";
                         });
    }
    return true;
}

std::optional<int> LinkRunner::openInConfigurationMode(const QCommandLineParser& parser) {
    int status = ExitUsage;
    if (!setUp(parser, status))
        return status;
    if (!enterConfigurationMode())
        return int(ExitFailure);
    return std::nullopt;
}

// runExchange has already reported a failure; here its text is kept in lastFailure_. An unanswered
// mode command only adds a note and still counts as entered.
bool LinkRunner::enterConfigurationMode() {
    const ModeEntryResult result = runExchange<ModeEntryResult>(
        *link_, "entry", false, timing_, [&](QObject* context, auto done) {
            return link_->turnOn(comPortNumber_, model_, context, done);
        });
    if (!result.ok()) {
        lastFailure_ = result.text;
        return false;
    }
    if (!result.accepted)
        reportNotConfirmed();
    return true;
}

// The read is timed with --timing, and the result comes back whether it succeeded or not, so the
// caller must check ok().
ReadResult LinkRunner::read() {
    return runExchange<ReadResult>(*link_, "read", true, timing_,
                                   [&](QObject* context, auto done) {
                                       return link_->read(comPortNumber_, {}, {}, context, done);
                                   });
}

bool LinkRunner::saveRead(const ReadResult& result, const QString& path) const {
    RmnRecord record;
    record.comPortNumber = quint8(comPortNumber_);
    record.paramBlock = result.paramBlock;
    record.routingTable = result.routingTable;
    const RmnSaveResult saved = SaveRmnFile(path, record);
    if (!saved.ok)
        reportFileError(path, saved.errorText);
    return saved.ok;
}

ProgramUnitResult
LinkRunner::programUnit(const ProgramUnitRequest& request,
                        const std::function<void(const UnitStepResult&)>& stepEnded) {
    ProgramUnit job(*link_);
    // One watch spans the whole job, and each step's start relabels it. Both handlers are
    // connected before the job starts.
    ExchangeWatch watch(*link_, timing_);
    QObject::connect(&job, &ProgramUnit::stepStarted, [&](UnitStep step) {
        switch (step) {
        case UnitStep::ModeEntry:
            return watch.begin("entry", false);
        case UnitStep::BackupRead:
        case UnitStep::ReadBack:
            return watch.begin("read", true);
        case UnitStep::Write:
            return watch.begin("write", true);
        // Saving the backup is a file step with no exchange, so the read before it is ended and
        // nothing is watched.
        case UnitStep::BackupSave:
            return watch.end();
        }
    });
    QObject::connect(&job, &ProgramUnit::stepFinished, [&](const UnitStepResult& s) {
        watch.end();
        // The backup step reports file errors. Link steps report only a failed or lost port, or
        // the unanswered mode command. stepEnded hears the step after that report.
        if (s.step == UnitStep::BackupSave) {
            if (!s.ok())
                reportFileError(s.backupPath, s.saveError);
        } else if (s.outcome == StepOutcome::Failed || s.outcome == StepOutcome::PortLost) {
            reportFailure(s.link);
        } else if (s.step == UnitStep::ModeEntry && !s.modeEntryAnswered) {
            reportNotConfirmed();
        }
        stepEnded(s);
    });
    return RunToEnd(job, &ProgramUnit::finished, [&] { return job.start(request); });
}

void reportFailure(const LinkResult& result) {
    reportError(result.text);
    // The cause goes on a second, indented line only when it adds something. For example, text "no
    // answer: timeout" with detail "timeout" prints one line.
    if (!result.detail.isEmpty() && !result.text.contains(result.detail))
        QTextStream(stderr) << "  (" << EscapeControlCharacters(result.detail) << ")\n";
}

void reportNotConfirmed() {
    reportError(QStringLiteral("the radio modem did not answer the configuration-mode command; "
                               "trying anyway"));
}
} // namespace knet7ctl
