#include "link/serialcommport.h"

#include <QFileInfo>

#include <cerrno>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace knet7 {

PortError CheckDeviceAccess(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    if (::stat(native.constData(), &st) != 0) {
        return {comPortNotAvailable,
                QObject::tr("there is no device %1 (is the adapter plugged in?)").arg(path)};
    }
    if (::access(native.constData(), R_OK | W_OK) != 0 && errno == EACCES) {
        QString group = QStringLiteral("dialout");
        if (const struct group* g = ::getgrgid(st.st_gid))
            group = QString::fromLocal8Bit(g->gr_name);
        return {comPortNotAvailable,
                QObject::tr("no permission to use %1: add your user to the group '%2' that owns "
                            "it (sudo usermod -aG %2 $USER) and log in again")
                    .arg(path, group)};
    }
    return {};
}

SerialCommPort::SerialCommPort(const QString& devicePath, QObject* parent)
    : CommPort(parent), path_(devicePath) {
    connect(&port_, &QSerialPort::readyRead, this, [this] { deliverReceived(port_.readAll()); });
    connect(&port_, &QSerialPort::errorOccurred, this, &SerialCommPort::onError);
}

SerialCommPort::~SerialCommPort() {
    if (PortOpen())
        setPortOpen(false);
}

PortError SerialCommPort::openDevice() {
    const PortError access = CheckDeviceAccess(path_);
    if (!access.ok())
        return access;
    port_.setPortName(path_);
    if (!port_.open(QIODevice::ReadWrite)) {
        const QString reason = port_.errorString();
        switch (port_.error()) {
        case QSerialPort::DeviceNotFoundError:
            return {comPortNotAvailable, tr("there is no device %1").arg(path_)};
        case QSerialPort::PermissionError:
        case QSerialPort::OpenError:
            // The permission was checked above: the device is locked or held.
            return {comPortAlreadyOpen,
                    tr("another program is using %1; close it and try again").arg(path_)};
        default:
            return {comIOError, tr("%1 cannot be opened: %2").arg(path_, reason)};
        }
    }
    if (!configure()) {
        const QString reason = port_.errorString();
        port_.close();
        return {comIOError,
                tr("%1 does not take the settings %2: %3").arg(path_, Settings(), reason)};
    }
    port_.clear();
    return {};
}

bool SerialCommPort::configure() {
    const LineSettings& s = lineSettings();
    QSerialPort::Parity parity = QSerialPort::NoParity;
    switch (s.parity) {
    case 'e':
        parity = QSerialPort::EvenParity;
        break;
    case 'o':
        parity = QSerialPort::OddParity;
        break;
    case 'm':
        parity = QSerialPort::MarkParity;
        break;
    case 's':
        parity = QSerialPort::SpaceParity;
        break;
    default:
        break;
    }
    const QSerialPort::StopBits stop = s.stopBits == 2     ? QSerialPort::TwoStop
                                       : s.stopBits == 1.5 ? QSerialPort::OneAndHalfStop
                                                           : QSerialPort::OneStop;
    return port_.setBaudRate(s.baud) && port_.setDataBits(QSerialPort::DataBits(s.dataBits)) &&
           port_.setParity(parity) && port_.setStopBits(stop) &&
           port_.setFlowControl(QSerialPort::NoFlowControl);
}

void SerialCommPort::closeDevice() {
    port_.close();
}

void SerialCommPort::writeDevice(const QByteArray& bytes) {
    port_.write(bytes);
}

void SerialCommPort::applySettings() {
    if (port_.isOpen())
        configure();
}

void SerialCommPort::applyLines() {
    // Pseudo-terminals have no modem lines; their refusal is of no consequence.
    if (!port_.isOpen())
        return;
    port_.setDataTerminalReady(DTREnable());
    port_.setRequestToSend(RTSEnable());
    port_.clearError();
}

void SerialCommPort::onError(QSerialPort::SerialPortError error) {
    // A pulled adapter gives a resource error; a hung-up pseudo-terminal reads end of
    // file, which the serial port reports as a read error.
    if ((error != QSerialPort::ResourceError && error != QSerialPort::ReadError) || !PortOpen())
        return;
    reportPortLost({comIOError, tr("the device %1 went away (adapter unplugged or line hung "
                                   "up); the port is closed")
                                    .arg(path_)});
}

} // namespace knet7
