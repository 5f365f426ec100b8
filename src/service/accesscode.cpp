#include "service/accesscode.h"

#include <QSettings>

namespace knet7 {

QString ServiceAccessCode(const QSettings& settings) {
    const QVariant value = settings.value(kAccessCodeKey);
    // A code with a comma is read back by the settings as a list of its parts: it is
    // joined again, the code as written in the file.
    const QString code = value.typeId() == QMetaType::QStringList
                             ? value.toStringList().join(QLatin1Char(','))
                             : value.toString();
    return code.isEmpty() ? kDefaultAccessCode : code;
}

bool AccessCodeMatches(const QString& typed, const QString& code) {
    return !typed.isEmpty() && typed == code;
}

} // namespace knet7
