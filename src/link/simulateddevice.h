#pragma once
// The far end of an in-process serial line: a simulated device such as the built-in
// radio modem. It hears the host's bytes through receive() and answers with transmit().

#include "link/commport.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>

namespace knet7 {

class SimulatedDevice : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Shown beside the port that reaches the device.
    virtual QString description() const = 0;

    // The host opened its port, changed its settings, closed it.
    virtual void lineOpened(const LineSettings& settings) { Q_UNUSED(settings); }
    virtual void lineSettingsChanged(const LineSettings& settings) { Q_UNUSED(settings); }
    virtual void lineClosed() {}
    // Bytes from the host, as they come off the line.
    virtual void receive(const QByteArray& bytes) = 0;

    // One host at a time: the port that holds the line, if any.
    QObject* holder() const { return holder_; }
    bool claim(QObject* port);
    void release(QObject* port);

Q_SIGNALS:
    // Bytes for the host.
    void transmit(const QByteArray& bytes);
    // The device drops the line (as a pulled USB adapter would).
    void hangUp();
    // A modem line of the device changed or the line showed an error: comEvCTS,
    // comEvCD, comEventFrame, ... (commport.h).
    void lineEvent(int code);

private:
    QPointer<QObject> holder_;
};

} // namespace knet7
