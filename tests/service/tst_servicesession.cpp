// The service session against the simulated unit and test board inside the test: every
// operation's bytes and texts, late answers, the whole diagnostic with its keys, and the
// port going away.

#include "link/inprocesscommport.h"
#include "link/linktexts.h"
#include "service/servicesession.h"
#include "sim/radiomodem.h"

#include <QElapsedTimer>
#include <QMap>
#include <QSignalSpy>
#include <QTest>

using namespace knet7;

namespace {

// Every timer of the session is cut to tens of milliseconds, so each test settles well inside
// waitUntil's five-second limit. That includes the tests that wait for a timeout. Each late delay
// the tests give the board (150, 200 or 250 ms) is longer than the 60 ms answer timer or the 150
// ms watchdog that waits for that answer.
ServiceSession::Durations shortDurations() {
    ServiceSession::Durations d;
    d.answerMs = 60;
    d.configurationModeMs = 80;
    d.diagnosticCommandMs = 60;
    d.diagnosticStartMs = 10;
    d.requestDelayMs = 5;
    d.watchdogMs = 150;
    d.firstFunctionWatchdogMs = 150;
    d.fullScaleWatchdogMs = 150;
    return d;
}

// Polls every 2 ms through qWait, so the event loop keeps running the session's timers and the
// port's deliveries. It returns the condition's last value, so a timeout comes back as false and
// the callers wrap it in QVERIFY.
bool waitUntil(const std::function<bool()>& done, int timeoutMs = 5000) {
    QElapsedTimer clock;
    clock.start();
    // The condition is tested before any wait, so a condition that already holds returns at once.
    while (!done() && clock.elapsed() < timeoutMs)
        QTest::qWait(2);
    return done();
}

// Each write becomes upper-case hex with spaces, and writes are joined with " | ", so a failed
// comparison shows where one write ends and the next begins. For example, the writes "b" and "e"
// give "62 | 65".
QString hex(const QList<QByteArray>& chunks) {
    QStringList parts;
    for (const QByteArray& c : chunks)
        parts << QString::fromLatin1(c.toHex(' ').toUpper());
    return parts.join(QLatin1String(" | "));
}

// Every text the sessions of this suite have shown, with the tone they gave it.
QMap<QString, MessageTone>& shownTones() {
    // Static, so the record outlives every Bench and every test function; this is what lets
    // cleanupTestCase judge the whole suite at the end.
    static QMap<QString, MessageTone> shown;
    return shown;
}
QStringList& mixedTones() {
    // Bench's message handler adds a text each time it arrives with a tone other than the last one
    // recorded for it, so the same text can appear more than once.
    static QStringList mixed; // a text shown in two tones
    return mixed;
}

// The tone each text of the panel must have: its outcome, never its words. A row ending
// in "..." stands for every text that begins so.
struct ToneRow {
    // An exact text, or a prefix when it ends in "...", as toneRowOf reads it.
    const char* text;
    MessageTone tone;
};
// cleanupTestCase checks both directions: every shown text must match a row with the same tone,
// and every row must be matched by at least one shown text. A row whose text no test ever produces
// therefore fails the suite.
const ToneRow kPanelTones[] = {
    {"Wait - Entering Power setting mode", MessageTone::Progress},
    {"Wait - LBT Treshold reading in progress", MessageTone::Progress},
    {"Wait - RTX I/O check in progress", MessageTone::Progress},
    {"I'm waiting for the radio modem enters configuration mode", MessageTone::Progress},
    {"Testing...", MessageTone::Progress},
    {"Mode = Power level setting. Press: Up, Down or Low, Mid, High ; Exit by Store",
     MessageTone::Information},
    {"Succesfully completed: See power levels stored values", MessageTone::Success},
    {"Succesfully completed", MessageTone::Success},
    {"OK, the test is ended without errors", MessageTone::Success},
    {"The test is ended with ...", MessageTone::Failure},
    {"No answer from MODEM unit. Check the connections", MessageTone::Failure},
    {"Incorrect answer. Check the connection and try again", MessageTone::Failure},
    {"RSSI offset out of range: check pcb solder", MessageTone::Failure},
    {"No answer from the Test Board. Check the connection", MessageTone::Failure},
    {"The radiomodem is not in configuration mode. Check the connection",
     MessageTone::Failure},
    {"Incorrect answer. Check the connection", MessageTone::Failure},
    {"Test command without response: check the serial connection", MessageTone::Failure},
    {"Value out of range. Check the board !", MessageTone::Failure},
    {"Another Input is active. Check the board !", MessageTone::Failure},
    {"Erroneous number of byte on receive. Expected 4 byte, received ...",
     MessageTone::Failure},
    {"Port already open - ...", MessageTone::Failure},
    {"I/O Error, code:57...", MessageTone::Failure},
};

// Scans in table order and returns the first match. A row ending in "..." matches any text that
// starts with the row minus its three dots, except "Testing...", which must match exactly. For
// example, "The test is ended with  2 errors" starts with "The test is ended with " and so takes
// that row. Because the first match wins, a prefix row hides any later row whose text begins with
// the same prefix.
const ToneRow* toneRowOf(const QString& text) {
    for (const ToneRow& row : kPanelTones) {
        const QString t = QString::fromLatin1(row.text);
        // The && binds tighter than ?:, so the prefix test is chosen only for rows that end in
        // dots and are not "Testing...".
        if (t.endsWith(QLatin1String("...")) && t != QLatin1String("Testing...")
                ? text.startsWith(t.chopped(3))
                : text == t)
            return &row;
    }
    // A shown text that matches no row; cleanupTestCase lists it under "no row: ".
    return nullptr;
}

// Member order matters: the port is built on the modem and the session on the port, so each member
// must be constructed after the one it uses and is destroyed before it.
struct Bench {
    RadioModem modem;
    InProcessCommPort port{modem};
    ServiceSession session{port};
    QStringList messages;
    int beeps = 0;
    // One (step, good) pair per operationFinished, in the order the signals came.
    QList<std::pair<int, bool>> finished;

    // Each fault string goes through BoardFault::parse and onto the test board before the session
    // is used. The forms used here include "power=silent", "2=bad" and "4.0=late".
    explicit Bench(const QStringList& faults = {}) {
        modem.setDribbleIntervalMs(0);
        for (const QString& f : faults)
            board().addFault(*BoardFault::parse(f));
        // Durations are set before any operation starts, so every timer the session arms uses the
        // short values.
        session.setDurations(shortDurations());
        // Besides the Bench's own list, each text is recorded in the suite-wide maps. A tone that
        // differs from the tone recorded for the same text marks it as mixed before the new tone
        // replaces it.
        QObject::connect(&session, &ServiceSession::message,
                         [this](const QString& t, MessageTone tone) {
                             messages << t;
                             auto& shown = shownTones();
                             if (shown.contains(t) && shown.value(t) != tone)
                                 mixedTones() << t;
                             shown.insert(t, tone);
                         });
        // operations expects exactly one beep when the last message is a complaint about the
        // answer, and none otherwise.
        QObject::connect(&session, &ServiceSession::beep, [this] { ++beeps; });
        QObject::connect(&session, &ServiceSession::operationFinished,
                         [this](quint8 step, bool good) {
                             finished.append({step, good});
                         });
    }
    TestBoard& board() { return modem.testBoard(); }
    // Returns an empty string before any message, so startsWith checks fail instead of reading
    // past the list.
    QString last() const { return messages.isEmpty() ? QString() : messages.last(); }
    bool settled() {
        // Bounded by waitUntil's default of five seconds; false means the session was still busy.
        return waitUntil([this] { return !session.busy(); });
    }

    // The request bytes the board heard after the diagnostic command, in hex.
    QString requests() {
        // The list restarts at every diagnostic command frame, so only the latest run is reported.
        // Only one-byte writes after that frame are kept, which leaves out framed commands and the
        // two-byte opening write. For example, the writes [0F0F, frame, 01, 02] give "01 02".
        QStringList out;
        bool started = false;
        for (const QByteArray& b : board().heard()) {
            if (b == ServiceCommandFrame(kDiagnosticCommand)) {
                started = true;
                out.clear();
            } else if (started && b.size() == 1) {
                out << QString::fromLatin1(b.toHex().toUpper());
            }
        }
        return out.join(QLatin1Char(' '));
    }
};

// The request bytes heard on a run where every function answers well, in order. Rows of
// diagnosticRun_data build their expected sequences by editing this string.
const QString kGoodRun = QStringLiteral(
    "01 02 03 13 04 14 05 15 06 16 26 36 07 08 18 28 38 09 19 29 0A 1A 2A 0B 1B 0C 1C 0D");

} // namespace

class TestServiceSession : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // After every test of the suite: each text the sessions showed came with the tone of
    // its outcome, and every text of the table was shown on the way.
    void cleanupTestCase() {
        // Mixed tones are reported first, with each offending text, since a text shown in two
        // tones cannot be judged against one row.
        QVERIFY2(mixedTones().isEmpty(), qPrintable(mixedTones().join(QLatin1String(" | "))));
        QStringList withoutRow, wrongTone, neverShown;
        // Sorts each recorded text into "no row" or "wrong tone"; a text whose row agrees is not
        // listed.
        for (auto it = shownTones().cbegin(); it != shownTones().cend(); ++it) {
            const ToneRow* row = toneRowOf(it.key());
            if (!row)
                withoutRow << it.key();
            else if (row->tone != it.value())
                wrongTone << it.key();
        }
        // Every row must be matched by some recorded text. The map is suite-wide, so any test may
        // cover a row.
        for (const ToneRow& row : kPanelTones) {
            bool seen = false;
            // The scan stops at the first text that maps to this row; rows are compared by
            // address, so two rows with the same text would not count for each other.
            for (auto it = shownTones().cbegin(); it != shownTones().cend() && !seen; ++it)
                seen = toneRowOf(it.key()) == &row;
            if (!seen)
                neverShown << QString::fromLatin1(row.text);
        }
        const QString sep = QStringLiteral(" | ");
        QVERIFY2(withoutRow.isEmpty(), qPrintable(QStringLiteral("no row: ") + withoutRow.join(sep)));
        QVERIFY2(wrongTone.isEmpty(), qPrintable(QStringLiteral("tone: ") + wrongTone.join(sep)));
        QVERIFY2(neverShown.isEmpty(), qPrintable(QStringLiteral("not shown: ") + neverShown.join(sep)));
    }

    // Opening port 1 sets the port to 19200,n,8,1 with RThreshold 0, turns DTR and RTS on and
    // uncovers the operations. Closing covers them again. connectionChanged fires once for the
    // open and once for the close.
    void openAndClose() {
        Bench b;
        QSignalSpy connection(&b.session, &ServiceSession::connectionChanged);
        QVERIFY(b.session.openConnection(1));
        QVERIFY(b.port.PortOpen());
        QCOMPARE(b.port.Settings(), QStringLiteral("19200,n,8,1"));
        QCOMPARE(b.port.RThreshold(), 0);
        QVERIFY(b.port.DTREnable() && b.port.RTSEnable());
        QVERIFY(!b.session.display().FrCoverShown);
        QVERIFY(b.session.display().RadioIOTestEnabled);
        QVERIFY(b.session.display().StartAutoDiagEnabled);
        b.session.closeConnection();
        QVERIFY(!b.port.PortOpen());
        QVERIFY(b.session.display().FrCoverShown);
        QVERIFY(!b.session.display().RadioIOTestEnabled);
        QCOMPARE(connection.size(), 2);
    }

    // A port that cannot be opened leaves the operations covered and says why.
    void openingError() {
        Bench b;
        InProcessCommPort other(b.modem);
        QVERIFY(other.setPortOpen(true).ok());
        QVERIFY(!b.session.openConnection(1));
        QVERIFY(b.last().startsWith(QLatin1String("Port already open - ")));
        QVERIFY(b.session.display().FrCoverShown);
        QVERIFY(!b.session.display().StartAutoDiagEnabled);
    }

    // Each row gives the step number of the operation (1 LBT, 2 power mode, any other value the
    // RTX check, as operations dispatches them), a board fault, the only frame the board may hear,
    // the messages in order and the outcome reported by operationFinished.
    void operations_data() {
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QByteArray>("sent");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<bool>("good");
        const QByteArray gamut = ServiceCommandFrame(kPowerModeCommand);
        const QByteArray krw = ServiceCommandFrame(kLbtCommand);
        const QByteArray mpx = ServiceCommandFrame(kRtxCommand);
        const QString wait = QStringLiteral("Wait - Entering Power setting mode");
        const QString lbt = QStringLiteral("Wait - LBT Treshold reading in progress");
        const QString rtx = QStringLiteral("Wait - RTX I/O check in progress");
        const QString none = QStringLiteral("No answer from MODEM unit. Check the connections");
        const QString wrong =
            QStringLiteral("Incorrect answer. Check the connection and try again");

        QTest::newRow("power mode") << 2 << "" << gamut
                                    << QStringList{wait, "Mode = Power level setting. Press: Up, "
                                                         "Down or Low, Mid, High ; Exit by Store"}
                                    << true;
        QTest::newRow("power mode, silent")
            << 2 << "power=silent" << gamut << QStringList{wait, none} << false;
        QTest::newRow("power mode, bad")
            << 2 << "power=bad" << gamut << QStringList{wait, wrong} << false;
        QTest::newRow("power mode, long")
            << 2 << "power=length" << gamut << QStringList{wait, wrong} << false;
        QTest::newRow("LBT") << 1 << "" << krw << QStringList{lbt, "Succesfully completed"} << true;
        // With this fault the LBT labels in operations show " 99" in red, unlike the " 94" in
        // green of the good answer.
        QTest::newRow("LBT, offset 99")
            << 1 << "lbt=bad" << krw
            << QStringList{lbt, "RSSI offset out of range: check pcb solder"} << false;
        QTest::newRow("LBT, long") << 1 << "lbt=length" << krw << QStringList{lbt, wrong} << false;
        QTest::newRow("LBT, late") << 1 << "lbt=late" << krw << QStringList{lbt, none} << false;
        // A good RTX check ends with only its wait text; its success is shown by the green shade
        // checked in operations.
        QTest::newRow("RTX") << 8 << "" << mpx << QStringList{rtx} << true;
        QTest::newRow("RTX, bad") << 8 << "rtx=bad" << mpx << QStringList{rtx, wrong} << false;
        QTest::newRow("RTX, silent") << 8 << "rtx=silent" << mpx << QStringList{rtx, none} << false;
    }
    void operations() {
        QFETCH(int, step);
        QFETCH(QString, fault);
        QFETCH(QByteArray, sent);
        QFETCH(QStringList, messages);
        QFETCH(bool, good);
        Bench b(fault.isEmpty() ? QStringList() : QStringList{fault});
        // The late delay of 200 ms is longer than the 60 ms answer timer, so "lbt=late" ends in
        // "No answer" before the answer comes.
        b.board().setLateMs(200);
        QVERIFY(b.session.openConnection(1));
        switch (step) {
        case 1:
            QVERIFY(b.session.readLbtThreshold());
            break;
        case 2:
            QVERIFY(b.session.startPowerSetting());
            break;
        // Step 8 lands here; the button is disabled for as long as the check runs and enabled
        // again once it settles.
        default:
            QVERIFY(b.session.checkRadioIO());
            QVERIFY(!b.session.display().RadioIOTestEnabled);
            break;
        }
        QVERIFY(b.settled());
        // Exactly one frame is written for each operation, whatever the fault.
        QCOMPARE(hex(b.board().heard()), hex({sent}));
        QCOMPARE(b.messages, messages);
        QCOMPARE(b.finished, (QList<std::pair<int, bool>>{{step, good}}));
        const ServiceDisplay& d = b.session.display();
        QVERIFY(d.RadioIOTestEnabled);
        // Green after success, red after a wrong answer, and Normal when nothing came back.
        if (step == 8)
            QCOMPARE(d.RadioIOTestShade, good                 ? Shade::Green
                                         : fault == "rtx=bad" ? Shade::Red
                                                              : Shade::Normal);
        // Values appear only for an answer that was read: the good one and the out-of-range one.
        // In both rows Label13 equals Label1 minus Label2: -10 - 94 = -104 and -10 - 99 = -109.
        const bool valuesShown = step == 1 && (fault.isEmpty() || fault == "lbt=bad");
        if (valuesShown) {
            QCOMPARE(d.Label1, QStringLiteral("-10"));
            QCOMPARE(d.Label2, good ? QStringLiteral(" 94") : QStringLiteral(" 99"));
            QCOMPARE(d.Label13, good ? QStringLiteral("-104") : QStringLiteral("-109"));
            QCOMPARE(d.Label2Shade, good ? Shade::Green : Shade::Red);
        } else if (step == 1) {
            QCOMPARE(d.Label1 + d.Label2 + d.Label13, QString());
        }
        // The out-of-range RSSI message is not a complaint, so it shows without a beep.
        const bool complained = messages.last().startsWith("No answer from MODEM") ||
                                messages.last().startsWith("Incorrect answer");
        QCOMPARE(b.beeps, complained ? 1 : 0);
    }

    // The letters go out as single bytes, unframed; the store brings the levels back.
    void powerSetting() {
        Bench b;
        // Refused while the port is closed, and nothing reaches the board.
        QVERIFY(!b.session.sendPowerKey(PowerKey::Low)); // closed: nothing is sent
        QVERIFY(b.session.openConnection(1));
        QVERIFY(b.session.startPowerSetting());
        QVERIFY(b.settled());
        // By the expected writes below, Mid goes out as "b", Up as "e", High as "c", Down as "d",
        // and the store as "f", each as a bare byte after the single framed command.
        for (PowerKey k :
             {PowerKey::Mid, PowerKey::Up, PowerKey::Up, PowerKey::High, PowerKey::Down})
            QVERIFY(b.session.sendPowerKey(k));
        QVERIFY(b.session.storePowerLevels());
        QVERIFY(b.settled());
        QCOMPARE(hex(b.board().heard()),
                 hex({ServiceCommandFrame(kPowerModeCommand), "b", "e", "e", "c", "d", "f"}));
        // The stored levels come back from the board and are shown as three fields joined by ", ".
        QCOMPARE(b.session.display().PowerValues, QStringLiteral(" 10,  22,  29"));
        QCOMPARE(b.last(), QStringLiteral("Succesfully completed: See power levels stored values"));
    }

    // An answer that comes after its timer reported none is not taken for the next one.
    void lateAnswerIsDiscarded() {
        // Lateness of 150 ms against the 60 ms answer timer, so the LBT answer comes after the
        // session has already reported none.
        Bench b({"lbt=late"});
        b.board().setLateMs(150);
        QVERIFY(b.session.openConnection(1));
        QVERIFY(b.session.readLbtThreshold());
        QVERIFY(b.settled());
        QCOMPARE(b.last(), QStringLiteral("No answer from MODEM unit. Check the connections"));
        // This wait lets the stale LBT answer reach the port before the RTX check starts. The
        // check must still end good and green, so the stale bytes were not taken as the RTX
        // answer.
        QTest::qWait(150); // the LBT answer arrives now, with nobody waiting
        QVERIFY(b.session.checkRadioIO());
        QVERIFY(b.settled());
        QCOMPARE(b.finished.last(), (std::pair<int, bool>{8, true}));
        QCOMPARE(b.session.display().RadioIOTestShade, Shade::Green);
    }

    // While an answer is awaited nothing else goes out.
    void busyRefusesOtherCommands() {
        // All four refusals come while the power-mode answer is pending. The board hears only the
        // first frame, and only that operation reports an end.
        Bench b;
        QVERIFY(b.session.openConnection(1));
        QVERIFY(b.session.startPowerSetting());
        QVERIFY(!b.session.readLbtThreshold());
        QVERIFY(!b.session.checkRadioIO());
        QVERIFY(!b.session.sendPowerKey(PowerKey::Up));
        QVERIFY(!b.session.startAutoDiagnostic());
        QVERIFY(b.settled());
        QCOMPARE(b.board().heard().size(), 1);
        QCOMPARE(b.finished, (QList<std::pair<int, bool>>{{2, true}}));
    }

    void diagnosticRun_data() {
        QTest::addColumn<QStringList>("faults");
        // Each character is used at one stop, in order; a run that stops more often than the
        // string has keys fails.
        QTest::addColumn<QString>("keys"); // pressed at each stop: S Space, E Enter
        QTest::addColumn<QString>("requests");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QStringList>("stops"); // the error line at each stop

        const QString value = QStringLiteral("Value out of range. Check the board !");
        const QString silent =
            QStringLiteral("Test command without response: check the serial connection");
        QTest::newRow("all good") << QStringList() << "" << kGoodRun
                                  << "OK, the test is ended without errors" << QStringList();
        // Function 2 stops on its bad value. Space sends its request again, so "02" is heard
        // twice; Enter then moves on. There are two stops and two errors.
        QString twice = kGoodRun;
        twice.replace("01 02", "01 02 02");
        QTest::newRow("bad value: Space repeats, Enter skips")
            << QStringList{"2=bad"} << "SE" << twice << "The test is ended with  2 errors"
            << QStringList{value, value};
        // This bad value is counted without stopping the run, so no key is needed and the requests
        // are those of a clean run.
        QTest::newRow("bad value that does not stop")
            << QStringList{"9.1=bad"} << "" << kGoodRun << "The test is ended with  1 errors"
            << QStringList();
        // The watchdog stops the run at silent function 5, and Enter skips the rest of that
        // function, so the request after "05" is never sent.
        QString skipped = kGoodRun;
        skipped.replace("05 15 ", "05 ");
        QTest::newRow("silent function: watchdog, Enter skips")
            << QStringList{"5=silent"} << "E" << skipped << "The test is ended with  1 errors"
            << QStringList{silent};
        // The answer to 0x04 arrives while 0x14 waits: it is not taken for 0x14's.
        QTest::newRow("late answer while the next request waits")
            << QStringList{"4.0=late", "4.1=silent"} << "SE" << kGoodRun
            << "The test is ended with  2 errors" << QStringList{silent, silent};
        // Space repeats the failed step and the same text stops the run again, then Enter goes on.
        // The requests still equal a clean run's, and the end counts one error.
        QTest::newRow("input test: a failed step keeps the next function back")
            << QStringList{"6.1=bad"} << "SE" << kGoodRun << "The test is ended with  1 errors"
            << QStringList{"Another Input is active. Check the board !",
                           "Another Input is active. Check the board !"};
        // One stop with the length message, and Enter goes on; the end counts one error.
        QTest::newRow("answers one byte long")
            << QStringList{"7=length"} << "E" << kGoodRun << "The test is ended with  1 errors"
            << QStringList{
                   "Erroneous number of byte on receive. Expected 4 byte, received  5 byte"};
    }
    // Runs a whole diagnostic. It waits until the run stops, ends or fails; at each stop it
    // records the last message and presses the next key of the row. A stop with no key left fails
    // and prints that message.
    void diagnosticRun() {
        QFETCH(QStringList, faults);
        QFETCH(QString, keys);
        QFETCH(QString, requests);
        QFETCH(QString, end);
        QFETCH(QStringList, stops);
        Bench b(faults);
        // Lateness of 250 ms, longer than the 150 ms watchdogs, so the "4.0=late" answer arrives
        // only after the next request has gone out.
        b.board().setLateMs(250);
        QVERIFY(b.session.openConnection(1));
        QVERIFY(b.session.startAutoDiagnostic());
        QVERIFY(!b.session.display().StartAutoDiagEnabled);
        QStringList stoppedWith;
        for (;;) {
            QVERIFY(waitUntil([&] {
                return b.session.run() == ServiceSession::Run::Stopped ||
                       b.session.run() == ServiceSession::Run::Ended ||
                       b.session.run() == ServiceSession::Run::Failed;
            }));
            // Ended and Failed both leave the loop; the comparison after it accepts only Ended.
            if (b.session.run() != ServiceSession::Run::Stopped)
                break;
            stoppedWith << b.last();
            QVERIFY2(!keys.isEmpty(), qPrintable(b.last()));
            const QChar key = keys.front();
            keys.remove(0, 1);
            // Any character other than 'S' presses Enter.
            key == 'S' ? b.session.spaceKey() : b.session.enterKey();
        }
        QCOMPARE(b.session.run(), ServiceSession::Run::Ended);
        // Every key of the row must have been used, so a run that stopped fewer times than
        // expected fails here.
        QCOMPARE(keys, QString());
        QCOMPARE(stoppedWith, stops);
        QCOMPARE(b.requests(), requests);
        QCOMPARE(b.last(), end);
        QVERIFY(b.session.display().StartAutoDiagEnabled);
        // DTR is off once the run has ended.
        QVERIFY(!b.port.DTREnable());
        // After the end the keys start nothing.
        b.session.enterKey();
        b.session.spaceKey();
        QTest::qWait(100);
        QCOMPARE(b.requests(), requests);
        QCOMPARE(b.session.run(), ServiceSession::Run::Ended);
        QVERIFY(!b.session.busy());
        // Every run opens the same way: the waiting text, then "Testing...", and on the line a
        // two-byte write followed by the diagnostic command frame.
        QCOMPARE(b.messages.mid(0, 2),
                 QStringList(
                     {"I'm waiting for the radio modem enters configuration mode", "Testing..."}));
        QCOMPARE(hex(b.board().heard().mid(0, 2)),
                 hex({QByteArray("\x0F\x0F"), ServiceCommandFrame(kDiagnosticCommand)}));
        // Every good value shows green; a run that ended clean has no red anywhere.
        if (faults.isEmpty()) {
            // Checked only on a run without faults: every value label must be green.
            for (const ValueLabel& l : b.session.display().Label5)
                QCOMPARE(l.shade, Shade::Green);
        }
    }

    // Each row makes the start fail. dtr is the state expected once the run has failed: off only
    // when the board stays silent, on in every other row.
    void diagnosticStart_data() {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("dtr");
        QTest::newRow("silent board")
            << "silent"
            << "No answer from the Test Board. Check the connection" << false;
        QTest::newRow("not in configuration mode")
            << "probe=bad"
            << "The radiomodem is not in configuration mode. Check the connection" << true;
        QTest::newRow("two bytes") << "probe=length"
                                   << "Incorrect answer. Check the connection" << true;
        QTest::newRow("wrong acknowledge")
            << "diag=bad"
            << "Incorrect answer. Check the connection and try again" << true;
        QTest::newRow("no acknowledge")
            << "diag=silent"
            << "No answer from MODEM unit. Check the connections" << true;
    }
    void diagnosticStart() {
        QFETCH(QString, fault);
        QFETCH(QString, text);
        QFETCH(bool, dtr);
        // "silent" is not a board fault string; that row instead sets a misbehaviour on the modem.
        Bench b(fault == "silent" ? QStringList() : QStringList{fault});
        if (fault == "silent")
            b.modem.setMisbehaviour({Misbehaviour::Silent, 1});
        QVERIFY(b.session.openConnection(1));
        QVERIFY(b.session.startAutoDiagnostic());
        QVERIFY(waitUntil([&] { return b.session.run() == ServiceSession::Run::Failed; }));
        QCOMPARE(b.last(), text);
        QCOMPARE(b.port.DTREnable(), dtr);
        QVERIFY(b.session.display().StartAutoDiagEnabled);
        QVERIFY(!b.session.busy());
        // With the run failed, Enter starts nothing and the session stays idle.
        b.session.enterKey(); // no run: the keys do nothing
        QVERIFY(!b.session.busy());
    }

    // Closing in the middle of the run stops everything; nothing more goes out.
    void closingStopsTheRun() {
        Bench b;
        QVERIFY(b.session.openConnection(1));
        QVERIFY(b.session.startAutoDiagnostic());
        QVERIFY(waitUntil([&] { return b.session.progress().TestFunction >= 6; }));
        b.session.closeConnection();
        QVERIFY(!b.port.PortOpen());
        QVERIFY(!b.session.busy());
        const qsizetype heard = b.board().heard().size();
        QTest::qWait(100);
        QCOMPARE(b.board().heard().size(), heard);
        const ServiceDisplay& d = b.session.display();
        QCOMPARE(d.Label5[0], ValueLabel{});
        QVERIFY(d.FrCoverShown);
    }

    // The modem hangs up while the run is past function 3. The port closes, the session covers the
    // operations, the message starts with the I/O error text, and the last connectionChanged
    // carries false.
    void portLost() {
        Bench b;
        QSignalSpy connection(&b.session, &ServiceSession::connectionChanged);
        QVERIFY(b.session.openConnection(1));
        QVERIFY(b.session.startAutoDiagnostic());
        QVERIFY(waitUntil([&] { return b.session.progress().TestFunction >= 3; }));
        Q_EMIT b.modem.hangUp();
        QVERIFY(waitUntil([&] { return !b.port.PortOpen(); }));
        QVERIFY(waitUntil([&] { return b.session.display().FrCoverShown; }));
        QVERIFY(b.last().startsWith(QLatin1String("I/O Error, code:57 - ")));
        QCOMPARE(connection.last().first().toBool(), false);
        QVERIFY(!b.session.busy());
    }
};

QTEST_GUILESS_MAIN(TestServiceSession)
#include "tst_servicesession.moc"
