/*
 * Reads the remembered values at construction and writes and syncs them on save; a null settings
 * object skips both.
 */
#include "windowsettings.h"

#include <QSettings>

WindowSettings::WindowSettings(QSettings* settings) : settings_(settings) {
    if (settings_)
        values = knet7::ReadRemembered(*settings_);
}

void WindowSettings::save() {
    if (!settings_)
        return;
    knet7::WriteRemembered(*settings_, values);
    settings_->sync();
}
