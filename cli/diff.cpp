// knet7ctl diff A B: every field in which two .rmn files differ.

#include "command.h"
#include "rmnview.h"

#include <QTextStream>

using namespace knet7;

namespace knet7ctl {
namespace {

int runDiff(const QStringList& args) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Compares two .rmn files and lists every field that differs, as "
                       "\"Name: value in A -> value in B\": the port number, the parameters by "
                       "name, the stored checksum, and the routing entries by node address "
                       "(added, removed, or changed with the fields that differ). The AES key "
                       "is only reported as differing.\n"
                       "Exit status: 0 when the files hold the same configuration, 1 when a "
                       "file cannot be used, 2 for a wrong command line, 3 when they differ."));
    parser.addPositionalArgument(QStringLiteral("A"), QStringLiteral("the first .rmn file"));
    parser.addPositionalArgument(QStringLiteral("B"), QStringLiteral("the second .rmn file"));
    if (const std::optional<int> status = parseCommandLine(parser, args, 2))
        return *status;

    const QStringList paths = parser.positionalArguments();
    const std::optional<RmnRecord> a = openRecordOrReport(paths[0]);
    const std::optional<RmnRecord> b = openRecordOrReport(paths[1]);
    if (!a || !b)
        return ExitFailure;

    const QStringList lines = RecordDifferences(*a, *b);
    QTextStream out(stdout);
    for (const QString& line : lines)
        out << line << "\n";
    return lines.isEmpty() ? ExitOk : ExitDifferent;
}

KNET7CTL_COMMAND("diff", "list the fields in which two .rmn files differ", runDiff);

} // namespace
} // namespace knet7ctl
