// The line events a serial device reports while open: its modem lines and the driver's
// error counters, turned into the event codes the window shows.

#include "link/serialcommport.h"

#include <QTest>

using namespace knet7;

// Each row sets a few fields of an otherwise default LineStatus. The test derives event codes from
// the change between a default status and that row's status, and then checks that comparing the
// row's status with itself gives no codes.
class TestLineEvents : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void changesBecomeEvents_data() {
        QTest::addColumn<LineStatus>("now");
        QTest::addColumn<QList<int>>("codes");
        // Builds a default LineStatus and applies one change to it, so each row differs from the
        // default only in the fields it sets.
        auto with = [](auto change) {
            LineStatus s;
            change(s);
            return s;
        };
        QTest::newRow("nothing") << LineStatus{} << QList<int>{};
        QTest::newRow("CTS") << with([](LineStatus& s) { s.cts = true; }) << QList<int>{comEvCTS};
        QTest::newRow("DSR") << with([](LineStatus& s) { s.dsr = true; }) << QList<int>{comEvDSR};
        QTest::newRow("CD") << with([](LineStatus& s) { s.cd = true; }) << QList<int>{comEvCD};
        QTest::newRow("ring") << with([](LineStatus& s) { s.ring = true; })
                              << QList<int>{comEvRing};
        QTest::newRow("break") << with([](LineStatus& s) { s.breaks = 1; })
                               << QList<int>{comEventBreak};
        // A counter above one, such as framing 3 or parity 2, still gives a single code, not one
        // code per error.
        QTest::newRow("framing") << with([](LineStatus& s) { s.framing = 3; })
                                 << QList<int>{comEventFrame};
        QTest::newRow("overrun") << with([](LineStatus& s) { s.overruns = 1; })
                                 << QList<int>{comEventOverrun};
        QTest::newRow("buffer overrun")
            << with([](LineStatus& s) { s.bufferOverruns = 1; }) << QList<int>{comEventRxOver};
        QTest::newRow("parity") << with([](LineStatus& s) { s.parity = 2; })
                                << QList<int>{comEventRxParity};
        // When an error counter and a modem line change together, the error code comes first:
        // parity before CD.
        QTest::newRow("errors before lines") << with([](LineStatus& s) {
            s.cd = true;
            s.parity = 1;
        }) << QList<int>{comEventRxParity, comEvCD};
    }
    void changesBecomeEvents() {
        QFETCH(LineStatus, now);
        QFETCH(QList<int>, codes);
        // The previous status is always the default LineStatus{}, so every field a row sets counts
        // as a change.
        QCOMPARE(LineEventCodes(LineStatus{}, now), codes);
        // Nothing more while nothing changes.
        QCOMPARE(LineEventCodes(now, now), QList<int>{});
    }
};

QTEST_GUILESS_MAIN(TestLineEvents)
#include "tst_lineevents.moc"
