#pragma once
// The port map: COM n (1..16, the number files store and the port selector offers) to a
// device of this computer. Serial adapters come first (ttyUSB*, then ttyACM*), then the
// other serial devices the system reports (on-board ttyS*), each in numeric order, from
// COM 1 up; the built-in simulated radio modem takes the first free number after them,
// so a computer without hardware has it at COM 1. "--port N=PATH" overrides put any
// path (or "sim", the simulated modem) at COM N before the others are placed.

#include "link/commport.h"
#include "link/simulateddevice.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

namespace knet7 {

constexpr int kFirstComPort = 1;
constexpr int kLastComPort = 16;

// A serial device of this computer as the system describes it.
struct SerialDeviceInfo {
    QString systemLocation; // "/dev/ttyUSB0"
    QString portName;       // "ttyUSB0"
    QString description;    // "FT232R USB UART"
    QString manufacturer;
    // A name that stays with the adapter when it is plugged in again, elsewhere or later
    // ("/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0"); empty where the
    // system has none (on-board ports, pseudo-terminals).
    QString stableName = {};
    bool operator==(const SerialDeviceInfo&) const = default;
};

// The stable name of `systemLocation`: a link in `folder` (the system's
// /dev/serial/by-id by default) that leads to it; empty when none does.
QString StableDeviceName(const QString& systemLocation,
                         const QString& folder = QStringLiteral("/dev/serial/by-id"));

// Every serial device the system reports (QSerialPortInfo), in the order of the map.
QList<SerialDeviceInfo> SystemSerialDevices();
void SortSerialDevices(QList<SerialDeviceInfo>& devices);

// "N=PATH" from the command line; PATH "sim" is the built-in simulated radio modem.
struct PortOverride {
    int number = 0;
    QString path;
    static std::optional<PortOverride> parse(const QString& text);
    bool simulated() const { return path == QLatin1String("sim"); }
};

enum class PortKind { Unassigned, Device, Simulated };

struct PortEntry {
    int number = 0;
    PortKind kind = PortKind::Unassigned;
    QString systemLocation; // device path ("" for the simulated modem)
    QString portName;       // "ttyUSB0", "simulated"
    QString description;
    bool fromCommandLine = false;
    // A path given on the command line that is not there (a pseudo-terminal whose server
    // has ended, an adapter pulled out) when the map was built.
    bool gone = false;
    QString stableName = {}; // see SerialDeviceInfo
};

class PortMap {
public:
    PortMap();

    // Places `devices` (in the given order) and the simulated device after `overrides`.
    // `simulated` may be null: then no entry reaches a simulated modem.
    static PortMap Build(const QList<SerialDeviceInfo>& devices,
                         const QList<PortOverride>& overrides, SimulatedDevice* simulated);
    // The same over the devices of this computer.
    static PortMap FromSystem(const QList<PortOverride>& overrides, SimulatedDevice* simulated);

    // COM n, 1..16 (an Unassigned entry outside that range).
    const PortEntry& entry(int number) const;
    const QList<PortEntry>& entries() const { return entries_; }
    // COM number of the simulated modem, or 0.
    int simulatedNumber() const;
    SimulatedDevice* simulatedDevice() const { return simulated_; }

    // "COM 1" .. "COM 16", as the port selector lists them.
    static QString ComLabel(int number);
    // What the selector shows beside COM n: "ttyUSB0 - FT232R USB UART",
    // "simulated radio modem (built in)", "/dev/pts/2 - given on the command line (gone)"
    // for a path that is not there, or "" when nothing is there.
    QString deviceLabel(int number) const;
    // What stands behind COM n, to find it again another day: the device path, "sim"
    // for the simulated modem, "" for nothing.
    QString deviceKey(int number) const;
    // The COM number a device key stands at now, or 0.
    int numberOfDevice(const QString& key) const;
    // The whole map for the command line: one line per COM number.
    QString ListingText() const;

private:
    QList<PortEntry> entries_;
    QPointer<SimulatedDevice> simulated_;
};

// The port the window starts with: the remembered device where it is now (adapters may
// come up in another order), else the remembered COM number, else COM 1. A remembered
// device that is not there today is never replaced by another device under its number:
// the number is kept when nothing else is there, else the first number with nothing
// behind it is taken, and `note` says so ("" when the start is what was remembered).
struct StartPort {
    int number = kFirstComPort;
    QString note;
};
StartPort StartComPort(const PortMap& map, int rememberedNumber, const QString& rememberedDevice);

// n for "COMn" / "COM n" (any case, 1..16), else 0.
int ComNumberOf(const QString& port);

// The port object for "COMn" (through the map) or for a device path. Returns null with
// `error` set when COMn names nothing.
std::unique_ptr<CommPort> CreateCommPort(const PortMap& map, const QString& port,
                                         QString* error = nullptr);
// The port object for one entry of the map (null for an unassigned one).
std::unique_ptr<CommPort> CreateCommPort(const PortEntry& entry, SimulatedDevice* simulated);

} // namespace knet7
