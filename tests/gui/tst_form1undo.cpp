// Edit > Undo and Redo: every action that changes the configuration in one step is taken
// back to the exact bytes it started from, under its own name, and made again.

#include "simulatedlink.h"

#include "app/routingfilecommands.h"
#include "files/rmnfile.h"
#include "model/confighistory.h"

#include <QCheckBox>
#include <QListWidget>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace knet7;

namespace {

// Folder of the checked-in test files. Each test in this file opens modbus_master.rmn from it, so
// every step is measured against the bytes of that file.
const QString kData = QStringLiteral(KNET7_TEST_DATA_DIR);

using Action = std::function<void(SimulatedLink&)>;
// What the window shows of the part of the configuration an action changes.
using Shown = std::function<QString(SimulatedLink&)>;

// The route editor on node 7 (P2_TargetAddr of the opened Modbus master), played by `play`.
void onRouteEditor(SimulatedLink& link, std::function<int(QDialog&)> play) {
    // The dialog hook is set before the double-click because the double-click is what opens the
    // route editor, and the fixture plays `play` on whatever window appears. The page holding
    // P2_TargetAddr is shown first so the box can take the click. processEvents lets the editor's
    // results reach the form before the caller compares states.
    link.fx.dialogs.onWindow = std::move(play);
    link.fx.showPageOf(link.fx.box("P2_TargetAddr"));
    QTest::mouseDClick(link.fx.box("P2_TargetAddr"), Qt::LeftButton);
    QApplication::processEvents();
}

// The configuration as the form holds it (what a save would write).
ConfigurationState formState(SimulatedLink& link) {
    // PackParamBlock writes into a copy of the block, not into config.paramBlock. This reads what
    // a save would write without turning pending field edits into the image that imageState
    // reports. Only the model is refreshed, through GatherFields.
    const ParamBlock block = link.fx.config.paramBlock;
    link.form().GatherFields();
    ParamBlock packed = block;
    PackParamBlock(link.fx.config.model, packed);
    return {packed, link.fx.config.routingTable};
}

// The stored image as it stands, with no fields gathered. Comparing it with formState shows
// whether the form and the image agree, as the redo check does with both.
ConfigurationState imageState(SimulatedLink& link) {
    return {link.fx.config.paramBlock, link.fx.config.routingTable};
}

} // namespace

// Each slot builds its own SimulatedLink or ConfigurationHistory, so no history or window state
// carries from one test or data row to the next.
class TestForm1Undo : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Exit and close hide the form. This keeps the application from quitting when that last window
    // closes in the middle of the run.
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
    void undoRedoEachAction_data();
    void undoRedoEachAction();
    void editBeforeAnActionIsItsOwnStep_data();
    void editBeforeAnActionIsItsOwnStep();
    void historyStartsAtARead();
    void historyRules();
};

// Each row pairs an action with the name the Edit menu is expected to show for its step. Rows
// named "Edit ..." are field edits, which only become a step when Undo is chosen, so the test does
// not check their Undo caption straight after the action.
void TestForm1Undo::undoRedoEachAction_data() {
    QTest::addColumn<Action>("action");
    QTest::addColumn<QString>("name");
    QTest::newRow("mode choice") << Action([](SimulatedLink& l) {
        QTest::mouseClick(l.button("P1_Radiomodem"), Qt::LeftButton);
    }) << "Mode Choice";
    QTest::newRow("role") << Action([](SimulatedLink& l) {
        QTest::mouseClick(l.fx.child<QRadioButton>("P1_Slave3"), Qt::LeftButton);
    }) << "Slave";
    QTest::newRow("band") << Action([](SimulatedLink& l) {
        l.fx.child<QAction>("banda_tre")->trigger();
    }) << "Band";
    QTest::newRow("spacing") << Action([](SimulatedLink& l) {
        l.fx.child<QAction>("khz12_5")->trigger();
    }) << "Channel Spacing";
    QTest::newRow("Load Default") << Action([](SimulatedLink& l) {
        QTest::mouseClick(l.button("LoadDef"), Qt::LeftButton);
    }) << "Load Default";
    QTest::newRow("node store") << Action([](SimulatedLink& l) {
        // All of RT_Text_0 is selected before typing, so the stored value is exactly "2" rather
        // than "2" appended to the old text.
        onRouteEditor(l, [](QDialog& w) {
            auto* box = w.findChild<QLineEdit*>(QStringLiteral("RT_Text_0"));
            box->setFocus();
            box->selectAll();
            QTest::keyClicks(box, QStringLiteral("2"));
            QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("RT_OK")), Qt::LeftButton);
            return w.result();
        });
    }) << "Store Route";
    QTest::newRow("node erase") << Action([](SimulatedLink& l) {
        onRouteEditor(l, [](QDialog& w) {
            QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("RT_Erase1")),
                              Qt::LeftButton);
            return w.result();
        });
    }) << "Erase Node";
    // The hook runs for each dialog in turn. In the route editor (RT_Form) it presses
    // RT_EraseMany. In the list that opens next it selects items 0 and 2 and erases both in one
    // step.
    QTest::newRow("multiple erase") << Action([](SimulatedLink& l) {
        onRouteEditor(l, [](QDialog& w) {
            if (w.objectName() == QLatin1String("RT_Form")) {
                QTest::mouseClick(w.findChild<QPushButton*>("RT_EraseMany"), Qt::LeftButton);
                return w.result();
            }
            auto* list = w.findChild<QListWidget*>("EM_List");
            list->item(0)->setSelected(true);
            list->item(2)->setSelected(true);
            QTest::mouseClick(w.findChild<QPushButton*>("EM_Erase"), Qt::LeftButton);
            return w.result();
        });
    }) << "Multiple Erase";
    QTest::newRow("CSV import") << Action([](SimulatedLink& l) {
        // The temporary folder is static so the CSV outlives the lambda until the import reads it.
        // The export runs from a separate Configuration and ScriptedDialogs, so the fixture's own
        // dialog record shows only the import. Row 0 of that table gets node 40 and field 1 set to
        // 6.
        static QTemporaryDir dir;
        Configuration other;
        other.routingTable.setField(0, NodeAddressField, 40);
        other.routingTable.setField(0, 1, 6);
        ScriptedDialogs d;
        const QString path = dir.filePath(QStringLiteral("routes.csv"));
        d.fileNames = {path};
        QVERIFY(RoutingFileCommands(other, d, nullptr).exportRoutingTable());
        l.fx.dialogs.fileNames = {path};
        l.fx.child<QAction>("importroutes")->trigger();
    }) << "Import Routing Table";
    QTest::newRow("field edit") << Action([](SimulatedLink& l) {
        l.fx.showPageOf(l.fx.box("P2_ItsAddr"));
        // Leaving for P2_SafeValue moves focus out of Own Address, which is what commits the typed
        // 77 to the form.
        FormFixture::typeAndLeave(l.fx.box("P2_ItsAddr"), QStringLiteral("77"),
                                  l.fx.box("P2_SafeValue"));
    }) << "Edit OwnAddress";
    QTest::newRow("option") << Action([](SimulatedLink& l) {
        l.fx.showPageOf(l.fx.child<QRadioButton>("P2OptParityE"));
        QTest::mouseClick(l.fx.child<QRadioButton>("P2OptParityE"), Qt::LeftButton);
        // Lets the parity button's toggled signal reach the form before the caller gathers fields.
        QApplication::processEvents();
    }) << "Edit Parity";
}

void TestForm1Undo::undoRedoEachAction() {
    QFETCH(Action, action);
    QFETCH(QString, name);
    SimulatedLink link;
    link.fx.dialogs.fileNames = {kData + QStringLiteral("/modbus_master.rmn")};
    link.fx.child<QAction>("open")->trigger();
    QAction* undo = link.fx.child<QAction>("undo");
    QAction* redo = link.fx.child<QAction>("redo");
    QCOMPARE(undo->shortcut(), QKeySequence(QStringLiteral("Ctrl+Z")));
    QCOMPARE(redo->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+Z")));
    // The image just after the open. Every later undo must return to exactly these bytes.
    const ConfigurationState opened = imageState(link);
    // Right after an open there is nothing to take back; Undo must leave the image unchanged.
    undo->trigger(); // nothing before the open
    QVERIFY(imageState(link) == opened);

    action(link);
    QApplication::processEvents();
    const ConfigurationState after = formState(link);
    // The action has to change the configuration, or the undo and redo checks below would pass
    // without testing anything.
    QVERIFY(!(after == opened));
    // An edit of a field becomes a step when Undo is chosen; an action at once.
    if (!name.startsWith(QLatin1String("Edit")))
        QCOMPARE(undo->text(), QStringLiteral("&Undo ") + name);

    undo->trigger();
    QVERIFY(imageState(link) == opened); // the exact bytes of the file
    QVERIFY2(redo->text().startsWith(QStringLiteral("&Redo ") + name), qPrintable(redo->text()));
    // A second Undo must not go past the open. The image stays the same and Redo stays available.
    undo->trigger(); // no further back than the open
    QVERIFY(imageState(link) == opened);
    QVERIFY(redo->isEnabled());

    // Redo must restore both the stored image and the form to what the action produced. With only
    // one step recorded, nothing is left to redo afterwards.
    redo->trigger();
    QVERIFY(imageState(link) == after);
    QVERIFY(formState(link) == after);
    QVERIFY(!redo->isEnabled());
    undo->trigger();
    QVERIFY(imageState(link) == opened);
    // Leaving after undoing everything: nothing to save.
    QCOMPARE(link.fx.config.IsEditedBeyondCounter(), false);
}

// Own Address typed, then an action before anything recorded the edit: Undo first takes
// the action back and shows the form as it was right before it, the edit included; a
// second Undo takes the edit back.
void TestForm1Undo::editBeforeAnActionIsItsOwnStep_data() {
    QTest::addColumn<Action>("action");
    QTest::addColumn<QString>("name");
    QTest::addColumn<Shown>("shown");
    // Builds a Shown that lists the checked actions among `items`, joined by commas. After khz12_5
    // is triggered it returns "khz12_5". The initializer_list is copied into a QList because its
    // backing array does not outlive the call, while the lambda runs later.
    auto checkedOf = [](std::initializer_list<const char*> items) {
        return Shown([items = QList<const char*>(items)](SimulatedLink& l) {
            QStringList checked;
            for (const char* item : items)
                if (l.fx.child<QAction>(item)->isChecked())
                    checked << QLatin1String(item);
            return checked.join(u',');
        });
    };
    QTest::newRow("role") << Action([](SimulatedLink& l) {
        l.fx.showPageOf(l.fx.child<QRadioButton>("P1_Slave3"));
        QTest::mouseClick(l.fx.child<QRadioButton>("P1_Slave3"), Qt::LeftButton);
    }) << "Slave" << Shown([](SimulatedLink& l) {
        return QString::fromLatin1(l.fx.child<QRadioButton>("P1_Master3")->isChecked() ? "Master"
                                                                                     : "Slave");
    });
    QTest::newRow("mode choice") << Action([](SimulatedLink& l) {
        l.fx.showPageOf(l.button("P1_Radiomodem"));
        QTest::mouseClick(l.button("P1_Radiomodem"), Qt::LeftButton);
    }) << "Mode Choice" << Shown([](SimulatedLink& l) {
        return QString::number(l.form().highlightedMode());
    });
    QTest::newRow("spacing") << Action([](SimulatedLink& l) {
        l.fx.child<QAction>("khz12_5")->trigger();
    }) << "Channel Spacing" << checkedOf({"khz12_5", "khz25", "khz50"});
    QTest::newRow("band") << Action([](SimulatedLink& l) {
        l.fx.child<QAction>("banda_tre")->trigger();
    }) << "Band"
                          << checkedOf({"banda_uno", "banda_due", "banda_tre", "banda_quattro",
                                        "banda_cinque", "banda_sei", "banda_sette"});
    QTest::newRow("Load Default") << Action([](SimulatedLink& l) {
        l.fx.showPageOf(l.button("LoadDef"));
        QTest::mouseClick(l.button("LoadDef"), Qt::LeftButton);
    }) << "Load Default" << Shown([](SimulatedLink& l) {
        // Load Default is judged by baud rate, DTX time and three checkboxes shown as 0 or 1, for
        // example "9600,…,0,1,1".
        QStringList shown{l.fx.box("P2_BaudRate")->text(), l.fx.box("P2_TimeDTX")->text()};
        for (const char* box : {"P2_AES_En", "P2_LBT", "P2_Ack"})
            shown << QString::number(l.fx.child<QCheckBox>(box)->isChecked());
        return shown.join(u',');
    });
    QTest::newRow("CSV import") << Action([](SimulatedLink& l) {
        static QTemporaryDir dir;
        Configuration other;
        other.routingTable.setField(0, NodeAddressField, 40);
        other.routingTable.setField(0, 1, 6);
        ScriptedDialogs d;
        const QString path = dir.filePath(QStringLiteral("routes.csv"));
        d.fileNames = {path};
        QVERIFY(RoutingFileCommands(other, d, nullptr).exportRoutingTable());
        l.fx.dialogs.fileNames = {path};
        l.fx.child<QAction>("importroutes")->trigger();
    }) << "Import Routing Table" << Shown([](SimulatedLink& l) {
        return QString::number(l.fx.config.routingTable.field(0, NodeAddressField));
    });
}

void TestForm1Undo::editBeforeAnActionIsItsOwnStep() {
    QFETCH(Action, action);
    QFETCH(QString, name);
    QFETCH(Shown, shown);
    SimulatedLink link;
    link.fx.dialogs.fileNames = {kData + QStringLiteral("/modbus_master.rmn")};
    link.fx.child<QAction>("open")->trigger();
    QAction* undo = link.fx.child<QAction>("undo");
    QAction* redo = link.fx.child<QAction>("redo");
    QLineEdit* address = link.fx.box("P2_ItsAddr");
    const QString opened = address->text();
    // The typed address always differs from the opened one: 8 if the file holds 7, otherwise 7.
    const QString typed = opened == QLatin1String("7") ? QStringLiteral("8") : QStringLiteral("7");
    const QString before = shown(link);

    link.fx.showPageOf(address);
    // The edit is followed straight away by the action, with no Undo or other recording in
    // between. The history then has to split it into its own step before the action's step.
    FormFixture::typeAndLeave(address, typed, link.fx.box("P2_SafeValue"));
    action(link);
    QApplication::processEvents();
    QCOMPARE(undo->text(), QStringLiteral("&Undo ") + name);
    const QString after = shown(link);
    QVERIFY(after != before);

    // The first Undo takes back only the action. The typed address stays, and the action's part of
    // the window returns to how it looked before.
    undo->trigger();
    QCOMPARE(address->text(), typed);
    QCOMPARE(shown(link), before);
    QCOMPARE(undo->text(), QStringLiteral("&Undo Edit OwnAddress"));
    QCOMPARE(redo->text(), QStringLiteral("&Redo ") + name);

    // The second Undo removes the edit too. A bare "&Undo" caption shows nothing earlier is left.
    undo->trigger();
    QCOMPARE(address->text(), opened);
    QCOMPARE(shown(link), before);
    QCOMPARE(undo->text(), QStringLiteral("&Undo"));

    // Two Redos replay the steps in their order: the edit first, then the action.
    redo->trigger();
    QCOMPARE(address->text(), typed);
    redo->trigger();
    QCOMPARE(shown(link), after);
    QCOMPARE(undo->text(), QStringLiteral("&Undo ") + name);
}

// The unit holds Own Address 42, not the default, so Load Default after the read is a real change
// that Undo must take back.
void TestForm1Undo::historyStartsAtARead() {
    SimulatedLink link;
    ConfigModel unit;
    UnpackParamBlock(DefaultModemParamBlock(), unit);
    unit.OwnAddress = 42; // not the default
    ParamBlock block{};
    PackParamBlock(unit, block);
    link.modem.setImage(block, GeneratedRoutingTable(2));
    QVERIFY(link.turnOn());
    QTest::mouseClick(link.button("P1_Radiomodem"), Qt::LeftButton);
    QAction* undo = link.fx.child<QAction>("undo");
    // The mode choice made before the read is a step of its own until the read.
    QCOMPARE(undo->text(), QStringLiteral("&Undo Mode Choice"));
    QVERIFY(link.read());
    const ConfigurationState read = imageState(link);
    // A read starts the history afresh: nothing before it can be undone.
    QCOMPARE(undo->text(), QStringLiteral("&Undo"));
    QTest::mouseClick(link.button("LoadDef"), Qt::LeftButton);
    QCOMPARE(undo->text(), QStringLiteral("&Undo Load Default"));
    undo->trigger();
    QVERIFY(imageState(link) == read);
    // Undo stops at the read and does not reach the earlier mode choice.
    undo->trigger();
    QVERIFY(imageState(link) == read);
}

void TestForm1Undo::historyRules() {
    ConfigurationHistory h;
    ConfigurationState a;
    ConfigurationState b = a;
    // b differs from a in one parameter byte; c differs from b only in the routing table.
    b.paramBlock[7] = 9;
    ConfigurationState c = b;
    c.routingTable.setField(0, 0, 3);
    h.reset(a);
    // Recording a state equal to the current one adds no step and returns false.
    QVERIFY(!h.record(QStringLiteral("same"), a)); // no change, no step
    QVERIFY(h.record(QStringLiteral("B"), b));
    QVERIFY(h.record(QStringLiteral("C"), c));
    QCOMPARE(h.undoName(), QStringLiteral("C"));
    QVERIFY(h.undo() == b);
    QCOMPARE(h.redoName(), QStringLiteral("C"));
    QVERIFY(h.undo() == a);
    QVERIFY(!h.canUndo());
    QVERIFY(h.redo() == b);
    // A new action drops what could be redone.
    ConfigurationState d = b;
    d.paramBlock[0] = 1;
    // Recording after an undo discards the C step that Redo could have restored.
    QVERIFY(h.record(QStringLiteral("D"), d));
    QVERIFY(!h.canRedo());
    QVERIFY(h.undo() == b);
    // EditName names the part that changed between two states. The test expects the byte changed
    // in b to be Own Address, and a routing table change to be named as such.
    QCOMPARE(EditName(a, b), QStringLiteral("Edit OwnAddress"));
    QCOMPARE(EditName(b, c), QStringLiteral("Edit Routing Table"));
}

QTEST_MAIN(TestForm1Undo)
#include "tst_form1undo.moc"
