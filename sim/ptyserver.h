#pragma once
// Serves a simulated device on a pseudo-terminal: programs open the slave side (printed
// by slavePath()) as they would open a serial port. With pacing on, bytes cross in both
// directions at the line speed (10 bits per byte at 19200 baud), each byte scheduled on
// an absolute clock so a whole frame takes its line time.
//
// The device follows the line speed the host sets on its side: the slave's terminal
// settings are visible on the master, so each time bytes arrive the server looks at them
// first and tells the device of a new speed (lineSettingsChanged), and paced lines take
// the new byte time. A host that closes its port is not seen; a device that must notice
// the end of a session does so by the host's next change of speed.

#include "link/linepacer.h"
#include "link/simulateddevice.h"

#include <QObject>
#include <QSocketNotifier>

#include <memory>

namespace knet7 {

class PtyServer : public QObject {
    Q_OBJECT
public:
    explicit PtyServer(SimulatedDevice& device, QObject* parent = nullptr);
    ~PtyServer() override;

    // Creates the pseudo-terminal; false with `error` set when the system refuses.
    bool open(QString* error);
    QString slavePath() const { return slavePath_; }

    // Pacing at the byte time of the host's current speed (19200 baud at first) when on.
    void setPaced(bool paced);
    void setPacing(qint64 byteTimeNs);

Q_SIGNALS:
    // The device hung up: the pseudo-terminal is closed now.
    void closed();

private:
    void readMaster();
    void followHostSettings();
    void writeMaster(const QByteArray& bytes);
    void flushPending();
    void hangUp();

    SimulatedDevice& device_;
    int master_ = -1;
    int slaveKeeper_ = -1; // keeps the line up while no program has the slave open
    QString slavePath_;
    std::unique_ptr<QSocketNotifier> readNotifier_;
    std::unique_ptr<QSocketNotifier> writeNotifier_;
    QByteArray pendingWrite_;
    LinePacer toDevice_;
    LinePacer toHost_;
    bool hangUpRequested_ = false;
    bool paced_ = false;
    LineSettings hostSettings_;
};

} // namespace knet7
