#include "history/historylocation.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QStringList>
#include <QUrl>

namespace knet7 {

QString HistoryLocation::describe() const {
    switch (kind) {
    case Kind::Off:
        return QCoreApplication::translate("HistoryLocation", "off");
    case Kind::Local:
        return sqlitePath;
    case Kind::Shared:
        return url;
    }
    return {};
}

QString DefaultHistoryPath() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QStringLiteral("knet7-configurator/history.sqlite"));
}

namespace {

QString decoded(const QString& part) {
    return QUrl::fromPercentEncoding(part.toUtf8());
}

// A libpq parameter value as its conninfo string takes it.
QString conninfoValue(const QString& value) {
    if (!value.isEmpty() && !value.contains(QLatin1Char(' ')) &&
        !value.contains(QLatin1Char('\'')) && !value.contains(QLatin1Char('\\')))
        return value;
    QString quoted = value;
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    quoted.replace(QLatin1Char('\''), QStringLiteral("\\'"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

HistoryLocationChoice refusePassword(const QString& shown) {
    return {std::nullopt,
            QCoreApplication::translate(
                "HistoryLocation",
                "the history store %1 holds a password: a command line and the environment are "
                "seen by other users of this computer and end up in logs; give the password in "
                "~/.pgpass or PGPASSWORD and leave it out of the URL")
                .arg(shown),
            true};
}

HistoryLocationChoice parseUrl(const QString& text) {
    HistoryLocation l;
    l.kind = HistoryLocation::Kind::Shared;
    l.sqlitePath = DefaultHistoryPath();
    const qsizetype schemeEnd = text.indexOf(QStringLiteral("://"));
    QString rest = text.mid(schemeEnd + 3);
    QString query;
    if (const qsizetype q = rest.indexOf(QLatin1Char('?')); q >= 0) {
        query = rest.mid(q + 1);
        rest = rest.left(q);
    }
    QString authority = rest;
    if (const qsizetype slash = rest.indexOf(QLatin1Char('/')); slash >= 0) {
        authority = rest.left(slash);
        l.database = decoded(rest.mid(slash + 1));
    }
    QString hostPort = authority;
    if (const qsizetype at = authority.lastIndexOf(QLatin1Char('@')); at >= 0) {
        const QString userInfo = authority.left(at);
        hostPort = authority.mid(at + 1);
        if (userInfo.contains(QLatin1Char(':'))) {
            // Name the store without what follows the colon.
            const QString shown = text.left(schemeEnd + 3) +
                                  userInfo.left(userInfo.indexOf(QLatin1Char(':'))) +
                                  QStringLiteral(":...@") + rest.mid(at + 1);
            return refusePassword(shown);
        }
        l.user = decoded(userInfo);
    }
    QString portText;
    if (hostPort.startsWith(QLatin1Char('['))) {
        const qsizetype close = hostPort.indexOf(QLatin1Char(']'));
        if (close < 0)
            return {std::nullopt,
                    QCoreApplication::translate("HistoryLocation",
                                                "the history store %1: a host in [ ] is not closed")
                        .arg(text)};
        l.host = hostPort.mid(1, close - 1);
        if (hostPort.mid(close + 1).startsWith(QLatin1Char(':')))
            portText = hostPort.mid(close + 2);
    } else if (const qsizetype colon = hostPort.lastIndexOf(QLatin1Char(':')); colon >= 0) {
        l.host = decoded(hostPort.left(colon));
        portText = hostPort.mid(colon + 1);
    } else {
        l.host = decoded(hostPort);
    }
    QStringList options;
    for (const QString& pair : query.split(QLatin1Char('&'), Qt::SkipEmptyParts)) {
        const qsizetype eq = pair.indexOf(QLatin1Char('='));
        const QString key = decoded(eq < 0 ? pair : pair.left(eq));
        const QString value = eq < 0 ? QString() : decoded(pair.mid(eq + 1));
        if (key == QLatin1String("password"))
            return refusePassword(text.left(text.indexOf(QLatin1Char('?'))) +
                                  QStringLiteral("?password=..."));
        if (key == QLatin1String("host"))
            l.host = value;
        else if (key == QLatin1String("port"))
            portText = value;
        else if (key == QLatin1String("user"))
            l.user = value;
        else if (key == QLatin1String("dbname"))
            l.database = value;
        else
            options << key + QLatin1Char('=') + conninfoValue(value);
    }
    if (!portText.isEmpty()) {
        bool ok = false;
        l.port = portText.toInt(&ok);
        if (!ok || l.port < 1 || l.port > 65535)
            return {std::nullopt, QCoreApplication::translate("HistoryLocation",
                                                              "the history store %1: %2 is no port")
                                      .arg(text, portText)};
    }
    l.options = options.join(QLatin1Char(';'));
    l.url = text;
    return {l, {}};
}

} // namespace

HistoryLocationChoice ParseHistoryLocation(const QString& given) {
    const QString text = given.trimmed();
    HistoryLocation l;
    if (text.isEmpty()) {
        l.sqlitePath = DefaultHistoryPath();
        return {l, {}};
    }
    if (text.compare(QLatin1String("off"), Qt::CaseInsensitive) == 0) {
        l.kind = HistoryLocation::Kind::Off;
        return {l, {}};
    }
    if (text.startsWith(QLatin1String("postgresql://")) ||
        text.startsWith(QLatin1String("postgres://")))
        return parseUrl(text);
    if (text.contains(QStringLiteral("://")))
        return {std::nullopt, QCoreApplication::translate(
                                  "HistoryLocation",
                                  "the history store %1: a URL begins with postgresql://; a file "
                                  "is named by its path")
                                  .arg(text)};
    l.sqlitePath = QDir::cleanPath(QDir::current().absoluteFilePath(text));
    return {l, {}};
}

HistoryLocationChoice ChooseHistoryLocation(const QString& commandLine, const QString& setting) {
    if (!commandLine.isEmpty())
        return ParseHistoryLocation(commandLine);
    const QString environment = qEnvironmentVariable(kHistoryEnvironment);
    if (!environment.isEmpty())
        return ParseHistoryLocation(environment);
    return ParseHistoryLocation(setting);
}

} // namespace knet7
