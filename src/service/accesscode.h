#pragma once
// The code that unlocks the factory service panel. It is a setting, not part of the
// program: the installation's settings may change it; without one the factory code holds.

#include <QString>

class QSettings;

namespace knet7 {

// The configurator's settings: ~/.config/knet7/knet7-configurator.conf on Linux.
inline const QString kSettingsOrganization = QStringLiteral("knet7");
inline const QString kSettingsApplication = QStringLiteral("knet7-configurator");

inline const QString kAccessCodeKey = QStringLiteral("service/accessCode");
inline const QString kDefaultAccessCode = QStringLiteral("tz59");

// The code in force: the setting, or the factory code when the setting is missing or
// empty.
QString ServiceAccessCode(const QSettings& settings);

// The typed text unlocks the panel: equal to the code, letter for letter (case counts).
// An empty text never does.
bool AccessCodeMatches(const QString& typed, const QString& code);

} // namespace knet7
