#pragma once
// The simulated radio modem behind a host port, inside the process or served on a
// pseudo-terminal and reached through QSerialPort, with every byte the modem hears kept.
// Shared by the field-tool tests of the core and of the windows.

#include "link/inprocesscommport.h"
#include "link/modeentry.h"
#include "link/serialcommport.h"
#include "sim/ptyserver.h"
#include "sim/radiomodem.h"

#include <QTest>

#include <memory>

namespace knet7::test {

class TappedModem : public RadioModem {
public:
    QByteArray heard;
    void receive(const QByteArray& bytes) override {
        heard += bytes;
        RadioModem::receive(bytes);
    }
};

struct ModemLine {
    TappedModem modem;
    std::unique_ptr<PtyServer> pty;
    std::unique_ptr<CommPort> port;

    explicit ModemLine(bool overPty) {
        modem.setDribbleIntervalMs(0);
        if (overPty) {
            pty = std::make_unique<PtyServer>(modem);
            QString error;
            if (!pty->open(&error))
                qFatal("pseudo-terminal: %s", qPrintable(error));
            port = std::make_unique<SerialCommPort>(pty->slavePath());
        } else {
            port = std::make_unique<InProcessCommPort>(modem);
        }
    }

    // Turn ON on the host port; true when the modem answered.
    bool enterConfigurationMode() {
        ConfigModeEntry entry(*port);
        entry.setTickDurations(1, 30);
        bool accepted = false;
        QObject::connect(&entry, &ConfigModeEntry::finished,
                         [&](const ModeEntryResult& r) { accepted = r.accepted; });
        entry.start(1, ModemModel::Lumet);
        const bool done = QTest::qWaitFor([&] { return !entry.isRunning(); }, 5000);
        // Answers to commands repeated while the first answer was on its way come late.
        QTest::qWait(80);
        port->Input();
        return done && accepted;
    }
};

} // namespace knet7::test
