// Help from the main window: the mode help window P1_Help for each topic (its buttons are
// with the modes), the about box, and the user manual (F1, Help > Index, the logos), including a
// manual that is missing, partly missing or not a file.

#include "form3.h"
#include "formfixture.h"
#include "helpcontrols.h"
#include "manualwindow.h"
#include "p1_help.h"

#include "modes/modehelp.h"

#include <QtTest>
#include <QtWidgets>

#include <sys/stat.h>

namespace {

// The manual as the build lays it out beside the configurator.
QString builtManual() {
    return ManualWindow::ManualDirectory(QStringLiteral(KNET7_BINARY_DIR "/src"));
}

QString shownText(const ManualWindow& window) {
    return window.findChild<QTextBrowser*>(QStringLiteral("manualText"))->toPlainText();
}

// The pages a manual page links to ("[text](page.md)"), or with `images` the pictures it
// shows ("![text](picture.png)").
QStringList linkedPages(const QString& markdown, bool images = false) {
    QStringList pages;
    static const QRegularExpression link(QStringLiteral(R"((!?)\[[^\]]*\]\(([^)#]+)\))"));
    for (const QRegularExpressionMatch& m : link.globalMatch(markdown))
        if (m.captured(1).isEmpty() != images)
            pages << m.captured(2);
    return pages;
}

} // namespace

class TestHelpWindows : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void modeHelpTexts_data();
    void modeHelpTexts();
    void modeHelpClosesOnAnyKeyOrItsButton_data();
    void modeHelpClosesOnAnyKeyOrItsButton();
    void aboutBox();
    void manualOpensFromTheWindow_data();
    void manualOpensFromTheWindow();
    void everyLinkOfTheManualOpensAPage();
    void aMissingPageSaysWhatIsMissing_data();
    void aMissingPageSaysWhatIsMissing();
    void anInstallationWithoutManualSaysSo();
};

void TestHelpWindows::modeHelpTexts_data() {
    QTest::addColumn<int>("topic");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("italian");
    QTest::newRow("0: none") << 0 << QString() << QString();
    QTest::newRow("1: Mirror") << 1 << "In Mirror mode the status"
                               << "Nella modalità Mirror lo stato";
    QTest::newRow("2: Low Energy") << 2 << "In Low Energy mode the radiomodem"
                                   << "Nella modalità Low Energy i radiomodem";
    QTest::newRow("3: Modbus standard") << 3 << "In Standard Modbus mode the radio modem"
                                        << "Nella modalità Modbus Standard il radiomodem";
    QTest::newRow("4: Radiomodem") << 4 << "In Radiomodem mode is possible"
                                   << "Nella modalità Radiomodem è possibile";
    QTest::newRow("5: none") << 5 << QString() << QString();
}

// The window shows the English text, three line breaks and the Italian text of its topic,
// and nothing for a topic outside 1..4.
void TestHelpWindows::modeHelpTexts() {
    QFETCH(int, topic);
    QFETCH(QString, english);
    QFETCH(QString, italian);
    QWidget owner;
    P1_Help help(topic, &owner);
    const QString text = help.findChild<QPlainTextEdit*>(QStringLiteral("Text1"))->toPlainText();
    if (english.isEmpty()) {
        QCOMPARE(text, QString());
        QCOMPARE(knet7::ModeHelpText(topic), QString());
        return;
    }
    const QStringList parts = text.split(QStringLiteral("\n\n\n"));
    QCOMPARE(parts.size(), 2);
    QVERIFY2(parts[0].startsWith(english), qPrintable(parts[0]));
    QVERIFY2(parts[1].startsWith(italian), qPrintable(parts[1]));
    QVERIFY(!parts[0].contains(QLatin1Char('\n')) && !parts[1].contains(QLatin1Char('\n')));
    // The text itself breaks its lines as "\r\n", three times.
    QCOMPARE(knet7::ModeHelpText(topic), parts[0] + QStringLiteral("\r\n\r\n\r\n") + parts[1]);
}

void TestHelpWindows::modeHelpClosesOnAnyKeyOrItsButton_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("closes");
    QTest::newRow("letter in the text") << "Text1" << int(Qt::Key_A) << true;
    QTest::newRow("arrow in the text") << "Text1" << int(Qt::Key_Down) << true;
    QTest::newRow("Tab in the text") << "Text1" << int(Qt::Key_Tab) << true;
    QTest::newRow("F2 on the button") << "Command1" << int(Qt::Key_F2) << true;
    QTest::newRow("Space on the button") << "Command1" << int(Qt::Key_Space) << true;
    QTest::newRow("Shift alone waits for its key") << "Text1" << int(Qt::Key_Shift) << false;
    QTest::newRow("click on the button") << "Command1" << 0 << true;
}

void TestHelpWindows::modeHelpClosesOnAnyKeyOrItsButton() {
    QFETCH(QString, target);
    QFETCH(int, key);
    QFETCH(bool, closes);
    QWidget owner;
    P1_Help help(2, &owner);
    help.show();
    QVERIFY(QTest::qWaitForWindowExposed(&help));
    auto* w = help.findChild<QWidget*>(target);
    w->setFocus();
    if (key)
        QTest::keyClick(w, Qt::Key(key));
    else
        QTest::mouseClick(w, Qt::LeftButton);
    QCOMPARE(help.isVisible(), !closes);
}

// Help > About opens the about box, modal and centred on the screen; it names the
// program, its version, the Qt it runs on and its licence; Command1 closes it.
void TestHelpWindows::aboutBox() {
    FormFixture fx;
    QStringList lines;
    QPoint centre;
    QRect screen;
    bool closed = false;
    fx.dialogs.onWindow = [&](QDialog& window) {
        QApplication::processEvents();
        for (QLabel* label : window.findChildren<QLabel*>())
            lines << label->text();
        centre = window.frameGeometry().center();
        screen = window.screen()->availableGeometry();
        window.findChild<QPushButton*>(QStringLiteral("Command1"))->click();
        closed = !window.isVisible();
        return window.result();
    };
    fx.child<QAction>("about")->trigger();
    QCOMPARE(fx.dialogs.windows, QStringList{"Form3"});
    QVERIFY(closed);
    const QString all = lines.join(QLatin1Char('\n'));
    QVERIFY2(all.contains(QStringLiteral("Radiomodem Configurator")), qPrintable(all));
    QVERIFY2(all.contains(QRegularExpression(QStringLiteral(R"(Version \d+\.\d+\.\d+)"))),
             qPrintable(all));
    QVERIFY2(all.contains(QStringLiteral("Qt %1").arg(QString::fromLatin1(qVersion()))),
             qPrintable(all));
    QVERIFY2(all.contains(QStringLiteral("Licence: ")), qPrintable(all));
    QVERIFY(qAbs(centre.x() - screen.center().x()) <= 1);
    QVERIFY(qAbs(centre.y() - screen.center().y()) <= 1);
}

void TestHelpWindows::manualOpensFromTheWindow_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("page");
    QTest::newRow("F1") << "F1"
                        << "index.md";
    QTest::newRow("Help > Index") << "italiano"
                                  << "index.md";
    QTest::newRow("logo of page 1") << "Image1"
                                    << "about.md";
    QTest::newRow("logo of page 2") << "Image2"
                                    << "about.md";
    QTest::newRow("logo of the link test") << "Image4"
                                           << "about.md";
}

// F1 and Help > Index open the manual's contents, a logo its About page, in one manual
// window beside the main window (not modal, no dialog of the seam).
void TestHelpWindows::manualOpensFromTheWindow() {
    QFETCH(QString, how);
    QFETCH(QString, page);
    FormFixture fx;
    fx.child<QPushButton>("P1_Radiomodem")->click(); // every page can be shown
    auto* help = fx.form->findChild<HelpControls*>();
    QVERIFY(help);
    help->setManualDirectory(builtManual());
    if (how == QLatin1String("F1")) {
        QTest::keyClick(fx.form.get(), Qt::Key_F1);
    } else if (how == QLatin1String("italiano")) {
        fx.child<QAction>("italiano")->trigger();
    } else {
        QWidget* logo = fx.child(how.toLatin1().constData());
        fx.showPageOf(logo);
        QTest::mouseClick(logo, Qt::LeftButton);
    }
    ManualWindow* manual = help->manualWindow();
    QVERIFY(manual);
    QVERIFY(manual->isVisible());
    QVERIFY(!manual->isModal());
    QCOMPARE(manual->currentPage(), page);
    QVERIFY(fx.dialogs.windows.isEmpty());
    // Asked again, the same window shows the contents.
    fx.child<QAction>("italiano")->trigger();
    QCOMPARE(help->manualWindow(), manual);
    QCOMPARE(manual->currentPage(), QStringLiteral("index.md"));
}

// Every page of the manual is reached from the contents, and every link between pages
// opens its page (no message for a broken link).
void TestHelpWindows::everyLinkOfTheManualOpensAPage() {
    const QDir dir(builtManual());
    const QStringList pages = dir.entryList({QStringLiteral("*.md")}, QDir::Files);
    QVERIFY(pages.contains(QStringLiteral("index.md")) &&
            pages.contains(QStringLiteral("about.md")));
    // The service panel has its page, which explains the way in without giving the code.
    QVERIFY(pages.contains(QStringLiteral("service-panel.md")));
    {
        QFile panel(dir.filePath(QStringLiteral("service-panel.md")));
        QVERIFY(panel.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(panel.readAll());
        QVERIFY(text.contains(QStringLiteral("Shift+Alt+J")));
        QVERIFY(text.contains(QStringLiteral("Enter")) && text.contains(QStringLiteral("Space")));
        QVERIFY(!text.contains(QStringLiteral("tz59"), Qt::CaseInsensitive));
    }
    ManualWindow window(dir.path());
    auto* browser = window.findChild<QTextBrowser*>(QStringLiteral("manualText"));
    QSet<QString> linked;
    for (const QString& page : pages) {
        QFile file(dir.filePath(page));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        const QStringList links = linkedPages(text);
        // A picture a page shows is beside the pages.
        for (const QString& picture : linkedPages(text, true))
            QVERIFY2(QFileInfo(dir.filePath(picture)).isFile(), qPrintable(page + ": " + picture));
        if (page != QLatin1String("index.md"))
            QVERIFY2(links.contains(QStringLiteral("index.md")), qPrintable(page));
        for (const QString& link : links) {
            window.showPage(page);
            Q_EMIT browser->anchorClicked(QUrl(link));
            QVERIFY2(window.currentPage() == link, qPrintable(page + " -> " + link));
            QVERIFY(!shownText(window).isEmpty());
            if (page == QLatin1String("index.md"))
                linked << link;
        }
    }
    for (const QString& page : pages) {
        if (page != QLatin1String("index.md"))
            QVERIFY2(linked.contains(page), qPrintable(page + " is not in the contents"));
    }
}

void TestHelpWindows::aMissingPageSaysWhatIsMissing_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("no such page") << "gone";
    QTest::newRow("a folder in its place") << "folder";
    QTest::newRow("a FIFO in its place") << "fifo";
}

// A link to a page that cannot be read shows a message naming it, never a blank page or
// a wait; Back returns to the page of the link.
void TestHelpWindows::aMissingPageSaysWhatIsMissing() {
    QFETCH(QString, kind);
    QTemporaryDir dir;
    QFile index(dir.filePath(QStringLiteral("index.md")));
    QVERIFY(index.open(QIODevice::WriteOnly));
    index.write("# Contents\n\n[Routes](routing.md)\n");
    index.close();
    const QString target = dir.filePath(QStringLiteral("routing.md"));
    if (kind == QLatin1String("folder"))
        QVERIFY(QDir().mkdir(target));
    if (kind == QLatin1String("fifo"))
        QCOMPARE(::mkfifo(QFile::encodeName(target).constData(), 0600), 0);

    ManualWindow window(dir.path());
    window.show();
    window.showPage(QStringLiteral("index.md"));
    auto* browser = window.findChild<QTextBrowser*>(QStringLiteral("manualText"));
    Q_EMIT browser->anchorClicked(QUrl(QStringLiteral("routing.md")));
    QCOMPARE(window.currentPage(), QString());
    const QString text = shownText(window);
    QVERIFY2(text.contains(QStringLiteral("The manual page routing.md is missing")),
             qPrintable(text));
    QVERIFY2(text.contains(target), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("Install the program again")));

    auto* back = window.findChild<QPushButton*>(QStringLiteral("manualBack"));
    QVERIFY(back->isEnabled());
    back->click();
    QCOMPARE(window.currentPage(), QStringLiteral("index.md"));
}

// An installation that lost its manual: F1 still opens the window, with the message
// that names the file it looked for.
void TestHelpWindows::anInstallationWithoutManualSaysSo() {
    FormFixture fx;
    auto* help = fx.form->findChild<HelpControls*>();
    QTemporaryDir prefix;
    help->setManualDirectory(prefix.filePath(QStringLiteral("share/knet7-configurator/manual")));
    QTest::keyClick(fx.form.get(), Qt::Key_F1);
    ManualWindow* manual = help->manualWindow();
    QVERIFY(manual && manual->isVisible());
    QCOMPARE(manual->currentPage(), QString());
    const QString text = shownText(*manual);
    QVERIFY2(text.contains(QStringLiteral("The manual page index.md is missing")),
             qPrintable(text));
    QVERIFY2(text.contains(QDir(help->manualDirectory()).filePath(QStringLiteral("index.md"))),
             qPrintable(text));
}

QTEST_MAIN(TestHelpWindows)
#include "tst_helpwindows.moc"
