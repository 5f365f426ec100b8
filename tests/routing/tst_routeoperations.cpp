// Store, erase and multiple erase on routing tables: the entries stay packed from index 0
// in ascending node address, each with its own route.

#include "routetables.h"

#include <QTest>

using namespace knet7;

// Each check asks for the table to stay packed from index 0, with the free entries behind it all
// zero, and for untouched entries to keep their sample routes.
class TestRouteOperations : public QObject {
    Q_OBJECT

    // Every entry in `t` but `except` carries its node's sample route.
    static bool sampleRoutesKept(const RoutingTable& t, int except) {
        // Only the used prefix is walked. Leftover entries behind the first free index are caught
        // by packedNodes' restZero flag instead.
        for (int i = 0; i < kRouteCount && RoutingTable::isUsed(t[i]); ++i) {
            const int node = t[i][NodeAddressField];
            // The excepted node holds the test's own route. Passing -1 matches no node, so every
            // entry is checked.
            if (node != except && t[i] != MakeRoutingEntry(node, sampleRoute(node)))
                return false;
        }
        return true;
    }

private Q_SLOTS:
    void store_data() {
        QTest::addColumn<RoutingTable>("table");
        QTest::addColumn<int>("node");
        QTest::addColumn<QList<int>>("nodesAfter");
        QTest::addColumn<int>("indexAfter");

        QTest::newRow("into an empty table") << tableOf({}) << 7 << QList<int>{7} << 0;
        QTest::newRow("new node 3 after nodes 5 and 9")
            << tableOf({5, 9}) << 3 << QList<int>{3, 5, 9} << 0;
        QTest::newRow("into the middle")
            << tableOf({3, 5, 9, 12}) << 7 << QList<int>{3, 5, 7, 9, 12} << 2;
        QTest::newRow("at the end") << tableOf({3, 5}) << 255 << QList<int>{3, 5, 255} << 2;
        QTest::newRow("existing node replaced in place")
            << tableOf({3, 5, 9}) << 5 << QList<int>{3, 5, 9} << 1;
        // allNodes() puts node n at index n-1, so replacing 255 in a full table must succeed and
        // land at index 254, and 128 at index 127.
        QTest::newRow("last entry of a full table")
            << tableOf(allNodes()) << 255 << allNodes() << 254;
        QTest::newRow("middle entry of a full table")
            << tableOf(allNodes()) << 128 << allNodes() << 127;
        // An unsorted table from a file comes out sorted after a store. Here node 4 lands at index
        // 1.
        QTest::newRow("unsorted table from a file is sorted")
            << tableOf({9, 3, 5}) << 4 << QList<int>{3, 4, 5, 9} << 1;
        // A table read from a file may have a gap: no entry stays behind twice.
        RoutingTable gap = tableOf({3, 5});
        // Nodes 9 and 12 sit at indexes 4 and 6, leaving gaps at 2, 3 and 5. A store must still
        // end with five packed entries and all zeros behind them.
        gap[4] = MakeRoutingEntry(9, sampleRoute(9));
        gap[6] = MakeRoutingEntry(12, sampleRoute(12));
        QTest::newRow("table with gaps ends packed") << gap << 7 << QList<int>{3, 5, 7, 9, 12} << 2;
    }
    void store() {
        QFETCH(RoutingTable, table);
        QFETCH(int, node);
        QFETCH(QList<int>, nodesAfter);
        QFETCH(int, indexAfter);
        // A first field of 42 never occurs in a sample route, where it is n%7+1 (1 to 7). An entry
        // carrying the wrong route is therefore always caught.
        const RouteValues route = {42, 10, 11, 12, 13, 14, 15, 16, 17, 99};
        QCOMPARE(StoreRoute(table, node, route), RouteStoreResult::Stored);
        bool restZero = false;
        QCOMPARE(packedNodes(table, &restZero), nodesAfter);
        // restZero stays false unless every entry behind the packed prefix equals an empty
        // RoutingEntry.
        QVERIFY(restZero);
        QCOMPARE(table[indexAfter], MakeRoutingEntry(node, route));
        QVERIFY(sampleRoutesKept(table, node));
    }

    void storeRefused_data() {
        QTest::addColumn<RoutingTable>("table");
        QTest::addColumn<int>("node");
        QTest::addColumn<RouteStoreResult>("result");
        // 255 used entries without node 2 (node 1 twice, as a file may hold it): a new
        // node has no free index and nothing is overwritten or dropped.
        QList<int> nodes = allNodes();
        nodes[1] = 1;
        QTest::newRow("new node, every entry used")
            << tableOf(nodes) << 2 << RouteStoreResult::TableFull;
        // Nodes 0 and 256 fall outside 1 to 255 and are refused before the table is searched.
        QTest::newRow("node 0") << tableOf({3, 5}) << 0 << RouteStoreResult::NotANode;
        QTest::newRow("node 256") << tableOf({3, 5}) << 256 << RouteStoreResult::NotANode;
    }
    void storeRefused() {
        QFETCH(RoutingTable, table);
        QFETCH(int, node);
        QFETCH(RouteStoreResult, result);
        // A refused store must leave the table identical, not merely keep the same node list.
        const RoutingTable before = table;
        QCOMPARE(StoreRoute(table, node, sampleRoute(1)), result);
        QCOMPARE(table, before);
    }

    void erase_data() {
        QTest::addColumn<RoutingTable>("table");
        QTest::addColumn<int>("node");
        QTest::addColumn<bool>("erased");
        QTest::addColumn<QList<int>>("nodesAfter");
        QTest::newRow("first of three") << tableOf({3, 5, 9}) << 3 << true << QList<int>{5, 9};
        QTest::newRow("middle of three") << tableOf({3, 5, 9}) << 5 << true << QList<int>{3, 9};
        QTest::newRow("last of three") << tableOf({3, 5, 9}) << 9 << true << QList<int>{3, 5};
        QList<int> without100 = allNodes();
        without100.removeOne(100);
        QTest::newRow("one of 255") << tableOf(allNodes()) << 100 << true << without100;
        QTest::newRow("the only entry") << tableOf({7}) << 7 << true << QList<int>{};
        QTest::newRow("node without entry") << tableOf({3, 5}) << 4 << false << QList<int>{3, 5};
        // Free entries are all zero and so hold address 0. Erasing node 0 must not treat them as a
        // match.
        QTest::newRow("node 0 erases no free entry")
            << tableOf({3, 5}) << 0 << false << QList<int>{3, 5};
        // Every entry holding the node goes in one call, and the rest close up.
        QTest::newRow("a node given twice goes at once")
            << tableOf({3, 5, 5, 9}) << 5 << true << QList<int>{3, 9};
    }
    void erase() {
        QFETCH(RoutingTable, table);
        QFETCH(int, node);
        QFETCH(bool, erased);
        QFETCH(QList<int>, nodesAfter);
        QCOMPARE(EraseRoute(table, node), erased);
        bool restZero = false;
        QCOMPARE(packedNodes(table, &restZero), nodesAfter);
        QVERIFY(restZero);
        QVERIFY(sampleRoutesKept(table, -1));
    }

    void eraseMany_data() {
        QTest::addColumn<RoutingTable>("table");
        QTest::addColumn<QList<int>>("selection");
        QTest::addColumn<int>("erased");
        QTest::addColumn<QList<int>>("nodesAfter");
        QTest::newRow("nodes 5 and 9 of 3, 5, 9, 12")
            << tableOf({3, 5, 9, 12}) << QList<int>{5, 9} << 2 << QList<int>{3, 12};
        QTest::newRow("all 255") << tableOf(allNodes()) << allNodes() << 255 << QList<int>{};
        QTest::newRow("nothing selected")
            << tableOf({3, 5}) << QList<int>{} << 0 << QList<int>{3, 5};
        // The order of the selection does not matter: both ends are erased and the middle packs to
        // index 0.
        QTest::newRow("first and last, selected last first")
            << tableOf({3, 5, 9, 12}) << QList<int>{12, 3} << 2 << QList<int>{5, 9};
    }
    void eraseMany() {
        QFETCH(RoutingTable, table);
        QFETCH(QList<int>, selection);
        QFETCH(int, erased);
        QFETCH(QList<int>, nodesAfter);
        QCOMPARE(EraseRoutes(table, selection), erased);
        bool restZero = false;
        QCOMPARE(packedNodes(table, &restZero), nodesAfter);
        QVERIFY(restZero);
        QVERIFY(sampleRoutesKept(table, -1));
        // CountUsed must agree with the packed prefix, which means no used entry is left behind
        // the first free one.
        QCOMPARE(table.CountUsed(), nodesAfter.size());
    }
};

QTEST_GUILESS_MAIN(TestRouteOperations)
#include "tst_routeoperations.moc"
