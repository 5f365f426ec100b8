/*
 * Builds the detail lines of the leave question in a fixed order: the configuration differences, a
 * port change, where Yes saves, and an unsaved link test log. The save line is always added. Each
 * of the other parts is added only when it applies.
 */
#include "shell/exitquestion.h"

#include "link/portmap.h"

#include <QCoreApplication>

namespace knet7 {

QStringList ExitQuestionDetails(const UnsavedWork& work) {
    QStringList lines = DifferenceLines(work.changes);
    // A changed port adds two lines: the caption, then the indented old -> new pair. An unchanged
    // port adds nothing.
    if (work.port != work.savedPort)
        lines << QCoreApplication::translate("ExitQuestion", "Serial port")
              << QStringLiteral("  %1 -> %2")
                     .arg(PortMap::ComLabel(work.savedPort), PortMap::ComLabel(work.port));
    lines << (work.saveFileName.isEmpty()
                  ? QCoreApplication::translate("ExitQuestion",
                                                "Yes saves these to a file you name.")
                  : QCoreApplication::translate("ExitQuestion", "Yes saves these to %1.")
                        .arg(work.saveFileName));
    // A log of zero cycles means there is none, and it adds no line.
    if (work.unsavedLogCycles > 0)
        lines << QCoreApplication::translate("ExitQuestion",
                                             "Link test log of %1 cycles: not saved by Yes "
                                             "(Cancel, then \"Save log...\" on the Link Test "
                                             "page, keeps it)")
                     .arg(work.unsavedLogCycles);
    return lines;
}

} // namespace knet7
