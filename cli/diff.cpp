// knet7ctl diff A B [--json]: every value in which two .rmn files differ, as the
// configurator names them.

#include "command.h"
#include "profile/configdiff.h"
#include "rmnview.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

using namespace knet7;

namespace knet7ctl {
namespace {

// Opens two .rmn files, compares their configurations and prints each difference as a line or as
// one JSON object. Exit status: 1 when either file cannot be opened, else 0 when no difference is
// found and 3 when there is any.
int runDiff(const QStringList& args) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Compares two .rmn files and lists every value that differs, under "
                       "the configurator's own captions and in its units, grouped by the page "
                       "that shows it (Page 1, Page 2, Routing table), as \"Caption: value in "
                       "A -> value in B\"; routing entries by node address (added, removed, or "
                       "changed with the fields that differ). The AES key is only reported as "
                       "differing. The COM port number and the checksum are not differences of "
                       "the configuration and are not listed.\n"
                       "Exit status: 0 when the files hold the same configuration, 1 when a "
                       "file cannot be used, 2 for a wrong command line, 3 when they differ."));
    parser.addPositionalArgument(QStringLiteral("A"), QStringLiteral("the first .rmn file"));
    parser.addPositionalArgument(QStringLiteral("B"), QStringLiteral("the second .rmn file"));
    const QCommandLineOption json(
        QStringLiteral("json"),
        QStringLiteral("Print JSON for programs: {\"same\": bool, \"differences\": [{\"field\": "
                       "internal name, \"page\", \"label\", \"from\", \"to\", \"text\"}]}."));
    parser.addOption(json);
    // Exactly two positional paths are required; a returned status means the command line was
    // already handled.
    if (const std::optional<int> status = parseCommandLine(parser, args, 2))
        return *status;

    const QStringList paths = parser.positionalArguments();
    // Both files are opened before either result is tested, so a failure in each is reported, not
    // only the first.
    const std::optional<RmnRecord> a = openRecordOrReport(paths[0]);
    const std::optional<RmnRecord> b = openRecordOrReport(paths[1]);
    if (!a || !b)
        return ExitFailure;

    // An empty list is the only meaning of "same": it drives both the JSON "same" field and the
    // exit status.
    const QList<ConfigDifference> differences = CompareConfigurations(*a, *b);
    QTextStream out(stdout);
    if (parser.isSet(json)) {
        QJsonObject root;
        root.insert(QStringLiteral("same"), differences.isEmpty());
        // The "same" flag and the list are built from one list, so "same" is true exactly when
        // "differences" is empty.
        root.insert(QStringLiteral("differences"), DifferencesJson(differences));
        out << QJsonDocument(root).toJson(QJsonDocument::Indented);
    } else {
        // In text mode identical files print nothing at all; the exit status is the only sign they
        // match.
        for (const QString& line : DifferenceLines(differences))
            out << line << "\n";
    }
    return differences.isEmpty() ? ExitOk : ExitDifferent;
}

KNET7CTL_COMMAND("diff", "list the fields in which two .rmn files differ", runDiff);

} // namespace
} // namespace knet7ctl
