// View > "Line monitor" during a read of the simulated modem: the bytes both ways with
// their names, live; Pause holds the view without losing lines, Clear empties it,
// "Save as..." writes the text; closed, the port has no listener.

#include "simulatedlink.h"

#include "tools/linemonitorwindow.h"

#include "files/safefile.h"

#include <QAction>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QtTest>

using namespace knet7;

class TestLineMonitorWindow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void showsARead();
    void pauseClearAndSave();
};

namespace {

LineMonitorWindow* openMonitor(SimulatedLink& link) {
    link.fx.child<QAction>("linemonitor")->trigger();
    auto* window = link.form().findChild<LineMonitorWindow*>(QStringLiteral("LineMonitorWindow"));
    if (window)
        (void)QTest::qWaitForWindowExposed(window);
    return window;
}

// With KNET7_SHOTS set to a folder, the window as shown is saved there as `name`
// (the pictures of docs/).
void shoot(QWidget& window, const char* name) {
    const QString folder = qEnvironmentVariable("KNET7_SHOTS");
    if (folder.isEmpty())
        return;
    window.resize(900, 420);
    QApplication::processEvents();
    window.grab().save(folder + u'/' + QLatin1String(name));
}

QString shown(LineMonitorWindow* window) {
    return control<QPlainTextEdit>(*window, "LineMonitorText")->toPlainText();
}

} // namespace

void TestLineMonitorWindow::showsARead() {
    SimulatedLink link;
    QCOMPARE(link.port().lineTap(), nullptr);
    LineMonitorWindow* window = openMonitor(link);
    QVERIFY(window);
    QVERIFY(control<QPlainTextEdit>(*window, "LineMonitorText")->isReadOnly());
    QVERIFY(link.port().lineTap() != nullptr);
    QVERIFY(link.turnOn());
    // The routes make the read two frames long.
    link.modem.setImage(link.modem.paramBlock(), GeneratedRoutingTable(120));
    QVERIFY(link.read());
    shoot(*window, "line-monitor.png");
    const QStringList lines = shown(window).split(u'\n');
    // In order: the entry and its answer, the request, the count, then frame and ACK.
    QStringList names;
    const QRegularExpression named(
        QStringLiteral("^\\S+  (sent    |received)  (.{26}.*?)  [0-9A-F ]+$"));
    for (const QString& line : lines)
        names << named.match(line).captured(2).trimmed();
    const qsizetype entry = names.indexOf(QStringLiteral("mode entry"));
    const qsizetype request = names.indexOf(QStringLiteral("read request"));
    QVERIFY2(entry >= 0 && request > entry, qPrintable(shown(window)));
    QVERIFY2(names.mid(entry).contains(QStringLiteral("mode entry answer")), qPrintable(shown(window)));
    QVERIFY2(names.mid(request).join(u'|').contains(QRegularExpression(
                 QStringLiteral("routing entries: \\d+\\|ACK\\|frame 1/\\d"))),
             qPrintable(shown(window)));
    QVERIFY(lines.first().contains(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d\\.\\d{3}  sent  "))));
    QVERIFY(shown(window).contains(QStringLiteral("received  ")));

    // Closed, the port has no listener and nothing more is recorded.
    window->close();
    QCOMPARE(link.port().lineTap(), nullptr);
    const qsizetype recorded = window->lines().size();
    QVERIFY(link.read());
    QCOMPARE(window->lines().size(), recorded);
    // Opened again, the same window listens again.
    QCOMPARE(openMonitor(link), window);
    QCOMPARE(link.port().lineTap() != nullptr, true);
}

void TestLineMonitorWindow::pauseClearAndSave() {
    SimulatedLink link;
    LineMonitorWindow* window = openMonitor(link);
    QVERIFY(link.turnOn());
    auto* pause = control<QPushButton>(*window, "LineMonitorPause");
    pause->click();
    QVERIFY(pause->isChecked());
    const QString before = shown(window);
    QVERIFY(link.read());
    // Held: the view stays, the lines are kept, and appear when Pause is released.
    QCOMPARE(shown(window), before);
    QVERIFY(window->lines().size() > before.count(u'\n') + 1);
    pause->click();
    QCOMPARE(shown(window), window->lines().join(u'\n'));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("trace.txt"));
    link.fx.dialogs.fileNames = {path};
    control<QPushButton>(*window, "LineMonitorSave")->click();
    QByteArray bytes;
    QVERIFY(ReadWholeFile(path, 1 << 20, bytes).ok);
    QCOMPARE(QString::fromUtf8(bytes), window->lines().join(u'\n') + u'\n');
    QCOMPARE(control<QLabel>(*window, "LineMonitorStatus")->text(), QStringLiteral("Saved to ") + path);

    control<QPushButton>(*window, "LineMonitorClear")->click();
    QVERIFY(window->lines().isEmpty());
    QCOMPARE(shown(window), QString());
}

QTEST_MAIN(TestLineMonitorWindow)
#include "tst_linemonitorwindow.moc"
