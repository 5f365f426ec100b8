/*
 * Moves config_.routingTable to and from CSV through the Dialogs seam. An export asks for a save
 * name and writes RoutingTableCsv through SaveWholeFile. An import asks for a file, parses it
 * whole with ReadRoutingCsvFile and replaces the table only when the parse succeeds, then reports
 * the node count. Both return false on cancel or on failure, so only true means a file was written
 * or the table changed.
 */
#include "routingfilecommands.h"

#include "files/safefile.h"
#include "model/configuration.h"
#include "routing/routingcsv.h"
#include "ui/dialogs.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace knet7 {

namespace {

const QString kCsvPreset = QStringLiteral("*.csv");

QString csvFilter() {
    // These are translated at call time, so a change of language shows up in the next dialog.
    return QCoreApplication::translate("RoutingFileCommands", "CSV files (*.csv);;All files (*)");
}
QString exportTitle() {
    return QCoreApplication::translate("RoutingFileCommands", "Export routing table");
}
QString importTitle() {
    return QCoreApplication::translate("RoutingFileCommands", "Import routing table");
}

} // namespace

// In English; the windows show them translated.
const QString RoutingFileCommands::kExportTitle = QStringLiteral("Export routing table");
// These stay in English, unlike exportTitle() and importTitle(), which go through translate.
const QString RoutingFileCommands::kImportTitle = QStringLiteral("Import routing table");

RoutingFileCommands::RoutingFileCommands(Configuration& config, Dialogs& dialogs, QWidget* parent)
    : config_(config), dialogs_(dialogs), parent_(parent) {}

bool RoutingFileCommands::exportRoutingTable() {
    const QString path = AskSaveFileName(dialogs_, parent_, kCsvPreset,
                                         {exportTitle(), csvFilter()}, QStringLiteral(".csv"));
    // An empty path means the dialog was cancelled; nothing is written.
    if (path.isEmpty())
        return false;
    const FileResult saved = SaveWholeFile(path, RoutingTableCsv(config_.routingTable));
    if (!saved.ok) {
        dialogs_.messageBox(parent_, saved.errorText, StyleCritical, exportTitle());
        return false;
    }
    return true;
}

bool RoutingFileCommands::importRoutingTable() {
    const QString path = dialogs_.openFileName(parent_, kCsvPreset, {importTitle(), csvFilter()});
    if (path.isEmpty())
        return false;
    const RoutingCsvResult parsed = ReadRoutingCsvFile(path);
    // A refused file leaves config_ untouched, and the message says so after the parser's error
    // text.
    if (!parsed.ok) {
        dialogs_.messageBox(parent_,
                            QCoreApplication::translate("RoutingFileCommands",
                                                        "%1\nThe routing table is unchanged.")
                                .arg(parsed.errorText),
                            StyleCritical, importTitle());
        return false;
    }
    // The whole table is replaced, with no merge, and only after a successful parse.
    config_.routingTable = parsed.table;
    dialogs_.messageBox(
        parent_,
        (parsed.nodes == 1
             ? QCoreApplication::translate("RoutingFileCommands", "1 node imported from %1.")
             : QCoreApplication::translate("RoutingFileCommands", "%1 nodes imported from %2.")
                   .arg(parsed.nodes))
            .arg(QFileInfo(path).fileName()),
        StyleInformation, importTitle());
    return true;
}

} // namespace knet7
