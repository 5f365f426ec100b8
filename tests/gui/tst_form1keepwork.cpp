// Nothing a technician does loses work: the exit question's every answer in every state
// of the window, and a read that detaches the window from the file that was open.

#include "simulatedlink.h"
#include "unusablepaths.h"

#include "files/rmnfile.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

using namespace knet7;

namespace {

// Checks that neither leaving the main window nor reading a unit loses a technician's
// configuration or overwrites a file that was open. Each test drives a SimulatedLink whose fixture
// holds scripted dialogs: answers, file names and an optional handler for a real message box are
// queued before an action is triggered. Each script is consumed by the action that follows it.
// After the action, the test inspects the boxes the dialogs recorded, the window's visibility, the
// serial port and the bytes of the files on disk. The exit test crosses three window states with
// seven replies and both ways of leaving, and the other tests cover detaching and reattaching the
// window to a file and leaving while a write runs.
const QString kData = QStringLiteral(KNET7_TEST_DATA_DIR);

// Copies a data file into `dir` and gives the owner read and write permission on the copy, so that
// a save over it can succeed. The copy's path is returned whether or not the copy was made.
QString copyOf(const QString& dir, const QString& name) {
    const QString path = QDir(dir).filePath(name);
    QFile::copy(kData + QLatin1Char('/') + name, path);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return path;
}

// A file that cannot be opened gives an empty array, so a missing file and an empty file compare
// equal here.
QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The open action takes the single queued file name. Any question the window asks before its file
// dialog needs its answer queued separately, as the test that reattaches the window does with No.
void openFile(SimulatedLink& link, const QString& path) {
    link.fx.dialogs.fileNames = {path};
    link.fx.child<QAction>("open")->trigger();
}

// Opens `path` (whose record names COM 3), then reads the simulated unit on COM 1.
bool openThenRead(SimulatedLink& link, const QString& path) {
    // The port is set only after the open, so the read goes to COM 1 and not to the port named in
    // the file. The `&&` skips the read when turning on fails.
    openFile(link, path);
    link.fx.config.comPortNumber = 1;
    return link.turnOn() && link.read();
}

// The window's states before leaving.
enum class State { OpenedAndEdited, ReadFromUnit, Begun };
// The user's answers to the exit question and what follows it.
enum class Reply { Yes, No, Cancel, Esc, CloseBox, SaveCancelled, SaveFailed };

} // namespace

// Registers both enums with the meta-type system, which QTest data columns and QFETCH need in
// order to carry them.
Q_DECLARE_METATYPE(State)
Q_DECLARE_METATYPE(Reply)

class TestForm1KeepWork : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void exitQuestion_data();
    void exitQuestion();
    void realBoxEscAndCloseBoxMeanCancel_data();
    void realBoxEscAndCloseBoxMeanCancel();
    void readDetachesTheWindowFromTheFile();
    void openAndSaveAsAttachAgain();
    void openQuestionCancelKeepsEverything();
    void leavingDuringAWrite_data();
    void leavingDuringAWrite();
};

// Several tests close the main window, and this keeps the application from quitting when its last
// window closes in the middle of the run.
void TestForm1KeepWork::initTestCase() {
    QApplication::setQuitOnLastWindowClosed(false);
}

// Builds one row for each of 3 states × 7 replies × 2 ways of leaving, less the 2 rows of an
// opened file with a cancelled save: 40 rows. In each row, the window stays unless the answer was
// Yes or No.
void TestForm1KeepWork::exitQuestion_data() {
    QTest::addColumn<State>("state");
    QTest::addColumn<Reply>("reply");
    QTest::addColumn<bool>("byCloseBox"); // leaving by the window's close box, else Exit
    QTest::addColumn<bool>("windowStays");
    const std::pair<State, const char*> states[] = {
        {State::OpenedAndEdited, "opened"}, {State::ReadFromUnit, "read"}, {State::Begun, "begun"}};
    const std::tuple<Reply, const char*, bool> replies[] = {
        {Reply::Yes, "Yes", false},
        {Reply::No, "No", false},
        {Reply::Cancel, "Cancel", true},
        {Reply::Esc, "Esc", true},
        {Reply::CloseBox, "close box", true},
        {Reply::SaveCancelled, "save cancelled", true},
        {Reply::SaveFailed, "save failed", true},
    };
    for (const auto& [state, stateName] : states) {
        for (const auto& [reply, replyName, stays] : replies) {
            // An opened file is saved without a dialog: nothing there to cancel.
            if (state == State::OpenedAndEdited && reply == Reply::SaveCancelled)
                continue;
            for (bool byCloseBox : {false, true}) {
                QTest::addRow("%s, %s, %s", stateName, replyName,
                              byCloseBox ? "window closed" : "Exit")
                    << state << reply << byCloseBox << stays;
            }
        }
    }
}

// Puts the window in a state, queues one reply and leaves by Exit or by the close box. It then
// checks the question asked, whether the window stayed, what became of the configuration and the
// link, and which files were written.
void TestForm1KeepWork::exitQuestion() {
    QFETCH(State, state);
    QFETCH(Reply, reply);
    QFETCH(bool, byCloseBox);
    QFETCH(bool, windowStays);

    // New files are saved in a separate folder, so their existence shows whether a save through
    // the dialog took place.
    QTemporaryDir dir;
    FullFolder stick; // full only where the save is to fail
    QVERIFY(stick.isValid());
    // The opened file lives in `stick`, so when the save-failed row fills that folder, a save over
    // the opened file has no room either.
    const QString opened = copyOf(stick.path(), QStringLiteral("modbus_master.rmn"));
    // This is taken before any action and is the reference for the byte-for-byte check below.
    const QByteArray openedBytes = bytesOf(opened);
    SimulatedLink link;
    switch (state) {
    case State::OpenedAndEdited:
        openFile(link, opened);
        break;
    case State::ReadFromUnit:
        QVERIFY(openThenRead(link, opened));
        break;
    case State::Begun:
        // The begun state comes from a mode-button click alone, with no file opened and no unit
        // read.
        QTest::mouseClick(link.button("P1_Radiomodem"), Qt::LeftButton);
        break;
    }
    link.fx.config.routingTable.setField(0, 1, 0x42); // an edit, as the route editor makes
    // Clears what the setup steps recorded, so `boxes.front()` is the exit question and
    // `fileDialogs` lists only what the exit opened.
    link.fx.dialogs.boxes.clear();
    link.fx.dialogs.fileDialogs.clear();
    // These are snapshots for the rows that must leave the configuration and the port exactly as
    // they were.
    const ParamBlock blockBefore = link.fx.config.paramBlock;
    const bool linkWasOpen = link.port().PortOpen();

    const QString newFile = dir.filePath(QStringLiteral("saved.rmn"));
    switch (reply) {
    case Reply::Yes:
        link.fx.dialogs.answers = {Answer::Yes};
        link.fx.dialogs.fileNames = {newFile};
        break;
    case Reply::No:
        link.fx.dialogs.answers = {Answer::No};
        break;
    case Reply::Cancel:
        link.fx.dialogs.answers = {Answer::Cancel};
        break;
    case Reply::Esc:
        // No scripted answer is queued here, so the real message box is shown and the handler
        // presses Esc on it, testing how the window reads a real box's Esc.
        link.fx.dialogs.onRealBox = [](QWidget& box) { QTest::keyClick(&box, Qt::Key_Escape); };
        break;
    case Reply::CloseBox:
        // Closing the box by its frame must also count as Cancel.
        link.fx.dialogs.onRealBox = [](QWidget& box) { box.close(); };
        break;
    case Reply::SaveCancelled:
        link.fx.dialogs.answers = {Answer::Yes};
        // The save dialog returns an empty name, as a file dialog does when it is cancelled.
        link.fx.dialogs.fileNames = {QString()};
        break;
    case Reply::SaveFailed:
        link.fx.dialogs.answers = {Answer::Yes};
        // The opened file's folder, and the one chosen, have no room left.
        link.fx.dialogs.fileNames = {stick.filePath(QStringLiteral("saved.rmn"))};
        // The folder must be full before leaving, or the save could succeed and the row would test
        // nothing.
        QVERIFY(stick.fill());
        break;
    }

    {
        // The scope lives only inside this block, so any limit it sets ends before the checks
        // below read the files.
        std::unique_ptr<FullFolder::Scope> limit;
        if (reply == Reply::SaveFailed)
            limit = std::make_unique<FullFolder::Scope>(!stick.mounted());
        if (byCloseBox)
            link.form().close();
        else
            link.fx.child<QAction>("exit")->trigger();
    }
    // A failed save ends with a message box, and only the end of its text is fixed.
    if (reply == Reply::SaveFailed)
        QVERIFY(link.fx.dialogs.boxes.back().text.endsWith(QLatin1String(".  Protected disk ?")));

    // Whatever the reply, the first box is always the exit question, with this text and style.
    QCOMPARE(link.fx.dialogs.boxes.front().text,
             QStringLiteral("Configuration has changed. Save to File ?"));
    QCOMPARE(link.fx.dialogs.boxes.front().style, 256 + 48 + 3);
    QCOMPARE(link.form().isVisible(), windowStays);
    // The save-failed and save-cancelled rows are left out, because a save was attempted in them.
    if (windowStays && reply != Reply::SaveFailed && reply != Reply::SaveCancelled) {
        // Cancel: the configuration and the link as they were.
        QVERIFY(link.fx.config.paramBlock == blockBefore);
        QCOMPARE(link.fx.config.routingTable.field(0, 1), quint8(0x42));
        QCOMPARE(link.port().PortOpen(), linkWasOpen);
    }
    // Only Yes with a file already open saves over that file, with no dialog. In every other row
    // the opened file must keep its bytes.
    const bool savedToOpened = state == State::OpenedAndEdited && reply == Reply::Yes;
    if (savedToOpened) {
        QVERIFY(bytesOf(opened) != openedBytes);
        QCOMPARE(OpenRmnFile(opened).record.routingTable.field(0, 1), quint8(0x42));
    } else {
        QCOMPARE(bytesOf(opened), openedBytes); // byte for byte
    }
    // A read or begun configuration is saved with Yes through the save dialog to `newFile`, and in
    // no other row may that file appear.
    const bool savedToNew = state != State::OpenedAndEdited && reply == Reply::Yes;
    QCOMPARE(QFileInfo::exists(newFile), savedToNew);
    if (savedToNew)
        QCOMPARE(OpenRmnFile(newFile).record.routingTable.field(0, 1), quint8(0x42));
    // When a read configuration reaches the save dialog, the name preset in it is the unit-backup
    // name.
    if (state == State::ReadFromUnit && link.fx.dialogs.fileDialogs.contains("save"))
        QVERIFY(link.fx.dialogs.filePresets.last().contains(QLatin1String("unit-backup-")));
    // Leaving the window must also close the port.
    if (!windowStays)
        QVERIFY(!link.port().PortOpen());
}

// Each row gives the key pressed on the real box, or 0 for closing it, and the answer that must
// come back.
void TestForm1KeepWork::realBoxEscAndCloseBoxMeanCancel_data() {
    QTest::addColumn<int>("key"); // 0: the box's close button
    QTest::addColumn<int>("answer");
    QTest::newRow("Esc") << int(Qt::Key_Escape) << int(Answer::Cancel);
    QTest::newRow("close box") << 0 << int(Answer::Cancel);
    QTest::newRow("Enter: No is the default") << int(Qt::Key_Return) << int(Answer::No);
}

// The zero-delay timer runs inside the modal box's own event loop, so `activeModalWidget` finds
// the box that `messageBox` has just shown. Without the timer, `messageBox` would wait for a user.
void TestForm1KeepWork::realBoxEscAndCloseBoxMeanCancel() {
    QFETCH(int, key);
    QFETCH(int, answer);
    QTimer::singleShot(0, [key] {
        QWidget* box = QApplication::activeModalWidget();
        QVERIFY(box);
        if (key)
            QTest::keyClick(box, Qt::Key(key));
        else
            box->close();
    });
    // A real WidgetDialogs box is shown with No as its default button, which is why Enter gives
    // No.
    const Answer a =
        WidgetDialogs().messageBox(nullptr, QStringLiteral("Save ?"),
                                   StyleYesNoCancel | StyleExclamation | StyleDefaultButton2,
                                   QStringLiteral("Change in configuration data"));
    QCOMPARE(int(a), answer);
}

// A read leaves the window with no file, so Save and Exit must both ask for a name and never write
// to the file that was open before the read.
void TestForm1KeepWork::readDetachesTheWindowFromTheFile() {
    QTemporaryDir dir;
    const QString opened = copyOf(dir.path(), QStringLiteral("modbus_master.rmn"));
    const QByteArray openedBytes = bytesOf(opened);
    SimulatedLink link;
    Form1& f = link.form();
    QVERIFY(openThenRead(link, opened));

    // The configuration is the unit's: caption and status area say so.
    QCOMPARE(f.windowTitle(),
             QStringLiteral("K-NET-7 Setup - read from the unit on COM 1, not saved[*]"));
    QCOMPARE(link.fx.child<QLabel>("StatusSource")->text(),
             QStringLiteral("Configuration read from the unit on COM 1, not saved"));
    // An empty data file name is what leaves the window detached from the opened file.
    QVERIFY(link.fx.config.dataFileName.isEmpty());

    // Save asks for a name: the unit's backup name in the last folder.
    link.fx.dialogs.fileDialogs.clear();
    link.fx.dialogs.fileNames = {QString()}; // cancelled
    QAction* save = link.fx.child<QAction>("save");
    QVERIFY(save->isEnabled());
    QCOMPARE(save->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
    save->trigger();
    // The cancelled save opened one dialog, "save", and nothing else.
    QCOMPARE(link.fx.dialogs.fileDialogs, QStringList{"save"});
    const QString preset = link.fx.dialogs.filePresets.last();
    // The preset lies in the folder of the last opened file and carries the backup name.
    QCOMPARE(QFileInfo(preset).absolutePath(), QFileInfo(dir.path()).absoluteFilePath());
    QVERIFY2(QFileInfo(preset).fileName().startsWith(QLatin1String("unit-backup-")),
             qPrintable(preset));
    QVERIFY(preset.endsWith(QLatin1String(".rmn")));
    // The cancelled save left the opened file untouched.
    QCOMPARE(bytesOf(opened), openedBytes);

    // Exit, Yes: the same question for a name; the file that was open stays as it was.
    link.fx.config.routingTable.setField(0, 1, 0x42);
    const QString saved = dir.filePath(QStringLiteral("unit.rmn"));
    link.fx.dialogs.answers = {Answer::Yes};
    link.fx.dialogs.fileNames = {saved};
    link.fx.child<QAction>("exit")->trigger();
    QVERIFY(!f.isVisible());
    QCOMPARE(bytesOf(opened), openedBytes);
    const RmnOpenResult record = OpenRmnFile(saved);
    QVERIFY(record.ok());
    // The saved block must differ from the opened file's block, which holds only if what was saved
    // is the unit's configuration and not the file's.
    QVERIFY(record.record.paramBlock != OpenRmnFile(opened).record.paramBlock);
}

// Save As and Open attach the window to a file again, after a read has detached it.
void TestForm1KeepWork::openAndSaveAsAttachAgain() {
    QTemporaryDir dir;
    const QString opened = copyOf(dir.path(), QStringLiteral("modbus_master.rmn"));
    SimulatedLink link;
    Form1& f = link.form();
    QVERIFY(openThenRead(link, opened));

    // Save As attaches the window to the new file; Save writes there without asking.
    const QString named = dir.filePath(QStringLiteral("site7.rmn"));
    link.fx.dialogs.fileNames = {named};
    link.fx.child<QAction>("saveas")->trigger();
    // Once the window is attached, the title names the file and the status area is cleared.
    QVERIFY(f.windowTitle().endsWith(QLatin1String("Active file: site7.rmn[*]")));
    QVERIFY(link.fx.child<QLabel>("StatusSource")->text().isEmpty());
    link.fx.dialogs.fileDialogs.clear();
    link.fx.config.routingTable.setField(0, 1, 0x42);
    link.fx.child<QAction>("save")->trigger();
    // With a file attached, Save opens no dialog and writes straight to that file.
    QVERIFY(link.fx.dialogs.fileDialogs.isEmpty());
    QCOMPARE(OpenRmnFile(named).record.routingTable.field(0, 1), quint8(0x42));

    // A read, then an open: attached to the opened file again.
    QVERIFY(link.read());
    QVERIFY(link.fx.config.dataFileName.isEmpty());
    link.fx.dialogs.answers = {Answer::No};
    openFile(link, opened);
    QCOMPARE(link.fx.config.dataFileName, opened);
    QVERIFY(f.windowTitle().endsWith(QLatin1String("Active file: modbus_master.rmn[*]")));
    QVERIFY(link.fx.child<QLabel>("StatusSource")->text().isEmpty());
}

// Esc on the real box of Open's save question cancels the open entirely: no file dialog, no change
// to the configuration and the same attached file.
void TestForm1KeepWork::openQuestionCancelKeepsEverything() {
    QTemporaryDir dir;
    const QString opened = copyOf(dir.path(), QStringLiteral("modbus_master.rmn"));
    SimulatedLink link;
    openFile(link, opened);
    link.fx.config.routingTable.setField(0, 1, 0x42);
    const ParamBlock block = link.fx.config.paramBlock;
    link.fx.dialogs.onRealBox = [](QWidget& box) { QTest::keyClick(&box, Qt::Key_Escape); };
    link.fx.dialogs.fileDialogs.clear();
    link.fx.child<QAction>("open")->trigger();
    QVERIFY(link.fx.dialogs.fileDialogs.isEmpty()); // no file dialog after Cancel
    QVERIFY(link.fx.config.paramBlock == block);
    QCOMPARE(link.fx.config.routingTable.field(0, 1), quint8(0x42));
    QCOMPARE(link.fx.config.dataFileName, opened);
}

// Answers to the write question: Yes waits for the write and then leaves, No stops it and leaves,
// and Cancel lets it finish and stays. The "stop" rows return early, so their `written` and
// `windowStays` values are never read.
void TestForm1KeepWork::leavingDuringAWrite_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("byCloseBox");
    QTest::addColumn<bool>("written");     // the whole configuration reached the unit
    QTest::addColumn<bool>("windowStays"); // once the write has ended
    for (bool closeBox : {false, true}) {
        const char* how = closeBox ? "window closed" : "Exit";
        QTest::addRow("wait, %s", how) << int(Answer::Yes) << closeBox << true << false;
        QTest::addRow("stop, %s", how) << int(Answer::No) << closeBox << false << false;
        QTest::addRow("stay, %s", how) << int(Answer::Cancel) << closeBox << true << true;
    }
}

// Starts a slowed write, tries to leave during it, and checks the question and what the unit and
// the window show once things settle.
void TestForm1KeepWork::leavingDuringAWrite() {
    QFETCH(int, answer);
    QFETCH(bool, byCloseBox);
    QFETCH(bool, written);
    QFETCH(bool, windowStays);
    SimulatedLink link;
    QVERIFY(link.turnOn());
    QTest::mouseClick(link.button("P1_ModStand"), Qt::LeftButton);
    // This snapshot lets the test tell whether the write reached the unit.
    const ParamBlock unitBefore = link.modem.paramBlock();
    // A unit that answers slowly: the write takes a while.
    link.modem.setMisbehaviour({Misbehaviour::Dribble, 1});
    // A 15 ms gap between answers keeps the write running long enough for the exit to arrive
    // during it.
    link.modem.setDribbleIntervalMs(15);
    QTest::mouseClick(link.button("WriteData"), Qt::LeftButton);
    // The exit must wait until the session is actually writing, or the window would not ask the
    // write question at all.
    QVERIFY(SimulatedLink::runUntil(
        [&] { return link.session().activity() == LinkSession::Activity::Write; }));
    // The first answer goes to the write question, and a second answer, No, is queued for any
    // question that follows it.
    link.fx.dialogs.answers = {Answer(answer), Answer::No};
    if (byCloseBox)
        link.form().close();
    else
        link.fx.child<QAction>("exit")->trigger();
    // Only the start of the question's text is fixed.
    const ScriptedDialogs::Box& asked = link.fx.dialogs.boxes.front();
    QVERIFY2(asked.text.startsWith(QLatin1String("A write to the radio modem is running (")),
             qPrintable(asked.text));
    // After a stop, the second box must say the unit is partly written, and the window and port
    // close at once. The early return skips the checks that apply to a write that runs to its end.
    if (Answer(answer) == Answer::No) {
        // Stopped: the unit's state is said plainly.
        QVERIFY(link.fx.dialogs.boxes.size() >= 2);
        QVERIFY2(link.fx.dialogs.boxes[1].text.contains(QLatin1String("partly written")),
                 qPrintable(link.fx.dialogs.boxes[1].text));
        QVERIFY(!link.form().isVisible());
        QVERIFY(!link.port().PortOpen());
        return;
    }
    // The window remains for Yes and Cancel while the write goes on.
    QVERIFY(link.form().isVisible()); // the write goes on
    QVERIFY(link.settle(10000));
    // Lets events queued at the write's end, such as a deferred close, run before visibility is
    // checked.
    QApplication::processEvents();
    QCOMPARE(link.form().isVisible(), windowStays);
    // The unit changes only when the whole write reached it.
    QCOMPARE(link.modem.paramBlock() != unitBefore, written);
    // When the write has ended, the unit holds the window's configuration as packed for writing.
    QCOMPARE(link.modem.paramBlock(), PackedForWrite(link.fx.config.paramBlock));
}

QTEST_MAIN(TestForm1KeepWork)
#include "tst_form1keepwork.moc"
