// knet7ctl read: enter configuration mode, read the radio modem's configuration and
// save it as a .rmn file.

#include "command.h"
#include "commandhistory.h"
#include "files/rmnfile.h"
#include "files/safefile.h"
#include "linkrunner.h"
#include "rmnview.h"

#include <QTextStream>

using namespace knet7;

namespace knet7ctl {
namespace {

// Steps in order: options, the required -o, the history, the save target, the port, configuration
// mode, the read, then the save. Each step that fails ends the command.
int runRead(const QStringList& args) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Puts the radio modem on PORT into configuration mode, reads its configuration "
        "(parameter block and routing table) and saves it as a .rmn file. The file carries "
        "the port number n of COMn (1 for a device path). The read is recorded in the "
        "history (see 'knet7ctl history').\n"
        "Exit status: 0 when read and saved, 1 when the port, the radio modem or the file "
        "fails (the message on stderr), 2 for a wrong command line."));
    addLinkOptions(parser);
    addHistoryOptions(parser);
    parser.addOption({{QStringLiteral("o"), QStringLiteral("output")},
                      QStringLiteral("The .rmn file to write."),
                      QStringLiteral("FILE")});
    if (const std::optional<int> status = parseCommandLine(parser, args, 0))
        return *status;
    const QString output = parser.value(QStringLiteral("output"));
    if (output.isEmpty()) {
        QTextStream(stderr) << "knet7ctl read: -o FILE is required\n";
        return ExitUsage;
    }

    CommandHistory history;
    int status = ExitUsage;
    if (!history.setUp(parser, status))
        return status;

    // A target that can never take the file is refused before the unit is bothered.
    const FileResult target = CheckSaveTarget(output);
    // The output path is refused before the port is opened, so a bad path never puts the unit into
    // configuration mode.
    if (!target.ok) {
        reportFileError(output, target.reason);
        return ExitFailure;
    }

    LinkRunner runner;
    if (!runner.setUp(parser, status))
        return status;
    // The context is taken once and used for both the failure record and the read record.
    const HistoryContext context = history.context(runner);
    if (!runner.enterConfigurationMode()) {
        // A failure to enter configuration mode is still recorded as a Read, with the runner's
        // last failure.
        history.record(FailedOperationRecord(context, HistoryAction::Read, runner.lastFailure()));
        return ExitFailure;
    }
    const ReadResult result = runner.read();
    // The read is recorded whether it worked or not, and before saving. A later save failure
    // therefore still leaves the read in the history.
    history.record(ReadRecord(context, result));
    if (!result.ok())
        return ExitFailure;

    if (!runner.saveRead(result, output))
        return ExitFailure;
    // Prints the result text, the announced routing entry count and the output path.
    QTextStream(stdout) << result.text << ": " << result.announcedNodeCount
                        << " routing entries, saved to " << output << "\n";
    return ExitOk;
}

KNET7CTL_COMMAND("read", "read the radio modem's configuration into a .rmn file", runRead);

} // namespace
} // namespace knet7ctl
