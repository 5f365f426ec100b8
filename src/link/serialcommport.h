#pragma once
// The port over a real serial device or a pseudo-terminal (QSerialPort). Opening errors
// carry the code the callers map to their texts and a cause a Linux user can act on
// (missing device, missing permission and how to get it, device held by another
// program). A device that goes away while open closes the port and is reported.

#include "link/commport.h"

#include <QList>
#include <QSerialPort>
#include <QTimer>

namespace knet7 {

// The modem lines and the driver's error counters of an open serial device.
struct LineStatus {
    bool cts = false;
    bool dsr = false;
    bool cd = false;
    bool ring = false;
    quint32 breaks = 0;
    quint32 framing = 0;
    quint32 overruns = 0; // the UART's
    quint32 parity = 0;
    quint32 bufferOverruns = 0; // the driver's receive buffer
    bool operator==(const LineStatus&) const = default;
};

// The events of the change from `before` to `now`: comEvCTS, comEvDSR, comEvCD, comEvRing
// for a line that changed, comEventBreak, comEventFrame, comEventOverrun, comEventRxOver,
// comEventRxParity for a counter that grew; errors first.
QList<int> LineEventCodes(const LineStatus& before, const LineStatus& now);

class SerialCommPort : public CommPort {
    Q_OBJECT
public:
    explicit SerialCommPort(const QString& devicePath, QObject* parent = nullptr);
    ~SerialCommPort() override;

    QString deviceName() const override { return path_; }
    int OutBufferCount() const override { return int(port_.bytesToWrite()); }

protected:
    PortError openDevice() override;
    void closeDevice() override;
    void writeDevice(const QByteArray& bytes) override;
    void applySettings() override;
    void applyLines() override;
    void drainOutput() override;

private:
    bool configure();
    void onError(QSerialPort::SerialPortError error);
    void pollLines();

    QString path_;
    QSerialPort port_;
    // The modem lines and error counters are polled while the port is open; a device
    // without them (a pseudo-terminal) stops the polling of what it lacks.
    QTimer lineTimer_;
    bool pollModemLines_ = false;
    bool pollCounters_ = false;
    LineStatus lines_;
};

// Why `path` cannot be opened for reading and writing by this user, judged before
// opening: a missing device or a missing permission (naming the group that owns the
// device, usually dialout). Code 0 when nothing stands in the way.
PortError CheckDeviceAccess(const QString& path);

} // namespace knet7
