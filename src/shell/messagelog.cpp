#include "shell/messagelog.h"

namespace knet7 {

MessageLog::MessageLog(QObject* parent) : QObject(parent) {}

void MessageLog::add(const QString& text, MessageTone tone, const QDateTime& when) {
    if (text.isEmpty())
        return;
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
        mark = QStringLiteral("FAILED  ");
        break;
    case MessageTone::Success:
        mark = QStringLiteral("OK      ");
        break;
    case MessageTone::Information:
        mark = QStringLiteral("NOTE    ");
        break;
    case MessageTone::Progress:
        mark = QStringLiteral("        ");
        break;
    }
    return entry.when.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) + QStringLiteral("  ") +
           mark + entry.text;
}

QString MessageLog::text() const {
    QStringList lines;
    if (dropped_ > 0)
        lines << QStringLiteral("(%1 earlier messages are no longer kept)").arg(dropped_);
    for (const LoggedMessage& e : entries_)
        lines << line(e);
    return lines.join(QLatin1Char('\n'));
}

} // namespace knet7
