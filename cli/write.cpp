// knet7ctl write: enter configuration mode, keep a backup of the unit's configuration,
// write a .rmn file to the radio modem and, on request, read it back and compare.

#include "command.h"
#include "commandhistory.h"
#include "files/rmnfile.h"
#include "files/writechecks.h"
#include "linkrunner.h"
#include "rmnview.h"

#include <QDateTime>
#include <QDir>
#include <QTextStream>

using namespace knet7;

namespace knet7ctl {
namespace {

// Opens the file, sets up the history and the link, and builds a ProgramUnitRequest. It runs the
// request with a per-step callback, records the outcome in the history, and maps it to exit 0, 1
// or 3.
int runWrite(const QStringList& args) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Puts the radio modem on PORT into configuration mode and writes the configuration "
        "of FILE to it. Unless --no-backup is given, the unit's configuration is read first "
        "and saved beside FILE (or in the current folder) as NAME-backup-DATE-TIME.rmn. "
        "With --verify the configuration is read back and compared (the counter excepted); "
        "every field or routing entry that differs is listed. The write (with its backup and "
        "verification) is recorded in the history (see 'knet7ctl history').\n"
        "Exit status: 0 when written (and verified), 1 when the port, the radio modem or a "
        "file fails, 2 for a wrong command line, 3 when written but the read-back differs."));
    addLinkOptions(parser);
    addHistoryOptions(parser);
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("the .rmn file to write"));
    parser.addOption(
        {QStringLiteral("verify"), QStringLiteral("Read the configuration back and compare.")});
    parser.addOption({QStringLiteral("no-backup"),
                      QStringLiteral("Do not read and save the unit's configuration first.")});
    if (const std::optional<int> status = parseCommandLine(parser, args, 1))
        return *status;
    const QString file = parser.positionalArguments().first();
    // The file is opened before the history or the link is set up, so a bad file ends with status
    // 1 before any port is used or any record is made.
    const std::optional<RmnRecord> record = openRecordOrReport(file);
    if (!record)
        return ExitFailure;

    CommandHistory history;
    // ExitUsage is only the starting value. Each setUp may replace it, and the value it leaves is
    // returned when that setUp fails.
    int status = ExitUsage;
    if (!history.setUp(parser, status))
        return status;
    LinkRunner runner;
    if (!runner.setUp(parser, status))
        return status;
    ProgramUnitRequest request;
    request.comPortNumber = runner.comPortNumber();
    request.enterConfigurationMode = true;
    request.model = runner.model();
    // The backup path is built from the file's name, the current folder and the present time. With
    // --no-backup, backupPath keeps its default.
    if (!parser.isSet(QStringLiteral("no-backup")))
        request.backupPath =
            UnitBackupPath(file, QDir::currentPath(), QDateTime::currentDateTime());
    request.verify = parser.isSet(QStringLiteral("verify"));
    request.paramBlock = record->paramBlock;
    request.routingTable = record->routingTable;

    QTextStream out(stdout);
    // What each step tells on stdout as it ends; failures are on stderr already.
    const ProgramUnitResult result = runner.programUnit(request, [&](const UnitStepResult& s) {
        if (s.step == UnitStep::BackupSave && s.ok())
            out << "Backup of the unit saved to " << s.backupPath << "\n";
        else if (s.step == UnitStep::Write && s.ok())
            out << s.link.text << "\n";
        out.flush();
    });
    // The backup is read back from disk for the history only when its save step succeeded and the
    // saved file opens again. Otherwise the record carries no backup.
    std::optional<RmnRecord> backup;
    if (const UnitStepResult* saved = result.step(UnitStep::BackupSave); saved && saved->ok())
        if (const RmnOpenResult opened = OpenRmnFile(saved->backupPath); opened.ok())
            backup = opened.record;
    // The history gets the write whatever its outcome, before the exit status is chosen.
    history.record(WriteRecord(history.context(runner), request, result, backup));
    if (result.ok) {
        if (request.verify)
            out << "Verified: the radio modem holds the configuration of " << file << "\n";
        return ExitOk;
    }
    // Only a last step whose outcome is Differs leads to exit 3, with each differing line indented
    // on stderr. Any other failure gives 1.
    const UnitStepResult& last = result.last();
    if (last.outcome != StepOutcome::Differs)
        return ExitFailure;
    reportError(QStringLiteral("the radio modem holds a different configuration (written -> "
                               "read back):"));
    QTextStream err(stderr);
    for (const QString& line : last.differences)
        err << "  " << line << "\n";
    return ExitDifferent;
}

// Registers runWrite under the command name "write".
KNET7CTL_COMMAND("write", "write a .rmn file to the radio modem (backup and verify)", runWrite);

} // namespace
} // namespace knet7ctl
