/*
 * Checks a set of unit configurations against each other and returns findings, each with a
 * severity, a rule name, a text, the units concerned and the form fields involved. CheckPlan runs
 * a Checker, which groups units by system code and first indexes the own addresses of every
 * system, so any check can look up addresses in any system. It then checks each system in
 * ascending code order: shared settings, main and agility frequencies, addresses, Master roles,
 * AES, and the routing tables of Modbus standard Masters. Findings are collected in the Checker in
 * that order and returned together by run.
 */
#include "network/plancheck.h"

#include "radio/bands.h"

#include <QCoreApplication>
#include <QHash>
#include <QMap>
#include <QSet>

#include <map>

namespace knet7 {

// Any severity other than Error is named a warning; both words are translated in the "PlanCheck"
// context.
QString SeverityName(Severity severity) {
    return severity == Severity::Error ? QCoreApplication::translate("PlanCheck", "error")
                                       : QCoreApplication::translate("PlanCheck", "warning");
}

namespace {

// Three consecutive registers are combined with the first shifted 16 bits, the second 8, and the
// third as it is: registers 0x12, 0x34, 0x56 give 0x123456.
quint32 word(const ConfigModel& m, int at) {
    return quint32(m.ChannelRegisters[at]) << 16 | quint32(m.ChannelRegisters[at + 1]) << 8 |
           m.ChannelRegisters[at + 2];
}
// Receive words of channel c start at register 3c and transmit words at 9 + 3c, so channel 0
// receives from registers 0–2 and transmits from 9–11.
quint32 rx(const ConfigModel& m, int channel) {
    return word(m, 3 * channel);
}
quint32 tx(const ConfigModel& m, int channel) {
    return word(m, 9 + 3 * channel);
}

// The field's own Used test decides whether the form counts it for this configuration; checks
// built on it skip fields that are not in use.
bool used(const UnitConfig& u, const char* field) {
    return findUnitField(QString::fromLatin1(field))->Used(u);
}

// Without a known spacing, the grid step passed to WordText is 0.
QString mhz(const UnitConfig& u, quint32 w) {
    const SpacingInfo* spacing = FindSpacing(u.model.SpacingCode);
    return WordText(w, spacing ? spacing->GridStepHz : 0) + QStringLiteral(" MHz");
}

// The enabled channels and the link, as the flags the form keeps.
quint8 channelSet(const ConfigModel& m) {
    // Channel 1 is always included, and the link flag is copied as set. Channels 2 and 3 count
    // only when the spacing code is not 2, so under spacing code 2, leftover flag bits for them
    // make no difference.
    quint8 set = ChannelFlag::Channel1 | (m.ChannelFlags & ChannelFlag::Linked);
    if (m.SpacingCode != 2)
        set |= m.ChannelFlags & (ChannelFlag::Channel2 | ChannelFlag::Channel3);
    return set;
}

// Channels 1 and 3 with the link set give "channel 1, 3 linked".
QString channelSetText(quint8 set) {
    QString t = QStringLiteral("channel 1");
    if (set & ChannelFlag::Channel2)
        t += QStringLiteral(", 2");
    if (set & ChannelFlag::Channel3)
        t += QStringLiteral(", 3");
    return t + ((set & ChannelFlag::Linked) ? QStringLiteral(" linked")
                                            : QStringLiteral(" not linked"));
}

// AES counts as on only when the flag is set and the form uses the field.
bool aesOn(const UnitConfig& u) {
    return u.model.AesEnabled && used(u, "AesEnabled");
}

class Checker {
public:
    explicit Checker(const QList<PlanUnit>& units) : units_(units) {}

    // std::map keeps system codes ascending, which orders the findings by system. Every
    // own-address table is built before any check runs, so isUnit can answer for systems checked
    // later; routes may name another system's code.
    QList<Finding> run() {
        std::map<int, QList<int>> systems;
        for (int i = 0; i < units_.size(); ++i)
            systems[units_[i].config.model.SystemCode].append(i);
        for (const auto& [code, members] : systems)
            ownAddresses_[code] = addressesOf(members);
        for (const auto& [code, members] : systems)
            checkSystem(code, members);
        return findings_;
    }

private:
    const QList<PlanUnit>& units_;
    QList<Finding> findings_;
    // Own address -> the units holding it, per system code.
    std::map<int, QHash<int, QList<int>>> ownAddresses_;

    const UnitConfig& cfg(int i) const { return units_[i].config; }
    const ConfigModel& model(int i) const { return units_[i].config.model; }
    const QString& name(int i) const { return units_[i].name; }

    QStringList names(const QList<int>& members) const {
        QStringList n;
        for (int i : members)
            n << name(i);
        return n;
    }

    void add(Severity s, const QString& rule, const QString& text, const QStringList& units,
             const QStringList& fields) {
        findings_.append({s, rule, text, units, fields});
    }

    // Duplicates are kept: two units at own address 5 give {5: [i, j]}, which checkAddresses then
    // reports.
    QHash<int, QList<int>> addressesOf(const QList<int>& members) const {
        QHash<int, QList<int>> a;
        for (int i : members)
            a[model(i).OwnAddress].append(i);
        return a;
    }

    // Whether `address` is the own address of a unit of system `code` other than `self`.
    bool isUnit(int code, int address, int self = -1) const {
        // An unknown system code holds no addresses. Passing self means an address held only by
        // that unit does not count, but a second unit at the same address still does.
        const auto sys = ownAddresses_.find(code);
        if (sys == ownAddresses_.end())
            return false;
        for (int i : sys->second.value(address))
            if (i != self)
                return true;
        return false;
    }

    // The per-unit route checks run after all the system-wide checks.
    void checkSystem(int code, const QList<int>& members) {
        const QString sys = QStringLiteral("system code %1").arg(code);
        checkSame(code, members);
        checkFrequencies(sys, members);
        checkAddresses(code, sys, members);
        checkRoles(sys, members);
        checkAes(sys, members);
        for (int i : members)
            checkRoutes(i);
    }

    // A value that should be one across the system: the units by value.
    template <typename Value, typename Text>
    void differing(const QList<int>& members, Value value, Text text, Severity s,
                   const QString& rule, const QString& what, const QStringList& fields) {
        // The QMap keeps the groups in ascending value order, and each group is described by the
        // text of its first unit. With A and B at value 1 and C at value 3, the text reads "<text
        // of A> (A, B); <text of C> (C)". The finding names every member, not only the minority.
        // Fewer than two distinct values, including no members at all, gives no finding.
        QMap<int, QList<int>> byValue;
        for (int i : members)
            byValue[value(i)].append(i);
        if (byValue.size() < 2)
            return;
        QStringList parts;
        for (auto it = byValue.cbegin(); it != byValue.cend(); ++it)
            parts << QStringLiteral("%1 (%2)").arg(text(it.value().first()),
                                                   names(it.value()).join(QStringLiteral(", ")));
        add(s, rule, what + QStringLiteral(": ") + parts.join(QStringLiteral("; ")), names(members),
            fields);
    }

    void checkSame(int code, const QList<int>& members) {
        const QString sys = QStringLiteral("system code %1: ").arg(code);
        differing(
            members, [&](int i) { return int(model(i).OperatingMode); },
            [&](int i) {
                const char* c = ModeCaption(model(i).OperatingMode);
                return c ? QString::fromLatin1(c) : QString::number(model(i).OperatingMode);
            },
            Severity::Warning, QStringLiteral("mode"),
            sys + QStringLiteral("the operating mode differs"), {QStringLiteral("OperatingMode")});
        // A differing spacing is the only shared setting reported as an error; mode, band and
        // channels are warnings.
        differing(
            members, [&](int i) { return int(model(i).SpacingCode); },
            [&](int i) { return FieldText(cfg(i), QStringLiteral("SpacingKHz")) + " kHz"; },
            Severity::Error, QStringLiteral("spacing"),
            sys + QStringLiteral("the channel spacing (and with it the radio bit rate) differs"),
            {QStringLiteral("SpacingKHz")});
        differing(
            members, [&](int i) { return int(model(i).BandCode); },
            [&](int i) { return QStringLiteral("band %1").arg(model(i).BandCode); },
            Severity::Warning, QStringLiteral("band"), sys + QStringLiteral("the band differs"),
            {QStringLiteral("BandCode")});
        // Flags are compared through channelSet, so bits it leaves out cannot raise this finding.
        differing(
            members, [&](int i) { return int(channelSet(model(i))); },
            [&](int i) { return channelSetText(channelSet(model(i))); }, Severity::Warning,
            QStringLiteral("channels"), sys + QStringLiteral("the enabled channels differ"),
            {QStringLiteral("Channel2"), QStringLiteral("Channel3"), QStringLiteral("RxTxLinked")});
    }

    void checkFrequencies(const QString& sys, const QList<int>& members) {
        // A lone unit has no partner, so the frequency checks are skipped for a system of one.
        if (members.size() < 2)
            return;
        // The main channel: what a unit sends some other unit must receive, and what it
        // receives some other unit must send.
        QHash<quint32, int> rxCount, txCount;
        for (int i : members) {
            ++rxCount[rx(model(i), 0)];
            ++txCount[tx(model(i), 0)];
        }
        for (int i : members) {
            const ConfigModel& m = model(i);
            const quint32 r = rx(m, 0), t = tx(m, 0);
            // A unit that receives on its own send frequency is counted once in each table, and
            // subtracting it leaves only the others. A (rx 100, tx 200) and B (rx 200, tx 100)
            // each find one partner. A unit C with rx = tx = 300 counts 1 - 1 = 0 both ways and
            // gets both errors.
            const int othersReceiving = rxCount.value(t) - (r == t ? 1 : 0);
            const int othersSending = txCount.value(r) - (r == t ? 1 : 0);
            if (othersReceiving <= 0)
                add(Severity::Error, QStringLiteral("frequency"),
                    QStringLiteral("%1: %2 sends on %3, on which no other unit receives")
                        .arg(sys, name(i), mhz(cfg(i), t)),
                    {name(i)}, {QStringLiteral("Channel1TxMHz")});
            if (othersSending <= 0)
                add(Severity::Error, QStringLiteral("frequency"),
                    QStringLiteral("%1: %2 receives on %3, on which no other unit sends")
                        .arg(sys, name(i), mhz(cfg(i), r)),
                    {name(i)}, {QStringLiteral("Channel1RxMHz")});
        }
        // The agility channels of units that use the same ones.
        for (int ch = 1; ch < 3; ++ch) {
            const quint8 bit = ch == 1 ? ChannelFlag::Channel2 : ChannelFlag::Channel3;
            QList<int> using_;
            for (int i : members)
                if (channelSet(model(i)) & bit)
                    using_.append(i);
            const QString field = QStringLiteral("Channel%1RxMHz").arg(ch + 1);
            differing(
                using_, [&](int i) { return int(rx(model(i), ch)); },
                [&](int i) { return mhz(cfg(i), rx(model(i), ch)); }, Severity::Warning,
                QStringLiteral("frequency"),
                sys + QStringLiteral(": the frequency of channel %1 differs").arg(ch + 1), {field});
        }
    }

    void checkAddresses(int code, const QString& sys, const QList<int>& members) {
        const QHash<int, QList<int>>& own = ownAddresses_[code];
        QList<int> addresses = own.keys();
        // QHash order is unspecified, so the addresses are sorted to report duplicates in
        // ascending order.
        std::sort(addresses.begin(), addresses.end());
        for (int a : addresses)
            if (own[a].size() > 1)
                add(Severity::Error, QStringLiteral("own-address"),
                    QStringLiteral("%1: own address %2 is held by %3 units: %4")
                        .arg(sys)
                        .arg(a)
                        .arg(own[a].size())
                        .arg(names(own[a]).join(QStringLiteral(", "))),
                    names(own[a]), {QStringLiteral("OwnAddress")});
        for (int i : members) {
            const ConfigModel& m = model(i);
            // A Modbus standard master's TargetAddress is the node whose route it edits.
            const bool nodeAddress = isMode(m.OperatingMode, Mode::ModbusStandard) && m.IsMaster;
            // Checked only when the form uses TargetAddress. A target equal to the unit's own
            // address passes only if another unit also holds that address.
            if (used(cfg(i), "TargetAddress") && !nodeAddress && !isUnit(code, m.TargetAddress, i))
                add(Severity::Error, QStringLiteral("target"),
                    QStringLiteral("%1: %2 sends to target %3, the own address of no other unit")
                        .arg(sys, name(i))
                        .arg(m.TargetAddress),
                    {name(i)}, {QStringLiteral("TargetAddress")});
            if (used(cfg(i), "Digipeaters"))
                for (quint8 d : m.Digipeaters)
                    if (d != 0 && !isUnit(code, d, i))
                        add(Severity::Error, QStringLiteral("digipeater"),
                            QStringLiteral("%1: %2 relays through digipeater %3, the own "
                                           "address of no other unit")
                                .arg(sys, name(i))
                                .arg(d),
                            {name(i)}, {QStringLiteral("Digipeaters")});
        }
    }

    void checkRoles(const QString& sys, const QList<int>& members) {
        // Roles are judged per operating mode within the system, so a system that mixes two modes
        // counts each mode's Masters separately.
        QMap<int, QList<int>> byMode;
        for (int i : members)
            byMode[model(i).OperatingMode].append(i);
        for (auto it = byMode.cbegin(); it != byMode.cend(); ++it) {
            QList<int> masters;
            for (int i : it.value())
                if (model(i).IsMaster)
                    masters.append(i);
            const char* caption = ModeCaption(it.key());
            const QString mode = caption ? QString::fromLatin1(caption) : QString();
            const QStringList fields{QStringLiteral("IsMaster")};
            // Modes other than these three get no role check.
            switch (it.key()) {
            case code(Mode::ModbusStandard):
                // No Master is an error that names every unit of the mode; more than one is a
                // warning that names only the Masters.
                if (masters.isEmpty())
                    add(Severity::Error, QStringLiteral("master"),
                        QStringLiteral("%1: no %2 Master among %3")
                            .arg(sys, mode, names(it.value()).join(QStringLiteral(", "))),
                        names(it.value()), fields);
                else if (masters.size() > 1)
                    add(Severity::Warning, QStringLiteral("master"),
                        QStringLiteral("%1: %2 %3 Masters: %4")
                            .arg(sys)
                            .arg(masters.size())
                            .arg(mode, names(masters).join(QStringLiteral(", "))),
                        names(masters), fields);
                break;
            case code(Mode::Mirror):
                // Exactly one Mirror Master is expected; zero or several give a warning that names
                // every unit of the mode.
                if (masters.size() != 1)
                    add(Severity::Warning, QStringLiteral("master"),
                        QStringLiteral("%1: %2 Mirror Masters among %3, one expected")
                            .arg(sys)
                            .arg(masters.size())
                            .arg(names(it.value()).join(QStringLiteral(", "))),
                        names(it.value()), fields);
                break;
            case code(Mode::LowEnergy):
                if (masters.isEmpty()) {
                    add(Severity::Error, QStringLiteral("master"),
                        QStringLiteral("%1: no %2 Master among %3")
                            .arg(sys, mode, names(it.value()).join(QStringLiteral(", "))),
                        names(it.value()), fields);
                    break;
                }
                // Each Low energy Master's NumUnits must equal the number of Low energy Masters in
                // the system. With three Masters, each needs NumUnits 3, and one set to 2 gets a
                // finding of its own.
                for (int i : masters)
                    if (model(i).NumUnits != masters.size())
                        add(Severity::Error, QStringLiteral("unit-count"),
                            QStringLiteral("%1: %2 counts %3 Master units, the system has %4: %5")
                                .arg(sys, name(i))
                                .arg(model(i).NumUnits)
                                .arg(masters.size())
                                .arg(names(masters).join(QStringLiteral(", "))),
                            {name(i)}, {QStringLiteral("NumUnits")});
                break;
            }
        }
    }

    void checkAes(const QString& sys, const QList<int>& members) {
        QList<int> on, off;
        for (int i : members)
            (aesOn(cfg(i)) ? on : off).append(i);
        // A system split between AES on and off gets one warning that names all its members.
        if (!on.isEmpty() && !off.isEmpty())
            add(Severity::Warning, QStringLiteral("aes"),
                QStringLiteral("%1: AES on in %2, off in %3")
                    .arg(sys, names(on).join(QStringLiteral(", ")),
                         names(off).join(QStringLiteral(", "))),
                names(members), {QStringLiteral("AesEnabled")});
        // Keys are told apart by their groups only.
        QList<std::array<quint8, 16>> keys;
        QList<QList<int>> groups;
        // Keys are compared by value, and groups follow the order in which each key first appears
        // among units with AES on. This finding names only those units; when none has AES on,
        // nothing is reported.
        for (int i : on) {
            const qsizetype k = keys.indexOf(model(i).AesKey);
            if (k < 0) {
                keys.append(model(i).AesKey);
                groups.append(QList<int>{i});
            } else {
                groups[k].append(i);
            }
        }
        if (groups.size() > 1) {
            QStringList parts;
            for (const QList<int>& g : groups)
                parts << names(g).join(QStringLiteral(", "));
            add(Severity::Warning, QStringLiteral("aes-key"),
                QStringLiteral("%1: %2 different AES keys; units that share one: %3")
                    .arg(sys)
                    .arg(groups.size())
                    .arg(parts.join(QStringLiteral(" | "))),
                names(on), {QStringLiteral("AesKey")});
        }
    }

    void checkRoutes(int i) {
        const UnitConfig& u = cfg(i);
        // Only Modbus standard Masters have their routing table checked; every other unit returns
        // at once.
        if (!isMode(u.model.OperatingMode, Mode::ModbusStandard) || !u.model.IsMaster)
            return;
        for (int e = 0; e < kRouteCount; ++e) {
            const RoutingEntry& r = u.routingTable[e];
            // Unused entries are skipped. Each used entry is checked against the system code it
            // names, which may differ from the Master's own.
            if (!RoutingTable::isUsed(r))
                continue;
            const int node = r[NodeAddressField];
            const int code = r[SystemCodeField];
            const QString where = QStringLiteral("%1: route of node %2").arg(name(i)).arg(node);
            // When no unit has the entry's system code, its relays and target are not checked,
            // giving one finding for the route instead of one per address.
            if (ownAddresses_.find(code) == ownAddresses_.end()) {
                add(Severity::Error, QStringLiteral("route-system"),
                    QStringLiteral("%1: system code %2 is no unit's").arg(where).arg(code),
                    {name(i)}, {QStringLiteral("Routes")});
                continue;
            }
            // Up to eight relay fields follow FirstDigipeaterField, and zero fields are passed
            // over. isUnit is called without a self index, so the Master's own address counts as a
            // unit.
            for (int d = 0; d < 8; ++d) {
                const int relay = r[FirstDigipeaterField + d];
                if (relay != 0 && !isUnit(code, relay))
                    add(Severity::Error, QStringLiteral("route-digipeater"),
                        QStringLiteral("%1: digipeater %2 is no unit of system code %3")
                            .arg(where)
                            .arg(relay)
                            .arg(code),
                        {name(i)}, {QStringLiteral("Routes")});
            }
            // The target has no exception for zero: it must be the own address of some unit of
            // that system, the Master itself included.
            if (!isUnit(code, r[TargetField]))
                add(Severity::Error, QStringLiteral("route-target"),
                    QStringLiteral("%1: target %2 is no unit of system code %3")
                        .arg(where)
                        .arg(r[TargetField])
                        .arg(code),
                    {name(i)}, {QStringLiteral("Routes")});
        }
    }
};

} // namespace

// A fresh Checker per call holds a reference to units only while run executes, so no state carries
// over from one call to the next.
QList<Finding> CheckPlan(const QList<PlanUnit>& units) {
    return Checker(units).run();
}

} // namespace knet7
