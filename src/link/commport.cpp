/*
 * Implements the shared part of the port: the settings string, opening and closing through the
 * device hooks a subclass supplies, and the receive event. Bytes from the device enter through
 * deliverReceived into inBuffer_. checkReceive posts at most one queued emitReceive, and Input()
 * or setRThreshold re-arms it. Line events and a lost device reach OnComm through raiseEvent, also
 * queued. OpenLinkPort is the common opening used by the transactions.
 */
#include "link/commport.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTimer>

#include <cmath>

namespace knet7 {

// Example: " 9600, E ,7,2 " gives baud 9600, parity 'e', 7 data bits and 2 stop bits. "9600,n,8"
// (three fields) or parity "x" gives nullopt.
std::optional<LineSettings> LineSettings::parse(const QString& text) {
    const QStringList parts = text.trimmed().split(QLatin1Char(','));
    if (parts.size() != 4)
        return std::nullopt;
    LineSettings s;
    bool ok = false;
    s.baud = parts[0].trimmed().toInt(&ok);
    if (!ok || s.baud <= 0)
        return std::nullopt;
    const QString parity = parts[1].trimmed().toLower();
    // The size check is needed because contains() also accepts an empty string or a run such as
    // "ne".
    if (parity.size() != 1 || !QStringLiteral("neoms").contains(parity))
        return std::nullopt;
    s.parity = parity.at(0).toLatin1();
    s.dataBits = parts[2].trimmed().toInt(&ok);
    if (!ok || s.dataBits < 5 || s.dataBits > 8)
        return std::nullopt;
    s.stopBits = parts[3].trimmed().toDouble(&ok);
    if (!ok || (s.stopBits != 1 && s.stopBits != 1.5 && s.stopBits != 2))
        return std::nullopt;
    return s;
}

QString LineSettings::toString() const {
    return QStringLiteral("%1,%2,%3,%4")
        .arg(baud)
        .arg(QLatin1Char(parity))
        .arg(dataBits)
        .arg(stopBits == 1.5 ? QStringLiteral("1.5") : QString::number(int(stopBits)));
}

double LineSettings::bitsPerByte() const {
    // Example: 19200,n,8,1 gives 1 + 8 + 0 + 1 = 10 bits.
    return 1 + dataBits + (parity == 'n' ? 0 : 1) + stopBits;
}

qint64 LineSettings::byteTimeNs() const {
    // Example: 10 * 1e9 / 19200 = 520833.3, rounded to 520833 ns.
    return qint64(std::llround(bitsPerByte() * 1e9 / baud));
}

CommPort::CommPort(QObject* parent) : QObject(parent) {}

CommPort::~CommPort() = default;

bool CommPort::setSettings(const QString& settings) {
    const auto parsed = LineSettings::parse(settings);
    if (!parsed)
        return false;
    settings_ = *parsed;
    if (open_)
        applySettings();
    return true;
}

PortError CommPort::setPortOpen(bool open) {
    if (!open) {
        if (open_) {
            // Drains before open_ is cleared and the device is closed, so bytes already written
            // still leave.
            drainOutput();
            open_ = false;
            closeDevice();
            inBuffer_.clear();
        }
        return {};
    }
    if (open_)
        return {comPortAlreadyOpen,
                QCoreApplication::translate("knet7::CommPort",
                                            "the port is already open in this program")};
    // Emptied and re-armed before opening, so bytes and a disarmed state from an earlier session
    // do not carry over; lastError_ is set even on success (code 0).
    inBuffer_.clear();
    receiveArmed_ = true;
    const PortError error = openDevice();
    lastError_ = error;
    if (!error.ok())
        return error;
    open_ = true;
    // Modem lines stay as the device driver sets them until the caller chooses.
    if (linesChosen_)
        applyLines();
    return {};
}

void CommPort::setRThreshold(int threshold) {
    // A negative value clamps to 0, which stops receive events; any assignment re-arms and may
    // post at once.
    rThreshold_ = qMax(0, threshold);
    receiveArmed_ = true;
    checkReceive();
}

void CommPort::Output(const QByteArray& bytes) {
    if (!open_ || bytes.isEmpty())
        return;
    if (tap_)
        tap_->onLine(LineDirection::Sent, bytes);
    writeDevice(bytes);
}

QByteArray CommPort::Input() {
    QByteArray taken;
    // InputLen 0, or one not smaller than the buffer, hands over the whole buffer. Example:
    // InputLen 4 with 10 bytes buffered returns 4 and keeps 6.
    if (inputLen_ == 0 || inputLen_ >= inBuffer_.size()) {
        taken.swap(inBuffer_);
    } else {
        taken = inBuffer_.left(inputLen_);
        inBuffer_.remove(0, inputLen_);
    }
    receiveArmed_ = true;
    return taken;
}

void CommPort::setDTREnable(bool on) {
    dtr_ = on;
    linesChosen_ = true;
    if (open_)
        applyLines();
}

void CommPort::setRTSEnable(bool on) {
    rts_ = on;
    linesChosen_ = true;
    if (open_)
        applyLines();
}

void CommPort::deliverReceived(const QByteArray& bytes) {
    if (!open_ || bytes.isEmpty())
        return;
    // Bytes arriving while closed are dropped before the tap sees them.
    if (tap_)
        tap_->onLine(LineDirection::Received, bytes);
    inBuffer_.append(bytes);
    checkReceive();
}

void CommPort::checkReceive() {
    // receivePosted_ keeps a second queued call from being posted while one is pending.
    if (!open_ || rThreshold_ <= 0 || !receiveArmed_ || receivePosted_ ||
        inBuffer_.size() < rThreshold_)
        return;
    receiveArmed_ = false;
    receivePosted_ = true;
    QMetaObject::invokeMethod(this, &CommPort::emitReceive, Qt::QueuedConnection);
}

void CommPort::emitReceive() {
    receivePosted_ = false;
    // The buffer may have been taken, the threshold raised or the port closed meanwhile.
    if (!open_ || rThreshold_ <= 0 || inBuffer_.size() < rThreshold_) {
        // Posts again only if Input() or setRThreshold re-armed it while the call was queued.
        checkReceive();
        return;
    }
    commEvent_ = comEvReceive;
    Q_EMIT OnComm();
}

void CommPort::raiseEvent(int code) {
    QMetaObject::invokeMethod(
        this,
        [this, code] {
            commEvent_ = code;
            Q_EMIT OnComm();
        },
        Qt::QueuedConnection);
}

void CommPort::reportPortLost(const PortError& error) {
    // Only an open port reacts, so a hang-up after an orderly close raises nothing. There is no
    // drain, since the device is gone.
    if (!open_)
        return;
    lastError_ = error;
    open_ = false;
    closeDevice();
    inBuffer_.clear();
    raiseEvent(comEventPortLost);
}

PortError OpenLinkPort(CommPort& port, int comPortNumber) {
    // An open port keeps its number and settings; comPortNumber is then ignored.
    if (port.PortOpen())
        return {};
    port.setCommPort(comPortNumber);
    port.setSettings(QString::fromLatin1(kLinkSettings));
    port.setInputLen(0);
    return port.setPortOpen(true);
}

} // namespace knet7
