/*
 * Drives a QSerialPort on behalf of the CommPort base class. openDevice checks access, opens and
 * configures the device, then probes the modem lines and driver error counters and starts a timer
 * that polls whichever of them answered, raising one event per change. Received bytes go to
 * deliverReceived as soon as they arrive, and writes are flushed at once. drainOutput waits for
 * queued output within a deadline derived from the line speed. A resource or read error while the
 * port is open is reported as a lost port.
 */
#include "link/serialcommport.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QThread>

#include <cerrno>
#include <grp.h>
#include <linux/serial.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace knet7 {

namespace {

// Period of the line timer. The timer compares values once per poll, so a counter that grows twice
// within one period gives a single event.
constexpr int kLinePollMs = 100;
// What an orderly close waits at most for written bytes to leave, beyond their line time.
constexpr int kDrainMarginMs = 300;

// Returns false when the ioctl fails, for example on a device without modem lines, and leaves `s`
// untouched in that case.
bool readModemLines(int fd, LineStatus& s) {
    int bits = 0;
    if (::ioctl(fd, TIOCMGET, &bits) != 0)
        return false;
    s.cts = bits & TIOCM_CTS;
    s.dsr = bits & TIOCM_DSR;
    s.cd = bits & TIOCM_CD;
    s.ring = bits & TIOCM_RI;
    return true;
}

// The driver's counters are running totals, so only their change between two reads means anything.
// On failure `s` is left untouched.
bool readErrorCounters(int fd, LineStatus& s) {
    serial_icounter_struct counters{};
    if (::ioctl(fd, TIOCGICOUNT, &counters) != 0)
        return false;
    s.breaks = quint32(counters.brk);
    s.framing = quint32(counters.frame);
    s.overruns = quint32(counters.overrun);
    s.parity = quint32(counters.parity);
    s.bufferOverruns = quint32(counters.buf_overrun);
    return true;
}

} // namespace

// Any inequality counts, so a counter that falls also gives an event. Example: breaks 2→3 and cts
// false→true gives {comEventBreak, comEvCTS}, with the error before the line.
QList<int> LineEventCodes(const LineStatus& before, const LineStatus& now) {
    QList<int> codes;
    if (now.breaks != before.breaks)
        codes << comEventBreak;
    if (now.framing != before.framing)
        codes << comEventFrame;
    if (now.overruns != before.overruns)
        codes << comEventOverrun;
    if (now.bufferOverruns != before.bufferOverruns)
        codes << comEventRxOver;
    if (now.parity != before.parity)
        codes << comEventRxParity;
    if (now.cts != before.cts)
        codes << comEvCTS;
    if (now.dsr != before.dsr)
        codes << comEvDSR;
    if (now.cd != before.cd)
        codes << comEvCD;
    if (now.ring != before.ring)
        codes << comEvRing;
    return codes;
}

// A failed stat means no device at all. Only EACCES from access() turns into the permission text.
// The owning group falls back to "dialout" when getgrgid does not know the gid.
PortError CheckDeviceAccess(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    if (::stat(native.constData(), &st) != 0) {
        return {comPortNotAvailable,
                QObject::tr("there is no device %1 (is the adapter plugged in?)").arg(path)};
    }
    // Any other failure of access() is not reported here; it is left to the open to report.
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

// readyRead hands over everything that is readable in one piece. The line timer is only set up
// here; openDevice starts it.
SerialCommPort::SerialCommPort(const QString& devicePath, QObject* parent)
    : CommPort(parent), path_(devicePath) {
    connect(&port_, &QSerialPort::readyRead, this, [this] { deliverReceived(port_.readAll()); });
    connect(&port_, &QSerialPort::errorOccurred, this, &SerialCommPort::onError);
    lineTimer_.setInterval(kLinePollMs);
    connect(&lineTimer_, &QTimer::timeout, this, &SerialCommPort::pollLines);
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
        // Access was already checked by CheckDeviceAccess, so a refusal at this point is mapped to
        // a held device.
        case QSerialPort::OpenError:
            // The permission was checked above: the device is locked or held.
            return {comPortAlreadyOpen,
                    tr("another program is using %1; close it and try again").arg(path_)};
        default:
            return {comIOError, tr("%1 cannot be opened: %2").arg(path_, reason)};
        }
    }
    // A device that rejects the settings is closed again, so a failed open never leaves it open.
    if (!configure()) {
        const QString reason = port_.errorString();
        port_.close();
        return {comIOError,
                tr("%1 does not take the settings %2: %3").arg(path_, Settings(), reason)};
    }
    // Discards whatever was already in the buffers before the read starts.
    port_.clear();
    // The first reads set the baseline, so the line state present at open raises no event. A read
    // that fails here turns off polling of that kind until the next open.
    lines_ = {};
    pollModemLines_ = readModemLines(int(port_.handle()), lines_);
    pollCounters_ = readErrorCounters(int(port_.handle()), lines_);
    if (pollModemLines_ || pollCounters_)
        lineTimer_.start();
    return {};
}

// Starts from a copy of the last state, so a read that fails leaves its fields unchanged and
// raises no event. A failing ioctl ends polling of that kind, and the timer stops once neither
// kind is left or the port has closed.
void SerialCommPort::pollLines() {
    if (!port_.isOpen()) {
        lineTimer_.stop();
        return;
    }
    LineStatus now = lines_;
    const int fd = int(port_.handle());
    if (pollModemLines_)
        pollModemLines_ = readModemLines(fd, now);
    if (pollCounters_)
        pollCounters_ = readErrorCounters(fd, now);
    for (int code : LineEventCodes(lines_, now))
        raiseEvent(code);
    lines_ = now;
    if (!pollModemLines_ && !pollCounters_)
        lineTimer_.stop();
}

// The deadline is the margin plus the line time of all pending bytes, counting both QSerialPort's
// buffer and the driver queue. byteTimeNs is divided down to milliseconds. Example: 50 bytes at
// 1,000,000 ns each gives 300 + 50 = 350 ms. A failed TIOCOUTQ counts as an empty queue.
void SerialCommPort::drainOutput() {
    if (!port_.isOpen())
        return;
    int queued = 0;
    if (::ioctl(int(port_.handle()), TIOCOUTQ, &queued) != 0)
        queued = 0;
    const qint64 pending = port_.bytesToWrite() + queued;
    QDeadlineTimer deadline(kDrainMarginMs + pending * lineSettings().byteTimeNs() / 1000000);
    while (port_.bytesToWrite() > 0 && !deadline.hasExpired()) {
        // Waits at least 1 ms. A false return ends the first phase early.
        if (!port_.waitForBytesWritten(int(qMax<qint64>(1, deadline.remainingTime()))))
            break;
    }
    // Then the driver's own queue, for as long as the line needs for it.
    while (::ioctl(int(port_.handle()), TIOCOUTQ, &queued) == 0 && queued > 0 &&
           !deadline.hasExpired())
        QThread::usleep(500);
}

// The parity characters 'e', 'o', 'm' and 's' select even, odd, mark and space parity; any other
// value means none. Stop bits 2 and 1.5 are matched exactly, and anything else means one. Flow
// control is always off. The && chain stops at the first setter that fails, so the later settings
// are then not applied.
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
    lineTimer_.stop();
    port_.close();
}

void SerialCommPort::writeDevice(const QByteArray& bytes) {
    // Handed to the system at once, not when the event loop next turns: whoever hears the
    // end of an exchange may take its time (a backup synced to disk) while the unit waits
    // for the acknowledge that was the exchange's last word.
    port_.write(bytes);
    port_.flush();
}

// With the port closed nothing is done here; openDevice applies the settings when it opens. The
// result of configure() is not used.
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
    // Clears the error state a refused modem-line change leaves on port_.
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
