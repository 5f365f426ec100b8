/*
 * Builds the COM-number map from the system's serial devices and the command-line overrides, and
 * turns map entries into CommPort objects. SystemSerialDevices() lists and sorts the devices.
 * Build() places the overrides first and then fills the free numbers in order. The map's lookups
 * (labels, keys, numberOfDevice) serve the port selector and StartComPort(), which picks the
 * window's first port from what was remembered. CreateCommPort() turns a COM number or a plain
 * device path into a serial or in-process port.
 */
#include "link/portmap.h"

#include "link/inprocesscommport.h"
#include "link/serialcommport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSerialPortInfo>
#include <QTextStream>

#include <algorithm>

namespace knet7 {

namespace {

// Adapters first, then the rest; within a group by name and number.
std::tuple<int, QString, int> sortKey(const SerialDeviceInfo& d) {
    // The pattern takes a lazy stem and then the trailing digits. "ttyUSB10" splits into "ttyUSB"
    // and 10, and "ttyS0" into "ttyS" and 0; a name without digits gets -1 and sorts first within
    // its stem. Comparing the number as an int puts ttyUSB2 before ttyUSB10.
    static const QRegularExpression split(QStringLiteral("^(.*?)(\\d*)$"));
    const QRegularExpressionMatch m = split.match(d.portName);
    const QString stem = m.captured(1);
    const int number = m.captured(2).isEmpty() ? -1 : m.captured(2).toInt();
    const int group = stem == QLatin1String("ttyUSB") ? 0 : stem == QLatin1String("ttyACM") ? 1 : 2;
    return {group, stem, number};
}

} // namespace

QString StableDeviceName(const QString& systemLocation, const QString& folder) {
    // canonicalFilePath() is empty when the device path does not exist, which ends the search at
    // once. Links are compared by their resolved targets, so a chain of links still matches; when
    // several links lead to the device, the first by name wins.
    const QString target = QFileInfo(systemLocation).canonicalFilePath();
    if (target.isEmpty())
        return {};
    const QFileInfoList links =
        QDir(folder).entryInfoList(QDir::Files | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& link : links)
        if (link.isSymLink() && link.canonicalFilePath() == target)
            return link.absoluteFilePath();
    return {};
}

QList<SerialDeviceInfo> SystemSerialDevices() {
    QList<SerialDeviceInfo> devices;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        devices.append({info.systemLocation(), info.portName(), info.description(),
                        info.manufacturer(), StableDeviceName(info.systemLocation())});
    SortSerialDevices(devices);
    return devices;
}

void SortSerialDevices(QList<SerialDeviceInfo>& devices) {
    // stable_sort keeps the system's order among devices whose keys are equal.
    std::stable_sort(devices.begin(), devices.end(),
                     [](const auto& a, const auto& b) { return sortKey(a) < sortKey(b); });
}

std::optional<PortOverride> PortOverride::parse(const QString& text) {
    // Rejects text with no '=' (index -1), with nothing before it (index 0) or with nothing after
    // it. "com 5 = sim" gives COM 5 and the simulated modem; "COM17=/dev/x" and "5=" are rejected.
    const qsizetype eq = text.indexOf(QLatin1Char('='));
    if (eq <= 0 || eq == text.size() - 1)
        return std::nullopt;
    QString number = text.left(eq).trimmed();
    if (number.startsWith(QLatin1String("COM"), Qt::CaseInsensitive))
        number = number.mid(3).trimmed();
    bool ok = false;
    PortOverride o{number.toInt(&ok), text.mid(eq + 1).trimmed()};
    if (!ok || o.number < kFirstComPort || o.number > kLastComPort || o.path.isEmpty())
        return std::nullopt;
    return o;
}

PortMap::PortMap() {
    // Seventeen entries, so that index n is COM n. Index 0 stays Unassigned and is what entry()
    // returns for numbers out of range.
    for (int n = 0; n <= kLastComPort; ++n) {
        PortEntry e;
        e.number = n;
        entries_.append(e);
    }
}

PortMap PortMap::Build(const QList<SerialDeviceInfo>& devices, const QList<PortOverride>& overrides,
                       SimulatedDevice* simulated) {
    PortMap map;
    map.simulated_ = simulated;
    const QString simulatedDescription =
        simulated ? simulated->description()
                  : QCoreApplication::translate("knet7::PortMap", "simulated radio modem");
    QStringList placed;
    bool simulatedPlaced = false;
    // Overrides apply in order; a later one for the same number resets the entry and replaces the
    // earlier one.
    for (const PortOverride& o : overrides) {
        PortEntry& e = map.entries_[o.number];
        e = PortEntry();
        e.number = o.number;
        e.fromCommandLine = true;
        if (o.simulated()) {
            // Without a simulated device the entry stays Unassigned and is only flagged as coming
            // from the command line.
            if (!simulated)
                continue;
            e.kind = PortKind::Simulated;
            e.portName = QStringLiteral("simulated");
            e.description = simulatedDescription;
            simulatedPlaced = true;
            continue;
        }
        e.kind = PortKind::Device;
        e.systemLocation = o.path;
        // "/dev/pts/2" gives the port name "pts/2"; a path outside /dev keeps only its file name.
        e.portName = o.path.startsWith(QLatin1String("/dev/")) ? o.path.mid(5)
                                                               : QFileInfo(o.path).fileName();
        e.description = QCoreApplication::translate("knet7::PortMap", "given on the command line");
        e.gone = !QFileInfo::exists(o.path);
        // The system's description replaces the generic one only on an exact path match. The
        // stable name is taken when the override path is either the device's location or its
        // stable name.
        for (const SerialDeviceInfo& d : devices) {
            if (d.systemLocation == o.path && !d.description.isEmpty())
                e.description = d.description;
            if (d.systemLocation == o.path || d.stableName == o.path)
                e.stableName = d.stableName;
        }
        // The override path is recorded so that the system device it names is not placed a second
        // time.
        placed << o.path;
    }
    int next = kFirstComPort;
    // next only moves forward across calls, so devices take increasing numbers and skip those held
    // by overrides; 0 means all sixteen are taken. Example: with overrides at COM 1 and COM 3,
    // three system devices land at COM 2, 4 and 5.
    auto freeNumber = [&map, &next]() {
        while (next <= kLastComPort && map.entries_[next].kind != PortKind::Unassigned)
            ++next;
        return next <= kLastComPort ? next : 0;
    };
    for (const SerialDeviceInfo& d : devices) {
        // A device given by its stable name on the command line is placed there only.
        if (placed.contains(d.systemLocation) ||
            (!d.stableName.isEmpty() && placed.contains(d.stableName)))
            continue;
        const int n = freeNumber();
        // Once the numbers run out, the remaining devices are left out of the map, and so is the
        // simulated modem below.
        if (n == 0)
            break;
        map.entries_[n] = PortEntry{n,       PortKind::Device, d.systemLocation, d.portName,
                                    d.description, false,     false,            d.stableName};
    }
    // The simulated modem comes after all system devices, so with no hardware and no overrides it
    // lands on COM 1; with no free number it is left out.
    if (simulated && !simulatedPlaced) {
        if (const int n = freeNumber())
            map.entries_[n] = PortEntry{n,
                                        PortKind::Simulated,
                                        QString(),
                                        QStringLiteral("simulated"),
                                        simulatedDescription,
                                        false};
    }
    return map;
}

PortMap PortMap::FromSystem(const QList<PortOverride>& overrides, SimulatedDevice* simulated) {
    return Build(SystemSerialDevices(), overrides, simulated);
}

const PortEntry& PortMap::entry(int number) const {
    // Index 0 is the Unassigned entry the constructor builds.
    if (number < kFirstComPort || number > kLastComPort)
        return entries_[0];
    return entries_[number];
}

int PortMap::simulatedNumber() const {
    // When "sim" was given for several numbers, the lowest one is returned.
    for (int n = kFirstComPort; n <= kLastComPort; ++n) {
        if (entries_[n].kind == PortKind::Simulated)
            return n;
    }
    return 0;
}

QString PortMap::ComLabel(int number) {
    return QStringLiteral("COM ") + QString::number(number);
}

QString PortMap::deviceLabel(int number) const {
    const PortEntry& e = entry(number);
    switch (e.kind) {
    case PortKind::Unassigned:
        return {};
    case PortKind::Simulated:
        return e.description;
    case PortKind::Device:
        break;
    }
    // A device label reads "path - description". It is wrapped as "... (gone)" when the path is
    // missing, then gets "[stable name]" appended when a different stable name is known, as in
    // "/dev/ttyUSB0 - FT232R USB UART [/dev/serial/by-id/...]".
    QString label = e.systemLocation;
    if (!e.description.isEmpty())
        label += QStringLiteral(" - ") + e.description;
    if (e.gone)
        label = QCoreApplication::translate("knet7::PortMap", "%1 (gone)").arg(label);
    if (!e.stableName.isEmpty() && e.stableName != e.systemLocation)
        label += QStringLiteral(" [") + e.stableName + QLatin1Char(']');
    return label;
}

QString PortMap::deviceKey(int number) const {
    const PortEntry& e = entry(number);
    switch (e.kind) {
    case PortKind::Unassigned:
        return {};
    case PortKind::Simulated:
        return QStringLiteral("sim");
    case PortKind::Device:
        break;
    }
    return e.systemLocation;
}

int PortMap::numberOfDevice(const QString& key) const {
    if (key.isEmpty())
        return 0;
    for (int n = kFirstComPort; n <= kLastComPort; ++n)
        if (deviceKey(n) == key && !entries_[n].gone)
            return n;
    return 0;
}

StartPort StartComPort(const PortMap& map, int rememberedNumber, const QString& rememberedDevice) {
    // Example: a device remembered at COM 3 that came up at COM 2 today starts at COM 2, with no
    // note.
    if (const int n = map.numberOfDevice(rememberedDevice))
        return {n, {}};
    const bool numbered = rememberedNumber >= kFirstComPort && rememberedNumber <= kLastComPort;
    // When no device was remembered, the start is the remembered number if it lies in 1..16, else
    // COM 1, with no note.
    if (rememberedDevice.isEmpty())
        return {numbered ? rememberedNumber : kFirstComPort, {}};
    // The device is gone: whatever stands under its number now is another unit's port.
    StartPort start;
    const QString device =
        rememberedDevice == QLatin1String("sim")
            ? QCoreApplication::translate("knet7::PortMap", "the simulated radio modem")
            : rememberedDevice;
    start.note =
        numbered ? QCoreApplication::translate("knet7::PortMap",
                                               "The serial device used last time, %1 on %2, is "
                                               "not connected: choose a port in Options > Serial "
                                               "port selector")
                       .arg(device, PortMap::ComLabel(rememberedNumber))
                 : QCoreApplication::translate("knet7::PortMap",
                                               "The serial device used last time, %1, is not "
                                               "connected: choose a port in Options > Serial port "
                                               "selector")
                       .arg(device);
    // From here on the note is always set. The remembered number is kept only when nothing stands
    // behind it now.
    if (numbered && map.entry(rememberedNumber).kind == PortKind::Unassigned) {
        start.number = rememberedNumber;
        return start;
    }
    for (int n = kFirstComPort; n <= kLastComPort; ++n) {
        if (map.entry(n).kind == PortKind::Unassigned) {
            start.number = n;
            return start;
        }
    }
    // Every number holds a device (sixteen of them): the remembered number, said so.
    start.number = numbered ? rememberedNumber : kFirstComPort;
    return start;
}

QString PortMap::ListingText() const {
    QString text;
    QTextStream out(&text);
    for (int n = kFirstComPort; n <= kLastComPort; ++n) {
        const QString label = deviceLabel(n);
        // The COM label, padded to 8 characters, lines up the device column; "-" marks a number
        // with nothing behind it.
        out << ComLabel(n).leftJustified(8) << (label.isEmpty() ? QStringLiteral("-") : label);
        if (entries_[n].fromCommandLine)
            out << "  [--port]";
        out << "\n";
    }
    return text;
}

int ComNumberOf(const QString& port) {
    // Allows up to two digits, optional whitespace and any case. "com12" and "COM 3" match.
    // "COM123" does not match, and "COM 17" matches but is out of range, so both give 0.
    static const QRegularExpression com(QStringLiteral("^COM\\s*(\\d{1,2})$"),
                                        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = com.match(port.trimmed());
    if (!m.hasMatch())
        return 0;
    const int n = m.captured(1).toInt();
    return n >= kFirstComPort && n <= kLastComPort ? n : 0;
}

std::unique_ptr<CommPort> CreateCommPort(const PortEntry& entry, SimulatedDevice* simulated) {
    switch (entry.kind) {
    case PortKind::Device:
        return std::make_unique<SerialCommPort>(entry.systemLocation);
    case PortKind::Simulated:
        if (simulated)
            return std::make_unique<InProcessCommPort>(*simulated);
        return nullptr;
    case PortKind::Unassigned:
        break;
    }
    return nullptr;
}

std::unique_ptr<CommPort> CreateCommPort(const PortMap& map, const QString& port, QString* error) {
    const int n = ComNumberOf(port);
    if (n == 0) {
        // A string that starts with COM but is not a valid number is an error rather than a path;
        // anything else is opened as a device path.
        if (port.trimmed().startsWith(QLatin1String("COM"), Qt::CaseInsensitive)) {
            if (error)
                *error =
                    QObject::tr("%1 is not a port: use COM1 .. COM16 or a device path").arg(port);
            return nullptr;
        }
        auto created = std::make_unique<SerialCommPort>(port);
        // A device path given directly gets COM number 1.
        created->setCommPort(1);
        return created;
    }
    auto created = CreateCommPort(map.entry(n), map.simulatedDevice());
    // Null here means an Unassigned entry, or a simulated entry whose device is gone: simulated_
    // is a QPointer, which becomes null once the object is destroyed.
    if (!created) {
        if (error)
            *error = QObject::tr("COM %1 is not connected to any device on this computer").arg(n);
        return nullptr;
    }
    created->setCommPort(n);
    return created;
}

} // namespace knet7
