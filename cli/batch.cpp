// knet7ctl batch: program many units alike, one after another, from a template and a unit
// list, with a backup of each unit and a log of the run; --check shows what each unit of
// the list would get without any port.

#include "batchsheets.h"
#include "command.h"
#include "commandhistory.h"
#include "jobs/batchrun.h"
#include "jobs/jobrunner.h"
#include "linkrunner.h"
#include "rmnview.h"

#include <QFileInfo>
#include <QSocketNotifier>
#include <QTextStream>

#include <csignal>
#include <utility>

#include <unistd.h>

using namespace knet7;

namespace knet7ctl {
namespace {

// The full help text of the command, set as the parser's description in runBatch.
const char kDescription[] =
    "Programs many units alike. Connect and power one unit after another on PORT: each unit "
    "that answers configuration-mode entry is read (the read is kept in RUN_DIR as the unit's "
    "backup), gets the configuration of TEMPLATE with its own row of UNITS.csv (a header row "
    "of field names as 'knet7ctl show' gives them, e.g. OwnAddress,TargetAddress,Digipeaters, "
    "then one row per unit; the routing table comes from the template), is written, read "
    "back and compared. Rows go to units in their order, or with --match-address to the unit "
    "whose own address they give. After a unit the run keeps sending the configuration-mode "
    "command until no unit answers any more, and only then takes the next answer for the "
    "next unit: a unit that stays on the line is never written twice (the run says it is "
    "still connected). A unit that holds exactly the configuration of a row verified before "
    "is recognised and left alone.\n"
    "The journal RUN_DIR/batch-log.csv (readable by its owner only, like the backups) gets "
    "a line 'writing' (synced) before the first byte of a unit's write leaves, and a line "
    "with the outcome after its read-back: time, slot, port, unit, row, address and system "
    "code as read, the row's values (a key only as 'set' and a check of its bytes), "
    "outcome, backup. Each unit also gets one line on stdout. On a terminal the run asks "
    "before each next unit; with --no-prompt it goes on as soon as the next unit answers. "
    "Ctrl-C stops the run after the unit on the line. A stopped or killed run goes on from "
    "its journal with --resume: rows verified are not offered again; a row whose write was "
    "interrupted is given to no other unit: a unit that holds it whole finishes it, and the "
    "run asks of any other unit whether it is the one that was being written (with "
    "--no-prompt the row stays reserved and the run does not end with status 0). A list "
    "whose rows differ from the journal's is refused. One run works in RUN_DIR at a time "
    "(RUN_DIR/batch.lock). Every row is checked before the run starts; a list with any "
    "problem is refused, naming line and column.\n"
    "With --check nothing is sent: every row is checked and what each unit would get is "
    "listed field by field (keys only as set or not set).\n"
    "Exit status: 0 when every row (every unit, without a list) was verified; 1 when the "
    "run could not start or stopped before the end (q, Ctrl-C, a port or disk failure); 2 "
    "for a wrong command line; 3 when the run went through every row but some unit failed, "
    "differed on read-back or was skipped, or a row whose write was interrupted is left "
    "(see the journal). Every unit is also recorded in the history (see 'knet7ctl history'); "
    "with --sheets every unit verified gets its commissioning sheet in RUN_DIR.";

// Self-pipe for signals: the handler writes one byte to the write end [1] and a notifier on the
// read end [0] handles it in the event loop. Both stay -1 until the pipe is made in runBatch.
int interruptPipe[2] = {-1, -1};

// Only write and signal are called here. The byte wakes the event loop, which stops the run, and
// the default handlers restored here make a second signal end the program.
void onInterrupt(int) {
    const char c = 1;
    [[maybe_unused]] ssize_t n = ::write(interruptPipe[1], &c, 1);
    // A second Ctrl-C ends the program at once: the journal tells what was under way.
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
}

// Builds a unit's single stdout line, adding each part only when known: a row of 0 leaves out the
// row and a negative ownAddress leaves out address and system code. For example "Unit 3: row 2,
// address 17 system code 5, verified (backup b.rmn)".
QString unitLine(const BatchUnitResult& u) {
    QString line = QStringLiteral("Unit %1").arg(u.unit);
    if (!u.label.isEmpty())
        line += QLatin1Char(' ') + u.label;
    line += QLatin1Char(':');
    if (u.row)
        line += QStringLiteral(" row %1,").arg(u.row);
    if (u.ownAddress >= 0)
        line += QStringLiteral(" address %1 system code %2,").arg(u.ownAddress).arg(u.systemCode);
    if (!u.values.isEmpty())
        line += QStringLiteral(" ") + u.values + QStringLiteral(",");
    switch (u.outcome) {
    case BatchOutcome::Verified:
        line += QStringLiteral(" verified");
        if (!u.note.isEmpty())
            line += QStringLiteral(" (") + u.note + QStringLiteral(")");
        break;
    case BatchOutcome::Failed:
        line += QStringLiteral(" failed: ") + u.reason;
        break;
    case BatchOutcome::Skipped:
        line += QStringLiteral(" skipped: ") + u.reason;
        break;
    }
    if (!u.backupPath.isEmpty())
        line +=
            QStringLiteral(" (backup ") + QFileInfo(u.backupPath).fileName() + QStringLiteral(")");
    // Newlines in notes or reasons are turned into spaces so each unit stays on one line.
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return line;
}

// For each row, lists the fields a unit would get: those named by a column and those that differ
// from the template. Nothing is sent and it always returns ExitOk.
int check(const UnitConfig& templ, const UnitList& list) {
    QTextStream out(stdout);
    for (const UnitRow& row : list.rows) {
        // std::get assumes the row builds a UnitConfig; any other alternative from UnitFromRow
        // would throw std::bad_variant_access.
        const UnitConfig unit = std::get<UnitConfig>(UnitFromRow(templ, list.columns, row.values));
        out << "Row " << row.number << " (line " << row.line << "):\n";
        for (const UnitField& f : unitFields()) {
            const QString before = f.Text(templ);
            const QString after = f.Text(unit);
            const bool named = list.columns.contains(QString::fromLatin1(f.Name));
            // A field the list does not name and that matches the template is left out.
            if (!named && before == after)
                continue;
            // A key is never listed: only whether it is set.
            const auto shown = [&f](const QString& text) {
                return f.Secret ? SecretShown(text) : text;
            };
            out << "  " << f.Name << ": " << shown(after);
            // The template's value is shown only when it differs, as none when empty.
            if (before != after)
                out << " (template: " << (before.isEmpty() ? QStringLiteral("none") : shown(before))
                    << (f.Secret && shown(before) == shown(after) ? ", another one" : "") << ")";
            out << "\n";
        }
    }
    out << list.rows.size() << " rows checked: every unit can be written\n";
    return ExitOk;
}

// Steps in order: options, template, optional unit list, then --check, which needs no port; then
// the checks of --dir, --match-address and --count, the history, one link per port, the request,
// the output and input wiring, the signal pipe, and finally the run itself, whose result picks the
// exit status.
int runBatch(const QStringList& args) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromLatin1(kDescription));
    addLinkOptions(parser);
    addHistoryOptions(parser);
    parser.addPositionalArgument(QStringLiteral("TEMPLATE"),
                                 QStringLiteral("the .rmn file every unit gets"));
    parser.addOption({QStringLiteral("units"),
                      QStringLiteral("The unit list: a CSV file with a header row of field names "
                                     "and one row per unit."),
                      QStringLiteral("UNITS.csv")});
    parser.addOption({QStringLiteral("match-address"),
                      QStringLiteral("Give each unit the row of the own address read from it.")});
    parser.addOption({QStringLiteral("dir"),
                      QStringLiteral("The run's folder: the log and the backups."),
                      QStringLiteral("RUN_DIR")});
    parser.addOption({QStringLiteral("no-prompt"),
                      QStringLiteral("Unattended: go on as soon as the next unit answers.")});
    parser.addOption(
        {QStringLiteral("resume"), QStringLiteral("Go on with the run whose log is in RUN_DIR.")});
    parser.addOption(
        {QStringLiteral("check"),
         QStringLiteral("Check every row and show what each unit would get; no port is used.")});
    parser.addOption({QStringLiteral("sheets"),
                      QStringLiteral("A commissioning sheet (PDF) of every unit verified, in "
                                     "RUN_DIR.")});
    parser.addOption({QStringLiteral("count"),
                      QStringLiteral("Without a unit list: stop after N units (default: until q)."),
                      QStringLiteral("N"), QStringLiteral("0")});
    // For the tests only: shorter configuration-mode ticks ("FIRST,TICK" in ms).
    QCommandLineOption testTicks(QStringLiteral("test-entry-ticks"), QString(),
                                 QStringLiteral("ms"));
    // Hidden test options; their values are split in the port loop below.
    testTicks.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(testTicks);
    // For the tests only: shorter no-answer timeouts of the read and the write ("READ,WRITE").
    QCommandLineOption testTimeouts(QStringLiteral("test-timeouts"), QString(),
                                   QStringLiteral("ms"));
    testTimeouts.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(testTimeouts);
    if (const std::optional<int> status = parseCommandLine(parser, args, 1))
        return *status;

    const QString templatePath = parser.positionalArguments().first();
    const std::optional<RmnRecord> record = openRecordOrReport(templatePath);
    if (!record)
        return ExitFailure;
    const UnitConfig templ = UnitConfigFromRecord(*record);
    std::optional<UnitList> list;
    if (parser.isSet(QStringLiteral("units"))) {
        auto parsed = ReadUnitListFile(parser.value(QStringLiteral("units")), templ);
        if (const auto* e = std::get_if<UnitListError>(&parsed)) {
            reportError(e->text);
            return ExitFailure;
        }
        list = std::get<UnitList>(parsed);
    }
    // --check returns here, before --dir is required and before any history or port is set up.
    if (parser.isSet(QStringLiteral("check"))) {
        if (!list)
            return reportUsageError(parser, QStringLiteral("batch"),
                                    QStringLiteral("--check needs --units"));
        return check(templ, *list);
    }
    if (!parser.isSet(QStringLiteral("dir")))
        return reportUsageError(parser, QStringLiteral("batch"),
                                QStringLiteral("--dir is required"));
    // Matching by address needs the OwnAddress column in the list.
    if (parser.isSet(QStringLiteral("match-address")) &&
        (!list || !list->columns.contains(QStringLiteral("OwnAddress"))))
        return reportUsageError(parser, QStringLiteral("batch"),
                                QStringLiteral("--match-address needs --units with an OwnAddress "
                                               "column"));
    bool countOk = false;
    const int count = parser.value(QStringLiteral("count")).toInt(&countOk);
    // 0, the default, means no limit on the number of units; negative or non-numeric values are
    // refused.
    if (!countOk || count < 0)
        return reportUsageError(parser, QStringLiteral("batch"),
                                QStringLiteral("--count takes a number of units"));

    CommandHistory history;
    // status starts as ExitUsage and is what gets returned when setUp fails.
    if (int status = ExitUsage; !history.setUp(parser, status))
        return status;

    // A slot per --port, each with its own link.
    const QStringList ports = parser.values(QStringLiteral("port"));
    std::vector<std::unique_ptr<LinkRunner>> runners;
    // Without --port there is one slot whose port name is empty, left to LinkRunner::setUp.
    for (const QString& port : ports.isEmpty() ? QStringList{QString()} : ports) {
        // Each new port is compared with the names of the runners set up before it.
        for (const auto& other : runners)
            if (other->portName() == port)
                return reportUsageError(parser, QStringLiteral("batch"),
                                        QStringLiteral("--port %1 is given twice").arg(port));
        auto runner = std::make_unique<LinkRunner>();
        int status = ExitUsage;
        if (!runner->setUp(parser, status, port))
            return status;
        LinkSession::Durations d;
        // An absent option gives empty sections, which become 0 and keep the product's durations;
        // "50,20" gives a first tick of 50 ms and later ticks of 20 ms.
        d.modeEntryFirstTickMs = parser.value(testTicks).section(QLatin1Char(','), 0, 0).toInt();
        d.modeEntryTickMs = parser.value(testTicks).section(QLatin1Char(','), 1, 1).toInt();
        d.readTimeoutMs = parser.value(testTimeouts).section(QLatin1Char(','), 0, 0).toInt();
        d.writeTimeoutMs = parser.value(testTimeouts).section(QLatin1Char(','), 1, 1).toInt();
        runner->link().setDurations(d); // 0 keeps the product's durations
        runners.push_back(std::move(runner));
    }
    // Several slots switch on slot prefixes and the live status line.
    const bool several = runners.size() > 1;

    BatchRequest request;
    // The first runner is slot 1 and carries the request's own port fields. Runner i (from 1) goes
    // to morePorts and becomes slot i + 1, matching contextOf and slotPrefix.
    request.comPortNumber = runners.front()->comPortNumber();
    request.portName = runners.front()->portName();
    for (size_t i = 1; i < runners.size(); ++i)
        request.morePorts << BatchPort{&runners[i]->link(), runners[i]->comPortNumber(),
                                       runners[i]->portName()};
    request.model = runners.front()->model();
    request.templ = templ;
    request.list = list;
    request.matchAddress = parser.isSet(QStringLiteral("match-address"));
    request.runDir = parser.value(QStringLiteral("dir"));
    request.resume = parser.isSet(QStringLiteral("resume"));
    request.waitForTechnician = !parser.isSet(QStringLiteral("no-prompt"));
    request.maxUnits = count;
    // Interrupted rows are asked about only when a technician is prompted; with --no-prompt they
    // stay reserved.
    request.askInterrupted = request.waitForTechnician;

    // The run is built on the first runner's link; the other slots' links reach it through
    // request.morePorts.
    BatchRun run(runners.front()->link());
    // Slots count from 1; at() throws on a slot that has no runner.
    const auto contextOf = [&](int slot) { return history.context(*runners.at(size_t(slot - 1))); };
    RecordBatchUnits(run, history.recorder(), contextOf);
    std::optional<BatchSheets> sheets;
    if (parser.isSet(QStringLiteral("sheets")))
        sheets.emplace(run, contextOf);
    QTextStream out(stdout);
    QTextStream err(stderr);
    // Prompts are printed only when stdin is a terminal; answers are still read from a pipe.
    const bool terminal = ::isatty(STDIN_FILENO) == 1;
    // With several ports a terminal shows one live line of every slot's step.
    const bool liveLine = several && ::isatty(STDERR_FILENO) == 1;
    QStringList steps(int(runners.size()));
    const auto clearLive = [&] {
        if (liveLine) {
            // Carriage return plus the ANSI erase-to-end-of-line sequence removes the live line
            // before other output.
            err << "\r\033[K";
            err.flush();
        }
    };
    const auto showLive = [&] {
        if (!liveLine)
            return;
        QStringList parts;
        for (int i = 0; i < steps.size(); ++i)
            parts << QStringLiteral("%1: %2").arg(i + 1).arg(steps[i].left(32));
        err << "\r\033[K" << parts.join(QStringLiteral(" | ")).left(150);
        err.flush();
    };
    const auto slotPrefix = [&](int slot) {
        return several ? QStringLiteral("Slot %1 (%2): ").arg(slot).arg(runners[slot - 1]->portName())
                       : QString();
    };
    // A status for a slot outside the list is dropped, but the live line is redrawn either way.
    QObject::connect(&run, &BatchRun::statusChanged, [&](const BatchStatus& s) {
        if (s.slot >= 1 && s.slot <= steps.size())
            steps[s.slot - 1] = s.text;
        showLive();
    });
    // The live line is cleared first so the unit's line does not mix with it, then redrawn below.
    QObject::connect(&run, &BatchRun::unitFinished, [&](const BatchUnitResult& u) {
        clearLive();
        out << slotPrefix(u.slot) << unitLine(u) << "\n";
        out.flush();
        showLive();
    });
    QObject::connect(&run, &BatchRun::notice, [&](const QString& text) {
        clearLive();
        err << text << "\n";
        err.flush();
        showLive();
    });
    // The technician's answers, a line each: Enter goes on, q (or the end of the input)
    // stops; to a question, y or n. Lines typed ahead wait for their turn; with several
    // slots the one that asked first is answered first.
    struct Asked {
        bool question = false;
        int slot = 1;
    };
    // Requests are answered in the order asked; only the first one is prompted.
    QList<Asked> asked;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QByteArray typed;
    bool inputEnded = false;
    // Shows the prompt of the oldest pending request, and only on a terminal.
    const auto prompt = [&] {
        if (asked.isEmpty() || !terminal)
            return;
        err << slotPrefix(asked.first().slot)
            << (asked.first().question ? QStringLiteral("y or n: ")
                                       : QStringLiteral("Enter to go on, q to stop: "));
        err.flush();
    };
    // Uses typed lines on pending requests while both exist. A partial line waits unless the input
    // has ended, when it counts as the last line. An empty last line or one starting with q stops
    // the run and drops every pending request. A question answered with neither y nor n loses that
    // line and is asked again. For a question, typed "x\ny\n" is re-asked once and then answered
    // yes.
    const auto answer = [&] {
        while (!asked.isEmpty()) {
            const qsizetype end = typed.indexOf('\n');
            if (end < 0 && !inputEnded)
                return;
            const QByteArray line = end < 0 ? typed.trimmed() : typed.left(end).trimmed();
            typed.remove(0, end < 0 ? typed.size() : end + 1);
            const Asked a = asked.first();
            if ((end < 0 && line.isEmpty()) || line.startsWith('q') || line.startsWith('Q')) {
                asked.clear();
                run.stop();
                return;
            }
            if (a.question && !line.startsWith('y') && !line.startsWith('Y') &&
                !line.startsWith('n') && !line.startsWith('N')) {
                prompt(); // neither: asked again
                continue;
            }
            asked.removeFirst();
            if (a.question)
                run.answer(line.startsWith('y') || line.startsWith('Y'), a.slot);
            else
                run.goOn(a.slot);
            prompt();
        }
    };
    // With --no-prompt stdin is never read.
    input.setEnabled(request.waitForTechnician);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[256];
        // A read of 0 or less counts as the end of the input; the notifier is turned off so it
        // does not fire again, and answer() then treats what is left as the last line.
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n > 0) {
            typed.append(buffer, n);
        } else {
            inputEnded = true;
            input.setEnabled(false);
        }
        answer();
    });
    // Ignored with --no-prompt or after the run stopped. A request joins the queue, is prompted
    // only when it is first, and is then matched at once against lines typed ahead.
    QObject::connect(&run, &BatchRun::waitingForTechnician, [&](int slot, const QString& text) {
        if (!request.waitForTechnician || !run.isRunning())
            return;
        if (terminal) {
            clearLive();
            err << slotPrefix(slot) << text << "\n";
        }
        asked << Asked{false, slot};
        if (asked.size() == 1)
            prompt();
        answer();
    });
    // Questions are queued even with --no-prompt, though stdin is then never read, so nothing
    // answers them.
    QObject::connect(&run, &BatchRun::question, [&](int slot, const QString& text) {
        clearLive();
        err << slotPrefix(slot) << text << " [y/n]\n";
        err.flush();
        asked << Asked{true, slot};
        if (asked.size() == 1)
            prompt();
        answer();
    });
    // The pipe exists before the handlers are installed, so onInterrupt never writes to -1.
    if (::pipe(interruptPipe) != 0)
        return ExitFailure;
    QSocketNotifier interrupt(interruptPipe[0], QSocketNotifier::Read);
    // Consumes the handler's byte; stop() lets the units on the line finish, as the message says.
    QObject::connect(&interrupt, &QSocketNotifier::activated, [&] {
        char c;
        [[maybe_unused]] ssize_t n = ::read(interruptPipe[0], &c, 1);
        clearLive();
        err << "\nStopping after the units on the line (Ctrl-C again ends at once)\n";
        err.flush();
        run.stop();
    });
    std::signal(SIGINT, onInterrupt);
    std::signal(SIGTERM, onInterrupt);
    if (terminal && request.waitForTechnician)
        err << (several ? "Connect and power a unit on each port; q and Enter stop the run\n"
                        : "Connect and power the first unit; q and Enter stop the run\n");

    // The lambda starts the run with the request; BatchRun::finished is passed as the signal that
    // ends the wait, and the result comes from it.
    const BatchResult result =
        RunToEnd(run, &BatchRun::finished, [&] { return run.start(request); });
    // Back to the default handlers once the run is over, so the handler no longer writes to the
    // pipe.
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    clearLive();
    // Nothing done and no summary of verified units is taken as a run that could not start: only
    // its text is printed, as an error.
    if (result.units.isEmpty() && !result.complete && !result.ok &&
        !result.text.contains(QLatin1String(" verified, "))) {
        reportError(result.text);
        return ExitFailure;
    }
    // Lines about interrupted rows come before the summary.
    for (const QString& line : result.interrupted)
        out << line << "\n";
    out << result.text << "\n";
    out.flush();
    if (result.ok)
        return ExitOk;
    // A run that went through every row but is not ok ends with ExitDifferent; a run that stopped
    // before the end ends with ExitFailure.
    return result.complete ? ExitDifferent : ExitFailure;
}

// Registers the command under the name batch with its one-line summary.
KNET7CTL_COMMAND("batch", "program many units alike from a template and a unit list", runBatch);

} // namespace
} // namespace knet7ctl
