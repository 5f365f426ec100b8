/*
 * Tests the configuration model. UnpackParamBlock and PackParamBlock convert between the raw
 * parameter block and ConfigModel, and ParamBlockChecksum sums the block. InitModel and
 * LoadDefaults write preset field values, RoutingTable answers scans over its fixed array of
 * entries, and Configuration detects changes against a reference image. LeadingNumber,
 * NumericValue and ShortestDecimal convert between text and numbers. Random blocks come from a
 * seeded generator, so every row is the same on each run.
 */
#include "model/configuration.h"
#include "model/defaults.h"
#include "model/paramblock.h"
#include "model/routingtable.h"
#include "model/textnumbers.h"

#include <QRandomGenerator>
#include <QTest>

using namespace knet7;

namespace {

// Fills every byte with a value in 0..255 from a generator seeded with seed, so a given seed
// always reproduces the same block.
ParamBlock randomBlock(quint32 seed) {
    QRandomGenerator rng(seed);
    ParamBlock b;
    for (auto& byte : b)
        byte = quint8(rng.bounded(256));
    return b;
}

} // namespace

class TestModel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void allZeroBlockUnpacks() {
        ParamBlock zero{};
        ConfigModel m;
        // These non-zero values are set first to show that unpacking overwrites the fields instead
        // of leaving them, so the all-zero block must give a default-constructed model.
        m.IsMaster = true;
        m.BaudIndex = 4;
        m.Broadcasting = true;
        UnpackParamBlock(zero, m);
        QCOMPARE(m, ConfigModel{});
    }

    // Every byte but the counter is reproduced; the counter is always packed as 0.
    void unpackPackRoundTrip_data() {
        QTest::addColumn<quint32>("seed");
        for (quint32 seed : {1u, 2u, 3u, 42u, 4711u, 65535u})
            QTest::newRow(qPrintable(QString::number(seed))) << seed;
    }
    void unpackPackRoundTrip() {
        QFETCH(quint32, seed);
        const ParamBlock in = randomBlock(seed);
        ConfigModel m;
        UnpackParamBlock(in, m);
        ParamBlock out{};
        PackParamBlock(m, out);
        // Only bytes 0–71 are held to the input. The bytes Pack writes after them are checked
        // instead by ParamBlockChecksumOk below.
        for (int i = 0; i < 72; ++i) {
            if (i >= 32 && i <= 35)
                QCOMPARE(int(out[i]), 0);
            else
                QCOMPARE(int(out[i]), int(in[i]));
        }
        QVERIFY(ParamBlockChecksumOk(out));
        // The model carries the counter all the same.
        QCOMPARE(m.Counter, quint32(in[32]) | quint32(in[33]) << 8 | quint32(in[34]) << 16 |
                                quint32(in[35]) << 24);
    }

    void byteMap() {
        ConfigModel m;
        m.SpacingCode = 2;
        m.OperatingMode = 3;
        m.IsMaster = true;
        m.PowerLevel = 1;
        m.FlowControl = true;
        m.LbtEnabled = true;
        m.CycleTimeUnit = 2;
        m.SafeStateOn = true;
        m.BaudIndex = 7;
        m.Parity = 2;
        m.StartAddr = 256;
        m.Quantity = 65535;
        m.ChannelRegisters = {0x6C, 0xB0, 0x00};
        ParamBlock b{};
        PackParamBlock(m, b);
        // Byte 1 is the OR of five disjoint bit groups, so a field placed at the wrong bit
        // position shows up as a different value.
        QCOMPARE(int(b[1]), 0x02 | 0x0C | 0x10 | 0x20 | 0x80);
        QCOMPARE(int(b[2]), 0x40);
        QCOMPARE(int(b[3]), 0x02 | 0x80);
        QCOMPARE(int(b[17]), 0x27);
        QCOMPARE(int(b[26]), 0);
        // StartAddr 256 is stored low byte first, as 0 in byte 26 and 1 in byte 27. Quantity 65535
        // fills bytes 28 and 29 with 255.
        QCOMPARE(int(b[27]), 1);
        QCOMPARE(int(b[28]), 255);
        QCOMPARE(int(b[29]), 255);
        // 869.5 MHz: word 7122944 = 0x6CB000, stored least significant byte first.
        QCOMPARE(int(b[52]), 0x00);
        QCOMPARE(int(b[53]), 0xB0);
        QCOMPARE(int(b[54]), 0x6C);
    }

    void startAddrPacking_data() {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("low");
        QTest::addColumn<int>("high");
        QTest::newRow("255") << 255 << 255 << 0;
        QTest::newRow("256") << 256 << 0 << 1;
        QTest::newRow("65535") << 65535 << 255 << 255;
        // StartAddr is clamped to 0..65535 before it is split: 70000 packs as 65535 (255, 255),
        // and -5 packs as 0 (0, 0).
        QTest::newRow("above range clamps") << 70000 << 255 << 255;
        QTest::newRow("negative clamps") << -5 << 0 << 0;
    }
    void startAddrPacking() {
        QFETCH(int, value);
        QFETCH(int, low);
        QFETCH(int, high);
        ConfigModel m;
        m.StartAddr = value;
        ParamBlock b{};
        PackParamBlock(m, b);
        QCOMPARE(int(b[26]), low);
        QCOMPARE(int(b[27]), high);
    }

    void checksumOfAll255() {
        ParamBlock b;
        b.fill(255);
        ConfigModel m;
        UnpackParamBlock(b, m);
        m.Counter = 0xFFFFFFFFu;
        PackParamBlock(m, b);
        // Counter bytes become 0: the sum is over 68 bytes of 255.
        QCOMPARE(int(ParamBlockChecksum(b)), 68 * 255);
        b.fill(255);
        // Filled again, all 72 summed bytes are 255, counter included: 72 × 255 = 18360 = 0x47B8.
        // Its low byte 0xB8 and high byte 0x47 are checked separately.
        QCOMPARE(int(ParamBlockChecksum(b)), 18360);
        QCOMPARE(18360, 0x47B8);
        const quint16 sum = ParamBlockChecksum(b);
        QCOMPARE(int(sum & 0xFF), 0xB8);
        QCOMPARE(int(sum >> 8), 0x47);
    }

    void initModel() {
        ConfigModel m;
        m.ChannelRegisters.fill(7);
        m.Rs485 = true;
        InitModel(m);
        QCOMPARE(int(m.OperatingMode), 1);
        QCOMPARE(int(m.BandCode), 4);
        QCOMPARE(int(m.BaudIndex), 4);
        QCOMPARE(int(m.ChannelFlags), 1);
        QVERIFY(m.Broadcasting);
        QVERIFY(m.LedOn);
        QCOMPARE(int(m.ModTimeout), 30);
        QCOMPARE(int(m.TimeDtx), 15);
        QCOMPARE(int(m.OwnAddress), 2);
        QCOMPARE(int(m.TargetAddress), 3);
        // Fields it does not write keep their values.
        QVERIFY(m.Rs485);
        QCOMPARE(int(m.ChannelRegisters[5]), 7);
    }

    void loadDefaults_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("masterBefore");
        QTest::addColumn<bool>("master");
        QTest::addColumn<bool>("broadcasting");
        QTest::addColumn<int>("cycleUnit");
        QTest::addColumn<bool>("diagnostic");
        QTest::addColumn<int>("cycle");
        QTest::addColumn<int>("intNode");
        QTest::addColumn<int>("numUnits");
        QTest::addColumn<int>("modTimeout");
        // The columns after mode and masterBefore hold expected values. The Mirror row starts with
        // IsMaster true, so it shows that mode 0 clears the role. The Modbus row starts false, so
        // it shows only that the role stays Slave.
        QTest::newRow("Mirror forces Slave")
            << 0 << true << false << false << 0 << false << 60 << 0 << 0 << 0;
        QTest::newRow("Low Energy keeps role")
            << 1 << true << true << false << 1 << true << 5 << 0 << 1 << 30;
        QTest::newRow("Modbus standard")
            << 2 << false << false << false << 0 << false << 0 << 1 << 0 << 30;
        QTest::newRow("Radiomodem broadcasts")
            << 3 << true << true << true << 0 << false << 0 << 0 << 0 << 30;
    }
    void loadDefaults() {
        QFETCH(int, mode);
        QFETCH(bool, masterBefore);
        ConfigModel m;
        m.OperatingMode = quint8(mode);
        m.IsMaster = masterBefore;
        // Spacing, counter, AES key and channel registers get non-default values so the checks
        // below can tell which fields LoadDefaults resets and which it keeps.
        m.SpacingCode = 2;
        m.Counter = 1234;
        m.AesKey.fill(9);
        m.ChannelRegisters.fill(3);
        LoadDefaults(m);
        QTEST(m.IsMaster, "master");
        QTEST(m.Broadcasting, "broadcasting");
        QTEST(int(m.CycleTimeUnit), "cycleUnit");
        QTEST(m.Diagnostic, "diagnostic");
        QTEST(int(m.CycleTime), "cycle");
        QTEST(int(m.IntNodeAddr), "intNode");
        QTEST(int(m.NumUnits), "numUnits");
        QTEST(int(m.ModTimeout), "modTimeout");
        // Common to every mode.
        QVERIFY(m.Rs485);
        QCOMPARE(int(m.PowerLevel), 2);
        QCOMPARE(int(m.BaudIndex), 4);
        QCOMPARE(int(m.Parity), 0);
        QCOMPARE(int(m.BandCode), 4);
        QCOMPARE(int(m.OwnAddress), 1);
        QCOMPARE(int(m.TargetAddress), 2);
        QCOMPARE(int(m.SystemCode), 1);
        QCOMPARE(int(m.Repetitions), 3);
        QCOMPARE(int(m.TimeDtx), 15);
        QCOMPARE(int(m.ChannelFlags), 17);
        QCOMPARE(m.Counter, 0u);
        QCOMPARE(m.AesKey, (std::array<quint8, 16>{}));
        // Untouched: mode, spacing, frequency words.
        QCOMPARE(int(m.OperatingMode), mode);
        QCOMPARE(int(m.SpacingCode), 2);
        QCOMPARE(int(m.ChannelRegisters[17]), 3);
    }

    void routingScans() {
        RoutingTable t;
        // An empty table has no used entry, offers index 0 as free, and returns all 2805 bytes as
        // zeros: 255 entries of 11 bytes each.
        QCOMPARE(t.CountUsed(), 0);
        QCOMPARE(t.FirstFreeIndex(), 0);
        QCOMPARE(t.usedPrefixBytes().size(), 0);
        QCOMPARE(t.allBytes(), QByteArray(2805, '\0'));
        for (int i = 0; i < 3; ++i)
            t.setField(i, NodeAddressField, quint8(10 + i));
        t.setField(3, NodeAddressField, 0);
        t.setField(4, NodeAddressField, 40); // behind a gap: not carried by a write
        QCOMPARE(t.FindNode(11), 1);
        QCOMPARE(t.FindNode(99), -1);
        // An entry counts as used when its node address is non-zero. FirstFreeIndex and
        // usedPrefixCount stop at the first zero address, index 3. CountUsed also counts entry 4
        // behind the gap, giving 4.
        QCOMPARE(t.FirstFreeIndex(), 3);
        QCOMPARE(t.CountUsed(), 4);
        QCOMPARE(t.usedPrefixCount(), 3);
        // The prefix holds 3 entries × 11 bytes = 33. Byte 22 opens entry 2, whose node address is
        // 12, so the address sits at offset 0 of an entry.
        QCOMPARE(t.usedPrefixBytes().size(), 33);
        QCOMPARE(int(quint8(t.usedPrefixBytes()[22])), 12);

        RoutingTable full;
        for (int i = 0; i < 255; ++i)
            full.setField(i, NodeAddressField, quint8(i + 1));
        // When all 255 node addresses are non-zero, no index is free, shown as -1, and the prefix
        // spans the whole table.
        QCOMPARE(full.FirstFreeIndex(), -1);
        QCOMPARE(full.usedPrefixBytes().size(), 2805);

        RoutingTable copy;
        copy.setAllBytes(full.allBytes());
        QVERIFY(copy == full);
        // Eleven bytes fill only entry 0. CountUsed falls from 255 to 1, which shows the shorter
        // input also clears the remaining entries.
        copy.setAllBytes(QByteArray(11, '\x07'));
        QCOMPARE(copy.CountUsed(), 1);
        copy.Clear();
        QCOMPARE(copy.CountUsed(), 0);
    }

    void referenceImage() {
        Configuration c;
        // TakeReference records the port, the parameter block and the routing table. Each change
        // below touches only one of them, including the block's last byte (73) and the last route
        // entry (254), so every part is covered up to its end.
        c.TakeReference();
        QVERIFY(!c.IsConfigChanged());
        c.comPortNumber = 3;
        QVERIFY(c.IsConfigChanged());
        c.comPortNumber = 1;
        c.paramBlock[73] = 1;
        QVERIFY(c.IsConfigChanged());
        c.paramBlock[73] = 0;
        c.routingTable.setField(254, TargetField, 1);
        QVERIFY(c.IsConfigChanged());
        // A new reference makes the current contents the baseline, so the change to route 254 no
        // longer counts.
        c.TakeReference();
        QVERIFY(!c.IsConfigChanged());
    }

    void leadingNumber_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::addColumn<qlonglong>("rounded");
        // LeadingNumber reads only a leading plain decimal: an optional minus sign, digits and a
        // point. It stops at a comma or an 'e', skips a leading blank, and yields 0 when no digit
        // comes first, as for "abc", "" and ".".
        QTest::newRow("plain") << "12" << 12.0 << 12LL;
        QTest::newRow("trailing letters") << "12a" << 12.0 << 12LL;
        QTest::newRow("no number") << "abc" << 0.0 << 0LL;
        QTest::newRow("empty") << "" << 0.0 << 0LL;
        QTest::newRow("fraction") << "869.40625" << 869.40625 << 869LL;
        // NumericValue rounds halves to the even neighbour, 2.5 to 2 and 3.5 to 4. It saturates,
        // so forty nines, about 1e40, give the largest qint64.
        QTest::newRow("half to even down") << "2.5" << 2.5 << 2LL;
        QTest::newRow("half to even up") << "3.5" << 3.5 << 4LL;
        QTest::newRow("comma stops") << "869,4" << 869.0 << 869LL;
        QTest::newRow("exponent is not read") << "1e9" << 1.0 << 1LL;
        QTest::newRow("negative") << "-4" << -4.0 << -4LL;
        QTest::newRow("leading blank") << " 7" << 7.0 << 7LL;
        QTest::newRow("point only") << "." << 0.0 << 0LL;
        QTest::newRow("huge") << QString(40, u'9') << 1e40 << std::numeric_limits<qint64>::max();
    }
    void leadingNumber() {
        QFETCH(QString, text);
        QFETCH(double, value);
        QFETCH(qlonglong, rounded);
        QCOMPARE(LeadingNumber(text), value);
        QCOMPARE(NumericValue(text), rounded);
    }

    void shortestDecimal_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("869.4") << 869.4 << "869.4";
        QTest::newRow("869.40625") << 869.40625 << "869.40625";
        QTest::newRow("865") << 865.0 << "865";
        QTest::newRow("zero") << 0.0 << "0";
        // At most 15 significant digits are kept: 869.4124755859375 rounds to 869.412475585938.
        // Shorter values print without trailing zeros.
        QTest::newRow("15 digits") << 869.4124755859375 << "869.412475585938";
        // A sum of two binary approximations must still print as 869.4375.
        QTest::newRow("sum rounding") << (869.4125 + 0.025) << "869.4375";
        QTest::newRow("small") << 0.0125 << "0.0125";
    }
    void shortestDecimal() {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(ShortestDecimal(value), text);
    }
};

QTEST_APPLESS_MAIN(TestModel)
#include "tst_model.moc"
