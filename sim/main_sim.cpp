// knet7-sim: the simulated K-NET-7 radio modem on a pseudo-terminal. Prints the device
// path on the first line of stdout, then serves until SIGINT or SIGTERM.

#include "files/rmnfile.h"
#include "link/commport.h"
#include "sim/ptyserver.h"
#include "sim/radiomodem.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTextStream>

#include <csignal>
#include <cstdio>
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
    QTextStream err(stderr);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Simulated K-NET-7 radio modem on a pseudo-terminal. The first line of standard "
        "output is the device to open (for example knet7ctl read --port /dev/pts/5). It "
        "answers the configuration-mode command, serves configuration reads and stores "
        "writes until it is stopped with SIGINT or SIGTERM."));
    parser.addHelpOption();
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
    parser.addOptions({load, entries, misbehave, paced, dribble});
    if (!parser.parse(QCoreApplication::arguments())) {
        err << parser.errorText() << "\n";
        return 2;
    }
    if (parser.isSet(QStringLiteral("help"))) {
        QTextStream(stdout) << parser.helpText();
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

    PtyServer server(modem);
    QString error;
    if (!server.open(&error)) {
        err << "knet7-sim: " << error << "\n";
        return 1;
    }
    if (parser.isSet(paced))
        server.setPacing(LineSettings::parse(QString::fromLatin1(kLinkSettings))->byteTimeNs());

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
    return app.exec();
}
