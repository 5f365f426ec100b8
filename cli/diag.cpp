// knet7ctl diag: the automatic diagnostic of a unit on its test board, without a window:
// every function's value, window and verdict, a report file per unit, and an exit status
// a bench script can use.

#include "command.h"
#include "commandhistory.h"
#include "files/safefile.h"
#include "linkrunner.h"
#include "rmnview.h"
#include "servicecli.h"

#include <QDateTime>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

using namespace knet7;

namespace knet7ctl {
namespace {

// Builds one aligned text line: the function number right-aligned in two places, a dot, the
// sub-function and the name padded to 22. Measured steps add the value padded to 24 and the window
// padded to 22. Then comes "good" or "BAD" and any extra text, so function 3, sub-function 1 gives
// a line starting " 3.1  " and ending "good" or "BAD".
QString verdictLine(const DiagVerdict& v) {
    QString line = QStringLiteral("%1.%2  %3")
                       .arg(v.function, 2)
                       .arg(v.subFunction)
                       .arg(v.name.leftJustified(22));
    if (v.measured)
        line += QStringLiteral("%1  window %2  ")
                    .arg(v.valueText.leftJustified(24), v.windowText.leftJustified(22));
    line += v.good ? QStringLiteral("good") : QStringLiteral("BAD");
    if (!v.text.isEmpty())
        line += QStringLiteral("  ") + v.text;
    return line;
}

// Keeps both the raw value and its text form, plus whether the verdict came from the test board,
// so programs need not parse verdictLine's output.
QJsonObject verdictJson(const DiagVerdict& v) {
    return QJsonObject{
        {"function", v.function},
        {"subFunction", v.subFunction},
        {"name", v.name},
        {"measured", v.measured},
        {"value", v.value},
        {"valueText", v.valueText},
        {"window", v.windowText},
        {"good", v.good},
        {"fromTestBoard", v.fromTestBoard},
        {"text", v.text},
    };
}

// Connects to the unit's service session, starts the automatic diagnostic and runs a local event
// loop until the run stops for good, collecting every verdict on the way. Afterwards it records
// the run, prints the end and writes the optional report. Exit status: 0 when the run ended with
// no errors, 3 when it ended with errors, 1 when it did not end or the report could not be saved.
int runDiag(const QStringList& args) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Runs the automatic diagnostic of the test board on PORT, as the service panel's "
        "\"Start Auto Diag\" does: the unit is asked into configuration mode and into its "
        "diagnostic, then functions 1 to 13 are requested and every value is checked. "
        "After a bad value or a missing answer the run goes on with the next function, so "
        "that every function is reported. Prints each function's value, window and verdict "
        "and the end of the run. The run and its verdict are recorded in the history (see "
        "'knet7ctl history').\n"
        "Exit status: 0 when the run ended without errors, 1 when it could not run to its "
        "end (no test board, a port or report file error), 2 for a wrong command line, 3 "
        "when it ended with failed functions (a bad value, a missing answer)."));
    addLinkOptions(parser);
    addHistoryOptions(parser);
    parser.addOption({QStringLiteral("json"), QStringLiteral("Print the run as JSON.")});
    parser.addOption({QStringLiteral("report"),
                      QStringLiteral("Also save the printed run in FILE (a report per unit)."),
                      QStringLiteral("FILE")});
    if (const std::optional<int> status = parseCommandLine(parser, args, 0))
        return *status;
    const bool json = parser.isSet(QStringLiteral("json"));
    const QString reportPath = parser.value(QStringLiteral("report"));
    // A report that could never be written is refused before the unit is bothered.
    if (!reportPath.isEmpty()) {
        const FileResult target = CheckSaveTarget(reportPath);
        if (!target.ok) {
            reportError(target.errorText);
            return ExitFailure;
        }
    }
    CommandHistory history;
    // The status lives only in this if-statement; setUp sets it when the store is refused.
    if (int status = ExitUsage; !history.setUp(parser, status))
        return status;
    ServiceConnection connection;
    // A returned status means the connection failed; a failure is recorded only when the
    // connection left a message, that is when a port was reached.
    if (const std::optional<int> status = connection.open(parser)) {
        // A port that was set up but where the service connection could not be opened.
        if (!connection.lastMessage().isEmpty())
            history.record(FailedOperationRecord(history.context(connection.runner()),
                                                 HistoryAction::Diag, connection.lastMessage()));
        return *status;
    }
    ServiceSession& session = connection.session();

    QStringList lines;
    QJsonArray verdicts;
    QList<DiagVerdict> checked;
    QEventLoop loop;
    // Steps that were not measured and came out good only prepare the board and are left out of
    // the output, the JSON, the report and the history. Every other verdict is collected three
    // ways and, in text mode, printed as it arrives so a bench sees progress live.
    QObject::connect(&session, &ServiceSession::verdict, [&](const DiagVerdict& v) {
        if (!v.measured && v.good)
            return; // a step that only prepares the test board
        lines << verdictLine(v);
        verdicts.append(verdictJson(v));
        checked << v;
        if (!json)
            QTextStream(stdout) << lines.last() << Qt::endl;
    });
    // The loop is the context object of this connection, so the handler cannot outlive the loop it
    // quits.
    QObject::connect(&session, &ServiceSession::runChanged, &loop, [&](ServiceSession::Run run) {
        switch (run) {
        case ServiceSession::Run::Stopped:
            // No technician at the bench: go on with the next function, or end when the
            // last one gave no answer.
            if (session.progress().TestFunction >= kLastTestFunction)
                loop.quit();
            else
                session.enterKey();
            break;
        case ServiceSession::Run::Ended:
        case ServiceSession::Run::Failed:
        case ServiceSession::Run::Idle:
            loop.quit();
            break;
        default:
            break;
        }
    });
    // The start time is local time in ISO form and appears both in the JSON and in the report
    // header.
    const QString started = QDateTime::currentDateTime().toString(Qt::ISODate);
    session.startAutoDiagnostic();
    loop.exec();
    // The run state, error count and last message are taken before closeConnection, which must
    // come after loop.exec returns.
    const ServiceSession::Run run = session.run();
    const int errors = session.progress().ErrorCount;
    const QString last = connection.lastMessage();
    session.closeConnection();

    const bool ended = run == ServiceSession::Run::Ended;
    // Only a run in the Ended state with a zero error count counts as good; Failed, Idle and a
    // Stopped run left at the last function all count as not ended.
    const bool ok = ended && errors == 0;
    // The end line printed, reported and stored gets a prefix when the run did not end; the JSON
    // "end" field below keeps the bare message.
    const QString end = ended ? last : QStringLiteral("The run did not end: ") + last;
    lines << end;
    history.record(
        DiagnosticRecord(history.context(connection.runner()), checked, ended, errors, end));
    QTextStream out(stdout);
    if (json) {
        const QJsonObject root{{"port", connection.port().deviceName()},
                               {"started", started},
                               {"ended", ended},
                               {"errors", errors},
                               {"ok", ok},
                               {"end", last},
                               {"functions", verdicts}};
        out << QJsonDocument(root).toJson();
    } else if (ok) {
        out << end << "\n";
    } else {
        // Flushing stdout keeps the printed verdicts ahead of the error line on stderr.
        out.flush();
        reportError(end);
    }
    // An empty run leaves any older report in place; this is reported but does not change the exit
    // status.
    if (!reportPath.isEmpty() && verdicts.isEmpty()) {
        // A report of no function does not replace an older one.
        reportError(QStringLiteral("no function was tested: the report is not written to ") +
                    reportPath);
    } else if (!reportPath.isEmpty()) {
        // The report is the header line, then exactly the lines printed in text mode including the
        // end line, saved as UTF-8.
        QString report = QStringLiteral("Diagnostic of the unit on %1, started %2\n")
                             .arg(connection.port().deviceName(), started);
        report += lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
        const FileResult saved = SaveWholeFile(reportPath, report.toUtf8());
        if (!saved.ok) {
            reportError(saved.errorText);
            return ExitFailure;
        }
    }
    if (ok)
        return ExitOk;
    return ended ? ExitDifferent : ExitFailure;
}

KNET7CTL_COMMAND("diag", "run the test board's automatic diagnostic on a unit", runDiag);

} // namespace
} // namespace knet7ctl
