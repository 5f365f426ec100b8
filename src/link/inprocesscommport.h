#pragma once
// A port connected inside the process to a simulated device: no waiting at all by
// default (bytes cross on the next turn of the event loop), or paced at the line speed
// of the current settings in both directions.

#include "link/commport.h"
#include "link/linepacer.h"
#include "link/simulateddevice.h"

#include <QPointer>

namespace knet7 {

class InProcessCommPort : public CommPort {
    Q_OBJECT
public:
    explicit InProcessCommPort(SimulatedDevice& device, QObject* parent = nullptr);
    ~InProcessCommPort() override;

    // Real line timing (10 bits per byte at 19200 baud: about 0.52 ms) when on.
    void setPaced(bool paced);
    bool paced() const { return paced_; }

    QString deviceName() const override;
    int OutBufferCount() const override { return toDevice_.pendingCount(); }
    SimulatedDevice* device() const { return device_; }

protected:
    PortError openDevice() override;
    void closeDevice() override;
    void writeDevice(const QByteArray& bytes) override;
    void applySettings() override;
    void drainOutput() override;

private:
    void updatePacing();

    QPointer<SimulatedDevice> device_;
    LinePacer toDevice_;
    LinePacer toHost_;
    bool paced_ = false;
    bool connected_ = false;
};

} // namespace knet7
