#pragma once
// What a write to the radio modem keeps and checks, for knet7ctl write and the
// configurator's write alike: where the backup of the unit's configuration goes, and the
// comparison of what was sent with what the unit gives back.

#include "files/rmnfile.h"
#include "model/paramblock.h"
#include "model/routingtable.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace knet7 {

// The backup of a unit about to be written: NAME-backup-yyyyMMdd-HHmmss.rmn, NAME being
// the base name of `file` ("unit" when there is no file). It goes into the folder of
// `file` when that folder takes a new file, else into `fallbackFolder`.
QString UnitBackupPath(const QString& file, const QString& fallbackFolder, const QDateTime& when);

// Every difference between what a write sent (`sentBlock` as it went on the line,
// `sentTable`) and what a read afterwards brought back, as RecordDifferences names them
// (sent -> read back). The counter (bytes 32..35) is the unit's own and is left out;
// free entries travel as nothing, so whatever bytes they hold are not compared. Empty
// when the unit holds what was sent.
QStringList ReadBackDifferences(const ParamBlock& sentBlock, const RoutingTable& sentTable,
                                const ParamBlock& backBlock, const RoutingTable& backTable);

// The two records ReadBackDifferences compares: what was sent and what came back, each
// as the comparison sees it (the counter left out, free entries as nothing sent).
struct ReadBackRecords {
    RmnRecord sent;
    RmnRecord back;
};
ReadBackRecords ReadBackComparison(const ParamBlock& sentBlock, const RoutingTable& sentTable,
                                   const ParamBlock& backBlock, const RoutingTable& backTable);

} // namespace knet7
