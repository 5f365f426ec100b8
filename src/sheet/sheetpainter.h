#pragma once
// Draws a commissioning sheet on pages: a PDF (QPdfWriter, A4) or a printer (QPrinter).
// The first page holds the unit, its channels, its settings in two columns and the
// verification; a long routing table goes on over as many pages as it needs, its header
// on each. Every page's foot names the configuration's SHA-256 and the page ("page 2 of
// 3").

#include "files/safefile.h"
#include "sheet/commissioningsheet.h"

#include <QByteArray>

class QPagedPaintDevice;

namespace knet7 {

// Draws on `device` (its page size and margins set); returns the number of pages.
int PaintCommissioningSheet(QPagedPaintDevice& device, const CommissioningSheet& sheet);

// The sheet as the bytes of a PDF document on A4 pages.
QByteArray CommissioningSheetPdf(const CommissioningSheet& sheet);

// Writes the PDF through the one save of every file (a new file readable by its owner
// only when `ownerOnly`).
FileResult SaveCommissioningSheet(const QString& path, const CommissioningSheet& sheet,
                                  bool ownerOnly = false);

} // namespace knet7
