// The route editor windows offscreen, built directly on a configuration and an error
// line over plain labels, driven by objectName: RT_Form in its three layouts with every
// box check, the follow-up, Enter, Esc, store and erase; Mult_Erase; RT_View.

#include "model/configuration.h"
#include "routing/mult_erase.h"
#include "routing/routeoperations.h"
#include "routing/routinglisting.h"
#include "routing/rt_form.h"
#include "routing/rt_view.h"
#include "scripteddialogs.h"
#include "ui/errorline.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>

#include <memory>

using namespace knet7;

// Drives the route editor windows offscreen with Qt Test. An Editor fixture plays the main window:
// it holds the error labels, Info2, scripted dialogs and a configuration, opens RT_Form on a
// RouteEditorContext, and then types, focuses and presses keys in the boxes it finds by
// objectName. Each *_data slot fills a table of expected captions, box texts, messages and focus,
// and the slot of the same name fetches each row. These metatype declarations let the four knet7
// types serve as columns. Every test builds its own Editor, so no rows share state.
Q_DECLARE_METATYPE(knet7::RoutingTable)
Q_DECLARE_METATYPE(knet7::OwnRoute)
Q_DECLARE_METATYPE(knet7::RoutingEntry)
Q_DECLARE_METATYPE(knet7::RouteEditorContext)

namespace {

// Entry i is node nodes[i]. Its system code is node % 7 + 1, and its first digipeater and target
// are the node itself. For example, node 5 gives {6, 5, 0, ..., 0, 5}. Position follows the list,
// so a node given twice gets two entries.
RoutingTable tableOf(const QList<int>& nodes) {
    RoutingTable t;
    for (int i = 0; i < nodes.size(); ++i)
        t[i] = MakeRoutingEntry(nodes[i], {quint8(nodes[i] % 7 + 1), quint8(nodes[i]), 0, 0, 0, 0,
                                           0, 0, 0, quint8(nodes[i])});
    return t;
}

// The tests compare this with node lists in table order, e.g. {5, 9} for tableOf({5, 9}).
QList<int> nodesOf(const RoutingTable& t) {
    return UsedNodes(t);
}

// Node 5 is present in the test tables and node 7 is not, so these open the table layout on an
// existing node and on a new one. A middle value of 3 gives the own-route layout, and isMaster
// false gives the Slave layout.
const RouteEditorContext kTable5{QStringLiteral("5"), 2, true};
const RouteEditorContext kTable7{QStringLiteral("7"), 2, true};
const RouteEditorContext kOwnRoute{QStringLiteral("21"), 3, true};
const RouteEditorContext kSlave{QStringLiteral("21"), 2, false};

// The main window's part: the error line over plain labels, Info2, the dialogs.
struct Editor {
    // The labels live in a main window that is never shown, so showing a message does
    // not open a window of its own.
    QWidget main;
    // Each label is parented to main and freed with it. main is declared first so it exists when
    // these initializers run.
    QLabel& errMsg1 = *new QLabel(&main);
    QLabel& errMsg2 = *new QLabel(&main);
    QLabel& errMsg3 = *new QLabel(&main);
    QLabel& info2 = *new QLabel(&main);
    QTabWidget& tabs = *new QTabWidget(&main);
    // message() reads only errMsg2, the line every check below compares.
    ErrorLine errorLine{&errMsg1, &errMsg2, &errMsg3, &tabs};
    ScriptedDialogs dialogs;
    Configuration config;
    // Counts calls of the second hook. The own-route and Slave layouts expect 1 after opening; the
    // table layout expects 0.
    int gathered = 0;
    // Declared last, so it is destroyed first, before config, dialogs and errorLine, which the
    // form was given.
    std::unique_ptr<RT_Form> form;

    // The first hook puts a hint text on Info2, the second counts a gather, and the third is left
    // empty.
    RT_Form::Hooks hooks() {
        return {[this](const QString& t) { info2.setText(t); }, [this] { ++gathered; }, {}};
    }

    // Builds and shows RT_Form as the main window would open it.
    RT_Form& open(const RouteEditorContext& context) {
        // Replaces any form opened earlier by the same Editor.
        form = std::make_unique<RT_Form>(config, errorLine, dialogs, context, hooks());
        form->show();
        // Key clicks and focus reach the boxes only in the active window. A failure only warns, so
        // the focus assertions report it.
        QApplication::setActiveWindow(form.get());
        if (!QTest::qWaitForWindowActive(form.get()))
            qWarning("RT_Form did not become active");
        // Lets the form's initial focus settle before the test looks at it.
        QApplication::processEvents();
        return *form;
    }

    // qFatal stops the whole run, so a renamed control fails loudly instead of giving a null
    // pointer.
    template <class T = QWidget> T* child(const QString& name) const {
        T* w = form->findChild<T*>(name);
        if (!w)
            qFatal("no control named %s", qPrintable(name));
        return w;
    }
    QLineEdit* box(int i) const { return child<QLineEdit>(QStringLiteral("RT_Text_%1").arg(i)); }
    QString message() const { return errMsg2.text(); }

    // Joins boxes 0..9 with '|'. Empty boxes leave empty fields, so "1|||||||||1" is system code
    // 1, no digipeaters and target 1.
    QString boxes() const {
        QStringList t;
        for (int i = 0; i < 10; ++i)
            t << box(i)->text();
        return t.join(QLatin1Char('|'));
    }

    // Tab reason imitates keyboard navigation. processEvents lets the form's leave checks and any
    // follow-up run before returning.
    static void focus(QWidget* w) {
        w->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }
    // Types over the whole text of box i.
    void type(int i, const QString& text) {
        focus(box(i));
        box(i)->selectAll();
        QTest::keyClick(box(i), Qt::Key_Delete);
        QTest::keyClicks(box(i), text);
    }
    // Gives the box focus only when it lacks it, so the Return reaches the right box.
    void enter(int i) {
        if (!box(i)->hasFocus())
            focus(box(i));
        QTest::keyClick(box(i), Qt::Key_Return);
        // Lets a store, a close or a refusal finish before the caller checks.
        QApplication::processEvents();
    }
    // Gives -1 when none of the ten boxes has focus.
    int focusedBox() const {
        for (int i = 0; i < 10; ++i)
            if (box(i)->hasFocus())
                return i;
        return -1;
    }
};

} // namespace

class TestRouteEditorWindows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each row gives one opening of the form and what every control then shows.
    void layouts_data() {
        QTest::addColumn<RouteEditorContext>("context");
        QTest::addColumn<RoutingTable>("table");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("boxes");
        QTest::addColumn<QString>("enabled"); // one digit per box
        QTest::addColumn<bool>("frame");
        QTest::addColumn<QString>("erase1"); // "-" in front when disabled
        QTest::addColumn<bool>("eraseMany");
        QTest::addColumn<int>("gathered");
        RoutingTable t = tableOf({3, 5, 9});
        // Node 5 sits at index 1 with digipeaters 3 and 4 and a zero target.
        t[1] = MakeRoutingEntry(5, {2, 3, 4, 0, 0, 0, 0, 0, 0, 0});
        // The zero target of node 5 is shown as 1, and Erase1 names the node.
        QTest::newRow("table, node with entry")
            << kTable5 << t << "Routing Table   Selected Node: 5"
            << "2|3|4|||||||1"
            << "1111111111" << true << QStringLiteral("Erase Node n\u00b0  5") << true << 0;
        // A new node shows system code 1 and target 1, and Erase1 is disabled with a general
        // caption. EraseMany stays enabled because the table has entries.
        QTest::newRow("table, new node") << kTable7 << t << "Routing Table   Selected Node: 7"
                                         << "1|||||||||1"
                                         << "1111111111" << true << "-Erase this Node" << true << 0;
        // With no entries, neither erase button is enabled.
        QTest::newRow("table, empty")
            << kTable7 << RoutingTable{} << "Routing Table   Selected Node: 7"
            << "1|||||||||1"
            << "1111111111" << true << "-Erase this Node" << false << 0;
        // The boxes show ownRoute (6, 7, 8, target 21) rather than the table. Only the target box
        // is disabled, the frame is hidden, and the gather hook ran once.
        QTest::newRow("own route") << kOwnRoute << t << "Routing Table"
                                   << "6|7|8|||||||21"
                                   << "1111111110" << false << "-Erase this Node" << false << 1;
        // Only the system code box is enabled, and it shows the own route's 6.
        QTest::newRow("Slave") << kSlave << t << "Routing Table"
                               << "6|||||||||"
                               << "1000000000" << false << "-Erase this Node" << false << 1;
    }
    void layouts() {
        QFETCH(RouteEditorContext, context);
        QFETCH(RoutingTable, table);
        Editor e;
        e.config.routingTable = table;
        // Set for every row, so the own-route and Slave rows have a route to show.
        e.config.ownRoute = {6, 7, 8, 0, 0, 0, 0, 0, 0, 21};
        RT_Form& f = e.open(context);
        QTEST(f.windowTitle(), "caption");
        QTEST(e.boxes(), "boxes");
        QString enabled;
        for (int i = 0; i < 10; ++i) {
            // A Slave's captions but "SysCode" are disabled with their boxes.
            QCOMPARE(e.child<QLabel>(QStringLiteral("RT_Label_%1").arg(i))->isEnabled(),
                     e.box(i)->isEnabled() || context.isMaster);
            QCOMPARE(e.box(i)->maxLength(), 3);
            enabled += e.box(i)->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        }
        QTEST(enabled, "enabled");
        QTEST(e.child<QGroupBox>("RT_Frame1")->isVisible(), "frame");
        auto* erase1 = e.child<QPushButton>("RT_Erase1");
        // A leading "-" folds the enabled state and the caption into one compared string.
        QTEST((erase1->isEnabled() ? QString() : QStringLiteral("-")) + erase1->text(), "erase1");
        QTEST(e.child<QPushButton>("RT_EraseMany")->isEnabled(), "eraseMany");
        QTEST(e.gathered, "gathered");
        // The system code box has the focus first.
        QCOMPARE(e.focusedBox(), 0);
    }

    // Each check of a box, on leaving it and on Enter, with its message and correction;
    // a refused box never stores and the window stays open.
    void boxChecks_data() {
        // The columns are the box, its typed text, Enter or leaving, the expected message and box
        // texts, and the box with focus afterwards.
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("enter");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("boxes");
        QTest::addColumn<int>("focus");
        // The refused text is replaced by 1, and focus stays on box 1, where the test moved it.
        QTest::newRow("letters in the system code, leaving")
            << 0 << "2a" << false << "Only numbers are allowed"
            << "1|||||||||1" << 1;
        // On Enter the focus stays in the refused box.
        QTest::newRow("letters in the system code, Enter")
            << 0 << "2a" << true << "Only numbers are allowed"
            << "1|||||||||1" << 0;
        QTest::newRow("letters in a digipeater") << 1 << "x" << true << "Only numbers are allowed"
                                                 << "1|||||||||1" << 1;
        // Leaving the target wraps the focus to the system code box.
        QTest::newRow("letters in the target") << 9 << "9-" << false << "Only numbers are allowed"
                                               << "1|||||||||1" << 0;
        // With digipeaters 1..3 empty, the 7 moves down to digipeater 1, and focus goes there on
        // leaving and on Enter alike.
        QTest::newRow("7 in digipeater 4 after three empty, leaving")
            << 4 << "7" << false << "The insertion of digipeaters must be contiguous"
            << "1|7||||||||1" << 1;
        QTest::newRow("7 in digipeater 4 after three empty, Enter")
            << 4 << "7" << true << "The insertion of digipeaters must be contiguous"
            << "1|7||||||||1" << 1;
        // The value is cut to 255 in place.
        QTest::newRow("300 in digipeater 1, Enter")
            << 1 << "300" << true << "Maximum allowed value: 255"
            << "1|255||||||||1" << 1;
        // Zero is corrected without a message: 1 for the target, and an empty box for a
        // digipeater.
        QTest::newRow("0 in the target is shown as 1") << 9 << "0" << false << ""
                                                       << "1|||||||||1" << 0;
        QTest::newRow("0 in a digipeater is shown empty") << 3 << "0" << false << ""
                                                          << "1|||||||||1" << 4;
    }
    void boxChecks() {
        QFETCH(int, box);
        QFETCH(QString, typed);
        QFETCH(bool, enter);
        Editor e;
        e.config.routingTable = tableOf({5, 9});
        RT_Form& f = e.open(kTable7);
        e.type(box, typed);
        if (enter)
            e.enter(box);
        else
            Editor::focus(e.box(box == 9 ? 0 : box + 1));
        QApplication::processEvents();
        QTEST(e.message(), "message");
        QTEST(e.boxes(), "boxes");
        QTEST(e.focusedBox(), "focus");
        QVERIFY(f.isVisible());
        QVERIFY(!f.hasChanged());
        QCOMPARE(nodesOf(e.config.routingTable), (QList<int>{5, 9}));
        // Only on Enter, and not for the contiguity case, must the refused box come back fully
        // selected.
        if (enter && !e.message().startsWith(QLatin1String("The insertion")))
            QCOMPARE(e.box(box)->selectedText(), e.box(box)->text()); // selected for retyping
    }

    // A value above 255 left by Tab: the message, then the focus comes back once to the
    // box, which shows 255, and the message gains a trailing blank.
    void followUpOfTooLarge() {
        Editor e;
        e.open(kTable7);
        // Digipeater 1 first, so that only the range check speaks for digipeater 2.
        e.type(1, QStringLiteral("4"));
        e.type(2, QStringLiteral("300"));
        Editor::focus(e.box(3));
        QApplication::processEvents();
        // The follow-up wrote 255 into the box and pulled the focus back from box 3.
        QCOMPARE(e.box(2)->text(), QStringLiteral("255"));
        QCOMPARE(e.focusedBox(), 2);
        QCOMPARE(e.message(), QStringLiteral("Maximum allowed value: 255 "));
        // Once only: leaving again goes where the user goes.
        Editor::focus(e.box(5));
        QApplication::processEvents();
        QCOMPARE(e.focusedBox(), 5);
        // The trailing blank stays while the focus goes where the user sends it.
        QCOMPARE(e.message(), QStringLiteral("Maximum allowed value: 255 "));
    }

    // OK clicked while a box holds 300: the follow-up sets 255 and the store takes it.
    void okAfterTooLargeStores255() {
        Editor e;
        e.open(kTable7);
        // 300 in the system code is left there, with no leave check run, before OK is clicked.
        e.type(0, QStringLiteral("300"));
        QTest::mouseClick(e.child<QPushButton>("RT_OK"), Qt::LeftButton);
        QApplication::processEvents();
        QVERIFY(e.form->hasChanged());
        // Node 7 is new in an empty table, so it lands at index 0 with system code 255 and the
        // default target 1.
        QCOMPARE(e.config.routingTable[0], MakeRoutingEntry(7, {255, 0, 0, 0, 0, 0, 0, 0, 0, 1}));
    }

    // The message of an earlier opening, still on the line, is no follow-up here.
    void staleMaximumMessageIgnored() {
        Editor e;
        e.config.routingTable = tableOf({5});
        // Set before opening, so the message belongs to no box of this form.
        e.errorLine.setMessage2(QStringLiteral("Maximum allowed value: 255"), knet7::MessageTone::Failure);
        e.open(kTable5);
        Editor::focus(e.box(3));
        // Box 0 keeps node 5's system code 6 from tableOf instead of being set to 255, and the
        // focus is not pulled back.
        QCOMPARE(e.box(0)->text(), QStringLiteral("6"));
        QCOMPARE(e.focusedBox(), 3);
    }

    // Enter in a box that passes stores like OK and closes; each layout stores its own.
    void enterStores_data() {
        QTest::addColumn<RouteEditorContext>("context");
        QTest::addColumn<QString>("typed"); // into boxes 0..3
        QTest::addColumn<QList<int>>("nodes");
        QTest::addColumn<int>("index");
        QTest::addColumn<RoutingEntry>("entry");
        QTest::addColumn<OwnRoute>("own");
        const OwnRoute own = {6, 7, 8, 0, 0, 0, 0, 0, 0, 21};
        // Node 3 is new and lands at index 0, before 5 and 9. Its target is the default 1.
        QTest::newRow("new node 3 lands at index 0")
            << RouteEditorContext{QStringLiteral("3"), 2, true} << "12|40|41|42"
            << QList<int>{3, 5, 9} << 0 << MakeRoutingEntry(3, {12, 40, 41, 42, 0, 0, 0, 0, 0, 1})
            << own;
        // Boxes 2 and 3 are typed empty. The target 9 from tableOf stays, and index 1 is
        // overwritten.
        QTest::newRow("existing node 9 replaced")
            << RouteEditorContext{QStringLiteral("9"), 2, true} << "2|3||" << QList<int>{5, 9} << 1
            << MakeRoutingEntry(9, {2, 3, 0, 0, 0, 0, 0, 0, 0, 9}) << own;
        // The table stays untouched. The own route takes 4, 1, 2 and keeps its target 21.
        QTest::newRow("own route, target kept")
            << kOwnRoute << "4|1|2|" << QList<int>{5, 9} << 0 << tableOf({5, 9})[0]
            << OwnRoute{4, 1, 2, 0, 0, 0, 0, 0, 0, 21};
        // Only the system code is typed. Digipeaters 7 and 8 and target 21 are kept.
        QTest::newRow("Slave: system code, digipeaters kept")
            << kSlave << "77" << QList<int>{5, 9} << 0 << tableOf({5, 9})[0]
            << OwnRoute{77, 7, 8, 0, 0, 0, 0, 0, 0, 21};
    }
    void enterStores() {
        QFETCH(RouteEditorContext, context);
        QFETCH(QString, typed);
        Editor e;
        e.config.routingTable = tableOf({5, 9});
        e.config.ownRoute = {6, 7, 8, 0, 0, 0, 0, 0, 0, 21};
        // Taken after the setup, just before the form opens, so the IsConfigChanged check at the
        // end follows this table and own route.
        e.config.TakeReference();
        RT_Form& f = e.open(context);
        // Created after opening, so only the store itself is counted.
        QSignalSpy changed(&f, &RT_Form::routeChanged);
        const QStringList parts = typed.split(QLatin1Char('|'));
        for (int i = 0; i < parts.size(); ++i)
            e.type(i, parts[i]);
        // Moving to box 0 runs box 3's leave check before Enter stores.
        e.enter(0);
        QVERIFY(!f.isVisible());
        QCOMPARE(f.result(), int(QDialog::Accepted));
        QCOMPARE(changed.count(), 1);
        QTEST(nodesOf(e.config.routingTable), "nodes");
        QFETCH(int, index);
        QTEST(e.config.routingTable[index], "entry");
        QTEST(e.config.ownRoute, "own");
        // A stored node is a change of the image at once; the own route becomes one when
        // the main window gathers its fields into the block.
        QCOMPARE(e.config.IsConfigChanged(), f.layout() == RouteLayout::Table);
    }

    // A route with a gap in its digipeaters (as a file may bring it) is not stored as it
    // is: OK moves the value down, says why, and the next OK stores.
    void okRefusesAGapFromAFile() {
        Editor e;
        // Digipeater 1 is empty while digipeater 2 holds 8: a gap no box check ever saw.
        e.config.routingTable[0] = MakeRoutingEntry(5, {1, 0, 8, 0, 0, 0, 0, 0, 0, 5});
        RT_Form& f = e.open(kTable5);
        QTest::mouseClick(e.child<QPushButton>("RT_OK"), Qt::LeftButton);
        QApplication::processEvents();
        QVERIFY(f.isVisible());
        QCOMPARE(e.message(), QStringLiteral("The insertion of digipeaters must be contiguous"));
        // The first OK moved the 8 down into digipeater 1.
        QCOMPARE(e.boxes(), QStringLiteral("1|8||||||||5"));
        // Element 3 still holds the 8 where it was placed, so the refusal stored nothing.
        QCOMPARE(e.config.routingTable[0][3], quint8(8)); // nothing stored yet
        QTest::mouseClick(e.child<QPushButton>("RT_OK"), Qt::LeftButton);
        QCOMPARE(e.config.routingTable[0], MakeRoutingEntry(5, {1, 8, 0, 0, 0, 0, 0, 0, 0, 5}));
        QVERIFY(!f.isVisible());
    }

    // A new node when all 255 entries are used: refused on the error line, the table
    // unchanged, the window open.
    void fullTableRefusesANewNode() {
        Editor e;
        QList<int> nodes;
        // Node 1 appears at indices 0 and 1, so all 255 entries are used and node 2 is new with no
        // free entry.
        for (int n = 1; n <= 255; ++n)
            nodes << (n == 2 ? 1 : n); // node 1 twice, as a file may hold it; no node 2
        e.config.routingTable = tableOf(nodes);
        const RoutingTable before = e.config.routingTable;
        RT_Form& f = e.open({QStringLiteral("2"), 2, true});
        // Enter on the untouched system code box attempts the store.
        e.enter(0);
        QVERIFY(f.isVisible());
        QCOMPARE(e.message(), QString::fromLatin1(kRoutingTableFull));
        QCOMPARE(e.config.routingTable, before);
        QVERIFY(!f.hasChanged());
    }

    void cancel_data() {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Esc in a box") << true;
        QTest::newRow("Cancel") << false;
    }
    void cancel() {
        QFETCH(bool, escape);
        Editor e;
        e.config.routingTable = tableOf({5, 9});
        RT_Form& f = e.open(kTable5);
        // Changes in two boxes, both of which must be discarded.
        e.type(0, QStringLiteral("99"));
        e.type(1, QStringLiteral("4"));
        if (escape)
            QTest::keyClick(e.box(1), Qt::Key_Escape);
        else
            QTest::mouseClick(e.child<QPushButton>("RT_Cancel"), Qt::LeftButton);
        QVERIFY(!f.isVisible());
        QCOMPARE(f.result(), int(QDialog::Rejected));
        QVERIFY(!f.hasChanged());
        // Equal to a fresh tableOf, so no entry was touched.
        QCOMPARE(e.config.routingTable, tableOf({5, 9}));
    }

    void eraseOne() {
        Editor e;
        e.config.routingTable = tableOf({3, 5, 9});
        RT_Form& f = e.open(kTable5);
        QTest::mouseClick(e.child<QPushButton>("RT_Erase1"), Qt::LeftButton);
        QVERIFY(!f.isVisible());
        QVERIFY(f.hasChanged());
        // Equality with tableOf({3, 9}) means node 9 moved up to index 1.
        QCOMPARE(e.config.routingTable, tableOf({3, 9}));
    }

    // RT_EraseMany closes the editor and opens Mult_Erase, which lists every node and
    // erases the selected ones.
    void multipleErase_data() {
        QTest::addColumn<QList<int>>("rows");  // lines selected in EM_List
        QTest::addColumn<bool>("exit");        // EM_Exit instead of EM_Erase
        QTest::addColumn<QList<int>>("nodes"); // left in the table
        // Rows index EM_List lines, so rows 1 and 2 are nodes 5 and 9.
        QTest::newRow("nodes 5 and 9") << QList<int>{1, 2} << false << QList<int>{3, 12};
        QTest::newRow("nothing selected") << QList<int>{} << false << QList<int>{3, 5, 9, 12};
        QTest::newRow("Exit erases nothing") << QList<int>{0, 3} << true << QList<int>{3, 5, 9, 12};
        QTest::newRow("all") << QList<int>{0, 1, 2, 3} << false << QList<int>{};
    }
    void multipleErase() {
        QFETCH(QList<int>, rows);
        QFETCH(bool, exit);
        QFETCH(QList<int>, nodes);
        Editor e;
        e.config.routingTable = tableOf({3, 5, 9, 12});
        QStringList lines;
        // Called for each window opened through dialogs. The RT_Form window clicks EraseMany, and
        // the Mult_Erase window records its lines, selects the rows and clicks Erase or Exit.
        e.dialogs.onWindow = [&](QDialog& w) {
            if (w.objectName() == QLatin1String("RT_Form")) {
                QTest::mouseClick(w.findChild<QPushButton*>("RT_EraseMany"), Qt::LeftButton);
                // Returns the form's result after EraseMany closed it, as the dialog's outcome.
                return w.result();
            }
            auto* list = w.findChild<QListWidget*>("EM_List");
            for (int i = 0; i < list->count(); ++i)
                lines << list->item(i)->text();
            for (int row : rows)
                list->item(row)->setSelected(true);
            QTest::mouseClick(w.findChild<QPushButton*>(exit ? "EM_Exit" : "EM_Erase"),
                              Qt::LeftButton);
            return w.result();
        };
        // The static entry point, without a parent. Its result is compared with whether nodes were
        // erased.
        const bool changed =
            RT_Form::Open(e.config, e.errorLine, e.dialogs, kTable5, e.hooks(), nullptr);
        // The windows are recorded in opening order: the editor first, then Mult_Erase.
        QCOMPARE(e.dialogs.windows, (QStringList{"RT_Form", "Mult_Erase"}));
        QCOMPARE(lines, (QStringList{"Node Address 3", "Node Address 5", "Node Address 9",
                                     "Node Address 12"}));
        QCOMPARE(nodesOf(e.config.routingTable), nodes);
        // Only a real erase counts as a change. Exit and an empty selection both give false.
        QCOMPARE(changed, nodes.size() < 4);
        QCOMPARE(e.config.routingTable, tableOf(nodes));
    }

    void hints_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("hint");
        QTest::newRow("system code") << "RT_Text_0"
                                     << "System Code Address";
        QTest::newRow("digipeater 3") << "RT_Text_3"
                                      << "Digipeater 3 Address";
        QTest::newRow("digipeater 8") << "RT_Text_8"
                                      << "Digipeater 8 Address";
        QTest::newRow("target") << "RT_Text_9"
                                << "Target Address";
        QTest::newRow("OK") << "RT_OK"
                            << "Store in memory this routing address";
        QTest::newRow("Cancel") << "RT_Cancel"
                                << "Escape without store   (shortcut = Esc key)";
    }
    void hints() {
        QFETCH(QString, control);
        Editor e;
        RT_Form& f = e.open(kTable5);
        QWidget* w = e.child(control);
        // Hovering the control makes the form send its hint through the first hook into info2.
        QTest::mouseMove(w);
        QApplication::processEvents();
        QTEST(e.info2.text(), "hint");
        // The form's background clears the line.
        QTest::mouseMove(&f, QPoint(2, 2));
        QApplication::processEvents();
        QCOMPARE(e.info2.text(), QString());
    }

    void listing() {
        RoutingTable t;
        // Target 255 checks that three digits fit their column.
        t[0] = MakeRoutingEntry(7, {1, 3, 4, 0, 0, 0, 0, 0, 0, 255});
        t[1] = MakeRoutingEntry(120, {7, 45, 200, 0, 0, 0, 0, 0, 0, 9});
        RT_View view(t);
        auto* text = view.findChild<QPlainTextEdit*>("RT_TextBox");
        QVERIFY(text);
        QCOMPARE(view.windowTitle(),
                 QStringLiteral("Routing Table Viewer.  Press \"Esc\" , \"Enter\" or \"Space\" "
                                "to exit from this view"));
        // Numbers are right-aligned in five-character columns. The longer "Node Address 120" eats
        // into the padding before the first number, so the System Code column ends in the same
        // place on each line. An empty line follows each node.
        QCOMPARE(text->toPlainText(),
                 QStringLiteral(
                     "              System Code   D1   D2   D3   D4   D5   D6   D7   D8  Target\n"
                     "                       |    |    |    |    |    |    |    |    |    |\n"
                     "\n"
                     "Node Address 7  =      1    3    4    0    0    0    0    0    0  255\n"
                     "\n"
                     "Node Address 120  =    7   45  200    0    0    0    0    0    0    9\n"
                     "\n"));
        QVERIFY(text->isReadOnly());
        // Fixed width: a narrow and a wide letter take the same room.
        const QFontMetrics metrics(text->font());
        QCOMPARE(metrics.horizontalAdvance(QStringLiteral("iiii")),
                 metrics.horizontalAdvance(QStringLiteral("MMMM")));
        // The whole line fits without a horizontal scroll.
        view.show();
        // A run of 69 digits is the width the viewport must hold.
        QVERIFY(text->viewport()->width() >=
                QFontMetrics(text->font()).horizontalAdvance(QString(69, QLatin1Char('0'))));
    }

    void listingCloses_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("Esc") << int(Qt::Key_Escape);
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("Space") << int(Qt::Key_Space);
    }
    void listingCloses() {
        QFETCH(int, key);
        // P2_RouTabRead: the target box has the focus before and after the listing.
        QWidget main;
        // targetAddr plays the target box that must hold the focus around the listing.
        auto* targetAddr = new QLineEdit(&main);
        auto* other = new QLineEdit(&main);
        main.show();
        QApplication::setActiveWindow(&main);
        QVERIFY(QTest::qWaitForWindowActive(&main));
        // Focus starts elsewhere, so the test shows ShowListing itself moving it to targetAddr
        // before the listing opens.
        other->setFocus();
        QCOMPARE(main.focusWidget(), other);
        ScriptedDialogs dialogs;
        bool focusedBefore = false;
        bool closed = false;
        dialogs.onWindow = [&](QDialog& w) {
            focusedBefore = main.focusWidget() == targetAddr;
            auto* text = w.findChild<QPlainTextEdit*>("RT_TextBox");
            QTest::keyClick(text, Qt::Key(key));
            // Records whether the key closed the view. If it did not, reject returns control, and
            // QVERIFY(closed) then fails.
            closed = !w.isVisible();
            if (!closed)
                w.reject();
            return w.result();
        };
        RT_View::ShowListing(dialogs, tableOf({5}), targetAddr, &main);
        QCOMPARE(dialogs.windows, QStringList{"RT_View"});
        QVERIFY(focusedBefore);
        QVERIFY(closed);
        // Once the listing closes, the focus is back on targetAddr.
        QCOMPARE(main.focusWidget(), targetAddr);
    }
};

// QTEST_MAIN creates the QApplication that the widgets need. The moc include is required because
// the Q_OBJECT class lives in this .cpp.
QTEST_MAIN(TestRouteEditorWindows)
#include "tst_routeeditor.moc"
