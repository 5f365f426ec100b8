// Leaving the program: the exit buttons, the menu item and closing the window compare the
// configuration with the last read, opened or saved one and offer to save a change.

#include "simulatedlink.h"

#include "files/rmnfile.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace knet7;

namespace {

const QString kData = QStringLiteral(KNET7_TEST_DATA_DIR);
const QStringList kQuestion{"Configuration has changed. Save to File ?", "307",
                            "Change in configuration data"};

QList<QStringList> boxesOf(const ScriptedDialogs& d) {
    QList<QStringList> list;
    for (const auto& b : d.boxes)
        list << QStringList{b.text, QString::number(b.style), b.title};
    return list;
}

QString copyOf(const QString& dir, const QString& name) {
    const QString path = QDir(dir).filePath(name);
    QFile::copy(kData + QLatin1Char('/') + name, path);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return path;
}

// Leaves the way `how` names: a button, the menu item or the window's close box.
void leave(SimulatedLink& link, const QString& how) {
    if (how == QLatin1String("exit")) {
        link.fx.child<QAction>("exit")->trigger();
    } else if (how == QLatin1String("close")) {
        link.form().close();
    } else {
        if (how == QLatin1String("Uscita2")) {
            link.fx.config.configLoaded = true;
            link.fx.child<QTabWidget>("SSTab1")->setTabEnabled(1, true); // as after a read
            link.fx.child<QTabWidget>("SSTab1")->setCurrentIndex(1);
        }
        QTest::mouseClick(link.button(qPrintable(how)), Qt::LeftButton);
    }
}

} // namespace

class TestForm1Exit : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void leavingUnchangedAsksNothing_data();
    void leavingUnchangedAsksNothing();
    void anotherPortIsAChange();
    void yesSavesToTheOpenedFileWithoutADialog();
    void yesWithoutAFileAsksForOne();
    void failedSaveIsReportedAndTheWindowStays();
    void modeChosenThenYesAsksForAFile();
    void readCounterIsAChange();
};

void TestForm1Exit::initTestCase() {
    // Each test closes its window; the test program itself goes on.
    QApplication::setQuitOnLastWindowClosed(false);
}

void TestForm1Exit::leavingUnchangedAsksNothing_data() {
    QTest::addColumn<QString>("how");
    for (const char* how : {"Uscita", "Uscita2", "exit", "close"})
        QTest::newRow(how) << how;
}

void TestForm1Exit::leavingUnchangedAsksNothing() {
    QFETCH(QString, how);
    SimulatedLink link;
    QVERIFY(link.turnOn());
    leave(link, how);
    QVERIFY(link.fx.dialogs.boxes.empty());
    QVERIFY(link.fx.dialogs.fileDialogs.isEmpty());
    QVERIFY(!link.form().isVisible());
    QVERIFY(!link.port().PortOpen()); // the port is closed on the way out
}

void TestForm1Exit::anotherPortIsAChange() {
    SimulatedLink link;
    link.fx.dialogs.onWindow = [](QDialog& selector) {
        selector.findChild<QListWidget*>(QStringLiteral("List1"))->setCurrentRow(1);
        QTest::mouseClick(selector.findChild<QPushButton*>(QStringLiteral("SelComOk")),
                          Qt::LeftButton);
        return selector.result();
    };
    link.fx.child<QAction>("configport")->trigger();
    QCOMPARE(link.fx.config.comPortNumber, 2);

    link.fx.dialogs.answers = {Answer::No};
    leave(link, QStringLiteral("Uscita"));
    // Asked once (closing the window does not ask again); No ends without saving.
    QCOMPARE(boxesOf(link.fx.dialogs), QList<QStringList>{kQuestion});
    // The details name the port, which a save keeps in the file, and what Yes would do.
    QCOMPARE(link.fx.dialogs.boxes[0].details,
             QStringLiteral("Serial port\n  COM 1 -> COM 2\nYes saves these to a file you name."));
    QVERIFY(link.fx.dialogs.fileDialogs.isEmpty());
    QVERIFY(!link.form().isVisible());
}

void TestForm1Exit::yesSavesToTheOpenedFileWithoutADialog() {
    QTemporaryDir dir;
    const QString path = copyOf(dir.path(), QStringLiteral("modbus_master.rmn"));
    SimulatedLink link;
    Form1& f = link.form();
    link.fx.dialogs.fileNames = {path};
    link.fx.child<QAction>("open")->trigger();
    // A route changed, as the route editor does.
    link.fx.config.routingTable.setField(0, 1, 0x42);

    link.fx.dialogs.answers = {Answer::Yes};
    leave(link, QStringLiteral("close"));
    QCOMPARE(boxesOf(link.fx.dialogs), QList<QStringList>{kQuestion});
    QCOMPARE(link.fx.dialogs.fileDialogs, QStringList{"open"});
    const RmnOpenResult saved = OpenRmnFile(path);
    QVERIFY(saved.ok());
    QCOMPARE(saved.record.routingTable.field(0, 1), quint8(0x42));
    QVERIFY(!f.isVisible());
}

void TestForm1Exit::yesWithoutAFileAsksForOne() {
    QTemporaryDir dir;
    SimulatedLink link;
    Form1& f = link.form();
    link.fx.config.routingTable.setField(0, 0, 1); // a change, nothing opened or saved yet
    const QString path = dir.filePath(QStringLiteral("new-unit"));
    link.fx.dialogs.fileNames = {path};
    link.fx.dialogs.answers = {Answer::Yes};

    leave(link, QStringLiteral("exit"));
    QCOMPARE(boxesOf(link.fx.dialogs), QList<QStringList>{kQuestion});
    QCOMPARE(link.fx.dialogs.fileDialogs, QStringList{"save"});
    QVERIFY(OpenRmnFile(path + QStringLiteral(".rmn")).ok());
    QVERIFY(!f.isVisible());
}

void TestForm1Exit::failedSaveIsReportedAndTheWindowStays() {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("stick"));
    QVERIFY(QDir().mkpath(folder));
    const QString path = copyOf(folder, QStringLiteral("modbus_master.rmn"));
    SimulatedLink link;
    Form1& f = link.form();
    link.fx.dialogs.fileNames = {path};
    link.fx.child<QAction>("open")->trigger();
    link.fx.config.comPortNumber = 5;
    QVERIFY(QDir(folder).removeRecursively()); // the memory stick is gone

    link.fx.dialogs.answers = {Answer::Yes};
    leave(link, QStringLiteral("Uscita"));
    QCOMPARE(link.fx.dialogs.boxes.size(), size_t(4));
    QCOMPARE(boxesOf(link.fx.dialogs).first(), kQuestion);
    for (size_t i = 1; i < 4; ++i)
        QVERIFY(link.fx.dialogs.boxes[i].text.endsWith(QLatin1String(".  Protected disk ?")));
    // Nothing was saved: the window stays, with the configuration as it was edited.
    QVERIFY(f.isVisible());
    QCOMPARE(link.fx.config.comPortNumber, 5);
}

void TestForm1Exit::modeChosenThenYesAsksForAFile() {
    QTemporaryDir dir;
    SimulatedLink link;
    Form1& f = link.form();
    QTest::mouseClick(link.button("P1_Radiomodem"), Qt::LeftButton);
    QVERIFY(link.fx.config.configLoaded); // a mode chosen is a configuration begun
    QVERIFY(!link.fx.child<QAction>("save")->isEnabled());
    const QString path = dir.filePath(QStringLiteral("begun.rmn"));
    link.fx.dialogs.fileNames = {path};
    link.fx.dialogs.answers = {Answer::Yes};

    leave(link, QStringLiteral("Uscita"));
    QCOMPARE(boxesOf(link.fx.dialogs), QList<QStringList>{kQuestion});
    QCOMPARE(link.fx.dialogs.fileDialogs, QStringList{"save"});
    const RmnOpenResult saved = OpenRmnFile(path);
    QVERIFY(saved.ok());
    ConfigModel model;
    UnpackParamBlock(saved.record.paramBlock, model);
    QCOMPARE(model.OperatingMode, quint8(3));
    QVERIFY(!f.isVisible());
}

void TestForm1Exit::readCounterIsAChange() {
    // The counter travels from the modem but is packed as 0: after a read of a unit whose
    // counter is not 0, leaving asks although nothing was edited.
    SimulatedLink link;
    ParamBlock block = DefaultModemParamBlock();
    block[32] = 0xD2; // the counter (bytes 32..35) as the unit reports it: 1234
    block[33] = 0x04;
    link.modem.setImage(block, GeneratedRoutingTable(3));
    QVERIFY(link.turnOn());
    QVERIFY(link.read());
    QCOMPARE(link.errorLine(), QStringLiteral("Configuration successfully read"));

    leave(link, QStringLiteral("Uscita"));
    QCOMPARE(boxesOf(link.fx.dialogs), QList<QStringList>{kQuestion});
}

QTEST_MAIN(TestForm1Exit)
#include "tst_form1exit.moc"
