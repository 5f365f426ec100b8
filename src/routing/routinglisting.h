#pragma once
// The text of the routing-table listing (RT_View): a header, a separator whose "|" marks
// stand over the last digit of each column, an empty line, then one 69-character line per
// used entry, each followed by CR LF twice.

#include "model/routingtable.h"

#include <QCoreApplication>
#include <QString>

namespace knet7 {

// In English; the window shows it translated (context "RouteEditor", the columns kept).
inline constexpr char kRoutingListingHeader[] = QT_TRANSLATE_NOOP(
    "RouteEditor", "              System Code   D1   D2   D3   D4   D5   D6   D7   D8  Target");
inline constexpr char kRoutingListingSeparator[] =
    "                       |    |    |    |    |    |    |    |    |    |";

// "Node Address 7  =      1    3    4    0    0    0    0    0    0  255": the node part
// padded to 19 characters, then fields 1..10 right-aligned in five characters each.
QString RoutingListingLine(const RoutingEntry& entry);

// The whole listing with CR LF line ends. All 255 indices are examined and free entries
// (node address 0) are skipped, so entries behind a gap are listed too.
QString RoutingListingText(const RoutingTable& table);

} // namespace knet7
