#include "singleinstance.h"

#include "dialogs.h"

#include <QDir>
#include <QFileInfo>

#include <unistd.h>

namespace knet7 {

SingleInstance::SingleInstance(const QString& lockPath)
    : path_(lockPath.isEmpty() ? DefaultLockPath() : lockPath), lock_(path_) {
    // Only a dead holder makes a lock stale, never its age: a configurator may run for
    // days.
    lock_.setStaleLockTime(0);
}

bool SingleInstance::tryAcquire() {
    if (lock_.isLocked())
        return true;
    return lock_.tryLock(0);
}

QString SingleInstance::DefaultLockPath() {
    // The runtime folder (XDG_RUNTIME_DIR) belongs to the user alone; the temporary
    // folder is shared, so the name carries the user's id there.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir())
        return QDir(runtime).filePath(QStringLiteral("knet7-configurator.lock"));
    return QDir(QDir::tempPath())
        .filePath(QStringLiteral("knet7-configurator-%1.lock").arg(::getuid()));
}

bool CheckPrevInstance(SingleInstance& instance, Dialogs& dialogs) {
    if (instance.tryAcquire() || !instance.heldByAnother())
        return true;
    dialogs.messageBox(nullptr, QStringLiteral("Program already running"), StyleCritical,
                       QStringLiteral("PrevInstance"));
    return false;
}

} // namespace knet7
