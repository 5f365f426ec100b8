/*
 * Reads and writes the remembered settings through QSettings, and fits the window to the screen.
 * ReadRemembered checks each value's type and range and keeps only what passes. A bad value leaves
 * that field at its Remembered default. WriteRemembered stores the fields under the same keys, but
 * skips geometry and the port when they are not set.
 */
#include "shell/remembered.h"

#include <QDir>
#include <QFileInfo>
#include <QMargins>
#include <QSettings>

namespace knet7 {

namespace {

const QString kGeometry = QStringLiteral("window/geometry");
const QString kMaximized = QStringLiteral("window/maximized");
const QString kLastFolder = QStringLiteral("files/lastFolder");
const QString kRecentFiles = QStringLiteral("files/recent");
const QString kVerify = QStringLiteral("write/verifyAfterWrite");
const QString kBackup = QStringLiteral("write/backupBeforeWrite");
const QString kComPort = QStringLiteral("link/comPort");
const QString kComDevice = QStringLiteral("link/comDevice");
const QString kLanguage = QStringLiteral("window/language");
const QString kBatchPorts = QStringLiteral("batch/ports");

// A flag only when it is one: true/false (as written), 1/0.
bool flag(const QSettings& settings, const QString& key) {
    // Only "true" or "1", in any case and with any spacing, count as true. A missing key, 2 or any
    // other text reads as false.
    const QString text = settings.value(key).toString().trimmed().toLower();
    return text == QLatin1String("true") || text == QLatin1String("1");
}

QStringList strings(const QVariant& value) {
    // A single string becomes a one-item list. Non-string items of a variant list are dropped, and
    // any other type gives an empty list.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList();
    if (value.typeId() == QMetaType::QString)
        return {value.toString()};
    if (value.typeId() == QMetaType::QVariantList) {
        QStringList list;
        for (const QVariant& v : value.toList())
            if (v.typeId() == QMetaType::QString)
                list << v.toString();
        return list;
    }
    return {};
}

} // namespace

Remembered ReadRemembered(const QSettings& settings) {
    Remembered r;
    const QVariant geometry = settings.value(kGeometry);
    if (geometry.typeId() == QMetaType::QRect) {
        const QRect rect = geometry.toRect();
        // The rectangle must be non-empty, with size and position under 100000 in each direction,
        // so a corrupt value cannot place or size the window absurdly.
        if (rect.isValid() && rect.width() < 100000 && rect.height() < 100000 &&
            qAbs(rect.x()) < 100000 && qAbs(rect.y()) < 100000)
            r.geometry = rect;
    }
    r.maximized = flag(settings, kMaximized);
    const QString folder = settings.value(kLastFolder).toString();
    if (QDir::isAbsolutePath(folder))
        r.lastFolder = folder;
    for (const QString& path : strings(settings.value(kRecentFiles))) {
        // Only absolute paths are kept and later duplicates are skipped. The stored order is kept
        // up to kRecentFileCount entries.
        if (QDir::isAbsolutePath(path) && r.recentFiles.size() < kRecentFileCount &&
            !r.recentFiles.contains(path))
            r.recentFiles << path;
    }
    r.verifyAfterWrite = flag(settings, kVerify);
    r.backupBeforeWrite = flag(settings, kBackup);
    bool number = false;
    const int com = settings.value(kComPort).toString().trimmed().toInt(&number);
    // The number is parsed from text, so "3" and 3 both read. Outside 1..16 it stays 0, and the
    // device is then not read, so a device is never kept without its number.
    if (number && com >= 1 && com <= 16) {
        r.comPortNumber = com;
        const QVariant device = settings.value(kComDevice);
        if (device.typeId() == QMetaType::QString)
            r.comPortDevice = device.toString();
    }
    const QVariant language = settings.value(kLanguage);
    if (language.typeId() == QMetaType::QString)
        r.language = ParseLanguageChoice(language.toString()).value_or(LanguageChoice::System);
    // These get the same checks as the recent files, capped at kBatchPortCount.
    for (const QString& port : strings(settings.value(kBatchPorts)))
        if (QDir::isAbsolutePath(port) && r.batchPorts.size() < kBatchPortCount &&
            !r.batchPorts.contains(port))
            r.batchPorts << port;
    return r;
}

void WriteRemembered(QSettings& settings, const Remembered& values) {
    // A null or empty geometry is not written, so the one stored by an earlier run stays.
    if (values.geometry.isValid())
        settings.setValue(kGeometry, values.geometry);
    settings.setValue(kMaximized, values.maximized);
    settings.setValue(kLastFolder, values.lastFolder);
    settings.setValue(kRecentFiles, values.recentFiles);
    settings.setValue(kVerify, values.verifyAfterWrite);
    settings.setValue(kBackup, values.backupBeforeWrite);
    settings.setValue(kLanguage, LanguageChoiceKey(values.language));
    settings.setValue(kBatchPorts, values.batchPorts);
    // With no port chosen (0) neither key is written, so the last remembered port and device
    // survive.
    if (values.comPortNumber != 0) {
        settings.setValue(kComPort, values.comPortNumber);
        settings.setValue(kComDevice, values.comPortDevice);
    }
}

QStringList WithRecentFile(const QStringList& recent, const QString& path) {
    // The new path is made absolute and cleaned before comparing, so its earlier copy is dropped.
    // For example, recent A,B,C,D,E with path C gives C,A,B,D,E. The list is cut at
    // kRecentFileCount.
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QStringList list{absolute};
    for (const QString& p : recent)
        if (p != absolute && list.size() < kRecentFileCount)
            list << p;
    return list;
}

QRect FitWindow(const QRect& wanted, const QSize& designed, const QSize& minimum,
                const QRect& available, const QMargins& frame) {
    // The room inside the frame.
    const QRect room = available.marginsRemoved(frame);
    QSize size = wanted.isValid() ? wanted.size() : designed;
    // The size first grows to the minimum, then shrinks to the room, so the room wins on a small
    // screen. For example, minimum 800x600 in a 1024x500 room gives 800x500.
    size = size.expandedTo(minimum).boundedTo(room.size());
    if (!wanted.isValid()) {
        QRect r(QPoint(0, 0), size);
        r.moveCenter(room.center());
        return r;
    }
    // A remembered place keeps the window whole on the screen.
    const int x = qBound(room.left(), wanted.x(), room.right() - size.width() + 1);
    const int y = qBound(room.top(), wanted.y(), room.bottom() - size.height() + 1);
    return QRect(QPoint(x, y), size);
}

} // namespace knet7
