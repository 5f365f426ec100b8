#include "service/accesscode.h"

#include <QSettings>

namespace knet7 {

QString ServiceAccessCode(const QSettings& settings) {
    const QString code = settings.value(kAccessCodeKey).toString();
    return code.isEmpty() ? kDefaultAccessCode : code;
}

bool AccessCodeMatches(const QString& typed, const QString& code) {
    return !typed.isEmpty() && typed == code;
}

} // namespace knet7
