#pragma once
// One configurator per user: the first instance holds a lock file in the user's runtime
// folder (or the temporary folder); a second one finds it held, asks the running one to
// come to the front, says so and ends. A lock left behind by a crashed run is
// recognised as stale and taken over.

#include <QLockFile>
#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;

namespace knet7 {

class Dialogs;

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // `lockPath` empty: DefaultLockPath().
    explicit SingleInstance(const QString& lockPath = QString(), QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when this instance now holds the lock (or already held it). The holder then
    // listens for later starts (activationRequested()).
    bool tryAcquire();
    // Tells the instance holding the lock that the program was started again; false when
    // it could not be reached.
    bool requestActivation() const;
    // Where the holder listens: a local socket beside the lock.
    QString activationPath() const { return path_ + QStringLiteral(".raise"); }
    bool held() const { return lock_.isLocked(); }
    // The last tryAcquire() failed because another running instance holds the lock (not
    // because the lock file could not be made at all).
    bool heldByAnother() const { return !held() && lock_.error() == QLockFile::LockFailedError; }
    const QString& lockPath() const { return path_; }

    // The per-user lock of the configurator.
    static QString DefaultLockPath();

Q_SIGNALS:
    // The program was started again while this instance holds the lock.
    void activationRequested();

private:
    void listen();

    QString path_;
    QLockFile lock_;
    std::unique_ptr<QLocalServer> server_;
};

// The start-up check: true when the program may run; otherwise the running instance has
// been asked to come to the front, the "Program already running" box has been shown and
// the program is to end. A lock that cannot be made at
// all (no writable folder) does not keep the program from running.
bool CheckPrevInstance(SingleInstance& instance, Dialogs& dialogs);

} // namespace knet7
