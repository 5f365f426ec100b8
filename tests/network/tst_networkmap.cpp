// The map of a network: for networks of several shapes, up to 255 units, the layout
// keeps nodes apart and inside their system's band, every route runs from its unit
// through its relays in order to its target, findings tag the units they name, and the
// SVG text is well-formed XML that names every unit.

#include "network/mapsvg.h"
#include "network/networkmap.h"

#include "networkfixture.h"

#include <QFile>
#include <QSet>
#include <QTest>
#include <QXmlStreamReader>

#include <functional>

using namespace knet7;
using knet7::test::route;
using knet7::test::unit;

namespace {

QString unitName(int system, int own) {
    return QStringLiteral("net/s%1-u%2.rmn").arg(system).arg(own);
}

// A Modbus standard system: a Master at 1 and slaves 2..n; the Master's table reaches
// every slave, slave k through the slaves below it in steps of `relayStep` (up to eight).
QList<PlanUnit> modbusSystem(int system, int n, int relayStep) {
    QList<PlanUnit> units;
    UnitConfig master = unit(2, true, system, 1, 2);
    for (int k = 2; k <= n; ++k) {
        QList<int> relays;
        for (int r = k - relayStep; r >= 2 && relays.size() < 8 && relayStep > 0; r -= relayStep)
            relays.prepend(r);
        master.routingTable[k - 2] = route(k, system, relays, k);
    }
    units << PlanUnit{unitName(system, 1), master};
    for (int k = 2; k <= n; ++k)
        units << PlanUnit{unitName(system, k), unit(2, false, system, k, 1)};
    return units;
}

// Radiomodem units: a Master at 1 that sends to the last unit through the others (at
// most eight), and slaves 2..n.
QList<PlanUnit> radiomodemChain(int system, int n) {
    UnitConfig master = unit(3, true, system, 1, n);
    for (int k = 2; k < n && k <= 9; ++k)
        master.model.Digipeaters[k - 2] = quint8(k);
    QList<PlanUnit> units{{unitName(system, 1), master}};
    for (int k = 2; k <= n; ++k)
        units << PlanUnit{unitName(system, k), unit(3, false, system, k, 1)};
    return units;
}

using Network = std::function<QList<PlanUnit>()>;

} // namespace

Q_DECLARE_METATYPE(Network)

class TestNetworkMap : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void layout_data();
    void layout();
    void findingsTagUnitsAndRoutes();
    void highlightedFindingInSvg();
    void elidedBetweenCharacters_data();
    void elidedBetweenCharacters();
    void svgOfNamesBeyondAscii();
    void svgWriterFailureIsReported();
    void emptyNetwork();
};

void TestNetworkMap::layout_data() {
    QTest::addColumn<Network>("network");
    QTest::addColumn<int>("missing"); // addresses routes name that no unit holds

    QTest::newRow("one unit") << Network([] {
        return QList<PlanUnit>{{unitName(1, 1), unit(3, true, 1, 1, 1)}};
    }) << 0;
    QTest::newRow("modbus, direct routes") << Network([] { return modbusSystem(1, 6, 0); }) << 0;
    QTest::newRow("modbus, relays in chains")
        << Network([] { return modbusSystem(4, 20, 1); }) << 0;
    QTest::newRow("radiomodem chain") << Network([] { return radiomodemChain(7, 9); }) << 0;
    QTest::newRow("three systems, a relay that is no unit") << Network([] {
        QList<PlanUnit> n = modbusSystem(1, 5, 2) + radiomodemChain(2, 4);
        n << PlanUnit{unitName(3, 1), unit(0, true, 3, 1, 2)}
          << PlanUnit{unitName(3, 2), unit(0, false, 3, 2, 1)};
        n[n.size() - 2].config.model.Digipeaters[0] = 40;
        return n;
    }) << 1;
    QTest::newRow("a route into a system with no unit") << Network([] {
        QList<PlanUnit> n = modbusSystem(1, 3, 0);
        n[0].config.routingTable[2] = route(9, 200, {7, 8}, 9);
        return n;
    }) << 3;
    QTest::newRow("no Master") << Network([] {
        return QList<PlanUnit>{{unitName(5, 3), unit(3, false, 5, 3, 4)},
                               {unitName(5, 4), unit(3, false, 5, 4, 3)}};
    }) << 0;
    QTest::newRow("255 units, one Master") << Network([] { return modbusSystem(9, 255, 3); })
                                           << 0;
    QTest::newRow("255 units, four systems") << Network([] {
        return modbusSystem(1, 100, 1) + modbusSystem(2, 60, 4) + radiomodemChain(3, 60) +
               modbusSystem(4, 35, 0);
    }) << 0;
}

void TestNetworkMap::layout() {
    QFETCH(Network, network);
    QFETCH(int, missing);
    const QList<PlanUnit> units = network();
    const NetworkMap map = BuildNetworkMap(units, CheckPlan(units));

    // Every unit once, and the missing addresses.
    QCOMPARE(map.nodes.size(), units.size() + missing);
    for (int i = 0; i < units.size(); ++i) {
        QCOMPARE(map.nodes[i].unit, i);
        QCOMPARE(map.nodes[i].name, units[i].name);
        QCOMPARE(map.nodes[i].ownAddress, int(units[i].config.model.OwnAddress));
    }

    // No two nodes overlap; each lies in its own system's band, inside the picture.
    const QRectF picture(QPointF(0, 0), map.size);
    for (int a = 0; a < map.nodes.size(); ++a) {
        const MapNode& n = map.nodes[a];
        QVERIFY(picture.contains(n.box));
        int bands = 0;
        for (const MapBand& b : map.bands)
            if (b.systemCode == n.systemCode) {
                ++bands;
                QVERIFY2(b.box.contains(n.box), qPrintable(n.label));
            }
        QCOMPARE(bands, 1);
        for (int b = a + 1; b < map.nodes.size(); ++b)
            QVERIFY2(!n.box.intersects(map.nodes[b].box),
                     qPrintable(n.label + " / " + map.nodes[b].label));
    }
    for (int a = 0; a < map.bands.size(); ++a)
        for (int b = a + 1; b < map.bands.size(); ++b)
            QVERIFY(!map.bands[a].box.intersects(map.bands[b].box));

    // Every route: from its unit through its relays, in order, to its target; each hop
    // drawn from the edge of one node to the edge of the next.
    int expectedRoutes = 0;
    for (const PlanUnit& u : units)
        expectedRoutes +=
            isMode(u.config.model.OperatingMode, Mode::ModbusStandard) && u.config.model.IsMaster
                ? u.config.routingTable.CountUsed()
                : findUnitField("TargetAddress")->Used(u.config);
    QCOMPARE(map.routes.size(), expectedRoutes);
    for (const MapRoute& r : map.routes) {
        QList<int> addresses{map.nodes[r.owner].ownAddress};
        addresses << r.relayAddresses << r.targetAddress;
        QCOMPARE(r.path.size(), addresses.size());
        QCOMPARE(r.path.first(), r.owner);
        for (int k = 0; k < r.path.size(); ++k) {
            const MapNode& n = map.nodes[r.path[k]];
            QCOMPARE(n.ownAddress, addresses[k]);
            if (k > 0)
                QCOMPARE(n.systemCode, r.systemCode);
            QCOMPARE(r.points[k], n.box.center());
        }
        QCOMPARE(r.segments.size(), r.path.size() - 1);
        for (int k = 0; k < r.segments.size(); ++k) {
            const QRectF from = map.nodes[r.path[k]].box, to = map.nodes[r.path[k + 1]].box;
            const QRectF grown = from.adjusted(-0.01, -0.01, 0.01, 0.01);
            const QRectF shrunk = from.adjusted(0.01, 0.01, -0.01, -0.01);
            QVERIFY(grown.contains(r.segments[k].start) && !shrunk.contains(r.segments[k].start));
            const QRectF grownTo = to.adjusted(-0.01, -0.01, 0.01, 0.01);
            const QRectF shrunkTo = to.adjusted(0.01, 0.01, -0.01, -0.01);
            QVERIFY(grownTo.contains(r.segments[k].end) && !shrunkTo.contains(r.segments[k].end));
            // Hop counts: a hop inside a band spans at most one layer.
            const MapNode &x = map.nodes[r.path[k]], &y = map.nodes[r.path[k + 1]];
            if (x.systemCode == y.systemCode)
                QVERIFY(std::abs(x.layer - y.layer) <= 1);
        }
    }
    // Masters stand in the first column of their band.
    for (const MapNode& n : map.nodes)
        if (n.role == u"Master")
            QCOMPARE(n.layer, 0);

    // The SVG is well-formed and names every unit in the title of its group.
    const QByteArray svg = NetworkMapSvg(map, CheckPlan(units)).text;
    QXmlStreamReader xml(svg);
    QStringList titles;
    int unitGroups = 0;
    bool inUnit = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"g")
            inUnit = xml.attributes().value(QStringLiteral("class")) == u"unit";
        if (xml.isStartElement() && xml.name() == u"g" && inUnit)
            ++unitGroups;
        if (xml.isStartElement() && xml.name() == u"title" && inUnit)
            titles << xml.readElementText();
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QCOMPARE(unitGroups, units.size());
    for (const PlanUnit& u : units)
        QVERIFY2(titles.contains(u.name), qPrintable(u.name));
}

void TestNetworkMap::findingsTagUnitsAndRoutes() {
    // A relay no unit holds, and two units with the same own address.
    QList<PlanUnit> units = modbusSystem(1, 4, 0);
    units[0].config.routingTable[1] = route(3, 1, {66}, 3);
    units << PlanUnit{"net/twin.rmn", unit(2, false, 1, 4, 1)};
    units.last().config.model.TimeDtx = 20;
    const QList<Finding> findings = CheckPlan(units);
    const NetworkMap map = BuildNetworkMap(units, findings);

    int relayFinding = -1, twinFinding = -1;
    for (int f = 0; f < findings.size(); ++f) {
        if (findings[f].rule == u"route-digipeater")
            relayFinding = f;
        if (findings[f].rule == u"own-address")
            twinFinding = f;
    }
    QVERIFY(relayFinding >= 0 && twinFinding >= 0);

    // The route of node 3 carries the relay's finding, and so does the missing relay.
    QList<int> withRelayFinding;
    for (int r = 0; r < map.routes.size(); ++r)
        if (map.routes[r].findings.contains(relayFinding))
            withRelayFinding << r;
    QCOMPARE(withRelayFinding.size(), 1);
    const MapRoute& bad = map.routes[withRelayFinding.first()];
    QCOMPARE(bad.node, 3);
    QVERIFY(map.nodes[bad.path[1]].missing());
    QVERIFY(map.nodes[bad.path[1]].findings.contains(relayFinding));
    QCOMPARE(map.nodes[bad.path[1]].ownAddress, 66);

    // Both holders of address 4 are tagged; a unit no finding names is not.
    for (const MapNode& n : map.nodes) {
        const bool twin = !n.missing() && n.ownAddress == 4;
        QCOMPARE(n.findings.contains(twinFinding), twin);
        if (twin)
            QVERIFY(MapNodeTag(n, findings).contains(u"error"));
    }
    QCOMPARE(MapNodeTag(map.nodes[1], findings), QString()); // net/s1-u2.rmn
}

void TestNetworkMap::highlightedFindingInSvg() {
    QList<PlanUnit> units = radiomodemChain(3, 3);
    units[0].config.model.TargetAddress = 77; // a target no unit holds
    const QList<Finding> findings = CheckPlan(units);
    QCOMPARE(findings.size(), 1);
    const NetworkMap map = BuildNetworkMap(units, findings);

    // The highlight colour marks the unit and the route of the finding, nothing else.
    const QString highlight = QString::fromLatin1(MapStyle::HighlightColour);
    const QByteArray plain = NetworkMapSvg(map, findings).text;
    const QByteArray marked = NetworkMapSvg(map, findings, {0}).text;
    QVERIFY(!plain.contains(("stroke=\"" + highlight + "\"").toUtf8()));
    // The unit, the missing target, the route: three strokes in the highlight colour.
    QCOMPARE(marked.count(("stroke=\"" + highlight + "\"").toUtf8()), 3);
    QVERIFY(marked.contains("own route of s3-u1.rmn"));
}

// Names are cut between characters as a reader sees them: never inside a surrogate pair,
// a flag, an emoji sequence or a letter with its combining marks.
void TestNetworkMap::elidedBetweenCharacters_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("maxChars");
    QTest::addColumn<QString>("shown");
    const QString emoji = QString::fromUtf8("\xF0\x9F\x93\xA1");
    const QString flag = QString::fromUtf8("\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA");
    const QString family = QString::fromUtf8(
        "\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7");
    const QString accented = QStringLiteral("e") + QChar(0x0301) + QChar(0x0323);
    const QString ellipsis{QChar(0x2026)};
    QTest::newRow("fits") << QStringLiteral("s1-u2.rmn") << 26 << QStringLiteral("s1-u2.rmn");
    QTest::newRow("plain") << QStringLiteral("abcdefghij") << 6 << QStringLiteral("abcde") + ellipsis;
    QTest::newRow("emoji, cut inside a pair") << emoji.repeated(5) << 6 << emoji.repeated(2) + ellipsis;
    QTest::newRow("emoji, cut between") << QStringLiteral("a") + emoji.repeated(5) << 6
                                        << QStringLiteral("a") + emoji.repeated(2) + ellipsis;
    QTest::newRow("flags") << flag.repeated(3) << 7 << flag + ellipsis;
    QTest::newRow("combining marks") << accented.repeated(4) << 6 << accented + ellipsis;
    QTest::newRow("joined emoji") << family.repeated(2) << 10 << family + ellipsis;
    QTest::newRow("first character too long") << family << 5 << ellipsis;
}

void TestNetworkMap::elidedBetweenCharacters() {
    QFETCH(QString, text);
    QFETCH(int, maxChars);
    QFETCH(QString, shown);
    QCOMPARE(MapElided(text, maxChars), shown);
}

// Unit files named beyond ASCII, with a byte that is not UTF-8 and a control character:
// the picture is well-formed XML, every name on it whole or cut between characters.
void TestNetworkMap::svgOfNamesBeyondAscii() {
    const QString emoji = QString::fromUtf8("\xF0\x9F\x93\xA1");
    const QString accented = QStringLiteral("o") + QChar(0x0308) + QChar(0x0301);
    const QString strayByte(QChar(0xDCE9)); // byte 0xE9 of a Latin-1 name, as nativepath keeps it
    QList<PlanUnit> units = radiomodemChain(3, 4);
    const QStringList names{QStringLiteral("net/") + emoji.repeated(30) + QStringLiteral(".rmn"),
                            QStringLiteral("net/") + accented.repeated(15) + QStringLiteral(".rmn"),
                            QStringLiteral("net/caf") + strayByte + QStringLiteral(".rmn"),
                            QStringLiteral("net/bell\x07.rmn")};
    for (int i = 0; i < units.size(); ++i)
        units[i].name = names[i];
    const QList<Finding> findings = CheckPlan(units);
    const MapSvg svg = NetworkMapSvg(BuildNetworkMap(units, findings), findings);
    QVERIFY2(svg.ok(), qPrintable(svg.error));
    QXmlStreamReader xml(svg.text);
    QStringList titles;
    QString group;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"g")
            group = xml.attributes().value(QStringLiteral("class")).toString();
        else if (xml.isStartElement() && xml.name() == u"title" && group == u"unit")
            titles << xml.readElementText();
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    const QString replaced{QChar(QChar::ReplacementCharacter)};
    QCOMPARE(titles, (QStringList{names[0], names[1],
                                  QStringLiteral("net/caf") + replaced + QStringLiteral(".rmn"),
                                  QStringLiteral("net/bell") + replaced + QStringLiteral(".rmn")}));
}

// A writer that cannot finish says so: the bytes are refused on the way (a full disk).
void TestNetworkMap::svgWriterFailureIsReported() {
    const QList<PlanUnit> units = radiomodemChain(3, 3);
    const NetworkMap map = BuildNetworkMap(units, CheckPlan(units));
    QFile full(QStringLiteral("/dev/full"));
    QVERIFY(full.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    const QString error = WriteNetworkMapSvg(full, map, {});
    QVERIFY2(error.startsWith(QLatin1String("the map could not be written as SVG")), qPrintable(error));
    QVERIFY2(error.contains(QLatin1String("No space left on device")), qPrintable(error));
}

void TestNetworkMap::emptyNetwork() {
    const NetworkMap map = BuildNetworkMap({}, {});
    QVERIFY(map.nodes.isEmpty() && map.routes.isEmpty() && map.bands.isEmpty());
    QVERIFY(!map.size.isEmpty());
    QXmlStreamReader xml(NetworkMapSvg(map, {}).text);
    while (!xml.atEnd())
        xml.readNext();
    QVERIFY(!xml.hasError());
}

QTEST_GUILESS_MAIN(TestNetworkMap)
#include "tst_networkmap.moc"
