#pragma once
// What the form itself sets: a configuration shown on the form and gathered back without
// an edit comes back as it was, except where a rule of the form decides a value (the
// acknowledge off shows no repetitions, the role sets the received-address option, a
// Slave has no master fields, ...). The exit question names those apart from the user's
// edits.

#include "model/paramblock.h"

#include <QString>

namespace knet7 {

// Why the field `field` (a name of modelFields()) holds in `shown` the value it holds
// although `loaded` held another: the rule of the form behind it ("acknowledge is off"),
// or "" when no rule of the form sets that value (an edit of the user).
QString SetByFormReason(const QString& field, const ConfigModel& loaded, const ConfigModel& shown);

} // namespace knet7
