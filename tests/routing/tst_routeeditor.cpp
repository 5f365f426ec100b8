// The node entry editor's rules on data: the three layouts and what the boxes show, the
// change rule, the checks of a box with their corrections and messages, and the hints.

#include "routetables.h"
#include "routing/routeeditor.h"

#include <QTest>

using namespace knet7;

// The routing and editor types used as test columns must be registered with Qt's meta-type system
// so that addColumn, QFETCH and QTEST can pass them through QVariant.
Q_DECLARE_METATYPE(knet7::RouteLayout)
Q_DECLARE_METATYPE(knet7::RouteBoxProblem)
Q_DECLARE_METATYPE(knet7::OwnRoute)

namespace {

// Ten box texts from one string: "1|3|4||||||12|9" (the empty boxes between bars).
RouteBoxTexts boxes(const QString& bars) {
    // Splitting on bars turns "1|3|4||||||12|9" into exactly ten parts: 1, 3, 4, five empty
    // strings, 12 and 9. Each empty part becomes an empty box text.
    RouteBoxTexts t;
    const QStringList parts = bars.split(QLatin1Char('|'));
    // A wrong part count calls qFatal, which stops the whole test run rather than failing one row.
    // A mistyped data row therefore cannot pass silently with shifted boxes.
    if (parts.size() != kRouteBoxCount)
        qFatal("boxes: %s is not ten boxes", qPrintable(bars));
    for (int i = 0; i < kRouteBoxCount; ++i)
        t[std::size_t(i)] = parts.value(i);
    return t;
}

// This is the inverse of boxes(). It joins the ten texts so that a whole editor state compares as
// one string, and a failure prints all boxes at once.
QString bars(const RouteBoxTexts& t) {
    return QStringList(t.begin(), t.end()).join(QLatin1Char('|'));
}

} // namespace

// QTest runs each private slot once for every row added by the slot of the same name with a _data
// suffix. A row's values reach the test through QFETCH and QTEST by column name.
class TestRouteEditor : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void opens_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("opens");
        QTest::newRow("1") << "1" << true;
        QTest::newRow("255") << "255" << true;
        QTest::newRow("0") << "0" << false;
        QTest::newRow("256") << "256" << false;
        QTest::newRow("empty") << "" << false;
        // "12a" is expected to open the editor, so letters after a number in range do not block
        // it. "0", "256" and empty text do block it.
        QTest::newRow("leading number") << "12a" << true;
    }
    void opens() {
        QFETCH(QString, text);
        QFETCH(bool, opens);
        QCOMPARE(RouteEditorOpens(text), opens);
    }

    void load_data() {
        QTest::addColumn<RoutingTable>("table");
        QTest::addColumn<OwnRoute>("own");
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("master");
        QTest::addColumn<RouteLayout>("layout");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("boxes");
        QTest::addColumn<QString>("enabled"); // one digit per box
        QTest::addColumn<bool>("frame");
        QTest::addColumn<QString>("eraseOne"); // caption, "-" prefix when disabled
        QTest::addColumn<bool>("eraseMany");

        // Node 5's entry is replaced with a route of its own, so the first row shows values that
        // no sample route produces.
        RoutingTable t = tableOf({3, 5, 9});
        t[1] = MakeRoutingEntry(5, {0, 3, 4, 0, 0, 0, 0, 0, 0, 255});
        const OwnRoute own = {6, 7, 8, 0, 0, 0, 0, 0, 0, 21};
        // Route {0,3,4,0,...,255} shows as "1|3|4|||||||255": a stored system code of 0 shows as 1
        // and zero digipeaters show as empty boxes. The caption repeats the node text after two
        // spaces.
        QTest::newRow("table, node with entry")
            << t << own << "5" << 2 << true << RouteLayout::Table
            << "Routing Table   Selected Node: 5"
            << "1|3|4|||||||255"
            << "1111111111" << true << QStringLiteral("Erase Node n\u00b0  5") << true;
        // With no entry for node 7, the boxes start at system code 1 and target 1. Erase-one is
        // disabled under the generic caption, while erase-many stays enabled because the table has
        // entries.
        QTest::newRow("table, node without entry")
            << t << own << "7" << 2 << true << RouteLayout::Table
            << "Routing Table   Selected Node: 7"
            << "1|||||||||1"
            << "1111111111" << true << "-Erase this Node" << true;
        // Node 200's sample route is 200%7+1 = 5, 200%200+1 = 1, 200%250+2 = 202 (because 200%3 is
        // 2) and 255-200%100 = 255. This gives "5|1|202|||||||255".
        QTest::newRow("table, three-digit node keeps the text")
            << tableOf({200}) << own << "200" << 2 << true << RouteLayout::Table
            << "Routing Table   Selected Node: 200"
            << "5|1|202|||||||255"
            << "1111111111" << true << QStringLiteral("Erase Node n\u00b0  200") << true;
        // An empty table leaves nothing to erase, so the only difference from the row above is
        // that erase-many is disabled.
        QTest::newRow("table, empty table")
            << tableOf({}) << own << "7" << 2 << true << RouteLayout::Table
            << "Routing Table   Selected Node: 7"
            << "1|||||||||1"
            << "1111111111" << true << "-Erase this Node" << false;
        // Mode 3 on a master shows the own route instead of a table entry. The target box is
        // disabled, the erase frame is hidden and the caption loses the node.
        QTest::newRow("own route, Radiomodem Master")
            << t << own << "21" << 3 << true << RouteLayout::OwnRoute << "Routing Table"
            << "6|7|8|||||||21"
            << "1111111110" << false << "-Erase this Node" << false;
        // An all-zero own route shows 1 in both the system code box and the target box, as a table
        // entry does.
        QTest::newRow("own route, system code 0 shows 1")
            << t << OwnRoute{0, 0, 0, 0, 0, 0, 0, 0, 0, 0} << "0" << 0 << true
            << RouteLayout::OwnRoute << "Routing Table"
            << "1|||||||||1"
            << "1111111110" << false << "-Erase this Node" << false;
        // In modes 2 and 1 a non-master gets the Slave layout. Only the system code box is filled
        // (6 from the own route) and enabled.
        QTest::newRow("Slave in Modbus standard")
            << t << own << "5" << 2 << false << RouteLayout::Slave << "Routing Table"
            << "6|||||||||"
            << "1000000000" << false << "-Erase this Node" << false;
        QTest::newRow("Slave in Low Energy")
            << t << own << "5" << 1 << false << RouteLayout::Slave << "Routing Table"
            << "6|||||||||"
            << "1000000000" << false << "-Erase this Node" << false;
        // P2_TargetAddr is editable for these Slaves: their own route, D1..D8 included.
        QTest::newRow("Slave in Mirror")
            << t << own << "21" << 0 << false << RouteLayout::OwnRoute << "Routing Table"
            << "6|7|8|||||||21"
            << "1111111110" << false << "-Erase this Node" << false;
        // Mode 3 gives the same own-route view whether the node is master or not.
        QTest::newRow("Slave in Radiomodem")
            << t << own << "21" << 3 << false << RouteLayout::OwnRoute << "Routing Table"
            << "6|7|8|||||||21"
            << "1111111110" << false << "-Erase this Node" << false;
    }
    void load() {
        QFETCH(RoutingTable, table);
        QFETCH(OwnRoute, own);
        QFETCH(QString, target);
        QFETCH(int, mode);
        QFETCH(bool, master);
        // The target text, mode and master flag travel together as one argument. The table and own
        // route are read and not changed.
        const RouteEditorView v = LoadRouteEditor(table, own, {target, mode, master});
        QTEST(v.layout, "layout");
        QTEST(v.caption, "caption");
        QTEST(bars(v.boxes), "boxes");
        QString enabled;
        // Each box's enabled flag becomes one digit, in box order, to compare against the
        // "enabled" column.
        for (bool e : v.boxEnabled)
            enabled += e ? QLatin1Char('1') : QLatin1Char('0');
        QTEST(enabled, "enabled");
        QTEST(v.eraseFrameVisible, "frame");
        // Erase-one's enabled state and caption are folded into one string: a disabled button
        // shows as its caption with a "-" in front.
        QTEST((v.eraseOneEnabled ? QString() : QStringLiteral("-")) + v.eraseOneCaption,
              "eraseOne");
        QTEST(v.eraseManyEnabled, "eraseMany");
        // The link test takes its system code from the same rule.
        QCOMPARE(int(RouteEditorSystemCode(table, own, {target, mode, master})),
                 v.boxes[0].toInt());
    }

    void changeRule_data() {
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("after");
        // Only the exact text "0" is changed. It becomes "1" in the system code box (0) and the
        // target box (9), and empty in digipeater boxes (1 to 8). "00", "10" and empty text stay
        // as typed.
        QTest::newRow("system code 0") << 0 << "0"
                                       << "1";
        QTest::newRow("target 0") << 9 << "0"
                                  << "1";
        QTest::newRow("digipeater 0") << 1 << "0"
                                      << "";
        QTest::newRow("digipeater 8 0") << 8 << "0"
                                        << "";
        QTest::newRow("00 stays") << 3 << "00"
                                  << "00";
        QTest::newRow("10 stays") << 0 << "10"
                                  << "10";
        QTest::newRow("empty system code stays") << 0 << ""
                                                 << "";
    }
    void changeRule() {
        QFETCH(int, box);
        QFETCH(QString, text);
        QTEST(RouteBoxAfterChange(box, text), "after");
    }

    // In the row data, movedTo is -1 when the value stays in the checked box. Otherwise it is the
    // index of the box the value was moved to.
    void check_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("box");
        QTest::addColumn<bool>("enter");
        QTest::addColumn<RouteBoxProblem>("problem");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("movedTo");
        using P = RouteBoxProblem;
        // Non-digit text is replaced, not stripped: "2a" in the system code box becomes "1", and a
        // digipeater's "x" becomes empty.
        QTest::newRow("letters in the system code")
            << "2a|3||||||||9" << 0 << false << P::NotDigits << "Only numbers are allowed"
            << "1|3||||||||9" << -1;
        QTest::newRow("letters in a digipeater, Enter")
            << "1|3|x|||||||9" << 2 << true << P::NotDigits << "Only numbers are allowed"
            << "1|3||||||||9" << -1;
        QTest::newRow("blank in the target")
            << "1|||||||||1 " << 9 << false << P::NotDigits << "Only numbers are allowed"
            << "1|||||||||1" << -1;
        // A leading minus counts as a non-digit, so "-1" is reset to 1 rather than read as a
        // negative number.
        QTest::newRow("minus sign")
            << "-1|||||||||1" << 0 << false << P::NotDigits << "Only numbers are allowed"
            << "1|||||||||1" << -1;
        // Leaving a box with 300 reports the problem but keeps the text. Pressing Enter with the
        // same value clamps it to 255, as the next two rows show.
        QTest::newRow("300 on leaving stays")
            << "300|||||||||1" << 0 << false << P::TooLarge << "Maximum allowed value: 255"
            << "300|||||||||1" << -1;
        QTest::newRow("300 on Enter becomes 255")
            << "1|3|300|||||||1" << 2 << true << P::TooLarge << "Maximum allowed value: 255"
            << "1|3|255|||||||1" << -1;
        QTest::newRow("256 in the target")
            << "1|||||||||256" << 9 << true << P::TooLarge << "Maximum allowed value: 255"
            << "1|||||||||255" << -1;
        // 255 is the largest value accepted. A passing check reports no problem and an empty
        // message.
        QTest::newRow("255 passes") << "255|255|255|||||||255" << 2 << true << P::None << ""
                                    << "255|255|255|||||||255" << -1;
        // Box 4 is D4. With D1 to D3 empty, the 7 moves to the first empty digipeater, D1, its own
        // box is cleared, and movedTo reports 1.
        QTest::newRow("7 in D4 after three empty moves to D1")
            << "1||||7|||||1" << 4 << false << P::NotContiguous
            << "The insertion of digipeaters must be contiguous"
            << "1|7||||||||1" << 1;
        // D2 is the first gap before D3, so the 9 moves there and movedTo is 2.
        QTest::newRow("D3 after D1 moves to D2, Enter")
            << "1|4||9||||||1" << 3 << true << P::NotContiguous
            << "The insertion of digipeaters must be contiguous"
            << "1|4|9|||||||1" << 2;
        QTest::newRow("D8 after D1..D7") << "1|1|2|3|4|5|6|7|8|1" << 8 << false << P::None << ""
                                         << "1|1|2|3|4|5|6|7|8|1" << -1;
        // Checking an empty D2 passes even though D3 behind it is filled. The check judges only
        // the box being checked, and the gap is caught by RouteBoxValues instead.
        QTest::newRow("empty digipeater passes") << "1|4||9||||||1" << 2 << false << P::None << ""
                                                 << "1|4||9||||||1" << -1;
        // "00" in D1 counts as a gap, so D2's 5 is moved over it into D1.
        QTest::newRow("00 counts as empty") << "1|00|5|||||||1" << 2 << false << P::NotContiguous
                                            << "The insertion of digipeaters must be contiguous"
                                            << "1|5||||||||1" << 1;
        // The target box is not part of the digipeater chain, so it passes with every digipeater
        // empty.
        QTest::newRow("the target is no digipeater") << "1|||||||||12" << 9 << true << P::None << ""
                                                     << "1|||||||||12" << -1;
    }
    void check() {
        QFETCH(QString, before);
        QFETCH(int, box);
        QFETCH(bool, enter);
        // CheckRouteBox corrects the box texts in place. Comparing bars(t) afterwards checks the
        // corrections as well as the verdict.
        RouteBoxTexts t = boxes(before);
        const RouteBoxCheck c = CheckRouteBox(t, box, enter);
        QTEST(c.problem, "problem");
        QTEST(c.message, "message");
        QTEST(bars(t), "after");
        QTEST(c.movedTo, "movedTo");
    }

    void values_data() {
        QTest::addColumn<QString>("texts");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<RouteValues>("values");
        // Empty boxes read as 0 when the texts become route values.
        QTest::newRow("empty boxes are 0")
            << "1|3|4|||||||255" << true << RouteValues{1, 3, 4, 0, 0, 0, 0, 0, 0, 255};
        // Any text that is too large, not digits or leaves a digipeater gap makes the result empty
        // instead of a partial route.
        QTest::newRow("a value above 255") << "1|3|400|||||||1" << false << RouteValues{};
        QTest::newRow("letters") << "1|3|4a|||||||1" << false << RouteValues{};
        QTest::newRow("a gap in the digipeaters") << "1||4|||||||1" << false << RouteValues{};
    }
    void values() {
        QFETCH(QString, texts);
        QFETCH(bool, ok);
        const std::optional<RouteValues> v = RouteBoxValues(boxes(texts));
        QCOMPARE(v.has_value(), ok);
        if (ok)
            QTEST(*v, "values");
    }

    void ownRouteStoreKeepsTheTarget() {
        OwnRoute own = {1, 2, 3, 4, 5, 6, 7, 8, 9, 77};
        // In the OwnRoute layout the boxes replace the system code and all eight digipeaters,
        // zeros included. The own target stays 77, even though the boxes hold 5.
        StoreOwnRoute(own, {9, 0, 0, 0, 0, 0, 0, 0, 0, 5}, RouteLayout::OwnRoute);
        QCOMPARE(own, (OwnRoute{9, 0, 0, 0, 0, 0, 0, 0, 0, 77}));
        // The Slave layout shows the system code alone: the digipeaters stay.
        own = {1, 2, 3, 4, 5, 6, 7, 8, 9, 77};
        StoreOwnRoute(own, {9, 0, 0, 0, 0, 0, 0, 0, 0, 5}, RouteLayout::Slave);
        QCOMPARE(own, (OwnRoute{9, 2, 3, 4, 5, 6, 7, 8, 9, 77}));
    }

    // Box 0 is the system code, boxes 1 to 8 are digipeaters 1 to 8, and box 9 is the target.
    void hints_data() {
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("hint");
        QTest::newRow("0") << 0 << "System Code Address";
        QTest::newRow("1") << 1 << "Digipeater 1 Address";
        QTest::newRow("3") << 3 << "Digipeater 3 Address";
        QTest::newRow("8") << 8 << "Digipeater 8 Address";
        QTest::newRow("9") << 9 << "Target Address";
    }
    void hints() {
        QFETCH(int, box);
        QTEST(RouteBoxHint(box), "hint");
    }
};

// This builds main() on a QCoreApplication with no GUI. The .moc include is needed because the
// Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestRouteEditor)
#include "tst_routeeditor.moc"
