// View > "Compare with...": the form against a file and against the simulated unit,
// grouped by page under the form's captions; the form, its image and its error line
// stay as they were.

#include "simulatedlink.h"

#include <QAction>
#include <QLabel>
#include <QTreeWidget>
#include <QtTest>

using namespace knet7;

namespace {

const QString kData = QStringLiteral(KNET7_TEST_DATA_DIR);

template <class T = QWidget> T* in(QDialog& window, const char* name) {
    return control<T>(window, name);
}

// The list as "Page|Caption|on the form|other" rows, a page as "Page 2".
QStringList rows(QDialog& window) {
    QStringList out;
    auto* list = in<QTreeWidget>(window, "CompareList");
    for (int p = 0; p < list->topLevelItemCount(); ++p) {
        QTreeWidgetItem* page = list->topLevelItem(p);
        out << page->text(0);
        for (int i = 0; i < page->childCount(); ++i) {
            QTreeWidgetItem* item = page->child(i);
            out << item->text(0) + u'|' + item->text(1) + u'|' + item->text(2);
        }
    }
    return out;
}

// With KNET7_SHOTS set to a folder, the window as shown is saved there as `name`
// (the pictures of docs/).
void shoot(QWidget& window, const char* name) {
    const QString folder = qEnvironmentVariable("KNET7_SHOTS");
    if (folder.isEmpty())
        return;
    window.resize(760, 400);
    window.show();
    QApplication::processEvents();
    window.grab().save(folder + u'/' + QLatin1String(name));
    window.hide();
}

} // namespace

class TestCompareWindow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void withAFile();
    void withTheUnit();
    void theUnitNeedsTheLink();
};

void TestCompareWindow::withAFile() {
    SimulatedLink link;
    FormFixture& fx = link.fx;
    fx.dialogs.fileNames = {kData + QStringLiteral("/modbus_master.rmn")};
    fx.child<QAction>("open")->trigger();
    fx.showPageOf(fx.box("P2_ItsAddr"));
    const QString address = fx.box("P2_ItsAddr")->text();
    FormFixture::typeAndLeave(fx.box("P2_ItsAddr"), QStringLiteral("42"), fx.box("P2_TargetAddr"));
    const ParamBlock image = fx.config.paramBlock;

    QStringList shown;
    QString verdict;
    QString title;
    fx.dialogs.onWindow = [&](QDialog& window) {
        title = window.windowTitle();
        fx.dialogs.fileNames = {kData + QStringLiteral("/modbus_master_changed.rmn")};
        in<QPushButton>(window, "CompareFile")->click();
        shown = rows(window);
        verdict = in<QLabel>(window, "CompareVerdict")->text();
        shoot(window, "compare-window.png");
        return int(QDialog::Rejected);
    };
    fx.child<QAction>("compare")->trigger();
    QCOMPARE(fx.dialogs.windows, QStringList{"CompareWindow"});
    // Titled as the menu item that opens it.
    QCOMPARE(title, QStringLiteral("Compare with"));
    // The port differs too (3 -> 4): it is the computer's, not a difference.
    QCOMPARE(verdict, QStringLiteral("7 differences between the form and "
                                     "modbus_master_changed.rmn:"));
    QCOMPARE(shown, (QStringList{"Page 2", "Own Address|42|" + address,
                                 "Baud Rate|9600 baud|19200 baud", "Parity|None|Even",
                                 "AES Key|differs (values hidden)|—", "Routing table",
                                 "Node Address 7|System Code 1, Digipeaters 3 4, Target 255|"
                                 "System Code 1, Digipeaters 3 5, Target 255",
                                 "Node Address 9|—|System Code 2, Digipeaters none, Target 9",
                                 "Node Address 12|System Code 1, Digipeaters none, Target 12|—"}));
    // The form and its image are as they were.
    QCOMPARE(fx.box("P2_ItsAddr")->text(), QStringLiteral("42"));
    QCOMPARE(fx.config.paramBlock, image);
}

void TestCompareWindow::withTheUnit() {
    SimulatedLink link;
    FormFixture& fx = link.fx;
    QVERIFY(link.turnOn());
    QVERIFY(link.read());
    const QString readText = link.errorLine();
    fx.showPageOf(fx.box("P2_ItsAddr"));
    const QString address = fx.box("P2_ItsAddr")->text();
    FormFixture::typeAndLeave(fx.box("P2_ItsAddr"), QStringLiteral("42"), fx.box("P2_TargetAddr"));
    const ParamBlock image = fx.config.paramBlock;
    const RoutingTable table = fx.config.routingTable;

    QStringList shown;
    QString verdict;
    bool readingDisablesClose = false;
    fx.dialogs.onWindow = [&](QDialog& window) {
        in<QPushButton>(window, "CompareUnit")->click();
        readingDisablesClose = !in<QPushButton>(window, "CompareClose")->isEnabled();
        SimulatedLink::runUntil([&] { return in<QPushButton>(window, "CompareClose")->isEnabled(); });
        shown = rows(window);
        verdict = in<QLabel>(window, "CompareVerdict")->text();
        return int(QDialog::Rejected);
    };
    fx.child<QAction>("compare")->trigger();
    QVERIFY(readingDisablesClose);
    QCOMPARE(verdict, QStringLiteral("1 difference between the form and the unit on COM 1:"));
    QCOMPARE(shown, (QStringList{"Page 2", "Own Address|42|" + address}));
    // The read was the comparison's: the form, its image and its error line are untouched.
    QCOMPARE(fx.box("P2_ItsAddr")->text(), QStringLiteral("42"));
    QCOMPARE(fx.config.paramBlock, image);
    QCOMPARE(fx.config.routingTable, table);
    QCOMPARE(link.errorLine(), readText);
    QCOMPARE(link.linkButtons(), (QList<bool>{true, true, true, true}));
}

void TestCompareWindow::theUnitNeedsTheLink() {
    SimulatedLink link;
    bool offered = true;
    QString why;
    link.fx.dialogs.onWindow = [&](QDialog& window) {
        offered = in<QPushButton>(window, "CompareUnit")->isEnabled();
        why = in<QPushButton>(window, "CompareUnit")->toolTip();
        return int(QDialog::Rejected);
    };
    link.fx.child<QAction>("compare")->trigger();
    QVERIFY(!offered);
    QCOMPARE(why, QStringLiteral("Turn ON the link first to compare with the unit."));
}

QTEST_MAIN(TestCompareWindow)
#include "tst_comparewindow.moc"
