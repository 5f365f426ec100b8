/*
 * Edits the routing table for the node entry editor and the multiple erase: finding a node's
 * index, building an entry, storing, erasing one or several nodes, and listing the used node
 * addresses. StoreRoute and EraseRoute both gather the used entries into a vector, change that
 * vector, and write it back through writePacked, so a table that had gaps comes out compacted.
 * Range checks on the node come first, before any value is narrowed to quint8.
 */
#include "routing/routeoperations.h"

#include <algorithm>
#include <vector>

namespace knet7 {

namespace {

// Takes every used entry in index order, including those behind a free one, so a gap is dropped.
std::vector<RoutingEntry> usedEntries(const RoutingTable& table) {
    std::vector<RoutingEntry> used;
    for (int i = 0; i < kRouteCount; ++i)
        if (RoutingTable::isUsed(table[i]))
            used.push_back(table[i]);
    return used;
}

// Writes `entries` from index 0 and clears every index behind them.
void writePacked(RoutingTable& table, const std::vector<RoutingEntry>& entries) {
    // Entries past kRouteCount would not be written, because the loop stops at the table size.
    for (int i = 0; i < kRouteCount; ++i)
        table[i] = i < int(entries.size()) ? entries[std::size_t(i)] : RoutingEntry{};
}

} // namespace

int FindRoute(const RoutingTable& table, int node) {
    // Checked before the quint8 cast, because 256 would wrap to 0, the free-entry marker.
    if (node < 1 || node > 255)
        return -1;
    return table.FindNode(quint8(node));
}

RoutingEntry MakeRoutingEntry(int node, const RouteValues& route) {
    RoutingEntry e{};
    e[NodeAddressField] = quint8(node);
    std::copy(route.begin(), route.end(), e.begin() + SystemCodeField);
    return e;
}

RouteStoreResult StoreRoute(RoutingTable& table, int node, const RouteValues& route) {
    if (node < 1 || node > 255)
        return RouteStoreResult::NotANode;
    const RoutingEntry entry = MakeRoutingEntry(node, route);
    const int existing = FindRoute(table, node);
    // If several entries carry this node, only the index FindNode returns is overwritten here.
    if (existing >= 0) {
        table[existing] = entry;
    } else {
        const int free = table.FirstFreeIndex();
        // Returns before any write, so a full table is left exactly as it was.
        if (free < 0)
            return RouteStoreResult::TableFull;
        table[free] = entry;
    }
    // Every used entry takes part, wherever it stands, so a table taken from a file
    // with a gap ends packed instead of keeping a stale copy behind the sorted ones.
    std::vector<RoutingEntry> used = usedEntries(table);
    // Equal node addresses compare false both ways, so the stable sort keeps their relative order.
    std::stable_sort(used.begin(), used.end(), [](const RoutingEntry& a, const RoutingEntry& b) {
        return a[NodeAddressField] < b[NodeAddressField];
    });
    writePacked(table, used);
    return RouteStoreResult::Stored;
}

bool EraseRoute(RoutingTable& table, int node) {
    // Also false for a node outside 1..255, because FindRoute refuses it; the table is not
    // touched.
    if (FindRoute(table, node) < 0)
        return false;
    std::vector<RoutingEntry> kept = usedEntries(table);
    // Removes all entries of the node, not only the first one found.
    std::erase_if(kept, [node](const RoutingEntry& e) { return e[NodeAddressField] == node; });
    writePacked(table, kept);
    return true;
}

int EraseRoutes(RoutingTable& table, const QList<int>& nodes) {
    // The result comes from the used count, so a node listed twice or a node without an entry adds
    // nothing: nodes {5, 5, 9} with 5 used once and 9 absent return 1.
    const int before = table.CountUsed();
    for (int node : nodes)
        EraseRoute(table, node);
    return before - table.CountUsed();
}

QList<int> UsedNodes(const RoutingTable& table) {
    QList<int> nodes;
    for (int i = 0; i < kRouteCount; ++i)
        if (RoutingTable::isUsed(table[i]))
            nodes << table[i][NodeAddressField];
    return nodes;
}

} // namespace knet7
