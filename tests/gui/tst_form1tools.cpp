// The field tools and the service panel from the main window: the link test on the
// window's link and the link state afterwards, the counter write, the AES key tick, and
// the way into the service panel.

#include "simulatedlink.h"

#include "files/rmnfile.h"
#include "tools/linktestpage.h"

#include <QTemporaryDir>
#include <QtTest>
#include <QtWidgets>

using namespace knet7;

namespace {

// A Radiomodem configuration on the link, and a link test to unit 12 started with short
// waits.
LinkTestPage* startLinkTest(SimulatedLink& link) {
    FormFixture& fx = link.fx;
    if (!link.turnOn())
        return nullptr;
    fx.child<QPushButton>("P1_Radiomodem")->click();
    auto* page = fx.child<LinkTestPage>("linkTestPage");
    page->setSwitchWaitMs(20);
    page->setPeriodOverrideMs(40);
    fx.child<QTabWidget>("SSTab1")->setCurrentIndex(2);
    fx.box("LTTargetInput")->setText(QStringLiteral("12"));
    fx.child<QPushButton>("LTStartTest")->click();
    return page;
}

} // namespace

class TestForm1Tools : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A link test started with the link on runs on the window's port, keeps read and write
    // closed while it runs, and leaves the window at "Turn ON" when it has closed the port.
    void linkTestOnTheWindowsLink() {
        SimulatedLink link;
        FormFixture& fx = link.fx;
        QVERIFY(startLinkTest(link));
        QVERIFY(fx.form->linkBusy());
        QCOMPARE(link.linkButtons(), (QList<bool>{false, false, false, false}));
        QTRY_VERIFY(fx.child<QLabel>("LTRXCounter")->text().trimmed().toInt() >= 2);
        fx.child<QPushButton>("LTStartTest")->click(); // stop
        QTRY_VERIFY(!fx.form->linkBusy());
        QCOMPARE(link.caption(), QStringLiteral("Turn ON"));
        QVERIFY(!link.port().PortOpen());
        QCOMPARE(link.linkButtons(), (QList<bool>{false, false, false, false}));
        // Turn ON works again: the modem has left link-test mode with the closed line.
        QVERIFY(link.turnOn());
    }

    // Turn OFF while a test runs ends the test first.
    void turnOffEndsARunningTest() {
        SimulatedLink link;
        FormFixture& fx = link.fx;
        LinkTestPage* page = startLinkTest(link);
        QVERIFY(page && page->isRunning());
        fx.child<QPushButton>("TurnOnOff")->click();
        QVERIFY(!page->isRunning());
        QVERIFY(!fx.form->linkBusy());
        QCOMPARE(link.caption(), QStringLiteral("Turn ON"));
        QVERIFY(!link.port().PortOpen());
    }

    // Another mode while a test runs is refused with a message; the tab stays usable, the
    // test can be stopped, and then the mode changes.
    void modeChangeWhileTheTestRuns() {
        SimulatedLink link;
        FormFixture& fx = link.fx;
        LinkTestPage* page = startLinkTest(link);
        QVERIFY(page && page->isRunning());
        auto* tabs = fx.child<QTabWidget>("SSTab1");
        tabs->setCurrentIndex(0);
        QTest::mouseClick(link.button("P1_Mirror"), Qt::LeftButton);
        QCOMPARE(int(fx.config.model.OperatingMode), 3);
        QCOMPARE(link.errorLine(),
                 QStringLiteral("Stop the link test before choosing another mode"));
        QVERIFY(page->isRunning());
        QVERIFY(tabs->isTabEnabled(2));
        // An open or an undo to another mode keeps the tab while the test runs.
        fx.form->setLinkTestAvailable(false);
        QVERIFY(tabs->isTabEnabled(2));
        tabs->setCurrentIndex(2);
        fx.child<QPushButton>("LTStartTest")->click(); // stop
        QTRY_VERIFY(!page->isRunning());
        QVERIFY(!tabs->isTabEnabled(2)); // follows the mode once the test has ended
        fx.form->setLinkTestAvailable(true);
        tabs->setCurrentIndex(0);
        QTest::mouseClick(link.button("P1_Mirror"), Qt::LeftButton);
        QCOMPARE(int(fx.config.model.OperatingMode), 0);
        QVERIFY(!tabs->isTabEnabled(2));
    }

    // A run whose log was not saved is named in the exit question's details, with what
    // Yes saves and what it does not; leaving while the test runs asks first.
    void unsavedLogInTheExitDetails() {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("radiomodem_slave.rmn"));
        QVERIFY(QFile::copy(QStringLiteral(KNET7_TEST_DATA_DIR "/radiomodem_slave.rmn"), file));
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
        SimulatedLink link;
        FormFixture& fx = link.fx;
        fx.dialogs.fileNames = {file};
        fx.child<QAction>("open")->trigger(); // saved with COM 5
        QCOMPARE(fx.config.comPortNumber, 5);
        // The simulated radio modem is on COM 1: the technician chooses it.
        fx.dialogs.onWindow = [](QDialog& selector) {
            selector.findChild<QListWidget*>(QStringLiteral("List1"))->setCurrentRow(0);
            QTest::mouseClick(selector.findChild<QPushButton*>(QStringLiteral("SelComOk")),
                              Qt::LeftButton);
            return selector.result();
        };
        fx.child<QAction>("configport")->trigger();
        fx.dialogs.onWindow = nullptr;
        QCOMPARE(fx.config.comPortNumber, 1);
        LinkTestPage* page = startLinkTest(link);
        QVERIFY(page && page->isRunning());
        QTRY_VERIFY(page->samples().size() >= 2);
        fx.dialogs.answers = {Answer::Cancel};
        fx.form->RequestExit();
        QCOMPARE(fx.dialogs.boxes.back().text.left(25),
                 QStringLiteral("The link test is running."));
        QVERIFY(fx.form->isVisible());
        QVERIFY(page->isRunning());
        fx.child<QPushButton>("LTStartTest")->click(); // stop
        QTRY_VERIFY(!page->isRunning());
        fx.dialogs.boxes.clear();
        fx.dialogs.answers = {Answer::Cancel};
        fx.form->RequestExit();
        QCOMPARE(fx.dialogs.boxes.size(), size_t(1));
        QCOMPARE(fx.dialogs.boxes[0].text, QStringLiteral("Configuration has changed. Save to File ?"));
        // Everything unsaved: the serial port the file will keep, and the log, which Yes
        // does not save.
        const QStringList details = fx.dialogs.boxes[0].details.split(QLatin1Char('\n'));
        QVERIFY2(details.mid(details.size() - 4) ==
                     (QStringList{QStringLiteral("Serial port"), QStringLiteral("  COM 5 -> COM 1"),
                                  QStringLiteral("Yes saves these to radiomodem_slave.rmn."),
                                  QStringLiteral("Link test log of %1 cycles: not saved by Yes "
                                                 "(Cancel, then \"Save log...\" on the Link Test "
                                                 "page, keeps it)")
                                      .arg(page->samples().size())}),
                 qPrintable(fx.dialogs.boxes[0].details));
        QVERIFY(fx.form->isVisible());
        QVERIFY(page->hasUnsavedLog());

        // Yes saves what it said it would: the file now names COM 1.
        fx.dialogs.answers = {Answer::Yes};
        fx.form->RequestExit();
        QVERIFY(!fx.form->isVisible());
        const RmnOpenResult saved = OpenRmnFile(file);
        QVERIFY(saved.ok());
        QCOMPARE(int(saved.record.comPortNumber), 1);
    }

    void counterWriteFromThePage() {
        SimulatedLink link;
        FormFixture& fx = link.fx;
        QVERIFY(link.turnOn());
        fx.child<QPushButton>("P1_ModStand")->click();
        fx.dialogs.answers = {Answer::Yes};
        fx.dialogs.onWindow = [](QDialog& w) {
            auto* text = w.findChild<QLineEdit*>(QStringLiteral("Text1"));
            text->setText(QStringLiteral("1000"));
            QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("Command1")),
                              Qt::LeftButton);
            if (!QTest::qWaitFor([&w] { return !w.isVisible(); }, 3000))
                qWarning("the counter write did not close");
            return w.result();
        };
        // The status area names the counter write only while it is on the line.
        QStringList states;
        QObject::connect(&link.session(), &LinkSession::activityChanged, &link.session(),
                         [&] { states << fx.child<QLabel>("StatusLink")->text(); });
        QString whileOpen;
        fx.dialogs.onWindow = [&, write = fx.dialogs.onWindow](QDialog& w) {
            whileOpen = fx.child<QLabel>("StatusLink")->text();
            return write(w);
        };
        fx.child<QPushButton>("P2_ResCount")->click();
        QCOMPARE(whileOpen, QStringLiteral("Configuration mode"));
        QCOMPARE(states, (QStringList{"Writing the counter", "Configuration mode"}));
        QCOMPARE(fx.dialogs.windows, QStringList{"CounterWrite"});
        QCOMPARE(link.modem.fieldTools().lastCounter, quint32(1000));
        QVERIFY(!fx.form->linkBusy());
        QCOMPARE(link.caption(), QStringLiteral("Turn OFF")); // the link stays as it was
        QVERIFY(link.read());
        QCOMPARE(fx.config.model.Counter, quint32(1000));
    }

    // The port lost during a counter write on an open link: the link is back at
    // "Turn ON", nothing offers to read or write on it.
    void counterWriteLosingThePort() {
        SimulatedLink link;
        FormFixture& fx = link.fx;
        QVERIFY(link.turnOn());
        fx.child<QPushButton>("P1_ModStand")->click();
        link.modem.setMisbehaviour({Misbehaviour::HangUp, 1});
        fx.dialogs.answers = {Answer::Yes};
        fx.dialogs.onWindow = [](QDialog& w) {
            w.findChild<QLineEdit*>(QStringLiteral("Text1"))->setText(QStringLiteral("7"));
            QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("Command1")),
                              Qt::LeftButton);
            if (!QTest::qWaitFor([&w] { return !w.isVisible(); }, 3000))
                w.reject();
            return w.result();
        };
        fx.child<QPushButton>("P2_ResCount")->click();
        QVERIFY(!link.port().PortOpen());
        QVERIFY(!fx.form->linkBusy());
        QCOMPARE(link.caption(), QStringLiteral("Turn ON"));
        QCOMPARE(link.linkButtons(), (QList<bool>{false, false, false, false}));
        // The unit is back: on again and read.
        link.modem.setMisbehaviour({});
        QVERIFY(link.turnOn());
        QVERIFY(link.read());
    }

    // Ticking encryption without a key asks for it; the key is then part of the
    // configuration to save and write.
    void aesTickAsksForTheKey() {
        FormFixture fx;
        fx.child<QPushButton>("P1_Radiomodem")->click();
        fx.form->GatherFields();
        PackParamBlock(fx.config.model, fx.config.paramBlock);
        fx.config.TakeReference();
        fx.dialogs.onWindow = [](QDialog& w) {
            w.findChild<QLineEdit*>(QStringLiteral("AES_Text"))
                ->setText(QStringLiteral("0123456789abcdef"));
            QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("AES_Ok")), Qt::LeftButton);
            return w.result();
        };
        fx.child<QTabWidget>("SSTab1")->setCurrentIndex(1);
        fx.child<QCheckBox>("P2_AES_En")->click();
        QCOMPARE(fx.dialogs.windows, QStringList{"AES"});
        QVERIFY(fx.child<QCheckBox>("P2_AES_En")->isChecked());
        QCOMPARE(int(fx.config.model.AesKey[0]), int('0'));
        fx.form->GatherFields();
        PackParamBlock(fx.config.model, fx.config.paramBlock);
        QVERIFY(fx.config.IsConfigChanged());
    }

    // A key stored through the key button ticks AES 128 and says so.
    void storedKeyTicksAes() {
        FormFixture fx;
        fx.child<QPushButton>("P1_Radiomodem")->click();
        fx.child<QTabWidget>("SSTab1")->setCurrentIndex(1);
        auto* aes = fx.child<QCheckBox>("P2_AES_En");
        QVERIFY(!aes->isChecked());
        fx.dialogs.onWindow = [](QDialog& w) {
            w.findChild<QLineEdit*>(QStringLiteral("AES_Text"))
                ->setText(QStringLiteral("0123456789abcdef"));
            QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("AES_Ok")), Qt::LeftButton);
            return w.result();
        };
        fx.child<QPushButton>("P2_AES_Key")->click();
        QCOMPARE(fx.dialogs.windows, QStringList{"AES"});
        QVERIFY(aes->isChecked());
        QCOMPARE(fx.child<QLabel>("ErrMsg2")->text(),
                 QStringLiteral("AES key stored, AES 128 ticked: both reach the unit with the "
                                "next Write"));
        QCOMPARE(fx.form->messageLog().entries().last().tone, MessageTone::Success);
        fx.form->GatherFields();
        QVERIFY(fx.config.model.AesEnabled);
        // Cancelled: nothing changes, nothing is said.
        aes->setChecked(false);
        fx.dialogs.onWindow = [](QDialog& w) {
            QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("AES_Cancel")),
                              Qt::LeftButton);
            return w.result();
        };
        const int logged = fx.form->messageLog().entries().size();
        fx.child<QPushButton>("P2_AES_Key")->click();
        QVERIFY(!aes->isChecked());
        QCOMPARE(fx.form->messageLog().entries().size(), logged);
    }

    // Shift+Alt+J asks for the access code only while read and write are offered.
    void serviceAccessFollowsTheLinkButtons() {
        SimulatedLink link;
        FormFixture& fx = link.fx;
        QTest::keyClick(fx.form.get(), Qt::Key_J, Qt::ShiftModifier | Qt::AltModifier);
        QVERIFY(fx.dialogs.windows.isEmpty());
        fx.config.configLoaded = true;
        QVERIFY(link.turnOn());
        QTest::keyClick(fx.form.get(), Qt::Key_J, Qt::ShiftModifier | Qt::AltModifier);
        QTRY_COMPARE(fx.dialogs.windows, QStringList{"Form4"});
    }
};

QTEST_MAIN(TestForm1Tools)
#include "tst_form1tools.moc"
