#pragma once
// One configurator per user: the first instance holds a lock file in the user's runtime
// folder (or the temporary folder); a second one finds it held, says so and ends. A lock
// left behind by a crashed run is recognised as stale and taken over.

#include <QLockFile>
#include <QString>

namespace knet7 {

class Dialogs;

class SingleInstance {
public:
    // `lockPath` empty: DefaultLockPath().
    explicit SingleInstance(const QString& lockPath = QString());

    // True when this instance now holds the lock (or already held it).
    bool tryAcquire();
    bool held() const { return lock_.isLocked(); }
    // The last tryAcquire() failed because another running instance holds the lock (not
    // because the lock file could not be made at all).
    bool heldByAnother() const { return !held() && lock_.error() == QLockFile::LockFailedError; }
    const QString& lockPath() const { return path_; }

    // The per-user lock of the configurator.
    static QString DefaultLockPath();

private:
    QString path_;
    QLockFile lock_;
};

// The start-up check: true when the program may run; otherwise the "Program already
// running" box has been shown and the program is to end. A lock that cannot be made at
// all (no writable folder) does not keep the program from running.
bool CheckPrevInstance(SingleInstance& instance, Dialogs& dialogs);

} // namespace knet7
