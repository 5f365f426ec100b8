#include "servicecli.h"

#include <QObject>
#include <QTextStream>

namespace knet7ctl {

bool openServiceConnection(knet7::ServiceSession& session, int comPortNumber) {
    QString failure;
    const QMetaObject::Connection c = QObject::connect(
        &session, &knet7::ServiceSession::message, [&](const QString& text) { failure = text; });
    const bool opened = session.openConnection(comPortNumber);
    QObject::disconnect(c);
    if (!opened)
        QTextStream(stderr) << failure << "\n";
    return opened;
}

} // namespace knet7ctl
