// The status tables and the target address's text, on data.

#include "modes/statushints.h"

#include <QSet>
#include <QTest>

using namespace knet7;

class TestStatusHints : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A control listed twice would keep only its first text; every label is a status line.
    void eachControlOnceOnAStatusLine() {
        QSet<QString> seen;
        const QSet<QString> labels{"Info1", "Info2", "Info3"};
        for (const StatusHint& hint : kStatusHints) {
            // `QVERIFY2` prints the control's name when a duplicate is found.
            QVERIFY2(!seen.contains(QLatin1String(hint.Control)), hint.Control);
            seen.insert(QLatin1String(hint.Control));
            QVERIFY2(labels.contains(QLatin1String(hint.Label)), hint.Control);
            // Compares addresses, so the lookup has to return the table's own entry for each
            // control, not a copy.
            QCOMPARE(StatusHintFor(QLatin1String(hint.Control)), &hint);
        }
        for (const StatusClear& clear : kStatusClears) {
            // A control that is cleared must not also have a hint.
            QVERIFY2(!seen.contains(QLatin1String(clear.Control)), clear.Control);
            QVERIFY2(labels.contains(QLatin1String(clear.Label)), clear.Control);
        }
        // A control in neither table gets no hint at all.
        QCOMPARE(StatusHintFor(u"P2Fr_Channel"), nullptr);
    }

    void targetAddress_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("lowEnergySlave");
        QTest::addColumn<QString>("text");
        const QString node =
            QStringLiteral("Set the Node Address. Double click or Enter to set the routing table");
        const QString target = QStringLiteral("Set the target Address. Double click or Enter to "
                                              "set system code and digipeaters");
        const QString systemCode = QStringLiteral("Double click to set the SYSTEM CODE");
        QTest::newRow("Mirror") << 0 << false << target;
        QTest::newRow("Low Energy Master") << 1 << false << target;
        QTest::newRow("Low Energy Slave") << 1 << true << systemCode;
        QTest::newRow("Modbus standard") << 2 << false << node;
        // The Low Energy Slave option counts only while the mode is Low Energy.
        QTest::newRow("Modbus standard, Low Energy Slave option left") << 2 << true << node;
        QTest::newRow("Radiomodem, Low Energy Slave option left") << 3 << true << target;
        // Mode 9 matches no mode and falls back to the target text.
        QTest::newRow("no mode") << 9 << false << target;
    }
    void targetAddress() {
        QFETCH(int, mode);
        QFETCH(bool, lowEnergySlave);
        // `QTEST` fetches the column "text" itself and compares it.
        QTEST(TargetAddressHint(mode, lowEnergySlave), "text");
    }
};

QTEST_MAIN(TestStatusHints)
#include "tst_statushints.moc"
