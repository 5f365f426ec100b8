// knet7-sim: the simulated K-NET-7 radio modem on a pseudo-terminal. Prints the device
// path on the first line of stdout, then serves until SIGINT or SIGTERM.

#include "files/rmnfile.h"
#include "files/safefile.h"
#include "link/commport.h"
#include "sim/ptyserver.h"
#include "sim/radiomodem.h"
#include "sim/unitbench.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTextStream>

#include <csignal>
#include <cstdio>
#include <memory>
#include <unistd.h>

using namespace knet7;

namespace {

int signalPipe[2] = {-1, -1};

void onSignal(int) {
    const char c = 1;
    [[maybe_unused]] ssize_t n = ::write(signalPipe[1], &c, 1);
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("knet7-sim"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KNET7_VERSION));
    QTextStream err(stderr);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Simulated K-NET-7 radio modem on a pseudo-terminal. The first line of standard "
        "output is the device to open (for example knet7ctl read --port /dev/pts/5). It "
        "answers the configuration-mode command, serves configuration reads, stores "
        "writes and counter values, answers link tests (at 9600 baud after LINK, "
        "following the speed the host sets), and sits on a test board that answers the "
        "service panel's commands and the diagnostic, until it is stopped with SIGINT or "
        "SIGTERM."));
    parser.addHelpOption();
    parser.addVersionOption();
    QCommandLineOption load(QStringLiteral("load"),
                            QStringLiteral("Start from the configuration in this .rmn file."),
                            QStringLiteral("file"));
    QCommandLineOption entries(QStringLiteral("entries"),
                               QStringLiteral("Start with N generated routing entries (0..255)."),
                               QStringLiteral("N"));
    QCommandLineOption misbehave(
        QStringLiteral("misbehave"),
        QStringLiteral("Misbehave: %1; ':K' picks frame K (default 1), e.g. corrupt-check:2.")
            .arg(Misbehaviour::names().join(QStringLiteral(", "))),
        QStringLiteral("how"));
    QCommandLineOption paced(QStringLiteral("paced"),
                             QStringLiteral("Keep real line timing (19200 baud, 10 bits a byte)."));
    QCommandLineOption dribble(QStringLiteral("dribble-ms"),
                               QStringLiteral("Gap between dribbled bytes (default 1)."),
                               QStringLiteral("ms"), QStringLiteral("1"));
    QCommandLineOption late(QStringLiteral("late-ms"),
                            QStringLiteral("Send every answer of the radio modem this long after "
                                           "what it answers (a slow unit or adapter)."),
                            QStringLiteral("ms"), QStringLiteral("0"));
    QCommandLineOption boardFault(
        QStringLiteral("board-fault"),
        QStringLiteral("Make the test board misbehave (repeatable): WHAT=HOW with WHAT a test "
                       "function 1..13 (F.S for one sub-function) or one of %1, and HOW one "
                       "of %2; e.g. 2=bad, 6.1=silent, lbt=late, store=length.")
            .arg(BoardFault::exchangeNames().mid(2).join(QStringLiteral(", ")),
                 BoardFault::kindNames().join(QStringLiteral(", "))),
        QStringLiteral("what=how"));
    QCommandLineOption boardLate(
        QStringLiteral("board-late-ms"),
        QStringLiteral("Delay of a late answer of the test board (default: a little longer "
                       "than the configurator waits for it)."),
        QStringLiteral("ms"), QStringLiteral("0"));
    QCommandLineOption rssi(QStringLiteral("rssi"),
                            QStringLiteral("Link test: RSSI the remote unit hears (default -78)."),
                            QStringLiteral("dBm"), QStringLiteral("-78"));
    QCommandLineOption localRssi(
        QStringLiteral("local-rssi"),
        QStringLiteral("Link test: RSSI this unit hears of the remote (default -81)."),
        QStringLiteral("dBm"), QStringLiteral("-81"));
    QCommandLineOption noise(
        QStringLiteral("noise"),
        QStringLiteral("Link test: each RSSI varies by up to this much either way (default 2.5)."),
        QStringLiteral("dB"), QStringLiteral("2.5"));
    QCommandLineOption lost(QStringLiteral("lost"),
                            QStringLiteral("Link test: share of frames lost on air (default 0)."),
                            QStringLiteral("percent"), QStringLiteral("0"));
    QCommandLineOption battery(
        QStringLiteral("battery"),
        QStringLiteral("Link test: the remote unit's battery (default 3.62; 2.9 is low)."),
        QStringLiteral("volts"), QStringLiteral("3.62"));
    QCommandLineOption answerDelay(
        QStringLiteral("answer-delay-ms"),
        QStringLiteral("Link test: time on air before an answer comes back (default 0)."),
        QStringLiteral("ms"), QStringLiteral("0"));
    QCommandLineOption toolsMisbehave(
        QStringLiteral("tools-misbehave"),
        QStringLiteral("Link test and counter write misbehave: %1.")
            .arg(LinkTestOptions::misbehaviourNames().join(QStringLiteral(", "))),
        QStringLiteral("how"));
    QCommandLineOption units(
        QStringLiteral("units"),
        QStringLiteral("Play a bench of N units connected one after another, each with its own "
                       "address (11, 12, ...): a unit answers a while after the last one left, "
                       "and leaves once it has been written and read back, or on the next "
                       "configuration-mode command after a write or after a read that no "
                       "write followed."),
        QStringLiteral("N"));
    QCommandLineOption unitFile(
        QStringLiteral("unit"),
        QStringLiteral("A unit of the bench holding this .rmn file (repeatable, in order)."),
        QStringLiteral("file"));
    QCommandLineOption unitFault(
        QStringLiteral("unit-fault"),
        QStringLiteral("Bench unit K (1-based) refuses its write (K=nak) or holds something else "
                       "than it was sent (K=differ) or is unplugged as its write begins (K=gone), "
                       "stays on the line after it is done (K=stays, see --stay-ms), or falls "
                       "silent at the read (K=hold-read), after storing its write without "
                       "acknowledging it (K=hold-written) or at the read-back "
                       "(K=hold-readback); repeatable."),
        QStringLiteral("K=how"));
    QCommandLineOption connectMs(
        QStringLiteral("connect-ms"),
        QStringLiteral("Bench: time from a unit leaving to the next one answering (default 1500)."),
        QStringLiteral("ms"), QStringLiteral("1500"));
    QCommandLineOption quietMs(
        QStringLiteral("quiet-ms"),
        QStringLiteral("Bench: quiet time after its read-back before a unit leaves (default 400)."),
        QStringLiteral("ms"), QStringLiteral("400"));
    QCommandLineOption stayMs(
        QStringLiteral("stay-ms"),
        QStringLiteral("Bench: a unit that stays leaves this long after its read-back (default "
                       "0: it stays until the end)."),
        QStringLiteral("ms"), QStringLiteral("0"));
    QCommandLineOption receivedDir(
        QStringLiteral("received-dir"),
        QStringLiteral("Bench: write every byte unit K heard to DIR/unit-K.bin when it leaves."),
        QStringLiteral("dir"));
    parser.addOptions({load,       entries,     misbehave,      paced,     dribble,  late,
                       boardFault, boardLate,   rssi,           localRssi, noise,    lost,
                       battery,    answerDelay, toolsMisbehave, units,     unitFile, unitFault,
                       connectMs,  quietMs,     stayMs,         receivedDir});
    if (!parser.parse(QCoreApplication::arguments())) {
        err << parser.errorText() << "\n";
        return 2;
    }
    if (parser.isSet(QStringLiteral("help"))) {
        QTextStream(stdout) << parser.helpText();
        return 0;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        QTextStream(stdout) << "knet7-sim " << KNET7_VERSION << "\n";
        return 0;
    }
    if (!parser.positionalArguments().isEmpty()) {
        err << "knet7-sim: unexpected argument " << parser.positionalArguments().first() << "\n";
        return 2;
    }

    RadioModem modem;
    if (parser.isSet(load)) {
        const RmnOpenResult opened = OpenRmnFile(parser.value(load));
        if (!opened.ok()) {
            err << "knet7-sim: " << parser.value(load) << ": " << opened.errorText << "\n";
            return 1;
        }
        modem.setImage(opened.record.paramBlock, opened.record.routingTable);
    }
    if (parser.isSet(entries)) {
        bool ok = false;
        const int n = parser.value(entries).toInt(&ok);
        if (!ok || n < 0 || n > kRouteCount) {
            err << "knet7-sim: --entries takes 0..255\n";
            return 2;
        }
        modem.setImage(modem.paramBlock(), GeneratedRoutingTable(n));
    }
    if (parser.isSet(misbehave)) {
        const auto m = Misbehaviour::parse(parser.value(misbehave));
        if (!m) {
            err << "knet7-sim: unknown misbehaviour " << parser.value(misbehave) << "\n";
            return 2;
        }
        modem.setMisbehaviour(*m);
    }
    modem.setDribbleIntervalMs(qMax(0, parser.value(dribble).toInt()));
    modem.setAnswerLateMs(qBound(0, parser.value(late).toInt(), 60000));
    for (const QString& text : parser.values(boardFault)) {
        const auto f = BoardFault::parse(text);
        if (!f) {
            err << "knet7-sim: --board-fault takes WHAT=HOW, not " << text << "\n";
            return 2;
        }
        modem.testBoard().addFault(*f);
    }
    modem.testBoard().setLateMs(qMax(0, parser.value(boardLate).toInt()));
    LinkTestOptions link;
    bool numbersOk = true;
    auto number = [&](const QCommandLineOption& o, double low, double high) {
        bool ok = false;
        const double v = parser.value(o).toDouble(&ok);
        if (!ok || v < low || v > high) {
            err << "knet7-sim: --" << o.names().first() << " takes " << low << ".." << high << "\n";
            numbersOk = false;
        }
        return v;
    };
    link.remoteRssiDbm = number(rssi, -160, 20);
    link.localRssiDbm = number(localRssi, -160, 20);
    link.noiseDb = number(noise, 0, 40);
    link.lostPercent = int(number(lost, 0, 100));
    link.batteryVolts = number(battery, 0, 159);
    link.answerDelayMs = int(number(answerDelay, 0, 60000));
    if (!numbersOk)
        return 2;
    if (parser.isSet(toolsMisbehave)) {
        const auto m = LinkTestOptions::parseMisbehaviour(parser.value(toolsMisbehave));
        if (!m) {
            err << "knet7-sim: unknown misbehaviour " << parser.value(toolsMisbehave) << "\n";
            return 2;
        }
        link.misbehaviour = *m;
    }
    modem.setLinkTestOptions(link);

    std::unique_ptr<UnitBench> bench;
    if (parser.isSet(units) || parser.isSet(unitFile)) {
        QList<BenchUnit> list;
        if (parser.isSet(units)) {
            bool ok = false;
            const int n = parser.value(units).toInt(&ok);
            if (!ok || n < 1 || n > 1000) {
                err << "knet7-sim: --units takes 1..1000\n";
                return 2;
            }
            list = GeneratedBenchUnits(n);
        }
        for (const QString& file : parser.values(unitFile)) {
            const RmnOpenResult opened = OpenRmnFile(file);
            if (!opened.ok()) {
                err << "knet7-sim: " << file << ": " << opened.errorText << "\n";
                return 1;
            }
            list << BenchUnit{opened.record.paramBlock, opened.record.routingTable, {}};
        }
        for (const QString& text : parser.values(unitFault)) {
            bool ok = false;
            const int k = text.section(QLatin1Char('='), 0, 0).toInt(&ok);
            if (!ok || k < 1 || k > list.size() ||
                !ParseBenchFault(text.section(QLatin1Char('='), 1), list[k - 1])) {
                err << "knet7-sim: --unit-fault takes K=nak, K=differ, K=gone, K=stays, "
                       "K=hold-read, K=hold-written or K=hold-readback, K a unit, not "
                    << text << "\n";
                return 2;
            }
        }
        UnitBench::Timing timing;
        timing.connectMs = qBound(0, parser.value(connectMs).toInt(), 600000);
        timing.quietMs = qBound(1, parser.value(quietMs).toInt(), 600000);
        timing.lateMs = qBound(0, parser.value(late).toInt(), 60000);
        timing.stayMs = qBound(0, parser.value(stayMs).toInt(), 600000);
        bench = std::make_unique<UnitBench>(list, timing);
        QObject::connect(bench.get(), &UnitBench::unitConnected, &app, [&](int k) {
            err << "knet7-sim: unit " << k + 1 << " connected\n";
            err.flush();
        });
        QObject::connect(
            bench.get(), &UnitBench::unitLeft, &app, [&, dir = parser.value(receivedDir)](int k) {
                if (!dir.isEmpty())
                    SaveWholeFile(dir + QStringLiteral("/unit-%1.bin").arg(k + 1), bench->heard(k));
                err << "knet7-sim: unit " << k + 1 << " left\n";
                err.flush();
            });
    }
    PtyServer server(bench ? static_cast<SimulatedDevice&>(*bench) : modem);
    QString error;
    if (!server.open(&error)) {
        err << "knet7-sim: " << error << "\n";
        return 1;
    }
    if (parser.isSet(paced))
        server.setPaced(true);

    if (::pipe(signalPipe) != 0)
        return 1;
    QSocketNotifier signals(signalPipe[0], QSocketNotifier::Read);
    QObject::connect(&signals, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    QObject::connect(&server, &PtyServer::closed, &app, [&] {
        err << "knet7-sim: hung up\n";
        err.flush();
        app.quit();
    });

    std::printf("%s\n", server.slavePath().toLocal8Bit().constData());
    std::fflush(stdout);
    const int status = app.exec();
    // Units still on the bench at the end tell what they heard too.
    if (bench && parser.isSet(receivedDir) && bench->current() >= 0)
        SaveWholeFile(parser.value(receivedDir) +
                          QStringLiteral("/unit-%1.bin").arg(bench->current() + 1),
                      bench->heard(bench->current()));
    return status;
}
