#pragma once
// The unit list of a batch run: a CSV text whose header row names fields of the field
// table (unitfields.h) and whose rows give each unit its own values, e.g.
//
//   OwnAddress,TargetAddress,Digipeaters
//   5,1,"3 4"
//
// Every row is checked whole against the template before a run starts: the row's values
// set into the template, then every value the template's mode uses checked with the
// form's rules. A list with any problem is refused, naming the line and the column.

#include "profile/unitfields.h"

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include <variant>

namespace knet7 {

// A list longer than this is no unit list of a bench (at 100 bytes a row: 20,000 rows).
constexpr qint64 kUnitListMaxBytes = 2 * 1024 * 1024;
constexpr int kUnitListMaxRows = 20000;

// A column that names no field: the unit's label (a serial number), kept with its row.
inline constexpr char kLabelColumn[] = "Label";
constexpr int kUnitLabelMaxLength = 64;

struct UnitRow {
    int number = 0;     // 1 for the first row after the header
    int line = 0;       // the row's line in the file
    QStringList values; // in the order of the columns
    QString label;      // the Label column's cell (unique in the list); empty without one
};

struct UnitList {
    QStringList columns; // field names, as the header gives them (Label left out)
    bool labels = false; // the list has a Label column
    QList<UnitRow> rows;
    // The row of the own address `address`, or -1 (the list has an OwnAddress column).
    int rowOfOwnAddress(int address) const;
};

struct UnitListError {
    int line = 0;
    int column = 0; // 1-based; 0 for the whole line or file
    QString text;   // "line 3, column 2 (TargetAddress): ..."
};

// Sets `row` into `templ`, as the form would (SettleUnit), and checks the result whole:
// each column must name a field the template's mode uses, and every used field must
// pass its check, and the rules between fields must hold. Returns the configuration or
// the first problem ("TargetAddress: ..." with the column's index).
struct RowProblem {
    int column = 0; // 1-based, 0 when no column of the row is to blame
    QString text;
};
std::variant<UnitConfig, RowProblem>
UnitFromRow(const UnitConfig& templ, const QStringList& columns, const QStringList& values);

// Reads and checks a whole list against the template.
std::variant<UnitList, UnitListError> ParseUnitList(QByteArrayView text, const UnitConfig& templ);

// The file at `path`, at most kUnitListMaxBytes; errors start with "<path>: ".
std::variant<UnitList, UnitListError> ReadUnitListFile(const QString& path,
                                                       const UnitConfig& templ);

// One CSV line as cells ("," between them; a cell in double quotes may hold commas and
// doubled quotes); false when a quote is left open.
bool SplitCsvLine(QStringView line, QStringList& cells);
// A cell as CSV writes it (quoted when it holds a comma or a quote; line ends become
// blanks).
QString CsvCell(const QString& text);

// A unit's label as part of a file name: letters, digits, '-', '.', '_'; anything else
// becomes '_' (and a leading dot too).
QString UnitLabelInFileName(const QString& label);

// "OwnAddress=5 TargetAddress=1 Digipeaters=3 4": what a row sets, as it is written; a
// secret value (the AES key) only as "set" or "not set".
QString RowValuesText(const QStringList& columns, const QStringList& values);
// The same from the configuration the row gives, each value as the field table writes
// it (so "021" and "21" read alike), a key as "set #1A2B3C4D" (a check of its bytes that
// tells two keys apart without showing either) or "not set".
QString RowValuesText(const QStringList& columns, const UnitConfig& unit);
// What is shown of a secret value given as text: "not set" when it is empty or all
// zeros, else "set".
QString SecretShown(const QString& text);

} // namespace knet7
