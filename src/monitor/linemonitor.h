#pragma once
// The line monitor: every byte sent and received on a port, with the time, the direction
// and the name of the frame where one is known (mode entry, read request, frame n/N, ACK,
// NAK, write frame, link-test frame, service command, ...). The monitor listens through
// the port's tap only while it is attached, so a port without it costs nothing more.
// The "Line monitor" window and `knet7ctl --trace` show the same lines.

#include "link/commport.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>

namespace knet7 {

// What the name of a frame depends on besides its bytes.
struct LineContext {
    int baud = 19200;   // the port's speed (the link test runs at 9600 baud)
    QString lastSent;   // the name of the last frame sent: it names the answer
};

// The name of the frame `bytes` holds, "" when none is known. A received configuration
// frame is named by its header as soon as its first three bytes are there.
QString LineFrameName(LineDirection direction, QByteArrayView bytes, const LineContext& context);

// Names the bytes of a port piece by piece: a received frame that arrives in pieces is
// named on its first piece ("frame 1/2 (part)") and its further pieces "(continued)".
class LineDecoder {
public:
    QString name(LineDirection direction, const QByteArray& bytes, int baud);

private:
    LineContext context_;
    QString frame_;     // the received frame still arriving
    qsizetype missing_ = 0; // its bytes still to come
};

struct LineRecord {
    QDateTime time;
    LineDirection direction = LineDirection::Sent;
    QByteArray bytes;
    QString name;
};

// One line of the monitor: the time, the direction, the name in a column of
// kLineNameWidth characters (longer names push the bytes on), then the bytes:
// "15:28:25.123  sent      read request                03 05 41".
inline constexpr int kLineNameWidth = 26;
QString LineRecordText(const LineRecord& record);

class LineMonitor : public QObject, public LineTap {
    Q_OBJECT
public:
    explicit LineMonitor(QObject* parent = nullptr);
    ~LineMonitor() override;

    // Listens to `port` (replacing whatever listened there) until detach().
    void attach(CommPort& port);
    void detach();
    bool attached() const { return !port_.isNull(); }

    void onLine(LineDirection direction, const QByteArray& bytes) override;

Q_SIGNALS:
    void recorded(const knet7::LineRecord& record);

private:
    QPointer<CommPort> port_;
    LineDecoder decoder_;
};

} // namespace knet7
