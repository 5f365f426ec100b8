// knet7ctl --trace against knet7-sim on a pseudo-terminal: every byte on the port goes
// to stderr as the line monitor shows it, wherever --trace stands; without it, nothing.

#include "programs.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

class TestTraceCommand : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void readIsTraced_data();
    void readIsTraced();
};

void TestTraceCommand::readIsTraced_data() {
    QTest::addColumn<QStringList>("before"); // arguments before the command's own
    QTest::addColumn<bool>("traced");
    // --trace is accepted both after and before the command name.
    QTest::newRow("after the command") << QStringList{"read", "--trace"} << true;
    QTest::newRow("before the command") << QStringList{"--trace", "read"} << true;
    QTest::newRow("not asked") << QStringList{"read"} << false;
}

void TestTraceCommand::readIsTraced() {
    QFETCH(QStringList, before);
    QFETCH(bool, traced);
    Simulator sim({});
    // The simulator's device is a pseudo-terminal under /dev.
    QVERIFY(sim.path().startsWith(QLatin1String("/dev/")));
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("unit.rmn"));
    const Run run = knet7ctl(before + QStringList{"--port", sim.path(), "-o", out});
    QCOMPARE(run.exitCode, 0);
    // A trace line is a millisecond timestamp, the direction padded to eight characters, a name
    // column at least 26 characters wide, then the bytes in hex; group 2 is the name.
    const QRegularExpression line(
        QStringLiteral("^\\d\\d:\\d\\d:\\d\\d\\.\\d{3}  (sent    |received)  (.{26}.*?)  [0-9A-F ]+$"),
        QRegularExpression::MultilineOption);
    QStringList names;
    // The names are collected in the order the lines appear on stderr.
    for (auto it = line.globalMatch(run.err); it.hasNext();)
        names << it.next().captured(2).trimmed();
    if (!traced) {
        // Without --trace, not a single stderr line has the trace format.
        QCOMPARE(names, QStringList());
        return;
    }
    const QString joined = names.join(u'|');
    // The exchange in order: mode entry, an optional answer to it, the read request, the routing
    // entry count, an ACK, then the first frame, which may be marked as a part.
    QVERIFY2(joined.contains(QRegularExpression(
                 QStringLiteral("^mode entry\\|(mode entry answer\\|)?.*read request\\|routing "
                                "entries: \\d+\\|ACK\\|frame 1/\\d( \\(part\\))?"))),
             qPrintable(run.err));
    QVERIFY2(names.last() == QLatin1String("ACK"), qPrintable(run.err));
    // The exact column layout of one sent line, with its bytes.
    QVERIFY(run.err.contains(QStringLiteral("  sent      read request                03 05 41\n")));
}

QTEST_GUILESS_MAIN(TestTraceCommand)
#include "tst_tracecommand.moc"
