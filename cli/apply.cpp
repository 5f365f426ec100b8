// knet7ctl apply PROFILE [--base FILE.rmn] -o OUT.rmn: a .rmn file built from a text
// profile, every value checked as the configurator's form checks it.

#include "command.h"
#include "rmnview.h"

#include "files/safefile.h"
#include "profile/profile.h"

#include <QTextStream>

using namespace knet7;

namespace knet7ctl {
namespace {

// Parses the command line, loads the optional base configuration, reads the profile with a size
// cap, builds the unit from it and saves it; every failure returns ExitFailure before anything is
// written.
int runApply(const QStringList& args) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Builds a .rmn file from a text profile (see knet7ctl export). Values "
                       "the profile does not name keep those of the base file, or the defaults "
                       "of the profile's OperatingMode without a base. Every value is checked "
                       "with the limits and rules of the configurator's form; on the first "
                       "problem the profile is refused with its line and field, and nothing "
                       "is written.\n"
                       "Exit status: 0 when written, 1 when refused or a file cannot be used, "
                       "2 for a wrong command line."));
    parser.addPositionalArgument(QStringLiteral("PROFILE"), QStringLiteral("the text profile"));
    const QCommandLineOption base(QStringLiteral("base"),
                                  QStringLiteral("Start from the configuration in FILE."),
                                  QStringLiteral("FILE"));
    const QCommandLineOption output({QStringLiteral("o"), QStringLiteral("output")},
                                    QStringLiteral("The .rmn file to write (required)."),
                                    QStringLiteral("OUT"));
    parser.addOption(base);
    parser.addOption(output);
    // A status comes back when the command line itself ends the command, and it is returned as is.
    if (const std::optional<int> status = parseCommandLine(parser, args, 1))
        return *status;
    // -o has no default, so its absence is a usage error.
    if (!parser.isSet(output))
        return reportUsageError(parser, args.value(0), QStringLiteral("missing -o OUT"));

    // Stays empty without --base; the profile is then built on its OperatingMode's defaults
    // instead of a base file.
    std::optional<UnitConfig> baseUnit;
    if (parser.isSet(base)) {
        const std::optional<RmnRecord> record = openRecordOrReport(parser.value(base));
        if (!record)
            return ExitFailure;
        // A base file that does not open has already been reported by openRecordOrReport.
        baseUnit = UnitConfigFromRecord(*record);
    }
    const QString path = parser.positionalArguments().constFirst();
    QByteArray bytes;
    // One byte more than a profile may hold tells a file that is too large.
    const FileResult read = ReadWholeFile(path, kMaxProfileBytes + 1, bytes);
    if (!read.ok) {
        reportFileError(path, read.reason);
        return ExitFailure;
    }
    // built holds either the finished UnitConfig or the first ProfileError, which is reported with
    // the profile's path.
    const auto built = UnitFromProfileText(bytes, baseUnit);
    if (const auto* e = std::get_if<ProfileError>(&built)) {
        reportFileError(path, e->text());
        return ExitFailure;
    }
    const QString target = parser.value(output);
    // The save happens only after the whole profile was accepted, so a refused profile leaves the
    // target untouched.
    const RmnSaveResult saved =
        SaveRmnFile(target, RecordFromUnitConfig(std::get<UnitConfig>(built)));
    if (!saved.ok) {
        reportFileError(target, saved.errorText);
        return ExitFailure;
    }
    return ExitOk;
}

// Registers the command under the name apply with its one-line summary.
KNET7CTL_COMMAND("apply", "build a .rmn file from a text profile", runApply);

} // namespace
} // namespace knet7ctl
