// knet7ctl linktest: the radio link test from the command line. Switches the radio modem
// into link-test mode, sends the test frame once per cycle to the target through the
// digipeaters given, prints one line per cycle and a summary, and can keep the run as
// a CSV log.

#include "tools/linktest.h"
#include "command.h"
#include "commandhistory.h"
#include "files/rmnfile.h"
#include "files/safefile.h"
#include "linkrunner.h"
#include "model/textnumbers.h"
#include "rmnview.h"
#include "tools/systemcode.h"

#include <QEventLoop>
#include <QRegularExpression>
#include <QSocketNotifier>
#include <QTextStream>

#include <csignal>
#include <unistd.h>

using namespace knet7;

namespace knet7ctl {
namespace {

// The two ends of a pipe that carry Ctrl-C from the signal handler into the event loop. The
// handler only writes a byte to the write end, and the notifier on the read end then calls
// requestStop() on the main thread. Both ends stay -1 until runLinkTest calls pipe(), which
// happens before the handler is installed.
int interruptPipe[2] = {-1, -1};

// Does nothing but write() one byte, so no Qt code runs inside the signal handler. The byte's
// value does not matter: the notifier's slot reads it and discards it.
void onInterrupt(int) {
    const char c = 1;
    [[maybe_unused]] ssize_t n = ::write(interruptPipe[1], &c, 1);
}

// What the cycle period and the frame take from a configuration: the system code the
// route editor shows, the power-save OFF value, the spacing and the ticked channels.
// Without a file: the configurator's start-up state (25 kHz, channel 1, no power save,
// system code 1).
LinkTestRadio radioSideOf(const RmnRecord& record, LinkTestLogContext& context) {
    // The parameter block is unpacked into a model. The own address and the channel plan go only
    // into the CSV log's context. The system code, the power-save OFF value, the spacing and the
    // channel count go to the radio side, which sets the period and the frame.
    ConfigModel m;
    UnpackParamBlock(record.paramBlock, m);
    context.ownAddress = m.OwnAddress;
    context.channelPlan = LinkTestChannelPlanOf(m);
    LinkTestRadio r;
    // The system code is taken as the route editor shows it. That depends on the operating mode,
    // the master flag, the routing table and the stored code, and the target address is passed as
    // text.
    r.systemCode = EditorSystemCode(m.OperatingMode, m.IsMaster, record.routingTable, m.SystemCode,
                                    QString::number(m.TargetAddress));
    r.powerSaveOff = m.PowerSaveOff;
    r.spacingCode = m.SpacingCode;
    r.tickedChannels = 0;
    // Counts the set bits among the low three bits of ChannelFlags; higher bits are ignored. For
    // example, flags 0b1101 give 2 ticked channels (bits 0 and 2).
    for (int k = 0; k < 3; ++k)
        r.tickedChannels += (m.ChannelFlags >> k) & 1;
    return r;
}

// Gives "frame N: no answer", or the remote and local RSSI and the battery voltage, each turned
// from its raw value into text by RssiText and BatteryText.
QString cycleLine(const LinkTestSample& s) {
    QString line = QStringLiteral("frame %1: ").arg(s.frame);
    if (!s.answered)
        return line + QStringLiteral("no answer");
    return line + QStringLiteral("answered, remote RSSI %1 dBm, local RSSI %2 dBm, battery %3 V")
                      .arg(RssiText(s.answer.remoteRssiRaw), RssiText(s.answer.localRssiRaw),
                           BatteryText(s.answer.batteryRaw));
}

// Checks every option before any device is touched. It then refuses a CSV path that could never be
// written, sets up the history and the port, and runs the test in a local event loop until
// finished. After that it records the run, prints the summary, writes the CSV and turns the
// verdict into the exit status.
int runLinkTest(const QStringList& args) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Tests the radio link from the radio modem on PORT to the unit with address --target, "
        "through the digipeaters given with --digi. The radio modem is switched into link-test "
        "mode (LINK, then 5 s), the test frame is sent once per cycle at 9600 baud and the "
        "remote unit's answer is evaluated: one line per cycle, then a summary (sent, "
        "answered, lost share, RSSI both ways, battery). The run ends after --count frames or "
        "--duration seconds, whichever comes first, or on Ctrl-C after the answer of the frame "
        "on its way. The cycle period follows the spacing, channels and power-save OFF time "
        "of --config FILE.rmn (and its system code, as the route editor shows it), else the "
        "configurator's start-up state. A run stopped with Ctrl-C before its --count or "
        "--duration is incomplete: its verdict says how far it came, whatever it lost. The run and its "
        "summary are recorded in the history (see 'knet7ctl history').\n"
        "Exit status with --max-loss: 0 when at most PERCENT of the frames were lost, 3 when "
        "more were, 1 when the test could not run (port failure, no frame sent) or the run "
        "is incomplete. Without it: 0 when at least one frame was answered, 1 when none was, "
        "the port failed or the run is incomplete. 2 for a wrong command line."));
    addLinkOptions(parser);
    addHistoryOptions(parser);
    parser.addOption({QStringLiteral("target"),
                      QStringLiteral("Address of the remote unit, 1..255."), QStringLiteral("N")});
    parser.addOption({QStringLiteral("digi"),
                      QStringLiteral("Digipeaters in order, up to eight, each 0..255."),
                      QStringLiteral("A,B,...")});
    parser.addOption({QStringLiteral("text"),
                      QStringLiteral("Text to transmit (default \"Link test\"), up to 256 "
                                     "characters of one byte."),
                      QStringLiteral("T")});
    parser.addOption({QStringLiteral("count"),
                      QStringLiteral("Frames to send (default 10, none with --duration; 0 runs "
                                     "until Ctrl-C)."),
                      QStringLiteral("K"), QStringLiteral("10")});
    parser.addOption({QStringLiteral("duration"),
                      QStringLiteral("Stop once S seconds have passed since the first frame "
                                     "(1..604800)."),
                      QStringLiteral("S")});
    parser.addOption({QStringLiteral("max-loss"),
                      QStringLiteral("Judge the run: pass when at most PERCENT (0..100, one "
                                     "decimal) of the frames were lost; sets the exit status."),
                      QStringLiteral("PERCENT")});
    parser.addOption({QStringLiteral("csv"), QStringLiteral("Write the log of the run to FILE."),
                      QStringLiteral("FILE")});
    parser.addOption({QStringLiteral("config"),
                      QStringLiteral("Take the period and the system code from this .rmn file."),
                      QStringLiteral("FILE.rmn")});
    // No positional arguments are taken. A status comes back after --help (0) or on a usage error
    // (2).
    if (const std::optional<int> status = parseCommandLine(parser, args, 0))
        return *status;
    QTextStream err(stderr);
    QTextStream out(stdout);

    const QString target = parser.value(QStringLiteral("target"));
    // The target has to pass this check before its toInt() is used further down for the context
    // and the setup.
    if (!LinkTestTargetOk(target)) {
        err << "knet7ctl linktest: --target takes a number from 1 to 255\n";
        return ExitUsage;
    }
    QList<quint8> digipeaters;
    if (parser.isSet(QStringLiteral("digi"))) {
        const QStringList list = parser.value(QStringLiteral("digi")).split(QLatin1Char(','));
        for (const QString& d : list) {
            // The size check sits inside the loop, so nine or more entries fail at the first one.
            // Empty entries ("4,,5", a trailing comma) are refused. Entries are trimmed, so "3, 7"
            // gives 3 then 7.
            if (d.trimmed().isEmpty() || !LinkTestDigipeaterOk(d.trimmed()) || list.size() > 8) {
                err << "knet7ctl linktest: --digi takes up to eight numbers from 0 to 255, "
                       "separated by commas\n";
                return ExitUsage;
            }
            digipeaters << quint8(d.trimmed().toInt());
        }
    }
    const std::optional<QByteArray> text = LinkTestText(parser.value(QStringLiteral("text")));
    // LinkTestText gives nothing for text it cannot encode. The encoded byte count is also held
    // against kLinkTestMaxTextBytes.
    if (!text || text->size() > kLinkTestMaxTextBytes) {
        err << "knet7ctl linktest: --text takes up to 256 characters of one byte\n";
        return ExitUsage;
    }
    bool countOk = false;
    const QString countText = parser.value(QStringLiteral("count"));
    const int count = countText.toInt(&countOk);
    // AllAsciiDigits refuses forms that toInt() would still accept, such as "+5".
    if (!countOk || count < 0 || !AllAsciiDigits(countText)) {
        err << "knet7ctl linktest: --count takes a number of frames (0: until Ctrl-C)\n";
        return ExitUsage;
    }
    LinkTestLimits limits;
    // A count of 0 puts no limit on the number of frames.
    limits.frames = count;
    if (parser.isSet(QStringLiteral("duration"))) {
        const QString text = parser.value(QStringLiteral("duration"));
        bool ok = false;
        const qint64 seconds = text.toLongLong(&ok);
        if (!ok || !AllAsciiDigits(text) || seconds < 1 || seconds > 604800) {
            err << "knet7ctl linktest: --duration takes a number of seconds from 1 to 604800\n";
            return ExitUsage;
        }
        // The maximum of 604800 s becomes 604800000 ms, which is why qint64 is used.
        limits.durationMs = seconds * 1000;
        // When --duration is given without --count, the default of 10 frames must not end the run
        // first. When both are given, whichever limit is reached first ends it.
        if (!parser.isSet(QStringLiteral("count")))
            limits.frames = 0; // the duration alone ends the run
    }
    std::optional<double> maxLoss;
    if (parser.isSet(QStringLiteral("max-loss"))) {
        const QString text = parser.value(QStringLiteral("max-loss"));
        // Allows one to three digits and at most one decimal: "12.5" passes, while "12.55" and
        // ".5" fail the form. "150" matches the form and is refused by the value check.
        static const QRegularExpression form(QStringLiteral("^[0-9]{1,3}(\\.[0-9])?$"));
        const double value = text.toDouble();
        if (!form.match(text).hasMatch() || value > 100) {
            err << "knet7ctl linktest: --max-loss takes a percentage from 0 to 100 (one "
                   "decimal at most)\n";
            return ExitUsage;
        }
        maxLoss = value;
    }
    // The context goes into the CSV log, and the run record goes into the history; both carry the
    // same target, digipeaters, limits and loss threshold.
    LinkTestLogContext context;
    context.digipeaters = digipeaters;
    context.target = quint8(target.toInt());
    context.maxLossPercent = maxLoss;
    context.limits = limits;
    LinkTestRadio radio;
    LinkTestRun recorded;
    recorded.target = context.target;
    recorded.digipeaters = digipeaters;
    // False only for a count of 0 with no --duration, that is, a run that ends only on Ctrl-C.
    recorded.limited = limits.frames > 0 || limits.durationMs > 0;
    recorded.maxLossPercent = maxLoss;
    if (parser.isSet(QStringLiteral("config"))) {
        const std::optional<RmnRecord> record =
            openRecordOrReport(parser.value(QStringLiteral("config")));
        if (!record)
            return ExitFailure;
        // Besides the radio side, this fills the context's own address and channel plan for the
        // CSV log.
        radio = radioSideOf(*record, context);
        recorded.configuration = record;
    }

    qint64 period = 0;
    // The cycle period comes back through the last argument. It is checked here, before any port
    // is opened.
    LinkTestSetup setup =
        MakeLinkTestSetup(quint8(target.toInt()), digipeaters, *text, radio, period);
    if (!LinkTestPeriodInRange(period)) {
        reportError(linktexts::PeriodOutOfRange(period));
        return ExitFailure;
    }
    setup.limits = limits;

    // A log that could never be written is refused before the unit is bothered.
    const QString csvPath = parser.value(QStringLiteral("csv"));
    if (!csvPath.isEmpty()) {
        const FileResult target = CheckSaveTarget(csvPath);
        if (!target.ok) {
            reportError(target.errorText);
            return ExitFailure;
        }
    }

    // The history is set up before the port. When either setUp fails, the status it wrote is
    // returned, and status starts as ExitUsage.
    CommandHistory history;
    int status = ExitUsage;
    if (!history.setUp(parser, status))
        return status;
    LinkRunner runner;
    if (!runner.setUp(parser, status))
        return status;
    setup.comPortNumber = runner.comPortNumber();

    LinkTest test(runner.port());
    QList<LinkTestSample> samples;
    LinkTestResult result;
    QEventLoop loop;
    // Prints the period once the test reaches Running, and flushes stderr on every state change.
    QObject::connect(&test, &LinkTest::stateChanged, &loop, [&](LinkTest::State state) {
        if (state == LinkTest::State::Running)
            err << "knet7ctl: link test running: " << period << " ms per frame\n";
        err.flush();
    });
    // Each evaluated cycle is kept in samples, which later feed the summary, the history and the
    // CSV. stdout is flushed per line so piped output shows progress live.
    QObject::connect(&test, &LinkTest::cycleEvaluated, &loop, [&](const LinkTestSample& s) {
        samples << s;
        out << cycleLine(s) << "\n";
        out.flush();
    });
    // The only slot that quits the loop, so loop.exec() returns only after the test reports
    // finished.
    QObject::connect(&test, &LinkTest::finished, &loop, [&](const LinkTestResult& r) {
        result = r;
        loop.quit();
    });
    // The pipe must exist before the handler is installed, because the handler writes to
    // interruptPipe[1].
    if (::pipe(interruptPipe) != 0)
        return ExitFailure;
    QSocketNotifier interrupt(interruptPipe[0], QSocketNotifier::Read);
    // Reads the byte so the notifier does not fire again. The stop is only requested here; the run
    // ends when the test emits finished.
    QObject::connect(&interrupt, &QSocketNotifier::activated, &loop, [&] {
        char c;
        [[maybe_unused]] ssize_t n = ::read(interruptPipe[0], &c, 1);
        test.requestStop();
    });
    // Installed only for the run and reset to SIG_DFL straight after the loop, so a Ctrl-C outside
    // the run ends the program as usual.
    std::signal(SIGINT, onInterrupt);

    err << "knet7ctl: switching the radio modem to link test (" << LinkTest::kSwitchWaitMs / 1000
        << " s)...\n";
    err.flush();
    // If start() refuses, the loop never runs and result stays default-constructed; the history
    // entry below is written either way.
    if (test.start(setup))
        loop.exec();
    std::signal(SIGINT, SIG_DFL);
    history.record(LinkTestRecord(history.context(runner), recorded, result, samples));
    if (!result.text.isEmpty())
        reportError(result.text);
    // A run that never started gets no summary, no verdict and no CSV.
    if (!result.started)
        return ExitFailure;

    const LinkTestSummary summary = SummarizeLinkTest(samples);
    for (const QString& line : LinkTestSummaryLines(summary))
        out << line << "\n";
    // The run's own frames, the length it was given and whether it reached it: the same
    // judgement as the link test page's.
    const LinkTestRunEnd run{summary.sent, summary.answered, limits, result.completed};
    // Judged against 100 percent only to learn whether the run counts as Incomplete; the loss
    // verdict against --max-loss is taken further down.
    const bool incomplete = JudgeLinkTestRun(run, 100) == LinkTestVerdict::Incomplete;
    // A run the port broke off is not judged; one stopped short says so, asked or not.
    if ((maxLoss || incomplete) && !result.portLost)
        out << LinkTestRunVerdictText(run, maxLoss.value_or(100)) << "\n";
    out.flush();
    // With no samples, any existing log file is left as it is; the exit status is still decided by
    // the checks below.
    if (!csvPath.isEmpty() && samples.isEmpty()) {
        // A log of nothing does not replace an older one.
        reportError(QStringLiteral("no frame was sent: the log is not written to ") + csvPath);
    } else if (!csvPath.isEmpty()) {
        // If saving fails, the command returns 1 even when the link itself passed.
        const FileResult saved = SaveWholeFile(csvPath, LinkTestLogCsv(samples, context));
        if (!saved.ok) {
            reportError(saved.errorText);
            return ExitFailure;
        }
        out << "Log saved to " << csvPath << "\n";
    }
    // A lost port or an incomplete run (for example, Ctrl-C before --count) gives 1 before any
    // loss verdict is taken.
    if (result.portLost || incomplete)
        return ExitFailure;
    if (maxLoss) {
        // Pass gives 0 and Fail gives ExitDifferent (3 in the help text). NoFrames and Incomplete
        // give 1.
        switch (JudgeLinkTestRun(run, *maxLoss)) {
        case LinkTestVerdict::Pass:
            return ExitOk;
        case LinkTestVerdict::Fail:
            return ExitDifferent;
        case LinkTestVerdict::NoFrames:
        case LinkTestVerdict::Incomplete:
            return ExitFailure;
        }
    }
    // Without --max-loss, one answered frame is enough for 0.
    return test.receivedFrames() > 0 ? ExitOk : ExitFailure;
}

// Names the command "linktest" with its one-line summary and its entry point.
KNET7CTL_COMMAND("linktest", "test the radio link to a remote unit (RSSI, battery, log)",
                 runLinkTest);

} // namespace
} // namespace knet7ctl
