// The counter dialog and the AES key dialog: their controls, checks and texts, the
// counter write against the simulated radio modem (in-process and on a pseudo-terminal),
// and the rule of ticking AES enable.

#include "scripteddialogs.h"
#include "tools/aes.h"
#include "tools/counterwrite.h"
#include "ui/errorline.h"

#include "../tools/modembench.h"

#include <QtTest>
#include <QtWidgets>

#include <memory>

using namespace knet7;

namespace {

// The main window's error labels, in a window of their own that is never shown.
struct ErrorLabels {
    // The window is declared first so that it is destroyed last: the labels, destroyed before it,
    // leave its child list, and the window never deletes stack members.
    QWidget window;
    QLabel errMsg1{&window}, errMsg2{&window}, errMsg3{&window};
    QTabWidget tabs;
    // Members are built in declaration order, so the labels and the tab widget exist before
    // ErrorLine takes their addresses.
    ErrorLine line{&errMsg1, &errMsg2, &errMsg3, &tabs};
};

using Line = test::ModemLine;

// A missing control stops the whole run with qFatal, so a renamed object name fails loudly instead
// of giving a null pointer to the test.
template <class T = QWidget> T* child(QWidget& w, const char* name) {
    T* c = w.findChild<T*>(QLatin1String(name));
    if (!c)
        qFatal("no control named %s", name);
    return c;
}

// Processing events after the focus move lets focus-out handlers, such as the counter box's check,
// run before the test reads the results.
void focusOn(QWidget* w) {
    w->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
}

} // namespace

// Each *_data slot feeds rows to the test of the same name, which reads them with QFETCH.
class TestFieldToolDialogs : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void counterDialogControls();
    void counterTextChecked_data();
    void counterTextChecked();
    void counterWrite_data();
    void counterWrite();
    void aesDialog();
    void aesOk_data();
    void aesOk();
    void aesEnableTick_data();
    void aesEnableTick();
};

// Line(false) uses the in-process modem; the empty heard buffer after Command2 proves that closing
// sent nothing.
void TestFieldToolDialogs::counterDialogControls() {
    Line line(false);
    ErrorLabels e;
    ScriptedDialogs dialogs;
    CounterWrite d(*line.port, 1, QStringLiteral("1234567"), e.line, dialogs);
    QCOMPARE(d.objectName(), QStringLiteral("CounterWrite"));
    QCOMPARE(d.windowTitle(), QStringLiteral("Counter Write"));
    QVERIFY(d.isModal());
    QCOMPARE(child<QLineEdit>(d, "Text1")->text(), QStringLiteral("1234567"));
    // Ten characters fit 4294967295, the largest value the check accepts.
    QCOMPARE(child<QLineEdit>(d, "Text1")->maxLength(), 10);
    QCOMPARE(child<QPushButton>(d, "Command1")->text(), QStringLiteral("Write new value"));
    QCOMPARE(child<QPushButton>(d, "Command2")->text(), QStringLiteral("Exit without write"));
    QCOMPARE(child<QPushButton>(d, "Command3")->text(), QStringLiteral("Clear field"));

    // Command2 closes without a byte on the line.
    d.show();
    QTest::mouseClick(child<QPushButton>(d, "Command2"), Qt::LeftButton);
    QCOMPARE(d.result(), int(QDialog::Rejected));
    QVERIFY(!d.isVisible());
    QVERIFY(line.modem.heard.isEmpty());
}

// Columns: the text put in the box, the box's text once focus leaves it, and errMsg1 afterwards;
// an empty message means the value is kept as typed.
void TestFieldToolDialogs::counterTextChecked_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("message");
    QTest::newRow("12a") << "12a"
                         << ""
                         << "Only numbers are allowed";
    // 4294967296 is one above the largest unsigned 32-bit value, so the box is clamped to
    // 4294967295 and the limit is reported.
    QTest::newRow("one above the maximum") << "4294967296"
                                           << "4294967295"
                                           << "Maximum allowed value is 4294967295";
    QTest::newRow("good") << "1000"
                          << "1000"
                          << "";
}

void TestFieldToolDialogs::counterTextChecked() {
    QFETCH(QString, typed);
    QFETCH(QString, after);
    QFETCH(QString, message);
    Line line(false);
    ErrorLabels e;
    ScriptedDialogs dialogs;
    CounterWrite d(*line.port, 1, QStringLiteral("0"), e.line, dialogs);
    d.show();
    // Focus events reach only the active window; without activation, moving focus would not run
    // the check.
    QApplication::setActiveWindow(&d);
    d.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&d));
    auto* text = child<QLineEdit>(d, "Text1");
    auto* write = child<QPushButton>(d, "Command1");
    focusOn(text);
    text->setText(typed);
    // Moving focus to Command3 is what makes the box check the typed text.
    focusOn(child<QPushButton>(d, "Command3"));
    QCOMPARE(text->text(), after);
    QCOMPARE(e.errMsg1.text(), message);
    if (message.isEmpty())
        return;
    // The focus comes back into the box, which enables the write again.
    QTRY_COMPARE(QApplication::focusWidget(), text);
    QVERIFY(write->isEnabled());
    if (after.isEmpty()) {
        // An emptied box is no value: the write asks nothing and sends nothing.
        e.line.setMessage1(QString(), knet7::MessageTone::Failure);
        write->click();
        QCOMPARE(e.errMsg1.text(), QStringLiteral("Only numbers are allowed"));
        QVERIFY(dialogs.boxes.empty());
        QVERIFY(line.modem.heard.isEmpty());
    }
    // Clear field: "0", the write enabled.
    write->setEnabled(false);
    QTest::mouseClick(child<QPushButton>(d, "Command3"), Qt::LeftButton);
    QCOMPARE(text->text(), QStringLiteral("0"));
    QVERIFY(write->isEnabled());
}

// overPty chooses the pseudo-terminal or the in-process modem; answerYes is the scripted reply to
// the confirmation; misbehaviour is a LinkTestOptions::Misbehaviour stored as int; closed says
// whether the dialog closes and written() is true.
void TestFieldToolDialogs::counterWrite_data() {
    QTest::addColumn<bool>("overPty");
    QTest::addColumn<int>("answerYes");
    QTest::addColumn<int>("misbehaviour");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("closed");
    const QString ok =
        QStringLiteral("The Counter has been correctly updated. Read configuration to verify");
    QTest::newRow("yes, in-process") << false << 1 << int(LinkTestOptions::None) << ok << true;
    QTest::newRow("yes, pseudo-terminal") << true << 1 << int(LinkTestOptions::None) << ok << true;
    QTest::newRow("no") << false << 0 << int(LinkTestOptions::None) << "" << true;
    QTest::newRow("no answer") << false << 1 << int(LinkTestOptions::CounterSilent)
                               << "No answer from radiomodem ; is the radiomodem in configuration ?"
                               << false;
    QTest::newRow("ACK ACK") << true << 1 << int(LinkTestOptions::CounterDoubleAck)
                             << "Incorrect Response from radiomodem" << false;
}

void TestFieldToolDialogs::counterWrite() {
    QFETCH(bool, overPty);
    QFETCH(int, answerYes);
    QFETCH(int, misbehaviour);
    QFETCH(QString, message);
    QFETCH(bool, closed);
    Line line(overPty);
    LinkTestOptions o;
    o.misbehaviour = LinkTestOptions::Misbehaviour(misbehaviour);
    line.modem.setLinkTestOptions(o);
    // The write is done in configuration mode; clearing heard afterwards leaves only the counter
    // write's bytes for the comparison below.
    QVERIFY(line.enterConfigurationMode());
    line.modem.heard.clear();
    ErrorLabels e;
    ScriptedDialogs dialogs;
    // One answer is queued, and exactly one box is expected, so a second question would fail the
    // test.
    dialogs.answers.push_back(answerYes ? Answer::Yes : Answer::No);
    CounterWrite d(*line.port, 1, QStringLiteral("1000"), e.line, dialogs);
    d.show();
    QTest::mouseClick(child<QPushButton>(d, "Command1"), Qt::LeftButton);
    QCOMPARE(dialogs.boxes.size(), std::size_t(1));
    QCOMPARE(dialogs.boxes.front().text,
             QStringLiteral("You're going to change the value of COUNTER, are you sure?"));
    QCOMPARE(dialogs.boxes.front().title, QStringLiteral("Writing new value on Counter"));
    // Yes/No buttons, the critical icon and the second button as default.
    QCOMPARE(dialogs.boxes.front().style, StyleYesNo | StyleCritical | StyleDefaultButton2);
    if (!answerYes) {
        QVERIFY(!d.isVisible());
        QVERIFY(line.modem.heard.isEmpty());
        return;
    }
    // The progress message is set on the click itself; the final message waits for the modem's
    // reply, hence QTRY_COMPARE.
    QCOMPARE(e.errMsg1.text(), QStringLiteral("Writing new Counter value"));
    QCOMPARE(e.line.tone1(), MessageTone::Progress);
    QTRY_COMPARE(e.errMsg1.text(), message);
    // The end in the tone of the unit's answer.
    QCOMPARE(e.line.tone1(), closed ? MessageTone::Success : MessageTone::Failure);
    QCOMPARE(d.isVisible(), !closed);
    QCOMPARE(d.written(), closed);
    // Every row that answers Yes expects the same bytes: the failing rows differ only in what the
    // modem sends back.
    QCOMPARE(line.modem.heard, QByteArray("\x05\x05\x41GoTeXu\xE8\x03\x00\x00\x62\xFA", 15));
    QVERIFY(line.port->PortOpen()); // it was open (configuration mode) and stays open
    if (closed)
        QCOMPARE(line.modem.fieldTools().lastCounter, 1000u);
    else
        QVERIFY(child<QPushButton>(d, "Command1")->isEnabled()); // another try
}

// The 16-character secret fills the key, matching the box's maximum length of 16.
void TestFieldToolDialogs::aesDialog() {
    ErrorLabels e;
    AesKeyBytes key{};
    const QByteArray secret("k3y-of-16-chars!");
    std::copy(secret.begin(), secret.end(), key.begin());
    AES d(key, e.line);
    QCOMPARE(d.objectName(), QStringLiteral("AES"));
    QCOMPARE(d.windowTitle(), QStringLiteral("AES Key"));
    QVERIFY(d.isModal());
    auto* text = child<QLineEdit>(d, "AES_Text");
    QCOMPARE(text->maxLength(), 16);
    QCOMPARE(text->text(), QString::fromLatin1(secret));
    QCOMPARE(child<QPushButton>(d, "AES_Cancel")->text(), QStringLiteral("Cancel"));
    // Masked until the technician asks to see it.
    QCOMPARE(text->echoMode(), QLineEdit::Password);
    // Ticking and unticking AES_Show switches the echo mode both ways.
    child<QCheckBox>(d, "AES_Show")->setChecked(true);
    QCOMPARE(text->echoMode(), QLineEdit::Normal);
    child<QCheckBox>(d, "AES_Show")->setChecked(false);
    QCOMPARE(text->echoMode(), QLineEdit::Password);
    // Nothing of the key reaches the error lines.
    QVERIFY(!e.errMsg1.text().contains(QLatin1String("k3y")));
    QVERIFY(!e.errMsg2.text().contains(QLatin1String("k3y")));
}

void TestFieldToolDialogs::aesOk_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::newRow("15 characters") << "0123456789abcde"
                                   << "The AES Key must be 16 characters long";
    // The euro sign makes this 16 characters, so only the one-byte rule rejects it.
    QTest::newRow("not one byte") << QString::fromUtf8("0123456789abcde€")
                                  << "The AES Key may hold only characters of one byte (codes 1 "
                                     "to 255)";
    QTest::newRow("16 characters") << "0123456789abcdef"
                                   << "";
}

void TestFieldToolDialogs::aesOk() {
    QFETCH(QString, typed);
    QFETCH(QString, message);
    ErrorLabels e;
    AES d(AesKeyBytes{}, e.line);
    d.show();
    QCOMPARE(child<QLineEdit>(d, "AES_Text")->text(), QString());
    child<QLineEdit>(d, "AES_Text")->setText(typed);
    QTest::mouseClick(child<QPushButton>(d, "AES_Ok"), Qt::LeftButton);
    // AES messages go to errMsg2, unlike the counter's, which go to errMsg1.
    QCOMPARE(e.errMsg2.text(), message);
    QCOMPARE(d.isVisible(), !message.isEmpty());
    if (message.isEmpty()) {
        QCOMPARE(d.result(), int(QDialog::Accepted));
        // The accepted key holds the Latin-1 bytes of the text.
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(d.key().data()), 16), typed.toLatin1());
    }
    // A rejected OK leaves the dialog open and is not a cancel.
    QVERIFY(!d.cancelled());
}

// user is a comma-separated script run inside the dialog; keyAfter is the key once EnableTicked
// returns.
void TestFieldToolDialogs::aesEnableTick_data() {
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QString>("user"); // what the user does in the dialog
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<QByteArray>("keyAfter");
    const QByteArray whole("0123456789abcdef");
    // 7 + 1 + 8 = 16 bytes with a zero at index 7; concatenation is used because a single literal
    // would end at the zero.
    const QByteArray holed = QByteArray("0123456") + '\0' + "89abcdef";
    QTest::newRow("whole key: no dialog") << whole << "" << true << whole;
    QTest::newRow("zero byte, cancel") << holed << "cancel" << false << holed;
    QTest::newRow("zero byte, Esc") << holed << "esc" << false << holed;
    QTest::newRow("zero byte, short then a key")
        << holed << "short,fedcba9876543210" << true << QByteArray("fedcba9876543210");
    QTest::newRow("all zero, a key")
        << QByteArray(16, '\0') << "ABCDEFGHIJKLMNOP" << true << QByteArray("ABCDEFGHIJKLMNOP");
}

// EnableTicked decides the tick and may rewrite k in place with the key typed in the dialog.
void TestFieldToolDialogs::aesEnableTick() {
    QFETCH(QByteArray, key);
    QFETCH(QString, user);
    QFETCH(bool, ticked);
    QFETCH(QByteArray, keyAfter);
    ErrorLabels e;
    ScriptedDialogs dialogs;
    QStringList shortMessages;
    dialogs.onWindow = [&](QDialog& window) {
        auto* text = child<QLineEdit>(window, "AES_Text");
        // Steps run in order: "short" presses OK with "abc" and records the message, leaving the
        // dialog open for the next step, which types a full key.
        for (const QString& step : user.split(QLatin1Char(','))) {
            if (step == QLatin1String("cancel")) {
                QTest::mouseClick(child<QPushButton>(window, "AES_Cancel"), Qt::LeftButton);
            } else if (step == QLatin1String("esc")) {
                QTest::keyClick(&window, Qt::Key_Escape);
            } else if (step == QLatin1String("short")) {
                text->setText(QStringLiteral("abc"));
                QTest::mouseClick(child<QPushButton>(window, "AES_Ok"), Qt::LeftButton);
                shortMessages << e.errMsg2.text();
            } else {
                text->setText(step);
                QTest::mouseClick(child<QPushButton>(window, "AES_Ok"), Qt::LeftButton);
            }
        }
        // Returning the window's own result reports what Cancel, Esc or OK left it with.
        return window.result();
    };
    QCheckBox enable(QStringLiteral("AES"));
    AesKeyBytes k{};
    std::copy(key.begin(), key.end(), k.begin());
    enable.setChecked(AES::EnableTicked(k, e.line, dialogs, nullptr));
    QCOMPARE(enable.isChecked(), ticked);
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(k.data()), 16), keyAfter);
    // A whole key ticks without asking; a key with a zero byte opens exactly one dialog.
    QCOMPARE(dialogs.windows.size(), user.isEmpty() ? 0 : 1);
    // The short attempt must give exactly one length message before the full key is accepted.
    if (user.startsWith(QLatin1String("short")))
        QCOMPARE(shortMessages,
                 QStringList{QStringLiteral("The AES Key must be 16 characters long")});
}

// The moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestFieldToolDialogs)
#include "tst_fieldtooldialogs.moc"
