/*
 * Keeps the error line's history as a bounded list. add stores a non-empty text with its time and
 * tone and signals it. line formats one entry, and text joins all entries after a note of how many
 * were dropped at the cap.
 */
#include "shell/messagelog.h"

#include <QCoreApplication>

namespace knet7 {

MessageLog::MessageLog(QObject* parent) : QObject(parent) {}

void MessageLog::add(const QString& text, MessageTone tone, const QDateTime& when) {
    // An empty text is not stored, not signalled and not counted.
    if (text.isEmpty())
        return;
    // At the cap the oldest entry goes before the new one is appended. The list never grows past
    // kMaxEntries, and dropped_ counts each loss.
    if (entries_.size() >= kMaxEntries) {
        entries_.removeFirst();
        ++dropped_;
    }
    entries_.append({when, text, tone});
    Q_EMIT added(entries_.last());
}

QString MessageLog::line(const LoggedMessage& entry) {
    QString mark;
    switch (entry.tone) {
    case MessageTone::Failure:
        mark = QCoreApplication::translate("MessageLog", "FAILED");
        break;
    case MessageTone::Success:
        mark = QCoreApplication::translate("MessageLog", "OK");
        break;
    case MessageTone::Information:
        mark = QCoreApplication::translate("MessageLog", "NOTE");
        break;
    case MessageTone::Progress:
        break;
    }
    // A Progress entry's blank mark still takes 8 columns, so texts start in the same column. A
    // longer translated mark is not cut.
    return entry.when.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) + QStringLiteral("  ") +
           mark.leftJustified(8) + entry.text;
}

QString MessageLog::text() const {
    QStringList lines;
    if (dropped_ > 0)
        lines << QCoreApplication::translate("MessageLog",
                                             "(%1 earlier messages are no longer kept)")
                     .arg(dropped_);
    for (const LoggedMessage& e : entries_)
        lines << line(e);
    return lines.join(QLatin1Char('\n'));
}

} // namespace knet7
