#include "history/historysearch.h"

#include "profile/configdiff.h"

namespace knet7 {

namespace {

// A number 0..255 from a box; none when empty.
bool byteOf(const QString& text, const QString& name, int& value, QString& error) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return true;
    bool ok = false;
    value = t.toInt(&ok);
    if (!ok || value < 0 || value > 255) {
        error = QStringLiteral("%1: %2 is not a number from 0 to 255").arg(name, t);
        return false;
    }
    return true;
}

QString localTime(const QDateTime& t) {
    return t.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

} // namespace

HistorySearch MakeHistorySearch(const HistorySearchFields& f) {
    HistoryQuery q;
    QString error;
    if (!byteOf(f.address, QStringLiteral("Own address"), q.ownAddress, error) ||
        !byteOf(f.systemCode, QStringLiteral("System code"), q.systemCode, error))
        return {std::nullopt, error};
    if (!f.action.isEmpty()) {
        q.action = HistoryActionFromName(f.action);
        if (!q.action)
            return {std::nullopt, QStringLiteral("no action is called ") + f.action};
    }
    if (f.from.isValid() && f.to.isValid() && f.to < f.from)
        return {std::nullopt, QStringLiteral("the span ends before it begins")};
    if (f.from.isValid())
        q.since = QDateTime(f.from, QTime(0, 0)).toUTC();
    if (f.to.isValid())
        q.until = QDateTime(f.to.addDays(1), QTime(0, 0)).toUTC();
    q.label = f.label.trimmed();
    q.limit = f.limit;
    return {q, {}};
}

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

QStringList HistoryRecordDetails(const HistoryRecord& r) {
    QStringList lines;
    const auto add = [&lines](const QString& caption, const QString& value) {
        if (!value.isEmpty())
            lines << caption + QStringLiteral(": ") + value;
    };
    add(QStringLiteral("Time"),
        localTime(r.time) + QStringLiteral(" (") + HistoryTimeText(r.time) + QLatin1Char(')'));
    add(QStringLiteral("Action"), HistoryActionName(r.action));
    add(QStringLiteral("Outcome"), r.outcome);
    add(QStringLiteral("Message"), r.message);
    add(QStringLiteral("Summary"), r.summary);
    if (r.ownAddress >= 0)
        add(QStringLiteral("Unit as read"),
            QStringLiteral("own address %1, system code %2").arg(r.ownAddress).arg(r.systemCode));
    if (r.image && r.image->ownAddress >= 0 &&
        (r.image->ownAddress != r.ownAddress || r.image->systemCode != r.systemCode))
        add(QStringLiteral("Configuration's unit"), QStringLiteral("own address %1, system code %2")
                                                        .arg(r.image->ownAddress)
                                                        .arg(r.image->systemCode));
    add(QStringLiteral("Label"), r.label);
    add(QStringLiteral("Model"), r.model);
    add(QStringLiteral("Port"), r.port);
    add(QStringLiteral("Port's stable name"), r.portStableName);
    add(QStringLiteral("Station"), r.station);
    add(QStringLiteral("User"), r.user);
    add(QStringLiteral("Program"), (r.program + QLatin1Char(' ') + r.programVersion).trimmed());
    add(QStringLiteral("Batch run"), r.run);
    if (r.row > 0)
        add(QStringLiteral("Row"), QString::number(r.row));
    if (r.runUnit > 0)
        add(QStringLiteral("Unit in the run"), QString::number(r.runUnit));
    if (r.image)
        add(QStringLiteral("SHA-256"), r.image->sha256 + QStringLiteral(" (AES key ") +
                                           HistoryKeyText(r.image->key) + QLatin1Char(')'));
    if (r.previous)
        add(QStringLiteral("SHA-256 before"), r.previous->sha256 + QStringLiteral(" (AES key ") +
                                                  HistoryKeyText(r.previous->key) +
                                                  QLatin1Char(')'));
    add(QStringLiteral("Record"), r.id);
    return lines;
}

QString HistoryRecordName(const HistoryRecord& r) {
    return QStringLiteral("record %1 of %2 (%3, %4)")
        .arg(r.id.left(8), r.time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")),
             HistoryActionName(r.action), r.outcome);
}

QStringList RecordComparisonLines(const HistoryRecord& a, const HistoryRecord& b) {
    QStringList lines{QStringLiteral("From %1").arg(HistoryRecordName(a)),
                      QStringLiteral("to %1:").arg(HistoryRecordName(b))};
    if (!a.image || !a.image->record || !b.image || !b.image->record) {
        lines << QStringLiteral("A record without a configuration cannot be compared.");
        return lines;
    }
    const QList<ConfigDifference> differences =
        CompareConfigurations(*a.image->record, *b.image->record);
    if (differences.isEmpty()) {
        lines << QStringLiteral("The two hold the same configuration.");
        return lines;
    }
    lines << DifferenceLines(differences);
    // A key the history did not keep reads as "not set": say why it may differ.
    if ((a.image->key == HistoryKey::SetNotStored) != (b.image->key == HistoryKey::SetNotStored))
        lines << QStringLiteral("(one of the two keys was not stored: the AES Key line "
                                "compares a stored key with none)");
    return lines;
}

} // namespace knet7
