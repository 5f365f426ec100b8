// The fields by name: each value set through a profile line as a technician writes it,
// refused where the form disables it, refused out of range or off the channel raster,
// with the form's own message, its line and its field.

#include "profile/profile.h"

#include <QTest>

using namespace knet7;

namespace {

// Mode and role lines the rows start from.
const QHash<QString, QString> kSetups = {
    {"none", ""},
    {"MS only", "OperatingMode: Modbus Standard\n"},
    {"MS master", "OperatingMode: Modbus Standard\nIsMaster: true\n"},
    {"MS slave", "OperatingMode: Modbus Standard\nIsMaster: false\n"},
    {"LE master", "OperatingMode: Modbus Low Energy\nIsMaster: true\n"},
    {"LE slave", "OperatingMode: Modbus Low Energy\nIsMaster: false\n"},
    {"Mirror master", "OperatingMode: Mirror\nIsMaster: true\n"},
    {"Mirror slave", "OperatingMode: Mirror\nIsMaster: false\n"},
    {"RM", "OperatingMode: Radiomodem\nIsMaster: true\n"},
};

} // namespace

class TestUnitFields : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void field_data();
    void field();
    void everyFieldHasARow();
    void defaultsOfEveryModePass();

private:
    // Names of the fields the success rows set, collected while field_data builds the table.
    // Refusal rows add nothing, so a field appears here only if some row sets it successfully.
    QSet<QString> rowFields_;
};

// Each row: the setup, further lines, the line under test, and either the text the
// field then holds ("=...") or the message of the refusal (with the field it names).
void TestUnitFields::field_data() {
    // The expected column does two jobs. A value that starts with "=" is the text the field must
    // then hold; any other value is a fragment the refusal reason must contain.
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("more");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("refusedField");

    // For a "Kept:" line the field name comes from the indented second line. For example, "Kept:\n
    // Channel2TxMHz: 869.5" yields "  Channel2TxMHz" before the colon, which is then trimmed.
    auto set = [&](const char* tag, const QString& setup, const QString& more, const QString& line,
                   const QString& shown) {
        rowFields_.insert(line.startsWith(QLatin1String("Kept"))
                              ? line.section(u'\n', 1).section(u':', 0, 0).trimmed()
                              : line.section(u':', 0, 0));
        // The refused-field column stays empty, so field() finds no field line and checks only the
        // value.
        QTest::newRow(tag) << setup << more << line << u'=' + shown << QString();
    };
    // The refusal is charged to the field of the line under test unless a row names another field.
    // The Broadcasting and PowerSaveOff rows do this, because their message blames a line from the
    // further lines.
    auto refused = [&](const char* tag, const QString& setup, const QString& more,
                       const QString& line, const QString& message, const QString& field = {}) {
        QTest::newRow(tag) << setup << more << line << message
                           << (field.isEmpty() ? line.section(u':', 0, 0) : field);
    };
    // Only this prefix is matched, because field() tests with contains. The mode or reason that
    // follows it in the real message is left unchecked.
    const QString unused = QStringLiteral("not used in ");

    set("OperatingMode", "none", "", "OperatingMode: radiomodem", "Radiomodem");
    refused("OperatingMode unknown", "none", "", "OperatingMode: Telepathy",
            "\"Telepathy\" is not one of Mirror, Modbus Low Energy, Modbus Standard, Radiomodem");
    set("IsMaster", "MS only", "", "IsMaster: false", "false");
    refused("IsMaster garbage", "MS only", "", "IsMaster: maybe", "\"maybe\" is not true or false");
    set("BandCode", "MS master", "", "BandCode: 6", "6");
    refused("BandCode 8", "MS master", "", "BandCode: 8", "8 is not a band (1..7)");
    set("SpacingKHz", "MS master", "", "SpacingKHz: 12.5", "12.5");
    refused("SpacingKHz 20", "MS master", "", "SpacingKHz: 20", "\"20\" is not 12.5, 25 or 50");
    set("ComPortNumber", "MS master", "", "ComPortNumber: 16", "16");
    refused("ComPortNumber 17", "MS master", "", "ComPortNumber: 17",
            "COM 17 is not a port (1..16)");
    set("AnalogOn", "RM", "", "AnalogOn: true", "true");

    set("BootTime", "MS master", "", "BootTime: 24.5", "24.5");
    // 24.5 s is the largest boot time accepted; 24.6 is a whole number of steps but lies above
    // that maximum.
    refused("BootTime above the limit", "MS master", "", "BootTime: 24.6",
            "Maximum allowed value: 24.5 s");
    // 0.25 s is 2.5 steps of 100 ms, so it is refused even though it is within range.
    refused("BootTime between steps", "MS master", "", "BootTime: 0.25",
            "0.25 s is not a whole number of 100 ms steps");
    refused("BootTime unused", "RM", "", "BootTime: 1.0", unused);
    refused("BootTime Mirror output off", "Mirror master", "AnalogOn: false\n", "BootTime: 1.0",
            unused);

    set("CycleTime", "Mirror master", "", "CycleTime: 30", "30");
    refused("CycleTime Mirror slave", "Mirror slave", "", "CycleTime: 30", unused);
    // The further lines turn the analog output on with a 5.0 s boot time. The refusal reports the
    // value the form would put in place of 6.
    refused("CycleTime Mirror sensor", "Mirror master",
            "CycleTimeUnit: seconds\nAnalogOn: true\nBootTime: 5.0\n", "CycleTime: 6",
            "the form makes it 7 seconds");
    refused("CycleTime Low Energy poll", "LE master",
            "CycleTimeUnit: seconds\nModTimeout: 2.0\nNumUnits: 4\nOwnAddress: 4\n", "CycleTime: 5",
            "the form makes it 10 seconds");
    set("CycleTimeUnit", "LE master", "", "CycleTimeUnit: hours", "hours");
    refused("CycleTimeUnit weeks", "LE master", "", "CycleTimeUnit: weeks",
            "\"weeks\" is not one of seconds, minutes, hours");

    set("NumUnits", "LE master", "", "NumUnits: 16", "16");
    refused("NumUnits 17", "LE master", "", "NumUnits: 17", "Maximum allowed value: 16");
    refused("NumUnits 0", "LE master", "", "NumUnits: 0", "the form turns 0 into 1");
    refused("NumUnits unused", "MS master", "", "NumUnits: 2", unused);
    set("EtxtNodeAddr", "LE master", "", "EtxtNodeAddr: 0", "0");
    refused("EtxtNodeAddr 256", "LE master", "", "EtxtNodeAddr: 256", "256 does not fit (0..255)");
    set("StartAddr", "LE master", "EtxtNodeAddr: 1\n", "StartAddr: 65535", "65535");
    refused("StartAddr without a node", "LE master", "EtxtNodeAddr: 0\n", "StartAddr: 5", unused);
    set("Quantity", "LE master", "EtxtNodeAddr: 1\n", "Quantity: 96", "96");
    refused("Quantity 97", "LE master", "EtxtNodeAddr: 1\n", "Quantity: 97",
            "Maximum allowed value: 96");
    set("ModTimeout", "LE master", "", "ModTimeout: 0.5", "0.5");
    refused("ModTimeout 0", "LE master", "", "ModTimeout: 0", "the form turns 0.0 s into 0.1 s");
    set("IntNodeAddr", "MS master", "", "IntNodeAddr: 255", "255");
    refused("IntNodeAddr unused", "LE master", "", "IntNodeAddr: 5", unused);

    set("OwnAddress", "MS master", "", "OwnAddress: 255", "255");
    refused("OwnAddress 0", "MS master", "", "OwnAddress: 0", "the form turns 0 into 1");
    // The own address is bounded by the NumUnits value from the further lines, here 3, rather than
    // by the fixed maximum.
    refused("OwnAddress above NumUnits", "LE master", "NumUnits: 3\n", "OwnAddress: 5",
            "Maximum allowed value: 3");
    set("TargetAddress", "RM", "", "TargetAddress: 200", "200");
    refused("TargetAddress read-only", "LE slave", "", "TargetAddress: 5", unused);
    refused("TargetAddress from the DTE", "RM", "Broadcasting: false\nAddrFromDte: true\n",
            "TargetAddress: 5", unused);
    set("SystemCode", "MS slave", "", "SystemCode: 255", "255");
    refused("SystemCode 0", "MS master", "", "SystemCode: 0", "the form turns 0 into 1");
    set("Digipeaters", "RM", "", "Digipeaters: [3, 4]", "3 4");
    refused("Digipeaters nine", "RM", "", "Digipeaters: [1, 2, 3, 4, 5, 6, 7, 8, 9]",
            "9 digipeaters: at most 8");
    refused("Digipeaters gap", "RM", "", "Digipeaters: [3, 0, 4]",
            "The insertion of digipeaters must be contiguous");
    refused("Digipeaters Modbus master", "MS master", "", "Digipeaters: [3]", unused);

    set("RxAddrForTx", "RM", "", "RxAddrForTx: true", "true");
    refused("RxAddrForTx forced by the role", "MS slave", "", "RxAddrForTx: false", unused);
    set("AddrFromDte", "RM", "Broadcasting: false\n", "AddrFromDte: true", "true");
    // The refusal is reported against the Broadcasting line from the further lines, so fieldLine
    // points there and not at the AddrFromDte line.
    refused("AddrFromDte while broadcasting", "RM", "Broadcasting: true\n", "AddrFromDte: true",
            "broadcasting and AddrFromDte exclude each other", "Broadcasting");
    set("Broadcasting", "RM", "", "Broadcasting: false", "false");
    refused("Broadcasting with acknowledge", "RM", "Broadcasting: true\n", "AckEnabled: true",
            "broadcasting and AckEnabled exclude each other", "Broadcasting");
    set("AddrToDte", "RM", "", "AddrToDte: true", "true");

    set("BaudRate", "MS master", "", "BaudRate: 19200", "19200");
    refused("BaudRate 14400", "MS master", "", "BaudRate: 14400",
            "Incorrect Parameter, allowed value: 1200,2400,4800,9600,19200,38400,57600");
    refused("BaudRate Mirror master", "Mirror master", "", "BaudRate: 9600", unused);
    set("Parity", "MS master", "", "Parity: even", "even");
    refused("Parity mark", "MS master", "", "Parity: mark",
            "\"mark\" is not one of none, even, odd");
    set("Rs485", "MS master", "", "Rs485: false", "false");
    set("FlowControl", "MS master", "Rs485: false\n", "FlowControl: true", "true");
    refused("FlowControl RS-485", "MS master", "Rs485: true\n", "FlowControl: true", unused);
    set("TimeDtx", "MS master", "", "TimeDtx: 255", "255");
    refused("TimeDtx with flow control", "MS master", "Rs485: false\nFlowControl: true\n",
            "TimeDtx: 5", unused);

    set("Diagnostic", "RM", "", "Diagnostic: true", "true");
    refused("Diagnostic Modbus", "MS master", "", "Diagnostic: true", unused);
    set("AckEnabled", "RM", "Broadcasting: false\n", "AckEnabled: true", "true");
    set("NakToDte", "RM", "Broadcasting: false\nAckEnabled: true\n", "NakToDte: true", "true");
    refused("NakToDte without acknowledge", "RM", "Broadcasting: false\nAckEnabled: false\n",
            "NakToDte: true", unused);
    set("Repetitions", "LE master", "", "Repetitions: 255", "255");
    refused("Repetitions without acknowledge", "RM", "", "Repetitions: 2", unused);
    set("LedOn", "RM", "", "LedOn: true", "true");
    set("PowerLevel", "MS master", "BandCode: 4\n", "PowerLevel: high", "high");
    refused("PowerLevel high in band 1", "MS master", "BandCode: 1\n", "PowerLevel: high",
            "high power is not allowed in band 1");

    set("PowerSaveOff", "RM", "", "PowerSaveOff: 2.00", "2.00");
    refused("PowerSaveOff above 200 steps", "RM", "", "PowerSaveOff: 2.01",
            "Maximum allowed value: 2.00 s");
    refused("PowerSaveOff Mirror", "Mirror slave", "", "PowerSaveOff: 0.1", unused);
    set("PowerSaveOn", "RM", "PowerSaveOff: 0.1\n", "PowerSaveOn: always on", "always on");
    refused("PowerSaveOn Modbus master", "MS master", "PowerSaveOff: 0.5\n", "PowerSaveOn: 1.0",
            "the form makes it always on");
    refused("PowerSaveOn Modbus slave", "MS slave", "BootTime: 2.0\nPowerSaveOff: 0.05\n",
            "PowerSaveOn: 1.0", "the form makes it 3.0 s");
    refused("PowerSaveOn without an off time", "RM", "PowerSaveOff: 0\n", "PowerSaveOn: 1.0",
            unused);
    set("LbtEnabled", "RM", "", "LbtEnabled: true", "true");
    refused("LbtEnabled Mirror", "Mirror slave", "", "LbtEnabled: true", unused);
    refused("LbtEnabled with power save", "RM", "PowerSaveOff: 0.1\n", "LbtEnabled: true", unused,
            "PowerSaveOff");
    set("AesEnabled", "RM", "AesKey: 01529110E9A61CC35789427C9336AFD3\n", "AesEnabled: true",
        "true");
    refused("AesEnabled without a key", "RM", "", "AesEnabled: true",
            "the AES key is not set (16 non-zero bytes)");
    refused("AesEnabled Mirror", "Mirror slave", "", "AesEnabled: true", unused);
    set("AesKey", "RM", "", "AesKey: \"00112233445566778899AABBCCDDEEFF\"",
        "00112233445566778899AABBCCDDEEFF");
    refused("AesKey short", "RM", "", "AesKey: 0011", "the key is not 32 hexadecimal digits");
    set("SafeValue", "MS master", "", "SafeValue: 255", "255");
    refused("SafeValue 256", "MS master", "", "SafeValue: 256", "256 does not fit (0..255)");
    set("SafeTimeInHours", "MS master", "SafeValue: 5\n", "SafeTimeInHours: true", "true");
    refused("SafeTimeInHours timer off", "MS master", "SafeValue: 0\n", "SafeTimeInHours: true",
            unused);
    set("SafeStateOn", "MS master", "SafeValue: 5\n", "SafeStateOn: true", "true");

    set("RxTxLinked", "MS master", "Channel2: false\n", "RxTxLinked: false", "false");
    refused("RxTxLinked off with agility", "MS master", "Channel2: true\n", "RxTxLinked: false",
            "the agility of channels 2 and 3 needs RX and TX linked");
    set("Channel2", "MS master", "", "Channel2: true", "true");
    refused("Channel2 at 50 kHz", "MS master", "SpacingKHz: 50\n", "Channel2: true", unused);
    set("Channel3", "MS master", "Channel2: true\n", "Channel3: true", "true");
    refused("Channel3 without channel 2", "MS master", "Channel2: false\n", "Channel3: true",
            "channel 3 can be enabled only with channel 2");
    set("Channel1RxMHz", "MS master", "", "Channel1RxMHz: 869.5", "869.50000");
    // The limits quoted are those of band 4 at 25 kHz, since the setup sets no band or spacing.
    refused("Channel1RxMHz above the band", "MS master", "", "Channel1RxMHz: 869.7",
            "For this sub-band the maximum allowed frequency is 869.6375");
    refused("Channel1RxMHz below the band", "MS master", "", "Channel1RxMHz: 869.4",
            "For this sub-band the minimum allowed frequency is 869.4125");
    refused("Channel1RxMHz off the raster", "MS master", "", "Channel1RxMHz: 869.41",
            "869.41 MHz is off the channel raster (steps of 12.5 kHz)");
    // Here 869.41251 is only 10 Hz from 869.4125, yet it is still refused; only the common part of
    // the message is matched.
    refused("Channel1RxMHz a little off", "MS master", "", "Channel1RxMHz: 869.41251",
            "off the channel raster");
    // A comma is not read as a decimal separator.
    refused("Channel1RxMHz garbage", "MS master", "", "Channel1RxMHz: 869,5",
            "\"869,5\" is not a frequency in MHz");
    set("Channel1TxMHz", "MS master", "RxTxLinked: false\n", "Channel1TxMHz: 869.45", "869.45000");
    refused("Channel1TxMHz linked", "MS master", "RxTxLinked: true\n", "Channel1TxMHz: 869.45",
            unused);
    set("Channel2RxMHz", "MS master", "Channel2: true\n", "Channel2RxMHz: 869.55", "869.55000");
    refused("Channel2RxMHz channel off", "MS master", "Channel2: false\n", "Channel2RxMHz: 869.55",
            unused);
    set("Channel2TxMHz", "MS master", "Channel2: false\n", "Kept:\n  Channel2TxMHz: 869.5",
        "869.50000");
    // Once channel 2 is on and RX and TX are linked, the kept TX must follow the RX frequency. The
    // field line found is the indented Channel2TxMHz line.
    refused("Channel2TxMHz apart from RX while linked", "MS master",
            "Channel2: true\nRxTxLinked: true\n", "Kept:\n  Channel2TxMHz: 869.4125",
            "the TX frequency follows the RX frequency", "Channel2TxMHz");
    set("Channel3RxMHz", "MS master", "Channel2: true\nChannel3: true\n", "Channel3RxMHz: 869.6",
        "869.60000");
    set("Channel3TxMHz", "MS master", "", "Kept:\n  Channel3TxMHz: 869.5", "869.50000");
    set("SpareBytes", "MS master", "", "Kept:\n  SpareBytes: [165, 90]", "165 90");
    // SpareBytes given by name at top level is refused; it is accepted only inside the Kept block,
    // in the row above.
    refused("SpareBytes by name", "MS master", "", "SpareBytes: [1, 2]", unused);
}

void TestUnitFields::field() {
    QFETCH(QString, setup);
    QFETCH(QString, more);
    QFETCH(QString, line);
    QFETCH(QString, expected);
    QFETCH(QString, refusedField);
    // Guards against a tag that is missing from kSetups; operator[] would otherwise quietly give
    // an empty string.
    QVERIFY2(kSetups.contains(setup), qPrintable(setup));
    // The line under test always comes last, and the trailing newline ends it like the other
    // lines.
    const QString text = kSetups[setup] + more + line + u'\n';
    // The line that names the refused field.
    int fieldLine = 0;
    const QStringList lines = text.split(u'\n');
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].trimmed().startsWith(refusedField + u':'))
            fieldLine = i + 1;
    const auto result = UnitFromProfileText(text.toUtf8(), std::nullopt);
    // The name is derived the same way as in the set lambda, so Kept rows read their field from
    // the indented line.
    QString name = line.section(u':', 0, 0);
    if (name == QLatin1String("Kept"))
        name = line.section(u'\n', 1).section(u':', 0, 0).trimmed();

    if (expected.startsWith(u'=')) {
        const auto* error = std::get_if<ProfileError>(&result);
        // When parsing unexpectedly fails, the failure message shows the parser's error text.
        QVERIFY2(!error, qPrintable(error ? error->text() : QString()));
        QCOMPARE(FieldText(std::get<UnitConfig>(result), name), expected.mid(1));
        return;
    }
    const auto* error = std::get_if<ProfileError>(&result);
    QVERIFY2(error, "the profile was taken");
    // This is a substring match, so a row may pin down only part of the message.
    QVERIFY2(error->reason.contains(expected), qPrintable(error->text()));
    QCOMPARE(error->field, refusedField);
    // The error's line must be the line that names the field, not necessarily the line under test.
    QCOMPARE(error->line, fieldLine);
}

void TestUnitFields::everyFieldHasARow() {
    // field_data() ran first: every field of the table was set at least once.
    for (const UnitField& f : unitFields())
        QVERIFY2(rowFields_.contains(QString::fromLatin1(f.Name)), f.Name);
}

void TestUnitFields::defaultsOfEveryModePass() {
    // What a mode choice in the form gives passes the form's own checks.
    for (int mode = 0; mode < kModeCount; ++mode) {
        for (bool master : {true, false}) {
            // Each mode's defaults are tried for both roles. The role is set before SettleUnit, so
            // any fields that depend on the role follow from it.
            UnitConfig u = ModeDefaults(mode);
            u.model.IsMaster = master;
            SettleUnit(u, false, false);
            // Only fields the settled unit uses are checked; checking unused fields would report
            // refusals the form never shows.
            for (const UnitField& f : unitFields())
                if (f.Used(u))
                    QVERIFY2(f.Check(u).isEmpty(), qPrintable(QStringLiteral("%1 %2: %3: %4")
                                                                  .arg(mode)
                                                                  .arg(master)
                                                                  .arg(f.Name, f.Check(u))));
            // After every single field passes, the rules that span several fields must report
            // nothing either.
            QVERIFY(CheckUnitRules(u).isEmpty());
        }
    }
}

QTEST_GUILESS_MAIN(TestUnitFields)
#include "tst_unitfields.moc"
