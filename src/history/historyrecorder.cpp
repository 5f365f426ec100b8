/*
 * Queues history records on the caller's thread and writes them on one worker thread, which opens
 * the local SQLite file or the shared store and reports back through queued calls to the
 * recorder's signals. record() fills in the id and time, masks keys unless told to keep them, and
 * hands the record to Worker::give. The worker's loop takes the whole queue under the mutex,
 * writes each record outside the lock, and wakes waitIdle() callers once nothing is left. A record
 * the shared store refuses goes to the local outbox, and a record the local file refuses too waits
 * in memory and is retried before each later record. Destroying or replacing the worker ends the
 * thread only after its queue is empty.
 */
#include "history/historyrecorder.h"

#include "history/historystore.h"

#include <QCoreApplication>
#include <QFile>
#include <QThread>

#include <condition_variable>
#include <deque>
#include <mutex>

namespace knet7 {

// The thread that writes. It owns the connections (a connection is used by the thread
// that opened it only) and talks back through the recorder's queued signals.
class HistoryRecorder::Worker {
public:
    // The thread starts last, after owner_ and location_ are set, because run() reads both from
    // its first step.
    Worker(HistoryRecorder& owner, const HistoryLocation& location)
        : owner_(&owner), location_(location) {
        thread_.reset(QThread::create([this] { run(); }));
        thread_->setObjectName(QStringLiteral("history"));
        thread_->start();
    }
    // stopping_ is set under the mutex and only then is the thread woken. run() leaves its loop
    // only when the queue is empty, so every record given before destruction is still written.
    // wait() then blocks until the closing notice is posted and both stores are closed.
    ~Worker() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        thread_->wait();
    }

    // Runs on the caller's thread. The record is moved into the queue under the lock, and the
    // worker is woken after the lock is released.
    void give(HistoryRecord record) {
        {
            std::lock_guard lock(mutex_);
            queue_.push_back(std::move(record));
        }
        wake_.notify_all();
    }

    // Returns when the queue is empty and no batch is being written. working_ covers the batch
    // that run() has already swapped out of the queue, which an empty queue alone would not show.
    void waitIdle() {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [this] { return queue_.empty() && !working_; });
    }

private:
    // Each turn swaps the whole queue out under the lock, so the writes run without holding it and
    // give() never waits on a slow store.
    void run() {
        if (location_.kind == HistoryLocation::Kind::Shared)
            sendKept(); // what an earlier run kept on this PC, at the start
        for (;;) {
            std::deque<HistoryRecord> taken;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
                // The queue is empty here only when stopping_ is set. idle_ is notified so that a
                // waitIdle() caller is not left waiting after the thread ends.
                if (queue_.empty()) {
                    idle_.notify_all();
                    break;
                }
                taken.swap(queue_);
                working_ = true;
            }
            for (HistoryRecord& r : taken)
                write(r);
            {
                std::lock_guard lock(mutex_);
                working_ = false;
            }
            idle_.notify_all();
        }
        // Records that neither store took are only named in this closing notice, with the last
        // local error. Both stores are then closed on this thread, which opened them.
        if (!unsaved_.empty())
            say(QCoreApplication::translate("HistoryRecorder",
                                            "history: %1 record(s) could not be kept: %2")
                    .arg(unsaved_.size())
                    .arg(unsavedReason_));
        local_.reset();
        shared_.reset();
    }

    void write(const HistoryRecord& r) {
        // Records the local file could not take before go first, in order.
        retryUnsaved();
        // In local mode a record joins the unsaved list while older ones still wait there, so the
        // order is kept. For example, if two records remain after retryUnsaved fails, the third is
        // queued behind them.
        if (location_.kind == HistoryLocation::Kind::Local) {
            if (!unsaved_.empty() || !addLocal(r))
                unsave(r);
            else
                announce(r, false);
            return;
        }
        // The shared store, with what waits for it first.
        QString error;
        // Opens the connection if needed, sends what the outbox holds for this store, then adds
        // the record. A failure at any step drops the connection, so the next record opens a new
        // one.
        if (openShared(error) && sendKept() && shared_->add(r, error)) {
            announce(r, true);
            return;
        }
        // A failure in openShared or sendKept leaves its reason in sharedError_ rather than in
        // this error.
        if (error.isEmpty())
            error = sharedError_;
        shared_.reset();
        // The unreachable notice is given once per worker. A new location makes a new worker, and
        // so the notice can be given again.
        if (!unreachableSaid_) {
            unreachableSaid_ = true;
            say(QCoreApplication::translate("HistoryRecorder",
                                            "history: the shared store %1 cannot be "
                                            "reached: %2; kept on this PC")
                    .arg(location_.url, error));
        }
        // The record waits in the outbox under location_.url until sendKept moves it.
        if (!unsaved_.empty() || !keepLocal(r))
            unsave(r);
        else
            announce(r, false);
    }

    // Opened lazily; localError drops the store so that the next call opens it anew.
    bool openLocal(QString& error) {
        if (!local_)
            local_ = HistoryStore::openLocal(location_.sqlitePath, error);
        return local_ != nullptr;
    }

    bool addLocal(const HistoryRecord& r) {
        QString error;
        if (openLocal(error) && local_->add(r, error))
            return true;
        localError(error);
        return false;
    }

    // Tags the record with location_.url, so that keptCount and sendKept find it for that shared
    // store only.
    bool keepLocal(const HistoryRecord& r) {
        QString error;
        if (openLocal(error) && local_->keep(r, location_.url, error))
            return true;
        localError(error);
        return false;
    }

    void localError(const QString& error) {
        unsavedReason_ = error;
        // A file that failed (a full disk) is opened anew for the next try.
        local_.reset();
        // Only the first failure of this worker is told. Later failures only update unsavedReason_
        // for the closing notice.
        if (!localFailureSaid_) {
            localFailureSaid_ = true;
            say(QCoreApplication::translate("HistoryRecorder",
                                            "history: the record cannot be kept in "
                                            "%1: %2; tried again with the next record")
                    .arg(location_.sqlitePath, error));
        }
    }

    void unsave(const HistoryRecord& r) { unsaved_.push_back(r); }

    // Works from the front of the list and stops at the first record that still fails, so no later
    // record is written ahead of it.
    void retryUnsaved() {
        while (!unsaved_.empty()) {
            const HistoryRecord& r = unsaved_.front();
            bool done = false;
            if (location_.kind == HistoryLocation::Kind::Local) {
                done = addLocal(r);
            } else {
                QString error;
                if (openShared(error) && shared_->add(r, error))
                    done = true;
                else {
                    shared_.reset();
                    done = keepLocal(r);
                }
            }
            if (!done)
                return;
            announce(r, false);
            unsaved_.pop_front();
        }
    }

    // Reuses an open connection. On failure the reason is also kept in sharedError_ for callers
    // whose own error text stays empty.
    bool openShared(QString& error) {
        if (!shared_)
            shared_ = HistoryStore::open(location_, error);
        if (!shared_)
            sharedError_ = error;
        return shared_ != nullptr;
    }

    // Sends what the local file keeps for the shared store; false when the shared store
    // failed on the way (what is left stays kept).
    bool sendKept() {
        QString error;
        // No open store and no file means nothing was ever kept, so the shared store is not even
        // opened here.
        if (!local_ && !QFile::exists(location_.sqlitePath))
            return true; // nothing was ever kept here
        if (!openLocal(error))
            return true; // nothing to send that could be read; the record goes on
        // keptCount also gives 0 when its query fails, so an unreadable outbox does not hold up
        // the record.
        const int waiting = local_->keptCount(location_.url);
        if (waiting == 0)
            return true;
        if (!openShared(error))
            return false;
        // Returns how many records were moved, even when it stops early. A non-empty error means a
        // step failed, and what is left stays in the outbox.
        const int sent = SendKeptRecords(*local_, *shared_, location_.url, error);
        if (sent > 0)
            say(QCoreApplication::translate("HistoryRecorder",
                                            "history: %1 record(s) kept on this PC sent to %2")
                    .arg(sent)
                    .arg(location_.url));
        // The error may come from either store. In both cases the shared connection is dropped and
        // the record takes the fallback path.
        if (!error.isEmpty()) {
            sharedError_ = error;
            shared_.reset();
            return false;
        }
        return true;
    }

    // The call is queued to owner_'s thread, so the signal is emitted there and not on the worker.
    // The recorder delivers pending calls with sendPostedEvents.
    void say(const QString& text) {
        QMetaObject::invokeMethod(
            owner_, [owner = owner_, text] { Q_EMIT owner->notice(text); }, Qt::QueuedConnection);
    }

    // The record and the flag are captured by value in the queued call.
    void announce(const HistoryRecord& r, bool shared) {
        QMetaObject::invokeMethod(
            owner_, [owner = owner_, r, shared] { Q_EMIT owner->recorded(r, shared); },
            Qt::QueuedConnection);
    }

    // Not owned. The recorder destroys the worker before its own members go.
    HistoryRecorder* owner_;
    HistoryLocation location_;
    std::unique_ptr<QThread> thread_;
    // mutex_ guards queue_, stopping_ and working_. wake_ wakes the thread, and idle_ wakes
    // waitIdle() callers.
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<HistoryRecord> queue_;
    bool stopping_ = false;
    bool working_ = false;

    // Used by the thread only.
    std::unique_ptr<HistoryStore> local_;
    std::unique_ptr<HistoryStore> shared_;
    QString sharedError_;
    // Records neither store took, oldest first. They are held in memory only.
    std::deque<HistoryRecord> unsaved_;
    QString unsavedReason_;
    bool unreachableSaid_ = false;
    bool localFailureSaid_ = false;
};

// The worker exists only while the history is on. While it is null, record() drops every record.
HistoryRecorder::HistoryRecorder(const HistoryLocation& location, QObject* parent)
    : QObject(parent), location_(location) {
    if (isOn())
        worker_ = std::make_unique<Worker>(*this, location_);
}

// Resetting the worker blocks until its queue is written and the thread has ended, so every notice
// it posted is already waiting to be sent.
HistoryRecorder::~HistoryRecorder() {
    worker_.reset();
    // The notices of the last records, while the receivers still listen.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

// The old worker finishes its queue for the old location, and its notices are delivered before
// location_ changes.
void HistoryRecorder::setLocation(const HistoryLocation& location) {
    worker_.reset();
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    location_ = location;
    if (isOn())
        worker_ = std::make_unique<Worker>(*this, location_);
}

void HistoryRecorder::record(HistoryRecord record) {
    if (!worker_)
        return;
    // The id and the UTC time are fixed on the caller's thread before queuing. For example, a time
    // given in local time is stored as the same moment in UTC.
    if (record.id.isEmpty())
        record.id = NewHistoryId();
    if (!record.time.isValid())
        record.time = QDateTime::currentDateTimeUtc();
    record.time = record.time.toUTC();
    // Unless keys are kept, each image (new and previous) whose key was stored is rebuilt by
    // MakeHistoryImage with false, from its decoded configuration.
    if (!keepKeys_) {
        for (std::optional<HistoryImage>* image : {&record.image, &record.previous})
            if (*image && (*image)->record && (*image)->key == HistoryKey::SetStored)
                **image = MakeHistoryImage(*(*image)->record, false);
    }
    worker_->give(std::move(record));
}

// waitIdle covers only the worker's writes. sendPostedEvents then emits the notice and recorded
// calls it queued, before flush returns.
void HistoryRecorder::flush() {
    if (worker_)
        worker_->waitIdle();
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

} // namespace knet7
