// knet7ctl show FILE [--json]: the whole configuration kept in a .rmn file.

#include "command.h"
#include "rmnview.h"

#include "model/textnumbers.h"
#include "radio/frequency.h"
#include "routing/routinglisting.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

using namespace knet7;

namespace knet7ctl {
namespace {

// The machine form of the file. A secret (the AES key) is only said to be set or not,
// in its field and in the block's bytes (null there), unless `withSecrets`.
QJsonObject recordJson(const RmnRecord& record, const ConfigModel& model, bool withSecrets) {
    // Byte i is masked when kAesKeyOffset <= i < kAesKeyOffset + kAesKeySize. The array always
    // keeps kParamBlockSize elements, so a position in it stays a byte offset into the block.
    QJsonArray block;
    for (int i = 0; i < kParamBlockSize; ++i) {
        const bool secret = i >= kAesKeyOffset && i < kAesKeyOffset + kAesKeySize;
        if (secret && !withSecrets)
            block.append(QJsonValue::Null);
        else
            block.append(int(record.paramBlock[std::size_t(i)]));
    }
    // Each model field is keyed by its name. A secret field's value is replaced by secretText's
    // wording unless withSecrets is set.
    QJsonObject fields;
    for (const ModelField& f : modelFields()) {
        const QJsonValue value = f.value(model);
        fields.insert(QLatin1String(f.name),
                      f.secret && !withSecrets ? QJsonValue(secretText(value)) : value);
    }
    // Unused entries are skipped, so an element's place in this array need not equal its index in
    // the routing table. Each kept entry is an array of its byte values.
    QJsonArray routes;
    for (int i = 0; i < kRouteCount; ++i) {
        if (!RoutingTable::isUsed(record.routingTable[i]))
            continue;
        QJsonArray entry;
        for (quint8 b : record.routingTable[i])
            entry.append(int(b));
        routes.append(entry);
    }
    QJsonObject root;
    root.insert(QStringLiteral("ComPortNumber"), int(record.comPortNumber));
    root.insert(QStringLiteral("ParamBlock"), block);
    // ChecksumOk is computed from the block's bytes here, not read from any stored flag.
    root.insert(QStringLiteral("ChecksumOk"), ParamBlockChecksumOk(record.paramBlock));
    root.insert(QStringLiteral("ConfigModel"), fields);
    root.insert(QStringLiteral("RoutingTable"), routes);
    return root;
}

// A frequency as the form shows it: on the grid of the spacing, five decimals.
QString mhz(double frequencyMHz, int spacingCode) {
    // With an unknown spacing code the frequency is printed as given. With a known one, it is
    // turned into its shortest decimal text and placed on that spacing's grid by
    // FormatFrequencyText. The leading number of the result is then printed with five decimals.
    const SpacingInfo* spacing = FindSpacing(spacingCode);
    const double shown =
        spacing
            ? LeadingNumber(FormatFrequencyText(ShortestDecimal(frequencyMHz), spacing->GridStepHz))
            : frequencyMHz;
    return QString::number(shown, 'f', 5) + " MHz";
}

// Writes the human form in a fixed order: file and port, mode and role, band and spacing,
// channels, checksum, parameters, and the routing listing.
void printText(QTextStream& out, const QString& path, const RmnRecord& record,
               const ConfigModel& m) {
    out << "File: " << path << "\n";
    out << "Serial port: COM" << record.comPortNumber << "\n";
    out << "Operating mode: " << modeCaption(m.OperatingMode) << ", " << roleCaption(m.IsMaster)
        << "\n";
    out << "Band: " << m.BandCode << " = " << bandCaption(m.BandCode) << "\n";
    out << "Channel spacing: " << m.SpacingCode << " = " << spacingCaption(m.SpacingCode) << "\n";

    out << "Channels:\n";
    ChannelPlan plan;
    // The same plan is refilled for each of the three channels. Channel ch is enabled when bit ch
    // of ChannelFlags is set; for example, flags 0b101 enable Ch 1 and Ch 3.
    for (int ch = 0; ch < 3; ++ch) {
        UnpackChannelFrequencies(ch, m.ChannelRegisters, plan);
        const bool enabled = m.ChannelFlags & (1 << ch);
        out << "  Ch " << ch + 1 << (enabled ? "  enabled " : "  disabled") << "  RX "
            << mhz(plan.RxFreqMHz[ch], m.SpacingCode) << "  TX "
            << mhz(plan.TxFreqMHz[ch], m.SpacingCode) << "\n";
    }
    out << "  RX and TX linked: " << ((m.ChannelFlags & 0x10) ? "yes" : "no") << "\n";

    // Both sums are printed, so a mismatch shows the computed and the stored value, not only the
    // verdict.
    const int sum = ParamBlockChecksum(record.paramBlock);
    const int stored = storedChecksum(record.paramBlock);
    out << "Parameter checksum: " << (sum == stored ? "ok" : "MISMATCH")
        << " (sum of bytes 0..71 = " << sum << ", stored " << stored << ")\n";

    out << "Parameters:\n";
    // Names are padded to 17 columns and values to 10 so the meanings line up; longer ones push
    // the rest of the line right. Secret fields are always worded by secretText here, since
    // --with-key affects only the JSON.
    for (const ModelField& f : modelFields()) {
        const QJsonValue value = f.value(m);
        const QString shown = f.secret ? secretText(value) : valueText(value);
        out << "  " << QString::fromLatin1(f.name).leftJustified(17) << ' '
            << shown.leftJustified(10) << "  " << f.meaning(m) << "\n";
    }

    out << "Routing table: " << record.routingTable.CountUsed() << " used entries\n";
    // The listing's CR LF line ends become the terminal's.
    out << RoutingListingText(record.routingTable)
               .replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// Opens one .rmn file, unpacks its parameter block into a ConfigModel, and prints it either as
// JSON or as text. Returns ExitFailure when the file cannot be opened.
int runShow(const QStringList& args) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Shows the configuration kept in a .rmn file: operating mode and role, "
                       "band and channel spacing, channel frequencies, every parameter with "
                       "its meaning, the parameter checksum and the routing table.\n"
                       "The AES key is shown only as set or not set (in --json too, where "
                       "its bytes in ParamBlock are null) unless --with-key is given."));
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("the .rmn file"));
    const QCommandLineOption json(QStringLiteral("json"),
                                  QStringLiteral("Print one JSON object instead of text."));
    parser.addOption(json);
    const QCommandLineOption withKey(QStringLiteral("with-key"),
                                     QStringLiteral("Print the AES key's bytes in --json."));
    parser.addOption(withKey);
    if (const std::optional<int> status = parseCommandLine(parser, args, 1))
        return *status;

    // Exactly one positional argument was demanded, so constFirst() always has an element.
    const QString path = parser.positionalArguments().constFirst();
    const std::optional<RmnRecord> record = openRecordOrReport(path);
    if (!record)
        return ExitFailure;
    ConfigModel model;
    // Both output forms read field values from this model and raw bytes from the record itself.
    UnpackParamBlock(record->paramBlock, model);

    QTextStream out(stdout);
    if (parser.isSet(json))
        out << QJsonDocument(recordJson(*record, model, parser.isSet(withKey)))
                   .toJson(QJsonDocument::Indented);
    else
        printText(out, path, *record, model);
    return ExitOk;
}

// Registers runShow under the command name "show".
KNET7CTL_COMMAND("show", "show the configuration kept in a .rmn file", runShow);

} // namespace
} // namespace knet7ctl
