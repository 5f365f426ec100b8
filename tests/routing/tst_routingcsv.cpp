// The routing table as CSV: the exported text, the round trip, what a spreadsheet may
// add that is still taken, and every refused file with the line and the problem.

#include "routetables.h"
#include "routing/routingcsv.h"

#include <QTest>

using namespace knet7;

namespace {

// The exact first line RoutingTableCsv writes; the tests prepend it to build input, and the parser
// quotes its column names back in its error messages.
const QByteArray kHeader = "node,system code,D1,D2,D3,D4,D5,D6,D7,D8,target\n";

} // namespace

class TestRoutingCsv : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Export writes the header, then one line per used slot in slot order, node first and the ten
    // entry values after it. Slot 7 follows free slots 2 to 6 and is still written, so export does
    // not stop at the first free slot. A table with no used slot exports the header alone.
    void exportText() {
        RoutingTable t;
        t[0] = MakeRoutingEntry(5, {1, 3, 0, 0, 0, 0, 0, 0, 0, 12});
        t[1] = MakeRoutingEntry(120, {7, 45, 200, 255, 1, 2, 3, 4, 5, 9});
        t[7] = MakeRoutingEntry(77, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}); // behind a gap
        QCOMPARE(RoutingTableCsv(t), kHeader + "5,1,3,0,0,0,0,0,0,0,12\n"
                                               "120,7,45,200,255,1,2,3,4,5,9\n"
                                               "77,0,0,0,0,0,0,0,0,0,0\n");
        QCOMPARE(RoutingTableCsv(RoutingTable{}), kHeader);
    }

    // The last row puts 0 or 255 into the value columns and 1 and 255 as nodes, because a node of
    // 0 would be refused.
    void roundTrip_data() {
        QTest::addColumn<RoutingTable>("table");
        QTest::newRow("empty") << tableOf({});
        QTest::newRow("three nodes") << tableOf({3, 5, 9});
        QTest::newRow("all 255") << tableOf(allNodes());
        RoutingTable extremes;
        extremes[0] = MakeRoutingEntry(1, {0, 255, 254, 253, 252, 251, 250, 249, 248, 0});
        extremes[1] = MakeRoutingEntry(255, {255, 1, 0, 0, 0, 0, 0, 0, 0, 255});
        QTest::newRow("0 and 255 in every column") << extremes;
    }
    // Parsing the exported text must succeed, rebuild an equal table and report as many nodes as
    // the table counts as used. On failure the parser's error text is printed.
    void roundTrip() {
        QFETCH(RoutingTable, table);
        const RoutingCsvResult back = ParseRoutingCsv(RoutingTableCsv(table));
        QVERIFY2(back.ok, qPrintable(back.errorText));
        QCOMPARE(back.table, table);
        QCOMPARE(back.nodes, table.CountUsed());
    }

    // Inputs that differ from the exported form but must still parse. Each row gives the nodes
    // expected in the table and the entry expected in slot 0, which for most rows is node 5 with
    // D1 3, D2 4 and target 12.
    void accepted_data() {
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<QList<int>>("nodes");
        QTest::addColumn<RoutingEntry>("first");
        const RoutingEntry e5 = MakeRoutingEntry(5, {1, 3, 4, 0, 0, 0, 0, 0, 0, 12});
        QTest::newRow("CR LF, no final line end")
            << QByteArray(kHeader).replace("\n", "\r\n") + "5,1,3,4,0,0,0,0,0,0,12" << QList<int>{5}
            << e5;
        // Starts with the UTF-8 byte-order mark, separates with semicolons, and spells the header
        // names with other case and an underscore.
        QTest::newRow("semicolons, byte-order mark, other spelling")
            << QByteArray("\xEF\xBB\xBFNode;System_Code;d1;D2;D3;D4;D5;D6;D7;D8;Target\n"
                          "5;1;3;4;0;0;0;0;0;0;12\n")
            << QList<int>{5} << e5;
        // Quoted fields and blanks around a value are accepted, and D3 to D8 left empty read as 0,
        // matching the explicit zeros of e5.
        QTest::newRow("quotes, blanks, empty digipeaters")
            << kHeader + "\"5\", 1 ,\"3\",4,,,,,,,12\n"
            << QList<int>{5} << e5;
        // A line of eleven empty fields is skipped like an empty line, while a row with only the
        // node empty is refused below.
        QTest::newRow("empty lines and empty rows")
            << kHeader + "\n,,,,,,,,,,\n5,1,3,4,0,0,0,0,0,0,12\n\n\n"
            << QList<int>{5} << e5;
        // Without a header the first line is read as data. Node 9 comes first in the file, yet
        // slot 0 ends up holding node 5, so the parsed rows are ordered by node.
        QTest::newRow("no header, unsorted")
            << QByteArray("9,1,0,0,0,0,0,0,0,0,9\n5,1,3,4,0,0,0,0,0,0,12\n") << QList<int>{5, 9}
            << e5;
        QTest::newRow("leading zeros") << kHeader + "005,01,3,0004,0,0,0,0,0,0,000012\n"
                                       << QList<int>{5} << e5;
        // A header with no rows parses as an empty table, and slot 0 equals a value-initialised
        // entry.
        QTest::newRow("header only: an empty table") << kHeader << QList<int>{} << RoutingEntry{};
    }
    void accepted() {
        QFETCH(QByteArray, csv);
        QFETCH(QList<int>, nodes);
        const RoutingCsvResult r = ParseRoutingCsv(csv);
        QVERIFY2(r.ok, qPrintable(r.errorText));
        bool restZero = false;
        QCOMPARE(packedNodes(r.table, &restZero), nodes);
        QVERIFY(restZero);
        QTEST(r.table[0], "first");
    }

    void refused_data() {
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<QString>("error");
        const QByteArray ok = "3,1,0,0,0,0,0,0,0,0,3\n";
        QTest::newRow("letters") << kHeader + ok + "5,1,x3,0,0,0,0,0,0,0,12\n"
                                 << "line 3: D1 \"x3\" is not a number";
        QTest::newRow("decimal point") << kHeader + "5,1.5,0,0,0,0,0,0,0,0,12\n"
                                       << "line 2: system code \"1.5\" is not a number";
        QTest::newRow("256") << kHeader + ok + "5,1,0,0,0,0,0,0,0,0,256\n"
                             << "line 3: target 256 is out of 0..255";
        QTest::newRow("negative") << kHeader + "5,-1,0,0,0,0,0,0,0,0,12\n"
                                  << "line 2: system code -1 is out of 0..255";
        // Twenty-three nines go in; the message keeps the first twenty digits followed by three
        // dots.
        QTest::newRow("huge number") << kHeader + "5,1,99999999999999999999999,0,0,0,0,0,0,0,1\n"
                                     << "line 2: D1 99999999999999999999... is out of 0..255";
        QTest::newRow("node 256") << kHeader + "256,1,0,0,0,0,0,0,0,0,12\n"
                                  << "line 2: node 256 is out of 0..255";
        // Node 0 is within 0..255 but gets its own message, since a zero node marks a free slot.
        QTest::newRow("node 0") << kHeader + ok + "0,1,0,0,0,0,0,0,0,0,12\n"
                                << "line 3: node address 0 is not allowed (0 marks a free entry)";
        QTest::newRow("empty node") << kHeader + ",1,0,0,0,0,0,0,0,0,12\n"
                                    << "line 2: node is empty";
        QTest::newRow("empty system code") << kHeader + "5,,0,0,0,0,0,0,0,0,12\n"
                                           << "line 2: system code is empty";
        QTest::newRow("same node twice") << kHeader + ok + "5,1,0,0,0,0,0,0,0,0,12\n" + ok
                                         << "line 4: node 3 is given twice (first on line 2)";
        QTest::newRow("too few columns")
            << kHeader + "5,1,0,0,0,0,0,0,0,12\n"
            << "line 2: 10 columns, expected 11 (node,system code,D1,D2,D3,D4,D5,D6,D7,D8,target)";
        QTest::newRow("too many columns")
            << kHeader + ok + ok.trimmed() + ",7\n"
            << "line 3: 12 columns, expected 11 (node,system code,D1,D2,D3,D4,D5,D6,D7,D8,target)";
        QTest::newRow("header of another table")
            << QByteArray("name,value\n5,1,0,0,0,0,0,0,0,0,12\n")
            << "line 1: the header has 2 columns, expected 11 "
               "(node,system code,D1,D2,D3,D4,D5,D6,D7,D8,target)";
        // Names are matched by position: spelling may vary as accepted_data shows, but two swapped
        // columns are refused at the first mismatch, column 2.
        QTest::newRow("columns in another order")
            << QByteArray("node,target,D1,D2,D3,D4,D5,D6,D7,D8,system code\n"
                          "5,12,0,0,0,0,0,0,0,0,1\n")
            << "line 1: column 2 is \"target\", expected \"system code\"";
        // Empty digipeaters are allowed only as a tail; a gap followed by a value is refused,
        // naming both columns.
        QTest::newRow("digipeater after an empty one")
            << kHeader + "5,1,3,,7,0,0,0,0,0,12\n"
            << "line 2: D3 follows an empty D2: the digipeaters must be contiguous";
        QByteArray full = kHeader;
        for (int n = 1; n <= 255; ++n)
            full += QByteArray::number(n) + ",1,0,0,0,0,0,0,0,0,1\n";
        QTest::newRow("more than 255 nodes") << full + "7,1,0,0,0,0,0,0,0,0,1\n"
                                             << "line 257: more than 255 nodes";
        QTest::newRow("an empty file")
            << QByteArray() << "no header and no nodes: not a routing table";
        QTest::newRow("only blank lines")
            << QByteArray("\n \r\n") << "no header and no nodes: not a routing table";
        // Fifteen bytes, given with an explicit length so the embedded zero bytes are kept. The
        // text holds no comma or semicolon, so it reads as a one-column header.
        QTest::newRow("a configuration file") << QByteArray("_2rMnFoRmAt2\x03\x00\x01", 15)
                                              << "line 1: the header has 1 column, expected 11 "
                                                 "(node,system code,D1,D2,D3,D4,D5,D6,D7,D8,"
                                                 "target)";
    }
    // A refusal leaves no partial result: the table is empty and the node count is 0, even when
    // earlier rows were valid.
    void refused() {
        QFETCH(QByteArray, csv);
        const RoutingCsvResult r = ParseRoutingCsv(csv);
        QVERIFY(!r.ok);
        QTEST(r.errorText, "error");
        QCOMPARE(r.table, RoutingTable{});
        QCOMPARE(r.nodes, 0);
    }
};

QTEST_GUILESS_MAIN(TestRoutingCsv)
#include "tst_routingcsv.moc"
