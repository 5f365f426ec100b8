/*
 * Holds bytes back to model a serial line. Each chunk sent starts no earlier than the previous one
 * ends. A single-shot timer then emits the bytes whose time has passed through delivered. clear
 * drops everything queued; flush emits it at once.
 */
#include "link/linepacer.h"

namespace knet7 {

LinePacer::LinePacer(QObject* parent) : QObject(parent) {
    clock_.start();
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &LinePacer::deliverDue);
}

void LinePacer::send(const QByteArray& bytes) {
    if (bytes.isEmpty())
        return;
    // Example: at 520833 ns per byte, two 10-byte sends made together start now and 5.2 ms later.
    const qint64 start = qMax(nowNs(), lineFreeAtNs_);
    queue_.push_back({bytes, start, 0});
    lineFreeAtNs_ = start + byteTimeNs_ * bytes.size();
    scheduleNext();
}

void LinePacer::clear() {
    queue_.clear();
    // Resetting lets the next send start at once.
    lineFreeAtNs_ = 0;
    timer_.stop();
}

void LinePacer::flush() {
    QByteArray rest;
    for (const Chunk& c : queue_)
        rest.append(c.bytes.mid(c.done));
    clear();
    if (!rest.isEmpty())
        Q_EMIT delivered(rest);
}

int LinePacer::pendingCount() const {
    int count = 0;
    for (const Chunk& c : queue_)
        count += int(c.bytes.size()) - c.done;
    return count;
}

void LinePacer::deliverDue() {
    const qint64 now = nowNs();
    QByteArray out;
    while (!queue_.empty()) {
        Chunk& c = queue_.front();
        const qint64 size = c.bytes.size();
        qint64 through = size;
        if (byteTimeNs_ > 0)
            through = qMin(size, qMax<qint64>(0, (now - c.startNs) / byteTimeNs_));
        if (through > c.done) {
            out.append(c.bytes.constData() + c.done, through - c.done);
            c.done = int(through);
        }
        // Later chunks wait for the front one; one emit may join bytes of several chunks.
        if (c.done < size)
            break;
        queue_.pop_front();
    }
    if (!out.isEmpty())
        Q_EMIT delivered(out);
    scheduleNext();
}

void LinePacer::scheduleNext() {
    // An active timer already wakes for the front chunk, and later chunks never start earlier.
    if (queue_.empty() || timer_.isActive())
        return;
    const Chunk& c = queue_.front();
    qint64 waitNs = 0;
    if (byteTimeNs_ > 0)
        waitNs = c.startNs + byteTimeNs_ * (c.done + 1) - nowNs();
    // Round up so the byte is through when the timer fires.
    timer_.start(int(qMax<qint64>(0, (waitNs + 999'999) / 1'000'000)));
}

} // namespace knet7
