// File > Open, Save and Save as of the main window on what is no regular file and on a
// full disk: each ends at once with the system's reason, the configuration shown stays,
// nothing on disk is lost or replaced, and a failed save takes no new reference.

#include "formfixture.h"
#include "unusablepaths.h"

#include "files/rmnfile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace knet7;

namespace {

const QString kMaster = QStringLiteral(KNET7_TEST_DATA_DIR "/modbus_master.rmn");
const QString kCaption = QStringLiteral("K-NET-7 Setup          Active file: ");

QList<QStringList> boxesOf(const ScriptedDialogs& d) {
    QList<QStringList> list;
    for (const ScriptedDialogs::Box& b : d.boxes)
        list << QStringList{b.text, QString::number(b.style), b.title};
    return list;
}

// The three attempts of a failed save, each reported.
QList<QStringList> threeSaveFailures(const QString& reason) {
    const QStringList box{reason + QStringLiteral(".  Protected disk ?"), QStringLiteral("0"),
                          reason};
    return {box, box, box};
}

} // namespace

class TestForm1FileFaults : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void openAndSaveWhatIsNoFile_data();
    void openAndSaveWhatIsNoFile();
    void saveOnAFullDisk_data();
    void saveOnAFullDisk();
};

void TestForm1FileFaults::openAndSaveWhatIsNoFile_data() {
    QTest::addColumn<Special>("special");
    QTest::newRow("FIFO") << Special::Fifo;
    QTest::newRow("folder") << Special::Folder;
    QTest::newRow("link to /dev/zero") << Special::LinkToZero;
    QTest::newRow("device node") << Special::DeviceNode;
}

void TestForm1FileFaults::openAndSaveWhatIsNoFile() {
    QFETCH(Special, special);
    const QString reason = reasonFor(special);
    FormFixture fx;
    Form1& f = *fx.form;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("unit.rmn"));
    QVERIFY(makeSpecial(special, path));
    fx.config.routingTable.setField(0, NodeAddressField, 9);
    const Configuration before = fx.config;

    // Open, the edit discarded at the question: the system's reason as text and title;
    // nothing is loaded.
    fx.dialogs.fileNames = {path};
    fx.dialogs.answers = {Answer::No};
    fx.child<QAction>("open")->trigger();
    QCOMPARE(boxesOf(fx.dialogs).size(), 2);
    QCOMPARE(boxesOf(fx.dialogs).at(1), (QStringList{reason, "0", reason}));
    QVERIFY(fx.config.paramBlock == before.paramBlock);
    QVERIFY(fx.config.routingTable == before.routingTable);
    // What cannot be read does not become the active file.
    QCOMPARE(f.windowTitle(), QStringLiteral("K-NET-7 Setup[*]"));
    QVERIFY(fx.config.dataFileName.isEmpty());

    // Save as that name: after the overwrite question, refused three times, and what is
    // there stays.
    fx.dialogs.boxes.clear();
    fx.dialogs.fileNames = {path};
    fx.dialogs.answers = {Answer::Yes};
    fx.child<QAction>("saveas")->setEnabled(true);
    fx.child<QAction>("saveas")->trigger();
    QList<QStringList> expected{
        {"File Already Existing, OVERWRITE ?", QString::number(StyleYesNo | StyleCritical |
                                                               StyleDefaultButton2),
         "File Overwrite"}};
    expected += threeSaveFailures(reason);
    QCOMPARE(boxesOf(fx.dialogs), expected);
    QVERIFY(isOfKind(path, kindOf(special)));
    QVERIFY(fx.config.IsConfigChanged());
}

void TestForm1FileFaults::saveOnAFullDisk_data() {
    QTest::addColumn<bool>("existing"); // Save over the active file, or Save as a new one
    QTest::newRow("Save over the active file") << true;
    QTest::newRow("Save as a new file") << false;
}

void TestForm1FileFaults::saveOnAFullDisk() {
    QFETCH(bool, existing);
    FullFolder full;
    QVERIFY(full.isValid());
    qInfo("a full disk made with %s", qPrintable(full.method()));
    const QString path = full.filePath(QStringLiteral("unit.rmn"));
    FormFixture fx;
    if (existing) {
        QVERIFY(QFile::copy(kMaster, path));
        fx.dialogs.fileNames = {path};
        fx.child<QAction>("open")->trigger();
        QVERIFY(fx.dialogs.boxes.empty());
    }
    QVERIFY(full.fill());
    fx.config.routingTable.setField(2, TargetField, 99);
    QVERIFY(fx.config.IsConfigChanged());

    {
        const FullFolder::Scope limited = full.limitHere();
        if (existing) {
            fx.child<QAction>("save")->trigger();
        } else {
            fx.child<QAction>("saveas")->setEnabled(true); // as after a read
            fx.dialogs.fileNames = {path};
            fx.child<QAction>("saveas")->trigger();
        }
    }
    QCOMPARE(boxesOf(fx.dialogs), threeSaveFailures(full.reason()));
    // No new reference: leaving still offers to save.
    QVERIFY(fx.config.IsConfigChanged());
    QCOMPARE(fx.config.dataFileName, path);
    if (existing) {
        QCOMPARE(full.files(), QStringList{QStringLiteral("unit.rmn")});
        QCOMPARE(readAll(path), readAll(kMaster));
    } else {
        QCOMPARE(full.files(), QStringList()); // no empty file left
    }
}

QTEST_MAIN(TestForm1FileFaults)
#include "tst_form1filefaults.moc"
