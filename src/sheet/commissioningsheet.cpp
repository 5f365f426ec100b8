/*
 * Builds a CommissioningSheet from a configuration record and a SheetContext, derives such a
 * context from a history record, renders a finished sheet as plain text and names its PDF file.
 * MakeCommissioningSheet decodes the record into a UnitConfig once, then fills, in this order, the
 * identity lines, the three channel lines, one settings section per form page from the unit field
 * table, the used routing entries and the verification lines. SheetContextOf supplies the
 * verification wording, the time and the origin text. CommissioningSheetText walks the sheet in
 * the same order, so the text and the painted pages list the same sections. Every caption goes
 * through QCoreApplication::translate under the "CommissioningSheet" context.
 */
#include "sheet/commissioningsheet.h"

#include "history/historyrecord.h"
#include "model/modelfields.h"
#include "profile/configdiff.h"
#include "profile/unitfields.h"
#include "profile/unitlist.h"

#include <QCoreApplication>

namespace knet7 {

namespace {

// The field names of the three channels' frequencies, indexed by channel 0 to 2 in the channel
// loop and looked up in the field table through shownOf.
const char* const kChannelRx[] = {"Channel1RxMHz", "Channel2RxMHz", "Channel3RxMHz"};
const char* const kChannelTx[] = {"Channel1TxMHz", "Channel2TxMHz", "Channel3TxMHz"};

// The fields the identity and the channels show: not listed again among the settings.
bool inIdentity(const QString& name) {
    static const QStringList names{"OperatingMode", "IsMaster",   "BandCode",     "SpacingKHz",
                                   "OwnAddress",    "SystemCode", "ComPortNumber"};
    // Any name that starts with "Channel" and ends with "MHz" is excluded, which takes in every
    // entry of kChannelRx and kChannelTx, so the channel frequencies appear only in the channel
    // lines.
    return names.contains(name) ||
           (name.startsWith(QLatin1String("Channel")) && name.endsWith(QLatin1String("MHz")));
}

// An unknown field name gives an empty string rather than failing, so the sheet shows an empty
// value for it.
QString shownOf(const UnitConfig& u, const char* name) {
    const UnitField* f = findUnitField(QString::fromLatin1(name));
    return f ? f->Shown(u) : QString();
}

// The time is shown in local time, followed by the time-zone abbreviation that the "t" format
// letter adds.
QString dateText(const QDateTime& t) {
    return t.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss t"));
}

} // namespace

CommissioningSheet MakeCommissioningSheet(const RmnRecord& configuration,
                                          const SheetContext& context) {
    // The record is decoded once; every value below is read from u, and m is its model part.
    const UnitConfig u = UnitConfigFromRecord(configuration);
    const ConfigModel& m = u.model;
    CommissioningSheet sheet;
    sheet.title = QCoreApplication::translate("CommissioningSheet",
                                              "K-NET-7 radio modem: commissioning sheet");
    // The hash is taken from the record itself, not from the decoded configuration, and it is
    // repeated in the verification lines and in every page footer.
    sheet.sha256 = ConfigurationSha256(configuration);

    // The label and model lines appear only when the context has them; the own address and system
    // code lines are always present.
    if (!context.label.isEmpty())
        sheet.identity << SheetLine{QCoreApplication::translate("CommissioningSheet", "Label"),
                                    context.label};
    sheet.identity << SheetLine{QCoreApplication::translate("CommissioningSheet", "Own Address"),
                                QString::number(m.OwnAddress)}
                   << SheetLine{QCoreApplication::translate("CommissioningSheet", "System Code"),
                                QString::number(m.SystemCode)};
    if (!context.model.isEmpty())
        sheet.identity << SheetLine{QCoreApplication::translate("CommissioningSheet", "Model"),
                                    context.model};
    sheet.identity << SheetLine{QCoreApplication::translate("CommissioningSheet", "Operating mode"),
                                modeCaption(m.OperatingMode)}
                   << SheetLine{QCoreApplication::translate("CommissioningSheet", "Role"),
                                roleCaption(m.IsMaster)}
                   << SheetLine{QCoreApplication::translate("CommissioningSheet", "Band"),
                                shownOf(u, "BandCode")}
                   << SheetLine{
                          QCoreApplication::translate("CommissioningSheet", "Channel spacing"),
                          shownOf(u, "SpacingKHz")};

    for (int ch = 0; ch < 3; ++ch) {
        // Channel 1 always counts as on; channels 2 and 3 count as on only when their flag bit is
        // set, with the bit found by shifting Channel1 left by the index. For example, ch = 2
        // tests Channel1 << 2. A channel that is off still shows its frequencies, wrapped as "off
        // (...)".
        const bool on = ch == 0 || (m.ChannelFlags & (ChannelFlag::Channel1 << ch));
        const QString frequencies =
            QCoreApplication::translate("CommissioningSheet", "RX %1   TX %2")
                .arg(shownOf(u, kChannelRx[ch]), shownOf(u, kChannelTx[ch]));
        sheet.channels << SheetLine{
            QCoreApplication::translate("CommissioningSheet", "Channel %1").arg(ch + 1),
            on ? frequencies
               : QCoreApplication::translate("CommissioningSheet", "off (%1)").arg(frequencies)};
    }

    // Each page gets a section even when no field is left for it. The painter skips empty
    // sections, while the text form still prints their title.
    for (const FormPage page : {FormPage::Page1, FormPage::Page2}) {
        SheetSection section;
        section.title = FormPageTitle(page);
        for (const UnitField& f : unitFields()) {
            const QString name = QString::fromLatin1(f.Name);
            // A field is skipped when it belongs to another page, is hidden, is already shown in
            // the identity or channel lines, or is not used by this configuration according to
            // f.Used(u).
            if (f.Page != page || f.Hidden || inIdentity(name) || !f.Used(u))
                continue;
            // A secret field's text goes through SecretShown. When the history masked the key, the
            // stored text is not the real key, so the line shows the set-not-stored caption
            // instead.
            QString value = f.Secret ? SecretShown(f.Text(u)) : f.Shown(u);
            if (f.Secret && context.keyMasked)
                value = HistoryKeyCaption(HistoryKey::SetNotStored);
            section.lines << SheetLine{f.Label(u), value};
        }
        sheet.settings << section;
    }

    // There are 11 headers: Node, System Code, D1 to D8 and Target. The row loop below writes
    // kRouteFields numbers per entry, in the entry's field order.
    sheet.routeColumns =
        QStringList{QCoreApplication::translate("CommissioningSheet", "Node"),
                    QCoreApplication::translate("CommissioningSheet", "System Code")};
    for (int d = 1; d <= 8; ++d)
        sheet.routeColumns << QStringLiteral("D%1").arg(d);
    sheet.routeColumns << QCoreApplication::translate("CommissioningSheet", "Target");
    for (int i = 0; i < kRouteCount; ++i) {
        const RoutingEntry& e = u.routingTable[i];
        // Unused entries are left out, so routes holds only the used entries in table order, and
        // its size is the entry count that the text and the painter print.
        if (!RoutingTable::isUsed(e))
            continue;
        QStringList row;
        for (int field = 0; field < kRouteFields; ++field)
            row << QString::number(e[size_t(field)]);
        sheet.routes << row;
    }

    // When there is no verification text, the sheet states that the configuration was not verified
    // on a unit.
    sheet.verification << SheetLine{
        QCoreApplication::translate("CommissioningSheet", "Verification"),
        context.verification.isEmpty()
            ? QCoreApplication::translate("CommissioningSheet", "Not verified on a unit")
            : context.verification};
    if (context.verifiedAt.isValid())
        sheet.verification << SheetLine{QCoreApplication::translate("CommissioningSheet", "Date"),
                                        dateText(context.verifiedAt)};
    if (!context.station.isEmpty())
        sheet.verification << SheetLine{
            QCoreApplication::translate("CommissioningSheet", "Station"), context.station};
    if (!context.user.isEmpty())
        sheet.verification << SheetLine{QCoreApplication::translate("CommissioningSheet", "User"),
                                        context.user};
    if (!context.port.isEmpty())
        sheet.verification << SheetLine{QCoreApplication::translate("CommissioningSheet", "Port"),
                                        context.port};
    if (!context.source.isEmpty())
        sheet.verification << SheetLine{QCoreApplication::translate("CommissioningSheet", "From"),
                                        context.source};
    // The SHA-256 line is always present. The Date and "Sheet made" lines appear only for valid
    // timestamps.
    sheet.verification << SheetLine{QStringLiteral("SHA-256"), sheet.sha256};
    if (context.madeAt.isValid())
        sheet.verification << SheetLine{
            QCoreApplication::translate("CommissioningSheet", "Sheet made"),
            dateText(context.madeAt)};
    return sheet;
}

SheetContext SheetContextOf(const HistoryRecord& r) {
    SheetContext c;
    c.label = r.label;
    c.model = r.model;
    c.station = r.station;
    c.user = r.user;
    c.port = r.port;
    // keyMasked is true only when the record has an image whose key was kept as SetNotStored; a
    // record without an image leaves it false.
    c.keyMasked = r.image && r.image->key == HistoryKey::SetNotStored;
    // The source reads, for example, "history record 12, batch run R, row 4, unit 2". The row and
    // unit are added only when they are positive, and only inside a batch run.
    c.source = QCoreApplication::translate("CommissioningSheet", "history record %1").arg(r.id);
    if (!r.run.isEmpty()) {
        c.source += QCoreApplication::translate("CommissioningSheet", ", batch run %1").arg(r.run);
        if (r.row > 0)
            c.source += QCoreApplication::translate("CommissioningSheet", ", row %1").arg(r.row);
        if (r.runUnit > 0)
            c.source +=
                QCoreApplication::translate("CommissioningSheet", ", unit %1").arg(r.runUnit);
    }
    // Both Write and Batch actions count as written.
    const bool written = r.action == HistoryAction::Write || r.action == HistoryAction::Batch;
    if (r.outcome == historyoutcome::Success) {
        c.verifiedAt = r.time;
        // The order of the checks matters. The batch "held" case must come before the general
        // batch case, which labels every other successful batch as written, read back and
        // compared. A Write counts as read back only with the ReadBack summary or "verified" in
        // its message.
        if (r.action == HistoryAction::Batch && r.message.contains(QLatin1String("held")))
            c.verification = QCoreApplication::translate(
                "CommissioningSheet", "Verified: the unit held it already (read and compared)");
        else if (r.action == HistoryAction::Batch ||
                 (written && (r.summary == historysummary::ReadBack ||
                              r.message.contains(QLatin1String("verified")))))
            c.verification = QCoreApplication::translate(
                "CommissioningSheet", "Verified: written, read back and compared");
        else if (written)
            c.verification =
                QCoreApplication::translate("CommissioningSheet", "Written, not read back");
        else if (r.action == HistoryAction::Verify)
            c.verification = QCoreApplication::translate(
                "CommissioningSheet", "Verified: the unit holds it (read and compared)");
        else
            c.verification =
                QCoreApplication::translate("CommissioningSheet", "Read from the unit");
    } else {
        // On failure, the outcome caption gets a capital first letter and is joined with the
        // message. For example, a caption "timeout" with the message "no answer" becomes "Timeout:
        // no answer".
        QString outcome = HistoryOutcomeCaption(r.outcome);
        if (!outcome.isEmpty())
            outcome[0] = outcome[0].toUpper();
        c.verification =
            QCoreApplication::translate("CommissioningSheet", "%1: %2").arg(outcome, r.message);
        // The time is kept on failure too, so the Date line shows when the failed attempt
        // happened.
        c.verifiedAt = r.time;
    }
    return c;
}

QString CommissioningSheetText(const CommissioningSheet& sheet) {
    QString text = sheet.title + QLatin1Char('\n');
    // Each section prints a blank line, its title, then one indented "caption: value" line per
    // entry. An empty list prints only the title.
    const auto lines = [&text](const QString& title, const QList<SheetLine>& list) {
        text += QLatin1Char('\n') + title + QLatin1Char('\n');
        for (const SheetLine& l : list)
            text += QStringLiteral("  ") + l.caption + QStringLiteral(": ") + l.value +
                    QLatin1Char('\n');
    };
    lines(QCoreApplication::translate("CommissioningSheet", "Unit"), sheet.identity);
    lines(QCoreApplication::translate("CommissioningSheet", "Channels"), sheet.channels);
    for (const SheetSection& s : sheet.settings)
        lines(s.title, s.lines);
    // The routing heading with its entry count is always printed. The column header line appears
    // only when there are routes, followed by each row joined with spaces.
    text += QLatin1Char('\n') +
            QCoreApplication::translate("CommissioningSheet", "Routing table (%1 entries)")
                .arg(sheet.routes.size()) +
            QLatin1Char('\n');
    if (!sheet.routes.isEmpty())
        text +=
            QStringLiteral("  ") + sheet.routeColumns.join(QLatin1Char(' ')) + QLatin1Char('\n');
    for (const QStringList& r : sheet.routes)
        text += QStringLiteral("  ") + r.join(QLatin1Char(' ')) + QLatin1Char('\n');
    lines(QCoreApplication::translate("CommissioningSheet", "Verification"), sheet.verification);
    return text;
}

// The label part, with a leading dash, is inserted only when the label is not empty. For example,
// unit 3 with no label and address 21 gives "unit-3-address-21-sheet.pdf".
QString SheetFileName(int unit, const QString& label, int ownAddress) {
    return QStringLiteral("unit-%1%2-address-%3-sheet.pdf")
        .arg(unit)
        .arg(label.isEmpty() ? QString() : QLatin1Char('-') + UnitLabelInFileName(label))
        .arg(ownAddress);
}

} // namespace knet7
