// The routing table from the main window: the editor opens from P2_TargetAddr, and a
// stored route is a change of the configuration: leaving offers to save it, the next
// write sends it.

#include "simulatedlink.h"

#include "files/rmnfile.h"
#include "routing/rt_form.h"

#include <QtTest>
#include <QtWidgets>

using namespace knet7;

namespace {

// Plays the editor: system code `code` into box 0, then OK.
std::function<int(QDialog&)> storeSystemCode(const QString& code, QStringList& windows) {
    return [code, &windows](QDialog& w) {
        windows << w.objectName();
        auto* box = w.findChild<QLineEdit*>(QStringLiteral("RT_Text_0"));
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, code);
        QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("RT_OK")), Qt::LeftButton);
        return w.result();
    };
}

} // namespace

class TestForm1Routes : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

    // The editor's layout follows P2_TargetAddr's read-only state; OK without an edit
    // keeps the own route's digipeaters and changes nothing.
    void layoutFollowsTheTargetBox_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("master");
        QTest::addColumn<RouteLayout>("layout");
        QTest::addColumn<bool>("targetReadOnly");
        const char* names[] = {"Mirror", "Low Energy", "Modbus standard", "Radiomodem"};
        const RouteLayout slaves[] = {RouteLayout::OwnRoute, RouteLayout::Slave, RouteLayout::Slave,
                                      RouteLayout::OwnRoute};
        for (int mode = 0; mode < 4; ++mode) {
            QTest::addRow("%s Master", names[mode])
                << mode << true << (mode == 2 ? RouteLayout::Table : RouteLayout::OwnRoute)
                << false;
            QTest::addRow("%s Slave", names[mode])
                << mode << false << slaves[mode] << (slaves[mode] == RouteLayout::Slave);
        }
    }
    void layoutFollowsTheTargetBox() {
        QFETCH(int, mode);
        QFETCH(bool, master);
        QFETCH(RouteLayout, layout);
        QFETCH(bool, targetReadOnly);
        // The Modbus fixture (own route: system code 1, D1 3, D2 4; target 7, a node of
        // its table) in the row's mode and role, read from the unit.
        RmnRecord record =
            OpenRmnFile(QStringLiteral(KNET7_TEST_DATA_DIR "/modbus_master.rmn")).record;
        ConfigModel m;
        UnpackParamBlock(record.paramBlock, m);
        m.OperatingMode = quint8(mode);
        m.IsMaster = master;
        m.Counter = 0;
        PackParamBlock(m, record.paramBlock);
        SimulatedLink link;
        link.fx.child<QAction>("nolumet")->trigger();
        link.modem.setImage(record.paramBlock, record.routingTable);
        QVERIFY(link.turnOn());
        QVERIFY(link.read());
        FormFixture& fx = link.fx;
        QLineEdit* target = fx.box("P2_TargetAddr");
        QCOMPARE(target->isReadOnly(), targetReadOnly);
        fx.form->GatherFields();
        PackParamBlock(fx.config.model, fx.config.paramBlock);
        fx.config.TakeReference(); // what the form itself sets is not this test's matter
        const ParamBlock before = fx.config.paramBlock;

        RouteLayout shown = RouteLayout::Table;
        QString digipeaters;
        fx.dialogs.onWindow = [&](QDialog& w) {
            auto& editor = static_cast<RT_Form&>(w);
            shown = editor.layout();
            digipeaters = editor.RT_Text(1)->text() + QLatin1Char('|') + editor.RT_Text(2)->text();
            QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("RT_OK")), Qt::LeftButton);
            return w.result();
        };
        fx.showPageOf(target);
        QTest::mouseDClick(target, Qt::LeftButton);
        QTRY_COMPARE(fx.dialogs.windows, QStringList{"RT_Form"});
        QCOMPARE(shown, layout);
        if (layout == RouteLayout::OwnRoute)
            QCOMPARE(digipeaters, QStringLiteral("3|4"));
        // OK without an edit: the own route's digipeaters (bytes 8, 9) stay, nothing changed.
        fx.form->GatherFields();
        PackParamBlock(fx.config.model, fx.config.paramBlock);
        QCOMPARE(int(fx.config.paramBlock[8]), 3);
        QCOMPARE(int(fx.config.paramBlock[9]), 4);
        QVERIFY(fx.config.paramBlock == before);
        QVERIFY(!fx.config.IsConfigChanged());
    }

    void aStoredNodeIsAChangeToSave() {
        SimulatedLink link;
        FormFixture& fx = link.fx;
        fx.child<QPushButton>("P1_ModStand")->click(); // a Modbus standard Master
        fx.child<QTabWidget>("SSTab1")->setCurrentIndex(1);
        QLineEdit* target = fx.box("P2_TargetAddr");
        target->setText(QStringLiteral("7"));
        fx.form->GatherFields();
        PackParamBlock(fx.config.model, fx.config.paramBlock);
        fx.config.TakeReference();

        QStringList windows;
        fx.dialogs.onWindow = storeSystemCode(QStringLiteral("3"), windows);
        QTest::mouseDClick(target, Qt::LeftButton);
        QTRY_COMPARE(windows, QStringList{"RT_Form"});
        QCOMPARE(int(fx.config.routingTable[0][NodeAddressField]), 7);
        QCOMPARE(int(fx.config.routingTable[0][SystemCodeField]), 3);

        fx.dialogs.answers = {Answer::No};
        fx.child<QPushButton>("Uscita2")->click();
        QCOMPARE(fx.dialogs.boxes.size(), std::size_t(1));
        QCOMPARE(fx.dialogs.boxes[0].text,
                 QStringLiteral("Configuration has changed. Save to File ?"));
    }

    void theOwnRouteGoesOutWithTheNextWrite() {
        SimulatedLink link;
        FormFixture& fx = link.fx;
        QVERIFY(link.turnOn());
        fx.child<QPushButton>("P1_Radiomodem")->click();
        fx.child<QTabWidget>("SSTab1")->setCurrentIndex(1);
        QLineEdit* target = fx.box("P2_TargetAddr");
        QStringList windows;
        fx.dialogs.onWindow = storeSystemCode(QStringLiteral("9"), windows);
        FormFixture::focus(target);
        QTest::keyClick(target, Qt::Key_Return);
        QTRY_COMPARE(windows, QStringList{"RT_Form"});
        QVERIFY(link.write());
        QCOMPARE(link.errorLine(), texts::WriteSucceeded);
        ConfigModel written;
        UnpackParamBlock(link.modem.paramBlock(), written);
        QCOMPARE(int(written.SystemCode), 9);
    }
};

QTEST_MAIN(TestForm1Routes)
#include "tst_form1routes.moc"
