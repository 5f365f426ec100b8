#pragma once
// The units of a network as the technician names them: .rmn files, text profiles (.yaml,
// .yml) and folders of them. A file that cannot be used is reported with its reason and
// the others are read; a folder without any such file is reported as well. A file named
// twice (a folder and a file in it, a link to it) is read once: it is one unit.

#include "network/plancheck.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace knet7 {

struct UnusableFile {
    QString path;
    QString reason;
    bool operator==(const UnusableFile&) const = default;
};

struct NetworkFiles {
    QList<PlanUnit> units; // named by their path, in the order given (a folder by name)
    QList<UnusableFile> unusable;
};

// Whether the file is read as a text profile (by its suffix) rather than as a .rmn file.
bool IsProfilePath(const QString& path);

NetworkFiles ReadNetworkFiles(const QStringList& paths);

} // namespace knet7
