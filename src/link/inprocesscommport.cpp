/*
 * Links a CommPort to a SimulatedDevice in the same process through two LinePacers. Writes pass
 * through toDevice_ to the device's receive. The device's transmit passes through toHost_ into
 * deliverReceived. Opening claims the device and wires its signals; closing clears both pacers,
 * disconnects them and releases the claim. Pacing follows the line settings and the paced flag
 * whenever either changes.
 */
#include "link/inprocesscommport.h"

namespace knet7 {

InProcessCommPort::InProcessCommPort(SimulatedDevice& device, QObject* parent)
    : CommPort(parent), device_(&device) {
    connect(&toDevice_, &LinePacer::delivered, this, [this](const QByteArray& bytes) {
        // After a close, or once the device is destroyed (the QPointer goes null), bytes still
        // leaving the pacer go nowhere.
        if (connected_ && device_)
            device_->receive(bytes);
    });
    connect(&toHost_, &LinePacer::delivered, this,
            [this](const QByteArray& bytes) { deliverReceived(bytes); });
}

InProcessCommPort::~InProcessCommPort() {
    // Goes through setPortOpen, so output drains and the device is released as in an orderly
    // close.
    if (PortOpen())
        setPortOpen(false);
}

void InProcessCommPort::setPaced(bool paced) {
    paced_ = paced;
    updatePacing();
}

QString InProcessCommPort::deviceName() const {
    return device_ ? device_->description() : QString();
}

PortError InProcessCommPort::openDevice() {
    if (!device_)
        return {comPortNotAvailable, tr("the simulated device no longer exists")};
    // A device accepts one port at a time.
    if (!device_->claim(this))
        return {comPortAlreadyOpen,
                tr("another port of this program is connected to %1").arg(device_->description())};
    toDevice_.clear();
    toHost_.clear();
    updatePacing();
    connected_ = true;
    // Connected on each open and removed in closeDevice, so reopening does not double them.
    connect(device_, &SimulatedDevice::transmit, this,
            [this](const QByteArray& bytes) { toHost_.send(bytes); });
    connect(device_, &SimulatedDevice::lineEvent, this, [this](int code) { raiseEvent(code); });
    connect(device_, &SimulatedDevice::hangUp, this, [this] {
        // reportPortLost calls closeDevice, which releases the device.
        reportPortLost({comIOError, tr("%1 hung up; the port is closed")
                                        .arg(device_ ? device_->description() : QString())});
    });
    device_->lineOpened(lineSettings());
    return {};
}

void InProcessCommPort::closeDevice() {
    toDevice_.clear();
    toHost_.clear();
    if (!connected_)
        return;
    connected_ = false;
    if (device_) {
        disconnect(device_, nullptr, this, nullptr);
        device_->lineClosed();
        device_->release(this);
    }
}

void InProcessCommPort::drainOutput() {
    // The line is inside the process: what is on its way arrives now.
    toDevice_.flush();
}

void InProcessCommPort::writeDevice(const QByteArray& bytes) {
    toDevice_.send(bytes);
}

void InProcessCommPort::applySettings() {
    updatePacing();
    if (connected_ && device_)
        device_->lineSettingsChanged(lineSettings());
}

void InProcessCommPort::updatePacing() {
    // Unpaced means 0 ns per byte: queued bytes go out on the next timer run with no wait.
    const qint64 ns = paced_ ? lineSettings().byteTimeNs() : 0;
    toDevice_.setByteTimeNs(ns);
    toHost_.setByteTimeNs(ns);
}

} // namespace knet7
