/*
 * Turns what the technician typed in the history window into a HistoryQuery, checking each box and
 * giving either the query or the first error text. The other functions work on records a store
 * returned: the query for one unit's timeline, a record's detail lines, its short name, and the
 * lines comparing two records' configurations. Times are shown in local time, while the query
 * bounds are converted to UTC.
 */
#include "history/historysearch.h"

#include "profile/configdiff.h"

#include <QCoreApplication>

namespace knet7 {

namespace {

// A number 0..255 from a box; none when empty.
bool byteOf(const QString& text, const QString& name, int& value, QString& error) {
    // An empty box leaves value untouched, so the query field keeps its default.
    const QString t = text.trimmed();
    if (t.isEmpty())
        return true;
    bool ok = false;
    // toInt refuses text such as "12a" or "1.5". Text like "256" parses but falls outside 0..255
    // and is refused with the box's name.
    value = t.toInt(&ok);
    if (!ok || value < 0 || value > 255) {
        error = QCoreApplication::translate("HistorySearch", "%1: %2 is not a number from 0 to 255")
                    .arg(name, t);
        return false;
    }
    return true;
}

// Records hold UTC; this shows the same moment in the PC's time zone.
QString localTime(const QDateTime& t) {
    return t.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

} // namespace

// The first failing box ends the search with its error and no query. The address is checked before
// the system code, so "300" in both boxes names only the own address.
HistorySearch MakeHistorySearch(const HistorySearchFields& f) {
    HistoryQuery q;
    QString error;
    if (!byteOf(f.address, QCoreApplication::translate("HistorySearch", "Own address"),
                q.ownAddress, error) ||
        !byteOf(f.systemCode, QCoreApplication::translate("HistorySearch", "System code"),
                q.systemCode, error))
        return {std::nullopt, error};
    // A name that HistoryActionFromName does not know is refused, so a mistyped action never
    // widens the search to every action.
    if (!f.action.isEmpty()) {
        q.action = HistoryActionFromName(f.action);
        if (!q.action)
            return {std::nullopt,
                    QCoreApplication::translate("HistorySearch", "no action is called %1")
                        .arg(f.action)};
    }
    // Only checked when both days are given. Equal days are allowed and mean one whole day.
    if (f.from.isValid() && f.to.isValid() && f.to < f.from)
        return {std::nullopt,
                QCoreApplication::translate("HistorySearch", "the span ends before it begins")};
    // Days are taken as local days. From starts at local midnight, and to becomes the next local
    // midnight as an exclusive end. For example, from = to = May 20 searches May 20 00:00 up to
    // May 21 00:00 local time, both converted to UTC.
    if (f.from.isValid())
        q.since = QDateTime(f.from, QTime(0, 0)).toUTC();
    if (f.to.isValid())
        q.until = QDateTime(f.to.addDays(1), QTime(0, 0)).toUTC();
    q.label = f.label.trimmed();
    q.limit = f.limit;
    return {q, {}};
}

// The configuration's address is preferred over the one read, since it holds the unit after the
// operation. A record with neither address gets no timeline.
std::optional<HistoryQuery> UnitTimelineQuery(const HistoryRecord& r) {
    HistoryQuery q;
    if (r.image && r.image->ownAddress >= 0) {
        q.ownAddress = r.image->ownAddress;
        q.systemCode = r.image->systemCode;
    } else if (r.ownAddress >= 0) {
        q.ownAddress = r.ownAddress;
        q.systemCode = r.systemCode;
    } else {
        return std::nullopt;
    }
    return q;
}

// add skips empty values, so a caption appears only when the record holds something for it.
QStringList HistoryRecordDetails(const HistoryRecord& r) {
    QStringList lines;
    const auto add = [&lines](const QString& caption, const QString& value) {
        if (!value.isEmpty())
            lines << caption + QStringLiteral(": ") + value;
    };
    // The local time comes first, then HistoryTimeText of the same moment in parentheses.
    add(QCoreApplication::translate("HistorySearch", "Time"),
        localTime(r.time) + QStringLiteral(" (") + HistoryTimeText(r.time) + QLatin1Char(')'));
    add(QCoreApplication::translate("HistorySearch", "Action"), HistoryActionCaption(r.action));
    add(QCoreApplication::translate("HistorySearch", "Outcome"), HistoryOutcomeCaption(r.outcome));
    add(QCoreApplication::translate("HistorySearch", "Message"), r.message);
    add(QCoreApplication::translate("HistorySearch", "Summary"), r.summary);
    if (r.ownAddress >= 0)
        add(QCoreApplication::translate("HistorySearch", "Unit as read"),
            QCoreApplication::translate("HistorySearch", "own address %1, system code %2")
                .arg(r.ownAddress)
                .arg(r.systemCode));
    // Shown only when the configuration names another unit than the one read, for example after a
    // write that changed the own address.
    if (r.image && r.image->ownAddress >= 0 &&
        (r.image->ownAddress != r.ownAddress || r.image->systemCode != r.systemCode))
        add(QCoreApplication::translate("HistorySearch", "Configuration's unit"),
            QCoreApplication::translate("HistorySearch", "own address %1, system code %2")
                .arg(r.image->ownAddress)
                .arg(r.image->systemCode));
    add(QCoreApplication::translate("HistorySearch", "Label"), r.label);
    add(QCoreApplication::translate("HistorySearch", "Model"), r.model);
    add(QCoreApplication::translate("HistorySearch", "Port"), r.port);
    add(QCoreApplication::translate("HistorySearch", "Port's stable name"), r.portStableName);
    add(QCoreApplication::translate("HistorySearch", "Station"), r.station);
    add(QCoreApplication::translate("HistorySearch", "User"), r.user);
    // trimmed() removes the joining space when the program or its version is empty.
    add(QCoreApplication::translate("HistorySearch", "Program"),
        (r.program + QLatin1Char(' ') + r.programVersion).trimmed());
    add(QCoreApplication::translate("HistorySearch", "Batch run"), r.run);
    // 0 means none for the row and the unit in the run, as in the store's columns, so the line is
    // left out.
    if (r.row > 0)
        add(QCoreApplication::translate("HistorySearch", "Row"), QString::number(r.row));
    if (r.runUnit > 0)
        add(QCoreApplication::translate("HistorySearch", "Unit in the run"),
            QString::number(r.runUnit));
    if (r.image)
        add(QStringLiteral("SHA-256"),
            QCoreApplication::translate("HistorySearch", "%1 (AES key %2)")
                .arg(r.image->sha256, HistoryKeyCaption(r.image->key)));
    if (r.previous)
        add(QCoreApplication::translate("HistorySearch", "SHA-256 before"),
            QCoreApplication::translate("HistorySearch", "%1 (AES key %2)")
                .arg(r.previous->sha256, HistoryKeyCaption(r.previous->key)));
    add(QCoreApplication::translate("HistorySearch", "Record"), r.id);
    return lines;
}

QString HistoryRecordName(const HistoryRecord& r) {
    // Only the first 8 characters of the id are shown, the shortest prefix the store's findId
    // accepts.
    return QCoreApplication::translate("HistorySearch", "record %1 of %2 (%3, %4)")
        .arg(r.id.left(8), r.time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")),
             HistoryActionCaption(r.action), HistoryOutcomeCaption(r.outcome));
}

// Both records need a decoded configuration. Otherwise only the heading and one sentence come
// back.
QStringList RecordComparisonLines(const HistoryRecord& a, const HistoryRecord& b) {
    QStringList lines{
        QCoreApplication::translate("HistorySearch", "From %1").arg(HistoryRecordName(a)),
        QCoreApplication::translate("HistorySearch", "to %1:").arg(HistoryRecordName(b))};
    if (!a.image || !a.image->record || !b.image || !b.image->record) {
        lines << QCoreApplication::translate(
            "HistorySearch", "A record without a configuration cannot be compared.");
        return lines;
    }
    const QList<ConfigDifference> differences =
        CompareConfigurations(*a.image->record, *b.image->record);
    // An empty difference list means the two configurations are identical.
    if (differences.isEmpty()) {
        lines << QCoreApplication::translate("HistorySearch",
                                             "The two hold the same configuration.");
        return lines;
    }
    lines << DifferenceLines(differences);
    // A key the history did not keep reads as "not set": say why it may differ.
    if ((a.image->key == HistoryKey::SetNotStored) != (b.image->key == HistoryKey::SetNotStored))
        lines << QCoreApplication::translate(
            "HistorySearch", "(one of the two keys was not stored: the AES Key line compares a "
                             "stored key with none)");
    return lines;
}

} // namespace knet7
