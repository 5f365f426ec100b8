// The map of a network of 255 units: the time to lay it out (BuildNetworkMap) and to
// write it as SVG text (NetworkMapSvg), and the size of the text, for two shapes: one
// Modbus standard Master whose routing table reaches 254 slaves through chains of up to
// eight relays, and 255 units in 15 systems of 17 (a Master and 16 slaves each).

#include "median.h"

#include "network/mapsvg.h"
#include "network/networkmap.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include <algorithm>

using namespace knet7;

namespace {

UnitConfig unit(bool master, int system, int own) {
    UnitConfig u = ModeDefaults(2);
    u.model.IsMaster = master;
    SettleUnit(u, false, false);
    u.model.SystemCode = quint8(system);
    u.model.OwnAddress = quint8(own);
    u.model.TargetAddress = quint8(master ? 2 : 1);
    return u;
}

// A Master at 1 and slaves 2..n; node k is reached through the slaves k-step, k-2 step,
// ... (at most eight of them).
QList<PlanUnit> system(int code, int n, int step) {
    QList<PlanUnit> units;
    UnitConfig master = unit(true, code, 1);
    for (int k = 2; k <= n; ++k) {
        RoutingEntry& e = master.routingTable[k - 2];
        e[NodeAddressField] = quint8(k);
        e[SystemCodeField] = quint8(code);
        int d = 0;
        QList<int> relays;
        for (int r = k - step; r >= 2 && relays.size() < 8; r -= step)
            relays.prepend(r);
        for (int r : relays)
            e[FirstDigipeaterField + d++] = quint8(r);
        e[TargetField] = quint8(k);
    }
    units << PlanUnit{QStringLiteral("s%1/master.rmn").arg(code), master};
    for (int k = 2; k <= n; ++k)
        units << PlanUnit{QStringLiteral("s%1/unit%2.rmn").arg(code).arg(k), unit(false, code, k)};
    return units;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption runs("runs", "Runs per figure (median).", "N", "9");
    parser.addOption(runs);
    parser.process(app);
    QTextStream out(stdout);

    QList<PlanUnit> many;
    for (int s = 1; s <= 15; ++s)
        many += system(s, 17, 3);
    const QList<std::pair<const char*, QList<PlanUnit>>> shapes{
        {"one Master, 254 routed slaves", system(1, 255, 5)}, {"15 systems of 17 units", many}};
    for (const auto& [name, units] : shapes) {
        const QList<Finding> findings = CheckPlan(units);
        QList<double> layoutMs, svgMs;
        NetworkMap map;
        QByteArray svg;
        for (int r = 0; r < parser.value(runs).toInt(); ++r) {
            QElapsedTimer t;
            t.start();
            map = BuildNetworkMap(units, findings);
            layoutMs << t.nsecsElapsed() / 1e6;
            t.restart();
            svg = NetworkMapSvg(map, findings).text;
            svgMs << t.nsecsElapsed() / 1e6;
        }
        qsizetype hops = 0;
        for (const MapRoute& r : std::as_const(map.routes))
            hops += r.segments.size();
        out << name << ": " << units.size() << " units, " << map.routes.size() << " routes, "
            << hops << " hops; picture " << map.size.width() << " x " << map.size.height()
            << "; layout " << QString::number(median(layoutMs), 'f', 2) << " ms, SVG "
            << QString::number(median(svgMs), 'f', 2) << " ms (" << svg.size() / 1024
            << " KiB)\n";
    }
    return 0;
}
