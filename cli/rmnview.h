#pragma once
// What `show` and `diff` share: the command-line parsing with knet7ctl's exit statuses,
// opening a record with the error on stderr, and the fields of a configuration by name
// with their values and meanings (from the core).

#include "files/recorddiff.h"
#include "files/rmnfile.h"
#include "model/modelfields.h"
#include "model/paramblock.h"

#include <QCommandLineParser>
#include <QString>
#include <QStringList>

#include <optional>

namespace knet7ctl {

// Parses `args` (args[0] is "knet7ctl <name>"). Returns the exit status when the command
// is to stop here: 0 after --help (help on stdout), 2 for an unknown option or a wrong
// number of positional arguments (message and usage on stderr).
std::optional<int> parseCommandLine(QCommandLineParser& parser, const QStringList& args,
                                    int positionalCount);
// The same for a command that takes `minCount` or more positional arguments.
std::optional<int> parseCommandLineAtLeast(QCommandLineParser& parser, const QStringList& args,
                                           int minCount);

// Writes "<command>: <message>" and the usage of `parser` to stderr; returns 2.
int reportUsageError(const QCommandLineParser& parser, const QString& command,
                     const QString& message);

// A message on stderr: "knet7ctl: <text>", control characters written as \xNN.
void reportError(const QString& text);

// A file that cannot be used, on stderr: "knet7ctl: <path>: <reason>".
void reportFileError(const QString& path, const QString& reason);

// Opens the file; on failure reports it with reportFileError() and returns nothing.
std::optional<knet7::RmnRecord> openRecordOrReport(const QString& path);

// The fields of a configuration by name, and the comparison of two records (the
// configurator's exit question names the same differences).
using knet7::bandCaption;
using knet7::modeCaption;
using knet7::ModelField;
using knet7::modelFields;
using knet7::roleCaption;
using knet7::secretText;
using knet7::spacingCaption;
using knet7::storedChecksum;
using knet7::valueText;

} // namespace knet7ctl
