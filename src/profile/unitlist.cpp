/*
 * Reads a bench's unit list into a UnitList. The list is a CSV text whose header names unit
 * fields, plus an optional Label column, and whose rows each give one unit's values. ParseUnitList
 * checks size and text, reads the header, then for each row splits the cells, takes the label out
 * and hands the rest to UnitFromRow. UnitFromRow builds the unit on a copy of the template and
 * rejects it where the form would. Labels and own addresses must differ between rows, and every
 * error names the file's line and column. CSV helpers and texts that show a row without its key
 * complete the file.
 */
#include "profile/unitlist.h"

#include "files/safefile.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QHash>
#include <QStringDecoder>

namespace knet7 {

// Splits one line into cells, unquoting them. A quote opens a cell only when nothing but spaces
// precedes it in that cell. Inside, a doubled quote gives one quote. After the closing quote,
// white space is dropped and other characters are appended. Quoted cells keep their spaces;
// unquoted ones are trimmed. Example: ` "x, y" ,7` gives "x, y" and "7". Returns false, with cells
// incomplete, when a quote is still open at the end.
bool SplitCsvLine(QStringView line, QStringList& cells) {
    cells.clear();
    QString cell;
    bool quoted = false;
    bool wasQuoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quoted) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < line.size() && line[i + 1] == QLatin1Char('"')) {
                    cell += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                cell += c;
            }
        } else if (c == QLatin1Char('"') && cell.trimmed().isEmpty() && !wasQuoted) {
            quoted = wasQuoted = true;
            cell.clear();
        } else if (c == QLatin1Char(',')) {
            cells << (wasQuoted ? cell : cell.trimmed());
            cell.clear();
            wasQuoted = false;
        } else if (!wasQuoted || !c.isSpace()) {
            cell += c;
        }
    }
    if (quoted)
        return false;
    cells << (wasQuoted ? cell : cell.trimmed());
    return true;
}

// Text without comma, quote or line end is written as it is. Anything else is quoted with its
// quotes doubled, so SplitCsvLine reads it back. Line ends become spaces so the cell stays on one
// line.
QString CsvCell(const QString& text) {
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) &&
        !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    quoted.replace(QLatin1Char('\n'), QLatin1Char(' '))
        .replace(QLatin1Char('\r'), QLatin1Char(' '));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

namespace {

// Prefix of an error message. The column is 1-based and 0 means the whole line. It is named only
// when it lies within `columns`.
QString where(int line, int column, const QStringList& columns) {
    if (column > 0 && column <= columns.size())
        return QCoreApplication::translate("UnitList", "line %1, column %2 (%3): ")
            .arg(line)
            .arg(column)
            .arg(columns[column - 1]);
    if (column > 0)
        return QCoreApplication::translate("UnitList", "line %1, column %2: ")
            .arg(line)
            .arg(column);
    return QCoreApplication::translate("UnitList", "line %1: ").arg(line);
}

UnitListError error(int line, int column, const QStringList& columns, const QString& text) {
    return {line, column, where(line, column, columns) + text};
}

} // namespace

// Index of the first row whose OwnAddress cell reads as `address`, or -1 when the list has no such
// column or no such row.
int UnitList::rowOfOwnAddress(int address) const {
    const int column = int(columns.indexOf(QStringLiteral("OwnAddress")));
    if (column < 0)
        return -1;
    for (int i = 0; i < rows.size(); ++i)
        if (rows[i].values.value(column).toInt() == address)
            return i;
    return -1;
}

// Order matters: every cell is set before anything is checked, because whether a field is used and
// how it is checked depend on mode and options that a later column may set. Only the first problem
// is returned, with its 1-based column, or 0 when the value came from the template.
std::variant<UnitConfig, RowProblem>
UnitFromRow(const UnitConfig& templ, const QStringList& columns, const QStringList& values) {
    UnitConfig u = templ;
    for (int c = 0; c < columns.size(); ++c) {
        const UnitField* f = findUnitField(columns[c]);
        if (!f)
            return RowProblem{c + 1, QCoreApplication::translate("UnitList", "no such field")};
        const QString e = f->Set(u, values.value(c));
        if (!e.isEmpty())
            return RowProblem{c + 1, f->Secret ? e
                                               : QStringLiteral("\"%1\": %2").arg(values.value(c), e)};
    }
    // The values the form decides itself must be in place before Used and Check look at the unit.
    // Neither the linked TX frequency nor RxAddrForTx is kept against the form's choice.
    SettleUnit(u, false, false);
    for (int c = 0; c < columns.size(); ++c)
        if (!findUnitField(columns[c])->Used(u))
            return RowProblem{c + 1, QCoreApplication::translate(
                                         "UnitList", "not used in the template's mode with these "
                                                     "options: the form disables it")};
    // Every used field of the whole table is checked, not just the row's columns, since a template
    // value can break a limit once the row has changed other fields.
    for (const UnitField& f : unitFields()) {
        if (!f.Used(u))
            continue;
        const QString e = f.Check(u);
        if (e.isEmpty())
            continue;
        // indexOf gives -1 for a field absent from the row, so column becomes 0 and the message
        // names the template's field instead.
        const int column = int(columns.indexOf(QString::fromLatin1(f.Name))) + 1;
        return RowProblem{column, QStringLiteral("%1%2: %3")
                                      .arg(f.Text(u),
                                           column ? QString()
                                                  : QCoreApplication::translate(
                                                        "UnitList", " (%1 of the template)")
                                                        .arg(QString::fromLatin1(f.Name)),
                                           e)};
    }
    // Returns on the first whole-configuration problem, if there is one.
    for (const ConfigProblem& p : CheckUnitRules(u)) {
        const int column = int(columns.indexOf(p.field)) + 1;
        return RowProblem{column, column ? p.reason : p.field + QStringLiteral(": ") + p.reason};
    }
    return u;
}

std::variant<UnitList, UnitListError> ParseUnitList(QByteArrayView text, const UnitConfig& templ) {
    // Too large a text is refused before anything is looked at.
    if (text.size() > kUnitListMaxBytes)
        return UnitListError{
            0, 0,
            QCoreApplication::translate("UnitList", "more than %1 bytes: no unit list of a bench")
                .arg(kUnitListMaxBytes)};
    // A UTF-8 byte order mark is skipped.
    if (text.startsWith("\xEF\xBB\xBF"))
        text = text.sliced(3);
    // Text only: UTF-8 without control characters other than tabs and line ends.
    {
        // Counts lines while scanning so a control byte can be reported with its line. Tab and CR
        // are allowed; LF ends a line.
        int line = 1;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const uchar c = uchar(text[i]);
            if (c == '\n')
                ++line;
            else if (c < 0x20 && c != '\t' && c != '\r')
                return UnitListError{
                    line, 0,
                    QCoreApplication::translate("UnitList", "line %1: not text (byte 0x%2)")
                        .arg(line)
                        .arg(c, 2, 16, QLatin1Char('0'))};
        }
        // The decoder serves to find invalid UTF-8 sequences before the text is converted below.
        QStringDecoder decoder(QStringDecoder::Utf8);
        const QString decoded = decoder(text);
        if (decoder.hasError())
            return UnitListError{0, 0, QCoreApplication::translate("UnitList", "not UTF-8 text")};
    }
    const QString all = QString::fromUtf8(text);
    // Lines are split on LF only; a trailing CR is chopped from each line below.
    const QStringList lines = all.split(QLatin1Char('\n'));

    UnitList list;
    QStringList cells;
    bool header = true;
    QHash<int, int> lineOfAddress;
    QHash<QString, int> lineOfLabel;
    int ownAddressColumn = -1;
    // The Label column (a unit's serial number) is no field: it is kept beside the
    // values, and the columns after it are one place further in the file.
    int labelColumn = -1;
    QStringList fileColumns; // as the header gives them, Label included
    // Turns a 1-based field column into the file's column. With header "Mode,Label,OwnAddress",
    // labelColumn is 1, so Mode stays 1 and OwnAddress (field column 2) becomes 3.
    const auto fileColumn = [&](int column) {
        return labelColumn >= 0 && column > labelColumn ? column + 1 : column;
    };
    for (int n = 0; n < lines.size(); ++n) {
        const int lineNo = n + 1;
        QString line = lines[n];
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // Blank lines are skipped everywhere, also before the header.
        if (line.trimmed().isEmpty())
            continue;
        if (!SplitCsvLine(line, cells))
            return error(lineNo, 0, list.columns,
                         QCoreApplication::translate("UnitList", "a quote is left open"));
        // The first non-blank line is the header. Each cell must be Label, at most once, or a
        // field name, each at most once.
        if (header) {
            header = false;
            for (int c = 0; c < cells.size(); ++c) {
                if (cells[c] == QLatin1String(kLabelColumn)) {
                    if (labelColumn >= 0)
                        return error(lineNo, c + 1, {},
                                     QCoreApplication::translate("UnitList", "%1 is named twice")
                                         .arg(cells[c]));
                    labelColumn = c;
                    fileColumns << cells[c];
                    continue;
                }
                const UnitField* f = findUnitField(cells[c]);
                if (!f)
                    return error(lineNo, c + 1, {},
                                 QCoreApplication::translate("UnitList", "\"%1\" is no field name")
                                     .arg(cells[c]));
                if (list.columns.contains(cells[c]))
                    return error(
                        lineNo, c + 1, {},
                        QCoreApplication::translate("UnitList", "%1 is named twice").arg(cells[c]));
                // The field's own Name is stored as the column name.
                list.columns << QString::fromLatin1(f->Name);
                fileColumns << list.columns.back();
            }
            ownAddressColumn = int(list.columns.indexOf(QStringLiteral("OwnAddress")));
            list.labels = labelColumn >= 0;
            continue;
        }
        // Checked before the row is added, so exactly kUnitListMaxRows rows are accepted.
        if (list.rows.size() >= kUnitListMaxRows)
            return error(lineNo, 0, list.columns,
                         QCoreApplication::translate("UnitList",
                                                     "more than %1 rows: no unit list of a bench")
                             .arg(kUnitListMaxRows));
        // The count includes the Label cell.
        if (cells.size() != fileColumns.size())
            return error(
                lineNo, 0, fileColumns,
                QCoreApplication::translate("UnitList", "%1 cells where the header names %2")
                    .arg(cells.size())
                    .arg(fileColumns.size()));
        QString label;
        if (labelColumn >= 0) {
            // Removing the label lines the remaining cells up with list.columns.
            label = cells.takeAt(labelColumn);
            if (label.isEmpty() || label.size() > kUnitLabelMaxLength)
                return error(
                    lineNo, labelColumn + 1, fileColumns,
                    QCoreApplication::translate("UnitList", "a label of 1 to %1 characters")
                        .arg(kUnitLabelMaxLength));
            if (lineOfLabel.contains(label))
                return error(
                    lineNo, labelColumn + 1, fileColumns,
                    QCoreApplication::translate("UnitList", "label %1 is given on line %2 already")
                        .arg(label)
                        .arg(lineOfLabel.value(label)));
            lineOfLabel.insert(label, lineNo);
        }
        const auto unit = UnitFromRow(templ, list.columns, cells);
        if (const auto* p = std::get_if<RowProblem>(&unit))
            return error(lineNo, p->column ? fileColumn(p->column) : 0, fileColumns, p->text);
        if (ownAddressColumn >= 0) {
            // The decoded address is compared, not the cell's text, so two spellings of one number
            // still clash.
            const int address = std::get<UnitConfig>(unit).model.OwnAddress;
            if (lineOfAddress.contains(address))
                return error(lineNo, fileColumn(ownAddressColumn + 1), fileColumns,
                             QCoreApplication::translate(
                                 "UnitList", "own address %1 is given on line %2 already")
                                 .arg(address)
                                 .arg(lineOfAddress.value(address)));
            lineOfAddress.insert(address, lineNo);
        }
        // Rows are numbered from 1 among the units, next to their line in the file.
        list.rows << UnitRow{int(list.rows.size()) + 1, lineNo, cells, label};
    }
    // The header flag is still set only when no line held anything but white space.
    if (header)
        return UnitListError{
            0, 0, QCoreApplication::translate("UnitList", "empty: no header row and no unit")};
    if (list.rows.isEmpty())
        return UnitListError{
            0, 0,
            QCoreApplication::translate("UnitList", "no unit: the list has only its header row")};
    return list;
}

std::variant<UnitList, UnitListError> ReadUnitListFile(const QString& path,
                                                       const UnitConfig& templ) {
    QByteArray bytes;
    // The limit passed is one above kUnitListMaxBytes, so that ParseUnitList's own size check can
    // see a file that is too long.
    const FileResult read = ReadWholeFile(path, kUnitListMaxBytes + 1, bytes);
    if (!read.ok)
        return UnitListError{0, 0, read.errorText};
    auto parsed = ParseUnitList(bytes, templ);
    if (auto* e = std::get_if<UnitListError>(&parsed))
        e->text = path + QStringLiteral(": ") + e->text;
    return parsed;
}

// A key text counts as set once it holds any character other than white space and '0'.
static bool secretSet(const QString& text) {
    for (const QChar c : text)
        if (!c.isSpace() && c != QLatin1Char('0'))
            return true;
    return false;
}

QString SecretShown(const QString& text) {
    return secretSet(text) ? QStringLiteral("set") : QStringLiteral("not set");
}

// Every character other than a letter, a digit, '-', '.' or '_' becomes '_', and so do leading
// dots. So "A/1 .x" gives "A_1_.x" and "..cfg" gives "__cfg".
QString UnitLabelInFileName(const QString& label) {
    QString name;
    for (const QChar c : label)
        name += c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('.') ||
                        c == QLatin1Char('_')
                    ? c
                    : QLatin1Char('_');
    while (name.startsWith(QLatin1Char('.')))
        name[0] = QLatin1Char('_');
    return name;
}

// The row's cells as name=value pairs, with a secret cell shown only as set or not set. Columns
// that name no field are listed too.
QString RowValuesText(const QStringList& columns, const QStringList& values) {
    QStringList parts;
    for (int c = 0; c < columns.size(); ++c) {
        const UnitField* f = findUnitField(columns[c]);
        parts << columns[c] + QLatin1Char('=') +
                     (f && f->Secret ? SecretShown(values.value(c)) : values.value(c));
    }
    return parts.join(QLatin1Char(' '));
}

// The unit's values for the given columns, with columns that name no field left out.
QString RowValuesText(const QStringList& columns, const UnitConfig& unit) {
    QStringList parts;
    for (const QString& column : columns) {
        const UnitField* f = findUnitField(column);
        if (!f)
            continue;
        QString value = f->Text(unit);
        if (f->Secret) {
            // Two lists that give different keys must not look alike, yet the key is
            // never written down: a short check of its bytes stands for it.
            const QByteArray check =
                QCryptographicHash::hash("knet7 key check:" + QByteArray::fromHex(value.toLatin1()),
                                         QCryptographicHash::Sha256);
            value = secretSet(value)
                        ? QStringLiteral("set #") + QString::fromLatin1(check.left(4).toHex().toUpper())
                        : SecretShown(value);
        }
        parts << column + QLatin1Char('=') + value;
    }
    return parts.join(QLatin1Char(' '));
}

} // namespace knet7
