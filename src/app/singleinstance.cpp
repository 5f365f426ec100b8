#include "singleinstance.h"

#include "ui/dialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>

#include <unistd.h>

namespace knet7 {

namespace {
// How long a second start waits for the running instance to take its request.
constexpr int kActivationWaitMs = 1000;
} // namespace

SingleInstance::SingleInstance(const QString& lockPath, QObject* parent)
    : QObject(parent), path_(lockPath.isEmpty() ? DefaultLockPath() : lockPath), lock_(path_) {
    // Only a dead holder makes a lock stale, never its age: a configurator may run for
    // days.
    lock_.setStaleLockTime(0);
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::tryAcquire() {
    if (lock_.isLocked())
        return true;
    if (!lock_.tryLock(0))
        return false;
    listen();
    return true;
}

void SingleInstance::listen() {
    // The lock is ours: a socket left by a crashed run may go. Without a socket the
    // program still runs; a second start then only shows its box.
    server_ = std::make_unique<QLocalServer>();
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(activationPath());
    if (!server_->listen(activationPath())) {
        server_.reset();
        return;
    }
    connect(server_.get(), &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server_->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            socket->disconnectFromServer();
        }
        Q_EMIT activationRequested();
    });
}

bool SingleInstance::requestActivation() const {
    QLocalSocket socket;
    socket.connectToServer(activationPath());
    if (!socket.waitForConnected(kActivationWaitMs))
        return false;
    socket.write("raise\n");
    const bool sent = socket.waitForBytesWritten(kActivationWaitMs);
    socket.disconnectFromServer();
    return sent;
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
    instance.requestActivation();
    dialogs.messageBox(nullptr, SingleInstance::tr("Program already running"), StyleCritical,
                       QStringLiteral("PrevInstance"));
    return false;
}

} // namespace knet7
