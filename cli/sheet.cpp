// knet7ctl sheet: a unit's commissioning sheet as a PDF, from a .rmn file or from a record
// of the history; and the sheets of knet7ctl batch --sheets.

#include "batchsheets.h"
#include "command.h"
#include "commandhistory.h"
#include "history/historystore.h"
#include "rmnview.h"
#include "sheet/commissioningsheet.h"
#include "sheet/sheetpainter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

using namespace knet7;

namespace knet7ctl {

// Connects to the run's unitFinished signal with writer_ as the context object, so the lambda is
// dropped when writer_ is destroyed. `run` is captured by reference and used on every call, so the
// run must still exist whenever a unit finishes. Each finished write is then reported through the
// second connection.
BatchSheets::BatchSheets(BatchRun& run, std::function<HistoryContext(int)> contextOf) {
    QObject::connect(
        &run, &BatchRun::unitFinished, &writer_, [this, &run, contextOf](const BatchUnitResult& u) {
            // Only units that ended Verified and carry the block they were written with get a
            // sheet. Any other outcome, or a verified unit without a written block, is skipped
            // silently; the block is dereferenced below.
            if (u.outcome != BatchOutcome::Verified || !u.written)
                return;
            // contextOf maps the unit's slot to its context. Its COM port number is narrowed to
            // quint8 for the configuration.
            const HistoryContext c = contextOf(u.slot);
            // This record feeds SheetContextOf below. It also gives the run for the source text
            // and the image's own address for the file name.
            HistoryRecord record = BatchUnitRecord(c, run.request(), u);
            // The configuration pairs the block actually written to this unit with the routing
            // table of the run's template. Every sheet of a run therefore shows the same routes.
            RmnRecord configuration;
            configuration.comPortNumber = quint8(c.comPortNumber);
            configuration.paramBlock = *u.written;
            configuration.routingTable = run.request().templ.routingTable;
            SheetContext context = SheetContextOf(record);
            context.keyMasked = false; // drawn from the configuration itself
            // For example, row 3 and unit 7 give "batch run <run>, row 3, unit 7", so the sheet
            // points back to the batch line it came from.
            context.source = QStringLiteral("batch run %1, row %2, unit %3")
                                 .arg(record.run)
                                 .arg(u.row)
                                 .arg(u.unit);
            // madeAt is the moment the sheet is built, not the moment the unit was written.
            context.madeAt = QDateTime::currentDateTime();
            // The PDF goes into the run's directory under a name made from the unit number, its
            // label and its own address.
            writer_.write(QDir(run.request().runDir)
                              .filePath(SheetFileName(u.unit, u.label, record.image->ownAddress)),
                          MakeCommissioningSheet(configuration, context), true);
        });
    // Failures go through reportError. Successes go to stdout with Qt::endl, which flushes, so
    // each line appears as its sheet is saved.
    QObject::connect(&writer_, &SheetWriter::written,
                     [](const QString& path, const FileResult& result) {
                         if (!result.ok)
                             reportError(QStringLiteral("sheet not saved: ") + result.errorText);
                         else
                             QTextStream(stdout) << "Sheet saved to " << path << Qt::endl;
                     });
}

// Waits on writer_ in the destructor body, before the members are destroyed.
BatchSheets::~BatchSheets() {
    writer_.waitForDone();
}

namespace {

// Loads a configuration either from a history record or from a .rmn file, then fills a
// SheetContext and applies the overrides. It optionally prints the text form, then saves the PDF.
// Returns ExitOk, ExitFailure or a usage status.
int runSheet(const QStringList& args) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Makes a unit's commissioning sheet as a PDF (A4): its identity (label, own address, "
        "system code, model, mode and role, band, spacing and every channel's frequencies in "
        "MHz), every setting the configurator's form offers in its mode under the form's "
        "captions, page by page, its routing table (on further pages when it is long), and "
        "the verification: outcome, date, station, user and the configuration's SHA-256 "
        "(bytes 13 to 2891 of its .rmn record, the AES key as 0). The key itself is never "
        "printed.\n"
        "From FILE.rmn the sheet says the unit was not verified; from --record ID (a record "
        "of the history, see 'knet7ctl history') it gives the record's configuration and "
        "how, when, where and by whom it was written or read.\n"
        "Exit status: 0 when saved, 1 when the file, the record or the PDF cannot be used or "
        "written, 2 for a wrong command line."));
    parser.addPositionalArgument(QStringLiteral("FILE.rmn"),
                                 QStringLiteral("the configuration (without --record)"));
    parser.addOption({{QStringLiteral("o"), QStringLiteral("output")},
                      QStringLiteral("The PDF file to write."),
                      QStringLiteral("OUT.pdf")});
    parser.addOption({QStringLiteral("record"),
                      QStringLiteral("The record of the history whose configuration the sheet "
                                     "shows (its id, or 8 of its first characters or more)."),
                      QStringLiteral("ID")});
    parser.addOption(
        {QStringLiteral("label"), QStringLiteral("The unit's label."), QStringLiteral("TEXT")});
    parser.addOption({QStringLiteral("model"),
                      QStringLiteral("The radio modem model: lumet or sorvik."),
                      QStringLiteral("model")});
    parser.addOption({QStringLiteral("text"),
                      QStringLiteral("Print what the sheet says on standard output as well.")});
    parser.addOption({QStringLiteral("history"),
                      QStringLiteral("With --record: the store (a PostgreSQL URL or an SQLite "
                                     "file); default KNET7_HISTORY, else the local file."),
                      QStringLiteral("URL")});
    // --record is detected in the raw arguments before parsing, because the expected number of
    // positional arguments depends on it: 0 with --record, 1 without. filter matches substrings,
    // so any argument containing "--record=" counts.
    const bool fromRecord = args.contains(QStringLiteral("--record")) ||
                            !args.filter(QStringLiteral("--record=")).isEmpty();
    // A returned status ends the command at once. No value means the line was accepted with the
    // expected positional count.
    if (const std::optional<int> status = parseCommandLine(parser, args, fromRecord ? 0 : 1))
        return *status;
    const QString output = parser.value(QStringLiteral("output"));
    // An empty -o value counts as missing, exactly as if -o were absent.
    if (output.isEmpty())
        return reportUsageError(parser, QStringLiteral("sheet"),
                                QStringLiteral("-o OUT.pdf is required"));
    // The model is compared in lowercase, so "LUMET" or "Sorvik" pass. An empty value leaves the
    // context's model untouched.
    const QString model = parser.value(QStringLiteral("model")).toLower();
    if (!model.isEmpty() && model != QLatin1String("lumet") && model != QLatin1String("sorvik"))
        return reportUsageError(parser, QStringLiteral("sheet"),
                                QStringLiteral("--model takes lumet or sorvik"));

    RmnRecord configuration;
    SheetContext context;
    if (fromRecord) {
        // A location that cannot be worked out counts as a wrong command line.
        const std::optional<HistoryLocation> location = historyLocationOf(parser);
        if (!location)
            return ExitUsage;
        QString error;
        std::unique_ptr<HistoryStore> store;
        // A shared store is always opened. A local one is opened only when its SQLite file exists;
        // otherwise no store is opened and the error names the location.
        if (location->kind == HistoryLocation::Kind::Shared)
            store = HistoryStore::open(*location, error);
        else if (location->kind == HistoryLocation::Kind::Local &&
                 QFile::exists(location->sqlitePath))
            store = HistoryStore::openLocal(location->sqlitePath, error);
        else
            error = QStringLiteral("no history at %1").arg(location->describe());
        const QString id = parser.value(QStringLiteral("record"));
        // Without a store, findId is not called, and the error from the opening step is reported
        // instead.
        const std::optional<HistoryRecord> record = store ? store->findId(id, error) : std::nullopt;
        if (!record) {
            reportError(QStringLiteral("history: ") + error);
            return ExitFailure;
        }
        // The record may exist yet carry no image, or an image without a record; then there is
        // nothing to draw, and the exit status is 1.
        if (!record->image || !record->image->record) {
            reportError(
                QStringLiteral("history: record %1 holds no configuration").arg(record->id));
            return ExitFailure;
        }
        // Here the whole context comes from the record, including how, when, where and by whom it
        // was written or read.
        configuration = *record->image->record;
        context = SheetContextOf(*record);
    } else {
        // Exactly one positional argument was demanded in this case, so first() always has an
        // element.
        const QString file = parser.positionalArguments().first();
        const std::optional<RmnRecord> opened = openRecordOrReport(file);
        if (!opened)
            return ExitFailure;
        configuration = *opened;
        // The path is made absolute, so the sheet names the file whatever the working directory
        // was. Station and user are taken from MakeHistoryContext called with empty texts, once
        // for each.
        context.source = QFileInfo(file).absoluteFilePath();
        context.station = MakeHistoryContext(QString(), QString()).station;
        context.user = MakeHistoryContext(QString(), QString()).user;
    }
    // --label replaces the label from either source. It does so even when given as empty text,
    // since isSet is tested, not emptiness.
    if (parser.isSet(QStringLiteral("label")))
        context.label = parser.value(QStringLiteral("label"));
    // Only "lumet" or "sorvik" can reach here after the check above, so anything that is not
    // "sorvik" is Lumet.
    if (!model.isEmpty())
        context.model =
            model == QLatin1String("sorvik") ? QStringLiteral("Sorvik") : QStringLiteral("Lumet");
    context.madeAt = QDateTime::currentDateTime();
    const CommissioningSheet sheet = MakeCommissioningSheet(configuration, context);
    // The text is printed before saving, so it appears even when the save then fails.
    if (parser.isSet(QStringLiteral("text")))
        QTextStream(stdout) << CommissioningSheetText(sheet);
    const FileResult saved = SaveCommissioningSheet(output, sheet);
    if (!saved.ok) {
        reportError(saved.errorText);
        return ExitFailure;
    }
    QTextStream(stdout) << "Sheet saved to " << output << "\n";
    return ExitOk;
}

// Registers runSheet under the command name "sheet" with its one-line summary.
KNET7CTL_COMMAND("sheet", "make a unit's commissioning sheet (PDF) from a file or a record",
                 runSheet);

} // namespace
} // namespace knet7ctl
