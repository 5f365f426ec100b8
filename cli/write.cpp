// knet7ctl write: enter configuration mode, keep a backup of the unit's configuration,
// write a .rmn file to the radio modem and, on request, read it back and compare.

#include "command.h"
#include "files/rmnfile.h"
#include "linksession.h"
#include "rmnview.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

using namespace knet7;

namespace knet7ctl {
namespace {

// The counter (bytes 32..35) is the unit's own and the write sends it as 0: the block
// read back is compared without it, its sum recomputed where it was right before.
ParamBlock withoutCounter(ParamBlock block) {
    const bool sumWasRight = ParamBlockChecksumOk(block);
    std::fill(block.begin() + 32, block.begin() + 36, quint8(0));
    if (sumWasRight)
        StoreParamBlockChecksum(block);
    return block;
}

// Beside FILE when that folder takes a new file, else in the current folder.
QString backupPath(const QString& file) {
    const QFileInfo info(file);
    const QString name =
        QStringLiteral("%1-backup-%2.rmn")
            .arg(info.completeBaseName(),
                 QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")));
    const QFileInfo folder(info.absolutePath());
    if (folder.isDir() && folder.isWritable())
        return QDir(info.absolutePath()).filePath(name);
    return QDir::current().filePath(name);
}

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
        const QString path = backupPath(file);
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
    RmnRecord expected = *record;
    expected.paramBlock = sent;
    // Free entries travel as nothing: whatever bytes they hold in the file are not the
    // unit's. Used entries behind a free one are not written either, and are reported.
    for (int j = 0; j < kRouteCount; ++j) {
        if (!RoutingTable::isUsed(expected.routingTable[j]))
            expected.routingTable[j].fill(0);
    }
    RmnRecord actual = expected;
    actual.paramBlock = withoutCounter(back.paramBlock);
    actual.routingTable = back.routingTable;
    const QStringList differences = recordDifferences(expected, actual);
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
