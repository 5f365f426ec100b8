#pragma once
// The history of the error line: every text it has shown since the program started, with
// the time it appeared and whether it told of a success, a failure or work in progress.

#include "shell/messagetone.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

namespace knet7 {

struct LoggedMessage {
    QDateTime when;
    QString text;
    MessageTone tone = MessageTone::Failure;
};

class MessageLog : public QObject {
    Q_OBJECT
public:
    // The oldest texts give way beyond this many (a link test left running for days).
    static constexpr int kMaxEntries = 10000;

    explicit MessageLog(QObject* parent = nullptr);

    void add(const QString& text, MessageTone tone,
             const QDateTime& when = QDateTime::currentDateTime());
    const QList<LoggedMessage>& entries() const { return entries_; }
    // Texts that gave way to newer ones.
    int dropped() const { return dropped_; }

    // One entry as the Messages window lists it: "yyyy-MM-dd hh:mm:ss  text", with
    // "FAILED", "OK" or "NOTE" before the text of a failure, a success or an information.
    static QString line(const LoggedMessage& entry);
    // Every entry, one line each, oldest first.
    QString text() const;

Q_SIGNALS:
    void added(const knet7::LoggedMessage& entry);

private:
    QList<LoggedMessage> entries_;
    int dropped_ = 0;
};

} // namespace knet7
