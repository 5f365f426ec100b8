// knet7ctl routes FILE [--import CSV [-o OUT]]: the routing table of a .rmn file as a
// spreadsheet (CSV), and back.

#include "command.h"
#include "rmnview.h"

#include "files/rmnfile.h"
#include "files/safefile.h"
#include "routing/routingcsv.h"

#include <QTextStream>

using namespace knet7;

namespace knet7ctl {
namespace {

// A .rmn file is 2893 bytes; anything much bigger is not one.
constexpr qint64 kRmnMaxBytes = 64 * 1024;

// Reports the file error and gives status 1, so each refusal below is one return.
int fail(const QString& path, const QString& reason) {
    reportFileError(path, reason);
    return ExitFailure;
}

// The whole file is opened and checked by OpenRmnFile before any CSV reaches stdout.
int printCsv(const QString& path) {
    const RmnOpenResult opened = OpenRmnFile(path);
    if (!opened.ok())
        return fail(path, opened.errorText);
    QTextStream(stdout) << RoutingTableCsv(opened.record.routingTable);
    return ExitOk;
}

// The CSV is checked first, then the .rmn file's size, format and length, and only then is
// anything written. A problem at any step leaves both files untouched.
int importCsv(const QString& path, const QString& csvPath, const QString& outPath) {
    // Everything is read and checked before anything is written.
    const RoutingCsvResult parsed = ReadRoutingCsvFile(csvPath);
    if (!parsed.ok) {
        reportError(parsed.errorText);
        return ExitFailure;
    }
    QByteArray bytes;
    // Asking for one byte more than the cap lets an oversized file show up as longer than
    // kRmnMaxBytes below.
    if (const FileResult read = ReadWholeFile(path, kRmnMaxBytes + 1, bytes); !read.ok)
        return fail(path, read.reason);
    if (bytes.size() > kRmnMaxBytes)
        return fail(
            path,
            QStringLiteral("larger than %1 bytes: not a configuration file").arg(kRmnMaxBytes));
    // Decoding serves only as a format check; the raw bytes are what gets edited and written.
    if (!DecodeRmnRecord(bytes))
        return fail(path, QString::fromLatin1(kBadDataFileFormat));
    // A buffer shorter than kRmnTrailerOffset is refused, and the message names the full record
    // size, kRmnRecordSize.
    if (bytes.size() < kRmnTrailerOffset)
        return fail(path, QStringLiteral("%1 bytes: too short for a configuration file (%2)")
                              .arg(bytes.size())
                              .arg(kRmnRecordSize));

    // Only the routing table's bytes change; every other byte stays as it was.
    bytes.replace(kRmnRoutingOffset, kRoutingBytes, parsed.table.allBytes());
    // Without -o, the input file itself is replaced.
    const QString target = outPath.isEmpty() ? path : outPath;
    // A new file is its owner's only: the configuration holds the AES key.
    if (const FileResult saved = SaveWholeFile(target, bytes, true); !saved.ok)
        return fail(target, saved.reason);
    // One node reads "the 1 node of", any other count "the N nodes of".
    QTextStream(stdout) << target << ": routing table replaced by the " << parsed.nodes
                        << (parsed.nodes == 1 ? " node of " : " nodes of ") << csvPath << "\n";
    return ExitOk;
}

int runRoutes(const QStringList& args) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Prints the routing table of a .rmn file as CSV (a header row, then "
                       "one row per node: node, system code, D1..D8, target).\n"
                       "With --import, replaces the routing table of FILE (or writes the "
                       "result to -o OUT) with the nodes of a CSV file, sorted by node "
                       "address; every other byte of the file stays as it was. The whole "
                       "CSV is checked first: a problem is reported with its line and "
                       "nothing is written.\n"
                       "Exit status: 0 on success, 1 when a file is refused (the message "
                       "on stderr), 2 for a wrong command line."));
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("the .rmn file"));
    const QCommandLineOption importOption(
        QStringLiteral("import"), QStringLiteral("The CSV file whose nodes replace the table."),
        QStringLiteral("CSV"));
    const QCommandLineOption outputOption(
        {QStringLiteral("o"), QStringLiteral("output")},
        QStringLiteral("With --import: the .rmn file to write instead of FILE."),
        QStringLiteral("OUT"));
    parser.addOption(importOption);
    parser.addOption(outputOption);
    // Exactly one positional argument, FILE, is taken.
    if (const std::optional<int> status = parseCommandLine(parser, args, 1))
        return *status;

    const QString path = parser.positionalArguments().constFirst();
    // -o without --import is a usage error (status 2); plain printing ignores no option silently.
    if (!parser.isSet(importOption)) {
        if (parser.isSet(outputOption))
            return reportUsageError(parser, args.value(0),
                                    QStringLiteral("-o is only for --import"));
        return printCsv(path);
    }
    return importCsv(path, parser.value(importOption), parser.value(outputOption));
}

KNET7CTL_COMMAND("routes", "print the routing table of a .rmn file as CSV, or import one",
                 runRoutes);

} // namespace
} // namespace knet7ctl
