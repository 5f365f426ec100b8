// The port map (COM n to devices), port names on the command line, the texts of port
// events and opening errors, and the window's mapped port object.

#include "link/linktexts.h"
#include "link/mappedcommport.h"
#include "link/portmap.h"
#include "linkfixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace knet7;
using namespace knet7::test;

// Gives the device path /dev/<name>, the short name, the description "desc <name>" and an empty
// last field; the placement test expects a label of path, " - " and description built from these.
static SerialDeviceInfo device(const QString& name) {
    return {QStringLiteral("/dev/") + name, name, QStringLiteral("desc ") + name, QString()};
}

// Checks how PortMap::Build numbers sorted devices, command-line overrides and the simulated
// modem, and how COM names and overrides are parsed. Also covers the texts shown for port events
// and opening errors, the stable by-id names, and the choice of the starting port.
class TestPortMap : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void placement_data();
    void placement();
    void comNumbers_data();
    void comNumbers();
    void eventTexts_data();
    void eventTexts();
    void openingTexts_data();
    void openingTexts();
    void mappedPortFollowsTheNumber();
    void pathThatWentIsMarked();
    void startPort_data();
    void startPort();
    void stableNames();
};

void TestPortMap::placement_data() {
    QTest::addColumn<QStringList>("devices");
    QTest::addColumn<QStringList>("overrides");
    QTest::addColumn<QStringList>("expected"); // COM 1, 2, ... as port names, "sim" for the modem
    // With no hardware and no overrides, the simulated modem takes COM 1.
    QTest::newRow("no hardware") << QStringList{} << QStringList{} << QStringList{"simulated"};
    // Sorting puts ttyUSB before ttyACM before ttyS, and orders numbers within a family by value,
    // so ttyUSB10 follows ttyUSB2. The simulated modem then takes the next number, COM 7.
    QTest::newRow("adapters first, numeric order")
        << QStringList{"ttyS0", "ttyUSB1", "ttyACM0", "ttyUSB10", "ttyUSB2", "ttyUSB0"}
        << QStringList{} << QStringList{"ttyUSB0", "ttyUSB1", "ttyUSB2",  "ttyUSB10",
                                        "ttyACM0", "ttyS0",   "simulated"};
    // The override claims COM 1, the listed devices move down to COM 2 and 3, and the simulated
    // modem goes to COM 4.
    QTest::newRow("override takes its number")
        << QStringList{"ttyUSB0", "ttyS0"} << QStringList{"1=/dev/pts/3"}
        << QStringList{"pts/3", "ttyUSB0", "ttyS0", "simulated"};
    // An override naming a listed device moves it: ttyUSB0 appears only at COM 4, ttyUSB1 rises to
    // COM 1, the modem takes the first free number, COM 2, and COM 3 stays empty.
    QTest::newRow("override of a listed device")
        << QStringList{"ttyUSB0", "ttyUSB1"} << QStringList{"4=/dev/ttyUSB0"}
        << QStringList{"ttyUSB1", "simulated", "", "ttyUSB0"};
    // The value "sim" places the simulated modem on the given number instead of after the devices.
    QTest::newRow("simulated modem placed by hand")
        << QStringList{"ttyUSB0"} << QStringList{"COM2=sim"} << QStringList{"ttyUSB0", "simulated"};
}

void TestPortMap::placement() {
    QFETCH(QStringList, devices);
    QFETCH(QStringList, overrides);
    QFETCH(QStringList, expected);
    QList<SerialDeviceInfo> infos;
    for (const QString& d : devices)
        infos << device(d);
    // Numbering follows list order, so sorting must happen before Build.
    SortSerialDevices(infos);
    QList<PortOverride> parsed;
    for (const QString& o : overrides)
        parsed << *PortOverride::parse(o);
    RadioModem modem;
    const PortMap map = PortMap::Build(infos, parsed, &modem);
    for (int n = 1; n <= kLastComPort; ++n)
        QCOMPARE(map.entry(n).portName, expected.value(n - 1));
    // indexOf is zero-based, so adding one gives the COM number.
    QCOMPARE(map.simulatedNumber(), int(expected.indexOf(QStringLiteral("simulated"))) + 1);
    QCOMPARE(map.deviceLabel(map.simulatedNumber()), modem.description());
    // Only without overrides does COM 1 hold the first sorted device, so its label is checked only
    // then.
    if (!devices.isEmpty() && overrides.isEmpty())
        QCOMPARE(map.deviceLabel(1), QStringLiteral("/dev/ttyUSB0 - desc ttyUSB0"));
    QCOMPARE(PortMap::ComLabel(16), QStringLiteral("COM 16"));
}

void TestPortMap::comNumbers_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("com");
    QTest::addColumn<bool>("override");
    // ComNumberOf ignores case and an optional space, so "com 16" gives 16. COM17, COM0 and a bare
    // path give 0, and the override form also gives 0.
    QTest::newRow("COM3") << "COM3" << 3 << false;
    QTest::newRow("com 16") << "com 16" << 16 << false;
    QTest::newRow("COM17") << "COM17" << 0 << false;
    QTest::newRow("COM0") << "COM0" << 0 << false;
    QTest::newRow("path") << "/dev/ttyUSB0" << 0 << false;
    // An override needs a number from 1 to 16, an equals sign and a non-empty path; "17=",
    // "=/dev/x" and "3=" each fail to parse.
    QTest::newRow("2=/dev/pts/4") << "2=/dev/pts/4" << 0 << true;
    QTest::newRow("17=/dev/x") << "17=/dev/x" << 0 << false;
    QTest::newRow("=/dev/x") << "=/dev/x" << 0 << false;
    QTest::newRow("3=") << "3=" << 0 << false;
}

void TestPortMap::comNumbers() {
    QFETCH(QString, text);
    QFETCH(int, com);
    QFETCH(bool, override);
    QCOMPARE(ComNumberOf(text), com);
    QCOMPARE(PortOverride::parse(text).has_value(), override);
}

void TestPortMap::eventTexts_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    // Codes from 1001 up read "Error: " plus the name and low codes read "Event: " plus the name.
    // Codes 2, 4, 6 and the port-lost code give an empty text.
    QTest::newRow("1001") << 1001 << "Error: comEventBreak";
    QTest::newRow("1004") << 1004 << "Error: comEventFrame";
    QTest::newRow("1006") << 1006 << "Error: comEventOverrun";
    QTest::newRow("1008") << 1008 << "Error: comEventRxOver";
    QTest::newRow("1009") << 1009 << "Error: comEventRxParity";
    QTest::newRow("1010") << 1010 << "Error: comEventTxFull";
    QTest::newRow("1011") << 1011 << "Error: comEventDCB";
    QTest::newRow("1") << 1 << "Event: comEvSend";
    QTest::newRow("2") << 2 << "";
    QTest::newRow("3") << 3 << "Event: comEvCTS";
    QTest::newRow("4") << 4 << "";
    QTest::newRow("5") << 5 << "Event: comEvCD";
    QTest::newRow("6") << 6 << "";
    QTest::newRow("7") << 7 << "Event: comEvEOF";
    QTest::newRow("lost") << int(comEventPortLost) << "";
}

void TestPortMap::eventTexts() {
    QFETCH(int, code);
    QFETCH(QString, text);
    QCOMPARE(CommEventText(code), text);
}

void TestPortMap::openingTexts_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("turnOn");
    QTest::addColumn<QString>("readWrite");
    // The context changes only 8005: "Port already open" when reading or writing, the generic
    // run-time text when turning on. 57, 8002 and 8012 read the same either way.
    QTest::newRow("57") << 57 << "I/O Error, code:57"
                        << "I/O Error, code:57";
    QTest::newRow("8002") << 8002 << "Device unavailable, change serial port"
                          << "Device unavailable, change serial port";
    QTest::newRow("8005") << 8005 << "Run-time error, code: 8005"
                          << "Port already open";
    QTest::newRow("8012") << 8012 << "Run-time error, code: 8012"
                          << "Run-time error, code: 8012";
}

void TestPortMap::openingTexts() {
    QFETCH(int, code);
    QFETCH(QString, turnOn);
    QFETCH(QString, readWrite);
    QCOMPARE(OpeningErrorText(code, OpeningContext::TurnOn), turnOn);
    QCOMPARE(OpeningErrorText(code, OpeningContext::ReadWrite), readWrite);
}

void TestPortMap::mappedPortFollowsTheNumber() {
    RadioModem modem;
    modem.setImage(PatternBlock(4), GeneratedRoutingTable(100));
    // With no devices and no overrides, the modem sits at COM 1 and COM 5 maps to nothing.
    const PortMap map = PortMap::Build({}, {}, &modem); // the modem at COM 1
    MappedCommPort port(map);
    ReadTransaction read(port);
    read.setNoAnswerTimeoutMs(kShortTimeoutMs);

    QSignalSpy failed(&read, &ReadTransaction::finished);
    read.start(5);
    // The spy is read without waiting, so a start on an unmapped number must report its failure
    // before start returns.
    QCOMPARE(failed.first().first().value<ReadResult>().text,
             QStringLiteral("Device unavailable, change serial port"));

    // The same mapped port serves both transactions; the number passed to start picks the device
    // behind it.
    ConfigModeEntry entry(port);
    entry.setTickDurations(1, 20);
    QSignalSpy entered(&entry, &ConfigModeEntry::finished);
    entry.start(1, ModemModel::Lumet);
    QVERIFY(entered.wait(2000));
    QVERIFY(entered.first().first().value<ModeEntryResult>().accepted);
    QSignalSpy done(&read, &ReadTransaction::finished);
    read.start(1);
    QVERIFY(done.wait(2000));
    const ReadResult r = done.first().first().value<ReadResult>();
    QVERIFY2(r.ok(), qPrintable(r.text));
    QVERIFY(r.routingTable == modem.routingTable());
    // After COM 1 is used, the port reports the modem's description as its device name.
    QCOMPARE(port.deviceName(), modem.description());
}

// A path given on the command line that is no longer there (the pseudo-terminal of a
// simulator that ended) is marked in the selector's list; one that is there is not.
void TestPortMap::pathThatWentIsMarked() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pts-2"));
    QFile file(path);
    // A real file exists at the path, so the override is not marked gone and its label ends in
    // "given on the command line".
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    const QList<PortOverride> overrides{*PortOverride::parse(QStringLiteral("2=") + path)};
    PortMap map = PortMap::Build({}, overrides, nullptr);
    QVERIFY(!map.entry(2).gone);
    QCOMPARE(map.deviceLabel(2), path + QStringLiteral(" - given on the command line"));
    QVERIFY(QFile::remove(path));
    // The selector builds the map again when it opens.
    map = PortMap::Build({}, overrides, nullptr);
    QVERIFY(map.entry(2).gone);
    QCOMPARE(map.deviceLabel(2), path + QStringLiteral(" - given on the command line (gone)"));
    // The marker also reaches the listing text shown for the whole map.
    QVERIFY(map.ListingText().contains(QStringLiteral("(gone)")));
}

// An adapter's stable name: the link of the system's by-id folder that leads to it; the
// map shows it beside the device, given by either name.
void TestPortMap::stableNames() {
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("by-id")));
    const QString byId = dir.filePath(QStringLiteral("by-id"));
    // The device files and the by-id folder live in a temporary directory, so the relative links
    // resolve against them.
    for (const char* name : {"ttyUSB0", "ttyUSB1", "ttyS0"}) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    const QString adapter = byId + QStringLiteral("/usb-FTDI_FT232R_A50285BI-if00-port0");
    // "../ttyUSB1" resolves to the device file, so StableDeviceName returns the link's path for
    // ttyUSB1. ttyUSB0 has no link and a missing file has none either, so both give an empty
    // string. The dangling link is not matched to any device.
    QVERIFY(QFile::link(QStringLiteral("../ttyUSB1"), adapter));
    QVERIFY(QFile::link(QStringLiteral("../gone"), byId + QStringLiteral("/usb-gone")));
    QCOMPARE(StableDeviceName(dir.filePath(QStringLiteral("ttyUSB1")), byId), adapter);
    QCOMPARE(StableDeviceName(dir.filePath(QStringLiteral("ttyUSB0")), byId), QString());
    QCOMPARE(StableDeviceName(dir.filePath(QStringLiteral("missing")), byId), QString());

    SerialDeviceInfo usb = device(QStringLiteral("ttyUSB1"));
    // Build copies the stable name into the entry, and the label appends it in square brackets.
    usb.stableName = adapter;
    const QList<SerialDeviceInfo> devices = {device(QStringLiteral("ttyUSB0")), usb};
    PortMap map = PortMap::Build(devices, {}, nullptr);
    QCOMPARE(map.entry(2).stableName, adapter);
    QVERIFY(map.deviceLabel(2).endsWith(QStringLiteral(" [") + adapter + QStringLiteral("]")));
    QVERIFY(map.entry(1).stableName.isEmpty());
    // Given by its stable name on the command line, it is the same adapter: there only.
    map = PortMap::Build(devices, {*PortOverride::parse(QStringLiteral("5=") + adapter)}, nullptr);
    QCOMPARE(map.entry(5).stableName, adapter);
    QCOMPARE(map.entry(2).kind, PortKind::Unassigned);
}

void TestPortMap::startPort_data() {
    QTest::addColumn<QStringList>("devices");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("device");
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("note");
    // The note names the remembered path and the number it was remembered under.
    const QString gone = QStringLiteral("The serial device used last time, /dev/ttyUSB7 on COM "
                                        "%1, is not connected: choose a port in Options > Serial "
                                        "port selector");
    // A remembered number of 0 means nothing was kept, and the start is COM 1.
    QTest::newRow("nothing remembered") << QStringList{"ttyUSB0"} << 0 << "" << 1 << "";
    QTest::newRow("same place") << QStringList{"ttyUSB0", "ttyUSB1"} << 2 << "/dev/ttyUSB1" << 2
                                << "";
    // The other adapter is not plugged in today: the remembered one moved up to COM 1.
    QTest::newRow("device moved") << QStringList{"ttyUSB1"} << 2 << "/dev/ttyUSB1" << 1 << "";
    QTest::newRow("only a number remembered") << QStringList{"ttyUSB0"} << 5 << "" << 5 << "";
    // Gone, and nothing else under its number: the number stays, with nothing behind it.
    QTest::newRow("device gone: its number") << QStringList{"ttyUSB0"} << 5 << "/dev/ttyUSB7" << 5
                                             << gone.arg(5);
    // Gone, and another device under its number: not that one, the first free number.
    QTest::newRow("device gone, another in its place")
        << QStringList{"ttyUSB0", "ttyUSB1"} << 2 << "/dev/ttyUSB7" << 4 << gone.arg(2);
    // "sim" leads to the modem's current number, COM 3 after the two devices, whatever number was
    // remembered.
    QTest::newRow("simulated modem") << QStringList{"ttyUSB0", "ttyS0"} << 1 << "sim" << 3 << "";
}

void TestPortMap::startPort() {
    QFETCH(QStringList, devices);
    QFETCH(int, number);
    QFETCH(QString, device);
    QList<SerialDeviceInfo> infos;
    for (const QString& d : devices)
        infos << ::device(d);
    RadioModem modem;
    const PortMap map = PortMap::Build(infos, {}, &modem);
    const StartPort start = StartComPort(map, number, device);
    QTEST(start.number, "start");
    QTEST(start.note, "note");
}

QTEST_GUILESS_MAIN(TestPortMap)
#include "tst_portmap.moc"
