/*
 * A CommPort standing for COM n that, when opened, creates a backend port from the map's entry for
 * n and forwards to it. Settings, DTR/RTS and output reach the backend only while one exists. The
 * backend's events come back through onBackendEvent as received bytes, a lost port, or events
 * raised on this port.
 */
#include "link/mappedcommport.h"

namespace knet7 {

MappedCommPort::MappedCommPort(const PortMap& map, QObject* parent) : CommPort(parent), map_(map) {}

MappedCommPort::~MappedCommPort() {
    // Closes the backend on destruction.
    if (PortOpen())
        setPortOpen(false);
}

QString MappedCommPort::deviceName() const {
    if (backend_)
        return backend_->deviceName();
    const PortEntry& e = map_.entry(commPortNumber());
    // Without a backend the name comes from the map: the description for the simulated device, the
    // system location otherwise.
    return e.kind == PortKind::Simulated ? e.description : e.systemLocation;
}

int MappedCommPort::OutBufferCount() const {
    return backend_ ? backend_->OutBufferCount() : 0;
}

PortError MappedCommPort::openDevice() {
    const PortEntry& e = map_.entry(commPortNumber());
    std::unique_ptr<CommPort> created = CreateCommPort(e, map_.simulatedDevice());
    // A COM number with no device behind it gives comPortNotAvailable with a text naming the
    // number.
    if (!created) {
        return {comPortNotAvailable,
                tr("COM %1 is not connected to any device on this computer").arg(commPortNumber())};
    }
    created->setCommPort(commPortNumber());
    created->setSettings(Settings());
    created->setInputLen(0);
    // On an opening error the unique_ptr deletes the created port and backend_ stays null.
    const PortError error = created->setPortOpen(true);
    if (!error.ok())
        return error;
    // Ownership passes from the unique_ptr to the Qt parent.
    backend_ = created.release();
    backend_->setParent(this);
    connect(backend_, &CommPort::OnComm, this, &MappedCommPort::onBackendEvent);
    // A threshold of 1 makes the backend report receive as soon as any byte is waiting.
    backend_->setRThreshold(1);
    return {};
}

void MappedCommPort::closeDevice() {
    if (!backend_)
        return;
    // The backend may be reporting an event right now: let it finish first.
    disconnect(backend_, nullptr, this, nullptr);
    backend_->setPortOpen(false);
    // Deleted later, not at once, for the same reason as the disconnect above.
    backend_->deleteLater();
    backend_ = nullptr;
}

void MappedCommPort::writeDevice(const QByteArray& bytes) {
    if (backend_)
        backend_->Output(bytes);
}

void MappedCommPort::applySettings() {
    if (backend_)
        backend_->setSettings(Settings());
}

void MappedCommPort::applyLines() {
    if (backend_) {
        backend_->setDTREnable(DTREnable());
        backend_->setRTSEnable(RTSEnable());
    }
}

void MappedCommPort::onBackendEvent() {
    // Checked so an event arriving after closeDevice() is ignored.
    CommPort* backend = backend_;
    if (!backend)
        return;
    switch (backend->CommEvent()) {
    case comEvReceive:
        // The backend's bytes are taken and handed on as this port's received data.
        deliverReceived(backend->Input());
        break;
    case comEventPortLost:
        reportPortLost(backend->LastError());
        break;
    default:
        raiseEvent(backend->CommEvent());
        break;
    }
}

} // namespace knet7
