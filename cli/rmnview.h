#pragma once
// What `show` and `diff` share: the command-line parsing with knet7ctl's exit statuses,
// opening a record with the error on stderr, and the fields of a configuration by name
// with their values and meanings.

#include "files/rmnfile.h"
#include "model/paramblock.h"

#include <QCommandLineParser>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace knet7ctl {

// Parses `args` (args[0] is "knet7ctl <name>"). Returns the exit status when the command
// is to stop here: 0 after --help (help on stdout), 2 for an unknown option or a wrong
// number of positional arguments (message and usage on stderr).
std::optional<int> parseCommandLine(QCommandLineParser& parser, const QStringList& args,
                                    int positionalCount);

// Writes "<command>: <message>" and the usage of `parser` to stderr; returns 2.
int reportUsageError(const QCommandLineParser& parser, const QString& command,
                     const QString& message);

// A file that cannot be used, on stderr: "knet7ctl: <path>: <reason>".
void reportFileError(const QString& path, const QString& reason);

// Opens the file; on failure reports it with reportFileError() and returns nothing.
std::optional<knet7::RmnRecord> openRecordOrReport(const QString& path);

// One field of ConfigModel under its own name.
struct ModelField {
    const char* name;
    QJsonValue (*value)(const knet7::ConfigModel&); // flag, number or array of numbers
    QString (*meaning)(const knet7::ConfigModel&);  // for a person: units, captions
    bool secret;                                    // never printed in the clear
};

// Every field of ConfigModel, in the model's order.
const QList<ModelField>& modelFields();

// A value as text: true/false, a decimal number, or the numbers of an array separated
// by blanks.
QString valueText(const QJsonValue& value);

// What a person is shown of a secret value: whether it is set, never its bytes.
QString secretText(const QJsonValue& value);

// Captions of the codes that show prints in more than one place.
QString modeCaption(int operatingMode);
QString roleCaption(bool isMaster);
QString bandCaption(int bandCode);
QString spacingCaption(int spacingCode);

// Every field in which two records differ, one line each ("Name: a -> b"), as `diff`
// prints them; empty when they hold the same configuration.
QStringList recordDifferences(const knet7::RmnRecord& a, const knet7::RmnRecord& b);

// The 16-bit checksum stored in bytes 72, 73 of the block.
int storedChecksum(const knet7::ParamBlock& block);

} // namespace knet7ctl
