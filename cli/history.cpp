// knet7ctl history: the records of the operations on units, newest first, with filters;
// --image writes the configuration a record holds as a .rmn file.

#include "command.h"
#include "commandhistory.h"
#include "files/rmnfile.h"
#include "history/historystore.h"
#include "rmnview.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTextStream>

using namespace knet7;

namespace knet7ctl {
namespace {

// The help text of the command, kept as a plain char array and turned into a QString with
// fromLatin1 when the parser is built.
const char kDescription[] =
    "Lists the records of the operations on units (read, write, verify, batch, linktest, "
    "diag, counter), newest first: time (UTC), the first 8 characters of the record's id, "
    "action, outcome, the unit as read (SYSTEM:ADDRESS), its label, port, station and user, "
    "the batch run and row, the message shown, the summary of a link test or diagnostic, "
    "and whether the configuration held an AES key. Each record keeps the configuration "
    "involved (and the one before a write) with its SHA-256: over bytes 13 to 2891 of the "
    ".rmn record (parameter block and routing table) with the AES key's bytes as 0. Keys "
    "are not stored unless the operation was run with --history-keeps-keys.\n"
    "The records are read from the store KNET7_HISTORY or --history names (a PostgreSQL "
    "URL or an SQLite file), else from ~/.local/share/knet7-configurator/history.sqlite. "
    "Records this PC kept while the shared store could not be reached are sent to it "
    "first.\n"
    "--image ID -o FILE.rmn writes the configuration a record holds (ID: the record's id, "
    "or its first 8 characters or more); --previous takes the one the unit held before a "
    "write.\n"
    "Exit status: 0 when listed or written, 1 when the store or the record cannot be used, "
    "2 for a wrong command line.";

// A time the technician gives: a date (the day's start, or with --until the day's end),
// a date and time (local unless it names its zone).
std::optional<QDateTime> timeOf(const QString& text, bool dayEnd) {
    // A bare YYYY-MM-DD is handled apart from a full time so that --until can take the end of the
    // day.
    static const QRegularExpression dateOnly(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    if (dateOnly.match(text).hasMatch()) {
        const QDate date = QDate::fromString(text, Qt::ISODate);
        if (!date.isValid())
            return std::nullopt;
        // The day boundary is local midnight converted to UTC: a date D gives D at 00:00, and with
        // dayEnd the following day at 00:00, so --until D covers all of D.
        return QDateTime(dayEnd ? date.addDays(1) : date, QTime(0, 0)).toUTC();
    }
    // Any other text must be an ISO date-time; Qt reads one without an offset as local time, and Z
    // or an offset as that zone, before the conversion to UTC.
    const QDateTime time = QDateTime::fromString(text, Qt::ISODate);
    if (!time.isValid())
        return std::nullopt;
    return time.toUTC();
}

// The store, with what this PC kept for it sent first. Null with the reason on stderr.
std::unique_ptr<HistoryStore> openForReading(const HistoryLocation& location, bool& empty) {
    // `empty` is true only for a local store whose file does not exist yet: nothing was recorded,
    // which the caller treats as an empty history rather than an error.
    empty = false;
    QString error;
    std::unique_ptr<HistoryStore> local;
    // The local file is opened even for a shared store because it holds records kept while the
    // shared store was out of reach; for a shared store a local file that fails to open is passed
    // over silently.
    if (QFile::exists(location.sqlitePath)) {
        local = HistoryStore::openLocal(location.sqlitePath, error);
        // A local file that exists but cannot be opened is an error only when it is the store
        // being read.
        if (!local && location.kind == HistoryLocation::Kind::Local) {
            reportError(QStringLiteral("history: ") + error);
            return nullptr;
        }
    }
    if (location.kind == HistoryLocation::Kind::Local) {
        empty = !local;
        return local;
    }
    std::unique_ptr<HistoryStore> shared = HistoryStore::open(location, error);
    // The count is of records kept locally for this URL only, zero when no local file was opened.
    const int waiting = local ? local->keptCount(location.url) : 0;
    // An unreachable shared store fails the command, with the number of records still waiting on
    // this PC added so they are known to be kept.
    if (!shared) {
        reportError(QStringLiteral("history: the shared store %1 cannot be reached: %2")
                        .arg(location.url, error));
        if (waiting > 0)
            reportError(QStringLiteral("history: %1 record(s) wait on this PC to be sent to it")
                            .arg(waiting));
        return nullptr;
    }
    if (waiting > 0) {
        // A partial send is not fatal: what was sent is reported, the error if any is reported
        // too, and the shared store is still returned for reading.
        const int sent = SendKeptRecords(*local, *shared, location.url, error);
        if (sent > 0)
            reportError(QStringLiteral("history: %1 record(s) kept on this PC sent to %2")
                            .arg(sent)
                            .arg(location.url));
        if (!error.isEmpty())
            reportError(QStringLiteral("history: the records kept on this PC could not all be "
                                       "sent: ") +
                        error);
    }
    return shared;
}

// A null store comes from an empty local history, so it is reported as no record having the id
// rather than as a store error.
int writeImage(HistoryStore* store, const QString& id, bool previous, const QString& output) {
    QString error;
    const std::optional<HistoryRecord> found = store ? store->findId(id, error) : std::nullopt;
    if (!found) {
        reportError(QStringLiteral("history: ") +
                    (store ? error : QStringLiteral("no record has the id %1").arg(id)));
        return ExitFailure;
    }
    // --previous reads the configuration held before a write; either image may be absent, or
    // present without a record.
    const std::optional<HistoryImage>& image = previous ? found->previous : found->image;
    if (!image || !image->record) {
        reportError(QStringLiteral("history: record %1 holds no %2configuration")
                        .arg(found->id, previous ? QStringLiteral("earlier ") : QString()));
        return ExitFailure;
    }
    // The stored SHA-256 is recomputed over the record before saving, so a configuration that does
    // not match its hash is never written to disk.
    if (ConfigurationSha256(*image->record) != image->sha256) {
        reportError(QStringLiteral("history: the configuration of record %1 does not match its "
                                   "SHA-256 %2: not written")
                        .arg(found->id, image->sha256));
        return ExitFailure;
    }
    const RmnSaveResult saved = SaveRmnFile(output, *image->record);
    if (!saved.ok) {
        reportFileError(output, saved.errorText);
        return ExitFailure;
    }
    QTextStream(stdout) << "Configuration of record " << found->id << " (sha256 " << image->sha256
                        << ") saved to " << output << "\n";
    // The file is written and the status stays 0 even when the key was set but not stored; the
    // warning says the saved file holds no key.
    if (image->key == HistoryKey::SetNotStored)
        reportError(QStringLiteral("the unit's AES key was not stored (key %1): %2 holds no key")
                        .arg(HistoryKeyText(image->key), output));
    return ExitOk;
}

// Parses and checks every filter first, then opens the store and either writes one record's image
// or lists the matching records as lines, CSV or JSON. Usage mistakes give 2 and store or record
// problems give 1.
int runHistory(const QStringList& args) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromLatin1(kDescription));
    // This command declares --history itself instead of calling addHistoryOptions, since it only
    // reads and --history-keeps-keys has no use here.
    parser.addOption({QStringLiteral("history"),
                      QStringLiteral("The store: a PostgreSQL URL (no password) or an SQLite "
                                     "file. Default: KNET7_HISTORY, else the file in "
                                     "~/.local/share/knet7-configurator."),
                      QStringLiteral("URL")});
    parser.addOption({QStringLiteral("unit"),
                      QStringLiteral("The unit's own address, or SYSTEM:ADDRESS, as read or as "
                                     "its configuration held it afterwards."),
                      QStringLiteral("ADDRESS")});
    parser.addOption({QStringLiteral("label"), QStringLiteral("A part of the unit's label."),
                      QStringLiteral("TEXT")});
    parser.addOption({QStringLiteral("since"),
                      QStringLiteral("From this date (YYYY-MM-DD) or time (YYYY-MM-DDTHH:MM, "
                                     "local unless it ends in Z or an offset)."),
                      QStringLiteral("TIME")});
    parser.addOption({QStringLiteral("until"),
                      QStringLiteral("Up to this time, or to the end of this date."),
                      QStringLiteral("TIME")});
    parser.addOption({QStringLiteral("action"),
                      QStringLiteral("read, write, verify, batch, linktest, diag or counter."),
                      QStringLiteral("ACTION")});
    parser.addOption({QStringLiteral("outcome"),
                      QStringLiteral("success, failed, differs, interrupted or skipped."),
                      QStringLiteral("OUTCOME")});
    parser.addOption({QStringLiteral("sha256"),
                      QStringLiteral("Records of this configuration (before or after)."),
                      QStringLiteral("HEX")});
    parser.addOption({QStringLiteral("limit"), QStringLiteral("At most N records (newest)."),
                      QStringLiteral("N")});
    parser.addOption({QStringLiteral("csv"), QStringLiteral("Print CSV (a header line first).")});
    parser.addOption({QStringLiteral("json"),
                      QStringLiteral("Print a JSON array of records: id, time, station, user, "
                                     "program, version, port, action, outcome, message, unit "
                                     "{OwnAddress, SystemCode, Model, Label}, run and row where "
                                     "there are, summary, sha256, key.")});
    parser.addOption({QStringLiteral("image"),
                      QStringLiteral("Write the configuration of record ID to -o FILE.rmn."),
                      QStringLiteral("ID")});
    parser.addOption({QStringLiteral("previous"),
                      QStringLiteral("With --image: the configuration the unit held before.")});
    parser.addOption({{QStringLiteral("o"), QStringLiteral("output")},
                      QStringLiteral("The .rmn file --image writes."),
                      QStringLiteral("FILE")});
    if (const std::optional<int> status = parseCommandLine(parser, args, 0))
        return *status;
    const auto usage = [&](const QString& text) {
        return reportUsageError(parser, QStringLiteral("history"), text);
    };

    HistoryQuery query;
    if (parser.isSet(QStringLiteral("unit"))) {
        // Accepts one to three digits, optionally after SYSTEM and a colon: "12:34" gives system
        // 12 and address 34, "34" gives the address alone, "300" and "1:256" fail the 255 range
        // check, and "1234" fails the pattern.
        static const QRegularExpression form(QStringLiteral("^(?:(\\d{1,3}):)?(\\d{1,3})$"));
        const QRegularExpressionMatch m =
            form.match(parser.value(QStringLiteral("unit")).trimmed());
        if (!m.hasMatch() || m.captured(2).toInt() > 255 ||
            (m.hasCaptured(1) && m.captured(1).toInt() > 255))
            return usage(QStringLiteral("--unit takes ADDRESS or SYSTEM:ADDRESS (0..255 each)"));
        query.ownAddress = m.captured(2).toInt();
        if (m.hasCaptured(1))
            query.systemCode = m.captured(1).toInt();
    }
    query.label = parser.value(QStringLiteral("label"));
    // Both bounds share one loop; the flag tells timeOf whether a bare date means the day's start
    // for --since or its end for --until, and picks the query field written.
    for (const auto& [name, end] : {std::pair{"since", false}, std::pair{"until", true}}) {
        if (!parser.isSet(QString::fromLatin1(name)))
            continue;
        const std::optional<QDateTime> t = timeOf(parser.value(QString::fromLatin1(name)), end);
        if (!t)
            return usage(QStringLiteral("--%1 takes YYYY-MM-DD or YYYY-MM-DDTHH:MM[:SS]")
                             .arg(QString::fromLatin1(name)));
        (end ? query.until : query.since) = *t;
    }
    if (parser.isSet(QStringLiteral("action"))) {
        // An unknown action name gives no value, and that is what makes it a usage error.
        query.action = HistoryActionFromName(parser.value(QStringLiteral("action")));
        if (!query.action)
            return usage(QStringLiteral("--action takes read, write, verify, batch, linktest, "
                                        "diag or counter"));
    }
    if (parser.isSet(QStringLiteral("outcome"))) {
        query.outcome = parser.value(QStringLiteral("outcome"));
        // The outcome is checked against the list HistoryOutcomes gives, and the same list is
        // joined into the error text.
        if (!HistoryOutcomes().contains(query.outcome))
            return usage(QStringLiteral("--outcome takes ") +
                         HistoryOutcomes().join(QStringLiteral(", ")));
    }
    query.sha256 = parser.value(QStringLiteral("sha256"));
    if (parser.isSet(QStringLiteral("limit"))) {
        bool ok = false;
        query.limit = parser.value(QStringLiteral("limit")).toInt(&ok);
        // The limit must parse as an integer of at least 1; zero, negatives and non-numbers are
        // usage errors.
        if (!ok || query.limit < 1)
            return usage(QStringLiteral("--limit takes a number of records"));
    }
    const bool csv = parser.isSet(QStringLiteral("csv"));
    const bool json = parser.isSet(QStringLiteral("json"));
    if (csv && json)
        return usage(QStringLiteral("--csv and --json exclude each other"));
    const QString imageId = parser.value(QStringLiteral("image"));
    const QString output = parser.value(QStringLiteral("output"));
    // --image and -o must come together; --previous alone is also refused because it only has
    // meaning with --image.
    if (!imageId.isEmpty() && output.isEmpty())
        return usage(QStringLiteral("--image needs -o FILE.rmn"));
    if (imageId.isEmpty() && (!output.isEmpty() || parser.isSet(QStringLiteral("previous"))))
        return usage(QStringLiteral("-o and --previous go with --image"));

    const std::optional<HistoryLocation> location = historyLocationOf(parser);
    if (!location)
        return ExitUsage;
    // With the history switched off there is nothing to read, so listing fails instead of printing
    // an empty list.
    if (location->kind == HistoryLocation::Kind::Off) {
        reportError(QStringLiteral("history: the history is off (KNET7_HISTORY=off): nothing "
                                   "is recorded or listed"));
        return ExitFailure;
    }
    bool empty = false;
    std::unique_ptr<HistoryStore> store = openForReading(*location, empty);
    // A null store is fatal unless `empty` says there is simply no local file yet; in that case
    // the listing is empty and writeImage reports the id as not found.
    if (!store && !empty)
        return ExitFailure;
    if (!imageId.isEmpty())
        return writeImage(store.get(), imageId, parser.isSet(QStringLiteral("previous")), output);

    QList<HistoryRecord> records;
    if (store) {
        QString error;
        records = store->find(query, error);
        if (!error.isEmpty()) {
            reportError(QStringLiteral("history: ") + error);
            return ExitFailure;
        }
    }
    QTextStream out(stdout);
    if (json) {
        QJsonArray array;
        for (const HistoryRecord& r : records)
            array.append(HistoryRecordJson(r));
        out << QJsonDocument(array).toJson(QJsonDocument::Indented);
    } else if (csv) {
        // The CSV bytes bypass the text stream: stdout is flushed, then the bytes are written
        // through a QFile opened on stdout unchanged.
        out.flush();
        QFile file;
        file.open(stdout, QIODevice::WriteOnly);
        file.write(HistoryCsv(records));
    } else {
        // Plain mode prints one HistoryLine per record in the order find returned them, and
        // nothing when no record matches.
        for (const HistoryRecord& r : records)
            out << HistoryLine(r) << "\n";
    }
    return ExitOk;
}

KNET7CTL_COMMAND("history",
                 "list the records of operations on units, or restore one's "
                 "configuration",
                 runHistory);

} // namespace
} // namespace knet7ctl
