#include "files/rmnfile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>

namespace knet7 {

namespace {

// QSaveFile reports some failures of its final rename only as "Unknown error"; the
// errno of the failed call still tells what happened.
QString saveErrorText(const QSaveFile& file, int savedErrno) {
    const QString text = file.errorString();
    if (!text.isEmpty() && text != QLatin1String("Unknown error"))
        return text;
    if (savedErrno != 0)
        return qt_error_string(savedErrno);
    return QStringLiteral("Cannot write the file");
}

} // namespace

QByteArray EncodeRmnRecord(const RmnRecord& record) {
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
    // Opening a directory must not pass for an empty file.
    if (QFileInfo(path).isDir()) {
        result.errorText = qt_error_string(EISDIR);
        return result;
    }

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) { // ReadOnly never creates the file
        result.errorText = file.errorString();
        return result;
    }

    QByteArray bytes(kRmnRecordSize, '\0');
    qsizetype got = 0;
    while (got < kRmnRecordSize) {
        const qint64 n = file.read(bytes.data() + got, kRmnRecordSize - got);
        if (n < 0) {
            result.errorText = file.errorString();
            return result;
        }
        if (n == 0)
            break;
        got += qsizetype(n);
    }

    std::optional<RmnRecord> record = DecodeRmnRecord(QByteArrayView(bytes.constData(), got));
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
    RmnSaveResult result;
    const bool isNew = !QFileInfo::exists(path);

    QSaveFile file(path);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly)) {
        result.errorText = saveErrorText(file, errno);
        return result;
    }
    if (isNew && !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        result.errorText = saveErrorText(file, errno);
        file.cancelWriting();
        return result;
    }
    const QByteArray bytes = EncodeRmnRecord(record);
    if (file.write(bytes) != bytes.size()) {
        result.errorText = saveErrorText(file, errno);
        file.cancelWriting();
        return result;
    }
    errno = 0;
    if (!file.commit()) {
        result.errorText = saveErrorText(file, errno);
        return result;
    }
    result.ok = true;
    return result;
}

RmnRecord RecordFromConfiguration(const Configuration& config) {
    RmnRecord record;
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
