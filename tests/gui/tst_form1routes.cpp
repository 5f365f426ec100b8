// The routing table from the main window: the editor opens from P2_TargetAddr, and a
// stored route is a change of the configuration: leaving offers to save it, the next
// write sends it.

#include "simulatedlink.h"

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
