#pragma once
// Routing tables for the routing tests, written as lists of node addresses.

#include "model/routingtable.h"
#include "routing/routeoperations.h"

#include <QList>
#include <QMetaType>

Q_DECLARE_METATYPE(knet7::RoutingTable)
Q_DECLARE_METATYPE(knet7::RoutingEntry)

// The route every test table gives node `n`: values that differ from node to node, so
// an entry moved with the wrong fields shows.
inline knet7::RouteValues sampleRoute(int n) {
    return {quint8(n % 7 + 1),
            quint8(n % 200 + 1),
            quint8(n % 3 == 0 ? 0 : n % 250 + 2),
            0,
            0,
            0,
            0,
            0,
            0,
            quint8(255 - n % 100)};
}

// The entries of `nodes` from index 0, in the order given, each with its sample route.
inline knet7::RoutingTable tableOf(const QList<int>& nodes) {
    knet7::RoutingTable t;
    for (int i = 0; i < nodes.size(); ++i)
        t[i] = knet7::MakeRoutingEntry(nodes[i], sampleRoute(nodes[i]));
    return t;
}

inline QList<int> allNodes() {
    QList<int> nodes;
    for (int n = 1; n <= knet7::kRouteCount; ++n)
        nodes << n;
    return nodes;
}

// The node addresses from index 0 up to the first free entry, and whether every entry
// behind them is all zero.
inline QList<int> packedNodes(const knet7::RoutingTable& t, bool* restZero = nullptr) {
    QList<int> nodes;
    int i = 0;
    for (; i < knet7::kRouteCount && knet7::RoutingTable::isUsed(t[i]); ++i)
        nodes << t[i][knet7::NodeAddressField];
    bool zero = true;
    for (; i < knet7::kRouteCount; ++i)
        zero = zero && t[i] == knet7::RoutingEntry{};
    if (restZero)
        *restZero = zero;
    return nodes;
}
