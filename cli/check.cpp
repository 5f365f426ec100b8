// knet7ctl check FILES-OR-FOLDER... [--json] [--svg OUT.svg]: the plan check across the
// units of a network, one line per finding, and the map of the network as SVG.

#include "command.h"
#include "rmnview.h"

#include "files/safefile.h"
#include "network/mapsvg.h"
#include "network/networkfiles.h"
#include "network/networkmap.h"
#include "network/plancheck.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

using namespace knet7;

namespace knet7ctl {
namespace {

// Reads every path given, checks the readable units against each other, prints the findings and
// optionally writes the SVG map. The exit status is chosen in a fixed order: an SVG that cannot be
// built or saved gives 1 at once, then any unreadable file gives 1 even when there are findings,
// and only when every file was read do findings decide between 0 and 3.
int runCheck(const QStringList& args) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Checks the configurations of the units of a network against each other: .rmn "
        "files, text profiles (.yaml, .yml), or folders of them. Units sharing a system "
        "code form one system; every inconsistency is one line: its severity (error or "
        "warning), what is wrong, the units and the fields. Keys are compared, never "
        "shown. Files that cannot be read are reported and the others checked. With "
        "--svg, the map of the network (each unit, each route through its relays to its "
        "target, the findings tagged) is written as an SVG picture as well.\n"
        "Exit status: 0 when nothing is found, 3 when there are findings, 1 when a file "
        "cannot be used, 2 for a wrong command line."));
    parser.addPositionalArgument(QStringLiteral("PATH"),
                                 QStringLiteral("a .rmn file, a profile or a folder of them"),
                                 QStringLiteral("PATH..."));
    const QCommandLineOption json(QStringLiteral("json"),
                                  QStringLiteral("Print one JSON object instead of lines."));
    parser.addOption(json);
    const QCommandLineOption svg(
        QStringLiteral("svg"),
        QStringLiteral("Write the map of the network as an SVG picture to FILE."),
        QStringLiteral("FILE"));
    parser.addOption(svg);
    // At least one PATH is required; a returned status means the command line was already handled
    // and the command ends with it.
    if (const std::optional<int> status = parseCommandLineAtLeast(parser, args, 1))
        return *status;
    const QStringList given = parser.positionalArguments();

    // The given paths are split into units that could be read and files that could not; only the
    // former take part in the check and the map.
    const NetworkFiles network = ReadNetworkFiles(given);
    const QList<PlanUnit>& units = network.units;
    const QList<UnusableFile>& unreadable = network.unusable;
    const QList<Finding> findings = CheckPlan(units);

    QTextStream out(stdout);
    // JSON output is one indented object with the count of units read, the findings and the
    // unreadable files; those files are still reported on stderr below as in text mode.
    if (parser.isSet(json)) {
        QJsonArray list;
        for (const Finding& f : findings)
            list.append(QJsonObject{{"severity", SeverityName(f.severity)},
                                    {"rule", f.rule},
                                    {"text", f.text},
                                    {"units", QJsonArray::fromStringList(f.units)},
                                    {"fields", QJsonArray::fromStringList(f.fields)}});
        QJsonArray bad;
        for (const UnusableFile& u : std::as_const(unreadable))
            bad.append(QJsonObject{{"path", u.path}, {"reason", u.reason}});
        out << QJsonDocument(QJsonObject{{"units", int(units.size())},
                                         {"findings", list},
                                         {"unreadable", bad}})
                   .toJson(QJsonDocument::Indented);
    } else {
        // Each finding is one line, its severity name, a colon and its text, followed by its
        // fields in brackets only when it names any, for example "text [field1, field2]".
        for (const Finding& f : findings) {
            out << SeverityName(f.severity) << ": " << f.text;
            if (!f.fields.isEmpty())
                out << " [" << f.fields.join(QStringLiteral(", ")) << "]";
            out << "\n";
        }
    }
    // Flushing stdout first keeps the findings ahead of the stderr messages about unreadable files
    // when both go to one terminal.
    out.flush();
    for (const UnusableFile& u : std::as_const(unreadable))
        reportFileError(u.path, u.reason);
    // The map of the units that could be read, whatever else went wrong.
    if (parser.isSet(svg)) {
        const QString target = parser.value(svg);
        // The findings are passed twice: once to build the map so units can be tagged, once to the
        // picture to draw those tags.
        const MapSvg picture = NetworkMapSvg(BuildNetworkMap(units, findings), findings);
        if (!picture.ok()) {
            // A picture that is not whole is not written: a file that was there stays.
            reportFileError(target, picture.error);
            return ExitFailure;
        }
        const FileResult saved = SaveWholeFile(target, picture.text);
        if (!saved.ok) {
            reportFileError(target, saved.reason);
            return ExitFailure;
        }
    }
    // Unreadable files outrank findings: a run where one file failed reports failure even if the
    // readable units matched.
    if (!unreadable.isEmpty())
        return ExitFailure;
    return findings.isEmpty() ? ExitOk : ExitDifferent;
}

KNET7CTL_COMMAND("check", "check the configurations of a network's units against each other",
                 runCheck);

} // namespace
} // namespace knet7ctl
