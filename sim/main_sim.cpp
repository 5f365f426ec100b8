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

// A self-pipe: the signal handler writes to [1], and a QSocketNotifier on [0] quits the event
// loop. Both ends stay -1 until pipe() is called below.
int signalPipe[2] = {-1, -1};

// Only write() is called here, because it may be used in a signal handler. Any byte wakes the
// notifier, and the result is ignored.
void onSignal(int) {
    const char c = 1;
    [[maybe_unused]] ssize_t n = ::write(signalPipe[1], &c, 1);
}

} // namespace

// Parses the options, sets up the modem or the unit benches, opens one pseudo-terminal per slot,
// and prints the device paths. It then runs until a signal arrives or a line is hung up. Usage
// errors exit with 2, and file or system failures exit with 1.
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
    QCommandLineOption slots(
        QStringLiteral("slots"),
        QStringLiteral("Serve N benches of units (--units or --unit each) on N pseudo-terminals, "
                       "one device a line; own addresses go on from one bench to the next "
                       "(default 1)."),
        QStringLiteral("N"), QStringLiteral("1"));
    QCommandLineOption stayMs(
        QStringLiteral("stay-ms"),
        QStringLiteral("Bench: a unit that stays leaves this long after its read-back (default "
                       "0: it stays until the end)."),
        QStringLiteral("ms"), QStringLiteral("0"));
    QCommandLineOption receivedDir(
        QStringLiteral("received-dir"),
        QStringLiteral("Bench: write every byte unit K heard to DIR/unit-K.bin when it leaves."),
        QStringLiteral("dir"));
    // Every option must be listed here; an option that is not added is rejected by parse as
    // unknown.
    parser.addOptions({load,       entries,     misbehave,      paced,     dribble,  late,
                       boardFault, boardLate,   rssi,           localRssi, noise,    lost,
                       battery,    answerDelay, toolsMisbehave, units,     unitFile, unitFault,
                       connectMs,  quietMs,     stayMs,         receivedDir, slots});
    // parse() is used instead of process(), so help, version and errors are handled below with
    // this program's own exit codes.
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
    // No positional arguments are taken; the first stray one is named in the error.
    if (!parser.positionalArguments().isEmpty()) {
        err << "knet7-sim: unexpected argument " << parser.positionalArguments().first() << "\n";
        return 2;
    }

    // The modem is always configured, but the pseudo-terminal serves it only when there are no
    // benches.
    RadioModem modem;
    // --load sets both halves of the image. --entries, checked after it, replaces only the routing
    // table and keeps the loaded parameter block.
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
    // A missing or unreadable number reads as 0, and a negative one is raised to 0.
    modem.setDribbleIntervalMs(qMax(0, parser.value(dribble).toInt()));
    // The same --late-ms value is used again below for the bench timing, clamped to the same
    // range.
    modem.setAnswerLateMs(qBound(0, parser.value(late).toInt(), 60000));
    // Board faults are added in the order given; the first one that cannot be parsed ends the run
    // with 2.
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
    // Reports each bad value and carries on, so every out-of-range number is named before the
    // single exit. For example, --lost 150 prints "--lost takes 0..100". Each option has a
    // default, so an option that is not given still parses.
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
    // The conversion to int truncates: --lost 12.7 becomes 12 percent, and --answer-delay-ms 2.9
    // becomes 2.
    link.lostPercent = int(number(lost, 0, 100));
    link.batteryVolts = number(battery, 0, 159);
    link.answerDelayMs = int(number(answerDelay, 0, 60000));
    // Exits only after all six numbers have been checked, so no partly set LinkTestOptions reaches
    // the modem.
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

    // One bench (slot) per pseudo-terminal; without --units or --unit, one modem.
    std::vector<std::unique_ptr<UnitBench>> benches;
    // Kept in the same order as benches, so after the event loop ends, slot i's file prefix is
    // heardFiles[i].
    QStringList heardFiles; // of each bench: where a unit's bytes go ("/unit-", ...)
    bool slotsOk = false;
    const int slotCount = parser.value(slots).toInt(&slotsOk);
    if (!slotsOk || slotCount < 1 || slotCount > 16) {
        err << "knet7-sim: --slots takes 1..16\n";
        return 2;
    }
    // Either option switches to bench mode. With --unit alone, generated stays 0 and each slot
    // holds only the file units.
    if (parser.isSet(units) || parser.isSet(unitFile)) {
        int generated = 0;
        if (parser.isSet(units)) {
            bool ok = false;
            generated = parser.value(units).toInt(&ok);
            if (!ok || generated < 1 || generated > 1000) {
                err << "knet7-sim: --units takes 1..1000\n";
                return 2;
            }
        }
        QList<QList<BenchUnit>> lists;
        for (int slot = 0; slot < slotCount; ++slot) {
            // Own addresses go on from one slot to the next: no two units share one.
            QList<BenchUnit> list = GeneratedBenchUnits(generated, slot * generated);
            for (const QString& file : parser.values(unitFile)) {
                const RmnOpenResult opened = OpenRmnFile(file);
                if (!opened.ok()) {
                    err << "knet7-sim: " << file << ": " << opened.errorText << "\n";
                    return 1;
                }
                list << BenchUnit{opened.record.paramBlock, opened.record.routingTable, {}};
            }
            lists << list;
        }
        // "2:3=nak" means unit 3 of slot 2, and "3=nak" means unit 3 of slot 1. K counts the file
        // units too, after the generated ones.
        for (const QString& text : parser.values(unitFault)) {
            // [S:]K=HOW: unit K of slot S (1 when not given).
            const QString where = text.section(QLatin1Char('='), 0, 0);
            // slotOk starts true because a text without ':' has no slot number to parse.
            bool slotOk = true;
            bool unitOk = false;
            const int slot = where.contains(QLatin1Char(':'))
                                 ? where.section(QLatin1Char(':'), 0, 0).toInt(&slotOk)
                                 : 1;
            const int k = where.section(QLatin1Char(':'), -1).toInt(&unitOk);
            // ParseBenchFault stores the fault in the unit itself; the checks before it keep the
            // indices in range.
            if (!slotOk || !unitOk || slot < 1 || slot > slotCount || k < 1 ||
                k > lists[slot - 1].size() ||
                !ParseBenchFault(text.section(QLatin1Char('='), 1), lists[slot - 1][k - 1])) {
                err << "knet7-sim: --unit-fault takes [S:]K=nak, differ, gone, stays, "
                       "hold-read, hold-written or hold-readback, K a unit of slot S, not "
                    << text << "\n";
                return 2;
            }
        }
        UnitBench::Timing timing;
        timing.connectMs = qBound(0, parser.value(connectMs).toInt(), 600000);
        // The quiet time is at least 1 ms, while the other times may be 0.
        timing.quietMs = qBound(1, parser.value(quietMs).toInt(), 600000);
        timing.lateMs = qBound(0, parser.value(late).toInt(), 60000);
        timing.stayMs = qBound(0, parser.value(stayMs).toInt(), 600000);
        for (int slot = 0; slot < slotCount; ++slot) {
            auto bench = std::make_unique<UnitBench>(lists[slot], timing);
            UnitBench* b = bench.get();
            // "unit 3" on one slot, "slot 2 unit 3" on several; the same in the file names.
            const QString name = slotCount > 1 ? QStringLiteral("slot %1 unit ").arg(slot + 1)
                                               : QStringLiteral("unit ");
            const QString file = slotCount > 1 ? QStringLiteral("/slot-%1-unit-").arg(slot + 1)
                                               : QStringLiteral("/unit-");
            // Units are counted from 0 inside the bench and shown from 1 in the messages.
            QObject::connect(b, &UnitBench::unitConnected, &app, [&err, name](int k) {
                err << "knet7-sim: " << name << k + 1 << " connected\n";
                err.flush();
            });
            // dir is captured by value. b stays valid because the bench is owned by benches until
            // main returns. For unit 3 on slot 2, the bytes go to DIR/slot-2-unit-3.bin.
            QObject::connect(b, &UnitBench::unitLeft, &app,
                             [&err, b, name, file, dir = parser.value(receivedDir)](int k) {
                                 if (!dir.isEmpty())
                                     SaveWholeFile(dir + file + QString::number(k + 1) +
                                                       QStringLiteral(".bin"),
                                                   b->heard(k));
                                 err << "knet7-sim: " << name << k + 1 << " left\n";
                                 err.flush();
                             });
            heardFiles << file;
            benches.push_back(std::move(bench));
        }
    } else if (slotCount > 1) {
        err << "knet7-sim: --slots takes benches of units (--units or --unit)\n";
        return 2;
    }
    std::vector<std::unique_ptr<PtyServer>> servers;
    // At least one server always runs: the modem alone when there are no benches, otherwise one
    // per bench.
    for (int slot = 0; slot < qMax<int>(1, int(benches.size())); ++slot) {
        auto server = std::make_unique<PtyServer>(
            benches.empty() ? static_cast<SimulatedDevice&>(modem) : *benches[slot]);
        QString error;
        // A pseudo-terminal that fails to open ends the run with 1, even if earlier slots opened.
        if (!server->open(&error)) {
            err << "knet7-sim: " << error << "\n";
            return 1;
        }
        if (parser.isSet(paced))
            server->setPaced(true);
        servers.push_back(std::move(server));
    }

    // The pipe and its notifier exist before the handlers are installed, so the handler never
    // writes to a -1 descriptor. A signal that arrives earlier takes its default action.
    if (::pipe(signalPipe) != 0)
        return 1;
    QSocketNotifier signals(signalPipe[0], QSocketNotifier::Read);
    QObject::connect(&signals, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    for (const auto& server : servers) {
        // Any one line closing ends the whole program, and with it every slot.
        QObject::connect(server.get(), &PtyServer::closed, &app, [&] {
            err << "knet7-sim: hung up\n";
            err.flush();
            app.quit();
        });
        // One device a line, in the order of the slots.
        std::printf("%s\n", server->slavePath().toLocal8Bit().constData());
    }
    // stdout may be block-buffered when it is a pipe, so it is flushed to let a reader see the
    // device paths before the loop starts.
    std::fflush(stdout);
    const int status = app.exec();
    // Units still on a bench at the end tell what they heard too.
    for (size_t slot = 0; slot < benches.size(); ++slot) {
        const UnitBench& bench = *benches[slot];
        // current() >= 0 means a unit is still connected; its bytes are saved under the same name
        // its unitLeft handler would have used.
        if (parser.isSet(receivedDir) && bench.current() >= 0)
            SaveWholeFile(parser.value(receivedDir) + heardFiles[int(slot)] +
                              QString::number(bench.current() + 1) + QStringLiteral(".bin"),
                          bench.heard(bench.current()));
    }
    // The status of the event loop is the exit status: 0 after a signal or a hang-up.
    return status;
}
