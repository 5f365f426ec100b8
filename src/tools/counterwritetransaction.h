#pragma once
// The counter write over the main window's port: opens it when it is closed (19200 baud,
// no receive events), sends the 15-byte counter frame and reads the answer once the
// 100 ms answer timer runs out: the single byte 0x06 is the acknowledge.

#include "link/commport.h"
#include "tools/counterrules.h"

#include <QObject>
#include <QTimer>

namespace knet7 {

struct CounterWriteResult {
    CounterAnswer answer = CounterAnswer::NoAnswer;
    QString text;          // the error-line text of the end
    PortError portError;   // an opening error or the error of a lost port
    bool portLost = false; // the device went away while the answer was awaited
    bool ok() const { return portError.ok() && answer == CounterAnswer::Accepted; }
};

class CounterWriteTransaction : public QObject {
    Q_OBJECT
public:
    static constexpr int kAnswerWaitMs = 100;

    explicit CounterWriteTransaction(CommPort& port, QObject* parent = nullptr);

    // Writes `value`. An opening error ends the write before start() returns: message()
    // and finished() carry its text and start() gives false. A port this write opened is
    // closed again at its end, so the window's link state stays as it was.
    bool start(int comPortNumber, quint32 value);
    bool isRunning() const { return timer_.isActive(); }
    // Ends a running write at once, without a signal.
    void cancel();

Q_SIGNALS:
    void message(const QString& text);
    void finished(const knet7::CounterWriteResult& result);

private:
    void answerTimeUp();
    void onPortEvent();
    void end(const CounterWriteResult& result);

    CommPort& port_;
    QTimer timer_;
    bool openedHere_ = false;
    QMetaObject::Connection portConnection_;
};

} // namespace knet7

Q_DECLARE_METATYPE(knet7::CounterWriteResult)
