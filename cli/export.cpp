// knet7ctl export FILE.rmn [-o FILE.yaml] [--with-key]: a configuration as a text
// profile a technician reads and edits.

#include "command.h"
#include "rmnview.h"

#include "files/safefile.h"
#include "profile/profile.h"

#include <QFileInfo>
#include <QTextStream>

#include <sys/stat.h>

using namespace knet7;

namespace knet7ctl {
namespace {

// Opens one .rmn file, turns its configuration into profile text, with or without the AES key, and
// prints it or saves it to the -o file.
int runExport(const QStringList& args) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Writes the configuration kept in a .rmn file as a text profile (YAML): "
                       "one \"Name: value\" line per value under the names knet7ctl show uses, "
                       "in MHz, seconds and baud, the routing table as a list; values the form "
                       "does not offer in the unit's mode go under \"Kept:\". knet7ctl apply "
                       "builds the same configuration back from it.\n"
                       "The AES key is left out unless --with-key; a file with the key is "
                       "readable by its owner only."));
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("the .rmn file"));
    const QCommandLineOption output({QStringLiteral("o"), QStringLiteral("output")},
                                    QStringLiteral("Write the profile to PROFILE instead of the "
                                                   "standard output."),
                                    QStringLiteral("PROFILE"));
    const QCommandLineOption withKey(QStringLiteral("with-key"),
                                     QStringLiteral("Write the AES key too."));
    parser.addOption(output);
    parser.addOption(withKey);
    if (const std::optional<int> status = parseCommandLine(parser, args, 1))
        return *status;

    const QString path = parser.positionalArguments().constFirst();
    const std::optional<RmnRecord> record = openRecordOrReport(path);
    if (!record)
        return ExitFailure;
    const bool key = parser.isSet(withKey);
    // The key goes into the text only with --with-key; without it the profile never carries the
    // key, wherever it is written.
    const QByteArray text = ProfileText(UnitConfigFromRecord(*record), key);
    // Printing to standard output skips the permission check below, so the key then reaches
    // wherever stdout leads.
    if (!parser.isSet(output)) {
        QTextStream(stdout) << QString::fromUtf8(text);
        return ExitOk;
    }
    const QString target = parser.value(output);
    // Only a save that holds the key checks the target: stat fails for a file that does not exist
    // yet, which lets it through. An existing file with any group or other permission bit, such as
    // mode 0644, is refused; mode 0600 passes.
    if (key) {
        // An existing file keeps its permissions when replaced: never put the key into
        // one that others may read.
        struct stat st {};
        if (::stat(QFile::encodeName(target).constData(), &st) == 0 &&
            (st.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
            reportFileError(target, QStringLiteral("others may read this file; remove it or "
                                                   "choose a new name to write the AES key"));
            return ExitFailure;
        }
    }
    // The key flag is passed to the save, so a file holding the key can be created readable by its
    // owner only, as the help text promises.
    const FileResult saved = SaveWholeFile(target, text, key);
    if (!saved.ok) {
        reportFileError(target, saved.reason);
        return ExitFailure;
    }
    return ExitOk;
}

KNET7CTL_COMMAND("export", "write a .rmn file as a text profile", runExport);

} // namespace
} // namespace knet7ctl
