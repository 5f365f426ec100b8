#pragma once
// The comparison of two configurations, field by field: what `knet7ctl diff` prints, what
// a verified write names, and what the configurator's exit question lists as its details.

#include "files/rmnfile.h"
#include "model/configuration.h"

#include <QStringList>

namespace knet7 {

// Every field in which two records differ, one line each ("Name: a -> b"): the port
// number, the parameters by name (the AES key only as differing), the stored checksum,
// and the routing entries by node address (added, removed, or changed with the fields
// that differ). Empty when they hold the same configuration.
QStringList RecordDifferences(const RmnRecord& a, const RmnRecord& b);

// What changed since the reference was taken (last read, opened or saved), as the lines
// of RecordDifferences from the reference to the image as it stands; the caller gathers
// and packs the form first. The user's edits come first; a difference that a rule of the
// form sets (SetByFormReason) follows, marked "(set by the form: <rule>)".
QStringList ConfigurationChanges(const Configuration& config);

} // namespace knet7
