#pragma once
// The comparison of two configurations as a technician reads it: every value that
// differs under the form's own caption and in its unit ("Baud Rate: 4800 baud -> 9600
// baud"), grouped by the page that shows it (Page 1, Page 2, the routing table). The
// window's comparison, the exit question's details, the write's verification and
// `knet7ctl diff` all show this one list. The checksum follows the values and the COM
// port names the computer's port, not a setting of the unit: neither is a difference.

#include "files/rmnfile.h"
#include "model/configuration.h"
#include "profile/unitfields.h"

#include <QJsonArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace knet7 {

struct ConfigDifference {
    FormPage page = FormPage::Page1;
    QString label;    // the form's caption ("Own Address", "Node Address 9")
    QString from;     // as the form shows it in the first configuration
    QString to;       //   and in the second; both empty for a secret value
    QString field;    // the internal name: a field by name (unitfields.h), "Counter",
                      // "ChannelFlags", or "RoutingTable"
    QString text;     // "Own Address: 1 -> 9", "AES Key: differs (values hidden)",
                      // "Node Address 9 added: System Code 2, Digipeaters none, Target 9"
    QString note;     // a remark the line carries ("set by the form: acknowledge is off")
};

// "Page 1", "Page 2", "Routing table".
QString FormPageTitle(FormPage page);

// Every difference from `a` to `b`, Page 1 first, then Page 2, then the routing table;
// within a page in the order of the fields by name (routing entries by node address).
// The captions that depend on the mode are those of `b`'s mode.
QList<ConfigDifference> CompareConfigurations(const RmnRecord& a, const RmnRecord& b);

// The differences for a list: each page's title, then its differences indented by two
// blanks, each with its note in brackets. Empty when there are none.
QStringList DifferenceLines(const QList<ConfigDifference>& differences);

// The differences on one line: "Page 2: Own Address: 1 -> 9; Baud Rate: ...; Routing
// table: Node Address 9 added: ...".
QString DifferenceSummary(const QList<ConfigDifference>& differences);

// For programs: one object per difference with the internal name ("field"), the page,
// the caption and both values as shown ("from", "to"; absent for a secret value).
QJsonArray DifferencesJson(const QList<ConfigDifference>& differences);

// What changed since the reference was taken (last read, opened or saved), from the
// reference to the image as it stands; the caller gathers and packs the form first. In
// each page the user's edits come first; a difference that a rule of the form sets
// (SetByFormReason) follows with the note "set by the form: <rule>".
QList<ConfigDifference> ConfigurationChanges(const Configuration& config);

// The comparison window: the form's configuration against a file or the unit.
enum class CompareSource { File, Unit };
// The title of the other configuration's column: "In the file", "In the unit".
QString CompareColumnTitle(CompareSource source);
// What the window says of a comparison: "The form and FILE hold the same configuration."
// or "3 differences between the form and the unit on COM 2:" (`name`: the file's name
// or the port, as the caller words it).
QString CompareVerdictText(CompareSource source, const QString& name, qsizetype differences);
// Why the unit cannot be read now: "" when it can; else what the technician does first.
QString CompareUnitUnavailableText(bool linkOpen, bool linkBusy);

} // namespace knet7
