// knet7ctl counter: puts the radio modem into configuration mode and writes a new value
// into its pulse counter.

#include "command.h"
#include "commandhistory.h"
#include "jobs/jobrunner.h"
#include "linkrunner.h"
#include "rmnview.h"
#include "tools/counterwritetransaction.h"

#include <QTextStream>

using namespace knet7;

namespace knet7ctl {
namespace {

// The VALUE is checked before the history and the port are set up, so a bad number costs no port
// access and leaves no history record.
int runCounter(const QStringList& args) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Puts the radio modem on PORT into configuration mode and sets its pulse counter to "
        "VALUE (0..4294967295). A read shows the new value. The write is recorded in the "
        "history (see 'knet7ctl history').\n"
        "Exit status: 0 when the radio modem acknowledged, 1 when the port or the radio "
        "modem fails (the message on stderr), 2 for a wrong command line."));
    addLinkOptions(parser);
    addHistoryOptions(parser);
    parser.addPositionalArgument(QStringLiteral("VALUE"), QStringLiteral("the new counter value"));
    if (const std::optional<int> status = parseCommandLine(parser, args, 1))
        return *status;
    // CheckCounterText both validates the text and yields the number used below; any outcome other
    // than Ok carries the message printed.
    const CounterTextCheck value = CheckCounterText(parser.positionalArguments().first());
    if (value.outcome != CounterTextCheck::Ok) {
        QTextStream(stderr) << "knet7ctl counter: " << value.message << "\n";
        return ExitUsage;
    }

    CommandHistory history;
    // The same `status` goes through both setUp calls; whichever refuses fills it in and the
    // command ends with that value.
    int status = ExitUsage;
    if (!history.setUp(parser, status))
        return status;
    LinkRunner runner;
    if (!runner.setUp(parser, status))
        return status;
    // The context is taken once the runner is set up, so failed and successful records both name
    // the port actually used.
    const HistoryContext context = history.context(runner);
    // A unit that will not enter configuration mode is still recorded, as a failed Counter
    // operation with the runner's last failure.
    if (!runner.enterConfigurationMode()) {
        history.record(
            FailedOperationRecord(context, HistoryAction::Counter, runner.lastFailure()));
        return ExitFailure;
    }
    CounterWriteTransaction write(runner.port());
    // RunToEnd drives the transaction started by the lambda until its finished signal and hands
    // back the result that signal carries.
    const CounterWriteResult result = RunToEnd(write, &CounterWriteTransaction::finished, [&] {
        return write.start(runner.comPortNumber(), value.value);
    });
    // The write is recorded whatever its result, before the exit status is chosen.
    history.record(CounterRecord(context, value.value, result));
    if (!result.ok()) {
        reportError(result.text);
        return ExitFailure;
    }
    QTextStream(stdout) << result.text << "\n";
    return ExitOk;
}

KNET7CTL_COMMAND("counter", "set the radio modem's pulse counter", runCounter);

} // namespace
} // namespace knet7ctl
