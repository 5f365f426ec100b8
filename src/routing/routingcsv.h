#pragma once
// The routing table as a spreadsheet (CSV): a header row, then one row per used entry
// with the node address, the system code, the digipeaters D1..D8 and the target.
//
//   node,system code,D1,D2,D3,D4,D5,D6,D7,D8,target
//   5,1,3,0,0,0,0,0,0,0,12
//
// Reading checks the whole text before it gives a table: every problem is named with
// its line, and a text with a problem gives no table at all.

#include "model/routingtable.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace knet7 {

inline constexpr char kRoutingCsvHeader[] = "node,system code,D1,D2,D3,D4,D5,D6,D7,D8,target";
constexpr int kRoutingCsvColumns = 11;
// A routing-table spreadsheet is a few kilobytes; a bigger file is something else.
constexpr qint64 kRoutingCsvMaxBytes = 1024 * 1024;

// The header and the used entries in index order (every index examined), one line
// each, LF line ends.
QByteArray RoutingTableCsv(const RoutingTable& table);

struct RoutingCsvResult {
    bool ok = false;
    RoutingTable table; // packed and sorted by node address; all zero unless ok
    int nodes = 0;      // used entries of `table`
    QString errorText;  // "line 4: D2 \"x\" is not a number"; empty when ok
};

// Reads a routing table from CSV text. Accepted: UTF-8 with or without a byte-order
// mark, LF or CR LF line ends, "," or ";" between cells (the first line decides),
// cells in double quotes, blanks around cells, empty lines and rows of empty cells,
// an empty digipeater cell for 0. The first line is the header when its first cell is
// not a number; its columns must be the eleven above in that order (case, blanks and
// underscores aside). Refused, with the line: a wrong number of cells, a cell that is not a
// whole number, a value outside 0..255, node address 0, a node given twice, more than
// 255 nodes, a digipeater after an empty one, and a text without a header or a row.
RoutingCsvResult ParseRoutingCsv(QByteArrayView text);

// Reads the file at `path` whole (at most kRoutingCsvMaxBytes) and parses it; every
// error text starts with "<path>: ".
RoutingCsvResult ReadRoutingCsvFile(const QString& path);

} // namespace knet7
