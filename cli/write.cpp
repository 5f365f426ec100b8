// knet7ctl write: enter configuration mode, keep a backup of the unit's configuration,
// write a .rmn file to the radio modem and, on request, read it back and compare.

#include "command.h"
#include "files/rmnfile.h"
#include "files/writechecks.h"
#include "linksession.h"
#include "rmnview.h"

#include <QDateTime>
#include <QDir>
#include <QTextStream>

using namespace knet7;

namespace knet7ctl {
namespace {

int runWrite(const QStringList& args) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Puts the radio modem on PORT into configuration mode and writes the configuration "
        "of FILE to it. Unless --no-backup is given, the unit's configuration is read first "
        "and saved beside FILE (or in the current folder) as NAME-backup-DATE-TIME.rmn. "
        "With --verify the configuration is read back and compared (the counter excepted); "
        "every field or routing entry that differs is listed.\n"
        "Exit status: 0 when written (and verified), 1 when the port, the radio modem or a "
        "file fails or the read-back differs, 2 for a wrong command line."));
    addLinkOptions(parser);
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("the .rmn file to write"));
    parser.addOption(
        {QStringLiteral("verify"), QStringLiteral("Read the configuration back and compare.")});
    parser.addOption({QStringLiteral("no-backup"),
                      QStringLiteral("Do not read and save the unit's configuration first.")});
    if (const std::optional<int> status = parseCommandLine(parser, args, 1))
        return *status;
    const QString file = parser.positionalArguments().first();
    const std::optional<RmnRecord> record = openRecordOrReport(file);
    if (!record)
        return ExitFailure;

    LinkSession session;
    if (const std::optional<int> failed = session.openInConfigurationMode(parser))
        return *failed;
    QTextStream out(stdout);

    if (!parser.isSet(QStringLiteral("no-backup"))) {
        const ReadResult before = session.read();
        if (!before.ok())
            return ExitFailure;
        const QString path =
            UnitBackupPath(file, QDir::currentPath(), QDateTime::currentDateTime());
        if (!session.saveRead(before, path))
            return ExitFailure;
        out << "Backup of the unit saved to " << path << "\n";
        out.flush();
    }

    // The block goes on the line as the configurator's write packs it: the counter of
    // the unit the file was read from stays behind, and the sum is right.
    const ParamBlock sent = PackedForWrite(record->paramBlock);
    const LinkResult written = session.write(sent, record->routingTable);
    if (!written.ok())
        return ExitFailure;
    out << written.text << "\n";
    out.flush();

    if (!parser.isSet(QStringLiteral("verify")))
        return ExitOk;
    const ReadResult back = session.read();
    if (!back.ok())
        return ExitFailure;
    const QStringList differences =
        ReadBackDifferences(sent, record->routingTable, back.paramBlock, back.routingTable);
    if (differences.isEmpty()) {
        out << "Verified: the radio modem holds the configuration of " << file << "\n";
        return ExitOk;
    }
    QTextStream err(stderr);
    err << "The radio modem holds a different configuration (written -> read back):\n";
    for (const QString& line : differences)
        err << "  " << line << "\n";
    return ExitFailure;
}

KNET7CTL_COMMAND("write", "write a .rmn file to the radio modem (backup and verify)", runWrite);

} // namespace
} // namespace knet7ctl
