#pragma once
// The port over a real serial device or a pseudo-terminal (QSerialPort). Opening errors
// carry the code the callers map to their texts and a cause a Linux user can act on
// (missing device, missing permission and how to get it, device held by another
// program). A device that goes away while open closes the port and is reported.

#include "link/commport.h"

#include <QSerialPort>

namespace knet7 {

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

private:
    bool configure();
    void onError(QSerialPort::SerialPortError error);

    QString path_;
    QSerialPort port_;
};

// Why `path` cannot be opened for reading and writing by this user, judged before
// opening: a missing device or a missing permission (naming the group that owns the
// device, usually dialout). Code 0 when nothing stands in the way.
PortError CheckDeviceAccess(const QString& path);

} // namespace knet7
