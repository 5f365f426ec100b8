// knet7ctl batch: program many units alike, one after another, from a template and a unit
// list, with a backup of each unit and a log of the run; --check shows what each unit of
// the list would get without any port.

#include "command.h"
#include "jobs/batchrun.h"
#include "jobs/jobrunner.h"
#include "linkrunner.h"
#include "rmnview.h"

#include <QFileInfo>
#include <QSocketNotifier>
#include <QTextStream>

#include <unistd.h>

using namespace knet7;

namespace knet7ctl {
namespace {

const char kDescription[] =
    "Programs many units alike. Connect and power one unit after another on PORT: each unit "
    "that answers configuration-mode entry is read (the read is kept in RUN_DIR as the unit's "
    "backup), gets the configuration of TEMPLATE with its own row of UNITS.csv (a header row "
    "of field names as 'knet7ctl show' gives them, e.g. OwnAddress,TargetAddress,Digipeaters, "
    "then one row per unit; the routing table comes from the template), is written, read "
    "back and compared. Each unit gets one line on stdout and one in RUN_DIR/batch-log.csv "
    "(time, port, row, address and system code as read, values set, outcome, backup). "
    "Rows go to units in their order, or with --match-address to the unit whose own "
    "address they give. After a unit the run waits until that unit no longer answers, so "
    "a unit is never written twice. On a terminal it asks before each next unit; with "
    "--no-prompt it goes on as soon as the next unit answers. A stopped run goes on from "
    "its log with --resume (rows verified are not offered again). Every row is checked "
    "before the run starts; a list with any problem is refused, naming line and column.\n"
    "With --check nothing is sent: every row is checked and what each unit would get is "
    "listed field by field.\n"
    "Exit status: 0 when every row (every unit, without a list) was verified; 1 when the "
    "run could not start or stopped before the end (q, a port or disk failure); 2 for a "
    "wrong command line; 3 when the run went through every row but some unit failed, "
    "differed on read-back or was skipped (see the log).";

QString unitLine(const BatchUnitResult& u) {
    QString line = QStringLiteral("Unit %1:").arg(u.unit);
    if (u.row)
        line += QStringLiteral(" row %1,").arg(u.row);
    if (u.ownAddress >= 0)
        line += QStringLiteral(" address %1 system code %2,").arg(u.ownAddress).arg(u.systemCode);
    if (!u.values.isEmpty())
        line += QStringLiteral(" ") + u.values + QStringLiteral(",");
    switch (u.outcome) {
    case BatchOutcome::Verified:
        line += QStringLiteral(" verified");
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
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return line;
}

int check(const UnitConfig& templ, const UnitList& list) {
    QTextStream out(stdout);
    for (const UnitRow& row : list.rows) {
        const UnitConfig unit = std::get<UnitConfig>(UnitFromRow(templ, list.columns, row.values));
        out << "Row " << row.number << " (line " << row.line << "):\n";
        for (const UnitField& f : unitFields()) {
            const QString before = f.Text(templ);
            const QString after = f.Text(unit);
            const bool named = list.columns.contains(QString::fromLatin1(f.Name));
            if (named || before != after)
                out << "  " << f.Name << ": " << after
                    << (before != after ? QStringLiteral(" (template: %1)").arg(before) : QString())
                    << "\n";
        }
    }
    out << list.rows.size() << " rows checked: every unit can be written\n";
    return ExitOk;
}

int runBatch(const QStringList& args) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromLatin1(kDescription));
    addLinkOptions(parser);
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
    parser.addOption({QStringLiteral("count"),
                      QStringLiteral("Without a unit list: stop after N units (default: until q)."),
                      QStringLiteral("N"), QStringLiteral("0")});
    // For the tests only: shorter configuration-mode ticks ("FIRST,TICK" in ms).
    QCommandLineOption testTicks(QStringLiteral("test-entry-ticks"), QString(),
                                 QStringLiteral("ms"));
    testTicks.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(testTicks);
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
    if (parser.isSet(QStringLiteral("check"))) {
        if (!list)
            return reportUsageError(parser, QStringLiteral("batch"),
                                    QStringLiteral("--check needs --units"));
        return check(templ, *list);
    }
    if (!parser.isSet(QStringLiteral("dir")))
        return reportUsageError(parser, QStringLiteral("batch"),
                                QStringLiteral("--dir is required"));
    bool countOk = false;
    const int count = parser.value(QStringLiteral("count")).toInt(&countOk);
    if (!countOk || count < 0)
        return reportUsageError(parser, QStringLiteral("batch"),
                                QStringLiteral("--count takes a number of units"));

    LinkRunner runner;
    int status = ExitUsage;
    if (!runner.setUp(parser, status))
        return status;
    if (parser.isSet(testTicks)) {
        LinkSession::Durations d;
        d.modeEntryFirstTickMs = parser.value(testTicks).section(QLatin1Char(','), 0, 0).toInt();
        d.modeEntryTickMs = parser.value(testTicks).section(QLatin1Char(','), 1, 1).toInt();
        runner.link().setDurations(d);
    }

    BatchRequest request;
    request.comPortNumber = runner.comPortNumber();
    request.portName = parser.value(QStringLiteral("port"));
    request.model = runner.model();
    request.templ = templ;
    request.list = list;
    request.matchAddress = parser.isSet(QStringLiteral("match-address"));
    request.runDir = parser.value(QStringLiteral("dir"));
    request.resume = parser.isSet(QStringLiteral("resume"));
    request.waitForTechnician = !parser.isSet(QStringLiteral("no-prompt"));
    request.maxUnits = count;

    BatchRun run(runner.link());
    QTextStream out(stdout);
    QTextStream err(stderr);
    const bool terminal = ::isatty(STDIN_FILENO) == 1;
    QObject::connect(&run, &BatchRun::unitFinished, [&](const BatchUnitResult& u) {
        out << unitLine(u) << "\n";
        out.flush();
    });
    // The technician's answers, a line each: Enter goes on, q (or the end of the input)
    // stops. Lines typed ahead wait for their unit.
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QByteArray typed;
    bool inputEnded = false;
    bool waiting = false;
    const auto answer = [&] {
        if (!waiting)
            return;
        const qsizetype end = typed.indexOf('\n');
        if (end < 0 && !inputEnded)
            return;
        const QByteArray line = end < 0 ? typed.trimmed() : typed.left(end).trimmed();
        typed.remove(0, end < 0 ? typed.size() : end + 1);
        waiting = false;
        if ((end < 0 && line.isEmpty()) || line.startsWith('q') || line.startsWith('Q'))
            run.stop();
        else
            run.goOn();
    };
    input.setEnabled(request.waitForTechnician);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[256];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n > 0) {
            typed.append(buffer, n);
        } else {
            inputEnded = true;
            input.setEnabled(false);
        }
        answer();
    });
    QObject::connect(&run, &BatchRun::waitingForTechnician, [&](const QString& text) {
        if (!request.waitForTechnician)
            return;
        if (terminal) {
            err << text << ", Enter to go on, q to stop: ";
            err.flush();
        }
        waiting = true;
        answer();
    });
    if (terminal && request.waitForTechnician)
        err << "Connect and power the first unit; q and Enter stop the run\n";

    const BatchResult result =
        RunToEnd(run, &BatchRun::finished, [&] { return run.start(request); });
    if (result.units.isEmpty() && !result.complete && !result.ok &&
        !result.text.contains(QLatin1String(" verified, "))) {
        reportError(result.text);
        return ExitFailure;
    }
    out << result.text << "\n";
    out.flush();
    if (result.ok)
        return ExitOk;
    return result.complete ? ExitDifferent : ExitFailure;
}

KNET7CTL_COMMAND("batch", "program many units alike from a template and a unit list", runBatch);

} // namespace
} // namespace knet7ctl
