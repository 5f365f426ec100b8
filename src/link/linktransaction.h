#pragma once
// What the read and the write share: the port they run on, the no-answer timeout, the
// progress ticks, and the way they end.

#include "link/commport.h"
#include "link/linkresult.h"

#include <QObject>
#include <QTimer>

namespace knet7 {

class LinkTransaction : public QObject {
    Q_OBJECT
public:
    static constexpr int kProgressIntervalMs = 50;

    void setNoAnswerTimeoutMs(int ms) { noAnswerMs_ = ms; }
    bool isRunning() const { return running_; }
    // Ends a running transaction at once, without a message.
    void cancel();

Q_SIGNALS:
    void message(const QString& text);
    void progress(const LinkProgress& progress);

protected:
    LinkTransaction(CommPort& port, int noAnswerMs, QObject* parent);

    // Opens the port as every transaction does and starts listening to its events; an
    // opening error ends the transaction with its text and gives false.
    bool openPort(int comPortNumber);
    // (Re)starts the no-answer timeout.
    void armNoAnswer() { noAnswerTimer_.start(noAnswerMs_); }
    // For the port event being handled: true for a receive event. A lost port ends the
    // transaction; other events are not the transaction's business.
    bool takeReceiveEvent();
    // Stops the timers, the port's receive events and the listening.
    void endCommon();
    // Ends the transaction with a failure: the result's texts, then the message.
    template <class Result>
    Result endWithFailure(const QString& text, const QString& detail, const PortError& error,
                          bool portLost) {
        Result result;
        result.text = text;
        result.detail = detail;
        result.portError = error;
        result.portLost = portLost;
        endCommon();
        Q_EMIT message(result.text);
        return result;
    }

    virtual void onPortEvent() = 0;
    virtual void reportProgress() = 0;
    virtual void fail(const QString& text, const QString& detail = {}, const PortError& error = {},
                      bool portLost = false) = 0;

    CommPort& port_;
    bool running_ = false;

private:
    QTimer noAnswerTimer_;
    QTimer progressTimer_;
    int noAnswerMs_;
    QMetaObject::Connection portConnection_;
};

} // namespace knet7
