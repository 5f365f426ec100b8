#pragma once
// The settings the main window keeps between runs (place and size, last folder, recent
// files, the write options), read once at start and written back as they change. Without
// a settings object (tests) nothing is read or written. Reading never fails: whatever the
// file holds, a value that is not right gives its default.

#include "shell/remembered.h"

class QSettings;

class WindowSettings {
public:
    explicit WindowSettings(QSettings* settings);

    knet7::Remembered values;

    // Writes the values to the settings file (nothing without a settings object; a file
    // that cannot be written is left as it is).
    void save();

private:
    QSettings* settings_;
};
