// knet7ctl check FILES-OR-FOLDER... [--json]: the plan check across the units of a
// network, one line per finding.

#include "command.h"
#include "rmnview.h"

#include "files/safefile.h"
#include "network/plancheck.h"
#include "profile/profile.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

using namespace knet7;

namespace knet7ctl {
namespace {

bool isProfile(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("yaml") || suffix == QLatin1String("yml");
}

struct Unreadable {
    QString path;
    QString reason;
};

// A unit from a .rmn file or a profile (the defaults of its mode below it).
std::optional<UnitConfig> readUnit(const QString& path, QString& reason) {
    if (!isProfile(path)) {
        const RmnOpenResult opened = OpenRmnFile(path);
        if (!opened.ok()) {
            reason = opened.errorText;
            return std::nullopt;
        }
        return UnitConfigFromRecord(opened.record);
    }
    QByteArray bytes;
    const FileResult read = ReadWholeFile(path, kMaxProfileBytes + 1, bytes);
    if (!read.ok) {
        reason = read.reason;
        return std::nullopt;
    }
    const auto built = UnitFromProfileText(bytes, std::nullopt);
    if (const auto* e = std::get_if<ProfileError>(&built)) {
        reason = e->text();
        return std::nullopt;
    }
    return std::get<UnitConfig>(built);
}

int runCheck(const QStringList& args) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Checks the configurations of the units of a network against each other: .rmn "
        "files, text profiles (.yaml, .yml), or folders of them. Units sharing a system "
        "code form one system; every inconsistency is one line: its severity (error or "
        "warning), what is wrong, the units and the fields. Keys are compared, never "
        "shown. Files that cannot be read are reported and the others checked.\n"
        "Exit status: 0 when nothing is found, 3 when there are findings, 1 when a file "
        "cannot be used, 2 for a wrong command line."));
    parser.addPositionalArgument(QStringLiteral("PATH"),
                                 QStringLiteral("a .rmn file, a profile or a folder of them"),
                                 QStringLiteral("PATH..."));
    const QCommandLineOption json(QStringLiteral("json"),
                                  QStringLiteral("Print one JSON object instead of lines."));
    parser.addOption(json);
    if (const std::optional<int> status = parseCommandLineAtLeast(parser, args, 1))
        return *status;
    const QStringList given = parser.positionalArguments();

    QStringList paths;
    QList<Unreadable> unreadable;
    for (const QString& p : given) {
        const QFileInfo info(p);
        if (!info.isDir()) {
            paths << p;
            continue;
        }
        const QStringList names =
            QDir(p).entryList({QStringLiteral("*.rmn"), QStringLiteral("*.RMN"),
                               QStringLiteral("*.yaml"), QStringLiteral("*.yml")},
                              QDir::Files | QDir::System | QDir::Hidden, QDir::Name);
        if (names.isEmpty())
            unreadable.append({p, QStringLiteral("no .rmn files or profiles in this folder")});
        for (const QString& n : names)
            paths << QDir(p).filePath(n);
    }
    QList<PlanUnit> units;
    for (const QString& p : std::as_const(paths)) {
        QString reason;
        if (const auto unit = readUnit(p, reason))
            units.append({p, *unit});
        else
            unreadable.append({p, reason});
    }
    const QList<Finding> findings = CheckPlan(units);

    QTextStream out(stdout);
    if (parser.isSet(json)) {
        QJsonArray list;
        for (const Finding& f : findings)
            list.append(QJsonObject{{"severity", SeverityName(f.severity)},
                                    {"rule", f.rule},
                                    {"text", f.text},
                                    {"units", QJsonArray::fromStringList(f.units)},
                                    {"fields", QJsonArray::fromStringList(f.fields)}});
        QJsonArray bad;
        for (const Unreadable& u : std::as_const(unreadable))
            bad.append(QJsonObject{{"path", u.path}, {"reason", u.reason}});
        out << QJsonDocument(QJsonObject{{"units", int(units.size())},
                                         {"findings", list},
                                         {"unreadable", bad}})
                   .toJson(QJsonDocument::Indented);
    } else {
        for (const Finding& f : findings) {
            out << SeverityName(f.severity) << ": " << f.text;
            if (!f.fields.isEmpty())
                out << " [" << f.fields.join(QStringLiteral(", ")) << "]";
            out << "\n";
        }
    }
    out.flush();
    for (const Unreadable& u : std::as_const(unreadable))
        reportFileError(u.path, u.reason);
    if (!unreadable.isEmpty())
        return ExitFailure;
    return findings.isEmpty() ? ExitOk : ExitDifferent;
}

KNET7CTL_COMMAND("check", "check the configurations of a network's units against each other",
                 runCheck);

} // namespace
} // namespace knet7ctl
