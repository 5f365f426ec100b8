// The way into the service panel: Shift+Alt+J, the access prompt and its code setting,
// "Lab Options", and the main window's port around the panel.

#include "scripteddialogs.h"
#include "servicebench.h"

#include "link/modeentry.h"
#include "service/accesscode.h"
#include "service/form4.h"

#include <QLineEdit>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace knet7;

namespace {

// Members are initialised in declaration order. mainPort needs bench.map, and access needs host's
// widgets, dialogs, bench.map, mainPort and host.errorLine, so all of these are declared above
// access. The last argument supplies the port number as kBenchCom.
struct AccessFixture {
    PtyBench bench;
    HostWindow host;
    ScriptedDialogs dialogs;
    MappedCommPort mainPort{bench.map};
    ServiceAccess access{{&host.window, host.readData, host.writeData, host.labOption},
                         dialogs,
                         bench.map,
                         mainPort,
                         host.errorLine,
                         [] { return kBenchCom; }};

    // The host window is made active so that the key clicks in pressShiftAltJ reach it.
    AccessFixture() { host.showActive(); }

    void pressShiftAltJ() {
        QTest::keyClick(&host.window, Qt::Key_J, Qt::ShiftModifier | Qt::AltModifier);
    }

    // Types `text` into the prompt and ends it with Enter.
    void answerPrompt(const QString& text) {
        // text is captured by value because the callback runs later, when the prompt opens, after
        // answerPrompt has returned. Its result is the dialog's result after Enter.
        dialogs.onWindow = [text](QDialog& d) {
            auto* box = d.findChild<QLineEdit*>(QStringLiteral("Text1"));
            QTest::keyClicks(box, text);
            QTest::keyClick(box, Qt::Key_Return);
            return d.result();
        };
    }
};

} // namespace

// settingsDir_ lives as long as the test object, so the QSettings path set in initTestCase stays
// valid for every slot.
class TestServiceAccess : public QObject {
    Q_OBJECT
    QTemporaryDir settingsDir_;

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(settingsDir_.isValid());
        // The native user-scope settings go to the temporary directory, so the access code written
        // by the tests never reaches the user's own settings.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir_.path());
    }
    // The key is removed before each slot and each data row, so a row with an empty setting meets
    // the factory code.
    void init() { QSettings(kSettingsOrganization, kSettingsApplication).remove(kAccessCodeKey); }

    void prompt_data() {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<bool>("visibleBefore");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("visibleAfter");
        // "" as setting means no key at all. Row one: tz59 is accepted and shows Lab Options.
        // "case counts": TZ59 is refused. The last two rows show that once the setting holds
        // B3nch, only B3nch is accepted and tz59 now hides Lab Options.
        QTest::newRow("factory code") << "" << false << "tz59" << true;
        QTest::newRow("wrong code hides") << "" << true << "tz58" << false;
        QTest::newRow("empty hides") << "" << true << "" << false;
        QTest::newRow("case counts") << "" << false << "TZ59" << false;
        QTest::newRow("code of the setting") << "B3nch" << false << "B3nch" << true;
        QTest::newRow("factory code replaced") << "B3nch" << true << "tz59" << false;
    }
    void prompt() {
        QFETCH(QString, setting);
        QFETCH(bool, visibleBefore);
        QFETCH(QString, typed);
        QFETCH(bool, visibleAfter);
        // Only a non-empty setting is written, which keeps the "" rows on the factory code.
        if (!setting.isEmpty())
            QSettings(kSettingsOrganization, kSettingsApplication)
                .setValue(kAccessCodeKey, setting);
        AccessFixture fx;
        fx.host.labOption->setVisible(visibleBefore);
        QString title;
        QLineEdit::EchoMode echo = QLineEdit::Normal;
        QString shown;
        // The locals are captured by reference. The echo mode is read before typing, and
        // displayText is read after typing but before Enter closes the prompt.
        fx.dialogs.onWindow = [&](QDialog& d) {
            title = d.windowTitle();
            auto* box = d.findChild<QLineEdit*>(QStringLiteral("Text1"));
            echo = box->echoMode();
            QTest::keyClicks(box, typed);
            shown = box->displayText();
            QTest::keyClick(box, Qt::Key_Return);
            return d.result();
        };
        fx.pressShiftAltJ();
        // A single prompt window, recorded as "Form4", was opened by the shortcut.
        QCOMPARE(fx.dialogs.windows, QStringList{"Form4"});
        QCOMPARE(title, QStringLiteral("Password"));
        QCOMPARE(echo, QLineEdit::Password);
        // One "*" for each character typed, whatever the style's own mask.
        QCOMPARE(shown, QString(typed.size(), QLatin1Char('*')));
        QCOMPARE(fx.host.labOption->isVisible(), visibleAfter);
    }

    // Only while reading and writing are both possible.
    void promptNeedsBothLinkButtons_data() {
        QTest::addColumn<bool>("read");
        QTest::addColumn<bool>("write");
        QTest::addColumn<bool>("prompted");
        QTest::newRow("both") << true << true << true;
        QTest::newRow("read disabled") << false << true << false;
        QTest::newRow("write disabled") << true << false << false;
        QTest::newRow("both disabled") << false << false << false;
    }
    void promptNeedsBothLinkButtons() {
        QFETCH(bool, read);
        QFETCH(bool, write);
        QFETCH(bool, prompted);
        AccessFixture fx;
        fx.host.readData->setEnabled(read);
        fx.host.writeData->setEnabled(write);
        // The correct code is scripted so that the "both" row also shows Lab Options, and the
        // other rows prove no prompt opened.
        fx.answerPrompt(QStringLiteral("tz59"));
        fx.pressShiftAltJ();
        QCOMPARE(fx.dialogs.windows.size(), prompted ? 1 : 0);
        QCOMPARE(fx.host.labOption->isVisible(), prompted);
        // Other keys and modifiers open nothing.
        fx.dialogs.windows.clear();
        // Each of these three presses differs from Shift+Alt+J by one modifier or by the key.
        QTest::keyClick(&fx.host.window, Qt::Key_J, Qt::AltModifier);
        QTest::keyClick(&fx.host.window, Qt::Key_J, Qt::ShiftModifier | Qt::ControlModifier);
        QTest::keyClick(&fx.host.window, Qt::Key_K, Qt::ShiftModifier | Qt::AltModifier);
        QCOMPARE(fx.dialogs.windows, QStringList());
    }

    // Closed without Enter, the prompt decides nothing.
    void promptClosedWithoutEnter() {
        // Lab Options starts visible and "xx" is not a valid code. Since the dialog is rejected,
        // the wrong code is never judged, and Lab Options stays shown.
        AccessFixture fx;
        fx.host.labOption->show();
        fx.dialogs.onWindow = [](QDialog& d) {
            QTest::keyClicks(d.findChild<QLineEdit*>(QStringLiteral("Text1")), "xx");
            d.reject();
            return d.result();
        };
        fx.pressShiftAltJ();
        QCOMPARE(fx.dialogs.windows.size(), 1);
        QVERIFY(fx.host.labOption->isVisible());
    }

    // "Lab Options": the main window's port is closed while the panel has the line, and
    // usable again afterwards.
    void labOptionOpensThePanel() {
        AccessFixture fx;
        QVERIFY(fx.bench.ready);
        fx.host.labOption->show();
        // The main port is opened first, so the panel has to close it to take the line.
        QVERIFY(OpenLinkPort(fx.mainPort, kBenchCom).ok());
        QSignalSpy opening(&fx.access, &ServiceAccess::panelOpening);
        QSignalSpy closed(&fx.access, &ServiceAccess::panelClosed);
        bool mainClosedMeanwhile = false;
        bool panelOpened = false;
        CommPort* panelPort = nullptr;
        // panelCreated is connected before the click. The handler shortens the session's durations
        // and records the panel's port, so a non-null panelPort proves the signal fired.
        connect(&fx.access, &ServiceAccess::panelCreated, this, [&](Form6& panel) {
            panel.session().setDurations(shortServiceDurations());
            panelPort = &panel.commPort();
        });
        fx.dialogs.onWindow = [&](QDialog& d) {
            auto& panel = static_cast<Form6&>(d);
            // This runs while the panel is shown: the main port must already be closed, and
            // panelOpening must have been emitted exactly once.
            mainClosedMeanwhile = !fx.mainPort.PortOpen() && opening.size() == 1;
            QTest::mouseClick(panel.findChild<QPushButton*>("OpenComm"), Qt::LeftButton);
            panelOpened = panel.commPort().PortOpen();
            QTest::mouseClick(panel.findChild<QPushButton*>("RadioIOTest"), Qt::LeftButton);
            waitFor([&] { return !panel.session().busy(); });
            // Command3 is the panel's exit button. After it, panelClosed must have fired once.
            QTest::mouseClick(panel.findChild<QPushButton*>("Command3"), Qt::LeftButton);
            return d.result();
        };
        QTest::mouseClick(fx.host.labOption, Qt::LeftButton);
        QCOMPARE(fx.dialogs.windows, QStringList{"Form6"});
        QVERIFY(mainClosedMeanwhile);
        QVERIFY(panelOpened);
        QCOMPARE(closed.size(), 1);
        QVERIFY(panelPort); // destroyed with the panel, its port closed
        QCOMPARE(fx.bench.board().heard().last(), ServiceCommandFrame(kRtxCommand));

        // The main window's link works again: configuration-mode entry over its port.
        ConfigModeEntry entry(fx.mainPort);
        entry.setTickDurations(1, 30);
        QSignalSpy done(&entry, &ConfigModeEntry::finished);
        QVERIFY(entry.start(kBenchCom, ModemModel::Lumet));
        // The wait allows up to 5000 ms. The first argument of the first finished emission carries
        // the ModeEntryResult.
        QVERIFY(done.wait(5000));
        QVERIFY(done.first().first().value<ModeEntryResult>().accepted);
    }

    // With writeData disabled, the Lab Options click opens no window, just as the prompt needs
    // both link buttons.
    void labOptionNeedsBothLinkButtons() {
        AccessFixture fx;
        fx.host.labOption->show();
        fx.host.writeData->setEnabled(false);
        QTest::mouseClick(fx.host.labOption, Qt::LeftButton);
        QCOMPARE(fx.dialogs.windows, QStringList());
    }
};

QTEST_MAIN(TestServiceAccess)
#include "tst_serviceaccess.moc"
