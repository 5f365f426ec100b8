// The plan check over a network of 1,000 units: the time knet7ctl check takes on a
// folder of 1,000 .rmn files (program start included), and the share of reading the
// files and of the check itself, inside the process. Goal: under 2 s.

#include "median.h"

#include "files/rmnfile.h"
#include "network/plancheck.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>

using namespace knet7;

namespace {

// 100 Modbus standard systems of one master and nine slaves; every master routes to its
// nine slaves, so every rule runs over every unit.
bool writeNetwork(const QString& dir, int units) {
    // Unit i belongs to system 1 + i / 10 with own address 1 + i % 10, and own address 1 is the
    // master. With 1000 units, i = 23 is slave 4 of system 3.
    for (int i = 0; i < units; ++i) {
        const int system = 1 + i / 10;
        const int own = 1 + i % 10;
        UnitConfig u = ModeDefaults(2);
        u.model.IsMaster = own == 1;
        SettleUnit(u, false, false);
        u.model.SystemCode = quint8(system);
        u.model.OwnAddress = quint8(own);
        // Masters point at address 2 and slaves at the master, address 1.
        u.model.TargetAddress = quint8(u.model.IsMaster ? 2 : 1);
        if (u.model.IsMaster)
            for (int n = 2; n <= 10; ++n) {
                // Routing entries 0 to 8 hold nodes 2 to 10 directly, with no relays.
                RoutingEntry& e = u.routingTable[n - 2];
                e[NodeAddressField] = quint8(n);
                e[SystemCodeField] = quint8(system);
                e[TargetField] = quint8(n);
            }
        // Names are padded to four digits, so sorting by name keeps index order for up to 10,000
        // units.
        const RmnSaveResult saved =
            SaveRmnFile(QStringLiteral("%1/unit%2.rmn").arg(dir).arg(i, 4, 10, QLatin1Char('0')),
                        RecordFromUnitConfig(u));
        if (!saved.ok)
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption runs("runs", "Runs per figure (median).", "N", "5");
    const QCommandLineOption units("units", "Units in the network.", "N", "1000");
    const QCommandLineOption ctl("knet7ctl", "The knet7ctl to run.", "PATH",
                                 QCoreApplication::applicationDirPath() + "/../cli/knet7ctl");
    parser.addOptions({runs, units, ctl});
    parser.process(app);
    QTextStream out(stdout);

    QTemporaryDir tmp;
    const int count = parser.value(units).toInt();
    if (!tmp.isValid() || !writeNetwork(tmp.path(), count)) {
        out << "cannot write the network\n";
        return 1;
    }
    // The file names are listed sorted by name, so every run builds the plan in the same order.
    const QStringList files = QDir(tmp.path()).entryList({"*.rmn"}, QDir::Files, QDir::Name);

    QList<double> readMs, checkMs, commandMs;
    qsizetype findings = -1;
    int status = -1;
    // Each run times reading and checking inside this process, then the whole knet7ctl check as a
    // child on the same folder.
    for (int r = 0; r < parser.value(runs).toInt(); ++r) {
        QElapsedTimer t;
        t.start();
        QList<PlanUnit> plan;
        for (const QString& f : files) {
            const RmnOpenResult opened = OpenRmnFile(tmp.filePath(f));
            // A file that fails to open is left out of the plan without a message.
            if (opened.ok())
                plan.append({f, UnitConfigFromRecord(opened.record)});
        }
        readMs << t.nsecsElapsed() / 1e6;
        t.restart();
        findings = CheckPlan(plan).size();
        checkMs << t.nsecsElapsed() / 1e6;

        QProcess p;
        t.restart();
        p.start(parser.value(ctl), {"check", tmp.path()});
        // The wait is capped at 60 s, and the time is recorded even if the process has not
        // finished by then.
        p.waitForFinished(60000);
        commandMs << t.nsecsElapsed() / 1e6;
        status = p.exitCode();
    }
    // The findings and the exit status come from the last run only, while the times are medians
    // over every run.
    out << QString("%1 units: read %2 ms, check %3 ms (%4 findings); knet7ctl check %5 ms "
                   "(exit status %6), median of %7 runs\n")
               .arg(files.size())
               .arg(median(readMs), 0, 'f', 1)
               .arg(median(checkMs), 0, 'f', 1)
               .arg(findings)
               .arg(median(commandMs), 0, 'f', 1)
               .arg(status)
               .arg(readMs.size());
    return 0;
}
