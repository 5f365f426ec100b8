#pragma once
// File > Export routing table... and File > Import routing table...: the routing table
// in and out of a spreadsheet (CSV). An import checks the whole file first; a file with
// a problem is refused with the line and the problem, and the table stays as it was.

#include <QString>

class QWidget;

namespace knet7 {

class Dialogs;
struct Configuration;

class RoutingFileCommands {
public:
    RoutingFileCommands(Configuration& config, Dialogs& dialogs, QWidget* parent);

    // Asks for a file name and writes the used entries as CSV. True when a file was
    // written.
    bool exportRoutingTable();
    // Asks for a file and replaces the routing table with its nodes, packed and sorted
    // by node address. True when the table was replaced: a change of the configuration.
    bool importRoutingTable();

    static const QString kExportTitle;
    static const QString kImportTitle;

private:
    Configuration& config_;
    Dialogs& dialogs_;
    QWidget* parent_;
};

} // namespace knet7
