/*
 * Serves the device on a pseudo-terminal pair: bytes read from the master pass through the
 * toDevice_ pacer into the device's receive, and the device's transmit passes through the toHost_
 * pacer into pendingWrite_, which non-blocking writes drain into the master. open() must succeed
 * before anything flows, since it creates both descriptors and both notifiers. A hang-up from the
 * device is held back until both the toHost_ pacer and pendingWrite_ are empty, so the last answer
 * still reaches the host before the terminal closes. hangUp() and the destructor share the
 * descriptor fields and each closes only what is still open.
 */
#include "sim/ptyserver.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

namespace knet7 {

PtyServer::PtyServer(SimulatedDevice& device, QObject* parent) : QObject(parent), device_(device) {
    connect(&toDevice_, &LinePacer::delivered, &device_, &SimulatedDevice::receive);
    connect(&device_, &SimulatedDevice::transmit, &toHost_, &LinePacer::send);
    connect(&toHost_, &LinePacer::delivered, this, &PtyServer::writeMaster);
    // The hang-up only sets a flag while output is still queued; flushPending checks the flag
    // after each drain, so the close happens once the last byte is written.
    connect(&device_, &SimulatedDevice::hangUp, this, [this] {
        hangUpRequested_ = true;
        if (toHost_.pendingCount() == 0 && pendingWrite_.isEmpty())
            hangUp();
    });
}

PtyServer::~PtyServer() {
    // The notifiers go first so that neither one is left watching a descriptor that has already
    // been closed.
    readNotifier_.reset();
    writeNotifier_.reset();
    if (master_ >= 0)
        ::close(master_);
    if (slaveKeeper_ >= 0)
        ::close(slaveKeeper_);
}

bool PtyServer::open(QString* error) {
    // errno is read inside fail, so fail must be called straight after the failing call, before
    // anything else can change errno.
    auto fail = [&](const char* what) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(QLatin1String(what),
                                                  QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    };
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0)
        return fail("posix_openpt");
    if (::grantpt(master_) != 0)
        return fail("grantpt");
    if (::unlockpt(master_) != 0)
        return fail("unlockpt");
    const char* name = ::ptsname(master_);
    if (!name)
        return fail("ptsname");
    slavePath_ = QString::fromLocal8Bit(name);
    // Opening the slave here lets its terminal settings be set before any program opens it.
    slaveKeeper_ = ::open(name, O_RDWR | O_NOCTTY);
    if (slaveKeeper_ < 0)
        return fail("open slave");
    // Raw: every byte value passes unchanged in both directions.
    struct termios tio {};
    // When the settings cannot be read, they are left as the system made them and open still
    // succeeds.
    if (::tcgetattr(slaveKeeper_, &tio) == 0) {
        ::cfmakeraw(&tio);
        ::cfsetispeed(&tio, B19200);
        ::cfsetospeed(&tio, B19200);
        ::tcsetattr(slaveKeeper_, TCSANOW, &tio);
    }
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    readNotifier_ = std::make_unique<QSocketNotifier>(master_, QSocketNotifier::Read);
    connect(readNotifier_.get(), &QSocketNotifier::activated, this, &PtyServer::readMaster);
    writeNotifier_ = std::make_unique<QSocketNotifier>(master_, QSocketNotifier::Write);
    // A master with free buffer space is always writable, so this notifier is only enabled while
    // bytes are waiting (see flushPending).
    writeNotifier_->setEnabled(false);
    connect(writeNotifier_.get(), &QSocketNotifier::activated, this, &PtyServer::flushPending);
    return true;
}

void PtyServer::setPacing(qint64 byteTimeNs) {
    toDevice_.setByteTimeNs(byteTimeNs);
    toHost_.setByteTimeNs(byteTimeNs);
}

void PtyServer::setPaced(bool paced) {
    paced_ = paced;
    // A byte time of 0 switches pacing off in both directions.
    setPacing(paced ? hostSettings_.byteTimeNs() : 0);
}

namespace {

// Any speed not listed here gives 0, and followHostSettings then keeps the previous settings
// unchanged.
int baudOf(speed_t speed) {
    switch (speed) {
    case B1200:
        return 1200;
    case B2400:
        return 2400;
    case B4800:
        return 4800;
    case B9600:
        return 9600;
    case B19200:
        return 19200;
    case B38400:
        return 38400;
    case B57600:
        return 57600;
    case B115200:
        return 115200;
    default:
        return 0;
    }
}

} // namespace

void PtyServer::followHostSettings() {
    struct termios tio {};
    if (master_ < 0 || ::tcgetattr(master_, &tio) != 0)
        return;
    // Starting from the current settings keeps the fields that are not read here.
    LineSettings s = hostSettings_;
    s.baud = baudOf(::cfgetospeed(&tio));
    if (s.baud == 0)
        return;
    switch (tio.c_cflag & CSIZE) {
    case CS5:
        s.dataBits = 5;
        break;
    case CS6:
        s.dataBits = 6;
        break;
    case CS7:
        s.dataBits = 7;
        break;
    default:
        s.dataBits = 8;
        break;
    }
    // For example, PARENB set with PARODD clear gives 'e'; PARENB clear gives 'n' whatever PARODD
    // holds.
    s.parity = !(tio.c_cflag & PARENB) ? 'n' : (tio.c_cflag & PARODD) ? 'o' : 'e';
    s.stopBits = (tio.c_cflag & CSTOPB) ? 2 : 1;
    // Only a real change reaches the device or alters the pacing.
    if (s == hostSettings_)
        return;
    hostSettings_ = s;
    if (paced_)
        setPacing(s.byteTimeNs());
    device_.lineSettingsChanged(s);
}

void PtyServer::readMaster() {
    // The settings are checked before reading, so the bytes sent after a speed change are already
    // paced at the new byte time.
    followHostSettings();
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(master_, buffer, sizeof buffer);
        if (n > 0) {
            toDevice_.send(QByteArray(buffer, n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // A read of 0 and any error other than EINTR also end the loop.
        return; // EAGAIN: all read
    }
}

void PtyServer::writeMaster(const QByteArray& bytes) {
    pendingWrite_.append(bytes);
    flushPending();
}

void PtyServer::flushPending() {
    while (!pendingWrite_.isEmpty() && master_ >= 0) {
        const ssize_t n = ::write(master_, pendingWrite_.constData(), pendingWrite_.size());
        if (n > 0) {
            // After a partial write, the unwritten rest stays at the front for the next attempt.
            pendingWrite_.remove(0, n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        break; // the terminal's buffer is full: wait until it drains
    }
    if (writeNotifier_)
        writeNotifier_->setEnabled(!pendingWrite_.isEmpty());
    if (hangUpRequested_ && pendingWrite_.isEmpty() && toHost_.pendingCount() == 0)
        hangUp();
}

void PtyServer::hangUp() {
    readNotifier_.reset();
    writeNotifier_.reset();
    // The pacers are cleared so that no byte scheduled earlier reaches the device or a closed
    // descriptor.
    toDevice_.clear();
    toHost_.clear();
    if (master_ >= 0)
        ::close(master_);
    if (slaveKeeper_ >= 0)
        ::close(slaveKeeper_);
    // Setting both to -1 keeps the destructor and flushPending away from the closed descriptors.
    master_ = slaveKeeper_ = -1;
    Q_EMIT closed();
}

} // namespace knet7
