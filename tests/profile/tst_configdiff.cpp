// The comparison a technician reads: each difference under the form's caption, in its
// unit, grouped by page; the port and the checksum are never differences; a secret value
// is never shown.

#include "profile/configdiff.h"

#include <QJsonObject>
#include <QTest>

using namespace knet7;

namespace {

// Applies "Name=value" changes: a field by name, or "port=n", "checksum" (the stored sum
// alone), "counter=n", "route=index,field,value".
RmnRecord changed(RmnRecord record, const QStringList& changes) {
    // The unit is decoded from the record once, before any change. Field and counter changes
    // accumulate in it, while port and route changes go straight into the record.
    UnitConfig unit = UnitConfigFromRecord(record);
    bool touchedFields = false;
    for (const QString& change : changes) {
        // section(u'=', 1) keeps everything after the first '='. A bare "checksum" has no '=', so
        // its name is the whole string and its value is empty.
        const QString name = change.section(u'=', 0, 0);
        const QString value = change.section(u'=', 1);
        if (name == QLatin1String("port")) {
            record.comPortNumber = quint8(value.toInt());
        } else if (name == QLatin1String("route")) {
            const QStringList p = value.split(u',');
            // The three parts are entry index, field index and byte value. In base's layout, field
            // 0 is the node, 1 the system code, 2 to 9 the digipeaters and 10 the target.
            record.routingTable.setField(p[0].toInt(), p[1].toInt(), quint8(p[2].toInt()));
        } else if (name == QLatin1String("counter")) {
            unit.model.Counter = value.toUInt();
            touchedFields = true;
        } else if (name != QLatin1String("checksum")) {
            const UnitField* f = findUnitField(name);
            if (!f)
                qFatal("no field %s", qPrintable(name));
            const QString error = f->Set(unit, value);
            if (!error.isEmpty())
                qFatal("%s: %s", qPrintable(name), qPrintable(error));
            touchedFields = true;
        }
    }
    // The record is rebuilt from the unit only when a field or the counter changed. The table and
    // port are saved first because the unit still holds their values from before the loop.
    if (touchedFields) {
        const quint32 counter = unit.model.Counter;
        const RoutingTable table = record.routingTable;
        const quint8 port = record.comPortNumber;
        record = RecordFromUnitConfig(unit);
        record.routingTable = table;
        record.comPortNumber = port;
        // The counter is packed as 0; put the unit's own back.
        record.paramBlock[32] = quint8(counter);
        // Bytes 32 to 35 hold the counter least significant first. For example, 1234567 =
        // 0x0012D687 is written as 87 D6 12 00.
        record.paramBlock[33] = quint8(counter >> 8);
        record.paramBlock[34] = quint8(counter >> 16);
        record.paramBlock[35] = quint8(counter >> 24);
    }
    // Applied after any rebuild, so only the stored sum byte at 72 differs. The quint8 cast wraps
    // it from 255 to 0.
    if (changes.contains(QStringLiteral("checksum")))
        record.paramBlock[72] = quint8(record.paramBlock[72] + 1);
    return record;
}

RmnRecord base(int mode) {
    // Starts from the mode's defaults on port 3, so the port rows have a value to change away
    // from.
    RmnRecord r = RecordFromUnitConfig(ModeDefaults(mode));
    r.comPortNumber = 3;
    // Two routes: node 7 over digipeaters 3 4 to 9, node 12 straight to 12.
    const int route7[] = {7, 1, 3, 4, 0, 0, 0, 0, 0, 0, 9};
    const int route12[] = {12, 1, 0, 0, 0, 0, 0, 0, 0, 0, 12};
    for (int f = 0; f < 11; ++f) {
        r.routingTable.setField(0, f, quint8(route7[f]));
        r.routingTable.setField(1, f, quint8(route12[f]));
    }
    return r;
}

constexpr int kMirror = 0;
constexpr int kModbusStandard = 2;
constexpr int kRadiomodem = 3;

} // namespace

class TestConfigDiff : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void compare_data();
    void compare();
    void summaryAndJson();
    void everyFieldHasACaptionInEveryMode();
};

void TestConfigDiff::compare_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("changes");
    QTest::addColumn<QStringList>("lines");

    // The first three rows expect no lines: an unchanged record, a port change and a change of the
    // stored sum alone are not differences.
    QTest::newRow("the same") << kRadiomodem << QStringList{} << QStringList{};
    QTest::newRow("the port alone") << kRadiomodem << QStringList{"port=5"} << QStringList{};
    QTest::newRow("a stored sum alone") << kRadiomodem << QStringList{"checksum"} << QStringList{};
    // The port change rides along and must not appear; only the address shows, under its page
    // heading.
    QTest::newRow("an address, with the port")
        << kRadiomodem << QStringList{"OwnAddress=9", "port=4"}
        << QStringList{"Page 2", "  Own Address: 1 -> 9"};
    // Values are shown in the form's words and with their units, such as baud, RS-485 or Even.
    QTest::newRow("baud, parity and interface in their words")
        << kRadiomodem << QStringList{"BaudRate=19200", "Parity=even", "Rs485=false"}
        << QStringList{"Page 2", "  Baud Rate: 9600 baud -> 19200 baud", "  Parity: None -> Even",
                       "  Interface: RS-485 -> RS-232"};
    QTest::newRow("a frequency in MHz")
        << kRadiomodem << QStringList{"Channel1RxMHz=869.5", "Channel1TxMHz=869.5"}
        << QStringList{"Page 2", "  Ch 1 RX: 869.41250 MHz -> 869.50000 MHz",
                       "  Ch 1 TX: 869.41250 MHz -> 869.50000 MHz"};
    // The same BootTime field gets a different caption in Mirror and Modbus Standard modes, while
    // its value keeps the same seconds format.
    QTest::newRow("seconds, under the Mirror frame's caption")
        << kMirror << QStringList{"AnalogOn=true", "BootTime=2.5"}
        << QStringList{"Page 1", "  Output Analog Supply: Off -> On",
                       "  Sensor Stab.Time: 0.0 s -> 2.5 s"};
    QTest::newRow("the same value under the Modbus Standard caption")
        << kModbusStandard << QStringList{"BootTime=2.5"}
        << QStringList{"Page 1", "  Ext node boot Time: 0.0 s -> 2.5 s"};
    // The changes are given page 2 first, yet the output lists page 1 first, so grouping follows
    // page order, not the order of the changes.
    QTest::newRow("the role, and page 1 before page 2")
        << kRadiomodem << QStringList{"TargetAddress=5", "IsMaster=false"}
        << QStringList{"Page 1", "  Master / Slave: Master -> Slave", "Page 2",
                       "  Target Address: 2 -> 5"};
    QTest::newRow("the key, never shown")
        << kRadiomodem << QStringList{"AeiHso=5038858904277247162E1O0K7J6U5W48"}
        << QStringList{"Page 2", "  AES Key: differs (values hidden)"};
    // counter=1234567 takes changed()'s counter path. The base packs the counter as 0, hence 0 ->
    // 1234567.
    QTest::newRow("the unit's counter") << kRadiomodem << QStringList{"counter=1234567"}
                                        << QStringList{"Page 2", "  Counter: 0 -> 1234567"};
    // Routes are matched by node address. Entry 0 keeps node 7 and shows its digipeater at
    // position 2 (field 3) and its target changing. Entry 1's node going from 12 to 15 shows as 12
    // removed and 15 added. The free entry 2, filled with node 20, system 2 and target 20, shows
    // as added.
    QTest::newRow("routes changed, added and removed")
        << kRadiomodem << QStringList{"route=0,3,5", "route=0,10,100", "route=1,0,15", "route=2,0,20",
                                      "route=2,1,2", "route=2,10,20"}
        << QStringList{"Routing table",
                       "  Node Address 7: Digipeater 2 4 -> 5, Target 9 -> 100",
                       "  Node Address 12 removed: System Code 1, Digipeaters none, Target 12",
                       "  Node Address 15 added: System Code 1, Digipeaters none, Target 12",
                       "  Node Address 20 added: System Code 2, Digipeaters none, Target 20"};
    // Entries 0 and 1 are swapped field by field, so both routes still exist unchanged and only
    // the single order line is reported.
    QTest::newRow("the same routes in another order")
        << kRadiomodem << QStringList{"route=0,0,12", "route=0,2,0", "route=0,3,0", "route=0,10,12",
                                      "route=1,0,7", "route=1,2,3", "route=1,3,4", "route=1,10,9"}
        << QStringList{"Routing table", "  Order of the entries: the same entries at other "
                                        "positions, or other bytes in free entries"};
}

void TestConfigDiff::compare() {
    QFETCH(int, mode);
    QFETCH(QStringList, changes);
    QFETCH(QStringList, lines);
    const RmnRecord a = base(mode);
    const RmnRecord b = changed(a, changes);
    QCOMPARE(DifferenceLines(CompareConfigurations(a, b)), lines);
    // The other way round names the same values, the other way round.
    const QList<ConfigDifference> back = CompareConfigurations(b, a);
    // The reverse comparison is checked for its count only, not for its lines.
    QCOMPARE(back.size(), CompareConfigurations(a, b).size());
}

void TestConfigDiff::summaryAndJson() {
    const RmnRecord a = base(kRadiomodem);
    const RmnRecord b = changed(a, {"IsMaster=false", "OwnAddress=9", "BaudRate=4800",
                                    "AeiHso=5038858904277247162E1O0K7J6U5W48", "route=0,10,100"});
    const QList<ConfigDifference> d = CompareConfigurations(a, b);
    // The summary is one line. A page caption appears only before the first difference of its
    // group, and items are joined with "; ".
    QCOMPARE(DifferenceSummary(d),
             QStringLiteral("Page 1: Master / Slave: Master -> Slave; Page 2: Own Address: 1 -> 9; "
                            "Baud Rate: 9600 baud -> 4800 baud; AES Key: differs (values hidden); "
                            "Routing table: Node Address 7: Target 9 -> 100"));
    // Programs get the internal names beside the captions; the key has no values.
    const QJsonArray json = DifferencesJson(d);
    QStringList fields;
    for (const QJsonValue& v : json)
        fields << v.toObject().value(QStringLiteral("field")).toString();
    // Route differences appear under the single field name RoutingTable, in the same order as in
    // the summary.
    QCOMPARE(fields, (QStringList{"IsMaster", "OwnAddress", "BaudRate", "AesKey", "RoutingTable"}));
    // Index 2 is BaudRate, and its from value is the shown text with its unit, not the raw number.
    QCOMPARE(json[2].toObject().value(QStringLiteral("from")).toString(), QStringLiteral("9600 baud"));
    // The AES entry carries neither a from nor a to value.
    QVERIFY(!json[3].toObject().contains(QStringLiteral("from")));
    QVERIFY(!json[3].toObject().contains(QStringLiteral("to")));
}

// A caption in every mode, and a value shown for every field.
void TestConfigDiff::everyFieldHasACaptionInEveryMode() {
    // Modes 0 to 3 are each checked through their defaults, and secret fields are exempt only from
    // the shown-value check.
    for (int mode = 0; mode < 4; ++mode) {
        const UnitConfig unit = ModeDefaults(mode);
        for (const UnitField& f : unitFields()) {
            const QString label = f.Label(unit);
            QVERIFY2(!label.isEmpty(), f.Name);
            QVERIFY2(f.Secret || !f.Shown(unit).isEmpty(), f.Name);
        }
    }
}

QTEST_GUILESS_MAIN(TestConfigDiff)
#include "tst_configdiff.moc"
