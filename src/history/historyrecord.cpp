#include "history/historyrecord.h"

#include "model/paramblock.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QJsonArray>
#include <QUuid>

namespace knet7 {

QString HistoryActionName(HistoryAction action) {
    switch (action) {
    case HistoryAction::Read:
        return QStringLiteral("read");
    case HistoryAction::Write:
        return QStringLiteral("write");
    case HistoryAction::Verify:
        return QStringLiteral("verify");
    case HistoryAction::Batch:
        return QStringLiteral("batch");
    case HistoryAction::LinkTest:
        return QStringLiteral("linktest");
    case HistoryAction::Diag:
        return QStringLiteral("diag");
    case HistoryAction::Counter:
        return QStringLiteral("counter");
    }
    return {};
}

std::optional<HistoryAction> HistoryActionFromName(const QString& name) {
    for (const HistoryAction a : kHistoryActions)
        if (HistoryActionName(a) == name)
            return a;
    return std::nullopt;
}

QString HistoryActionCaption(HistoryAction action) {
    switch (action) {
    case HistoryAction::Read:
        return QCoreApplication::translate("HistoryRecord", "read");
    case HistoryAction::Write:
        return QCoreApplication::translate("HistoryRecord", "write");
    case HistoryAction::Verify:
        return QCoreApplication::translate("HistoryRecord", "verify");
    case HistoryAction::Batch:
        return QCoreApplication::translate("HistoryRecord", "batch");
    case HistoryAction::LinkTest:
        return QCoreApplication::translate("HistoryRecord", "linktest");
    case HistoryAction::Diag:
        return QCoreApplication::translate("HistoryRecord", "diag");
    case HistoryAction::Counter:
        return QCoreApplication::translate("HistoryRecord", "counter");
    }
    return {};
}

QString HistoryOutcomeCaption(const QString& outcome) {
    static const char* const captions[] = {QT_TRANSLATE_NOOP("HistoryRecord", "success"),
                                           QT_TRANSLATE_NOOP("HistoryRecord", "failed"),
                                           QT_TRANSLATE_NOOP("HistoryRecord", "differs"),
                                           QT_TRANSLATE_NOOP("HistoryRecord", "interrupted"),
                                           QT_TRANSLATE_NOOP("HistoryRecord", "skipped")};
    for (const char* caption : captions)
        if (outcome == QLatin1String(caption))
            return QCoreApplication::translate("HistoryRecord", caption);
    return outcome;
}

const QStringList& HistoryOutcomes() {
    static const QStringList list{historyoutcome::Success, historyoutcome::Failed,
                                  historyoutcome::Differs, historyoutcome::Interrupted,
                                  historyoutcome::Skipped};
    return list;
}

QString HistoryKeyText(HistoryKey key) {
    switch (key) {
    case HistoryKey::NotSet:
        return QStringLiteral("not set");
    case HistoryKey::SetNotStored:
        return QStringLiteral("set (not stored)");
    case HistoryKey::SetStored:
        return QStringLiteral("set (stored)");
    }
    return {};
}

QString HistoryKeyCaption(HistoryKey key) {
    switch (key) {
    case HistoryKey::NotSet:
        return QCoreApplication::translate("HistoryRecord", "not set");
    case HistoryKey::SetNotStored:
        return QCoreApplication::translate("HistoryRecord", "set (not stored)");
    case HistoryKey::SetStored:
        return QCoreApplication::translate("HistoryRecord", "set (stored)");
    }
    return {};
}

std::optional<HistoryKey> HistoryKeyFromText(const QString& text) {
    for (const HistoryKey k : {HistoryKey::NotSet, HistoryKey::SetNotStored, HistoryKey::SetStored})
        if (HistoryKeyText(k) == text)
            return k;
    return std::nullopt;
}

bool HoldsKey(const RmnRecord& record) {
    for (int i = 0; i < kAesKeySize; ++i)
        if (record.paramBlock[size_t(kAesKeyOffset + i)] != 0)
            return true;
    return false;
}

RmnRecord MaskedKey(const RmnRecord& record) {
    RmnRecord masked = record;
    ParamBlock& b = masked.paramBlock;
    quint16 keySum = 0;
    for (int i = 0; i < kAesKeySize; ++i) {
        keySum = quint16(keySum + b[size_t(kAesKeyOffset + i)]);
        b[size_t(kAesKeyOffset + i)] = 0;
    }
    const quint16 stored = quint16(b[kParamDataSize] | (b[kParamDataSize + 1] << 8));
    const quint16 moved = quint16(stored - keySum);
    b[kParamDataSize] = quint8(moved & 0xFF);
    b[kParamDataSize + 1] = quint8(moved >> 8);
    return masked;
}

QString ConfigurationSha256(const RmnRecord& record) {
    const QByteArray bytes = EncodeRmnRecord(MaskedKey(record));
    const QByteArray configuration =
        bytes.mid(kRmnParamOffset, kRmnTrailerOffset - kRmnParamOffset);
    return QString::fromLatin1(
        QCryptographicHash::hash(configuration, QCryptographicHash::Sha256).toHex());
}

HistoryImage MakeHistoryImage(const RmnRecord& record, bool keepKey) {
    HistoryImage image;
    image.sha256 = ConfigurationSha256(record);
    ConfigModel m;
    UnpackParamBlock(record.paramBlock, m);
    image.ownAddress = m.OwnAddress;
    image.systemCode = m.SystemCode;
    if (!HoldsKey(record)) {
        image.record = record;
        image.key = HistoryKey::NotSet;
    } else if (keepKey) {
        image.record = record;
        image.key = HistoryKey::SetStored;
    } else {
        image.record = MaskedKey(record);
        image.key = HistoryKey::SetNotStored;
    }
    return image;
}

QByteArray StoredImageBytes(const RmnRecord& record) {
    return qCompress(EncodeRmnRecord(record), 9);
}

std::optional<RmnRecord> ImageFromStoredBytes(const QByteArray& bytes) {
    // The length qCompress puts first, big-endian: a record's and nothing else.
    if (bytes.size() < 5 ||
        ((quint32(quint8(bytes[0])) << 24) | (quint32(quint8(bytes[1])) << 16) |
         (quint32(quint8(bytes[2])) << 8) | quint32(quint8(bytes[3]))) != quint32(kRmnRecordSize))
        return std::nullopt;
    const QByteArray raw = qUncompress(bytes);
    if (raw.size() != kRmnRecordSize)
        return std::nullopt;
    return DecodeRmnRecord(raw);
}

QString HistoryRecord::unitText() const {
    if (ownAddress < 0)
        return {};
    return systemCode >= 0 ? QStringLiteral("%1:%2").arg(systemCode).arg(ownAddress)
                           : QString::number(ownAddress);
}

QString HistoryRecord::keyNote() const {
    const auto note = [](const std::optional<HistoryImage>& i) {
        return i && i->key != HistoryKey::NotSet ? QStringLiteral("key ") + HistoryKeyText(i->key)
                                                 : QString();
    };
    const QString now = note(image);
    const QString before = note(previous);
    if (before.isEmpty() || before == now)
        return now;
    if (now.isEmpty())
        return QStringLiteral("before: ") + before;
    return now + QStringLiteral(" (before: ") + before + QLatin1Char(')');
}

QString NewHistoryId() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

QString HistoryTimeText(const QDateTime& time) {
    return time.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ"));
}

QDateTime HistoryTimeFromText(const QString& text) {
    QDateTime t = QDateTime::fromString(text, Qt::ISODateWithMs);
    return t.toUTC();
}

QJsonObject HistoryRecordJson(const HistoryRecord& r) {
    QJsonObject unit;
    unit.insert(QStringLiteral("OwnAddress"),
                r.ownAddress >= 0 ? QJsonValue(r.ownAddress) : QJsonValue());
    unit.insert(QStringLiteral("SystemCode"),
                r.systemCode >= 0 ? QJsonValue(r.systemCode) : QJsonValue());
    unit.insert(QStringLiteral("Model"), r.model);
    unit.insert(QStringLiteral("Label"), r.label);
    QJsonObject o{
        {"id", r.id},           {"time", HistoryTimeText(r.time)},
        {"station", r.station}, {"user", r.user},
        {"program", r.program}, {"version", r.programVersion},
        {"port", r.port},       {"action", HistoryActionName(r.action)},
        {"outcome", r.outcome}, {"message", r.message},
        {"unit", unit},
    };
    if (!r.portStableName.isEmpty())
        o.insert(QStringLiteral("portStableName"), r.portStableName);
    if (!r.run.isEmpty()) {
        o.insert(QStringLiteral("run"), r.run);
        if (r.row > 0)
            o.insert(QStringLiteral("row"), r.row);
        if (r.runUnit > 0)
            o.insert(QStringLiteral("runUnit"), r.runUnit);
    }
    if (!r.summary.isEmpty())
        o.insert(QStringLiteral("summary"), r.summary);
    o.insert(QStringLiteral("sha256"), r.image ? QJsonValue(r.image->sha256) : QJsonValue());
    if (r.image)
        o.insert(QStringLiteral("key"), HistoryKeyText(r.image->key));
    if (r.previous) {
        o.insert(QStringLiteral("previousSha256"), r.previous->sha256);
        o.insert(QStringLiteral("previousKey"), HistoryKeyText(r.previous->key));
    }
    return o;
}

namespace {

QString csvField(const QString& text) {
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) &&
        !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString number(int value) {
    return value >= 0 ? QString::number(value) : QString();
}

} // namespace

QByteArray HistoryCsv(const QList<HistoryRecord>& records) {
    QString text = QStringLiteral(
        "id,time,station,user,program,version,port,port stable name,action,outcome,message,"
        "own address,system code,model,label,run,row,run unit,summary,sha256,key,"
        "previous sha256,previous key\r\n");
    for (const HistoryRecord& r : records) {
        const QStringList fields{
            r.id,
            HistoryTimeText(r.time),
            r.station,
            r.user,
            r.program,
            r.programVersion,
            r.port,
            r.portStableName,
            HistoryActionName(r.action),
            r.outcome,
            r.message,
            number(r.ownAddress),
            number(r.systemCode),
            r.model,
            r.label,
            r.run,
            r.row > 0 ? QString::number(r.row) : QString(),
            r.runUnit > 0 ? QString::number(r.runUnit) : QString(),
            r.summary,
            r.image ? r.image->sha256 : QString(),
            r.image ? HistoryKeyText(r.image->key) : QString(),
            r.previous ? r.previous->sha256 : QString(),
            r.previous ? HistoryKeyText(r.previous->key) : QString(),
        };
        QStringList quoted;
        for (const QString& f : fields)
            quoted << csvField(f);
        text += quoted.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    }
    return text.toUtf8();
}

QString HistoryLine(const HistoryRecord& r) {
    QString line = r.time.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) +
                   QStringLiteral("Z  ") + r.id.left(8) + QStringLiteral("  ") +
                   HistoryActionName(r.action).leftJustified(8) + QLatin1Char(' ') +
                   r.outcome.leftJustified(11) + QLatin1Char(' ');
    line += (r.unitText().isEmpty() ? QStringLiteral("-") : r.unitText()).leftJustified(7) +
            QLatin1Char(' ');
    if (!r.label.isEmpty())
        line += QStringLiteral("label ") + r.label + QLatin1Char(' ');
    line += r.port + QStringLiteral(" on ") + r.station + QStringLiteral(" by ") + r.user;
    if (!r.run.isEmpty()) {
        line += QStringLiteral(", run ") + r.run;
        if (r.row > 0)
            line += QStringLiteral(" row ") + QString::number(r.row);
    }
    if (!r.message.isEmpty())
        line += QStringLiteral(": ") + r.message;
    if (!r.summary.isEmpty())
        line += QStringLiteral(" [") + r.summary + QLatin1Char(']');
    if (const QString key = r.keyNote(); !key.isEmpty())
        line += QStringLiteral(" (") + key + QLatin1Char(')');
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return line;
}

} // namespace knet7
