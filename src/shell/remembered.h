#pragma once
// The few things the configurator remembers between runs, in its settings file
// (~/.config/knet7/knet7-configurator.conf): the window's place and size, the folder of
// the last configuration file, the recent files, the two write options, and the serial
// port last chosen (its COM number and the device behind it), the language of the
// window. Whatever
// the file holds, reading it never fails: a missing, unreadable or corrupt value gives
// its default.

#include "shell/language.h"

#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

class QSettings;
class QVariant;

namespace knet7 {

constexpr int kRecentFileCount = 5;
// The batch window's ports beside its own remembered at most (COM 1..16 but one).
constexpr int kBatchPortCount = 15;

struct Remembered {
    QRect geometry; // the window without its frame; null: not remembered
    bool maximized = false;
    QString lastFolder;      // empty: not remembered
    QStringList recentFiles; // newest first, at most kRecentFileCount absolute paths
    bool verifyAfterWrite = false;
    bool backupBeforeWrite = false;
    int comPortNumber = 0; // 1..16; 0: not remembered
    QString comPortDevice; // the device behind it then ("/dev/ttyUSB0", "sim"), or ""
    LanguageChoice language = LanguageChoice::System; // applied at the next start
    // The batch window's more ports, in their lanes' order: each adapter's stable name
    // ("/dev/serial/by-id/...") where it has one, else its device path.
    QStringList batchPorts;

    bool operator==(const Remembered&) const = default;
};

Remembered ReadRemembered(const QSettings& settings);
void WriteRemembered(QSettings& settings, const Remembered& values);

// The recent files with `path` in front: once only, at most kRecentFileCount.
QStringList WithRecentFile(const QStringList& recent, const QString& path);

// The window's place and size at start: `wanted` (remembered, or null for the designed
// size `designed` in the middle of the screen) made to fit the screen's `available`
// area, the window frame (`frame`: the room the system's frame takes around the
// window) included. Never smaller than `minimum` where the area allows it.
QRect FitWindow(const QRect& wanted, const QSize& designed, const QSize& minimum,
                const QRect& available, const QMargins& frame);

} // namespace knet7
