// The window in the technician's language: Italian when the desktop asks for it, most of
// the main window's texts then Italian; English under the C locale or when chosen; the
// choice under Options > Language remembered for the next start; the manual's first pages
// in Italian. With KNET7_SHOTS set to a folder, the pages of the main window and the
// service panel are saved there in Italian (the pictures of docs/).

#include "formfixture.h"
#include "italiantexts.h"
#include "manualwindow.h"
#include "servicebench.h"

#include "files/rmnfile.h"
#include "history/historystore.h"
#include "history/historywindow.h"
#include "profile/unitfields.h"
#include "profile/unitlist.h"
#include "service/form6.h"
#include "sheet/commissioningsheet.h"
#include "sheet/sheetpainter.h"
#include "shell/remembered.h"

#include <QtTest>
#include <QtWidgets>

#include <optional>

using namespace knet7;

namespace {

const QString kData = QStringLiteral(KNET7_TEST_DATA_DIR);

// The main window with what the program gives it, not shown.
struct BareWindow {
    Configuration config;
    ChannelPlan plan;
    PortMap map;
    LinkSession link{map};
    Form1 form{config, plan, link, Form1::Options{}};
};

// Where a widget or menu item sits in the window: the names of its parents and its own
// (or, without a name, its class and place among its siblings).
QString placeOf(const QObject* o) {
    QStringList parts;
    for (; o; o = o->parent()) {
        QString part = o->objectName();
        if (part.isEmpty() && o->parent())
            part = QStringLiteral("%1#%2")
                       .arg(QString::fromLatin1(o->metaObject()->className()))
                       .arg(o->parent()->children().indexOf(const_cast<QObject*>(o)));
        parts.prepend(part);
    }
    return parts.join(u'/');
}

// The texts a technician reads on the window: buttons, labels, frame titles, tabs, menus
// and their items, by their place.
QMap<QString, QString> windowTexts(QMainWindow& window) {
    QMap<QString, QString> texts;
    auto add = [&](const QObject* o, const QString& text, const QString& suffix = {}) {
        if (!text.trimmed().isEmpty())
            texts.insert(placeOf(o) + suffix, text);
    };
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            add(b, b->text());
        else if (auto* l = qobject_cast<QLabel*>(w))
            add(l, l->text());
        else if (auto* g = qobject_cast<QGroupBox*>(w))
            add(g, g->title());
        else if (auto* m = qobject_cast<QMenu*>(w))
            add(m, m->title());
        else if (auto* t = qobject_cast<QTabWidget*>(w))
            for (int i = 0; i < t->count(); ++i)
                add(t, t->tabText(i), QStringLiteral("/tab%1").arg(i));
    }
    for (QAction* a : window.findChildren<QAction*>())
        if (!a->isSeparator() && !a->menu())
            add(a, a->text());
    return texts;
}

// Texts that are the same in every language: the names of modes, roles, models, the
// product, its interfaces and ports, the languages by their own names, numbers and units.
bool nameOrUnit(const QString& text) {
    static const QStringList names = {"Mirror",
                                      "Modbus Low Energy",
                                      "Modbus Standard",
                                      "Radiomodem",
                                      "Master",
                                      "Slave",
                                      "K-NET-7",
                                      "Sorvik",
                                      "Lumet",
                                      "RS-485",
                                      "RS-232",
                                      "AES 128",
                                      "On",
                                      "Off",
                                      "?",
                                      "Volt",
                                      "dBm",
                                      "Frame",
                                      "English",
                                      "Italiano"};
    if (names.contains(text) ||
        QRegularExpression(QStringLiteral("^COM \\d+$")).match(text).hasMatch())
        return true;
    // "869.40625", "× 100 ms", "RX (MHz)", "12.5 KHz (4800 bps)", "Ch 1": numbers and units.
    static const QRegularExpression units(QStringLiteral(
        "^[-+×\\d\\s.,%()/]*(RX|TX)?[\\s(]*(MHz|KHz|kHz|ms|bps|dBm|mA|V)?[\\s)\\d.,(bps]*$"));
    return units.match(text).hasMatch();
}

// A history of three records of a unit (a read, a write whose read-back differed, a
// write), in an SQLite file in `folder`.
HistoryLocation sampleHistory(const QString& folder) {
    HistoryLocation location;
    location.sqlitePath = folder + QStringLiteral("/history.sqlite");
    const RmnRecord configuration =
        OpenRmnFile(kData + QStringLiteral("/modbus_master.rmn")).record;
    QString error;
    const std::unique_ptr<HistoryStore> store = HistoryStore::openLocal(location.sqlitePath, error);
    if (!store)
        qFatal("no history store: %s", qPrintable(error));
    const std::pair<HistoryAction, QString> done[] = {
        {HistoryAction::Read, historyoutcome::Success},
        {HistoryAction::Write, historyoutcome::Differs},
        {HistoryAction::Write, historyoutcome::Success}};
    int minutes = 0;
    for (const auto& [action, outcome] : done) {
        HistoryRecord r;
        r.id = QStringLiteral("record-%1").arg(minutes);
        r.time = QDateTime::currentDateTimeUtc().addSecs(-3600 + 60 * ++minutes);
        r.action = action;
        r.outcome = outcome;
        r.station = QStringLiteral("bench-1");
        r.user = QStringLiteral("anna");
        r.port = QStringLiteral("COM 3 - /dev/ttyUSB0");
        r.label = QStringLiteral("PS-7");
        r.image = MakeHistoryImage(configuration, false);
        r.ownAddress = r.image->ownAddress;
        r.systemCode = r.image->systemCode;
        if (!store->add(r, error))
            qFatal("no record added: %s", qPrintable(error));
    }
    return location;
}

void shoot(QWidget& window, const QString& name) {
    const QString folder = qEnvironmentVariable("KNET7_SHOTS");
    if (folder.isEmpty())
        return;
    QApplication::processEvents();
    QVERIFY(window.grab().save(folder + u'/' + name));
}

} // namespace

class TestLanguage : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void mainWindowInItalian();
    void englishUnderTheCLocale();
    void languageChosenInTheMenu_data();
    void languageChosenInTheMenu();
    void manualInItalian();
    void historyInItalian();
    void unitListRefusedInItalian_data();
    void unitListRefusedInItalian();
    void italianScreenshots();
};

// Under LANG=it_IT.UTF-8 at least nine texts in ten of the main window are Italian; the
// rest are names and units, and the few words Italian shares with English.
void TestLanguage::mainWindowInItalian() {
    QMap<QString, QString> english;
    {
        BareWindow bare;
        english = windowTexts(bare.form);
    }
    QMap<QString, QString> italian;
    {
        ItalianTexts texts;
        BareWindow bare;
        italian = windowTexts(bare.form);
        QCOMPARE(bare.form.windowTitle(), QStringLiteral("Configurazione K-NET-7[*]"));
    }
    QCOMPARE(italian.keys(), english.keys());
    int counted = 0;
    QStringList same;
    for (auto it = english.cbegin(); it != english.cend(); ++it) {
        if (nameOrUnit(QString(it.value()).remove(u'&')))
            continue;
        ++counted;
        if (italian.value(it.key()) == it.value())
            same << it.value();
    }
    QVERIFY(counted > 150);
    const double share = double(counted - same.size()) / counted;
    QVERIFY2(share >= 0.9, qPrintable(QStringLiteral("%1 % Italian; in English: %2")
                                          .arg(100 * share, 0, 'f', 1)
                                          .arg(same.join(QStringLiteral(" | ")))));
    // Every text of the window's own making is translated: the few that stay are words
    // Italian shares with English.
    same.removeDuplicates();
    QCOMPARE(same.join(QStringLiteral(" | ")), QStringLiteral("&File"));
}

// The C locale, or English chosen, is the program's own English: no catalogue, and the
// texts every other test reads.
void TestLanguage::englishUnderTheCLocale() {
    QProcessEnvironment c;
    c.insert(QStringLiteral("LANG"), QStringLiteral("C"));
    c.insert(QStringLiteral("LANGUAGE"), QStringLiteral("it"));
    QCOMPARE(UiLanguage(LanguageChoice::System, c), QStringLiteral("en"));
    Translations translations;
    const QString directory = Translations::Directory(QStringLiteral(KNET7_BINARY_DIR "/src"));
    QCOMPARE(translations.install(UiLanguage(LanguageChoice::System, c), directory),
             QStringLiteral("en"));
    // A language without a catalogue is English too.
    QCOMPARE(translations.install(QStringLiteral("fr"), directory), QStringLiteral("en"));
    BareWindow bare;
    QCOMPARE(knet7::control<QPushButton>(bare.form, "TurnOnOff")->text(),
             QStringLiteral("Turn ON"));
    QCOMPARE(bare.form.windowTitle(), QStringLiteral("K-NET-7 Setup[*]"));
    // Italian chosen in the settings wins over the C locale.
    QCOMPARE(translations.install(UiLanguage(LanguageChoice::Italian, c), directory),
             QStringLiteral("it"));
    BareWindow italian;
    QCOMPARE(knet7::control<QPushButton>(italian.form, "TurnOnOff")->text(),
             QStringLiteral("Attiva"));
    translations.remove();
    BareWindow again;
    QCOMPARE(knet7::control<QPushButton>(again.form, "TurnOnOff")->text(),
             QStringLiteral("Turn ON"));
}

void TestLanguage::languageChosenInTheMenu_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("stored");
    QTest::newRow("Italiano") << "languageitalian"
                              << "it";
    QTest::newRow("English") << "languageenglish"
                             << "en";
}

// Options > Language: the item chosen is checked alone and remembered; the window says
// that the language changes at the next start, once.
void TestLanguage::languageChosenInTheMenu() {
    QFETCH(QString, item);
    QFETCH(QString, stored);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("k.conf"));
    ScriptedDialogs dialogs;
    Configuration config;
    ChannelPlan plan;
    PortMap map;
    LinkSession link{map};
    {
        QSettings settings(path, QSettings::IniFormat);
        Form1::Options options;
        options.dialogs = &dialogs;
        options.settings = &settings;
        Form1 form(config, plan, link, options);
        // Nothing chosen yet: the system's language.
        QVERIFY(knet7::control<QAction>(form, "languagesystem")->isChecked());
        QAction* chosen = knet7::control<QAction>(form, item);
        chosen->trigger();
        QVERIFY(chosen->isChecked());
        for (const char* other : {"languagesystem", "languageenglish", "languageitalian"})
            QCOMPARE(knet7::control<QAction>(form, other)->isChecked(), item == other);
        QCOMPARE(dialogs.boxes.size(), std::size_t(1));
        QCOMPARE(dialogs.boxes[0].title, QStringLiteral("Language"));
        QCOMPARE(dialogs.boxes[0].text,
                 QStringLiteral("The window will speak the language chosen from the next start "
                                "of the program."));
        // The same choice again says nothing more.
        chosen->trigger();
        QVERIFY(chosen->isChecked());
        QCOMPARE(dialogs.boxes.size(), std::size_t(1));
    }
    QSettings settings(path, QSettings::IniFormat);
    QCOMPARE(settings.value(QStringLiteral("window/language")).toString(), stored);
    QCOMPARE(LanguageChoiceKey(ReadRemembered(settings).language), stored);
    // The next start shows the choice checked.
    Form1::Options options;
    options.dialogs = &dialogs;
    options.settings = &settings;
    Form1 next(config, plan, link, options);
    QVERIFY(knet7::control<QAction>(next, item)->isChecked());
}

// The manual shows its first pages in Italian in the Italian window, the English page
// where there is no Italian one, and says so in its Italian contents.
void TestLanguage::manualInItalian() {
    const QString directory =
        ManualWindow::ManualDirectory(QStringLiteral(KNET7_BINARY_DIR "/src"));
    ManualWindow window(directory, QStringLiteral("it"));
    auto* text = knet7::control<QTextBrowser>(window, "manualText");
    for (const char* page :
         {"index.md", "getting-started.md", "reading-and-writing.md", "many-units.md"}) {
        window.showPage(QString::fromLatin1(page));
        QCOMPARE(window.currentPage(), QString::fromLatin1(page));
        QVERIFY2(text->source().toLocalFile().endsWith(QStringLiteral("/it/") + page), page);
    }
    // Every picture an Italian page shows is there, relative to the page.
    static const QRegularExpression picture(QStringLiteral(R"(!\[[^\]]*\]\(([^)#]+)\))"));
    const QDir italian(directory + QStringLiteral("/it"));
    for (const QString& page : italian.entryList({QStringLiteral("*.md")}, QDir::Files)) {
        QFile file(italian.filePath(page));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString markdown = QString::fromUtf8(file.readAll());
        for (const QRegularExpressionMatch& m : picture.globalMatch(markdown))
            QVERIFY2(QFileInfo(italian.filePath(m.captured(1))).isFile(),
                     qPrintable(page + QStringLiteral(": ") + m.captured(1)));
    }
    window.showPage(QStringLiteral("index.md"));
    QVERIFY(text->toPlainText().contains(QStringLiteral("in inglese")));
    // A page only in English.
    window.showPage(QStringLiteral("first-page.md"));
    QCOMPARE(window.currentPage(), QStringLiteral("first-page.md"));
    QVERIFY(!text->source().toLocalFile().contains(QStringLiteral("/it/")));
    // The English window reads the English pages.
    ManualWindow english(directory);
    english.showPage(QStringLiteral("getting-started.md"));
    QVERIFY(!knet7::control<QTextBrowser>(english, "manualText")
                 ->source()
                 .toLocalFile()
                 .contains(QStringLiteral("/it/")));
}

// The unit history in Italian: its captions, actions and outcomes are Italian, while the
// search still asks the store by the actions' own names; a record's commissioning sheet
// speaks Italian too.
void TestLanguage::historyInItalian() {
    QTemporaryDir dir;
    const HistoryLocation location = sampleHistory(dir.path());
    ItalianTexts texts;
    ScriptedDialogs dialogs;
    PortMap map;
    LinkSession link{map};
    HistoryWindow window(
        location, dialogs, [] { return RmnRecord{}; }, link);
    QCOMPARE(window.windowTitle(), QStringLiteral("Storico unità - ") + location.sqlitePath);
    auto* records = knet7::control<QTableWidget>(window, "historyRecords");
    QCOMPARE(records->horizontalHeaderItem(1)->text(), QStringLiteral("Operazione"));
    QCOMPARE(records->horizontalHeaderItem(2)->text(), QStringLiteral("Esito"));
    QCOMPARE(records->rowCount(), 3);
    auto* action = knet7::control<QComboBox>(window, "historyAction");
    QCOMPARE(action->itemText(0), QStringLiteral("Qualsiasi operazione"));
    action->setCurrentIndex(action->findText(QStringLiteral("scrittura")));
    QCOMPARE(action->currentData().toString(), QStringLiteral("write"));
    knet7::control<QPushButton>(window, "historySearch")->click();
    QCOMPARE(records->rowCount(), 2);
    QCOMPARE(records->item(0, 1)->text(), QStringLiteral("scrittura"));
    QCOMPARE(records->item(0, 2)->text(), QStringLiteral("riuscita"));
    QCOMPARE(records->item(1, 2)->text(), QStringLiteral("differente"));
    QCOMPARE(knet7::control<QLabel>(window, "historyStatus")->text(),
             QStringLiteral("2 registrazioni trovate"));
    records->selectRow(0);
    const QString details = knet7::control<QTextBrowser>(window, "historyDetails")->toPlainText();
    QVERIFY2(details.contains(QStringLiteral("Operazione: scrittura")), qPrintable(details));
    QVERIFY2(details.contains(QStringLiteral("Postazione: bench-1")), qPrintable(details));

    const CommissioningSheet sheet = MakeCommissioningSheet(
        OpenRmnFile(kData + QStringLiteral("/modbus_master.rmn")).record, SheetContext{});
    QCOMPARE(sheet.title, QStringLiteral("Radiomodem K-NET-7: verbale di messa in servizio"));
    QCOMPARE(sheet.identity.first().caption, QStringLiteral("Indirizzo proprio"));
    QCOMPARE(sheet.verification.first().value, QStringLiteral("Non verificata su un'unità"));
}

void TestLanguage::unitListRefusedInItalian_data() {
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<QString>("said");
    QTest::newRow("a column that is no field")
        << QByteArray("OwnAddress,Nope\n5,1\n")
        << QStringLiteral("riga 1, colonna 2: \"Nope\" non è il nome di un campo");
    QTest::newRow("an address twice")
        << QByteArray("OwnAddress\n5\n6\n5\n")
        << QStringLiteral("riga 4, colonna 1 (OwnAddress): l'indirizzo proprio 5 è già dato alla "
                          "riga 2");
    QTest::newRow("a row with a cell too many")
        << QByteArray("OwnAddress,TargetAddress\n5,1,2\n")
        << QStringLiteral("riga 2: 3 celle dove l'intestazione ne nomina 2");
}

// The batch window refuses a unit list saying where and why in Italian: the place and the
// reason are one sentence in the window's language.
void TestLanguage::unitListRefusedInItalian() {
    QFETCH(QByteArray, list);
    QFETCH(QString, said);
    ItalianTexts texts;
    const UnitConfig templ =
        UnitConfigFromRecord(OpenRmnFile(kData + QStringLiteral("/modbus_master.rmn")).record);
    const auto parsed = ParseUnitList(list, templ);
    const auto* error = std::get_if<UnitListError>(&parsed);
    QVERIFY(error);
    QCOMPARE(error->text, said);
}

// The pages of the main window with a configuration opened, the service panel and the unit
// history.
void TestLanguage::italianScreenshots() {
    if (qEnvironmentVariableIsEmpty("KNET7_SHOTS"))
        QSKIP("KNET7_SHOTS names no folder for the pictures");
    ItalianTexts texts;
    FormFixture fx;
    fx.dialogs.fileNames = {kData + QStringLiteral("/modbus_master.rmn")};
    fx.child<QAction>("open")->trigger();
    auto* tabs = fx.child<QTabWidget>("SSTab1");
    tabs->setCurrentIndex(0);
    shoot(*fx.form, QStringLiteral("it-window-page1.png"));
    tabs->setCurrentIndex(1);
    shoot(*fx.form, QStringLiteral("it-window-page2.png"));
    FormFixture radiomodem;
    radiomodem.dialogs.fileNames = {kData + QStringLiteral("/radiomodem_slave.rmn")};
    radiomodem.child<QAction>("open")->trigger();
    auto* rmTabs = radiomodem.child<QTabWidget>("SSTab1");
    rmTabs->setCurrentIndex(2);
    shoot(*radiomodem.form, QStringLiteral("it-window-linktest.png"));
    // The panel on the simulated unit and its test board, after a diagnostic run.
    PtyBench bench;
    QVERIFY(bench.ready);
    Form6 panel(bench.map, kBenchCom, fx.form->errorLine());
    panel.session().setDurations(shortServiceDurations());
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    knet7::control<QPushButton>(panel, "OpenComm")->click();
    QVERIFY(panel.commPort().PortOpen());
    knet7::control<QPushButton>(panel, "StartAutoDiag")->click();
    QVERIFY(waitFor([&] { return !panel.session().busy(); }));
    shoot(panel, QStringLiteral("it-service-panel.png"));
    // The unit history with a record selected.
    QTemporaryDir dir;
    HistoryWindow history(
        sampleHistory(dir.path()), fx.dialogs, [] { return RmnRecord{}; }, *fx.session);
    history.resize(1100, 640);
    history.show();
    QVERIFY(QTest::qWaitForWindowExposed(&history));
    knet7::control<QTableWidget>(history, "historyRecords")->selectRow(1);
    shoot(history, QStringLiteral("it-history.png"));
    // A unit's commissioning sheet as the window draws it, from a write verified on it.
    const std::optional<HistoryRecord> written = [&] {
        QString error;
        auto store = HistoryStore::openLocal(dir.filePath(QStringLiteral("history.sqlite")), error);
        return store ? store->findId(QStringLiteral("record-2"), error) : std::nullopt;
    }();
    QVERIFY(written && written->image && written->image->record);
    SheetContext context = SheetContextOf(*written);
    context.madeAt = QDateTime::currentDateTime();
    QVERIFY(SaveCommissioningSheet(qEnvironmentVariable("KNET7_SHOTS") +
                                       QStringLiteral("/it-commissioning-sheet.pdf"),
                                   MakeCommissioningSheet(*written->image->record, context))
                .ok);
}

QTEST_MAIN(TestLanguage)
#include "tst_language.moc"
