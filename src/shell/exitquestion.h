#pragma once
// The details of the question before leaving ("Configuration has changed. Save to File ?"):
// everything leaving would lose, and what Yes keeps of it. The configuration's changes
// under the form's captions, the serial port (a setting of the computer, but the file
// keeps it), where Yes saves them, and what Yes does not save: the link test log, which
// only "Save log..." keeps.

#include "profile/configdiff.h"

#include <QString>
#include <QStringList>

namespace knet7 {

struct UnsavedWork {
    QList<ConfigDifference> changes; // ConfigurationChanges
    int savedPort = 0;               // the COM number as last read, opened or saved
    int port = 0;                    // the COM number now
    QString saveFileName;            // the file Yes writes; "" when Yes asks for a name
    int unsavedLogCycles = 0;        // cycles of a link test log not saved (0: none)
};

// The changes page by page, then "Serial port" with "  COM 1 -> COM 2" when it changed,
// then "Yes saves these to FILE." (or "to a file you name."), then what Yes does not save.
QStringList ExitQuestionDetails(const UnsavedWork& work);

} // namespace knet7
