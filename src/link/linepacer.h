#pragma once
// One direction of a serial line: bytes handed in come out at the line's speed. Each
// byte's arrival is scheduled on an absolute clock (the line is busy until the previous
// byte is through), so a long frame takes its line time and no more, however coarse the
// timer. With a byte time of 0 the bytes come out on the next turn of the event loop.

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <deque>

namespace knet7 {

class LinePacer : public QObject {
    Q_OBJECT
public:
    explicit LinePacer(QObject* parent = nullptr);

    void setByteTimeNs(qint64 ns) { byteTimeNs_ = qMax<qint64>(0, ns); }
    qint64 byteTimeNs() const { return byteTimeNs_; }

    void send(const QByteArray& bytes);
    // Drops everything not yet delivered.
    void clear();
    // Delivers everything not yet delivered at once.
    void flush();
    int pendingCount() const;

Q_SIGNALS:
    void delivered(const QByteArray& bytes);

private:
    struct Chunk {
        QByteArray bytes;
        qint64 startNs = 0; // when the line starts sending its first byte
        int done = 0;       // bytes already delivered
    };
    void deliverDue();
    void scheduleNext();
    qint64 nowNs() const { return clock_.nsecsElapsed(); }

    qint64 byteTimeNs_ = 0;
    qint64 lineFreeAtNs_ = 0;
    std::deque<Chunk> queue_;
    QElapsedTimer clock_;
    QTimer timer_;
};

} // namespace knet7
