#include "rmnview.h"

#include "command.h"
#include "radio/bands.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QTextStream>

using knet7::ConfigModel;

namespace knet7ctl {

namespace {

// The parser names the program by its path; the command is "knet7ctl <name>".
QString helpText(const QCommandLineParser& parser, const QString& command) {
    QString text = parser.helpText();
    const QString prefix = QStringLiteral("Usage: ") + QCoreApplication::arguments().value(0);
    if (text.startsWith(prefix))
        text.replace(0, prefix.size(), QStringLiteral("Usage: ") + command);
    return text;
}

} // namespace

std::optional<int> parseCommandLine(QCommandLineParser& parser, const QStringList& args,
                                    int positionalCount) {
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help."));
    parser.addOption(help);
    const QString command = args.value(0);
    if (!parser.parse(args))
        return reportUsageError(parser, command, parser.errorText());
    if (parser.isSet(help)) {
        QTextStream(stdout) << helpText(parser, command);
        return ExitOk;
    }
    const qsizetype given = parser.positionalArguments().size();
    if (given != positionalCount)
        return reportUsageError(parser, command,
                                given < positionalCount ? QStringLiteral("missing argument")
                                                        : QStringLiteral("too many arguments"));
    return std::nullopt;
}

int reportUsageError(const QCommandLineParser& parser, const QString& command,
                     const QString& message) {
    QTextStream(stderr) << command << ": " << message << "\n\n" << helpText(parser, command);
    return ExitUsage;
}

void reportFileError(const QString& path, const QString& reason) {
    // The reason is the file command's own text, letter for letter, as the window shows it.
    QTextStream(stderr) << "knet7ctl: " << path << ": " << reason << "\n";
}

std::optional<knet7::RmnRecord> openRecordOrReport(const QString& path) {
    const knet7::RmnOpenResult result = knet7::OpenRmnFile(path);
    if (!result.ok()) {
        reportFileError(path, result.errorText);
        return std::nullopt;
    }
    return result.record;
}

QString valueText(const QJsonValue& value) {
    if (value.isBool())
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    if (value.isArray()) {
        QStringList parts;
        for (const QJsonValue& v : value.toArray())
            parts << QString::number(v.toInteger());
        return parts.join(QLatin1Char(' '));
    }
    return QString::number(value.toInteger());
}

QString secretText(const QJsonValue& value) {
    const QJsonArray bytes = value.toArray();
    for (const QJsonValue& v : bytes)
        if (v.toInteger() != 0)
            return QStringLiteral("set (%1 bytes, hidden)").arg(bytes.size());
    return QStringLiteral("not set (all zero)");
}

QString modeCaption(int operatingMode) {
    if (const char* caption = knet7::ModeCaption(operatingMode))
        return QString::fromLatin1(caption);
    return QStringLiteral("unknown mode %1").arg(operatingMode);
}

QString roleCaption(bool isMaster) {
    return isMaster ? QStringLiteral("Master") : QStringLiteral("Slave");
}

QString bandCaption(int bandCode) {
    if (const knet7::BandInfo* band = knet7::FindBand(bandCode))
        return QString::fromLatin1(band->Caption);
    return QStringLiteral("no band (code %1)").arg(bandCode);
}

QString spacingCaption(int spacingCode) {
    if (const knet7::SpacingInfo* spacing = knet7::FindSpacing(spacingCode))
        return QString::fromLatin1(spacing->Caption).simplified();
    return QStringLiteral("no spacing (code %1)").arg(spacingCode);
}

int storedChecksum(const knet7::ParamBlock& block) {
    return block[72] + 256 * block[73];
}

namespace {

template <std::size_t N> QJsonValue bytesValue(const std::array<quint8, N>& bytes) {
    QJsonArray a;
    for (quint8 b : bytes)
        a.append(int(b));
    return a;
}

QString onOff(bool on) {
    return on ? QStringLiteral("on") : QStringLiteral("off");
}

QString steps100ms(int value) {
    return QStringLiteral("%1 s (100 ms steps)").arg(value / 10.0, 0, 'f', 1);
}

QString cycleUnit(int unit) {
    switch (unit) {
    case 0:
        return QStringLiteral("seconds");
    case 1:
        return QStringLiteral("minutes");
    case 2:
        return QStringLiteral("hours");
    }
    return QStringLiteral("unknown unit %1").arg(unit);
}

QString channelsText(int flags) {
    QStringList on;
    for (int ch = 0; ch < 3; ++ch)
        if (flags & (1 << ch))
            on << QString::number(ch + 1);
    QString text =
        on.isEmpty() ? QStringLiteral("no channel enabled")
                     : (on.size() == 1 ? QStringLiteral("channel ") : QStringLiteral("channels ")) +
                           on.join(QStringLiteral(", ")) + QStringLiteral(" enabled");
    text += (flags & 0x10) ? QStringLiteral("; RX and TX linked")
                           : QStringLiteral("; RX and TX not linked");
    return text;
}

QString baudText(int baudIndex) {
    static const int rates[] = {1200, 2400, 4800, 9600, 19200, 38400, 57600};
    if (baudIndex >= 1 && baudIndex <= 7)
        return QStringLiteral("DTE baud rate %1").arg(rates[baudIndex - 1]);
    return QStringLiteral("no baud rate (code %1)").arg(baudIndex);
}

#define FLAG(field, text)                                                                          \
    {                                                                                              \
#field, [](const ConfigModel& m) { return QJsonValue(m.field); },                         \
     [](const ConfigModel& m) { return QStringLiteral(text ": ") + onOff(m.field); }, false        \
    }
#define BYTE(field, meaning)                                                                       \
    {                                                                                              \
#field, [](const ConfigModel& m) { return QJsonValue(int(m.field)); }, meaning, false      \
    }
#define BYTES(field, meaning, secret)                                                              \
    {                                                                                              \
#field, [](const ConfigModel& m) { return bytesValue(m.field); }, meaning, secret          \
    }
#define TEXT(text) [](const ConfigModel&) { return QStringLiteral(text); }

} // namespace

const QList<ModelField>& modelFields() {
    static const QList<ModelField> fields = {
        BYTE(SafeValue,
             [](const ConfigModel& m) {
                 if (m.SafeValue == 0)
                     return QStringLiteral("safety timer off");
                 return QStringLiteral("safety timer %1 %2")
                     .arg(m.SafeValue)
                     .arg(m.SafeTimeInHours ? QStringLiteral("hours") : QStringLiteral("minutes"));
             }),
        BYTE(SpacingCode, [](const ConfigModel& m) { return spacingCaption(m.SpacingCode); }),
        BYTE(OperatingMode, [](const ConfigModel& m) { return modeCaption(m.OperatingMode); }),
        {"IsMaster", [](const ConfigModel& m) { return QJsonValue(m.IsMaster); },
         [](const ConfigModel& m) { return roleCaption(m.IsMaster); }, false},
        BYTE(PowerLevel,
             [](const ConfigModel& m) {
                 switch (m.PowerLevel) {
                 case 0:
                     return QStringLiteral("RF power low");
                 case 1:
                     return QStringLiteral("RF power mid");
                 case 2:
                     return QStringLiteral("RF power high");
                 }
                 return QStringLiteral("unknown RF power level %1").arg(m.PowerLevel);
             }),
        FLAG(FlowControl, "serial flow control"),
        FLAG(AckEnabled, "packet acknowledge"),
        FLAG(NakToDte, "NAK to the DTE after the last repetition"),
        FLAG(AddrFromDte, "the DTE sends the address before the data"),
        FLAG(RxAddrForTx, "last received address used for transmitting"),
        FLAG(Broadcasting, "broadcasting"),
        FLAG(AddrToDte, "sender address sent to the DTE"),
        FLAG(LbtEnabled, "listen before talk"),
        FLAG(AesEnabled, "AES-128 encryption"),
        BYTE(CycleTimeUnit,
             [](const ConfigModel& m) {
                 return QStringLiteral("unit of CycleTime: ") + cycleUnit(m.CycleTimeUnit);
             }),
        FLAG(AnalogOn, "external 18 V output"),
        FLAG(Diagnostic, "diagnostic data appended to frames sent to the DTE"),
        {"Rs485", [](const ConfigModel& m) { return QJsonValue(m.Rs485); },
         [](const ConfigModel& m) {
             return m.Rs485 ? QStringLiteral("serial interface RS-485")
                            : QStringLiteral("serial interface RS-232");
         },
         false},
        {"LedOn", [](const ConfigModel& m) { return QJsonValue(m.LedOn); },
         [](const ConfigModel& m) {
             return m.LedOn ? QStringLiteral("input/output LEDs always on")
                            : QStringLiteral("input/output LEDs on button press only");
         },
         false},
        {"SafeTimeInHours", [](const ConfigModel& m) { return QJsonValue(m.SafeTimeInHours); },
         [](const ConfigModel& m) {
             return m.SafeTimeInHours ? QStringLiteral("SafeValue counts hours")
                                      : QStringLiteral("SafeValue counts minutes");
         },
         false},
        {"SafeStateOn", [](const ConfigModel& m) { return QJsonValue(m.SafeStateOn); },
         [](const ConfigModel& m) {
             return m.SafeStateOn ? QStringLiteral("outputs closed when the safety timer expires")
                                  : QStringLiteral("outputs open when the safety timer expires");
         },
         false},
        BYTE(ChannelFlags, [](const ConfigModel& m) { return channelsText(m.ChannelFlags); }),
        BYTE(BandCode, [](const ConfigModel& m) { return bandCaption(m.BandCode); }),
        BYTE(SystemCode, TEXT("system code of the own route")),
        BYTE(OwnAddress, TEXT("address of this radio modem")),
        BYTES(Digipeaters, TEXT("digipeaters 1..8 of the own route (0 = none)"), false),
        BYTE(TargetAddress, TEXT("target address (node address in Modbus Standard Master)")),
        BYTE(BaudIndex, [](const ConfigModel& m) { return baudText(m.BaudIndex); }),
        BYTE(Parity,
             [](const ConfigModel& m) {
                 switch (m.Parity) {
                 case 0:
                     return QStringLiteral("parity none");
                 case 1:
                     return QStringLiteral("parity even");
                 case 2:
                     return QStringLiteral("parity odd");
                 }
                 return QStringLiteral("unknown parity %1").arg(m.Parity);
             }),
        BYTE(TimeDtx, TEXT("DTE data timeout before a packet is transmitted")),
        BYTE(PowerSaveOff,
             [](const ConfigModel& m) {
                 if (m.PowerSaveOff == 0)
                     return QStringLiteral("power save off");
                 return QStringLiteral("power-save OFF time %1 ms (10 ms steps)")
                     .arg(m.PowerSaveOff * 10);
             }),
        BYTE(PowerSaveOn,
             [](const ConfigModel& m) {
                 if (m.PowerSaveOn == 255)
                     return QStringLiteral("unit always on");
                 return QStringLiteral("power-save reactivation time ") + steps100ms(m.PowerSaveOn);
             }),
        BYTE(Repetitions, TEXT("packet repetitions when no acknowledge arrives")),
        BYTE(CycleTime,
             [](const ConfigModel& m) {
                 return QStringLiteral("cycle update every %1 %2")
                     .arg(m.CycleTime)
                     .arg(cycleUnit(m.CycleTimeUnit));
             }),
        BYTE(IntNodeAddr, TEXT("modbus address of the radio modem itself")),
        BYTE(NumUnits, TEXT("number of Master units in the network")),
        BYTE(EtxtNodeAddr, TEXT("modbus address of the external node")),
        BYTE(StartAddr, TEXT("starting address of the registers read from the external node")),
        BYTE(Quantity, TEXT("number of registers read from the external node")),
        BYTE(BootTime,
             [](const ConfigModel& m) {
                 return QStringLiteral("external node or sensor ready after ") +
                        steps100ms(m.BootTime);
             }),
        BYTE(ModTimeout,
             [](const ConfigModel& m) {
                 return QStringLiteral("longest wait for the modbus reply ") +
                        steps100ms(m.ModTimeout);
             }),
        {"Counter", [](const ConfigModel& m) { return QJsonValue(qint64(m.Counter)); },
         TEXT("counter value reported by the modem"), false},
        BYTES(AesKey, TEXT("AES-128 key"), true),
        BYTES(ChannelRegisters,
              TEXT("synthesiser words RX 1..3, TX 1..3, three bytes each, most significant "
                   "first"),
              false),
        BYTES(SpareBytes, TEXT("carried unchanged"), false),
    };
    return fields;
}

} // namespace knet7ctl
