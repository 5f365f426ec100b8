#pragma once
// What a commissioning sheet says of a unit: its identity (label, own address, system
// code, model, mode and role, band, spacing and every channel's frequencies), every
// setting the form offers in its mode under the form's captions, page by page (from the
// field table; a key only as set or not set), its routing table, and the verification:
// the outcome, the date, station and user, and the configuration's SHA-256 (as the
// history takes it). Drawing it on pages (PDF, a printer) is the sheet painter's.

#include "files/rmnfile.h"
#include "history/historyrecord.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace knet7 {

struct SheetLine {
    QString caption;
    QString value;
    bool operator==(const SheetLine&) const = default;
};

struct SheetSection {
    QString title;
    QList<SheetLine> lines;
};

// Where the sheet comes from and how the unit was verified.
struct SheetContext {
    QString label;        // the unit's label ("" when none)
    QString model;        // "Lumet", "Sorvik" ("" when not known)
    QString verification; // "Verified: written and read back identical", "Not verified"
    QDateTime verifiedAt; // when the unit was verified (invalid: not verified)
    QString station;      // where it was verified (or the sheet made)
    QString user;
    QString port;
    QString source;   // the file, the record, the run and row
    QDateTime madeAt; // when the sheet is made
    // The configuration's key was masked by the history: it is shown as set all the same.
    bool keyMasked = false;
};

// What a record tells a sheet of its configuration: its verification (written and read
// back, read, ...), when, where, by whom, on which port, the record and its run.
SheetContext SheetContextOf(const HistoryRecord& record);

struct CommissioningSheet {
    QString title;
    QList<SheetLine> identity;
    QList<SheetLine> channels;    // "Channel 1": "RX 869.52500 MHz   TX 869.52500 MHz"
    QList<SheetSection> settings; // Page 1, Page 2
    QStringList routeColumns;     // Node, System Code, D1..D8, Target
    QList<QStringList> routes;    // the used entries, in the table's order
    QList<SheetLine> verification;
    QString sha256;
};

CommissioningSheet MakeCommissioningSheet(const RmnRecord& configuration,
                                          const SheetContext& context);

// The sheet as plain text, section by section (what the pages show, for tests and a
// terminal).
QString CommissioningSheetText(const CommissioningSheet& sheet);

// The name of a unit's sheet in a run's folder:
// "unit-3-PS-7-address-21-sheet.pdf".
QString SheetFileName(int unit, const QString& label, int ownAddress);

} // namespace knet7
