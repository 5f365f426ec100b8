/*
 * Turns a YAML profile of "Name: value" lines into a unit configuration, and writes a
 * configuration back as such a profile. ParseProfile first screens the raw bytes for size,
 * encoding, control characters and nesting, then loads the YAML. A recursive walk collects each
 * field's text with its line, whether it sits under Kept, and the routes; the values are then
 * ordered by line. ApplyProfile starts from a base or from the named mode's defaults, sets mode,
 * role, band and spacing before the other values and stores the routes. It then settles the unit
 * and checks placement, field values and unit rules, reporting the problem on the earliest line.
 * ProfileText writes used fields at the top and the rest under Kept, so applying its output yields
 * the same configuration.
 */
#include "profile/profile.h"

#include "model/textnumbers.h"
#include "radio/channels.h"
#include "radio/frequency.h"

#include <QSet>
#include <QStringDecoder>

#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <climits>
#include <string>

namespace knet7 {

QString ProfileError::text() const {
    QString t;
    if (line > 0)
        t = QStringLiteral("line %1: ").arg(line);
    if (!field.isEmpty())
        t += field + QStringLiteral(": ");
    return t + reason;
}

namespace {

constexpr int kMaxFlowDepth = 8;     // a profile nests lists two deep
constexpr int kMaxIndent = 40;       // columns of indentation
constexpr int kMaxLeadingDashes = 3; // "- - -" opens lists on one line
const QString kKept = QStringLiteral("Kept");
const QString kRoutes = QStringLiteral("Routes");

ProfileError fail(int line, const QString& field, const QString& reason) {
    return ProfileError{line, field, reason};
}

// What the characters and the shape of the text allow, before any YAML is read: a
// profile is UTF-8 text without tabs or control characters, and nests only a few
// levels (a deeply nested document would make any parser recurse).
std::optional<ProfileError> PrecheckText(const QByteArray& bytes) {
    // The size is checked before any decoding, so an oversized input is never decoded.
    if (bytes.size() > kMaxProfileBytes)
        return fail(0, {},
                    QStringLiteral("the profile is larger than %1 bytes").arg(kMaxProfileBytes));
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder(bytes);
    int line = 1;
    if (decoder.hasError()) {
        // The line of the first byte that is no UTF-8: decode line by line.
        for (const QByteArray& l : bytes.split('\n')) {
            QStringDecoder d(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
            (void)QString(d(l));
            if (d.hasError())
                break;
            ++line;
        }
        return fail(line, {}, QStringLiteral("the profile is not UTF-8 text"));
    }
    // flowDepth counts open brackets and braces across lines; lineStart holds while leading blanks
    // and "- " pairs are read; comment and quote last only to the end of the line, as the newline
    // branch resets them.
    int flowDepth = 0;
    bool lineStart = true;
    int indent = 0;
    int dashes = 0;
    bool comment = false;
    QChar quote;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\n') {
            ++line;
            lineStart = true;
            indent = dashes = 0;
            comment = false;
            quote = QChar();
            continue;
        }
        if (c == u'\t')
            return fail(line, {}, QStringLiteral("a tab character: indent with spaces"));
        // Rejects C0 controls except the carriage return of CRLF line ends, DEL, the byte order
        // mark and other control characters. Newline and tab are handled just above, the tab with
        // its own message. The code point is shown as four hex digits.
        if ((c.unicode() < 0x20 && c != u'\r') || c.unicode() == 0x7F || c == QChar(0xFEFF) ||
            c.category() == QChar::Other_Control)
            return fail(line, {},
                        QStringLiteral("a control character (U+%1): the profile is "
                                       "not text")
                            .arg(c.unicode(), 4, 16, QLatin1Char('0')));
        // Blanks after a dash still count as indentation, so "  - - key: 1" gives an indent of 2
        // and 2 dashes, and a fourth "- " on one line fails.
        if (lineStart) {
            if (c == u' ') {
                if (++indent > kMaxIndent)
                    return fail(line, {}, QStringLiteral("indented too deeply"));
                continue;
            }
            // Skips the blank after the dash so that the next pass reads the following character.
            if (c == u'-' && i + 1 < text.size() && text[i + 1] == u' ') {
                if (++dashes > kMaxLeadingDashes)
                    return fail(line, {}, QStringLiteral("lists nested too deeply"));
                ++i;
                continue;
            }
            lineStart = false;
        }
        if (comment)
            continue;
        // Inside quotes, brackets and "#" are text, so they neither change the depth nor start a
        // comment.
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'#')
            comment = true;
        else if (c == u'"' || c == u'\'')
            quote = c;
        else if (c == u'[' || c == u'{') {
            if (++flowDepth > kMaxFlowDepth)
                return fail(line, {}, QStringLiteral("nested too deeply"));
        } else if (c == u']' || c == u'}')
            flowDepth = std::max(0, flowDepth - 1);
    }
    return std::nullopt;
}

int lineOf(const YAML::Node& node) {
    const YAML::Mark m = node.Mark();
    // yaml-cpp counts lines from 0; adding 1 gives the line an editor shows, and 0 is kept for "no
    // line".
    return m.is_null() ? 0 : m.line + 1;
}

QString scalar(const YAML::Node& node) {
    return QString::fromStdString(node.Scalar());
}

// The text of a value: a scalar, or for a list field a list of scalars (or one
// scalar of blank-separated items).
std::variant<QString, ProfileError> valueText(const YAML::Node& value, const UnitField& field,
                                              int keyLine) {
    const QString name = QString::fromLatin1(field.Name);
    // A key with an empty value is an empty list for a list field; for any other field, or when
    // the value is undefined, it is an error at the key's line.
    if (!value.IsDefined() || value.IsNull()) {
        if (field.IsList && value.IsDefined())
            return QString();
        return fail(keyLine, name, QStringLiteral("no value"));
    }
    // A scalar is returned as written, also for a list field, whose Set then receives
    // blank-separated items.
    if (value.IsScalar())
        return scalar(value);
    // A sequence of up to 16 single-word scalars is joined by single blanks, so both spellings of
    // a list reach Set in one form: [1, 2] becomes "1 2".
    if (field.IsList && value.IsSequence()) {
        if (value.size() > 16)
            return fail(lineOf(value), name,
                        QStringLiteral("%1 items: too many").arg(value.size()));
        QStringList items;
        for (const YAML::Node& item : value) {
            if (!item.IsScalar())
                return fail(lineOf(item), name, QStringLiteral("a list item is not a value"));
            const QString t = scalar(item).trimmed();
            if (t.isEmpty() || t.contains(u' '))
                return fail(lineOf(item), name,
                            QStringLiteral("\"%1\" is not a list item").arg(scalar(item)));
            items << t;
        }
        return items.join(QLatin1Char(' '));
    }
    return fail(lineOf(value), name,
                field.IsList ? QStringLiteral("expects a list of values")
                             : QStringLiteral("expects one value, not a list or a map"));
}

std::optional<ProfileError> readRoute(const YAML::Node& node, ProfileRoute& route) {
    // The route's line is its map's line, used by the errors for missing keys and by checkRoutes.
    route.line = lineOf(node);
    if (!node.IsMap())
        return fail(route.line, kRoutes,
                    QStringLiteral("a route is a map of Node, SystemCode, Digipeaters, Target"));
    static const QStringList keys = {QStringLiteral("Node"), QStringLiteral("SystemCode"),
                                     QStringLiteral("Digipeaters"), QStringLiteral("Target")};
    QSet<QString> seen;
    for (const auto& kv : node) {
        if (!kv.first.IsScalar())
            return fail(lineOf(kv.first), kRoutes, QStringLiteral("a key is not a name"));
        const QString key = scalar(kv.first);
        const int line = lineOf(kv.first);
        const QString where = kRoutes + QLatin1Char('.') + key;
        if (!keys.contains(key))
            return fail(line, kRoutes,
                        QStringLiteral("unknown key \"%1\" (Node, SystemCode, Digipeaters, "
                                       "Target)")
                            .arg(key));
        if (seen.contains(key))
            return fail(line, where, QStringLiteral("named twice in one route"));
        seen.insert(key);
        const YAML::Node& v = kv.second;
        // Digipeaters is optional; an empty value leaves the entry's digipeaters and the count
        // untouched. A blank-separated scalar and a sequence of up to 16 items are both accepted
        // before the limit of 8.
        if (key == QLatin1String("Digipeaters")) {
            if (v.IsNull())
                continue;
            QStringList items;
            if (v.IsScalar()) {
                items = scalar(v).split(QLatin1Char(' '), Qt::SkipEmptyParts);
            } else if (v.IsSequence() && v.size() <= 16) {
                for (const YAML::Node& item : v) {
                    if (!item.IsScalar())
                        return fail(lineOf(item), where,
                                    QStringLiteral("a list item is not a value"));
                    items << scalar(item).trimmed();
                }
            } else {
                return fail(lineOf(v), where, QStringLiteral("expects a list of addresses"));
            }
            if (items.size() > 8)
                return fail(lineOf(v), where,
                            QStringLiteral("%1 digipeaters: at most 8").arg(items.size()));
            // Each item needs 1 to 3 ASCII digits and a value up to 255, so "007" is read as 7 and
            // "0256" fails. Items fill successive digipeater fields from FirstDigipeaterField.
            for (int i = 0; i < items.size(); ++i) {
                if (items[i].isEmpty() || items[i].size() > 3 || !AllAsciiDigits(items[i]) ||
                    items[i].toInt() > 255)
                    return fail(lineOf(v), where,
                                QStringLiteral("\"%1\" is not an address 0..255").arg(items[i]));
                route.entry[FirstDigipeaterField + i] = quint8(items[i].toInt());
            }
            // The count of addresses written lets checkRoutes reject a 0 among them.
            route.digipeaterCount = int(items.size());
            continue;
        }
        if (!v.IsScalar())
            return fail(line, where, QStringLiteral("expects one address"));
        const QString t = scalar(v).trimmed();
        if (t.isEmpty() || t.size() > 3 || !AllAsciiDigits(t) || t.toInt() > 255)
            return fail(lineOf(v), where, QStringLiteral("\"%1\" is not an address 0..255").arg(t));
        // Only Node, SystemCode and Target reach this point, as Digipeaters continued above and
        // other keys failed.
        const int field = key == QLatin1String("Node")         ? int(NodeAddressField)
                          : key == QLatin1String("SystemCode") ? int(SystemCodeField)
                                                               : int(TargetField);
        route.entry[field] = quint8(t.toInt());
    }
    // Digipeaters is not listed: a route without it is valid.
    for (const QString& key :
         {QStringLiteral("Node"), QStringLiteral("SystemCode"), QStringLiteral("Target")})
        if (!seen.contains(key))
            return fail(route.line, kRoutes + QLatin1Char('.') + key,
                        QStringLiteral("missing in this route"));
    return std::nullopt;
}

// `seen` is shared by the top level and Kept, so a name given in both places is rejected with the
// line where it first appeared. Kept is read recursively at its position with kept set; a second
// Kept inside it is refused.
std::optional<ProfileError> readMap(const YAML::Node& map, bool kept, Profile& profile,
                                    QHash<QString, int>& seen) {
    for (const auto& kv : map) {
        if (!kv.first.IsScalar())
            return fail(lineOf(kv.first), {}, QStringLiteral("a key is not a field name"));
        const QString name = scalar(kv.first);
        const int line = lineOf(kv.first);
        if (name == kKept && kept)
            return fail(line, name, QStringLiteral("Kept inside Kept"));
        if (const auto it = seen.constFind(name); it != seen.cend())
            return fail(line, name, QStringLiteral("named twice (first on line %1)").arg(*it));
        seen.insert(name, line);
        if (name == kKept) {
            if (kv.second.IsNull())
                continue;
            if (!kv.second.IsMap())
                return fail(line, name, QStringLiteral("expects a map of \"Name: value\""));
            if (auto e = readMap(kv.second, true, profile, seen))
                return e;
            continue;
        }
        // An empty Routes gives an empty list, which still replaces the table when applied. At
        // most kRouteCount routes are accepted, and routesKept records whether they stand under
        // Kept.
        if (name == kRoutes) {
            QList<ProfileRoute> routes;
            const YAML::Node& list = kv.second;
            if (!list.IsNull()) {
                if (!list.IsSequence())
                    return fail(line, name, QStringLiteral("expects a list of routes"));
                if (list.size() > std::size_t(kRouteCount))
                    return fail(
                        line, name,
                        QStringLiteral("%1 routes: at most %2").arg(list.size()).arg(kRouteCount));
                for (const YAML::Node& item : list) {
                    ProfileRoute route;
                    if (auto e = readRoute(item, route))
                        return e;
                    routes << route;
                }
            }
            profile.routes = routes;
            profile.routesLine = line;
            profile.routesKept = kept;
            continue;
        }
        const UnitField* field = findUnitField(name);
        if (!field)
            return fail(line, name, QStringLiteral("unknown field"));
        const auto text = valueText(kv.second, *field, line);
        if (const auto* e = std::get_if<ProfileError>(&text))
            return *e;
        profile.values << ProfileValue{name, std::get<QString>(text), line, kept};
    }
    return std::nullopt;
}

} // namespace

std::variant<Profile, ProfileError> ParseProfile(const QByteArray& bytes) {
    if (auto e = PrecheckText(bytes))
        return *e;
    Profile profile;
    try {
        const YAML::Node root = YAML::Load(bytes.toStdString());
        if (!root.IsDefined() || root.IsNull())
            return profile; // an empty profile: nothing to change
        if (!root.IsMap())
            return fail(lineOf(root), {},
                        QStringLiteral("a profile is a list of \"Name: value\""
                                       " lines"));
        QHash<QString, int> seen;
        if (auto e = readMap(root, false, profile, seen))
            return *e;
    } catch (const YAML::Exception& e) {
        return fail(e.mark.is_null() ? 0 : e.mark.line + 1, {},
                    QStringLiteral("not a readable profile: ") + QString::fromStdString(e.msg));
    } catch (const std::exception& e) {
        return fail(0, {},
                    QStringLiteral("not a readable profile: ") + QString::fromUtf8(e.what()));
    }
    // Kept values are appended when Kept is met; sorting by line, stably for values on one line,
    // makes the order of setting follow the text.
    std::stable_sort(profile.values.begin(), profile.values.end(),
                     [](const ProfileValue& a, const ProfileValue& b) { return a.line < b.line; });
    return profile;
}

namespace {

bool isIdentity(const QString& name) {
    return name == QLatin1String("OperatingMode") || name == QLatin1String("IsMaster") ||
           name == QLatin1String("BandCode") || name == QLatin1String("SpacingKHz");
}

// Gives the mode's caption and the role, such as "<mode caption> Master", or "unknown mode" when
// ModeCaption gives no caption.
QString roleText(const UnitConfig& u) {
    const char* mode = ModeCaption(u.model.OperatingMode);
    return QStringLiteral("%1 %2").arg(
        mode ? QString::fromLatin1(mode) : QStringLiteral("unknown mode"),
        u.model.IsMaster ? QStringLiteral("Master") : QStringLiteral("Slave"));
}

// Only a Modbus Standard Master uses the routing table; ApplyProfile and ProfileText both place
// the routes by this.
bool routesUsed(const UnitConfig& u) {
    return isMode(u.model.OperatingMode, Mode::ModbusStandard) && u.model.IsMaster;
}

// The route editor's rules for a table it stores: node addresses 1..255 once each,
// system code and target 1..255 (the editor shows 0 as 1), digipeaters in a row.
std::optional<ProfileError> checkRoutes(const QList<ProfileRoute>& routes) {
    // Maps each node to the line of its first route, so a duplicate is reported with both lines.
    QHash<int, int> nodes;
    for (const ProfileRoute& r : routes) {
        const int node = r.entry[NodeAddressField];
        if (node == 0)
            return fail(r.line, QStringLiteral("Routes.Node"),
                        QStringLiteral("0 marks a free entry: a node address is 1..255"));
        if (nodes.contains(node))
            return fail(
                r.line, QStringLiteral("Routes.Node"),
                QStringLiteral("node %1 has a route already (line %2)").arg(node).arg(nodes[node]));
        nodes.insert(node, r.line);
        if (r.entry[SystemCodeField] == 0)
            return fail(r.line, QStringLiteral("Routes.SystemCode"),
                        QStringLiteral("the form turns 0 into 1"));
        if (r.entry[TargetField] == 0)
            return fail(r.line, QStringLiteral("Routes.Target"),
                        QStringLiteral("the form turns 0 into 1"));
        for (int i = 0; i < r.digipeaterCount; ++i)
            if (r.entry[FirstDigipeaterField + i] == 0)
                return fail(r.line, QStringLiteral("Routes.Digipeaters"),
                            QStringLiteral("The insertion of digipeaters must be contiguous"));
    }
    return std::nullopt;
}

} // namespace

std::variant<UnitConfig, ProfileError> ApplyProfile(const Profile& profile,
                                                    const std::optional<UnitConfig>& base) {
    // readMap refuses a name given twice, so each name maps to exactly one value. `set` calls
    // findUnitField without a null check and relies on every name being a known field, as readMap
    // ensures.
    QHash<QString, const ProfileValue*> named;
    for (const ProfileValue& v : profile.values)
        named.insert(v.name, &v);
    auto set = [](UnitConfig& u, const ProfileValue& v) -> std::optional<ProfileError> {
        const QString e = findUnitField(v.name)->Set(u, v.text);
        if (!e.isEmpty())
            return fail(v.line, v.name, e);
        return std::nullopt;
    };

    UnitConfig u;
    if (base) {
        u = *base;
    } else {
        // The defaults of the mode the profile names, at its spacing.
        UnitConfig probe = ModeDefaults(0);
        const ProfileValue* mode = named.value(QStringLiteral("OperatingMode"));
        // Without a base the mode decides every default, so a profile that does not name it cannot
        // be applied.
        if (!mode)
            return fail(0, QStringLiteral("OperatingMode"),
                        QStringLiteral("needed when no base configuration is given"));
        if (auto e = set(probe, *mode))
            return *e;
        if (const ProfileValue* spacing = named.value(QStringLiteral("SpacingKHz")))
            if (auto e = set(probe, *spacing))
                return *e;
        u = ModeDefaults(probe.model.OperatingMode, probe.model.SpacingCode);
    }
    // Mode, role, band and spacing first: they decide what the other values may be.
    for (const ProfileValue& v : profile.values)
        if (isIdentity(v.name))
            if (auto e = set(u, v))
                return *e;
    // Only without a base: each of the three channels gets its band's default frequency for both
    // receive and transmit. With a base its frequencies stay.
    if (!base && named.contains(QStringLiteral("BandCode"))) {
        // A band chosen in the form gives its channels their default frequencies.
        ChannelPlan plan = PlanOf(u.model);
        for (int i = 0; i < 3; ++i) {
            const ChannelDefault d = DefaultChannelFrequency(i, plan);
            plan.RxFreqMHz[i] = plan.TxFreqMHz[i] = d.MHz;
            PackChannelFrequencies(i, plan, u.model.ChannelRegisters);
        }
    }
    // Any named band sets the band's power level, with or without a base; a PowerLevel in the
    // profile still wins, as it is set afterwards.
    if (named.contains(QStringLiteral("BandCode")))
        if (const BandInfo* band = FindBand(u.model.BandCode))
            u.model.PowerLevel = band->PowerLevel; // as the band menu sets it
    // Every problem with the line it belongs to; the first line's is reported.
    QList<ProfileError> problems;
    // Errors are collected rather than returned, so a problem on an earlier line found by a later
    // check is still the one reported.
    for (const ProfileValue& v : profile.values)
        if (!isIdentity(v.name))
            if (auto e = set(u, v))
                problems << *e;

    // Routes under Kept are stored unchecked and in the order given. Other routes are checked and
    // sorted by node address. The table is cleared first, so unlisted slots end empty; readMap
    // keeps the count within kRouteCount.
    if (profile.routes) {
        if (!profile.routesKept)
            if (auto e = checkRoutes(*profile.routes))
                return *e;
        QList<RoutingEntry> entries;
        for (const ProfileRoute& r : *profile.routes)
            entries << r.entry;
        if (!profile.routesKept) // the editor keeps the table sorted by node address
            std::stable_sort(entries.begin(), entries.end(),
                             [](const RoutingEntry& a, const RoutingEntry& b) {
                                 return a[NodeAddressField] < b[NodeAddressField];
                             });
        u.routingTable.Clear();
        for (int i = 0; i < entries.size(); ++i)
            u.routingTable[i] = entries[i];
    }

    // True only for a name given under Kept. SettleUnit is told whether any channel's transmit
    // frequency, and whether RxAddrForTx, stand under Kept.
    auto keptNamed = [&](const QString& name) {
        const ProfileValue* v = named.value(name);
        return v && v->kept;
    };
    SettleUnit(u,
               keptNamed(QStringLiteral("Channel1TxMHz")) ||
                   keptNamed(QStringLiteral("Channel2TxMHz")) ||
                   keptNamed(QStringLiteral("Channel3TxMHz")),
               keptNamed(QStringLiteral("RxAddrForTx")));

    // Each value must stand under Kept exactly when the settled unit does not use its field: a
    // used field under Kept and an unused field outside it are both problems.
    for (const ProfileValue& v : profile.values) {
        const bool used = findUnitField(v.name)->Used(u);
        if (!v.kept && !used)
            problems << fail(v.line, v.name,
                             QStringLiteral("not used in %1 with these options: the form "
                                            "disables it")
                                 .arg(roleText(u)));
        else if (v.kept && used)
            problems << fail(v.line, v.name,
                             QStringLiteral("used in %1: name it outside Kept").arg(roleText(u)));
    }
    // Routes are misplaced when they sit under Kept on a Modbus Standard Master or outside Kept on
    // any other unit; an empty list is accepted in either place.
    if (profile.routes && profile.routesKept == routesUsed(u) && !profile.routes->isEmpty())
        problems << fail(profile.routesLine, kRoutes,
                         profile.routesKept
                             ? QStringLiteral("used in %1: name it outside Kept").arg(roleText(u))
                             : QStringLiteral("only a Modbus Standard Master uses a routing "
                                              "table: put it under Kept"));
    const QString notNamed =
        base ? QStringLiteral(" (value of the base)") : QStringLiteral(" (default of the mode)");
    for (const UnitField& f : unitFields()) {
        if (!f.Used(u))
            continue;
        const QString name = QString::fromLatin1(f.Name);
        const QString e = f.Check(u);
        if (e.isEmpty())
            continue;
        const ProfileValue* v = named.value(name);
        problems << fail(v ? v->line : 0, name,
                         QStringLiteral("%1%2").arg(f.Text(u), v ? QString() : notNamed) +
                             QStringLiteral(": ") + e);
    }
    for (const ConfigProblem& p : CheckUnitRules(u)) {
        const ProfileValue* v = named.value(p.field);
        problems << fail(v ? v->line : 0, p.field, p.reason);
    }
    if (!problems.isEmpty())
        return *std::min_element(
            problems.begin(), problems.end(), [](const ProfileError& a, const ProfileError& b) {
                return (a.line ? a.line : INT_MAX) < (b.line ? b.line : INT_MAX);
            });
    return u;
}

std::variant<UnitConfig, ProfileError> UnitFromProfileText(const QByteArray& bytes,
                                                           const std::optional<UnitConfig>& base) {
    const auto parsed = ParseProfile(bytes);
    if (const auto* e = std::get_if<ProfileError>(&parsed))
        return *e;
    return ApplyProfile(std::get<Profile>(parsed), base);
}

namespace {

// A scalar as YAML reads it back unchanged.
QString yamlScalar(const QString& text) {
    // Text is written plain only if it is non-empty, has no blank at either end and holds only
    // letters, digits, dots and blanks: "4800" stays as it is, while "" and "a:b" are
    // double-quoted.
    static const QString plainSafe =
        QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789. ");
    bool plain = !text.isEmpty() && !text.startsWith(u' ') && !text.endsWith(u' ');
    for (QChar c : text)
        plain = plain && plainSafe.contains(c);
    if (plain)
        return text;
    QString quoted = text;
    // Backslashes are doubled before quotes are escaped, so the backslash added for a quote is not
    // doubled again.
    quoted.replace(QLatin1String("\\"), QLatin1String("\\\\")).replace(u'"', QLatin1String("\\\""));
    return u'"' + quoted + u'"';
}

QString listText(const QString& items) {
    // Gives "[1, 2, 3]" for "1 2 3", and "[]" for an empty list.
    return u'[' + items.split(u' ', Qt::SkipEmptyParts).join(QStringLiteral(", ")) + u']';
}

QString line(const QString& indent, const QString& name, const QString& value,
             const char* comment) {
    const QString left = indent + name + QStringLiteral(": ") + value;
    if (!comment || !*comment)
        return left + u'\n';
    // With a comment, the value part is padded to 34 columns so the comments line up; a longer
    // value part is not cut.
    return left.leftJustified(34) + QStringLiteral("  # ") + QString::fromLatin1(comment) + u'\n';
}

// Produces one flow map that readRoute reads back: node 9, system code 2, no digipeaters, target 9
// gives "{Node: 9, SystemCode: 2, Digipeaters: [], Target: 9}".
QString routeText(const RoutingEntry& e) {
    // Up to the last digipeater, so that a gap stays visible.
    QStringList digis;
    int last = -1;
    for (int i = 0; i < 8; ++i)
        if (e[FirstDigipeaterField + i] != 0)
            last = i;
    for (int i = 0; i <= last; ++i)
        digis << QString::number(e[FirstDigipeaterField + i]);
    return QStringLiteral("{Node: %1, SystemCode: %2, Digipeaters: [%3], Target: %4}")
        .arg(e[NodeAddressField])
        .arg(e[SystemCodeField])
        .arg(digis.join(QStringLiteral(", ")))
        .arg(e[TargetField]);
}

} // namespace

QByteArray ProfileText(const UnitConfig& u, bool withKey) {
    QString top;
    QString kept;
    top += QStringLiteral(
        "# K-NET-7 radio modem configuration profile, written by knet7ctl export.\n"
        "# One \"Name: value\" per line, in MHz, seconds and baud; \"#\" starts a comment.\n"
        "# knet7ctl apply checks every value as the configurator's form does.\n");
    // A field the unit uses goes to the top with its comment; an unused one goes under Kept
    // indented by two, so ApplyProfile's placement check accepts the file.
    for (const UnitField& f : unitFields()) {
        const QString name = QString::fromLatin1(f.Name);
        if (name == QLatin1String("AesKey") && !withKey)
            continue;
        const QString text = f.Text(u);
        const QString value = f.IsList ? listText(text) : yamlScalar(text);
        if (f.Used(u))
            top += line(QString(), name, value, f.Comment);
        else
            kept += line(QStringLiteral("  "), name, value, nullptr);
    }
    if (!withKey)
        top += QStringLiteral("# AesKey is left out: apply keeps the key of --base, or none.\n");

    QStringList routes;
    // Only slots in use are written, in slot order; applying sorts them by node address only when
    // they stand at the top.
    for (int i = 0; i < kRouteCount; ++i)
        if (RoutingTable::isUsed(u.routingTable[i]))
            routes << routeText(u.routingTable[i]);
    const bool routesTop = routesUsed(u);
    // A unit that uses routes always gets a Routes line, as "Routes: []" when empty; other units
    // get one under Kept only when entries exist.
    if (routesTop || !routes.isEmpty()) {
        const QString indent = routesTop ? QString() : QStringLiteral("  ");
        QString text = indent + QStringLiteral("Routes:");
        if (routes.isEmpty())
            text += QStringLiteral(" []");
        else if (routesTop)
            text += QStringLiteral("  # node, system code, digipeaters in order, target");
        text += u'\n';
        for (const QString& r : routes)
            text += indent + QStringLiteral("  - ") + r + u'\n';
        (routesTop ? top : kept) += text;
    }
    // Kept is written after all top-level lines, so its indented values and routes end the file.
    if (!kept.isEmpty())
        top += QStringLiteral(
                   "# Values the form does not offer in %1 with these options, and bytes no\n"
                   "# field sets: carried as they are, so apply gives this configuration back.\n"
                   "Kept:\n")
                   .arg(roleText(u)) +
               kept;
    return top.toUtf8();
}

} // namespace knet7
