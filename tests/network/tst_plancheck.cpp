// The plan check across units: a small network of four systems that breaks nothing,
// and the same network broken once per rule, each giving that rule's findings only.

#include "network/plancheck.h"

#include "networkfixture.h"

#include <QTest>

#include <functional>

using namespace knet7;
using knet7::test::route;
using knet7::test::unit;

namespace {

// System 1: Modbus standard master and two slaves; 2: Low Energy, two masters and a
// slave; 3: two Radiomodem units; 4: a Mirror pair.
QList<PlanUnit> cleanNetwork() {
    QList<PlanUnit> n;
    UnitConfig msMaster = unit(2, true, 1, 1, 5);
    // The routing table gets one entry in slot 0. The route rows below overwrite that same slot,
    // so each of them leaves the table with a single changed route.
    msMaster.routingTable[0] = route(5, 1, {2}, 3);
    n << PlanUnit{"ms-master", msMaster} << PlanUnit{"ms-slave2", unit(2, false, 1, 2, 1)}
      << PlanUnit{"ms-slave3", unit(2, false, 1, 3, 1)};
    UnitConfig leMaster1 = unit(1, true, 2, 1, 3), leMaster2 = unit(1, true, 2, 2, 3);
    // Both Low Energy masters declare two units, and the unit-count row raises one of them to 3.
    leMaster1.model.NumUnits = leMaster2.model.NumUnits = 2;
    n << PlanUnit{"le-master1", leMaster1} << PlanUnit{"le-master2", leMaster2}
      << PlanUnit{"le-slave", unit(1, false, 2, 3, 1)};
    n << PlanUnit{"rm-a", unit(3, true, 3, 1, 2)} << PlanUnit{"rm-b", unit(3, false, 3, 2, 1)};
    n << PlanUnit{"mirror-master", unit(0, true, 4, 1, 2)}
      << PlanUnit{"mirror-slave", unit(0, false, 4, 2, 1)};
    return n;
}

// Returns a reference into the list for the first unit whose name matches. An unknown name ends
// the run through qFatal, so a misspelled name in a breaker cannot pass silently.
UnitConfig& named(QList<PlanUnit>& n, const QString& name) {
    for (PlanUnit& u : n)
        if (u.name == name)
            return u.config;
    qFatal("no unit %s", qPrintable(name));
}

// Writes the low 24 bits of w into three bytes starting at index at, most significant first, and
// drops any bits above 24. The frequency row writes at 0 and at 9.
void setWord(ConfigModel& m, int at, quint32 w) {
    m.ChannelRegisters[at] = quint8(w >> 16);
    m.ChannelRegisters[at + 1] = quint8(w >> 8);
    m.ChannelRegisters[at + 2] = quint8(w);
}

using Breaker = std::function<void(QList<PlanUnit>&)>;

} // namespace

// Registers the breaker type with Qt's meta-type system, which QTest::addColumn and QFETCH need in
// order to carry a std::function in a data column.
Q_DECLARE_METATYPE(Breaker)

class TestPlanCheck : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanNetworkHasNoFinding();
    void brokenOnce_data();
    void brokenOnce();
    void keysAreNeverShown();
    void emptySet();
};

// Each finding is printed before the check, so a failing run shows which rule fired on the
// unbroken network and why.
void TestPlanCheck::cleanNetworkHasNoFinding() {
    const QList<Finding> findings = CheckPlan(cleanNetwork());
    for (const Finding& f : findings)
        qWarning() << f.rule << f.text;
    QVERIFY(findings.isEmpty());
}

// Each row names a mutation of the clean network and what must follow: the only rule that may
// fire, how many findings, whether the first is an error or a warning, the units it names in
// order, and a field it must list. An empty field skips that last check.
void TestPlanCheck::brokenOnce_data() {
    QTest::addColumn<Breaker>("breaker");
    QTest::addColumn<QString>("rule");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("error");
    QTest::addColumn<QStringList>("units");
    QTest::addColumn<QString>("field");

    // Changing one slave's spacing is reported against all three units of system 1, not only the
    // changed one.
    QTest::newRow("spacing") << Breaker([](auto& n) {
        named(n, "ms-slave3").model.SpacingCode = 0;
    }) << "spacing" << 1 << true
                             << QStringList{"ms-master", "ms-slave2", "ms-slave3"} << "SpacingKHz";
    QTest::newRow("band") << Breaker([](auto& n) { named(n, "rm-b").model.BandCode = 1; }) << "band"
                          << 1 << false << QStringList{"rm-a", "rm-b"} << "BandCode";
    QTest::newRow("channels") << Breaker([](auto& n) {
        named(n, "rm-a").model.ChannelFlags |= ChannelFlag::Channel2;
    }) << "channels" << 1 << false
                              << QStringList{"rm-a", "rm-b"} << "Channel2";
    // Both frequency words of one slave are rewritten, and two findings of the same rule follow.
    // Only the first is checked for its unit list and field.
    QTest::newRow("frequency") << Breaker([](auto& n) {
        ConfigModel& m = named(n, "ms-slave3").model;
        setWord(m, 0, 7123149); // 869.525 MHz, RX and TX
        setWord(m, 9, 7123149);
    }) << "frequency" << 2 << true
                               << QStringList{"ms-slave3"} << "Channel1TxMHz";
    // A second unit built with the same arguments as rm-b. TimeDtx differs, so the two are not
    // identical copies, yet the clash is on the address.
    QTest::newRow("own address twice") << Breaker([](auto& n) {
        UnitConfig twin = unit(3, false, 3, 2, 1);
        twin.model.TimeDtx = 20; // another unit with the same address
        n << PlanUnit{"rm-c", twin};
    }) << "own-address" << 1 << true << QStringList{"rm-b", "rm-c"}
                                       << "OwnAddress";
    // Two files that hold the same configuration are two units on the air with one own
    // address, whatever port the files name.
    QTest::newRow("same configuration twice") << Breaker([](auto& n) {
        // Index 1 is ms-slave2 in cleanNetwork's order, and the copy differs from it only in name
        // and port.
        PlanUnit copy = n[1];
        copy.name = "ms-slave2-copy";
        copy.config.comPortNumber = 7;
        n << copy;
    }) << "own-address" << 1 << true << QStringList{"ms-slave2", "ms-slave2-copy"}
                                              << "OwnAddress";
    QTest::newRow("target") << Breaker([](auto& n) { named(n, "rm-a").model.TargetAddress = 9; })
                            << "target" << 1 << true << QStringList{"rm-a"} << "TargetAddress";
    QTest::newRow("digipeater") << Breaker([](auto& n) {
        named(n, "mirror-slave").model.Digipeaters[0] = 7;
    }) << "digipeater" << 1 << true
                                << QStringList{"mirror-slave"} << "Digipeaters";
    // The three route rows each overwrite entry 0 of the master's table, changing one argument of
    // the clean route set in cleanNetwork.
    QTest::newRow("route target") << Breaker([](auto& n) {
        named(n, "ms-master").routingTable[0] = route(5, 1, {2}, 9);
    }) << "route-target" << 1 << true
                                  << QStringList{"ms-master"} << "Routes";
    QTest::newRow("route digipeater") << Breaker([](auto& n) {
        named(n, "ms-master").routingTable[0] = route(5, 1, {2, 8}, 3);
    }) << "route-digipeater" << 1 << true
                                      << QStringList{"ms-master"} << "Routes";
    QTest::newRow("route system") << Breaker([](auto& n) {
        named(n, "ms-master").routingTable[0] = route(5, 9, {2}, 3);
    }) << "route-system" << 1 << true
                                  << QStringList{"ms-master"} << "Routes";
    // A missing master is an error that names the whole system, while a second master is only a
    // warning and names just the two masters.
    QTest::newRow("no Modbus master")
        << Breaker([](auto& n) { named(n, "ms-master").model.IsMaster = false; }) << "master" << 1
        << true << QStringList{"ms-master", "ms-slave2", "ms-slave3"} << "IsMaster";
    QTest::newRow("two Modbus masters")
        << Breaker([](auto& n) { named(n, "ms-slave2").model.IsMaster = true; }) << "master" << 1
        << false << QStringList{"ms-master", "ms-slave2"} << "IsMaster";
    QTest::newRow("two Mirror masters")
        << Breaker([](auto& n) { named(n, "mirror-slave").model.IsMaster = true; }) << "master" << 1
        << false << QStringList{"mirror-master", "mirror-slave"} << "IsMaster";
    QTest::newRow("Low Energy unit count")
        << Breaker([](auto& n) { named(n, "le-master2").model.NumUnits = 3; }) << "unit-count" << 1
        << true << QStringList{"le-master2"} << "NumUnits";
    // AES turned on at one end of the Radiomodem pair gives a warning naming both ends.
    QTest::newRow("AES on one side") << Breaker([](auto& n) {
        ConfigModel& m = named(n, "rm-a").model;
        m.AesEnabled = true;
        m.AesKey.fill(0x33);
    }) << "aes" << 1 << false << QStringList{"rm-a", "rm-b"}
                                     << "AesEnabled";
    QTest::newRow("AES keys differ") << Breaker([](auto& n) {
        for (const char* name : {"rm-a", "rm-b"}) {
            ConfigModel& m = named(n, name).model;
            m.AesEnabled = true;
            // name[3] is the letter after "rm-", so rm-a and rm-b get keys with different fill
            // bytes.
            m.AesKey.fill(name[3] == 'a' ? 0x33 : 0x44);
        }
    }) << "aes-key" << 1 << false << QStringList{"rm-a", "rm-b"}
                                     << "AesKey";
}

// Every finding must carry the row's rule, so a mutation that also trips another rule fails here
// before the count. The checks after the count look at the first finding only.
void TestPlanCheck::brokenOnce() {
    QFETCH(Breaker, breaker);
    QFETCH(QString, rule);
    QFETCH(int, count);
    QFETCH(bool, error);
    QFETCH(QStringList, units);
    QFETCH(QString, field);
    QList<PlanUnit> network = cleanNetwork();
    breaker(network);
    const QList<Finding> findings = CheckPlan(network);
    for (const Finding& f : findings)
        QVERIFY2(f.rule == rule, qPrintable(f.rule + ": " + f.text));
    QCOMPARE(findings.size(), count);
    const Finding& f = findings.first();
    QCOMPARE(f.severity, error ? Severity::Error : Severity::Warning);
    // Units are compared as an ordered list, so the order in which CheckPlan names units is part
    // of what is tested.
    QCOMPARE(f.units, units);
    if (!field.isEmpty())
        QVERIFY2(f.fields.contains(field), qPrintable(f.fields.join(',')));
    // The finding's text must name every listed unit, not only list it in units.
    for (const QString& u : units)
        QVERIFY2(f.text.contains(u), qPrintable(f.text));
}

void TestPlanCheck::keysAreNeverShown() {
    QList<PlanUnit> network = cleanNetwork();
    // Both Radiomodem ends get AES with different 16-byte keys, which gives a single finding as in
    // the keys-differ row.
    for (const char* name : {"rm-a", "rm-b"}) {
        ConfigModel& m = named(network, name).model;
        m.AesEnabled = true;
        for (int i = 0; i < 16; ++i)
            m.AesKey[i] = quint8(name[3] == 'a' ? 0x41 + i : 0x61 + i);
    }
    const QList<Finding> findings = CheckPlan(network);
    QCOMPARE(findings.size(), 1);
    // Neither the finding's text nor its space-joined unit names may contain any of these probe
    // strings.
    for (const QString& shown : {findings[0].text, findings[0].units.join(' ')}) {
        QVERIFY(!shown.contains("ABCD"));
        QVERIFY(!shown.contains("abcd"));
        QVERIFY(!shown.contains("41424344"));
        QVERIFY(!shown.contains("65 66"));
    }
}

void TestPlanCheck::emptySet() {
    // An empty set of units yields no findings at all.
    QVERIFY(CheckPlan({}).isEmpty());
}

QTEST_GUILESS_MAIN(TestPlanCheck)
#include "tst_plancheck.moc"
