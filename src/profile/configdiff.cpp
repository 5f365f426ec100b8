/*
 * Builds the technician's list of differences between two configurations and renders it as lines,
 * one summary line or JSON. CompareConfigurations unpacks both records, compares every visible
 * field by its shown text, sorts each difference into Page 1 or Page 2, adds the counter and the
 * channel bits no check box covers, then appends one difference per routing change. The three
 * renderers all expect the list grouped by page, as CompareConfigurations returns it.
 * ConfigurationChanges reorders that list so that, within each page, the user's edits come before
 * the values the form's rules set. The remaining functions give the comparison window its texts.
 */
#include "profile/configdiff.h"

#include "files/recorddiff.h"
#include "modes/setbyform.h"

#include <QCoreApplication>
#include <QJsonObject>

namespace knet7 {

namespace {

QString arrow(const QString& from, const QString& to) {
    return from + QStringLiteral(" -> ") + to;
}

ConfigDifference valueDifference(FormPage page, const QString& label, const QString& field,
                                 const QString& from, const QString& to) {
    ConfigDifference d;
    d.page = page;
    d.label = label;
    d.field = field;
    d.from = from;
    d.to = to;
    d.text = label + QStringLiteral(": ") + arrow(from, to);
    return d;
}

// The digipeaters of a route as the route editor lists them: up to the last one set.
QString digipeatersText(const RoutingEntry& e) {
    // Stays -1 when every digipeater is 0, so the second loop does not run and "none" is returned.
    // Zeros before the last digipeater that is set are kept: digipeaters 5, 0, 7 and then zeros
    // give "5 0 7". Both loops take the digipeater fields to run from FirstDigipeaterField up to
    // TargetField.
    int last = -1;
    for (int f = FirstDigipeaterField; f < TargetField; ++f)
        if (e[f] != 0)
            last = f;
    QStringList parts;
    for (int f = FirstDigipeaterField; f <= last; ++f)
        parts << QString::number(e[f]);
    return parts.isEmpty() ? QCoreApplication::translate("ConfigDiff", "none")
                           : parts.join(QLatin1Char(' '));
}

QString entryText(const RoutingEntry& e) {
    return QCoreApplication::translate("ConfigDiff", "System Code %1, Digipeaters %2, Target %3")
        .arg(e[SystemCodeField])
        .arg(digipeatersText(e))
        .arg(e[TargetField]);
}

// Any field other than system code and target is numbered from FirstDigipeaterField, so the first
// digipeater field is "Digipeater 1".
QString entryFieldCaption(int field) {
    if (field == SystemCodeField)
        return QCoreApplication::translate("ConfigDiff", "System Code");
    if (field == TargetField)
        return QCoreApplication::translate("ConfigDiff", "Target");
    return QCoreApplication::translate("ConfigDiff", "Digipeater %1")
        .arg(field - FirstDigipeaterField + 1);
}

// Gives one difference for each RouteDifference, always with the field "RoutingTable". A changed
// entry lists only the fields that differ, from system code through target: a system code of 2 ->
// 3 and a target of 9 -> 10 on node 9 give "Node Address 9: System Code 2 -> 3, Target 9 -> 10".
QList<ConfigDifference> routeDifferences(const RoutingTable& a, const RoutingTable& b) {
    QList<ConfigDifference> found;
    for (const RouteDifference& r : RoutingDifferences(a, b)) {
        ConfigDifference d;
        d.page = FormPage::RoutingTable;
        d.field = QStringLiteral("RoutingTable");
        d.label = QCoreApplication::translate("ConfigDiff", "Node Address %1").arg(r.node);
        switch (r.kind) {
        case RouteDifference::Added:
            d.to = entryText(r.b);
            d.text = QCoreApplication::translate("ConfigDiff", "%1 added: %2").arg(d.label, d.to);
            break;
        case RouteDifference::Removed:
            d.from = entryText(r.a);
            d.text =
                QCoreApplication::translate("ConfigDiff", "%1 removed: %2").arg(d.label, d.from);
            break;
        case RouteDifference::Changed: {
            d.from = entryText(r.a);
            d.to = entryText(r.b);
            QStringList changes;
            for (int f = SystemCodeField; f <= TargetField; ++f)
                if (r.a[f] != r.b[f])
                    changes << entryFieldCaption(f) + QLatin1Char(' ') +
                                   arrow(QString::number(r.a[f]), QString::number(r.b[f]));
            d.text = d.label + QStringLiteral(": ") + changes.join(QStringLiteral(", "));
            break;
        }
        // A move concerns no single node, so the node label is replaced, and from and to stay
        // empty.
        case RouteDifference::Moved:
            d.label = QCoreApplication::translate("ConfigDiff", "Order of the entries");
            d.text = QCoreApplication::translate(
                "ConfigDiff", "Order of the entries: the same entries at other positions, or "
                              "other bytes in free entries");
            break;
        }
        found << d;
    }
    return found;
}

} // namespace

QString FormPageTitle(FormPage page) {
    switch (page) {
    case FormPage::Page1:
        return QCoreApplication::translate("ConfigDiff", "Page 1");
    case FormPage::Page2:
        return QCoreApplication::translate("ConfigDiff", "Page 2");
    case FormPage::RoutingTable:
        return QCoreApplication::translate("ConfigDiff", "Routing table");
    }
    // Reached only by a value outside the three pages, which gets an empty title.
    return {};
}

// Fields are compared by their text, so two values that show the same text are no difference. The
// label comes from `b`, so mode-dependent captions follow the second configuration. A field whose
// page is not Page 1 goes to the Page 2 list.
QList<ConfigDifference> CompareConfigurations(const RmnRecord& a, const RmnRecord& b) {
    const UnitConfig ua = UnitConfigFromRecord(a);
    const UnitConfig ub = UnitConfigFromRecord(b);
    QList<ConfigDifference> page1;
    QList<ConfigDifference> page2;
    for (const UnitField& f : unitFields()) {
        if (f.Hidden || f.Text(ua) == f.Text(ub))
            continue;
        auto& list = f.Page == FormPage::Page1 ? page1 : page2;
        const QString label = f.Label(ub);
        // For a secret field from and to stay empty, so neither value reaches the text or the
        // JSON.
        if (f.Secret) {
            ConfigDifference d;
            d.page = f.Page;
            d.label = label;
            d.field = QString::fromLatin1(f.Name);
            d.text =
                QCoreApplication::translate("ConfigDiff", "%1: differs (values hidden)").arg(label);
            list << d;
        } else {
            list << valueDifference(f.Page, label, QString::fromLatin1(f.Name), f.Shown(ua),
                                    f.Shown(ub));
        }
    }
    // What no field by name carries: the unit's own counter, and the bits of the channel
    // flags that no check box sets.
    if (ua.model.Counter != ub.model.Counter)
        page2 << valueDifference(FormPage::Page2,
                                 QCoreApplication::translate("ConfigDiff", "Counter"),
                                 QStringLiteral("Counter"), QString::number(ua.model.Counter),
                                 QString::number(ub.model.Counter));
    // Only the bits outside the three boxed flags are compared and shown: two flag bytes that
    // differ only in Channel2 give no line here.
    constexpr quint8 boxed = ChannelFlag::Channel2 | ChannelFlag::Channel3 | ChannelFlag::Linked;
    if ((ua.model.ChannelFlags & ~boxed) != (ub.model.ChannelFlags & ~boxed))
        page2 << valueDifference(
            FormPage::Page2,
            QCoreApplication::translate("ConfigDiff", "Channel bits (not on the form)"),
            QStringLiteral("ChannelFlags"), QString::number(ua.model.ChannelFlags & ~boxed),
            QString::number(ub.model.ChannelFlags & ~boxed));
    // This order keeps each page's differences together, which the renderers' page titles rely on.
    return page1 + page2 + routeDifferences(a.routingTable, b.routingTable);
}

// A page title is written whenever the page differs from the previous entry's, so a list grouped
// by page gets one title per page. An empty list gives no lines.
QStringList DifferenceLines(const QList<ConfigDifference>& differences) {
    QStringList lines;
    for (qsizetype i = 0; i < differences.size(); ++i) {
        const ConfigDifference& d = differences[i];
        if (i == 0 || differences[i - 1].page != d.page)
            lines << FormPageTitle(d.page);
        lines << QStringLiteral("  ") + d.text +
                     (d.note.isEmpty() ? QString() : QStringLiteral(" (") + d.note + QLatin1Char(')'));
    }
    return lines;
}

QString DifferenceSummary(const QList<ConfigDifference>& differences) {
    QStringList parts;
    for (qsizetype i = 0; i < differences.size(); ++i) {
        const ConfigDifference& d = differences[i];
        const bool first = i == 0 || differences[i - 1].page != d.page;
        parts << (first ? FormPageTitle(d.page) + QStringLiteral(": ") : QString()) + d.text +
                     (d.note.isEmpty() ? QString() : QStringLiteral(" (") + d.note + QLatin1Char(')'));
    }
    return parts.join(QStringLiteral("; "));
}

// An empty from or to is left out, as it is for a secret value, for an added route's from, for a
// removed route's to and for a move.
QJsonArray DifferencesJson(const QList<ConfigDifference>& differences) {
    QJsonArray array;
    for (const ConfigDifference& d : differences) {
        QJsonObject o;
        o.insert(QStringLiteral("field"), d.field);
        o.insert(QStringLiteral("page"), FormPageTitle(d.page));
        o.insert(QStringLiteral("label"), d.label);
        if (!d.from.isEmpty())
            o.insert(QStringLiteral("from"), d.from);
        if (!d.to.isEmpty())
            o.insert(QStringLiteral("to"), d.to);
        o.insert(QStringLiteral("text"), d.text);
        if (!d.note.isEmpty())
            o.insert(QStringLiteral("note"), d.note);
        array.append(o);
    }
    return array;
}

// The reference record carries the reference's port, parameter block and routing table. `loaded`
// and `shown` unpack the reference's block and the current one, so that SetByFormReason can see
// both sides of each difference.
QList<ConfigDifference> ConfigurationChanges(const Configuration& config) {
    RmnRecord reference;
    reference.comPortNumber = quint8(config.reference.comPortNumber());
    reference.paramBlock = config.reference.paramBlock();
    reference.routingTable = config.reference.routingTable();
    ConfigModel loaded;
    ConfigModel shown;
    UnpackParamBlock(reference.paramBlock, loaded);
    UnpackParamBlock(config.paramBlock, shown);
    // In each page the user's edits first, then what the form's own rules set.
    QList<ConfigDifference> ordered;
    QList<ConfigDifference> byForm;
    const QList<ConfigDifference> all =
        CompareConfigurations(reference, RecordFromConfiguration(config));
    // A difference with a reason waits in byForm until the last difference of its page, and is
    // then appended after that page's user edits. Example: Page 1 with A (user), B (form), C
    // (user), then Page 2 with D (form) gives A, C, B, D.
    for (qsizetype i = 0; i < all.size(); ++i) {
        ConfigDifference d = all[i];
        const QString reason = SetByFormReason(d.field, loaded, shown);
        if (reason.isEmpty()) {
            ordered << d;
        } else {
            d.note = QCoreApplication::translate("ConfigDiff", "set by the form: %1").arg(reason);
            byForm << d;
        }
        if (i + 1 == all.size() || all[i + 1].page != d.page) {
            ordered << byForm;
            byForm.clear();
        }
    }
    return ordered;
}

QString CompareColumnTitle(CompareSource source) {
    return source == CompareSource::File ? QCoreApplication::translate("ConfigDiff", "In the file")
                                         : QCoreApplication::translate("ConfigDiff", "In the unit");
}

// For the unit the name is wrapped in "the unit on", and the count picks the wording: 3
// differences with "COM 2" give "3 differences between the form and the unit on COM 2:".
QString CompareVerdictText(CompareSource source, const QString& name, qsizetype differences) {
    const QString other =
        source == CompareSource::File
            ? name
            : QCoreApplication::translate("ConfigDiff", "the unit on %1").arg(name);
    if (differences == 0)
        return QCoreApplication::translate("ConfigDiff",
                                           "The form and %1 hold the same configuration.")
            .arg(other);
    if (differences == 1)
        return QCoreApplication::translate("ConfigDiff", "1 difference between the form and %1:")
            .arg(other);
    return QCoreApplication::translate("ConfigDiff", "%1 differences between the form and %2:")
        .arg(differences)
        .arg(other);
}

// A closed link is reported before a busy one; an empty text means the unit can be compared now.
QString CompareUnitUnavailableText(bool linkOpen, bool linkBusy) {
    if (!linkOpen)
        return QCoreApplication::translate("ConfigDiff",
                                           "Turn ON the link first to compare with the unit.");
    if (linkBusy)
        return QCoreApplication::translate(
            "ConfigDiff", "The link is busy: compare with the unit when it is idle.");
    return {};
}

} // namespace knet7
