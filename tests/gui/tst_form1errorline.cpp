// The error line of the main window: the hold of 15 ticks, the copies on page 2 and the
// link-test page, and clicks on the labels.

#include "formfixture.h"

#include <QLabel>
#include <QTabWidget>
#include <QtTest>

class TestForm1ErrorLine : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void copiesFollowThePage_data();
    void copiesFollowThePage();
    void holdsFifteenTicksFromTheLastChange();
    void clicks();
};

namespace {

// Every page can be shown: a configuration is there and the Radiomodem mode allows the
// link test.
void openAllPages(FormFixture& fx) {
    fx.config.configLoaded = true;
    fx.form->setLinkTestAvailable(true);
}

QStringList shown(FormFixture& fx) {
    QStringList s;
    for (const char* n : {"ErrMsg1", "ErrMsg2", "ErrMsg3"}) {
        auto* l = fx.child<QLabel>(n);
        s << (l->isHidden() ? QStringLiteral("-") : l->text());
    }
    return s;
}

} // namespace

void TestForm1ErrorLine::copiesFollowThePage_data() {
    QTest::addColumn<int>("page");
    QTest::addColumn<QStringList>("expected");
    const QString t = QStringLiteral("Configuration successfully read");
    QTest::newRow("page 1") << 0 << QStringList{t, "-", "-"};
    QTest::newRow("page 2") << 1 << QStringList{t, t, "-"};
    QTest::newRow("link test") << 2 << QStringList{t, "-", t};
}

void TestForm1ErrorLine::copiesFollowThePage() {
    QFETCH(int, page);
    QFETCH(QStringList, expected);
    FormFixture fx;
    openAllPages(fx);
    fx.child<QTabWidget>("SSTab1")->setCurrentIndex(page);
    fx.form->errorLine().setMessage1(QStringLiteral("Configuration successfully read"), knet7::MessageTone::Success);
    QCOMPARE(shown(fx), expected);
    // Emptied while it shows: no empty box stays, nor the copy's old text.
    fx.form->errorLine().setMessage1(QString(), knet7::MessageTone::Failure);
    QCOMPARE(shown(fx), (QStringList{"-", "-", "-"}));
    // An empty text never shows the line.
    FormFixture other;
    other.form->errorLine().setMessage1(QString(), knet7::MessageTone::Failure);
    QCOMPARE(shown(other), (QStringList{"-", "-", "-"}));
}

void TestForm1ErrorLine::holdsFifteenTicksFromTheLastChange() {
    FormFixture fx;
    knet7::ErrorLine& line = fx.form->errorLine();
    line.setMessage1(QStringLiteral("Wait - Reading in progress"), knet7::MessageTone::Progress);
    QCOMPARE(line.timer().interval(), 300);
    QVERIFY(line.timer().isActive());
    for (int i = 0; i < 5; ++i)
        line.tick();
    // The same text again changes nothing; a new one starts the hold afresh.
    line.setMessage1(QStringLiteral("Wait - Reading in progress"), knet7::MessageTone::Progress);
    QCOMPARE(line.holdTicks(), 9);
    line.setMessage1(QStringLiteral("Configuration successfully read"), knet7::MessageTone::Success);
    for (int i = 0; i < 14; ++i)
        line.tick();
    QCOMPARE(shown(fx).first(), QStringLiteral("Configuration successfully read"));
    line.tick(); // the fifteenth
    QCOMPARE(shown(fx), (QStringList{"-", "-", "-"}));
    QCOMPARE(line.message1(), QString());
    QVERIFY(!line.timer().isActive());
}

void TestForm1ErrorLine::clicks() {
    FormFixture fx;
    openAllPages(fx);
    auto* tabs = fx.child<QTabWidget>("SSTab1");
    knet7::ErrorLine& line = fx.form->errorLine();

    // Page 2: a click hides ErrMsg2 at once; ErrMsg1 keeps its text until the hold ends.
    tabs->setCurrentIndex(1);
    line.setMessage1(QStringLiteral("Response error"), knet7::MessageTone::Failure);
    QTest::mouseClick(fx.child<QLabel>("ErrMsg2"), Qt::LeftButton);
    QCOMPARE(shown(fx), (QStringList{"Response error", "-", "-"}));

    // Link test page: a click on ErrMsg3 restarts the hold.
    tabs->setCurrentIndex(2);
    line.setMessage1(QStringLiteral("Port already open"), knet7::MessageTone::Failure);
    for (int i = 0; i < 10; ++i)
        line.tick();
    QTest::mouseClick(fx.child<QLabel>("ErrMsg3"), Qt::LeftButton);
    QCOMPARE(line.holdTicks(), 14);
    QCOMPARE(shown(fx), (QStringList{"Port already open", "-", "Port already open"}));

    // Page 1: a click on ErrMsg1 hides it at once.
    tabs->setCurrentIndex(0);
    QTest::mouseClick(fx.child<QLabel>("ErrMsg1"), Qt::LeftButton);
    QCOMPARE(shown(fx).first(), QStringLiteral("-"));
    QCOMPARE(shown(fx).last(), QStringLiteral("Port already open"));
}

QTEST_MAIN(TestForm1ErrorLine)
#include "tst_form1errorline.moc"
