#pragma once
// A configuration as a text profile that technicians read and edit by hand: YAML, one
// "Name: value" line per value of the field table (profile/unitfields.h), the routing
// table as a list, comments after "#". Values the form does not offer in the unit's mode
// and role go under "Kept:", so a profile gives back the very configuration it was
// exported from; the AES key is written only on request.

#include "profile/unitfields.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>
#include <variant>

namespace knet7 {

// A profile is refused above this size before it is parsed.
constexpr qint64 kMaxProfileBytes = 1024 * 1024;

struct ProfileValue {
    QString name; // a field of unitFields()
    QString text; // a list as its items separated by blanks
    int line = 0; // 1-based
    bool kept = false;
};

struct ProfileRoute {
    RoutingEntry entry{}; // node, system code, D1..D8, target
    int digipeaterCount = 0;
    int line = 0;
};

struct Profile {
    QList<ProfileValue> values; // in the order of the text
    std::optional<QList<ProfileRoute>> routes;
    int routesLine = 0;
    bool routesKept = false;
};

// The first problem of a profile: where (line, 0 when it is no line's) and which field.
struct ProfileError {
    int line = 0;
    QString field;
    QString reason;
    // "line 12: OwnAddress: Maximum allowed value: 255"
    QString text() const;
};

// Reads the text of a profile: its size, its characters (UTF-8 text, no tabs, no
// control characters), its nesting, then the YAML, every name and the form of every
// value. Nothing is checked against the unit yet.
std::variant<Profile, ProfileError> ParseProfile(const QByteArray& bytes);

// Builds a configuration from a profile: the values of `base`, or the defaults of the
// profile's OperatingMode without a base, then the profile's values, then the form's
// check of every value the mode uses (named or not) and of the rules between them.
std::variant<UnitConfig, ProfileError> ApplyProfile(const Profile& profile,
                                                    const std::optional<UnitConfig>& base);

// The text of a unit's configuration. The AES key only when `withKey`.
QByteArray ProfileText(const UnitConfig& unit, bool withKey);

// ParseProfile, then ApplyProfile.
std::variant<UnitConfig, ProfileError> UnitFromProfileText(const QByteArray& bytes,
                                                           const std::optional<UnitConfig>& base);

} // namespace knet7
