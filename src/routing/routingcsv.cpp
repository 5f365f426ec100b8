/*
 * Converts the routing table to and from CSV text. Writing emits the fixed header and one row of
 * decimal fields per used entry. Reading goes line by line: it picks the separator from the first
 * line, takes an optional header, then turns each data row into an entry, checking cell count,
 * number format, range, node address, digipeater order, table size and duplicates. The first
 * problem ends the parse through fail, which discards everything gathered so far. Accepted entries
 * are sorted by node address and copied into the result table from index 0.
 */
#include "routing/routingcsv.h"

#include "model/textnumbers.h"

#include "files/safefile.h"

#include <QCoreApplication>
#include <QHash>
#include <QList>
#include <QStringList>

#include <algorithm>
#include <vector>

namespace knet7 {

namespace {

// Column col fills field col of the entry, so this order is also the field order.
const char* const kColumnNames[kRoutingCsvColumns] = {
    "node", "system code", "D1", "D2", "D3", "D4", "D5", "D6", "D7", "D8", "target"};

// Columns 2..9 are D1..D8; only these may be empty.
constexpr int kFirstDigipeaterColumn = 2;
constexpr int kLastDigipeaterColumn = 9;

// Trims, then strips one surrounding pair of quotes and turns doubled quotes into one: ` "D""1" `
// becomes `D"1`.
QString unquoted(QString cell) {
    cell = cell.trimmed();
    if (cell.size() >= 2 && cell.startsWith(QLatin1Char('"')) && cell.endsWith(QLatin1Char('"')))
        cell = cell.mid(1, cell.size() - 2)
                   .replace(QStringLiteral("\"\""), QStringLiteral("\""))
                   .trimmed();
    return cell;
}

// A leading sign is allowed here; a negative value is refused later by the range check.
bool isWholeNumber(const QString& cell) {
    if (cell.isEmpty())
        return false;
    const int start =
        cell.startsWith(QLatin1Char('-')) || cell.startsWith(QLatin1Char('+')) ? 1 : 0;
    if (start == cell.size())
        return false;
    for (int i = start; i < cell.size(); ++i)
        if (!cell[i].isDigit() || cell[i].unicode() > 127)
            return false;
    return true;
}

// A cell of a whole number shown in a message: long texts are cut, control characters
// written as \xNN.
QString shown(const QString& cell) {
    // A cell longer than 20 characters is shown as its first 20 followed by "...".
    return EscapeControlCharacters(cell.size() > 20 ? cell.left(20) + QStringLiteral("...") : cell);
}

// A column name as a spreadsheet may spell it: case, blanks and underscores do not count.
QString columnKey(const QString& name) {
    // "System_Code" and "system code" both give "systemcode".
    QString key = name.toLower();
    key.remove(QLatin1Char(' '));
    key.remove(QLatin1Char('_'));
    return key;
}

QString columns(qsizetype n) {
    return n == 1 ? QCoreApplication::translate("RoutingCsv", "1 column")
                  : QCoreApplication::translate("RoutingCsv", "%1 columns").arg(n);
}

QString lineText(int line) {
    return QCoreApplication::translate("RoutingCsv", "line %1: ").arg(line);
}

} // namespace

// Rows are written in index order, skipping free entries, with fields separated by commas and each
// row ending in LF.
QByteArray RoutingTableCsv(const RoutingTable& table) {
    QByteArray csv = QByteArray(kRoutingCsvHeader) + '\n';
    for (int i = 0; i < kRouteCount; ++i) {
        if (!RoutingTable::isUsed(table[i]))
            continue;
        for (int f = 0; f < kRouteFields; ++f) {
            if (f > 0)
                csv += ',';
            csv += QByteArray::number(table[i][std::size_t(f)]);
        }
        csv += '\n';
    }
    return csv;
}

RoutingCsvResult ParseRoutingCsv(QByteArrayView bytes) {
    RoutingCsvResult result;
    auto fail = [&result](int line, const QString& problem) {
        // The result is reset first, so a failed parse never carries part of a table.
        result = RoutingCsvResult{};
        result.errorText = line > 0 ? lineText(line) + problem : problem;
        return result;
    };

    // Invalid UTF-8 becomes replacement characters, which later fail the digit check.
    QString text = QString::fromUtf8(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    const QStringList lines = text.split(QLatin1Char('\n'));
    // ";" is chosen only when the first line has a ";" and no ",": "node;system code;..." uses
    // ";", while "5,1;2" uses ",".
    const QChar separator =
        lines.value(0).contains(QLatin1Char(';')) && !lines.value(0).contains(QLatin1Char(','))
            ? QLatin1Char(';')
            : QLatin1Char(',');

    std::vector<RoutingEntry> entries;
    QHash<int, int> lineOfNode;
    bool sawHeader = false;
    for (int i = 0; i < lines.size(); ++i) {
        const int line = i + 1;
        QString row = lines[i];
        // Handles CR LF line ends; the LF was already removed by the split.
        if (row.endsWith(QLatin1Char('\r')))
            row.chop(1);
        QStringList cells = row.split(separator);
        for (QString& c : cells)
            c = unquoted(c);
        // A blank line, including the one after a final newline, splits into one empty cell and is
        // skipped.
        if (std::all_of(cells.begin(), cells.end(), [](const QString& c) { return c.isEmpty(); }))
            continue; // an empty line, or a spreadsheet's row of empty cells
        // Only the first line can be a header. A first line whose first cell is empty is read as
        // data and fails there.
        if (i == 0 && !cells[0].isEmpty() && !isWholeNumber(cells[0])) {
            sawHeader = true;
            if (cells.size() != kRoutingCsvColumns)
                return fail(line, QCoreApplication::translate("RoutingCsv",
                                                              "the header has %1, expected %2 (%3)")
                                      .arg(columns(cells.size()))
                                      .arg(kRoutingCsvColumns)
                                      .arg(QString::fromLatin1(kRoutingCsvHeader)));
            // Columns in another order would put values into the wrong fields.
            for (int col = 0; col < kRoutingCsvColumns; ++col) {
                const QString expected = QString::fromLatin1(kColumnNames[col]);
                // Names are compared through columnKey, so case, blanks and underscores do not
                // matter.
                if (columnKey(cells[col]) != columnKey(expected))
                    return fail(line, QCoreApplication::translate(
                                          "RoutingCsv", "column %1 is \"%2\", expected \"%3\"")
                                          .arg(col + 1)
                                          .arg(shown(cells[col]), expected));
            }
            continue;
        }
        if (cells.size() != kRoutingCsvColumns)
            return fail(line, QCoreApplication::translate("RoutingCsv", "%1, expected %2 (%3)")
                                  .arg(columns(cells.size()))
                                  .arg(kRoutingCsvColumns)
                                  .arg(QString::fromLatin1(kRoutingCsvHeader)));

        RoutingEntry entry{};
        for (int col = 0; col < kRoutingCsvColumns; ++col) {
            const QString& cell = cells[col];
            const QString name = QString::fromLatin1(kColumnNames[col]);
            const bool digipeater = col >= kFirstDigipeaterColumn && col <= kLastDigipeaterColumn;
            // The entry starts zeroed, so a skipped digipeater stays 0.
            if (cell.isEmpty() && digipeater)
                continue; // an empty digipeater, as in the editor
            if (cell.isEmpty())
                return fail(line,
                            QCoreApplication::translate("RoutingCsv", "%1 is empty").arg(name));
            if (!isWholeNumber(cell))
                return fail(line,
                            QCoreApplication::translate("RoutingCsv", "%1 \"%2\" is not a number")
                                .arg(name, shown(cell)));
            bool fits = false;
            // Cells over 18 characters are not converted; fits stays false, so they get the
            // out-of-range message.
            const qint64 value = cell.size() <= 18 ? cell.toLongLong(&fits) : 0;
            if (!fits || value < 0 || value > 255)
                return fail(line,
                            QCoreApplication::translate("RoutingCsv", "%1 %2 is out of 0..255")
                                .arg(name, shown(cell)));
            entry[std::size_t(col)] = quint8(value);
        }
        const int node = entry[NodeAddressField];
        // The node column cannot be empty, so 0 here is an explicit zero.
        if (node == 0)
            return fail(line,
                        QCoreApplication::translate(
                            "RoutingCsv", "node address 0 is not allowed (0 marks a free entry)"));
        // Starts at D2 and compares each field with the one before: D1 = 0 with D2 = 4 gives "D2
        // follows an empty D1".
        for (int col = kFirstDigipeaterColumn + 1; col <= kLastDigipeaterColumn; ++col) {
            if (entry[std::size_t(col)] != 0 && entry[std::size_t(col - 1)] == 0)
                return fail(line,
                            QCoreApplication::translate(
                                "RoutingCsv", "%1 follows an empty %2: the digipeaters must be "
                                              "contiguous")
                                .arg(QString::fromLatin1(kColumnNames[col]),
                                     QString::fromLatin1(kColumnNames[col - 1])));
        }
        // Checked before the entry is added, so the row that would become entry kRouteCount + 1
        // fails.
        if (int(entries.size()) == kRouteCount)
            return fail(
                line,
                QCoreApplication::translate("RoutingCsv", "more than %1 nodes").arg(kRouteCount));
        // The hash keeps the line of the first row for each node, and the message quotes it.
        if (lineOfNode.contains(node))
            return fail(line, QCoreApplication::translate(
                                  "RoutingCsv", "node %1 is given twice (first on line %2)")
                                  .arg(node)
                                  .arg(lineOfNode.value(node)));
        lineOfNode.insert(node, line);
        entries.push_back(entry);
    }
    // A header with no rows is accepted as an empty table; text with neither is refused.
    if (!sawHeader && entries.empty())
        return fail(0, QCoreApplication::translate("RoutingCsv",
                                                   "no header and no nodes: not a routing table"));

    std::stable_sort(entries.begin(), entries.end(),
                     [](const RoutingEntry& a, const RoutingEntry& b) {
                         return a[NodeAddressField] < b[NodeAddressField];
                     });
    result.ok = true;
    // Indices behind the last entry keep the zeroed entries of the default result.
    for (int i = 0; i < int(entries.size()); ++i)
        result.table[i] = entries[std::size_t(i)];
    result.nodes = int(entries.size());
    return result;
}

RoutingCsvResult ReadRoutingCsvFile(const QString& path) {
    RoutingCsvResult result;
    QByteArray bytes;
    // Asking for one byte beyond the limit shows an oversized file without reading all of it.
    if (const FileResult read = ReadWholeFile(path, kRoutingCsvMaxBytes + 1, bytes); !read.ok) {
        result.errorText = read.errorText;
        return result;
    }
    if (bytes.size() > kRoutingCsvMaxBytes) {
        result.errorText = path + QCoreApplication::translate(
                                      "RoutingCsv", ": larger than %1 bytes: not a routing table")
                                      .arg(kRoutingCsvMaxBytes);
        return result;
    }
    result = ParseRoutingCsv(bytes);
    // Only errors get the path prefix; a successful result is returned unchanged.
    if (!result.ok)
        result.errorText = path + QStringLiteral(": ") + result.errorText;
    return result;
}

} // namespace knet7
