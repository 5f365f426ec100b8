// The link-test page against the simulated radio modem, inside the process and on a
// pseudo-terminal: the start checks and their texts, a run with its counters, shown
// values, chart and log, misbehaving remote units, stopping, a lost port, and what the
// page tells the window.

#include "scripteddialogs.h"
#include "tools/linktestpage.h"
#include "ui/errorline.h"

#include "../tools/modembench.h"

#include <QtCharts/QChartView>
#include <QtCharts/QScatterSeries>
#include <QtCharts/QValueAxis>
#include <QtTest>
#include <QtWidgets>

#include <memory>

using namespace knet7;

namespace {

// A page attached to a port on the simulated modem, with its own error line.
struct PageBench {
    // ModemLine owns the simulated modem and the port, and the two references below point into it.
    // Members are built in declaration order, so `line` must stay first.
    test::ModemLine line;
    test::TappedModem& modem = line.modem;
    std::unique_ptr<CommPort>& port = line.port;
    QWidget errorWindow; // holds the error labels, never shown
    // The labels are children of errorWindow but declared after it, so they are destroyed first
    // and leave their parent. In the other order errorWindow would delete objects that live inside
    // this struct.
    QLabel errMsg1{&errorWindow}, errMsg2{&errorWindow}, errMsg3{&errorWindow};
    QTabWidget tabs;
    // The error line writes into these three labels and the tab widget; the tests read errMsg1 and
    // tone1() to see what the page reported.
    ErrorLine errorLine{&errMsg1, &errMsg2, &errMsg3, &tabs};
    ScriptedDialogs dialogs;
    LinkTestPage page;
    // The third callable given to attach returns a copy of these inputs at each call, so a test
    // changes radio, refusal, ownAddress or channelPlan here before clicking Start.
    LinkTestPage::StartInputs inputs{{4, 0, 1, 1}, -1, {}, {}};
    // Records every runningChanged emission with its bool argument; tests read first() and last()
    // to see the start and the end of a run.
    QSignalSpy running{&page, &LinkTestPage::runningChanged};
    // Counts portClosedByTest; a test waits on it for a run's own end and checks that it stays at
    // one when the window closes the port.
    QSignalSpy closed{&page, &LinkTestPage::portClosedByTest};

    // overPty puts the port on a pseudo-terminal instead of in-process. With shown false the page
    // stays hidden, so no chart view exists until showPage is called.
    explicit PageBench(bool overPty = false, bool shown = true) : line(overPty) {
        // The second callable always returns 1; the third hands the page the bench's current
        // inputs at each call.
        page.attach(
            *port, [] { return 1; }, [this] { return inputs; }, errorLine, dialogs);
        // A short switch wait keeps runs quick. Single tests raise it to 5000 ms to stop inside
        // the wait, or lower it to 20 ms.
        page.setSwitchWaitMs(60);
        // Every frame is to be answered within its cycle: under a sanitizer on a loaded
        // machine 70 ms was too short for that, in this process as over a pseudo-terminal.
        page.setPeriodOverrideMs(250);
        page.resize(1080, 560);
        if (shown)
            showPage();
    }
    // Making the page the active window lets it hold keyboard focus, which startChecks reads
    // through QApplication::focusWidget().
    void showPage() {
        page.show();
        QApplication::setActiveWindow(&page);
    }

    // A missing control ends the whole run with the name it looked for, instead of a null
    // dereference later. T defaults to QWidget for checks that only need the widget.
    template <class T = QWidget> T* child(const QString& name) {
        T* w = page.findChild<T*>(name);
        if (!w)
            qFatal("no control named %s", qPrintable(name));
        return w;
    }
    QLineEdit* box(const QString& name) { return child<QLineEdit>(name); }
    QPushButton* button(const char* name) { return child<QPushButton>(QLatin1String(name)); }
    QString label(const char* name) { return child<QLabel>(QLatin1String(name))->text(); }
    // A real mouse click goes through the event path, so a disabled button does not react, as it
    // would not for a user.
    void click(const char* name) { QTest::mouseClick(button(name), Qt::LeftButton); }
    void setText(const QString& text) {
        child<QPlainTextEdit>(QStringLiteral("LTTextInput"))->setPlainText(text);
    }
    // Polls isRunning for up to 5 s; it returns false if the run is still going, and callers wrap
    // it in QVERIFY.
    bool waitForEnd() {
        return QTest::qWaitFor([this] { return !page.isRunning(); }, 5000);
    }
};

} // namespace

class TestLinkTestPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void startChecks_data();
    void startChecks();
    void runShowsCountsValuesAndChart_data();
    void runShowsCountsValuesAndChart();
    void misbehavingRemoteLeavesTheDisplay_data();
    void misbehavingRemoteLeavesTheDisplay();
    void lostFramesAreGapsInTheChart_data();
    void lostFramesAreGapsInTheChart();
    void saveLog();
    void thresholdColours_data();
    void thresholdColours();
    void fixedRunAndVerdict_data();
    void fixedRunAndVerdict();
    void stoppedBeforeItsLengthIsIncomplete_data();
    void stoppedBeforeItsLengthIsIncomplete();
    void stopDuringTheSwitchWaitAndWindowCancel();
    void portLostEndsTheRun();
    void targetColourAndExit();
    void overLongTextRestoresThePreviousText();
};

// Past 256 bytes the edit is undone, the first edit as well as later ones.
void TestLinkTestPage::overLongTextRestoresThePreviousText() {
    // The bench's text box starts with text, so the first edit has a restore point. The
    // 300-character inserts are well past the 256 limit.
    PageBench b;
    auto* box = b.child<QPlainTextEdit>(QStringLiteral("LTTextInput"));
    const QString initial = box->toPlainText();
    box->moveCursor(QTextCursor::End);
    box->insertPlainText(QString(300, QLatin1Char('x')));
    // The first over-long edit is undone back to the starting text.
    QCOMPARE(box->toPlainText(), initial);
    // "ab" stays within the limit, so it is kept and becomes the new restore point.
    box->insertPlainText(QStringLiteral("ab"));
    const QString shorter = box->toPlainText();
    box->insertPlainText(QString(300, QLatin1Char('y')));
    // The text returns to `shorter`, not to `initial`: the restore point follows every accepted
    // edit.
    QCOMPARE(box->toPlainText(), shorter);
}

void TestLinkTestPage::startChecks_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("digipeater3");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("powerSaveOff");   // -1: the window's port is busy
    QTest::addColumn<QString>("refusedBox"); // "" when the test starts
    QTest::addColumn<QString>("message");
    // The message is shared by each target and digipeater row, whose values are outside 1 to 255
    // or are not numbers.
    const QString wrong =
        QStringLiteral("Incorrect parameter, allowed value: number from 1 to 255");
    // Both ends just outside the range are refused: 0 and 256. The accepting row at the end takes
    // 255.
    QTest::newRow("target 0") << "0"
                              << ""
                              << "abc" << 0 << "LTTargetInput" << wrong;
    QTest::newRow("target 256") << "256"
                                << ""
                                << "abc" << 0 << "LTTargetInput" << wrong;
    // An empty target is refused with the same range message.
    QTest::newRow("target empty") << ""
                                  << ""
                                  << "abc" << 0 << "LTTargetInput" << wrong;
    QTest::newRow("target 1a") << "1a"
                               << ""
                               << "abc" << 0 << "LTTargetInput" << wrong;
    // Only digipeater 3 is checked among the digipeater boxes; the target 5 in this row is valid.
    QTest::newRow("digipeater 256") << "5"
                                    << "256"
                                    << "abc" << 0 << "LTDigiInput_3" << wrong;
    QTest::newRow("digipeater x") << "5"
                                  << "x"
                                  << "abc" << 0 << "LTDigiInput_3" << wrong;
    // The euro sign is not one byte, so the text check refuses the start even though target and
    // route are valid.
    QTest::newRow("text not one byte") << "5"
                                       << "" << QString::fromUtf8("10 €") << 0 << "LTTextInput"
                                       << "The text to transmit holds a character that is not "
                                          "one byte (codes 0 to 255 only)";
    // With powerSaveOff 255, 250 characters of text and eight digipeaters, the start is refused on
    // its period. The expected message is only a prefix, because it goes on with figures.
    QTest::newRow("period too long") << "5"
                                     << "1" << QString(250, QLatin1Char('x')) << 255 << ""
                                     << "The link test period would be";
    // powerSaveOff -1 means the window's port is busy: startChecks turns it into a refusal text
    // instead of a radio value.
    QTest::newRow("window busy") << "5"
                                 << ""
                                 << "abc" << -1 << ""
                                 << "Wait - Reading in progress";
    // The edges that must pass: target 255 and digipeater 0. The empty message marks a started
    // run.
    QTest::newRow("target 255, digipeater 0") << "255"
                                              << "0"
                                              << "abc" << 0 << ""
                                              << "";
}

void TestLinkTestPage::startChecks() {
    QFETCH(QString, target);
    QFETCH(QString, digipeater3);
    QFETCH(QString, text);
    QFETCH(int, powerSaveOff);
    QFETCH(QString, refusedBox);
    QFETCH(QString, message);
    PageBench b;
    // qMax keeps -1 out of the radio field; 0 is used there while the refusal carries the busy
    // case.
    b.inputs.radio.powerSaveOff = qMax(0, powerSaveOff);
    if (powerSaveOff < 0)
        b.inputs.refusal = QStringLiteral("Wait - Reading in progress");
    // Only the long-period row builds the longest route: all eight digipeaters set to 1, with
    // spacing and channel fields that go with a 255 power-save value.
    if (powerSaveOff > 0) {
        b.inputs.radio.spacingCode = 0;
        b.inputs.radio.tickedChannels = 3;
        for (int i = 0; i < 8; ++i)
            b.box(QStringLiteral("LTDigiInput_%1").arg(i))->setText(QStringLiteral("1"));
    }
    // Written after the loop, so the row's digipeater 3 value replaces the 1 put there above.
    b.box(QStringLiteral("LTTargetInput"))->setText(target);
    b.box(QStringLiteral("LTDigiInput_3"))->setText(digipeater3);
    b.setText(text);
    b.click("LTStartTest");
    const bool refused = !message.isEmpty();
    // An accepted start runs at once, before the port answers; a refused one never starts.
    QCOMPARE(b.page.isRunning(), !refused);
    if (!refused) {
        // The second click stops the run, and waiting for its end keeps the bench from being
        // destroyed during an exchange.
        b.click("LTStartTest");
        QVERIFY(b.waitForEnd());
        return;
    }
    // startsWith, because some messages go on past the expected text.
    QVERIFY2(b.errMsg1.text().startsWith(message), qPrintable(b.errMsg1.text()));
    // A wrong entry is a failure; a port busy with another exchange is only not the time.
    QCOMPARE(b.errorLine.tone1(),
             powerSaveOff < 0 ? MessageTone::Information : MessageTone::Failure);
    // A refused start leaves nothing behind: the button still says Start, the port was never
    // opened, the modem heard no byte and runningChanged was never emitted.
    QCOMPARE(b.button("LTStartTest")->text(), QStringLiteral("Start Test"));
    QVERIFY(!b.port->PortOpen());
    QVERIFY(b.modem.heard.isEmpty());
    QVERIFY(b.running.isEmpty());
    // Only the target and digipeater rows name a box that is cleared and given focus; the text row
    // is not checked for that.
    if (refusedBox.startsWith(QLatin1String("LTTarget")) ||
        refusedBox.startsWith(QLatin1String("LTDigi"))) {
        QCOMPARE(b.box(refusedBox)->text(), QString());
        // QTRY because focus moves through the event loop after the click.
        QTRY_COMPARE(QApplication::focusWidget(), b.child(refusedBox));
    }
}

void TestLinkTestPage::runShowsCountsValuesAndChart_data() {
    // The same run is checked over both ways of reaching the modem.
    QTest::addColumn<bool>("overPty");
    QTest::newRow("in-process") << false;
    QTest::newRow("pseudo-terminal") << true;
}

void TestLinkTestPage::runShowsCountsValuesAndChart() {
    QFETCH(bool, overPty);
    PageBench b(overPty);
    // Target 12 with digipeaters 3 in box 0 and 7 in box 2, and a text of only blanks.
    b.box(QStringLiteral("LTTargetInput"))->setText(QStringLiteral("12"));
    b.box(QStringLiteral("LTDigiInput_0"))->setText(QStringLiteral("3"));
    b.box(QStringLiteral("LTDigiInput_2"))->setText(QStringLiteral("7"));
    b.setText(QStringLiteral("   \n "));
    b.click("LTStartTest");
    // The window stays live during the switch and shows the wait.
    QCOMPARE(b.button("LTStartTest")->text(), QStringLiteral("Stop Test"));
    // runningChanged(true) is emitted during the click itself, before any frame goes out.
    QCOMPARE(b.running.size(), 1);
    QCOMPARE(b.running.first().first().toBool(), true);
    QTRY_VERIFY(b.child<QProgressBar>(QStringLiteral("ltSwitchProgress"))->isVisible());
    // Blank text is replaced by the default "Link test", and that text is what the frames carry
    // and what comes back.
    QCOMPARE(b.child<QPlainTextEdit>(QStringLiteral("LTTextInput"))->toPlainText(),
             QStringLiteral("Link test"));
    QVERIFY(b.child<QPlainTextEdit>(QStringLiteral("LTTextInput"))->isReadOnly());
    // Reset and Exit are locked for the length of the run.
    QVERIFY(!b.button("LTCounterReset")->isEnabled());
    QVERIFY(!b.button("LTExitRestore")->isEnabled());

    // Three answers means the switch is over, so the progress bar must have gone.
    QTRY_VERIFY_WITH_TIMEOUT(b.page.linkTest()->receivedFrames() >= 3, 5000);
    QVERIFY(!b.child<QProgressBar>(QStringLiteral("ltSwitchProgress"))->isVisible());
    // A frame is already in the air again: the share leaves it out until its answer time.
    const qint64 evaluatedNow = b.page.linkTest()->evaluatedFrames();
    const qint64 answeredNow = b.page.linkTest()->receivedFrames();
    // One frame more has been sent than evaluated, for example 4 sent and 3 evaluated, and the
    // share is taken over the evaluated ones only.
    QCOMPARE(b.page.linkTest()->sentFrames(), evaluatedNow + 1);
    QCOMPARE(b.label("ltAnsweredShare"), AnsweredShareText(evaluatedNow, answeredNow));
    // Only the head of the summary is checked during the run; the lost share that follows depends
    // on timing.
    QVERIFY(
        b.label("LTSummary")
            .startsWith(
                QStringLiteral("sent %1, answered %2, lost ").arg(evaluatedNow).arg(answeredNow)));
    QCOMPARE(b.child<QPlainTextEdit>(QStringLiteral("LTTextOutput"))->toPlainText(),
             QStringLiteral("Link test"));
    // The simulated unit reports 3.62 V. With the modem's default noise the remote RSSI is only
    // checked to lie between -81 and -75 dBm.
    QCOMPARE(b.label("LTVBattRem"), QStringLiteral("3.62"));
    bool ok = false;
    const int rssi = b.label("LTRSSIRem").toInt(&ok);
    QVERIFY(ok && rssi <= -75 && rssi >= -81);
    QVERIFY(b.label("LTRSSILoc").toInt(&ok) < -70 && ok);

    // Stop: the button says Start at once but turns pink (255, 192, 192) until the port has
    // closed.
    b.click("LTStartTest");
    QCOMPARE(b.button("LTStartTest")->text(), QStringLiteral("Start Test"));
    QCOMPARE(b.button("LTStartTest")->palette().color(QPalette::Button), QColor(255, 192, 192));
    // The page closes the port itself when stopped, and signals it through portClosedByTest.
    QVERIFY(b.closed.wait(3000));
    const qint64 sent = b.page.linkTest()->sentFrames();
    // Counters are written with a leading space. After the stop every sent frame has its answer,
    // so TX equals RX and the share is 100.0 %.
    QCOMPARE(b.label("LTTXCounter"), QStringLiteral(" %1").arg(sent));
    QCOMPARE(b.label("LTRXCounter"), QStringLiteral(" %1").arg(sent));
    QCOMPARE(b.label("ltAnsweredShare"), QStringLiteral("100.0 %"));
    QCOMPARE(b.running.last().first().toBool(), false);
    QVERIFY(!b.port->PortOpen());
    QVERIFY(!b.child<QPlainTextEdit>(QStringLiteral("LTTextInput"))->isReadOnly());
    QVERIFY(b.button("LTCounterReset")->isEnabled() && b.button("LTExitRestore")->isEnabled());
    QVERIFY(b.button("LTStartTest")->palette().color(QPalette::Button) != QColor(255, 192, 192));

    // Every byte on the line: the command and the frames, system code from the window.
    QTest::qWait(30);
    // The modem must have heard "LINK" once, then the same bytes for each frame sent: the route
    // bytes followed by the text, and nothing else.
    const QByteArray frame = QByteArray("\x04\x0A\x03\x03\x07\x0C", 6) + "Link test";
    QByteArray expected("LINK");
    for (qint64 i = 0; i < sent; ++i)
        expected += frame;
    QCOMPARE(b.modem.heard, expected);
    // The page keeps one sample for each frame sent.
    QCOMPARE(b.page.samples().size(), int(sent));
    auto* chart = b.child<QChartView>(QStringLiteral("ltChart"))->chart();
    QCOMPARE(chart->series().size(), 4); // lost-frame marks and one line of each kind
    // Whole frame numbers on the axis: frames 1..10, one tick per frame.
    auto* frames = qobject_cast<QValueAxis*>(chart->axes(Qt::Horizontal).value(0));
    QVERIFY(frames);
    // Dynamic ticks anchored at 0 with interval 1 put a tick on each whole frame number.
    QCOMPARE(frames->tickType(), QValueAxis::TicksDynamic);
    QCOMPARE(frames->tickAnchor(), 0.0);
    QCOMPARE(frames->tickInterval(), 1.0);
    QCOMPARE(frames->min(), 1.0);
    QCOMPARE(frames->max(), 10.0);

    // The summary stays after the stop and counts every frame sent; no limit was set, so
    // the verdict is against the default 10 %.
    const QStringList summary = b.label("LTSummary").split(QLatin1Char('\n'));
    // The final summary has four lines: counts and loss, remote RSSI, local RSSI and the lowest
    // battery voltage.
    QCOMPARE(summary.value(0), QStringLiteral("sent %1, answered %1, lost 0.0 %").arg(sent));
    QVERIFY(summary.value(1).startsWith(QLatin1String("remote RSSI min/mean/max: ")));
    QVERIFY(summary.value(2).startsWith(QLatin1String("local RSSI min/mean/max: ")));
    QCOMPARE(summary.value(3), QStringLiteral("battery min: 3.62 V"));
    QCOMPARE(b.label("LTVerdict"),
             QStringLiteral("verdict: pass (lost 0.0 %, at most 10.0 % allowed)"));

    // The counters survive until reset.
    b.click("LTCounterReset");
    QCOMPARE(b.label("LTTXCounter"), QStringLiteral(" 0"));
    QCOMPARE(b.label("LTRXCounter"), QStringLiteral(" 0"));
    // Reset also clears the received text, not only the two counters.
    QCOMPARE(b.child<QPlainTextEdit>(QStringLiteral("LTTextOutput"))->toPlainText(), QString());
}

void TestLinkTestPage::misbehavingRemoteLeavesTheDisplay_data() {
    QTest::addColumn<int>("misbehaviour");
    // Two ways the remote answers wrongly: changed text, and an answer 7 bytes long.
    QTest::newRow("altered text") << int(LinkTestOptions::AlteredText);
    QTest::newRow("7-byte answer") << int(LinkTestOptions::ShortAnswer);
}

void TestLinkTestPage::misbehavingRemoteLeavesTheDisplay() {
    QFETCH(int, misbehaviour);
    PageBench b;
    LinkTestOptions o;
    o.misbehaviour = LinkTestOptions::Misbehaviour(misbehaviour);
    b.modem.setLinkTestOptions(o);
    b.box(QStringLiteral("LTTargetInput"))->setText(QStringLiteral("9"));
    b.click("LTStartTest");
    // Waiting on sent frames, since none of the answers will count.
    QTRY_VERIFY_WITH_TIMEOUT(b.page.linkTest()->sentFrames() >= 3, 5000);
    b.click("LTStartTest");
    QVERIFY(b.waitForEnd());
    // A wrong answer counts as lost: RX stays 0, the share is 0.0 %, and the RSSI, battery and
    // text displays stay empty.
    QCOMPARE(b.label("LTRXCounter"), QStringLiteral(" 0"));
    QVERIFY(b.label("LTTXCounter") != QStringLiteral(" 0"));
    QCOMPARE(b.label("ltAnsweredShare"), QStringLiteral("0.0 %"));
    for (const char* l : {"LTRSSIRem", "LTVBattRem", "LTRSSILoc"})
        QCOMPARE(b.label(l), QString());
    QCOMPARE(b.child<QPlainTextEdit>(QStringLiteral("LTTextOutput"))->toPlainText(), QString());
}

void TestLinkTestPage::lostFramesAreGapsInTheChart_data() {
    // The chart is built when the page is first shown, with what a run has measured.
    QTest::addColumn<bool>("shownDuringTheRun");
    QTest::newRow("shown during the run") << true;
    QTest::newRow("shown after the run") << false;
}

void TestLinkTestPage::lostFramesAreGapsInTheChart() {
    QFETCH(bool, shownDuringTheRun);
    // The second argument decides whether the page is shown before the run.
    PageBench b(false, shownDuringTheRun);
    LinkTestOptions o;
    // Half the frames go unanswered; the 30 ms period lets 20 frames go out within the 8 s wait.
    o.lostPercent = 50;
    b.modem.setLinkTestOptions(o);
    b.page.setPeriodOverrideMs(30);
    b.box(QStringLiteral("LTTargetInput"))->setText(QStringLiteral("9"));
    b.click("LTStartTest");
    QTRY_VERIFY_WITH_TIMEOUT(b.page.linkTest()->sentFrames() >= 20, 8000);
    b.click("LTStartTest");
    QVERIFY(b.waitForEnd());
    // A hidden page has no chart view. Showing it afterwards builds the chart from the samples
    // already taken.
    QCOMPARE(b.page.findChild<QChartView*>() != nullptr, shownDuringTheRun);
    b.showPage();
    auto* chart = b.child<QChartView>(QStringLiteral("ltChart"))->chart();
    int lost = 0;
    int lines = 0;
    for (QAbstractSeries* s : chart->series()) {
        // The scatter series holds one point for each lost frame; every other series is a line.
        if (auto* scatter = qobject_cast<QScatterSeries*>(s))
            lost = int(scatter->count());
        else
            ++lines;
    }
    const qint64 sent = b.page.linkTest()->sentFrames();
    const qint64 received = b.page.linkTest()->receivedFrames();
    // For example, 24 sent and 13 answered must give 11 lost marks.
    QCOMPARE(qint64(lost), sent - received);
    // Ticks on multiples of a whole step that keeps them to about ten.
    auto* frames = qobject_cast<QValueAxis*>(chart->axes(Qt::Horizontal).value(0));
    // The expected axis comes from FrameAxisFor for the same count, so the last value and the step
    // must agree with the page's chart.
    const LinkTestFrameAxis axis = FrameAxisFor(sent, 120);
    QCOMPARE(frames->max(), double(axis.last));
    QCOMPARE(frames->tickInterval(), double(axis.step));
    // At least 20 frames were sent, so a tick for each frame would be too many and the step is at
    // least 2.
    QVERIFY(axis.step >= 2);
    // Each kind breaks at a lost frame: more than one line per kind.
    QVERIFY2(lines > 3, qPrintable(QString::number(lines)));
}

void TestLinkTestPage::saveLog() {
    PageBench b;
    QTemporaryDir dir;
    // The log header takes own address and channel plan from the inputs, and the limits from the
    // three threshold boxes set below.
    b.inputs.ownAddress = 17;
    b.inputs.channelPlan = LinkTestChannelPlanText(1, {{1, 869.525, 869.525}});
    b.child<QDoubleSpinBox>(QStringLiteral("LTBattThreshold"))->setValue(3.45);
    b.child<QSpinBox>(QStringLiteral("LTRssiThreshold"))->setValue(-90);
    b.child<QDoubleSpinBox>(QStringLiteral("LTMaxLoss"))->setValue(2.5);
    b.box(QStringLiteral("LTTargetInput"))->setText(QStringLiteral("9"));
    // Digipeater box 4 holds 2, so the route in the header reads "2 > 9".
    b.box(QStringLiteral("LTDigiInput_4"))->setText(QStringLiteral("2"));
    // Nothing to save before a run has taken samples.
    QVERIFY(!b.button("ltSaveLog")->isEnabled());
    b.click("LTStartTest");
    QTRY_VERIFY_WITH_TIMEOUT(b.page.linkTest()->sentFrames() >= 2, 5000);
    b.click("LTStartTest");
    QVERIFY(b.waitForEnd());
    QVERIFY(b.button("ltSaveLog")->isEnabled());

    const QString path = dir.filePath(QStringLiteral("run.csv"));
    // The scripted dialogs return this path as the chosen file name.
    b.dialogs.fileNames.push_back(path);
    b.click("ltSaveLog");
    QCOMPARE(b.dialogs.fileDialogs, QStringList{QStringLiteral("save")});
    QCOMPARE(b.dialogs.fileTitles, QStringList{QStringLiteral("Save link test log")});
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = f.readAll().split('\n');
    // The header names the route, the unit, its plan and the limits the run had.
    QCOMPARE(lines.value(1), QByteArray("# route: 2 > 9 (1 digipeater(s) then target 9)\r"));
    QCOMPARE(lines.value(2), QByteArray("# own address: 17\r"));
    QCOMPARE(lines.value(3),
             QByteArray("# channel plan: 25 kHz: channel 1 RX 869.5250 TX 869.5250 MHz\r"));
    QCOMPARE(lines.value(4), QByteArray("# thresholds: battery below 3.45 V / RSSI below -90 dBm / "
                                        "lost frames at most 2.5 %\r"));
    QCOMPARE(lines.value(5), QByteArray("# run: until stopped\r"));
    QCOMPARE(lines.value(6),
             QByteArray("time,frame,answered,remote_rssi_dbm,local_rssi_dbm,battery_v\r"));
    QCOMPARE(lines.size(), b.page.samples().size() + 8);
    // The first data row is frame 1 and answered (1).
    QVERIFY(lines.at(7).contains(",1,1,"));
    QCOMPARE(b.errMsg1.text(), QStringLiteral("Link test log saved to ") + path);

    // The same name again: the log there is only replaced when the user says so.
    const QByteArray first = lines.join('\n');
    // The name is chosen without its extension; the check below reads `path`, so the same run.csv
    // is the one asked about.
    b.dialogs.fileNames.push_back(dir.filePath(QStringLiteral("run")));
    // Answering No to the overwrite question must leave the earlier log as it was.
    b.dialogs.answers = {Answer::No};
    b.click("ltSaveLog");
    QCOMPARE(b.dialogs.boxes.size(), std::size_t(1));
    QCOMPARE(b.dialogs.boxes.front().text, QStringLiteral("File Already Existing, OVERWRITE ?"));
    QFile again(path);
    QVERIFY(again.open(QIODevice::ReadOnly));
    QCOMPARE(again.readAll(), first);
    b.dialogs.boxes.clear();

    // A folder that cannot hold the file: a critical box with the path and the reason.
    QFile plain(dir.filePath(QStringLiteral("plain")));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    b.dialogs.fileNames.push_back(dir.filePath(QStringLiteral("plain/run.csv")));
    b.click("ltSaveLog");
    QCOMPARE(b.dialogs.boxes.size(), std::size_t(1));
    // The failure shows one critical box that names the path it tried.
    QCOMPARE(b.dialogs.boxes.front().style, int(StyleCritical));
    QVERIFY(b.dialogs.boxes.front().text.contains(QLatin1String("plain/run.csv")));
}

// The measurements against the technician's thresholds: amber near, red beyond; a
// changed threshold recolours the values shown.
void TestLinkTestPage::thresholdColours_data() {
    QTest::addColumn<double>("battery");
    QTest::addColumn<int>("rssi");
    // The comments on these columns give the values the run shows, with noise off.
    QTest::addColumn<int>("remote"); // LinkTestLevel of LTRSSIRem (-78 dBm)
    QTest::addColumn<int>("local");  // LTRSSILoc (-81 dBm)
    QTest::addColumn<int>("volts");  // LTVBattRem (3.62 V)
    const int clear = int(LinkTestLevel::Clear), near = int(LinkTestLevel::Near),
              beyond = int(LinkTestLevel::Beyond);
    // The default thresholds, 3.3 V and -100 dBm, leave every value clear.
    QTest::newRow("defaults") << 3.3 << -100 << clear << clear << clear;
    QTest::newRow("near both ways") << 3.45 << -85 << near << near << near;
    // At -80 dBm the local -81 falls beyond it while the remote -78 is only near. 3.62 V against a
    // 3.62 V battery threshold is near.
    QTest::newRow("local beyond") << 3.62 << -80 << near << beyond << near;
    QTest::newRow("all beyond") << 3.7 << -70 << beyond << beyond << beyond;
}

void TestLinkTestPage::thresholdColours() {
    QFETCH(double, battery);
    QFETCH(int, rssi);
    QFETCH(int, remote);
    QFETCH(int, local);
    QFETCH(int, volts);
    PageBench b;
    LinkTestOptions o;
    // Noise off gives fixed readings, so the remote RSSI is exactly -78.
    o.noiseDb = 0;
    b.modem.setLinkTestOptions(o);
    b.box(QStringLiteral("LTTargetInput"))->setText(QStringLiteral("9"));
    // A run of one frame ends by itself.
    b.child<QSpinBox>(QStringLiteral("LTStopFrames"))->setValue(1);
    b.click("LTStartTest");
    QVERIFY(b.waitForEnd());
    QCOMPARE(b.label("LTRSSIRem"), QStringLiteral("-78"));
    // The run showed them under the defaults; the thresholds change afterwards.
    b.child<QDoubleSpinBox>(QStringLiteral("LTBattThreshold"))->setValue(battery);
    b.child<QSpinBox>(QStringLiteral("LTRssiThreshold"))->setValue(rssi);
    // The expected backgrounds for near (amber) and beyond (red), indexed by the level value; the
    // empty first entry is never compared.
    const QColor colours[] = {QColor(), QColor(255, 200, 90), QColor(255, 120, 120)};
    const std::pair<const char*, int> expected[] = {
        {"LTRSSIRem", remote}, {"LTRSSILoc", local}, {"LTVBattRem", volts}};
    for (const auto& [name, level] : expected) {
        auto* l = b.child<QLabel>(QLatin1String(name));
        QCOMPARE(l->property("ltLevel").toInt(), level);
        // What is drawn: the box's background left of its right-aligned value.
        const QImage drawn = l->grab().toImage();
        // The pixel 4 columns in from the left, halfway down, lies on the background and not on
        // the right-aligned digits.
        const QColor background = drawn.pixelColor(4, drawn.height() / 2);
        if (level != int(LinkTestLevel::Clear))
            QCOMPARE(background, colours[level]);
        else
            QVERIFY(background != colours[1] && background != colours[2]);
    }
}

// A run of a fixed count ends by itself and judges itself; its summary and verdict stay.
void TestLinkTestPage::fixedRunAndVerdict_data() {
    QTest::addColumn<int>("lostPercent");
    QTest::addColumn<double>("maxLoss");
    QTest::addColumn<QString>("head");
    QTest::addColumn<QString>("verdict");
    // 0.0 % lost against a limit of 0.0 % passes: the limit itself is allowed ("at most").
    QTest::newRow("pass") << 0 << 0.0 << "sent 4, answered 4, lost 0.0 %"
                          << "verdict: pass (lost 0.0 %, at most 0.0 % allowed)";
    QTest::newRow("fail") << 100 << 50.0 << "sent 4, answered 0, lost 100.0 %"
                          << "verdict: fail (lost 100.0 %, more than 50.0 % allowed)";
}

void TestLinkTestPage::fixedRunAndVerdict() {
    QFETCH(int, lostPercent);
    QFETCH(double, maxLoss);
    QFETCH(QString, head);
    QFETCH(QString, verdict);
    PageBench b;
    LinkTestOptions o;
    o.lostPercent = lostPercent;
    b.modem.setLinkTestOptions(o);
    b.box(QStringLiteral("LTTargetInput"))->setText(QStringLiteral("9"));
    b.child<QSpinBox>(QStringLiteral("LTStopFrames"))->setValue(4);
    b.child<QDoubleSpinBox>(QStringLiteral("LTMaxLoss"))->setValue(maxLoss);
    b.click("LTStartTest");
    QCOMPARE(b.label("LTVerdict"), QString());
    // The run length and loss limit are locked while the run goes.
    for (const char* name : {"LTStopFrames", "LTStopMinutes", "LTMaxLoss"})
        QVERIFY(!b.child<QWidget>(QLatin1String(name))->isEnabled());
    // No stop click: the fixed count ends the run and closes the port on its own.
    QVERIFY(b.closed.wait(5000));
    QCOMPARE(b.button("LTStartTest")->text(), QStringLiteral("Start Test"));
    QVERIFY(!b.port->PortOpen());
    // Exactly four frames, no extra one in flight.
    QCOMPARE(b.page.linkTest()->sentFrames(), 4);
    QCOMPARE(b.label("LTSummary").split(QLatin1Char('\n')).value(0), head);
    QCOMPARE(b.label("LTVerdict"), verdict);
    for (const char* name : {"LTStopFrames", "LTStopMinutes", "LTMaxLoss"})
        QVERIFY(b.child<QWidget>(QLatin1String(name))->isEnabled());
    // The counters' reset leaves the run's summary.
    b.click("LTCounterReset");
    QCOMPARE(b.label("LTSummary").split(QLatin1Char('\n')).value(0), head);
}

// A run of a fixed count or duration stopped before its end is not judged by its loss:
// its verdict says how far it came. The next run's figures are its own: the share and the
// summary restart with it (the frame counters go on until "Counters Reset").
void TestLinkTestPage::stoppedBeforeItsLengthIsIncomplete_data() {
    QTest::addColumn<int>("frames");
    QTest::addColumn<int>("minutes");
    QTest::addColumn<QString>("verdict"); // %1: the frames of the run
    // The count row expects, for example, "incomplete (6 of 500 frames)" after 6 frames.
    QTest::newRow("count") << 500 << 0 << "verdict: incomplete (%1 of 500 frames)";
    // 30 minutes are shown as 1800 s.
    QTest::newRow("duration") << 0 << 30 << "verdict: incomplete (%1 frames, stopped before 1800 s)";
    // When both limits are set, the verdict is given in frames.
    QTest::newRow("count and duration") << 500 << 30 << "verdict: incomplete (%1 of 500 frames)";
}

void TestLinkTestPage::stoppedBeforeItsLengthIsIncomplete() {
    QFETCH(int, frames);
    QFETCH(int, minutes);
    QFETCH(QString, verdict);
    PageBench b;
    b.box(QStringLiteral("LTTargetInput"))->setText(QStringLiteral("9"));
    b.child<QSpinBox>(QStringLiteral("LTStopFrames"))->setValue(frames);
    b.child<QSpinBox>(QStringLiteral("LTStopMinutes"))->setValue(minutes);
    // The 10 % limit is the one the second run's fail verdict names.
    b.child<QDoubleSpinBox>(QStringLiteral("LTMaxLoss"))->setValue(10);
    b.click("LTStartTest");
    // Two samples, then stop, well short of 500 frames or 30 minutes.
    QTRY_VERIFY_WITH_TIMEOUT(b.page.samples().size() >= 2, 5000);
    b.click("LTStartTest"); // stop
    QVERIFY(b.waitForEnd());
    const qint64 first = b.page.samples().size();
    QCOMPARE(b.label("LTVerdict"), verdict.arg(first));
    // The share is this run's (on a loaded machine a late answer may count as lost).
    const QRegularExpressionMatch sums =
        QRegularExpression(QStringLiteral("^sent (\\d+), answered (\\d+),"))
            .match(b.label("LTSummary"));
    QVERIFY2(sums.hasMatch(), qPrintable(b.label("LTSummary")));
    // The share is recomputed from this run's summary to one decimal, for example sent 5 and
    // answered 4 gives "80.0 %".
    QCOMPARE(b.label("ltAnsweredShare"),
             QStringLiteral("%1 %").arg(100.0 * sums.captured(2).toDouble() /
                                            sums.captured(1).toDouble(),
                                        0, 'f', 1));

    // The next run: every frame lost, run to its end of 3 frames.
    LinkTestOptions lost;
    lost.lostPercent = 100;
    b.modem.setLinkTestOptions(lost);
    // Count 3 and duration 0, so this run ends by itself after three frames.
    b.child<QSpinBox>(QStringLiteral("LTStopFrames"))->setValue(3);
    b.child<QSpinBox>(QStringLiteral("LTStopMinutes"))->setValue(0);
    b.click("LTStartTest");
    QVERIFY(b.closed.wait(5000));
    // The sample list restarts with the run: 3, not first + 3.
    QCOMPARE(b.page.samples().size(), 3);
    QCOMPARE(b.label("LTSummary").split(QLatin1Char('\n')).value(0),
             QStringLiteral("sent 3, answered 0, lost 100.0 %"));
    QCOMPARE(b.label("ltAnsweredShare"), QStringLiteral("0.0 %"));
    QCOMPARE(b.label("LTVerdict"),
             QStringLiteral("verdict: fail (lost 100.0 %, more than 10.0 % allowed)"));
    // The counters of the window go on over both runs, as always.
    QCOMPARE(b.label("LTTXCounter"), QStringLiteral(" %1").arg(first + 3));
    QCOMPARE(b.label("LTRXCounter"), QStringLiteral(" %1").arg(first));
}

void TestLinkTestPage::stopDuringTheSwitchWaitAndWindowCancel() {
    PageBench b;
    // A 5 s switch wait lets the stop land in the middle of the switch.
    b.page.setSwitchWaitMs(5000);
    b.box(QStringLiteral("LTTargetInput"))->setText(QStringLiteral("9"));
    b.click("LTStartTest");
    QTest::qWait(30);
    b.click("LTStartTest");
    QVERIFY(!b.page.isRunning());
    // Stopping during the switch still closes the port once and frees Reset.
    QCOMPARE(b.closed.size(), 1);
    QVERIFY(!b.port->PortOpen());
    QCOMPARE(b.button("LTStartTest")->text(), QStringLiteral("Start Test"));
    QVERIFY(b.button("LTCounterReset")->isEnabled());
    // Only the switch command was sent; no frame went out.
    QCOMPARE(b.modem.heard, QByteArray("LINK"));

    // The window closes the port itself (Turn OFF): the page is idle at once.
    b.page.setSwitchWaitMs(20);
    b.click("LTStartTest");
    QTRY_VERIFY_WITH_TIMEOUT(b.page.linkTest()->sentFrames() >= 1, 5000);
    // The window cancels the page, then closes the port itself.
    b.page.cancel();
    b.port->setPortOpen(false);
    QVERIFY(!b.page.isRunning());
    QCOMPARE(b.running.last().first().toBool(), false);
    // The page did not close the port this time, so portClosedByTest stays at the one from before.
    QCOMPARE(b.closed.size(), 1);
    QCOMPARE(b.button("LTStartTest")->text(), QStringLiteral("Start Test"));
    const qint64 sent = b.page.linkTest()->sentFrames();
    // 200 ms with no new frame shows the run is really over.
    QTest::qWait(200);
    QCOMPARE(b.page.linkTest()->sentFrames(), sent);
}

void TestLinkTestPage::portLostEndsTheRun() {
    // The hang-up is driven through the pseudo-terminal.
    PageBench b(true);
    b.box(QStringLiteral("LTTargetInput"))->setText(QStringLiteral("9"));
    b.click("LTStartTest");
    QTRY_VERIFY_WITH_TIMEOUT(b.page.linkTest()->receivedFrames() >= 2, 5000);
    // The modem drops the line during the run.
    Q_EMIT b.modem.hangUp();
    QVERIFY(b.closed.wait(3000));
    QVERIFY2(b.errMsg1.text().startsWith(QLatin1String("Link test stopped: the port was lost")),
             qPrintable(b.errMsg1.text()));
    // The counters keep what was received before the loss.
    QVERIFY(b.label("LTRXCounter").trimmed().toInt() >= 2);
    QCOMPARE(b.button("LTStartTest")->text(), QStringLiteral("Start Test"));
    QVERIFY(b.button("LTCounterReset")->isEnabled());
    QCOMPARE(b.running.last().first().toBool(), false);
    // The summary of what was measured stays; a run the port broke off is not judged.
    QVERIFY(b.label("LTSummary").startsWith(QLatin1String("sent ")));
    // A run broken off by the port gets no verdict, though its summary stays.
    QCOMPARE(b.label("LTVerdict"), QString());
}

void TestLinkTestPage::targetColourAndExit() {
    PageBench b;
    QLineEdit* target = b.box(QStringLiteral("LTTargetInput"));
    // The empty target box is tinted (255, 198, 198); typing a digit removes the tint and clearing
    // the box brings it back.
    QCOMPARE(target->palette().color(QPalette::Base), QColor(255, 198, 198));
    QTest::keyClicks(target, QStringLiteral("7"));
    QVERIFY(target->palette().color(QPalette::Base) != QColor(255, 198, 198));
    target->clear();
    QCOMPARE(target->palette().color(QPalette::Base), QColor(255, 198, 198));
    // Three characters, enough for the largest target, 255.
    QCOMPARE(target->maxLength(), 3);
    QCOMPARE(b.label("LTTXCounter"), QStringLiteral(" 0"));

    // Exit only asks the window through exitRequested; the test checks a single emission.
    QSignalSpy exit(&b.page, &LinkTestPage::exitRequested);
    b.click("LTExitRestore");
    QCOMPARE(exit.size(), 1);
}

// QTEST_MAIN gives a QApplication, which the widgets, charts and grabs need.
QTEST_MAIN(TestLinkTestPage)
#include "tst_linktestpage.moc"
