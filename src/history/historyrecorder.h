#pragma once
// The one way records reach the history: the window and knet7ctl hand every record to a
// recorder when an operation on a unit (or a batch unit) has ended, and go on at once.
// The recorder writes on a thread of its own, so no record is ever written between a
// frame and its answer on any port, and a store that is slow or gone holds up nothing.
//
// Nothing is lost on the way: a record the shared store cannot take is kept in the local
// file (the technician is told once: "history: the shared store ... cannot be reached:
// ...; kept on this PC") and sent when the shared store answers again, at the next record
// or the next start; its id makes sure it is kept there once. A record the local file
// cannot take either (a full disk) is tried again with the next record and, if it still
// cannot be kept when the program ends, named in a notice. The end of the program
// (destruction, or flush()) waits until every record given has been written.

#include "history/historylocation.h"
#include "history/historyrecord.h"

#include <QObject>
#include <QString>

#include <memory>

namespace knet7 {

class HistoryRecorder : public QObject {
    Q_OBJECT
public:
    explicit HistoryRecorder(const HistoryLocation& location, QObject* parent = nullptr);
    // Writes what is still queued, then ends the thread.
    ~HistoryRecorder() override;

    // False when the history is off: records are dropped.
    bool isOn() const { return location_.kind != HistoryLocation::Kind::Off; }
    const HistoryLocation& location() const { return location_; }
    // Another store from now on: what was given so far is written where it was meant to
    // go first.
    void setLocation(const HistoryLocation& location);
    // The technician's choice to keep AES keys in the stored configurations; without it
    // every key is masked before the record leaves the caller's thread.
    void setKeepKeys(bool keep) { keepKeys_ = keep; }
    bool keepsKeys() const { return keepKeys_; }

    // Gives a record to the history: an id and the time are made here when it has none,
    // keys are masked unless kept. Returns at once.
    void record(HistoryRecord record);
    // Waits until every record given so far is written, kept or given up, and delivers
    // the notices that came meanwhile.
    void flush();

Q_SIGNALS:
    // A text the technician must see, once: "history: the shared store
    // postgresql://... cannot be reached: ...; kept on this PC".
    void notice(const QString& text);
    // A record was written (`shared`: into the shared store; else into the local file,
    // as the store or to wait for the shared one).
    void recorded(const knet7::HistoryRecord& record, bool shared);

private:
    class Worker;
    HistoryLocation location_;
    bool keepKeys_ = false;
    std::unique_ptr<Worker> worker_;
};

} // namespace knet7
