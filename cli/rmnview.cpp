/*
 * The command-line plumbing the commands share. parseCommandLine and parseCommandLineAtLeast both
 * go through parseCounted, which adds -h/--help, parses, prints help with the program path
 * replaced by the command name, and checks the number of positional arguments. Usage errors end
 * with status 2 and the usage text on stderr. File and other errors go to stderr with the
 * "knet7ctl: " prefix and control characters escaped. openRecordOrReport joins OpenRmnFile to that
 * reporting.
 */
#include "rmnview.h"

#include "model/textnumbers.h"

#include "command.h"

#include <QCoreApplication>
#include <QTextStream>

namespace knet7ctl {

namespace {

// The parser names the program by its path; the command is "knet7ctl <name>".
QString helpText(const QCommandLineParser& parser, const QString& command) {
    // For example, "Usage: /usr/bin/knet7ctl [options]" becomes "Usage: knet7ctl read [options]".
    // When the text does not start with the prefix, it is left as it is.
    QString text = parser.helpText();
    const QString prefix = QStringLiteral("Usage: ") + QCoreApplication::arguments().value(0);
    if (text.startsWith(prefix))
        text.replace(0, prefix.size(), QStringLiteral("Usage: ") + command);
    return text;
}

// Parses `args`; maxCount -1 takes any number of positional arguments from minCount up.
std::optional<int> parseCounted(QCommandLineParser& parser, const QStringList& args, int minCount,
                                int maxCount);

} // namespace

std::optional<int> parseCommandLine(QCommandLineParser& parser, const QStringList& args,
                                    int positionalCount) {
    // An exact count: the minimum and the maximum are the same.
    return parseCounted(parser, args, positionalCount, positionalCount);
}

std::optional<int> parseCommandLineAtLeast(QCommandLineParser& parser, const QStringList& args,
                                           int minCount) {
    // A maximum of -1 means there is no upper bound.
    return parseCounted(parser, args, minCount, -1);
}

namespace {

std::optional<int> parseCounted(QCommandLineParser& parser, const QStringList& args, int minCount,
                                int maxCount) {
    // The help option is added here, so every command gets -h/--help.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help."));
    parser.addOption(help);
    const QString command = args.value(0);
    // parse() rather than process(), so an unknown option leads to status 2 with the usage instead
    // of ending the program.
    if (!parser.parse(args))
        return reportUsageError(parser, command, parser.errorText());
    // Help is checked before the positional count, so "routes --help" without FILE still prints
    // help and returns 0.
    if (parser.isSet(help)) {
        QTextStream(stdout) << helpText(parser, command);
        return ExitOk;
    }
    const qsizetype given = parser.positionalArguments().size();
    if (given < minCount)
        return reportUsageError(parser, command, QStringLiteral("missing argument"));
    // For example, routes given two files has 2 arguments against a maximum of 1, which is "too
    // many arguments".
    if (maxCount >= 0 && given > maxCount)
        return reportUsageError(parser, command, QStringLiteral("too many arguments"));
    return std::nullopt;
}

} // namespace

int reportUsageError(const QCommandLineParser& parser, const QString& command,
                     const QString& message) {
    QTextStream(stderr) << command << ": " << message << "\n\n" << helpText(parser, command);
    return ExitUsage;
}

void reportFileError(const QString& path, const QString& reason) {
    // The reason is the file command's own text, letter for letter, as the window shows it.
    reportError(path + QStringLiteral(": ") + reason);
}

void reportError(const QString& text) {
    // Control characters in the text are written out escaped, so a file name cannot disturb the
    // terminal.
    QTextStream(stderr) << "knet7ctl: " << knet7::EscapeControlCharacters(text) << "\n";
}

std::optional<knet7::RmnRecord> openRecordOrReport(const QString& path) {
    const knet7::RmnOpenResult result = knet7::OpenRmnFile(path);
    // On failure, the file's error text is reported and nothing is returned.
    if (!result.ok()) {
        reportFileError(path, result.errorText);
        return std::nullopt;
    }
    return result.record;
}

} // namespace knet7ctl
