/*
 * Turns a configuration record into the fixed byte layout of an .rmn file and back, and reads and
 * writes such files through the whole-file helpers. Opening reads at most one record's worth of
 * bytes and decodes it, telling a read failure from a missing marker. Saving encodes first, then
 * either replaces the file or searches for an unused numbered name. The last two functions move
 * port, parameter block and routing table between a record and a Configuration.
 */
#include "files/rmnfile.h"

#include "files/safefile.h"

#include <cerrno>
#include <cstring>

namespace knet7 {

QByteArray EncodeRmnRecord(const RmnRecord& record) {
    // Starts zero-filled, so the trailer byte and any gap stay 0.
    QByteArray bytes(kRmnRecordSize, '\0');
    std::memcpy(bytes.data(), kRmnMarker, kRmnMarkerSize);
    bytes[kRmnPortOffset] = char(record.comPortNumber);
    std::memcpy(bytes.data() + kRmnParamOffset, record.paramBlock.data(), kParamBlockSize);
    const QByteArray table = record.routingTable.allBytes();
    std::memcpy(bytes.data() + kRmnRoutingOffset, table.constData(), kRoutingBytes);
    bytes[kRmnTrailerOffset] = 0;
    return bytes;
}

std::optional<RmnRecord> DecodeRmnRecord(QByteArrayView bytes) {
    // A short input is padded with zeros: from a 100-byte file, bytes 100..2892 decode as 0, and
    // an empty input fails the marker check.
    QByteArray buffer(kRmnRecordSize, '\0');
    const qsizetype n = qMin<qsizetype>(bytes.size(), kRmnRecordSize);
    if (n > 0)
        std::memcpy(buffer.data(), bytes.data(), size_t(n));

    if (std::memcmp(buffer.constData(), kRmnMarker, kRmnMarkerSize) != 0)
        return std::nullopt;

    RmnRecord record;
    record.comPortNumber = quint8(buffer[kRmnPortOffset]);
    std::memcpy(record.paramBlock.data(), buffer.constData() + kRmnParamOffset, kParamBlockSize);
    record.routingTable.setAllBytes(
        QByteArrayView(buffer.constData() + kRmnRoutingOffset, kRoutingBytes));
    return record;
}

RmnOpenResult OpenRmnFile(const QString& path) {
    RmnOpenResult result;
    QByteArray bytes;
    const FileResult read = ReadWholeFile(path, kRmnRecordSize, bytes);
    // The status keeps its default, AccessError.
    if (!read.ok) {
        // The callers name the file themselves; they get the system's reason alone.
        result.errorText = read.reason;
        return result;
    }
    std::optional<RmnRecord> record = DecodeRmnRecord(bytes);
    if (!record) {
        result.status = RmnOpenResult::BadFormat;
        result.errorText = QString::fromLatin1(kBadDataFileFormat);
        return result;
    }
    result.status = RmnOpenResult::Opened;
    result.record = *record;
    return result;
}

RmnSaveResult SaveRmnFile(const QString& path, const RmnRecord& record) {
    const FileResult saved = SaveWholeFile(path, EncodeRmnRecord(record), true);
    // The callers name the file themselves; they get the system's reason alone.
    return {saved.ok, saved.reason};
}

RmnSaveResult SaveNewRmnFile(QString& path, const RmnRecord& record) {
    const QByteArray bytes = EncodeRmnRecord(record);
    const QString wanted = path;
    // For "site.RMN" (size 8), dot is 4, so try 2 gives "site-2.RMN"; without the extension,
    // "site" gives "site-2".
    const qsizetype dot = wanted.endsWith(QLatin1String(".rmn"), Qt::CaseInsensitive)
                              ? wanted.size() - 4
                              : wanted.size();
    for (int n = 1; n <= 1000; ++n) {
        path = n == 1 ? wanted : wanted.left(dot) + QStringLiteral("-%1").arg(n) + wanted.mid(dot);
        bool exists = false;
        const FileResult saved = SaveNewFile(path, bytes, true, &exists);
        // Only a taken name moves on to the next number; success or any other failure ends the
        // search.
        if (saved.ok || !exists)
            return {saved.ok, saved.reason};
    }
    // All 1000 names were taken; `path` is left at the "-1000" name.
    return {false, qt_error_string(EEXIST)};
}

RmnRecord RecordFromConfiguration(const Configuration& config) {
    RmnRecord record;
    // Only the low byte is kept: port 260 is stored as 4.
    record.comPortNumber = quint8(config.comPortNumber & 0xFF);
    record.paramBlock = config.paramBlock;
    record.routingTable = config.routingTable;
    return record;
}

void LoadRecordIntoConfiguration(const RmnRecord& record, Configuration& config) {
    config.comPortNumber = record.comPortNumber;
    config.paramBlock = record.paramBlock;
    config.routingTable = record.routingTable;
    config.TakeReference();
    config.configLoaded = true;
    UnpackParamBlock(config.paramBlock, config.model);
}

} // namespace knet7
