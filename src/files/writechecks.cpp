#include "files/writechecks.h"

#include "files/recorddiff.h"

#include <QDir>
#include <QFileInfo>

namespace knet7 {

namespace {

// The counter (bytes 32..35) is the unit's own and a write sends it as 0: the block read
// back is compared without it, its sum recomputed where it was right before.
ParamBlock withoutCounter(ParamBlock block) {
    const bool sumWasRight = ParamBlockChecksumOk(block);
    ClearCounter(block);
    if (sumWasRight)
        StoreParamBlockChecksum(block);
    return block;
}

} // namespace

QString UnitBackupPath(const QString& file, const QString& fallbackFolder, const QDateTime& when) {
    const QFileInfo info(file);
    const QString base = file.isEmpty() ? QStringLiteral("unit") : info.completeBaseName();
    const QString name = QStringLiteral("%1-backup-%2.rmn")
                             .arg(base, when.toString(QStringLiteral("yyyyMMdd-HHmmss")));
    if (!file.isEmpty()) {
        const QFileInfo folder(info.absolutePath());
        if (folder.isDir() && folder.isWritable())
            return QDir(info.absolutePath()).filePath(name);
    }
    return QDir(fallbackFolder).filePath(name);
}

ReadBackRecords ReadBackComparison(const ParamBlock& sentBlock, const RoutingTable& sentTable,
                                   const ParamBlock& backBlock, const RoutingTable& backTable) {
    RmnRecord expected;
    expected.paramBlock = sentBlock;
    expected.routingTable = sentTable;
    // Free entries travel as nothing: whatever bytes they hold are not the unit's. Used
    // entries behind a free one are not written either, and are reported.
    for (int j = 0; j < kRouteCount; ++j) {
        if (!RoutingTable::isUsed(expected.routingTable[j]))
            expected.routingTable[j].fill(0);
    }
    RmnRecord actual = expected;
    actual.paramBlock = withoutCounter(backBlock);
    actual.routingTable = backTable;
    return {expected, actual};
}

QStringList ReadBackDifferences(const ParamBlock& sentBlock, const RoutingTable& sentTable,
                                const ParamBlock& backBlock, const RoutingTable& backTable) {
    const ReadBackRecords r = ReadBackComparison(sentBlock, sentTable, backBlock, backTable);
    return RecordDifferences(r.sent, r.back);
}

} // namespace knet7
