#pragma once
// The main window's port object: one CommPort for the whole run whose COM number picks
// the device through the port map each time it is opened (a serial device, a
// pseudo-terminal or the built-in simulated radio modem).

#include "link/commport.h"
#include "link/portmap.h"

#include <memory>

namespace knet7 {

class MappedCommPort : public CommPort {
    Q_OBJECT
public:
    // `map` must outlive the port.
    explicit MappedCommPort(const PortMap& map, QObject* parent = nullptr);
    ~MappedCommPort() override;

    QString deviceName() const override;
    int OutBufferCount() const override;

protected:
    PortError openDevice() override;
    void closeDevice() override;
    void writeDevice(const QByteArray& bytes) override;
    void applySettings() override;
    void applyLines() override;

private:
    void onBackendEvent();

    const PortMap& map_;
    CommPort* backend_ = nullptr;
};

} // namespace knet7
