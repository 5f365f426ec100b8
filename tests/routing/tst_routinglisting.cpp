/*
 * Checks the text listing of a routing table. RoutingListingLine turns one entry into a
 * 69-character line whose column digits end under the bars of kRoutingListingSeparator.
 * RoutingListingText writes the head kHead, then each used entry's line followed by an empty line,
 * all ended by CR LF. Entries whose node field is 0 are left out wherever they stand, and a table
 * filled up to kRouteCount lists every slot.
 */
#include "routing/routinglisting.h"

#include <QTest>

using namespace knet7;

namespace {

// Caption line, separator line and an empty line, each ended by CR LF; together they are also the
// whole listing of an empty table.
const QString kHead =
    QStringLiteral("              System Code   D1   D2   D3   D4   D5   D6   D7   D8  Target\r\n"
                   "                       |    |    |    |    |    |    |    |    |    |\r\n"
                   "\r\n");

// Builds an entry from its fields in order, node first; fields not given stay 0 and each value is
// cut to a byte.
RoutingEntry entry(std::initializer_list<int> fields) {
    RoutingEntry e{};
    int i = 0;
    for (int f : fields)
        e[i++] = quint8(f);
    return e;
}

} // namespace

Q_DECLARE_METATYPE(RoutingEntry)

class TestRoutingListing : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The prefix grows with the node's digits and the padding after "=" shrinks to match. "Node
    // Address 7  =" is 17 characters, then 6 spaces and "1"; "Node Address 120  =" is 19, then 4
    // spaces and "7". Both put the system code's last digit at column 24, and nine 5-wide columns
    // then reach 69.
    void line_data() {
        QTest::addColumn<RoutingEntry>("entry");
        QTest::addColumn<QString>("line");
        QTest::newRow("one-digit node")
            << entry({7, 1, 3, 4, 0, 0, 0, 0, 0, 0, 255})
            << "Node Address 7  =      1    3    4    0    0    0    0    0    0  255";
        QTest::newRow("another one-digit node")
            << entry({5, 1, 3, 0, 0, 0, 0, 0, 0, 0, 12})
            << "Node Address 5  =      1    3    0    0    0    0    0    0    0   12";
        QTest::newRow("two-digit node")
            << entry({42, 10, 99, 100, 0, 0, 0, 0, 0, 0, 1})
            << "Node Address 42  =    10   99  100    0    0    0    0    0    0    1";
        QTest::newRow("three-digit node")
            << entry({120, 7, 45, 200, 0, 0, 0, 0, 0, 0, 9})
            << "Node Address 120  =    7   45  200    0    0    0    0    0    0    9";
        QTest::newRow("every column three digits")
            << entry({255, 255, 254, 253, 252, 251, 250, 249, 248, 247, 246})
            << "Node Address 255  =  255  254  253  252  251  250  249  248  247  246";
    }
    // Besides the exact text, each bar position of the separator must hold a digit in the line; a
    // failure reports that 1-based column.
    void line() {
        QFETCH(RoutingEntry, entry);
        QFETCH(QString, line);
        const QString got = RoutingListingLine(entry);
        QCOMPARE(got, line);
        QCOMPARE(got.size(), 69);
        // The last digit of every column stands under a "|" of the separator.
        const QString separator = QString::fromLatin1(kRoutingListingSeparator);
        for (int i = 0; i < separator.size(); ++i)
            if (separator[i] == QLatin1Char('|'))
                QVERIFY2(got[i].isDigit(), qPrintable(QString::number(i + 1)));
    }

    void emptyTable() { QCOMPARE(RoutingListingText(RoutingTable{}), kHead); }

    // Every index is examined: entries behind a free one and in the last slot are listed.
    void freeEntriesSkipped() {
        RoutingTable t;
        t[0] = entry({5, 1, 3, 0, 0, 0, 0, 0, 0, 0, 12});
        // Node 0 marks the slot free, so the 9s in its other fields never appear in the listing.
        t[3] = entry({0, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9}); // free, whatever it holds
        t[4] = entry({120, 7, 45, 200, 0, 0, 0, 0, 0, 0, 9});
        t[254] = entry({77, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1});
        const QString expected =
            kHead +
            "Node Address 5  =      1    3    0    0    0    0    0    0    0   12\r\n\r\n" +
            "Node Address 120  =    7   45  200    0    0    0    0    0    0    9\r\n\r\n" +
            "Node Address 77  =     1    0    0    0    0    0    0    0    0    1\r\n\r\n";
        QCOMPARE(RoutingListingText(t), expected);
    }

    void fullTable() {
        RoutingTable t;
        for (int i = 0; i < kRouteCount; ++i)
            t[i] = entry({i + 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, i + 1});
        const QStringList lines = RoutingListingText(t).split(QStringLiteral("\r\n"));
        // Three head lines, two per entry, and the empty rest after the last CR LF.
        QCOMPARE(lines.size(), 3 + 2 * kRouteCount + 1);
        for (int i = 0; i < kRouteCount; ++i) {
            QCOMPARE(lines[3 + 2 * i].size(), 69);
            // The space after %1 keeps node 1 from matching the start of lines such as "Node
            // Address 10".
            QVERIFY(lines[3 + 2 * i].startsWith(QStringLiteral("Node Address %1 ").arg(i + 1)));
            QVERIFY(lines[4 + 2 * i].isEmpty());
        }
    }
};

QTEST_GUILESS_MAIN(TestRoutingListing)
#include "tst_routinglisting.moc"
