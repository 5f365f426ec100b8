#pragma once
// The routing-table edits of the node entry editor and the multiple erase. Every edit
// leaves the used entries packed from index 0 in ascending node address, with every
// entry behind them all zero, and never puts a value outside 0..255 into the table.

#include "model/routingtable.h"

#include <QList>

#include <array>

namespace knet7 {

// A route as the editor's ten boxes hold it: system code, digipeaters D1..D8, target.
using RouteValues = std::array<quint8, 10>;

// Index of the entry of node address `node` (1..255), or -1: none, or not a node address.
int FindRoute(const RoutingTable& table, int node);

enum class RouteStoreResult {
    Stored,
    TableFull, // a new node, and all 255 entries are used: nothing changed
    NotANode,  // `node` is outside 1..255: nothing changed
};

// Stores the route of `node`: an existing entry gets the new values, a new node takes
// the first free index; then the used entries are re-sorted by node address (a stable
// sort, so entries of the same node keep their order) and written back from index 0.
RouteStoreResult StoreRoute(RoutingTable& table, int node, const RouteValues& route);

// Erases every entry of `node`; the entries behind move one index lower, so the gap
// closes and the last used index becomes free. False when the node has no entry.
bool EraseRoute(RoutingTable& table, int node);

// Erases the entries of each node in `nodes`, one after the other, as EraseRoute does.
// Returns the number of entries erased.
int EraseRoutes(RoutingTable& table, const QList<int>& nodes);

// The node addresses of the used entries, in index order (every index examined).
QList<int> UsedNodes(const RoutingTable& table);

// The entry of `node` with the ten route values behind it.
RoutingEntry MakeRoutingEntry(int node, const RouteValues& route);

} // namespace knet7
