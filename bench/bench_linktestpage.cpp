// CPU use of the link-test page during a link test against the simulated radio modem:
// the page shown with its live chart, the real 5000 ms switch wait and the real cycle
// period, the line paced at its speed, a realistic remote unit (noise, a few lost frames).
// Between the cycles the program should be near idle.

#include "../tests/gui/scripteddialogs.h"
#include "tools/linktestpage.h"
#include "ui/errorline.h"

#include "link/inprocesscommport.h"
#include "sim/radiomodem.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTextStream>
#include <QTimer>

#include <sys/resource.h>

using namespace knet7;

namespace {

// RUSAGE_SELF covers the whole process, so the in-process simulated modem's work is counted along
// with the page's.
double cpuMs() {
    rusage u{};
    ::getrusage(RUSAGE_SELF, &u);
    auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    return ms(u.ru_utime) + ms(u.ru_stime);
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("CPU use of the link-test page during a link test of N seconds."));
    parser.addHelpOption();
    parser.addOption({QStringLiteral("seconds"), QStringLiteral("Length of the run (default 60)."),
                      QStringLiteral("N"), QStringLiteral("60")});
    parser.process(app);
    // The run is kept at 6 s or more, longer than the 5000 ms switch wait, so that some cycles
    // follow it.
    const int seconds = qMax(6, parser.value(QStringLiteral("seconds")).toInt());

    RadioModem modem;
    LinkTestOptions o;
    o.noiseDb = 3;
    o.lostPercent = 5;
    modem.setLinkTestOptions(o);
    // The port talks to the modem inside the same process, paced at the line's speed.
    InProcessCommPort port(modem);
    port.setPaced(true);

    // The error line's labels sit in a window that is never shown.
    QWidget errorWindow;
    QLabel e1(&errorWindow), e2(&errorWindow), e3(&errorWindow);
    QTabWidget tabs;
    ErrorLine errorLine(&e1, &e2, &e3, &tabs);
    ScriptedDialogs dialogs;
    LinkTestPage page;
    page.attach(
        port, [] { return 1; },
        [] {
            return LinkTestPage::StartInputs{{1, 0, 1, 1}, -1, {}, {}};
        },
        errorLine, dialogs);
    page.resize(1080, 560);
    page.show();
    // The target field is found by its object name and set to 12 before the test starts.
    page.findChild<QLineEdit*>(QStringLiteral("LTTargetInput"))->setText(QStringLiteral("12"));

    QTextStream out(stdout);
    QElapsedTimer wall;
    double cpuStart = 0;
    double cpuAfterSwitch = 0;
    qint64 wallAfterSwitch = 0;
    // Only the first entry into Running is recorded, through the wallAfterSwitch == 0 guard. This
    // moment splits the run into the switch wait and the cycles.
    QObject::connect(page.linkTest(), &LinkTest::stateChanged, [&](LinkTest::State s) {
        if (s == LinkTest::State::Running && wallAfterSwitch == 0) {
            wallAfterSwitch = wall.elapsed();
            cpuAfterSwitch = cpuMs();
        }
    });
    // The test is started 200 ms into the event loop, after the page has been shown. The wall
    // clock and the CPU baseline start at the same moment.
    QTimer::singleShot(200, [&] {
        wall.start();
        cpuStart = cpuMs();
        page.LTStartTest_Click();
    });
    // The button is clicked again `seconds` later. The figures are printed only once
    // portClosedByTest is emitted, and the application then quits.
    QTimer::singleShot(200 + seconds * 1000, [&] { page.LTStartTest_Click(); });
    QObject::connect(&page, &LinkTestPage::portClosedByTest, [&] {
        const double cpu = cpuMs() - cpuStart;
        // running counts processor time from the switch's end, cpu counts it from the first click;
        // their difference is the wait's share.
        const double running = cpuMs() - cpuAfterSwitch;
        const qint64 ms = wall.elapsed();
        out << "link test of " << ms / 1000.0 << " s: " << page.linkTest()->sentFrames()
            << " frames sent, " << page.linkTest()->receivedFrames() << " answered, period "
            << page.linkTest()->setup().periodMs << " ms\n";
        out << "CPU " << QString::number(cpu, 'f', 0)
            << " ms = " << QString::number(100.0 * cpu / double(ms), 'f', 2) << " % of one core\n";
        out << "  switch wait: " << QString::number(cpuAfterSwitch - cpuStart, 'f', 0)
            << " ms CPU in " << wallAfterSwitch << " ms\n";
        out << "  cycles: " << QString::number(running, 'f', 0) << " ms CPU in "
            << ms - wallAfterSwitch
            << " ms = " << QString::number(100.0 * running / double(ms - wallAfterSwitch), 'f', 2)
            << " %, " << QString::number(running / double(page.linkTest()->sentFrames()), 'f', 2)
            << " ms per frame\n";
        out.flush();
        app.quit();
    });
    return app.exec();
}
