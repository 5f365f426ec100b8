// knet7ctl ports: the COM numbers and the devices behind them.

#include "command.h"
#include "link/portmap.h"
#include "rmnview.h"
#include "sim/radiomodem.h"

#include <QTextStream>

using namespace knet7;

namespace knet7ctl {
namespace {

// Every --map value is parsed before anything is listed; a single bad one stops the command with
// status 2.
int runPorts(const QStringList& args) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Lists COM 1 to COM 16 with the device each one reaches: serial adapters and "
        "on-board ports with their system name and description, and the built-in simulated "
        "radio modem. --map N=PATH puts any device path (or 'sim') at COM N."));
    parser.addOption({QStringLiteral("map"),
                      QStringLiteral("Map COM N to a device path (repeatable)."),
                      QStringLiteral("N=PATH")});
    if (const std::optional<int> status = parseCommandLine(parser, args, 0))
        return *status;
    QList<PortOverride> overrides;
    // Each occurrence of the repeatable option is parsed on its own, and later ones are appended
    // after earlier ones.
    for (const QString& m : parser.values(QStringLiteral("map"))) {
        const auto o = PortOverride::parse(m);
        if (!o) {
            QTextStream(stderr) << "knet7ctl: --map takes N=PATH with N from 1 to 16, not " << m
                                << "\n";
            return ExitUsage;
        }
        overrides << *o;
    }
    // The simulated modem lives in this scope. The port map gets its address, and the listing is
    // produced before it goes out of scope.
    RadioModem simulated;
    QTextStream(stdout) << PortMap::FromSystem(overrides, &simulated).ListingText();
    return ExitOk;
}

// Names the command "ports" with its summary and entry point.
KNET7CTL_COMMAND("ports", "list the COM numbers and the serial devices behind them", runPorts);

} // namespace
} // namespace knet7ctl
