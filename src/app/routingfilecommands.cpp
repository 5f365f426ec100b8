#include "routingfilecommands.h"

#include "files/safefile.h"
#include "model/configuration.h"
#include "routing/routingcsv.h"
#include "ui/dialogs.h"

#include <QFileInfo>

namespace knet7 {

namespace {

const QString kCsvFilter = QStringLiteral("CSV files (*.csv);;All files (*)");
const QString kCsvPreset = QStringLiteral("*.csv");

} // namespace

const QString RoutingFileCommands::kExportTitle = QStringLiteral("Export routing table");
const QString RoutingFileCommands::kImportTitle = QStringLiteral("Import routing table");

RoutingFileCommands::RoutingFileCommands(Configuration& config, Dialogs& dialogs, QWidget* parent)
    : config_(config), dialogs_(dialogs), parent_(parent) {}

bool RoutingFileCommands::exportRoutingTable() {
    const QString path = AskSaveFileName(dialogs_, parent_, kCsvPreset, {kExportTitle, kCsvFilter},
                                         QStringLiteral(".csv"));
    if (path.isEmpty())
        return false;
    const FileResult saved = SaveWholeFile(path, RoutingTableCsv(config_.routingTable));
    if (!saved.ok) {
        dialogs_.messageBox(parent_, saved.errorText, StyleCritical, kExportTitle);
        return false;
    }
    return true;
}

bool RoutingFileCommands::importRoutingTable() {
    const QString path = dialogs_.openFileName(parent_, kCsvPreset, {kImportTitle, kCsvFilter});
    if (path.isEmpty())
        return false;
    const RoutingCsvResult parsed = ReadRoutingCsvFile(path);
    if (!parsed.ok) {
        dialogs_.messageBox(parent_,
                            parsed.errorText + QStringLiteral("\nThe routing table is unchanged."),
                            StyleCritical, kImportTitle);
        return false;
    }
    config_.routingTable = parsed.table;
    dialogs_.messageBox(parent_,
                        (parsed.nodes == 1 ? QStringLiteral("1 node")
                                           : QStringLiteral("%1 nodes").arg(parsed.nodes)) +
                            QStringLiteral(" imported from ") + QFileInfo(path).fileName() +
                            QLatin1Char('.'),
                        StyleInformation, kImportTitle);
    return true;
}

} // namespace knet7
