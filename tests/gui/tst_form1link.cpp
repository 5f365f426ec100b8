// The main window's serial link against the simulated radio modem in the process: the
// start-up state, Turn ON/OFF and the configuration-mode entry, read and write with
// their outcomes on the error line, opening errors, a port that goes away, the progress
// bars and the port selector.

#include "simulatedlink.h"

#include "link/linktexts.h"

#include <QListWidget>
#include <QProgressBar>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>

using namespace knet7;

namespace {

// Compared whole, double space included, so any change to the form's wording fails the silent
// read, the silent write and the unanswered mode entry alike.
const QString kNoAnswer =
    QStringLiteral("No Answer from Radio Modem.  Check cable and serial port number");
// The blink is detected by exact palette equality with this colour, so the form must paint this
// shade and no near one.
const QColor kGreen(0, 255, 17);

// A configuration different from the window's start-up one.
ParamBlock unitBlock(quint8 ownAddress) {
    // Starting from the default block means every field other than OwnAddress and SystemCode comes
    // from the defaults; those two make the block differ from the window's start-up one, so a
    // match after a read shows the image was replaced.
    ConfigModel model;
    UnpackParamBlock(DefaultModemParamBlock(), model);
    model.OwnAddress = ownAddress;
    model.SystemCode = 0x5A;
    // Value-initialised, so any byte PackParamBlock leaves unwritten is zero rather than
    // indeterminate.
    ParamBlock block{};
    PackParamBlock(model, block);
    return block;
}

// Records the (maximum, value) pairs a progress bar shows.
struct ProgressTap {
    // One pair per recorded change; `seen` and `texts` are appended together, so equal indexes
    // describe the same moment.
    QList<QPair<int, int>> seen;
    QStringList texts; // what the bar says at each value
    explicit ProgressTap(QProgressBar* bar) {
        // The bar is the connection's context object, so the lambda is disconnected when the bar
        // is destroyed.
        QObject::connect(bar, &QProgressBar::valueChanged, bar, [this, bar](int value) {
            // isHidden, not isVisible: a bar on a tab page that is not current is not visible but
            // is not hidden either, so both pages' bars are recorded during one exchange. Negative
            // values are skipped as well.
            if (value >= 0 && !bar->isHidden()) {
                seen.append({bar->maximum(), value});
                texts.append(bar->text());
            }
        });
    }
};

} // namespace

// Each test slot builds its own SimulatedLink, so no window, port or modem state carries from one
// test to the next.
class TestForm1Link : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void startUpState();
    void turnOnReachesTurnOff_data();
    void turnOnReachesTurnOff();
    void entryWithoutAnswerBlinksAndEnds();
    void turnOffClosesThePort();
    void readReplacesTheImage_data();
    void readReplacesTheImage();
    void failingReadLeavesTheImage_data();
    void failingReadLeavesTheImage();
    void writeStoresTheImage();
    void failingWrite_data();
    void failingWrite();
    void openingErrors_data();
    void openingErrors();
    void portLostDuringReadLeavesAUsableWindow();
    void portLostWhileIdle();
    void lineEventsShowWhileNothingRuns();
    void progressOfReadAndWrite();
    void portSelector_data();
    void portSelector();
};

void TestForm1Link::startUpState() {
    SimulatedLink link;
    Form1& f = link.form();
    QCOMPARE(f.windowTitle(), QStringLiteral("K-NET-7 Setup[*]"));
    QCOMPARE(link.caption(), QStringLiteral("Turn ON"));
    QCOMPARE(link.button("TurnOnOff2")->text(), QStringLiteral("Turn ON"));
    // All four read and write buttons start off; they come on only once the port is on.
    QCOMPARE(link.linkButtons(), (QList<bool>{false, false, false, false}));
    for (const char* n : {"ErrMsg1", "ErrMsg2", "ErrMsg3", "LinkProgress1", "LinkProgress2"})
        QVERIFY2(!link.fx.child(n)->isVisible(), n);
    QVERIFY(!link.fx.child<QAction>("save")->isEnabled());
    QVERIFY(!link.fx.child<QAction>("saveas")->isEnabled());
    QVERIFY(!link.port().PortOpen());
    QCOMPARE(link.fx.config.comPortNumber, 1);

    // Page 2 is refused by its tab and by NextPage; the link-test tab is unavailable.
    auto* tabs = link.fx.child<QTabWidget>("SSTab1");
    // Page 2 refuses to open while no configuration is loaded; readReplacesTheImage sets
    // configLoaded first for that reason.
    tabs->setCurrentIndex(1);
    QCOMPARE(tabs->currentIndex(), 0);
    f.NextPage_Click();
    QCOMPARE(tabs->currentIndex(), 0);
    QVERIFY(!tabs->isTabEnabled(2));
    // Nothing changed yet: leaving would not ask.
    QVERIFY(!link.fx.config.IsConfigChanged());
}

void TestForm1Link::turnOnReachesTurnOff_data() {
    QTest::addColumn<bool>("configLoaded");
    QTest::newRow("no configuration yet") << false;
    QTest::newRow("configuration loaded") << true;
}

// The two rows show that the read buttons come on after entry either way, while the write buttons
// follow configLoaded.
void TestForm1Link::turnOnReachesTurnOff() {
    QFETCH(bool, configLoaded);
    SimulatedLink link;
    link.fx.config.configLoaded = configLoaded;
    QVERIFY(link.turnOn());
    QCOMPARE(link.button("TurnOnOff2")->text(), QStringLiteral("Turn OFF"));
    QCOMPARE(link.linkButtons(), (QList<bool>{true, true, configLoaded, configLoaded}));
    // 0 after a finished entry; turnOffClosesThePort and portSelector expect 1 once the link is
    // off.
    QCOMPARE(link.session().ConfigModeState(), quint8(0));
    QVERIFY(link.port().PortOpen());
    QCOMPARE(link.modem.mode(), RadioModem::Mode::Configuration);
    QVERIFY(!link.fx.child("ErrMsg1")->isVisible()); // the entry shows no message
    // Answered, and no command follows the answer. (Normally the first command is
    // answered; a run slowed down by the sanitizers or a loaded machine may send the
    // next before the answer is handled, so the count itself is not fixed.)
    const int answers = link.modem.modeEntryAnswers();
    QVERIFY(answers >= 1);
    // Four entry ticks with no new answer show that the entry stopped sending once it was
    // answered.
    QTest::qWait(4 * SimulatedLink::durations().modeEntryTickMs);
    QCOMPARE(link.modem.modeEntryAnswers(), answers);
}

void TestForm1Link::entryWithoutAnswerBlinksAndEnds() {
    SimulatedLink link;
    // A silent modem never answers, so the entry runs until its tick limit instead of ending
    // early.
    link.modem.setMisbehaviour({Misbehaviour::Silent});
    QPushButton* on1 = link.button("TurnOnOff");
    QPushButton* on2 = link.button("TurnOnOff2");
    // Taken before the click: the plain button colour the blink has to return to.
    const QColor face = on1->palette().color(QPalette::Button);
    QTest::mouseClick(on1, Qt::LeftButton);

    bool sawWait = false, sawGreen = false, sawFaceAgain = false, twinsAgreed = true;
    // Polls every 2 ms while the entry runs; each pass also checks that both Turn ON/OFF buttons
    // show the same colour and text.
    while (link.form().linkBusy()) {
        QTest::qWait(2);
        const QColor c1 = on1->palette().color(QPalette::Button);
        twinsAgreed = twinsAgreed && c1 == on2->palette().color(QPalette::Button) &&
                      on1->text() == on2->text();
        if (on1->text() == QLatin1String("Wait")) {
            sawWait = true;
            // "Wait" ignores clicks.
            QTest::mouseClick(on2, Qt::LeftButton);
            QVERIFY(link.form().linkBusy());
        }
        if (c1 == kGreen)
            sawGreen = true;
        else if (sawGreen && c1 == face)
            sawFaceAgain = true;
    }
    QVERIFY(sawWait);
    QVERIFY(sawGreen);
    QVERIFY(sawFaceAgain);
    QVERIFY(twinsAgreed);
    // Sixty ticks without an answer end as if it had come: the read then finds out.
    QCOMPARE(link.caption(), QStringLiteral("Turn OFF"));
    QCOMPARE(on1->palette().color(QPalette::Button), face);
    QCOMPARE(link.linkButtons(), (QList<bool>{true, true, false, false}));
    // The read is what meets the silence: it reports no answer, while the entry itself showed no
    // message.
    QVERIFY(link.read());
    QCOMPARE(link.errorLine(), kNoAnswer);
}

void TestForm1Link::turnOffClosesThePort() {
    SimulatedLink link;
    link.fx.config.configLoaded = true;
    QVERIFY(link.turnOn());
    // The page-2 twin turns the link off just as the page-1 button does.
    QTest::mouseClick(link.button("TurnOnOff2"), Qt::LeftButton);
    QCOMPARE(link.caption(), QStringLiteral("Turn ON"));
    QCOMPARE(link.button("TurnOnOff2")->text(), QStringLiteral("Turn ON"));
    QCOMPARE(link.linkButtons(), (QList<bool>{false, false, false, false}));
    QCOMPARE(link.session().ConfigModeState(), quint8(1));
    QVERIFY(!link.port().PortOpen());
    // And on again.
    QVERIFY(link.turnOn());
}

void TestForm1Link::readReplacesTheImage_data() {
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("entries");
    // Row names give the frame counts: 40 entries go in one frame, 255 in three.
    QTest::newRow("page 1, one frame") << 0 << 40;
    QTest::newRow("page 2, three frames") << 1 << 255;
}

void TestForm1Link::readReplacesTheImage() {
    QFETCH(int, page);
    QFETCH(int, entries);
    SimulatedLink link;
    // 42 comes back later in the model and in the P2_ItsAddr box.
    const ParamBlock unit = unitBlock(42);
    const RoutingTable table = GeneratedRoutingTable(entries);
    link.modem.setImage(unit, table);
    QVERIFY(link.turnOn());
    if (page == 1) {
        link.fx.config.configLoaded = true; // page 2 is open after an earlier read
        link.fx.child<QTabWidget>("SSTab1")->setCurrentIndex(1);
    }

    QTest::mouseClick(link.button(page == 0 ? "ReadData" : "ReadData2"), Qt::LeftButton);
    // Checked right after the click, before settle lets the exchange run: the wait text shows and
    // all four link buttons are off.
    QCOMPARE(link.errorLine(), QStringLiteral("Wait - Reading in progress"));
    QCOMPARE(link.linkButtons(), (QList<bool>{false, false, false, false}));
    QVERIFY(link.settle());

    QCOMPARE(link.errorLine(), QStringLiteral("Configuration successfully read"));
    if (page == 1)
        QCOMPARE(link.fx.child<QLabel>("ErrMsg2")->text(), link.errorLine());
    QVERIFY(link.fx.config.paramBlock == unit);
    QVERIFY(link.fx.config.routingTable == table);
    QCOMPARE(link.fx.config.model.OwnAddress, quint8(42));
    QVERIFY(link.fx.config.configLoaded);
    QVERIFY(!link.fx.config.IsConfigChanged()); // the reference is what was read
    QVERIFY(link.fx.child<QAction>("saveas")->isEnabled());
    QCOMPARE(link.linkButtons(), (QList<bool>{true, true, true, true}));
    // Focus returns to whichever button started the read, ReadData or ReadData2.
    QCOMPARE(QApplication::focusWidget(), link.button(page == 0 ? "ReadData" : "ReadData2"));
    QCOMPARE(link.session().LinkOperation(), 1);

    // Page 2 is open now, and the form shows what was read.
    auto* tabs = link.fx.child<QTabWidget>("SSTab1");
    tabs->setCurrentIndex(0);
    QVERIFY(link.button("NextPage")->isEnabled());
    QTest::mouseClick(link.button("NextPage"), Qt::LeftButton);
    QCOMPARE(tabs->currentIndex(), 1);
    // The form was filled from the read: the own address 42 of unitBlock shows on page 2.
    QCOMPARE(link.fx.box("P2_ItsAddr")->text(), QStringLiteral("42"));
}

void TestForm1Link::failingReadLeavesTheImage_data() {
    QTest::addColumn<QString>("device");
    QTest::addColumn<QString>("text");
    // In the last two rows the number after the colon agrees with the frame the message names: CRC
    // error on frame 2, wrong length on frame 1.
    QTest::newRow("silent") << "silent" << kNoAnswer;
    QTest::newRow("two-byte count") << "two-byte-count"
                                    << "Received 2 byte; expected 1 byte only";
    QTest::newRow("corrupt check") << "corrupt-check:2"
                                   << "CRC Error on frame number 2";
    // Frame 1 of 100 entries: 74 + 87 x 11 payload bytes, L = 1033.
    QTest::newRow("wrong length") << "wrong-length:1"
                                  << "Erroneous data. Received 1033 byte; expected 1034 byte";
}

void TestForm1Link::failingReadLeavesTheImage() {
    QFETCH(QString, device);
    QFETCH(QString, text);
    SimulatedLink link;
    link.modem.setImage(unitBlock(7), GeneratedRoutingTable(100));
    QVERIFY(link.turnOn());
    // Set after turnOn, so the mode entry is answered normally and only the read misbehaves.
    link.modem.setMisbehaviour(*Misbehaviour::parse(device));
    // Snapshots taken before the read; equality afterwards shows that nothing of the failed read
    // was applied.
    const ParamBlock blockBefore = link.fx.config.paramBlock;
    const RoutingTable tableBefore = link.fx.config.routingTable;

    QVERIFY(link.read());
    QCOMPARE(link.errorLine(), text);
    QVERIFY(link.fx.config.paramBlock == blockBefore);
    QVERIFY(link.fx.config.routingTable == tableBefore);
    QVERIFY(!link.fx.config.configLoaded);
    QVERIFY(!link.fx.child<QAction>("saveas")->isEnabled());
    // Read again; with nothing loaded there is nothing to write.
    QCOMPARE(link.linkButtons(), (QList<bool>{true, true, false, false}));
    QCOMPARE(QApplication::focusWidget(), link.button("ReadData"));
    QVERIFY(!link.fx.child("LinkProgress1")->isVisible());
}

void TestForm1Link::writeStoresTheImage() {
    SimulatedLink link;
    // The modem holds 200 entries and the window 150 with one edited field, so equality afterwards
    // can only come from the write.
    link.modem.setImage(unitBlock(9), GeneratedRoutingTable(200));
    link.fx.config.configLoaded = true;
    RoutingTable table = GeneratedRoutingTable(150);
    table.setField(3, 10, 0xAB);
    link.fx.config.routingTable = table;
    QVERIFY(link.turnOn());

    QTest::mouseClick(link.button("WriteData"), Qt::LeftButton);
    QCOMPARE(link.errorLine(), QStringLiteral("Wait - Writing in progress"));
    QVERIFY(link.settle());
    QCOMPARE(link.errorLine(), QStringLiteral("Configuration successfully written"));
    QVERIFY(link.modem.paramBlock() == link.fx.config.paramBlock);
    QVERIFY(link.modem.routingTable() == table);
    // Exactly one stored write for one click.
    QCOMPARE(link.modem.writesStored(), 1);
    QCOMPARE(link.linkButtons(), (QList<bool>{true, true, true, true}));
    QCOMPARE(QApplication::focusWidget(), link.button("WriteData"));
    // A write takes no reference: the changed table is still a change.
    QVERIFY(link.fx.config.IsConfigChanged());
}

void TestForm1Link::failingWrite_data() {
    QTest::addColumn<QString>("device");
    QTest::addColumn<QString>("text");
    QTest::newRow("silent") << "silent" << kNoAnswer;
    QTest::newRow("NAK") << "nak:2"
                         << "Expected ACK(6). Received 21 instead";
    QTest::newRow("ACK LF") << "ack-lf:1"
                            << "Response error";
}

void TestForm1Link::failingWrite() {
    QFETCH(QString, device);
    QFETCH(QString, text);
    SimulatedLink link;
    const ParamBlock modemBlock = unitBlock(3);
    // The modem's own block is what a failed write must leave in place, checked after each row.
    link.modem.setImage(modemBlock, {});
    link.fx.config.configLoaded = true;
    link.fx.config.routingTable = GeneratedRoutingTable(120);
    QVERIFY(link.turnOn());
    link.modem.setMisbehaviour(*Misbehaviour::parse(device));

    QVERIFY(link.write());
    QCOMPARE(link.errorLine(), text);
    QVERIFY(link.modem.paramBlock() == modemBlock);
    // After a failed write the port stays on and all four link buttons stay offered, unlike a lost
    // port.
    QCOMPARE(link.linkButtons(), (QList<bool>{true, true, true, true}));
    QCOMPARE(QApplication::focusWidget(), link.button("WriteData"));
}

void TestForm1Link::openingErrors_data() {
    QTest::addColumn<QString>("action"); // the button clicked
    QTest::addColumn<int>("port");
    QTest::addColumn<bool>("busy"); // the simulated modem is held by another port
    QTest::addColumn<QString>("text");

    // Each expected text is a general part plus a detail: COM 3 has nothing behind it, COM 2 is
    // overridden to a missing device, and COM 1 is the simulated modem, held in the busy rows.
    const QString unavailable = QStringLiteral("Device unavailable, change serial port");
    const QString nothingAt3 =
        QStringLiteral(" - COM 3 is not connected to any device on this computer");
    const QString noDevice =
        QStringLiteral(" - there is no device /dev/knet7-missing (is the adapter plugged in?)");
    const QString held = QStringLiteral(
        " - another port of this program is connected to Simulated K-NET-7 radio modem "
        "(built in)");

    QTest::newRow("Turn ON, nothing at COM 3")
        << "TurnOnOff" << 3 << false << unavailable + nothingAt3;
    QTest::newRow("Turn ON, missing device") << "TurnOnOff" << 2 << false << unavailable + noDevice;
    // When busy, Turn ON reports a run-time error code while read and write report "Port already
    // open"; the detail is the same.
    QTest::newRow("Turn ON, busy")
        << "TurnOnOff" << 1 << true << "Run-time error, code: 8005" + held;
    QTest::newRow("read, missing device") << "ReadData" << 2 << false << unavailable + noDevice;
    QTest::newRow("read, busy") << "ReadData" << 1 << true << "Port already open" + held;
    QTest::newRow("write, nothing at COM 3")
        << "WriteData2" << 3 << false << unavailable + nothingAt3;
    QTest::newRow("write, busy") << "WriteData" << 1 << true << "Port already open" + held;
}

void TestForm1Link::openingErrors() {
    QFETCH(QString, action);
    QFETCH(int, port);
    QFETCH(bool, busy);
    QFETCH(QString, text);
    // Maps COM 2 to a path with no device, for the "missing device" rows.
    SimulatedLink link({*PortOverride::parse(QStringLiteral("2=/dev/knet7-missing"))});
    Form1& f = link.form();
    link.fx.config.comPortNumber = port;
    // A bare QObject stands as the other port holding the modem in the busy rows.
    QObject otherPort;
    if (busy)
        QVERIFY(link.modem.claim(&otherPort));
    const bool turnOn = action == QLatin1String("TurnOnOff");
    const bool onPage2 = action.endsWith(QLatin1Char('2'));
    if (!turnOn) {
        // Read and write open a closed port themselves.
        link.fx.config.configLoaded = true;
        f.EnableLinkButtons();
        // Rows whose action ends in '2' click the page-2 twin, so that page is opened first.
        if (onPage2)
            link.fx.child<QTabWidget>("SSTab1")->setCurrentIndex(1);
    }
    const ParamBlock blockBefore = link.fx.config.paramBlock;

    QTest::mouseClick(link.button(qPrintable(action)), Qt::LeftButton);
    QVERIFY(link.settle());
    QCOMPARE(link.errorLine(), text);
    // In every row the failed opening leaves the port closed and the caption at "Turn ON".
    QVERIFY(!link.port().PortOpen());
    QCOMPARE(link.caption(), QStringLiteral("Turn ON"));
    if (turnOn) {
        // Nothing else changes.
        QCOMPARE(link.linkButtons(), (QList<bool>{false, false, false, false}));
    } else {
        QCOMPARE(link.linkButtons(), (QList<bool>{true, true, true, true}));
        QCOMPARE(QApplication::focusWidget(), link.button(qPrintable(action)));
    }
    // Only reads would replace the window's block, so only they check it.
    if (action.startsWith(QLatin1String("Read")))
        QVERIFY(link.fx.config.paramBlock == blockBefore);
    if (busy)
        QCOMPARE(link.modem.holder(), &otherPort);
}

void TestForm1Link::portLostDuringReadLeavesAUsableWindow() {
    SimulatedLink link;
    const RoutingTable table = GeneratedRoutingTable(120);
    link.modem.setImage(unitBlock(5), table);
    QVERIFY(link.turnOn());
    // HangUp makes the line go away while the read is running.
    link.modem.setMisbehaviour({Misbehaviour::HangUp, 2});
    const ParamBlock blockBefore = link.fx.config.paramBlock;

    QVERIFY(link.read());
    // The whole line goes into the failure message; only the prefix and "hung up" are fixed.
    QVERIFY2(link.errorLine().startsWith(QLatin1String("I/O Error, code:57 - ")),
             qPrintable(link.errorLine()));
    QVERIFY(link.errorLine().contains(QLatin1String("hung up")));
    // The port is gone: back at "Turn ON", nothing of the broken read applied.
    QCOMPARE(link.caption(), QStringLiteral("Turn ON"));
    QCOMPARE(link.linkButtons(), (QList<bool>{false, false, false, false}));
    QVERIFY(!link.port().PortOpen());
    QVERIFY(link.fx.config.paramBlock == blockBefore);
    QVERIFY(!link.fx.config.configLoaded);
    QVERIFY(!link.fx.child("LinkProgress1")->isVisible());

    // The unit is back: on again and read.
    link.modem.setMisbehaviour({});
    QVERIFY(link.turnOn());
    QVERIFY(link.read());
    QCOMPARE(link.errorLine(), QStringLiteral("Configuration successfully read"));
    QVERIFY(link.fx.config.routingTable == table);
}

void TestForm1Link::portLostWhileIdle() {
    SimulatedLink link;
    QVERIFY(link.turnOn());
    // The hang-up arrives with no exchange running; QTRY_COMPARE waits, since the window reacts
    // through the event loop.
    Q_EMIT link.modem.hangUp();
    QTRY_COMPARE(link.caption(), QStringLiteral("Turn ON"));
    QVERIFY(link.errorLine().startsWith(QLatin1String("I/O Error, code:57 - ")));
    QCOMPARE(link.linkButtons(), (QList<bool>{false, false, false, false}));
    QVERIFY(!link.port().PortOpen());
}

void TestForm1Link::progressOfReadAndWrite() {
    SimulatedLink link;
    link.modem.setImage(unitBlock(1), GeneratedRoutingTable(100));
    QVERIFY(link.turnOn());

    ProgressTap page1(link.fx.child<QProgressBar>("LinkProgress1"));
    ProgressTap page2(link.fx.child<QProgressBar>("LinkProgress2"));
    QVERIFY(link.read());
    // The node count, then frames of 1036 and 148 bytes.
    const int readTotal = 1 + 1036 + 148;
    QVERIFY(!page1.seen.isEmpty() && !page2.seen.isEmpty());
    // Both bars end at (1185, 1185), full and matching their maximum.
    QCOMPARE(page1.seen.last(), qMakePair(readTotal, readTotal));
    QCOMPARE(page2.seen.last(), qMakePair(readTotal, readTotal));
    for (const auto& [maximum, value] : page1.seen)
        QVERIFY(value <= maximum);
    // Until the first byte the bar waits for the unit; it never counts "0 / 1 bytes".
    QCOMPARE(page1.texts.first(), QStringLiteral("Waiting for the unit..."));
    QCOMPARE(page1.texts.last(), QStringLiteral("%1 / %1 bytes").arg(readTotal));
    for (const QString& text : page1.texts)
        QVERIFY2(!text.startsWith(QLatin1String("0 / ")), qPrintable(text));
    QVERIFY(!link.fx.child("LinkProgress1")->isVisible());

    // Only `seen` is cleared; the write checks nothing in `texts`.
    page1.seen.clear();
    link.fx.config.routingTable = GeneratedRoutingTable(30);
    QVERIFY(link.write());
    // 79 + 30 × 11 = 409 bytes: 79 plus 11 per entry.
    const int writeTotal = 79 + 30 * 11;
    QVERIFY(!page1.seen.isEmpty());
    QCOMPARE(page1.seen.last(), qMakePair(writeTotal, writeTotal));
    QVERIFY(!link.fx.child("LinkProgress1")->isVisible());
}

void TestForm1Link::portSelector_data() {
    QTest::addColumn<bool>("confirm");
    // Row names are the dialog buttons clicked.
    QTest::newRow("SelComOk") << true;
    QTest::newRow("SelComCancel") << false;
}

void TestForm1Link::portSelector() {
    QFETCH(bool, confirm);
    // COM 5 is overridden to /dev/ttyUSB9, so the fifth list item names that path.
    SimulatedLink link({*PortOverride::parse(QStringLiteral("5=/dev/ttyUSB9"))});
    link.fx.config.configLoaded = true;
    QVERIFY(link.turnOn());

    QStringList items;
    // -2 differs from both row 0 and QListWidget's -1 for no current row, so a dialog that never
    // ran cannot pass as either.
    int selectedRow = -2;
    bool modal = false, centred = false;
    // Runs when the dialog opens: records its state, selects row 2 (COM 3), clicks the row's
    // button and returns the dialog's result to the caller.
    link.fx.dialogs.onWindow = [&](QDialog& d) {
        QDialog* dialog = &d;
        modal = dialog->objectName() == QLatin1String("Form2") && dialog->isModal();
        const QRect screen = dialog->screen()->availableGeometry();
        // Within one pixel on each axis, allowing for integer rounding of the centre.
        centred = qAbs(dialog->frameGeometry().center().x() - screen.center().x()) <= 1 &&
                  qAbs(dialog->frameGeometry().center().y() - screen.center().y()) <= 1;
        auto* list = dialog->findChild<QListWidget*>(QStringLiteral("List1"));
        for (int i = 0; i < list->count(); ++i)
            items << list->item(i)->text();
        selectedRow = list->currentRow();
        list->setCurrentRow(2);
        QTest::mouseClick(dialog->findChild<QPushButton*>(confirm ? "SelComOk" : "SelComCancel"),
                          Qt::LeftButton);
        return dialog->result();
    };
    link.fx.child<QAction>("configport")->trigger();

    QVERIFY(modal);
    QVERIFY(centred);
    QCOMPARE(items.size(), 16);
    // Sixteen items, COM 1 to COM 16 in order; each is the bare name or the name followed by a
    // space and a description.
    for (int n = 1; n <= 16; ++n)
        QVERIFY2(items[n - 1] == QStringLiteral("COM %1").arg(n) ||
                     items[n - 1].startsWith(QStringLiteral("COM %1 ").arg(n)),
                 qPrintable(items[n - 1]));
    QVERIFY(items[0].contains(QLatin1String("Simulated K-NET-7 radio modem (built in)")));
    QVERIFY(items[4].contains(QLatin1String("/dev/ttyUSB9")));
    // Nothing is behind COM 3, so its item has no description.
    QCOMPARE(items[2], QStringLiteral("COM 3"));
    // The dialog opens on row 0, matching comPortNumber 1.
    QCOMPARE(selectedRow, 0);

    if (confirm) {
        // Confirming a new port turns the link off and closes the port; the number counts as a
        // configuration change.
        QCOMPARE(link.fx.config.comPortNumber, 3);
        QCOMPARE(link.caption(), QStringLiteral("Turn ON"));
        QCOMPARE(link.button("TurnOnOff2")->text(), QStringLiteral("Turn ON"));
        QCOMPARE(link.session().ConfigModeState(), quint8(1));
        QCOMPARE(link.linkButtons(), (QList<bool>{false, false, false, false}));
        QVERIFY(!link.port().PortOpen());
        QVERIFY(link.fx.config.IsConfigChanged()); // the port number is part of the configuration
    } else {
        // Cancelling leaves the port number, the open port and all four buttons as they were.
        QCOMPARE(link.fx.config.comPortNumber, 1);
        QCOMPARE(link.caption(), QStringLiteral("Turn OFF"));
        QCOMPARE(link.linkButtons(), (QList<bool>{true, true, true, true}));
        QVERIFY(link.port().PortOpen());
    }
}

// A modem line that changes or a line error shows on the error line while the read and
// write buttons are offered, and not while an exchange runs.
void TestForm1Link::lineEventsShowWhileNothingRuns() {
    SimulatedLink link;
    link.config().configLoaded = true;
    QVERIFY(link.turnOn());
    Q_EMIT link.modem.lineEvent(comEvCTS);
    // The line event's name appears in the text; QTRY_COMPARE waits for the event loop to deliver
    // it.
    QTRY_COMPARE(link.errorLine(), QStringLiteral("Event: comEvCTS"));
    Q_EMIT link.modem.lineEvent(comEventFrame);
    QTRY_COMPARE(link.errorLine(), QStringLiteral("Error: comEventFrame"));

    // The silent modem keeps the read running, so the break event arrives while an exchange is
    // active.
    link.modem.setMisbehaviour(*Misbehaviour::parse(QStringLiteral("silent")));
    QTest::mouseClick(link.button("ReadData"), Qt::LeftButton);
    Q_EMIT link.modem.lineEvent(comEventBreak);
    // A fixed wait, not QTRY: the check is that the text does not change, which polling cannot
    // show.
    QTest::qWait(20);
    QCOMPARE(link.errorLine(), texts::ReadInProgress);
    // Lets the silent read run to its end before the link is destroyed; its outcome is not
    // checked.
    link.settle();
}

QTEST_MAIN(TestForm1Link)
#include "tst_form1link.moc"
