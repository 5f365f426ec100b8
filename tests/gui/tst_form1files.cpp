// The file commands of the main window: open, save and save as with every message box
// they show, the active file in the caption, and what each leaves in the configuration.

#include "formfixture.h"

#include "files/rmnfile.h"
#include "shell/remembered.h"

#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

using namespace knet7;

namespace {

const QString kData = QStringLiteral(KNET7_TEST_DATA_DIR);
const QString kCaption = QStringLiteral("K-NET-7 Setup          Active file: ");

using Box = ScriptedDialogs::Box;

QList<QStringList> boxesOf(const ScriptedDialogs& d) {
    QList<QStringList> list;
    for (const Box& b : d.boxes)
        list << QStringList{b.text, QString::number(b.style), b.title};
    return list;
}

RmnRecord recordOf(const QString& path) {
    const RmnOpenResult r = OpenRmnFile(path);
    if (!r.ok())
        qWarning("cannot read %s", qPrintable(path));
    return r.record;
}

// A file of the test data, copied where the test may change it.
QString copyOf(const QTemporaryDir& dir, const QString& name) {
    const QString path = dir.filePath(name);
    QFile::remove(path);
    QFile::copy(kData + QLatin1Char('/') + name, path);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return path;
}

bool actionEnabled(FormFixture& fx, const char* name) {
    return fx.child<QAction>(name)->isEnabled();
}

} // namespace

class TestForm1Files : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void openLoadsTheFile();
    void openRefusals_data();
    void openRefusals();
    void fileOfTheCommandLineOpensAsFileOpen_data();
    void fileOfTheCommandLineOpensAsFileOpen();
    void programOpensTheFileItIsStartedWith();
    void programTakesOneFileAtMost();
    void cancelledDialogsDoNothing();
    void saveAsWritesTheRecord_data();
    void saveAsWritesTheRecord();
    void overwriteQuestion();
    void saveOverwritesTheActiveFile();
    void threeFailedSaves();
    void valuesBeyondTheEntryLimitsSurviveGathering();
    void ctrlSWithoutAFileSavesAs();
    void captionMarksUnsavedChanges();
};

void TestForm1Files::openLoadsTheFile() {
    FormFixture fx;
    Form1& f = *fx.form;
    QTemporaryDir dir;
    const QString path = copyOf(dir, QStringLiteral("modbus_master.rmn"));
    const RmnRecord record = recordOf(path);
    fx.dialogs.fileNames = {path};

    fx.child<QAction>("open")->trigger();
    QCOMPARE(fx.dialogs.fileDialogs, QStringList{"open"});
    QVERIFY(fx.dialogs.boxes.empty());
    QCOMPARE(fx.config.dataFileName, path);
    QCOMPARE(f.windowTitle(), kCaption + QStringLiteral("modbus_master.rmn[*]"));
    QCOMPARE(fx.config.comPortNumber, int(record.comPortNumber));
    QVERIFY(fx.config.paramBlock == record.paramBlock);
    QVERIFY(fx.config.routingTable == record.routingTable);
    QVERIFY(fx.config.configLoaded);
    QVERIFY(!fx.config.IsConfigChanged()); // leaving at once asks nothing
    QVERIFY(actionEnabled(fx, "save"));
    QVERIFY(actionEnabled(fx, "saveas"));
}

void TestForm1Files::openRefusals_data() {
    QTest::addColumn<QString>("file");       // name under the test's folder
    QTest::addColumn<QStringList>("box");    // text, style, title
    QTest::addColumn<bool>("becomesActive"); // the name goes into the caption
    QTest::addColumn<bool>("saveAfter");     // `save` after the refusal (it was enabled)

    QTest::newRow("wrong extension")
        << "notes.txt" << QStringList{"Unknow Extension", "16", "File Error"} << false << true;
    QTest::newRow("bad marker") << "bad_marker.rmn"
                                << QStringList{"Bad data file format", "0", "Data File Error"}
                                << true << false;
    // A file that cannot be read does not become the active file: Save still writes
    // to the good one.
    QTest::newRow("missing file") << "missing.rmn"
                                  << QStringList{"No such file or directory", "0",
                                                 "No such file or directory"}
                                  << false << true;
}

void TestForm1Files::openRefusals() {
    QFETCH(QString, file);
    QFETCH(QStringList, box);
    QFETCH(bool, becomesActive);
    QFETCH(bool, saveAfter);
    FormFixture fx;
    Form1& f = *fx.form;
    QTemporaryDir dir;
    // A good file first: `save` is enabled and the image holds its configuration.
    const QString good = copyOf(dir, QStringLiteral("modbus_master.rmn"));
    fx.dialogs.fileNames = {good};
    fx.child<QAction>("open")->trigger();
    const ParamBlock blockBefore = fx.config.paramBlock;
    const RoutingTable tableBefore = fx.config.routingTable;
    QVERIFY(actionEnabled(fx, "save"));

    QString path = dir.filePath(file);
    if (file == QLatin1String("bad_marker.rmn"))
        path = copyOf(dir, file);
    if (file == QLatin1String("notes.txt")) {
        QFile notes(path);
        QVERIFY(notes.open(QIODevice::WriteOnly));
        notes.write("not a configuration");
    }
    fx.dialogs.fileNames = {path};
    fx.child<QAction>("open")->trigger();

    QCOMPARE(boxesOf(fx.dialogs), QList<QStringList>{box});
    QVERIFY(fx.config.paramBlock == blockBefore);
    QVERIFY(fx.config.routingTable == tableBefore);
    QCOMPARE(actionEnabled(fx, "save"), saveAfter);
    const QString active = becomesActive ? path : good;
    QCOMPARE(fx.config.dataFileName, active);
    QCOMPARE(f.windowTitle(), kCaption + QFileInfo(active).fileName() + QStringLiteral("[*]"));
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("missing.rmn")))); // nothing created
    if (file == QLatin1String("notes.txt")) {
        // A Save now writes the configuration file, not over the refused one.
        fx.child<QAction>("save")->trigger();
        QFile notes(path);
        QVERIFY(notes.open(QIODevice::ReadOnly));
        QCOMPARE(notes.readAll(), QByteArray("not a configuration"));
    }
}

// The file the program is started with (a double-click on a .rmn file) takes the way a
// file chosen in File > Open takes: the same configuration, caption and messages.
void TestForm1Files::fileOfTheCommandLineOpensAsFileOpen_data() {
    QTest::addColumn<QString>("file");
    QTest::newRow("configuration") << "modbus_master.rmn";
    QTest::newRow("wrong extension") << "notes.txt";
    QTest::newRow("bad marker") << "bad_marker.rmn";
    QTest::newRow("missing file") << "missing.rmn";
}

void TestForm1Files::fileOfTheCommandLineOpensAsFileOpen() {
    QFETCH(QString, file);
    QTemporaryDir dir;
    QString path = dir.filePath(file);
    if (file.endsWith(QLatin1String(".rmn")) && file != QLatin1String("missing.rmn"))
        path = copyOf(dir, file);
    if (file == QLatin1String("notes.txt")) {
        QFile notes(path);
        QVERIFY(notes.open(QIODevice::WriteOnly));
        notes.write("not a configuration");
    }
    FormFixture menu;
    menu.dialogs.fileNames = {path};
    menu.child<QAction>("open")->trigger();
    FormFixture started;
    started.form->openFromCommandLine(path);

    QVERIFY(started.dialogs.fileDialogs.isEmpty()); // the file is named: no dialog
    QCOMPARE(boxesOf(started.dialogs), boxesOf(menu.dialogs));
    QCOMPARE(started.config.dataFileName, menu.config.dataFileName);
    QCOMPARE(started.form->windowTitle(), menu.form->windowTitle());
    QVERIFY(started.config.paramBlock == menu.config.paramBlock);
    QVERIFY(started.config.routingTable == menu.config.routingTable);
    QCOMPARE(started.config.comPortNumber, menu.config.comPortNumber);
    QCOMPARE(started.config.configLoaded, menu.config.configLoaded);
    QCOMPARE(actionEnabled(started, "save"), actionEnabled(menu, "save"));
    QCOMPARE(started.config.configLoaded, file == QLatin1String("modbus_master.rmn"));
}

namespace {

// The installed program's environment in `home`: its settings and single-instance lock
// there, no display, and an end once the window is painted.
QProcessEnvironment programEnvironment(const QTemporaryDir& home) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("KNET7_EXIT_AFTER_FIRST_PAINT"), QStringLiteral("1"));
    return env;
}

const QString kConfigurator = QStringLiteral(KNET7_BINARY_DIR "/src/knet7-configurator");

} // namespace

// knet7-configurator FILE.rmn: the window starts with the file open; the file is then the
// newest of the recent files it keeps.
void TestForm1Files::programOpensTheFileItIsStartedWith() {
    QTemporaryDir home;
    const QString path = copyOf(home, QStringLiteral("radiomodem_slave.rmn"));
    QProcess program;
    program.setProcessEnvironment(programEnvironment(home));
    program.start(kConfigurator, {path});
    QVERIFY(program.waitForFinished(60000));
    QVERIFY2(program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0,
             program.readAllStandardError().constData());
    QSettings settings(home.filePath(QStringLiteral("config/knet7/knet7-configurator.conf")),
                       QSettings::IniFormat);
    QCOMPARE(ReadRemembered(settings).recentFiles, QStringList{path});
}

void TestForm1Files::programTakesOneFileAtMost() {
    QTemporaryDir home;
    QProcess program;
    program.setProcessEnvironment(programEnvironment(home));
    program.start(kConfigurator, {home.filePath(QStringLiteral("a.rmn")),
                                  home.filePath(QStringLiteral("b.rmn"))});
    QVERIFY(program.waitForFinished(60000));
    QCOMPARE(program.exitCode(), 2);
    QVERIFY2(program.readAllStandardError().contains("one .rmn file at most"),
             "no word of the second file");
}

void TestForm1Files::cancelledDialogsDoNothing() {
    FormFixture fx;
    Form1& f = *fx.form;
    fx.child<QAction>("open")->trigger(); // the dialog returns "": cancelled
    QVERIFY(fx.dialogs.boxes.empty());
    QCOMPARE(f.windowTitle(), QStringLiteral("K-NET-7 Setup[*]"));
    QVERIFY(!actionEnabled(fx, "save"));

    QTemporaryDir dir;
    const QString good = copyOf(dir, QStringLiteral("modbus_master.rmn"));
    fx.dialogs.fileNames = {good};
    fx.child<QAction>("open")->trigger();
    fx.child<QAction>("saveas")->trigger(); // cancelled again
    QCOMPARE(fx.dialogs.fileDialogs, (QStringList{"open", "open", "save"}));
    QVERIFY(fx.dialogs.boxes.empty());
    QCOMPARE(fx.config.dataFileName, good);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"modbus_master.rmn"});
}

void TestForm1Files::saveAsWritesTheRecord_data() {
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("saved");
    QTest::newRow("with extension") << "unit.rmn"
                                    << "unit.rmn";
    QTest::newRow("without extension") << "unit"
                                       << "unit.rmn";
    QTest::newRow("extension in capitals") << "UNIT.RMN"
                                           << "UNIT.RMN";
    QTest::newRow("other extension") << "unit.cfg"
                                     << "unit.cfg.rmn";
}

void TestForm1Files::saveAsWritesTheRecord() {
    QFETCH(QString, chosen);
    QFETCH(QString, saved);
    FormFixture fx;
    Form1& f = *fx.form;
    QTemporaryDir dir;
    fx.config.comPortNumber = 3;
    fx.config.routingTable.setField(0, 0, 17);
    QVERIFY(fx.config.IsConfigChanged());
    fx.child<QAction>("saveas")->setEnabled(true); // as after a read
    fx.dialogs.fileNames = {dir.filePath(chosen)};

    fx.child<QAction>("saveas")->trigger();
    const QString path = dir.filePath(saved);
    QVERIFY(fx.dialogs.boxes.empty());
    QCOMPARE(fx.config.dataFileName, path);
    QCOMPARE(f.windowTitle(), kCaption + saved + QStringLiteral("[*]"));
    QVERIFY(actionEnabled(fx, "save"));
    QVERIFY(!fx.config.IsConfigChanged()); // the saved state is the reference

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QCOMPARE(bytes.size(), 2893);
    QVERIFY(bytes.startsWith("_2rMnFoRmAt2"));
    QCOMPARE(int(bytes[12]), 3);
    QCOMPARE(int(bytes[87]), 17);
    QCOMPARE(int(bytes[2892]), 0);
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(fx.config.paramBlock.data()), 74),
             bytes.mid(13, 74));
    // A new file is the user's alone.
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                      QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    QCOMPARE(file.permissions() & others, QFile::Permissions());
}

void TestForm1Files::overwriteQuestion() {
    FormFixture fx;
    QTemporaryDir dir;
    const QString existing = copyOf(dir, QStringLiteral("modbus_master.rmn"));
    const QByteArray before = [&] {
        QFile in(existing);
        in.open(QIODevice::ReadOnly);
        return in.readAll();
    }();
    const QString other = dir.filePath(QStringLiteral("other.rmn"));
    const QStringList question{"File Already Existing, OVERWRITE ?", "276", "File Overwrite"};
    fx.child<QAction>("saveas")->setEnabled(true);

    // No: the dialog comes again; the existing file is left alone.
    fx.dialogs.fileNames = {existing, other};
    fx.dialogs.answers = {Answer::No};
    fx.child<QAction>("saveas")->trigger();
    QCOMPARE(boxesOf(fx.dialogs), QList<QStringList>{question});
    QCOMPARE(fx.dialogs.fileDialogs, (QStringList{"save", "save"}));
    QCOMPARE(fx.config.dataFileName, other);
    QVERIFY(QFile::exists(other));
    QFile in(existing);
    QVERIFY(in.open(QIODevice::ReadOnly));
    QCOMPARE(in.readAll(), before);
    in.close();

    // The name typed without its extension names the existing file too: asked as well;
    // No and then Cancel leave the active file as it was.
    fx.dialogs.boxes.clear();
    fx.dialogs.fileNames = {dir.filePath(QStringLiteral("modbus_master"))};
    fx.dialogs.answers = {Answer::No};
    fx.child<QAction>("saveas")->trigger();
    QCOMPARE(boxesOf(fx.dialogs), QList<QStringList>{question});
    QCOMPARE(fx.config.dataFileName, other);

    // Yes: replaced.
    fx.dialogs.boxes.clear();
    fx.dialogs.fileNames = {existing};
    fx.dialogs.answers = {Answer::Yes};
    fx.child<QAction>("saveas")->trigger();
    QCOMPARE(boxesOf(fx.dialogs), QList<QStringList>{question});
    QCOMPARE(fx.config.dataFileName, existing);
    QVERIFY(recordOf(existing) == RecordFromConfiguration(fx.config));
}

void TestForm1Files::saveOverwritesTheActiveFile() {
    FormFixture fx;
    QTemporaryDir dir;
    const QString path = copyOf(dir, QStringLiteral("modbus_master.rmn"));
    fx.dialogs.fileNames = {path};
    fx.child<QAction>("open")->trigger();
    fx.config.routingTable.setField(2, 10, 99);
    QVERIFY(fx.config.IsConfigChanged());

    fx.child<QAction>("save")->trigger();
    QCOMPARE(fx.dialogs.fileDialogs, QStringList{"open"}); // no dialog for save
    QVERIFY(fx.dialogs.boxes.empty());
    QCOMPARE(recordOf(path).routingTable.field(2, 10), quint8(99));
    QVERIFY(!fx.config.IsConfigChanged());
}

void TestForm1Files::threeFailedSaves() {
    FormFixture fx;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("gone/unit.rmn")); // no such folder
    fx.config.comPortNumber = 2;
    fx.child<QAction>("saveas")->setEnabled(true);
    fx.dialogs.fileNames = {path};

    fx.child<QAction>("saveas")->trigger();
    QCOMPARE(fx.dialogs.boxes.size(), size_t(3));
    for (const Box& b : fx.dialogs.boxes) {
        QVERIFY(!b.title.isEmpty());
        QCOMPARE(b.text, b.title + QStringLiteral(".  Protected disk ?"));
        QCOMPARE(b.style, 0);
    }
    QCOMPARE(fx.dialogs.boxes[0].title, QStringLiteral("No such file or directory"));
    QVERIFY(!QFile::exists(path));
    // No new reference: leaving still reports the change.
    QVERIFY(fx.config.IsConfigChanged());
    QCOMPARE(fx.config.dataFileName, path);
}

// A unit or a file may hold more than a technician may type (20 units, 120 registers, a
// boot time of 250): gathering keeps those values, so leaving right after opening asks
// nothing and a write or save sends them unchanged.
void TestForm1Files::valuesBeyondTheEntryLimitsSurviveGathering() {
    FormFixture fx;
    QTemporaryDir dir;
    RmnRecord record = recordOf(copyOf(dir, QStringLiteral("modbus_master.rmn")));
    ConfigModel m;
    UnpackParamBlock(record.paramBlock, m);
    m.OperatingMode = code(Mode::LowEnergy);
    m.IsMaster = true;
    m.NumUnits = 20;
    m.EtxtNodeAddr = 7;
    m.Quantity = 120;
    m.BootTime = 250;
    PackParamBlock(m, record.paramBlock);
    const QString path = dir.filePath(QStringLiteral("big.rmn"));
    QVERIFY(SaveRmnFile(path, record).ok);

    fx.dialogs.fileNames = {path};
    fx.child<QAction>("open")->trigger();
    QCOMPARE(fx.box("P1_NumUnit")->text(), QStringLiteral("20"));
    fx.form->GatherFields();
    PackParamBlock(fx.config.model, fx.config.paramBlock);
    QVERIFY(!fx.config.IsConfigChanged());
    QCOMPARE(int(fx.config.model.NumUnits), 20);
    QCOMPARE(int(fx.config.model.Quantity), 120);
    QCOMPARE(int(fx.config.model.BootTime), 250);
    fx.child<QPushButton>("Uscita")->click();
    QVERIFY(fx.dialogs.boxes.empty());
}

// Ctrl+S where Save is not offered yet acts as Save As; with a file it is Save.
void TestForm1Files::ctrlSWithoutAFileSavesAs() {
    FormFixture fx;
    QTemporaryDir dir;
    const auto ctrlS = [&] { QTest::keyClick(fx.form.get(), Qt::Key_S, Qt::ControlModifier); };
    // Nothing to save yet: nothing is asked.
    ctrlS();
    QVERIFY(fx.dialogs.fileDialogs.isEmpty());
    // A mode chosen is a configuration without a file: Ctrl+S asks for a name.
    QTest::mouseClick(fx.child<QPushButton>("P1_Radiomodem"), Qt::LeftButton);
    QVERIFY(!actionEnabled(fx, "save"));
    QVERIFY(actionEnabled(fx, "saveas"));
    const QString path = dir.filePath(QStringLiteral("unit.rmn"));
    fx.dialogs.fileNames = {path};
    ctrlS();
    QCOMPARE(fx.dialogs.fileDialogs, QStringList{"save"});
    QCOMPARE(fx.config.dataFileName, path);
    QVERIFY(QFile::exists(path));
    QVERIFY(actionEnabled(fx, "save"));
    // Now Save itself: written again without a dialog.
    QFile::remove(path);
    ctrlS();
    QCOMPARE(fx.dialogs.fileDialogs, QStringList{"save"});
    QVERIFY(QFile::exists(path));
}

// The caption marks a configuration that differs from what was last opened, read or
// saved, and no other.
void TestForm1Files::captionMarksUnsavedChanges() {
    FormFixture fx;
    Form1& f = *fx.form;
    QTemporaryDir dir;
    QVERIFY(f.windowTitle().contains(QLatin1String("[*]")));
    QVERIFY(!f.isWindowModified());
    fx.dialogs.fileNames = {copyOf(dir, QStringLiteral("modbus_master.rmn"))};
    fx.child<QAction>("open")->trigger();
    QVERIFY(f.windowTitle().endsWith(QLatin1String("modbus_master.rmn[*]")));
    QVERIFY(!f.isWindowModified());
    // An action that changes the configuration, then its undo.
    QTest::mouseClick(fx.child<QPushButton>("LoadDef"), Qt::LeftButton);
    QVERIFY(f.isWindowModified());
    fx.child<QAction>("undo")->trigger();
    QVERIFY(!f.isWindowModified());
    // Typing into a field marks it at once.
    QLineEdit* own = fx.box("P2_ItsAddr");
    fx.showPageOf(own);
    own->setFocus();
    own->selectAll();
    QTest::keyClicks(own, QStringLiteral("9"));
    QVERIFY(f.isWindowModified());
    // Saved: the mark goes.
    fx.child<QAction>("save")->trigger();
    QVERIFY(fx.dialogs.boxes.empty());
    QVERIFY(!f.isWindowModified());
}

QTEST_MAIN(TestForm1Files)
#include "tst_form1files.moc"
