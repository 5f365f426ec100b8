/*
 * Turns the paths a technician gives into the units of a plan: each folder is replaced by its
 * matching files in name order, each file is read as a .rmn record or, by suffix, as a text
 * profile, and each failure is kept with its reason while the rest are still read. A file reached
 * twice is read once, by canonical path.
 */
#include "network/networkfiles.h"

#include "files/rmnfile.h"
#include "files/safefile.h"
#include "profile/profile.h"

#include <QDir>
#include <QFileInfo>

#include <optional>
#include <variant>

namespace knet7 {

// The suffix is compared in lower case, so "unit.YML" is a profile; any other suffix, or none,
// means a .rmn file.
bool IsProfilePath(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("yaml") || suffix == QLatin1String("yml");
}

namespace {

// A unit from a .rmn file or a profile (the defaults of its mode below it).
std::optional<UnitConfig> readUnit(const QString& path, QString& reason) {
    // Either reader's failure text goes into `reason` and the result is empty, which the caller
    // records as unusable.
    if (!IsProfilePath(path)) {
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

} // namespace

NetworkFiles ReadNetworkFiles(const QStringList& given) {
    NetworkFiles result;
    QStringList paths;
    for (const QString& p : given) {
        // A path that is no folder, even one that does not exist, is passed on so readUnit reports
        // why it cannot be used.
        if (!QFileInfo(p).isDir()) {
            paths << p;
            continue;
        }
        // Only files directly in the folder match, hidden and system ones included; subfolders are
        // not searched.
        const QStringList names =
            QDir(p).entryList({QStringLiteral("*.rmn"), QStringLiteral("*.RMN"),
                               QStringLiteral("*.yaml"), QStringLiteral("*.yml")},
                              QDir::Files | QDir::System | QDir::Hidden, QDir::Name);
        if (names.isEmpty())
            result.unusable.append({p, QStringLiteral("no .rmn files or profiles in this folder")});
        for (const QString& n : names)
            paths << QDir(p).filePath(n);
    }
    // The same file named twice (a folder and a file in it, a link to it) is one unit.
    QStringList seen;
    for (const QString& p : std::as_const(paths)) {
        // A path that does not exist has an empty canonical path, so it is never taken for a
        // duplicate and still reaches readUnit.
        const QString canonical = QFileInfo(p).canonicalFilePath();
        if (!canonical.isEmpty()) {
            if (seen.contains(canonical))
                continue;
            seen << canonical;
        }
        QString reason;
        if (const auto unit = readUnit(p, reason))
            result.units.append({p, *unit});
        else
            result.unusable.append({p, reason});
    }
    return result;
}

} // namespace knet7
