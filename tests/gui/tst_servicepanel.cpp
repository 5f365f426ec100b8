// The service panel Form6 against the simulated unit and test board on a pseudo-terminal:
// its connection states, what each button puts on the line, the automatic diagnostic
// driven by Enter and Space, and closing it in any state.

#include "servicebench.h"

#include <QCheckBox>
#include <QProgressBar>
#include <QRadioButton>

using namespace knet7;

namespace {

// Each chunk becomes upper-case hex with its bytes separated by spaces, and chunks are joined with
// " | ". For example {"ab", "c"} gives "61 62 | 63". Comparing strings makes a failed QCOMPARE
// print readable bytes.
QString hex(const QList<QByteArray>& chunks) {
    QStringList parts;
    for (const QByteArray& c : chunks)
        parts << QString::fromLatin1(c.toHex(' ').toUpper());
    return parts.join(QLatin1String(" | "));
}

// The colour a control shows: "green", "red", "white" or "" (its own).
QString colour(const QWidget* w) {
    // Green is tested first, so a style sheet containing both green and red reports "green". A
    // sheet with none of the three colours gives "", the control's own look.
    const QString s = w->styleSheet();
    return s.contains("#00ff00")   ? "green"
           : s.contains("#ff0000") ? "red"
           : s.contains("#ffffff") ? "white"
                                   : "";
}

// bench is declared before panel because the panel is built from bench.map. The faults go to the
// bench, and com chooses the port that the panel opens.
struct PanelFixture {
    PtyBench bench;
    HostWindow host;
    Form6 panel;

    explicit PanelFixture(const QStringList& faults = {}, int com = kBenchCom)
        : bench(faults), panel(bench.map, com, host.errorLine) {
        bench.board().setLateMs(400);
        panel.session().setDurations(shortServiceDurations());
        host.showActive();
        panel.show();
        // The panel is made the active window so that key clicks aimed at it are delivered there.
        // If it does not become active, only a warning is printed.
        QApplication::setActiveWindow(&panel);
        if (!QTest::qWaitForWindowActive(&panel))
            qWarning("PanelFixture: the panel did not become active");
    }
    // qFatal stops the whole run on a missing name. For names taken from test data, the tests call
    // findChild directly instead.
    template <class T = QWidget> T* c(const char* name) {
        T* w = panel.findChild<T*>(QString::fromLatin1(name));
        if (!w)
            qFatal("PanelFixture: no control named %s", name);
        return w;
    }
    // Near the left edge: an option button takes clicks only on its circle and caption.
    void click(QAbstractButton* b) {
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2));
    }
    // The result is whatever waitFor returns, and every caller wraps it in QVERIFY.
    bool settled() {
        return waitFor([this] { return !panel.session().busy(); });
    }
    // The port state is read right after the click, so opening has to complete within the click.
    bool open() {
        click(c<QAbstractButton>("OpenComm"));
        return panel.commPort().PortOpen();
    }
};

} // namespace

class TestServicePanel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A level refused while another operation waits for its answer: the option that was
    // shown comes back, and no letter goes out.
    void refusedLevelPutsThePreviousOptionBack() {
        PanelFixture fx;
        QVERIFY(fx.bench.ready);
        QVERIFY(fx.open());
        // Power mode is entered and Mid is chosen first, so Mid is the option that must come back.
        fx.click(fx.c<QAbstractButton>("StartPowerSet"));
        QVERIFY(fx.settled());
        fx.click(fx.c<QAbstractButton>("PMid"));
        QVERIFY(fx.c<QAbstractButton>("PMid")->isChecked());
        // With this fault the board never answers LBT, which keeps the session busy when High is
        // clicked.
        fx.bench.board().addFault(*BoardFault::parse("lbt=silent"));
        fx.click(fx.c<QAbstractButton>("WriteLBT"));
        QVERIFY(fx.panel.session().busy());
        // Clearing what the board heard leaves only bytes sent after High's click to be checked.
        fx.bench.board().clearHeard();
        fx.click(fx.c<QAbstractButton>("PHigh"));
        QVERIFY(fx.c<QAbstractButton>("PMid")->isChecked());
        QVERIFY(!fx.c<QAbstractButton>("PHigh")->isChecked());
        // The 50 ms wait gives any byte the click might have sent time to reach the board.
        QTest::qWait(50);
        for (const QByteArray& heard : fx.bench.board().heard())
            QVERIFY(!heard.contains('H'));
    }

    // After a stopped run each other operation leaves the panel ready for a new run.
    void anotherOperationAfterAStoppedRun_data() {
        QTest::addColumn<QString>("operation");
        // One row for each operation button that can follow a stopped run.
        for (const char* b : {"WriteLBT", "RadioIOTest", "StartPowerSet", "PowerStore"})
            QTest::newRow(b) << b;
    }
    void anotherOperationAfterAStoppedRun() {
        QFETCH(QString, operation);
        // The fault "3=bad" is what makes the run stop, as it does in closingClosesThePort.
        PanelFixture fx({"3=bad"});
        QVERIFY(fx.open());
        fx.click(fx.c<QAbstractButton>("StartAutoDiag"));
        QVERIFY(waitFor([&] { return fx.panel.session().run() == ServiceSession::Run::Stopped; }));
        QVERIFY(!fx.c<QAbstractButton>("StartAutoDiag")->isEnabled());
        fx.click(fx.panel.findChild<QAbstractButton*>(operation));
        QVERIFY(fx.settled());
        QVERIFY(fx.c<QAbstractButton>("StartAutoDiag")->isEnabled());
        QVERIFY(fx.panel.session().run() != ServiceSession::Run::Stopped);
    }

    void loadsCovered() {
        PanelFixture fx;
        QCOMPARE(fx.panel.windowTitle(), QStringLiteral("Service Operations"));
        QVERIFY(fx.c<QWidget>("FrCover")->isVisible());
        QVERIFY(!fx.c<QAbstractButton>("RadioIOTest")->isEnabled());
        QVERIFY(!fx.c<QAbstractButton>("StartAutoDiag")->isEnabled());
        // On load, PLow is checked, and the RTX caption has exactly two spaces on each side of
        // "I/O".
        QVERIFY(fx.c<QAbstractButton>("PLow")->isChecked());
        QCOMPARE(fx.c<QAbstractButton>("RadioIOTest")->text(), QStringLiteral("RTX  I/O  Test"));
        // The cover lies over the power and LBT frames.
        QVERIFY(fx.c<QWidget>("FrCover")->geometry().contains(fx.c<QWidget>("Frame3")->geometry()));
        QVERIFY(fx.c<QWidget>("FrCover")->geometry().contains(fx.c<QWidget>("Frame1")->geometry()));
        // A click on Low with the port closed sends nothing.
        fx.click(fx.c<QAbstractButton>("PLow"));
        QTest::qWait(50);
        QCOMPARE(fx.bench.board().heard().size(), 0);
        QVERIFY(!fx.panel.commPort().PortOpen());
        // All twelve value labels start white.
        for (int i = 0; i < 12; ++i)
            QCOMPARE(colour(fx.panel.valueLabel(i)), QStringLiteral("white"));
    }

    void connectionStates() {
        PanelFixture fx;
        QVERIFY(fx.open());
        QVERIFY(!fx.c<QWidget>("FrCover")->isVisible());
        QVERIFY(fx.c<QAbstractButton>("RadioIOTest")->isEnabled());
        QVERIFY(fx.c<QAbstractButton>("StartAutoDiag")->isEnabled());
        // Opening raises both DTR and RTS.
        QVERIFY(fx.panel.commPort().DTREnable() && fx.panel.commPort().RTSEnable());
        fx.click(fx.c<QAbstractButton>("WriteLBT"));
        QVERIFY(fx.settled());
        // After WriteLBT settles, Label13 shows "-104" from the simulated board. Closing the port
        // must clear it.
        QCOMPARE(fx.c<QLabel>("Label13")->text(), QStringLiteral("-104"));
        fx.click(fx.c<QAbstractButton>("CloseComm"));
        QVERIFY(!fx.panel.commPort().PortOpen());
        QVERIFY(fx.c<QWidget>("FrCover")->isVisible());
        QVERIFY(!fx.c<QAbstractButton>("RadioIOTest")->isEnabled());
        // Concatenating the three labels gives an empty string only if all three are empty.
        QCOMPARE(fx.c<QLabel>("Label1")->text() + fx.c<QLabel>("Label2")->text() +
                     fx.c<QLabel>("Label13")->text(),
                 QString());
        // Open again: the same port, usable.
        QVERIFY(fx.open());
        fx.click(fx.c<QAbstractButton>("RadioIOTest"));
        QVERIFY(fx.settled());
        QCOMPARE(colour(fx.c<QAbstractButton>("RadioIOTest")), QStringLiteral("green"));
    }

    // A COM number with nothing behind it: the reason on the error line, still covered.
    void openingError() {
        // The panel is given COM 5 instead of kBenchCom, so opening fails while the bench itself
        // is fine.
        PanelFixture fx({}, 5);
        fx.click(fx.c<QAbstractButton>("OpenComm"));
        QVERIFY(!fx.panel.commPort().PortOpen());
        // Only the start of the message is fixed. Whatever follows "COM 5 " is not checked.
        QVERIFY(fx.host.message().startsWith(
            QLatin1String("Device unavailable, change serial port - COM 5 ")));
        QVERIFY(fx.c<QWidget>("FrCover")->isVisible());
        QVERIFY(!fx.c<QAbstractButton>("StartAutoDiag")->isEnabled());
    }

    // Each button's frame or letter, byte for byte, and what the panel shows after it.
    void buttonsOnTheLine_data() {
        QTest::addColumn<QString>("button");
        // inPowerMode marks the buttons that need StartPowerSet first. sent is the first chunk the
        // board must hear, and message is what the error line must finally show.
        QTest::addColumn<bool>("inPowerMode");
        QTest::addColumn<QByteArray>("sent");
        QTest::addColumn<QString>("message");
        const QString power = QStringLiteral(
            "Mode = Power level setting. Press: Up, Down or Low, Mid, High ; Exit by Store");
        QTest::newRow("StartPowerSet")
            << "StartPowerSet" << false << ServiceCommandFrame(kPowerModeCommand) << power;
        QTest::newRow("WriteLBT") << "WriteLBT" << false << ServiceCommandFrame(kLbtCommand)
                                  << "Succesfully completed";
        QTest::newRow("RadioIOTest") << "RadioIOTest" << false << ServiceCommandFrame(kRtxCommand)
                                     << "Wait - RTX I/O check in progress";
        QTest::newRow("StartAutoDiag")
            << "StartAutoDiag" << false << QByteArray("\x0F\x0F") << "Testing...";
        QTest::newRow("PLow") << "PLow" << true << QByteArray("a") << power;
        QTest::newRow("PMid") << "PMid" << true << QByteArray("b") << power;
        QTest::newRow("PHigh") << "PHigh" << true << QByteArray("c") << power;
        QTest::newRow("PDown") << "PDown" << true << QByteArray("d") << power;
        QTest::newRow("PUp") << "PUp" << true << QByteArray("e") << power;
        QTest::newRow("PowerStore") << "PowerStore" << true << QByteArray("f")
                                    << "Succesfully completed: See power levels stored values";
    }
    void buttonsOnTheLine() {
        QFETCH(QString, button);
        QFETCH(bool, inPowerMode);
        QFETCH(QByteArray, sent);
        QFETCH(QString, message);
        PanelFixture fx;
        QVERIFY(fx.bench.ready);
        QVERIFY(fx.open());
        // The power-mode frame is cleared from what the board heard, so the button's own letter is
        // the first chunk.
        if (inPowerMode) {
            fx.click(fx.c<QAbstractButton>("StartPowerSet"));
            QVERIFY(fx.settled());
            fx.bench.board().clearHeard();
        }
        fx.click(fx.panel.findChild<QAbstractButton*>(button));
        // The test waits first for any byte on the line, then for the expected message.
        QVERIFY(waitFor([&] { return !fx.bench.board().heard().isEmpty(); }));
        QVERIFY(waitFor([&] { return fx.host.message() == message; }));
        // The diagnostic keeps running, so CloseComm ends it before the session can settle.
        if (button == "StartAutoDiag")
            fx.click(fx.c<QAbstractButton>("CloseComm"));
        QVERIFY(fx.settled());
        QTest::qWait(30);
        // Only the first chunk is compared. A diagnostic sends more than one, so the single-chunk
        // count is checked only for the other buttons.
        QCOMPARE(hex(fx.bench.board().heard().mid(0, 1)), hex({sent}));
        if (button != "StartAutoDiag")
            QCOMPARE(fx.bench.board().heard().size(), 1);
        if (button == "PowerStore")
            QCOMPARE(fx.c<QLabel>("PowerValues")->text(), QStringLiteral(" 10,  20,  30"));
        if (button == "WriteLBT") {
            QCOMPARE(fx.c<QLabel>("Label1")->text(), QStringLiteral("-10"));
            QCOMPARE(fx.c<QLabel>("Label2")->text(), QStringLiteral(" 94"));
            QCOMPARE(colour(fx.c<QLabel>("Label2")), QStringLiteral("green"));
        }
    }

    // The whole run in the window: values, colours, the keys after a stop, the end.
    void diagnosticRun_data() {
        QTest::addColumn<QStringList>("faults");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("end");
        // redLabel is the index of the one value label expected not green. With -1, all twelve are
        // green and the run ends as a success.
        QTest::addColumn<int>("redLabel"); // -1: all twelve green
        // keys holds one character per stop: a space presses Space, and anything else presses
        // Return. In " \r", Space repeats the failing test, which stops again (two identical
        // stops, two errors), and then Return goes on.
        QTest::newRow("all good") << QStringList() << ""
                                  << "OK, the test is ended without errors" << -1;
        QTest::newRow("bad value: Space repeats, Enter skips")
            << QStringList{"2=bad"} << " \r"
            << "The test is ended with  2 errors" << 1;
        QTest::newRow("silent function: the watchdog, Enter goes on")
            << QStringList{"7=silent"} << "\r"
            << "The test is ended with  1 errors" << 5;
    }
    void diagnosticRun() {
        QFETCH(QStringList, faults);
        QFETCH(QString, keys);
        QFETCH(QString, end);
        QFETCH(int, redLabel);
        PanelFixture fx(faults);
        QVERIFY(fx.bench.ready);
        QVERIFY(fx.open());
        fx.click(fx.c<QAbstractButton>("StartAutoDiag"));
        QVERIFY(!fx.c<QAbstractButton>("StartAutoDiag")->isEnabled());
        // The wait for configuration mode counts down where the panel shows it.
        auto* wait = fx.c<QProgressBar>("DiagWait");
        QVERIFY(wait->isVisible());
        QVERIFY(wait->text().startsWith(QLatin1String("Waiting for configuration mode: ")));
        QVERIFY(waitFor([&] { return !wait->isVisible(); }));
        auto* keysLine = fx.c<QLabel>("DiagKeys");
        QStringList stops;
        // Each pass waits for Stopped, Ended or Failed. Any state but Stopped leaves the loop;
        // each Stopped consumes one key.
        for (;;) {
            QVERIFY(waitFor([&] {
                const auto run = fx.panel.session().run();
                return run == ServiceSession::Run::Stopped || run == ServiceSession::Run::Ended ||
                       run == ServiceSession::Run::Failed;
            }));
            if (fx.panel.session().run() != ServiceSession::Run::Stopped)
                break;
            stops << fx.host.message();
            QCOMPARE(fx.host.errorLine.tone1(), MessageTone::Failure);
            // The stop says which key does what, and keeps saying it after the error line
            // has cleared itself.
            for (int i = 0; i <= ErrorLine::kHoldTicks; ++i)
                fx.host.errorLine.tick();
            QVERIFY(keysLine->isVisible());
            QCOMPARE(keysLine->text(), QString::fromUtf8("Enter: continue with the next test "
                                                         "— Space: repeat this test"));
            // If the run stops with no key left, the failure prints the stop's message.
            QVERIFY2(!keys.isEmpty(), qPrintable(fx.host.message()));
            QTest::keyClick(&fx.panel, keys.front() == ' ' ? Qt::Key_Space : Qt::Key_Return);
            keys.remove(0, 1);
        }
        // Every scripted key must have been used, and the run must have ended rather than failed.
        QCOMPARE(fx.panel.session().run(), ServiceSession::Run::Ended);
        QCOMPARE(keys, QString());
        QCOMPARE(fx.host.message(), end);
        // A run without errors ends as a success, one with errors as a failure.
        QCOMPARE(fx.host.errorLine.tone1(),
                 redLabel < 0 ? MessageTone::Success : MessageTone::Failure);
        QVERIFY(!keysLine->isVisible());
        QVERIFY(fx.c<QAbstractButton>("StartAutoDiag")->isEnabled());
        // DTR is dropped again once the run is over.
        QVERIFY(!fx.panel.commPort().DTREnable());
        // A bad value shows red; a function that never answered shows nothing.
        const bool silent = faults.contains("7=silent");
        for (int i = 0; i < 12; ++i) {
            const QLabel* l = fx.panel.valueLabel(i);
            // Only the silent row leaves its label empty and white. A bad value is shown in red,
            // and every other label is green.
            QCOMPARE(l->text().isEmpty(), silent && i == redLabel);
            QCOMPARE(colour(l), i != redLabel ? QStringLiteral("green")
                                : silent      ? QStringLiteral("white")
                                              : QStringLiteral("red"));
        }
        // The expected Label5_1 text depends only on whether label 1 is the red one.
        QCOMPARE(fx.c<QLabel>("Label5_1")->text(),
                 redLabel == 1 ? QStringLiteral("3.423") : QStringLiteral("3.701"));
        for (QCheckBox* in : {fx.c<QCheckBox>("CheckIn1"), fx.c<QCheckBox>("CheckIn2"),
                              fx.c<QCheckBox>("CheckIn3"), fx.c<QCheckBox>("CheckIn4")}) {
            QVERIFY(in->isChecked());
            QCOMPARE(colour(in), QStringLiteral("green"));
        }
        for (QCheckBox* out : {fx.c<QCheckBox>("CheckOut1"), fx.c<QCheckBox>("CheckOut2")}) {
            QVERIFY(!out->isChecked()); // off again after the last step
            QCOMPARE(colour(out), QStringLiteral("green"));
        }
        QVERIFY(fx.c<QCheckBox>("CheckEeprom")->isChecked());
        QCOMPARE(colour(fx.c<QCheckBox>("CheckEeprom")), QStringLiteral("green"));
        if (faults.contains("2=bad"))
            QCOMPARE(stops, QStringList(2, "Value out of range. Check the board !"));
        if (faults.contains("7=silent"))
            QCOMPARE(stops,
                     QStringList{"Test command without response: check the serial connection"});
    }

    // A board that says nothing at all.
    void silentBoard() {
        PanelFixture fx;
        // The modem is set to stay silent. The run's end is detected by StartAutoDiag becoming
        // enabled again.
        fx.bench.modem.setMisbehaviour({Misbehaviour::Silent, 1});
        QVERIFY(fx.open());
        fx.click(fx.c<QAbstractButton>("StartAutoDiag"));
        QVERIFY(waitFor([&] { return fx.c<QAbstractButton>("StartAutoDiag")->isEnabled(); }));
        QCOMPARE(fx.host.message(),
                 QStringLiteral("No answer from the Test Board. Check the connection"));
        QVERIFY(!fx.panel.commPort().DTREnable());
    }

    // Every key is the panel's: Space and Enter do not press the focused button.
    void keysAreThePanels() {
        PanelFixture fx;
        QVERIFY(fx.open());
        // CloseComm has the focus, yet none of Space, Return or Escape closes the port or the
        // panel.
        fx.c<QAbstractButton>("CloseComm")->setFocus();
        QTest::keyClick(fx.c<QAbstractButton>("CloseComm"), Qt::Key_Space);
        QTest::keyClick(fx.c<QAbstractButton>("CloseComm"), Qt::Key_Return);
        QTest::keyClick(fx.c<QAbstractButton>("CloseComm"), Qt::Key_Escape);
        QVERIFY(fx.panel.commPort().PortOpen());
        QVERIFY(fx.panel.isVisible());
    }

    // Closing the panel in any state closes its port.
    void closingClosesThePort_data() {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("how");
        // Five states times two ways of closing gives ten rows, each named "state, how".
        for (const char* state : {"closed", "open", "awaiting LBT", "running", "stopped"}) {
            for (const char* how : {"Exit", "window closed"})
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(state, how)))
                    << QString::fromLatin1(state) << QString::fromLatin1(how);
        }
    }
    void closingClosesThePort() {
        QFETCH(QString, state);
        QFETCH(QString, how);
        // "3=bad" is set only for the stopped state, which needs a run that halts.
        PanelFixture fx(state == "stopped" ? QStringList{"3=bad"} : QStringList{});
        if (state != "closed")
            QVERIFY(fx.open());
        if (state == "awaiting LBT") {
            fx.bench.board().addFault(*BoardFault::parse("lbt=silent"));
            fx.click(fx.c<QAbstractButton>("WriteLBT"));
            QVERIFY(fx.panel.session().busy());
        } else if (state == "running") {
            fx.click(fx.c<QAbstractButton>("StartAutoDiag"));
            // Waiting until TestFunction reaches 4 closes the panel in the middle of a run, not at
            // its start.
            QVERIFY(waitFor([&] { return fx.panel.session().progress().TestFunction >= 4; }));
        } else if (state == "stopped") {
            fx.click(fx.c<QAbstractButton>("StartAutoDiag"));
            QVERIFY(
                waitFor([&] { return fx.panel.session().run() == ServiceSession::Run::Stopped; }));
        }
        // Command3 is the Exit button. The other rows close the window directly.
        if (how == "Exit")
            fx.click(fx.c<QAbstractButton>("Command3"));
        else
            fx.panel.close();
        QVERIFY(!fx.panel.isVisible());
        QVERIFY(!fx.panel.commPort().PortOpen());
        // Closing must also leave the session idle, not still waiting for an answer.
        QVERIFY(!fx.panel.session().busy());
        // What was written before the close still reaches the board; nothing after it.
        QTest::qWait(50);
        const qsizetype heard = fx.bench.board().heard().size();
        QTest::qWait(100);
        QCOMPARE(fx.bench.board().heard().size(), heard);
    }
};

QTEST_MAIN(TestServicePanel)
#include "tst_servicepanel.moc"
