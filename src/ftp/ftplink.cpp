#include "ftp/ftplink.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QUrl>

bool LooksLikeUrl(const QString &text)
{
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*://"));
    return scheme.match(text).hasMatch();
}

QString FtpLink::displayText() const
{
    return toRemoteLink().displayText();
}

RemoteLink FtpLink::toRemoteLink() const
{
    RemoteLink link;
    link.secure = secure;
    link.host = host;
    link.port = port;
    link.user = user;
    link.password = password;
    link.hasPassword = hasPassword;
    link.folder = folder;
    link.fileName = fileName;
    link.rawFolder = rawFolder;
    link.rawFileName = rawFileName;
    return link;
}

bool ParseFtpLink(const QString &text, FtpLink &link, QString &error)
{
    link = FtpLink();
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (url.isValid() && !url.host().isEmpty() && scheme != QLatin1String("ftp") &&
        scheme != QLatin1String("ftps")) {
        error = QCoreApplication::translate(
                    "FtpLink", "Only ftp:// and ftps:// addresses can be opened, not \"%1:\".")
                    .arg(url.scheme());
        return false;
    }
    RemoteLink remote;
    if (!ParseRemoteLink(text, remote, error))
        return false;
    link.secure = remote.secure;
    link.host = remote.host;
    link.port = remote.port;
    link.user = remote.user;
    link.password = remote.password;
    link.hasPassword = remote.hasPassword;
    link.folder = remote.folder;
    link.fileName = remote.fileName;
    link.rawFolder = remote.rawFolder;
    link.rawFileName = remote.rawFileName;
    return true;
}
