#include "session/remotelink.h"

#include <QCoreApplication>
#include <QStringDecoder>
#include <QUrl>

namespace {

bool holdsLineBreak(const QByteArray &bytes)
{
    return bytes.contains('\r') || bytes.contains('\n') || bytes.contains('\0');
}

bool isUtf8(const QByteArray &bytes, QString &text)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    text = decoder.decode(bytes);
    return !decoder.hasError();
}

} // namespace

quint16 DefaultRemotePort(RemoteProtocol protocol, bool implicitTls)
{
    if (protocol == RemoteProtocol::Sftp)
        return 22;
    return implicitTls ? 990 : 21;
}

QString RemoteProtocolName(RemoteProtocol protocol)
{
    return protocol == RemoteProtocol::Sftp ? QStringLiteral("SFTP") : QStringLiteral("FTP");
}

RemoteProtocol RemoteProtocolFromName(const QString &name)
{
    return name.trimmed().compare(QLatin1String("SFTP"), Qt::CaseInsensitive) == 0
               ? RemoteProtocol::Sftp
               : RemoteProtocol::Ftp;
}

QString RemoteLink::displayText() const
{
    const bool sftp = protocol == RemoteProtocol::Sftp;
    QUrl url;
    url.setScheme(sftp     ? QStringLiteral("sftp")
                  : secure ? QStringLiteral("ftps")
                           : QStringLiteral("ftp"));
    url.setHost(host);
    if (!user.isEmpty())
        url.setUserName(user);
    if (port != DefaultRemotePort(protocol, secure))
        url.setPort(port);
    QByteArray path;
    if (sftp) {
        const QByteArray folderPart = rawFolder.toPercentEncoding("/");
        path = rawFolder.startsWith('/') ? folderPart
               : folderPart.isEmpty()    ? QByteArray("/~")
                                         : "/~/" + folderPart;
        if (!path.endsWith('/'))
            path += '/';
        path += rawFileName.toPercentEncoding();
    } else {
        QByteArray bytes = "/" + rawFolder;
        if (!rawFolder.isEmpty() && !rawFolder.endsWith('/'))
            bytes += '/';
        bytes += rawFileName;
        path = bytes.toPercentEncoding("/");
    }
    url.setPath(QString::fromLatin1(path), QUrl::TolerantMode);
    return url.toDisplayString();
}

bool ParseRemoteLink(const QString &text, RemoteLink &link, QString &error)
{
    link = RemoteLink();
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) {
        error =
            QCoreApplication::translate("FtpLink", "The argument is not a valid ftp:// address.");
        return false;
    }
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("sftp")) {
        link.protocol = RemoteProtocol::Sftp;
    } else if (scheme == QLatin1String("ftps")) {
        link.secure = true;
    } else if (scheme != QLatin1String("ftp")) {
        error = QCoreApplication::translate(
                    "FtpLink",
                    "Only ftp:// and ftps:// (or sftp://) addresses can be opened, not \"%1:\".")
                    .arg(url.scheme());
        return false;
    }
    const bool sftp = link.protocol == RemoteProtocol::Sftp;
    link.host = url.host();
    const int port = url.port(DefaultRemotePort(link.protocol, link.secure));
    if (port <= 0 || port > 65535) {
        error = QCoreApplication::translate("FtpLink", "The address names no usable port.");
        link = RemoteLink();
        return false;
    }
    link.port = quint16(port);

    const QByteArray user =
        QByteArray::fromPercentEncoding(url.userName(QUrl::FullyEncoded).toLatin1());
    const QByteArray password =
        QByteArray::fromPercentEncoding(url.password(QUrl::FullyEncoded).toLatin1());
    if (holdsLineBreak(user) || holdsLineBreak(password) || !isUtf8(user, link.user) ||
        !isUtf8(password, link.password)) {
        error = QCoreApplication::translate(
            "FtpLink", "The user name or password of the address holds characters that "
                       "cannot be sent to a server.");
        link = RemoteLink();
        return false;
    }
    link.hasPassword = !url.password(QUrl::FullyEncoded).isNull();

    // The path's first "/" only separates it from the host.
    const QByteArray encodedPath = url.path(QUrl::FullyEncoded).toLatin1();
    QByteArray path = QByteArray::fromPercentEncoding(encodedPath);
    if (sftp) {
        // Absolute, unless it starts in the login folder.
        if (path.isEmpty())
            path = "/";
        if (path == "/~" || path.startsWith("/~/"))
            path = path.mid(path.size() > 3 ? 3 : path.size());
    } else if (path.startsWith('/')) {
        path.remove(0, 1);
    }
    QString pathText;
    const bool utf8 = isUtf8(path, pathText);
    if (holdsLineBreak(path) || (!sftp && !utf8)) {
        error = QCoreApplication::translate(
            "FtpLink", "The path of the address holds bytes that cannot be sent to a "
                       "server: line breaks, or text that is not UTF-8.");
        link = RemoteLink();
        return false;
    }
    const qsizetype slash = path.lastIndexOf('/');
    link.rawFolder = slash < 0 ? QByteArray() : path.left(slash);
    link.rawFileName = path.mid(slash + 1);
    if (link.rawFolder.isEmpty() && slash == 0)
        link.rawFolder = "/";
    if (link.rawFileName == "." || link.rawFileName == "..") {
        link.rawFolder = path;
        link.rawFileName.clear();
    }
    link.folder = QString::fromUtf8(link.rawFolder);
    link.fileName = QString::fromUtf8(link.rawFileName);
    error.clear();
    return true;
}
