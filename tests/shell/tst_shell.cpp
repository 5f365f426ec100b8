// The application shell's rules on data: what the settings file gives back whatever it
// holds, where the window starts, the recent files, the error line's history, and the
// link state the status area names, the exit question's details, the language the
// window shows.

#include "link/linksession.h"
#include "shell/exitquestion.h"
#include "shell/language.h"
#include "shell/messagelog.h"
#include "shell/remembered.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

using namespace knet7;

// Qt Test fixture for the shell's rules on data. QTEST_GUILESS_MAIN runs each private slot. A slot
// with a _data twin runs once for each row the twin adds, and it reads that row's columns by name
// with QFETCH or QTEST.
class TestShell : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void settingsRoundTrip();
    void corruptSettingsGiveDefaults_data();
    void corruptSettingsGiveDefaults();
    void unreadableSettingsGiveDefaults();
    void recentFiles_data();
    void recentFiles();
    void fitWindow_data();
    void fitWindow();
    void messageLog();
    void linkStateText_data();
    void linkStateText();
    void exitQuestionDetails_data();
    void exitQuestionDetails();
    void systemLanguage_data();
    void systemLanguage();
    void languageChoice_data();
    void languageChoice();
};

// Writes a Remembered with every field moved off its default, including a long by-id serial path
// and a language choice. It then reads the same INI file back through a fresh QSettings and
// compares.
void TestShell::settingsRoundTrip() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("k.conf"));
    Remembered r;
    r.geometry = QRect(40, 60, 1000, 640);
    r.maximized = true;
    r.lastFolder = dir.path();
    r.recentFiles = {dir.filePath("a.rmn"), dir.filePath("b.rmn")};
    r.verifyAfterWrite = true;
    r.backupBeforeWrite = true;
    r.comPortNumber = 3;
    r.comPortDevice = QStringLiteral("/dev/ttyUSB1");
    r.language = LanguageChoice::Italian;
    r.batchPorts = {QStringLiteral("/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0"),
                    QStringLiteral("/dev/ttyS4")};
    {
        // The inner block ends this QSettings before the read, so its destructor writes the values
        // to the file. The reader below then opens the file anew instead of reusing this object's
        // cache.
        QSettings settings(path, QSettings::IniFormat);
        WriteRemembered(settings, r);
    }
    QSettings settings(path, QSettings::IniFormat);
    // QCOMPARE uses Remembered's == and checks every field at once, so a single field lost on the
    // way fails the round trip.
    QCOMPARE(ReadRemembered(settings), r);
}

// Each row is the whole content of a settings file, and every row holds at least one value
// ReadRemembered must refuse.
void TestShell::corruptSettingsGiveDefaults_data() {
    QTest::addColumn<QByteArray>("content");
    // A QByteArray built from the pointer alone would end at the first zero byte. The explicit
    // length, less the terminator that sizeof counts, keeps every byte of the literal.
    static const char garbage[] = "\x00\xff\xfe[[[\x01\x02=\n\x7f";
    QTest::newRow("binary garbage") << QByteArray(garbage, sizeof garbage - 1);
    QTest::newRow("wrong types") << QByteArray("[window]\ngeometry=banana\nmaximized=perhaps\n"
                                               "[files]\nlastFolder=relative/folder\n"
                                               "recent=@Variant(\\0\\0\\0\\x7f)\n"
                                               "[write]\nverifyAfterWrite=yes please\n");
    QTest::newRow("absurd geometry")
        << QByteArray("[window]\ngeometry=@Rect(0 0 -5 999999999)\n[files]\nrecent=notes.txt\n");
    QTest::newRow("half a line") << QByteArray("[window\ngeometry=@Rect(10 10");
    // These rows give the link, language and batch sections one wrong value each. In the port row
    // the device path must be dropped as well, because the whole result has to equal the defaults.
    QTest::newRow("no such port") << QByteArray("[link]\ncomPort=17\ncomDevice=/dev/ttyUSB0\n");
    QTest::newRow("port not a number") << QByteArray("[link]\ncomPort=COM3\n");
    QTest::newRow("no such language") << QByteArray("[window]\nlanguage=klingon\n");
    QTest::newRow("language not a text") << QByteArray("[window]\nlanguage=@Rect(0 0 1 1)\n");
    QTest::newRow("batch ports not paths") << QByteArray("[batch]\nports=ttyUSB0, COM2, \n");
}

// Writes the row's bytes verbatim with QFile so QSettings meets them unfiltered, then parses them
// with ReadRemembered.
void TestShell::corruptSettingsGiveDefaults() {
    QFETCH(QByteArray, content);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("k.conf"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();
    QSettings settings(path, QSettings::IniFormat);
    // Comparing with Remembered{} means no field of the file may survive, not even a valid one
    // next to a bad one.
    QCOMPARE(ReadRemembered(settings), Remembered{});
}

void TestShell::unreadableSettingsGiveDefaults() {
    // A settings path the program cannot read as a file (a folder stands there).
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("k.conf"));
    // mkpath turns k.conf itself into a folder with a folder inside, so QSettings finds a
    // directory where its file should be.
    QVERIFY(QDir().mkpath(path + QStringLiteral("/inside")));
    QSettings settings(path, QSettings::IniFormat);
    // A directory in the file's place reads as the defaults, just as a corrupt file does.
    QCOMPARE(ReadRemembered(settings), Remembered{});
    // Writing there fails quietly: the program goes on.
    Remembered r;
    r.verifyAfterWrite = true;
    WriteRemembered(settings, r);
    settings.sync();
    // sync forces the write attempt. An AccessError status, with WriteRemembered itself returning
    // normally, is what the test counts as failing quietly.
    QCOMPARE(settings.status(), QSettings::AccessError);
}

// Rows: the recent list before, the path just opened, and the list WithRecentFile must return.
void TestShell::recentFiles_data() {
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("opened");
    QTest::addColumn<QStringList>("after");
    QTest::newRow("first") << QStringList{} << "/u/a.rmn" << QStringList{"/u/a.rmn"};
    QTest::newRow("again moves to the front")
        << QStringList{"/u/a.rmn", "/u/b.rmn", "/u/c.rmn"} << "/u/c.rmn"
        << QStringList{"/u/c.rmn", "/u/a.rmn", "/u/b.rmn"};
    // A sixth path goes to the front and the oldest, last in the list, drops out, so at most five
    // remain.
    QTest::newRow("five at most") << QStringList{"/u/1.rmn", "/u/2.rmn", "/u/3.rmn", "/u/4.rmn",
                                                 "/u/5.rmn"}
                                  << "/u/6.rmn"
                                  << QStringList{"/u/6.rmn", "/u/1.rmn", "/u/2.rmn", "/u/3.rmn",
                                                 "/u/4.rmn"};
    // "/u/x/../a.rmn" names the same file as "/u/a.rmn", so no second entry is made and the list
    // stays one entry long, written "/u/a.rmn".
    QTest::newRow("the same file by another path")
        << QStringList{"/u/a.rmn"} << "/u/x/../a.rmn" << QStringList{"/u/a.rmn"};
}

void TestShell::recentFiles() {
    QFETCH(QStringList, before);
    QFETCH(QString, opened);
    QFETCH(QStringList, after);
    QCOMPARE(WithRecentFile(before, opened), after);
}

// Columns: the remembered geometry (a null QRect when nothing was remembered), the screen's
// available area, and the expected result. With the margins below, a 1920x1050 area leaves room at
// x 4, y 32, 1912x1014. Centring 1100x700 there gives x = 4+(1912-1100)/2 = 410 and y =
// 32+(1014-700)/2 = 189.
void TestShell::fitWindow_data() {
    QTest::addColumn<QRect>("wanted");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QRect>("fitted");
    // Designed 1100x700, minimum 900x560.
    QTest::newRow("designed size on a large screen, centred")
        << QRect() << QRect(0, 0, 1920, 1050) << QRect(410, 189, 1100, 700);
    // A 1280x720 laptop with a 32 px panel: the designed height does not fit.
    QTest::newRow("designed size on a small screen")
        << QRect() << QRect(0, 0, 1280, 688) << QRect(90, 32, 1100, 652);
    QTest::newRow("remembered place kept")
        << QRect(100, 120, 1000, 600) << QRect(0, 0, 1920, 1050) << QRect(100, 120, 1000, 600);
    // Placed off-screen, the window keeps its size and moves in until it touches the room's right
    // and bottom edges. That gives x = 1916-1000 = 916 and y = 1046-600 = 446; it is not centred.
    QTest::newRow("remembered on a screen that has gone")
        << QRect(2500, 900, 1000, 600) << QRect(0, 0, 1920, 1050) << QRect(916, 446, 1000, 600);
    // Larger than the room, it shrinks to the whole room: 1272x652 at (4, 32).
    QTest::newRow("remembered larger than the screen")
        << QRect(0, 0, 3000, 2000) << QRect(0, 0, 1280, 688) << QRect(4, 32, 1272, 652);
    // Smaller than the minimum, it grows to 900x560 and keeps its remembered corner.
    QTest::newRow("remembered below the minimum")
        << QRect(50, 50, 300, 200) << QRect(0, 0, 1920, 1050) << QRect(50, 50, 900, 560);
}

void TestShell::fitWindow() {
    QFETCH(QRect, wanted);
    QFETCH(QRect, available);
    QFETCH(QRect, fitted);
    // The margins read left 4, top 32, right 4, bottom 4. The 32 at the top is why every fitted y
    // in the rows is at least 32.
    const QRect result =
        FitWindow(wanted, QSize(1100, 700), QSize(900, 560), available, QMargins(4, 32, 4, 4));
    QCOMPARE(result, fitted);
    // Inside the room the frame leaves, whatever was wanted.
    QVERIFY(available.marginsRemoved(QMargins(4, 32, 4, 4)).contains(result));
}

// Five texts are added but the empty one is ignored, so the added signal fires four times.
void TestShell::messageLog() {
    MessageLog log;
    QSignalSpy added(&log, &MessageLog::added);
    const QDateTime t(QDate(2026, 3, 9), QTime(14, 5, 7));
    log.add(QStringLiteral("Wait - Reading in progress"), MessageTone::Progress, t);
    log.add(QStringLiteral("Configuration successfully read"), MessageTone::Success, t);
    log.add(QStringLiteral("Expected ACK(6). Received 21 instead"), MessageTone::Failure,
            t.addSecs(1));
    log.add(QStringLiteral("Check the cable"), MessageTone::Information, t.addSecs(1));
    log.add(QString(), MessageTone::Failure, t); // an empty line is no message
    QCOMPARE(added.count(), 4);
    // text() gives one line per entry. Each line has the date and time, two blanks, an eight-wide
    // tone column, then the text. The tone column is blank for Progress and reads OK, FAILED or
    // NOTE otherwise. Lines are joined by a newline with none after the last.
    QCOMPARE(log.text(), QStringLiteral("2026-03-09 14:05:07          Wait - Reading in progress\n"
                                        "2026-03-09 14:05:07  OK      Configuration successfully "
                                        "read\n"
                                        "2026-03-09 14:05:08  FAILED  Expected ACK(6). Received "
                                        "21 instead\n"
                                        "2026-03-09 14:05:08  NOTE    Check the cable"));
    // A very long run keeps the newest texts and says how many went.
    for (int i = 0; i < MessageLog::kMaxEntries; ++i)
        log.add(QString::number(i), MessageTone::Failure, t);
    // By now the log has had 4 + kMaxEntries texts. It keeps kMaxEntries of them, so the four from
    // the first part go, and the oldest kept is the loop's "0". text() then opens with a line
    // counting the dropped ones.
    QCOMPARE(log.entries().size(), MessageLog::kMaxEntries);
    QCOMPARE(log.dropped(), 4);
    QCOMPARE(log.entries().first().text, QStringLiteral("0"));
    QVERIFY(log.text().startsWith(QStringLiteral("(4 earlier messages are no longer kept)\n")));
}

// State and activity travel as int columns. The rows show that a busy activity names itself
// whatever the state. The answered flag changes the text only when the link is Open and Idle.
void TestShell::linkStateText_data() {
    using S = LinkSession::State;
    using A = LinkSession::Activity;
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("activity");
    QTest::addColumn<bool>("answered");
    QTest::addColumn<QString>("text");
    QTest::newRow("closed") << int(S::Closed) << int(A::Idle) << false << "Link closed";
    QTest::newRow("opening") << int(S::Closed) << int(A::ModeEntry) << false
                             << "Entering configuration mode";
    QTest::newRow("waiting") << int(S::EnteringConfigMode) << int(A::ModeEntry) << false
                             << "Entering configuration mode";
    QTest::newRow("answered") << int(S::Open) << int(A::Idle) << true << "Configuration mode";
    // An Open link that never answered mode entry is reported as not confirmed rather than as in
    // configuration mode.
    QTest::newRow("never answered")
        << int(S::Open) << int(A::Idle) << false << "Configuration mode not confirmed";
    QTest::newRow("reading") << int(S::Open) << int(A::Read) << true << "Reading the configuration";
    QTest::newRow("writing") << int(S::Open) << int(A::Write) << false
                             << "Writing the configuration";
    // The link test keeps the state Closed yet still gets its own text, including the baud rate.
    QTest::newRow("link test") << int(S::Closed) << int(A::LinkTest) << false
                               << "Link test at 9600 baud";
    QTest::newRow("counter") << int(S::Open) << int(A::CounterWrite) << true
                             << "Writing the counter";
}

void TestShell::linkStateText() {
    QFETCH(int, state);
    QFETCH(int, activity);
    QFETCH(bool, answered);
    QFETCH(QString, text);
    // The ints are cast back to the enums, so LinkStateText is checked on real enum values.
    QCOMPARE(LinkStateText(LinkSession::State(state), LinkSession::Activity(activity), answered),
             text);
}

// Everything leaving would lose, then where Yes saves it, then what Yes does not save.
void TestShell::exitQuestionDetails_data() {
    // Columns: whether one form field was edited, the port now chosen (the saved port is always
    // 3), the save file name, the link-test cycles not yet saved, and the expected detail lines.
    QTest::addColumn<bool>("edited");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("logCycles");
    QTest::addColumn<QStringList>("details");
    const QStringList edit{"Page 2", "  Own Address: 1 -> 42"};
    // Port 3 equals the saved port, so no serial port lines appear; only the edit and where Yes
    // saves it are listed.
    QTest::newRow("an edit, saved to its file")
        << true << 3 << "site.rmn" << 0 << edit + QStringList{"Yes saves these to site.rmn."};
    // An empty file name makes the save line say "a file you name".
    QTest::newRow("the port alone, no file yet")
        << false << 5 << "" << 0
        << QStringList{"Serial port", "  COM 3 -> COM 5", "Yes saves these to a file you name."};
    // A log with cycles adds its own line after the save line, saying Yes does not keep it and how
    // to keep it.
    QTest::newRow("the port and a log")
        << false << 1 << "site.rmn" << 12
        << QStringList{"Serial port", "  COM 3 -> COM 1", "Yes saves these to site.rmn.",
                       "Link test log of 12 cycles: not saved by Yes (Cancel, then \"Save "
                       "log...\" on the Link Test page, keeps it)"};
    QTest::newRow("everything")
        << true << 2 << "" << 3
        << edit + QStringList{"Serial port", "  COM 3 -> COM 2",
                              "Yes saves these to a file you name.",
                              "Link test log of 3 cycles: not saved by Yes (Cancel, then \"Save "
                              "log...\" on the Link Test page, keeps it)"};
}

// Builds UnsavedWork from the row: one recorded change on Page 2 when edited, and saved port 3
// against the row's port. QTEST fetches the "details" column itself and compares it with the list
// ExitQuestionDetails returns.
void TestShell::exitQuestionDetails() {
    QFETCH(bool, edited);
    QFETCH(int, port);
    QFETCH(QString, file);
    QFETCH(int, logCycles);
    UnsavedWork work;
    if (edited)
        work.changes = {{FormPage::Page2, QStringLiteral("Own Address"), QStringLiteral("1"),
                         QStringLiteral("42"), QStringLiteral("OwnAddress"),
                         QStringLiteral("Own Address: 1 -> 42"), QString()}};
    work.savedPort = 3;
    work.port = port;
    work.saveFileName = file;
    work.unsavedLogCycles = logCycles;
    QTEST(ExitQuestionDetails(work), "details");
}

// Rows: the environment as NAME=value strings and the two-letter language expected. The result is
// "en" whenever nothing the program has is named.
void TestShell::systemLanguage_data() {
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QString>("language");
    QTest::newRow("nothing set") << QStringList{} << "en";
    QTest::newRow("C") << QStringList{"LANG=C"} << "en";
    QTest::newRow("C.UTF-8") << QStringList{"LANG=C.UTF-8"} << "en";
    QTest::newRow("POSIX") << QStringList{"LANG=POSIX"} << "en";
    // Territory, codeset and modifier are set aside, so it_IT, it_CH and it_IT@euro all give "it".
    QTest::newRow("Italian") << QStringList{"LANG=it_IT.UTF-8"} << "it";
    QTest::newRow("Italian of Switzerland") << QStringList{"LANG=it_CH.UTF-8"} << "it";
    QTest::newRow("Italian with a modifier") << QStringList{"LANG=it_IT@euro"} << "it";
    QTest::newRow("English") << QStringList{"LANG=en_GB.UTF-8"} << "en";
    QTest::newRow("a language the program has not") << QStringList{"LANG=de_DE.UTF-8"} << "en";
    // Together these rows give the precedence LANGUAGE, then LC_ALL, then LC_MESSAGES, then LANG.
    // For example, LC_ALL=C wins over two Italian settings.
    QTest::newRow("LC_MESSAGES before LANG")
        << QStringList{"LANG=en_US.UTF-8", "LC_MESSAGES=it_IT.UTF-8"} << "it";
    QTest::newRow("LC_ALL before all")
        << QStringList{"LANG=it_IT.UTF-8", "LC_MESSAGES=it_IT.UTF-8", "LC_ALL=C"} << "en";
    QTest::newRow("LANGUAGE first") << QStringList{"LANG=en_US.UTF-8", "LANGUAGE=it:en"} << "it";
    // The LANGUAGE list is walked in order and its first entry the program has wins: de and fr are
    // skipped, and it_IT gives "it".
    QTest::newRow("LANGUAGE's first language the program has")
        << QStringList{"LANG=de_DE.UTF-8", "LANGUAGE=de:fr:it_IT"} << "it";
    QTest::newRow("LANGUAGE in order") << QStringList{"LANG=it_IT.UTF-8", "LANGUAGE=en:it"} << "en";
    // As the C library does: under the C locale the list is not heard.
    QTest::newRow("LANGUAGE under C") << QStringList{"LANG=C", "LANGUAGE=it"} << "en";
    // With no locale set at all, LANGUAGE is ignored just as under C.
    QTest::newRow("LANGUAGE without a locale") << QStringList{"LANGUAGE=it"} << "en";
}

// The environment is built from the row alone in an empty QProcessEnvironment, so the real process
// environment never reaches SystemLanguage.
void TestShell::systemLanguage() {
    QFETCH(QStringList, environment);
    QFETCH(QString, language);
    QProcessEnvironment env;
    // section(u'=', 0, 0) is the name before the first '=' and section(u'=', 1) is everything
    // after it, so a value holding '=' stays whole.
    for (const QString& setting : environment)
        env.insert(setting.section(u'=', 0, 0), setting.section(u'=', 1));
    QCOMPARE(SystemLanguage(env), language);
    // With System chosen, UiLanguage must give exactly what SystemLanguage found.
    QCOMPARE(UiLanguage(LanguageChoice::System, env), language);
    // A choice of its own is the technician's, whatever the system says.
    QCOMPARE(UiLanguage(LanguageChoice::English, env), QStringLiteral("en"));
    QCOMPARE(UiLanguage(LanguageChoice::Italian, env), QStringLiteral("it"));
}

// Rows: the text of a stored language key and the LanguageChoice it parses to.
void TestShell::languageChoice_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("choice"); // -1: not a choice
    QTest::newRow("system") << "system" << int(LanguageChoice::System);
    QTest::newRow("en") << "en" << int(LanguageChoice::English);
    QTest::newRow("it") << "it" << int(LanguageChoice::Italian);
    // Surrounding blanks and capitals are accepted, so " IT " parses as Italian.
    QTest::newRow("capitals and blanks") << " IT " << int(LanguageChoice::Italian);
    QTest::newRow("empty") << "" << -1;
    // A locale name is not a key, and neither is the empty text.
    QTest::newRow("a locale") << "it_IT" << -1;
}

void TestShell::languageChoice() {
    QFETCH(QString, key);
    QFETCH(int, choice);
    const std::optional<LanguageChoice> parsed = ParseLanguageChoice(key);
    // An empty optional maps to -1, so one int column covers both outcomes.
    QCOMPARE(parsed ? int(*parsed) : -1, choice);
    // Each valid choice, written back with LanguageChoiceKey and parsed again, must give the same
    // choice.
    if (parsed)
        QCOMPARE(ParseLanguageChoice(LanguageChoiceKey(*parsed)), parsed);
}

// QTEST_GUILESS_MAIN builds main around a QCoreApplication. The moc include supplies the Q_OBJECT
// code for a class declared in this .cpp.
QTEST_GUILESS_MAIN(TestShell)
#include "tst_shell.moc"
