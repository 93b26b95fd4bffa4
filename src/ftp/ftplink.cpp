#include "ftp/ftplink.h"

#include <QCoreApplication>
#include <QRegularExpression>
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

bool LooksLikeUrl(const QString &text)
{
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*://"));
    return scheme.match(text).hasMatch();
}

QString FtpLink::displayText() const
{
    QUrl url;
    url.setScheme(secure ? QStringLiteral("ftps") : QStringLiteral("ftp"));
    url.setHost(host);
    url.setUserName(user);
    if (port != (secure ? 990 : 21))
        url.setPort(port);
    QByteArray path = "/" + rawFolder;
    if (!rawFolder.isEmpty() && !rawFolder.endsWith('/'))
        path += '/';
    path += rawFileName;
    url.setPath(QString::fromUtf8(path.toPercentEncoding("/")), QUrl::TolerantMode);
    return url.toDisplayString();
}

bool ParseFtpLink(const QString &text, FtpLink &link, QString &error)
{
    link = FtpLink();
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) {
        // The text may carry a password: it is not repeated.
        error =
            QCoreApplication::translate("FtpLink", "The argument is not a valid ftp:// address.");
        return false;
    }
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("ftp") && scheme != QLatin1String("ftps")) {
        error = QCoreApplication::translate(
                    "FtpLink", "Only ftp:// and ftps:// addresses can be opened, not \"%1:\".")
                    .arg(url.scheme());
        return false;
    }
    link.secure = scheme == QLatin1String("ftps");
    link.host = url.host();
    const int port = url.port(link.secure ? 990 : 21);
    if (port <= 0 || port > 65535) {
        error = QCoreApplication::translate("FtpLink", "The address names no usable port.");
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
        link = FtpLink();
        return false;
    }
    link.hasPassword = !url.password(QUrl::FullyEncoded).isNull();

    // The path's first "/" only separates it from the host.
    QByteArray path = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    if (path.startsWith('/'))
        path.remove(0, 1);
    QString pathText;
    if (holdsLineBreak(path) || !isUtf8(path, pathText)) {
        error = QCoreApplication::translate(
            "FtpLink", "The path of the address holds bytes that cannot be sent to a "
                       "server: line breaks, or text that is not UTF-8.");
        link = FtpLink();
        return false;
    }
    const int slash = path.lastIndexOf('/');
    link.rawFolder = slash < 0 ? QByteArray() : path.left(slash);
    link.rawFileName = path.mid(slash + 1);
    if (link.rawFolder.isEmpty() && slash == 0)
        link.rawFolder = "/";
    link.folder = QString::fromUtf8(link.rawFolder);
    link.fileName = QString::fromUtf8(link.rawFileName);
    if (link.fileName == QLatin1String(".") || link.fileName == QLatin1String("..")) {
        link.folder = QString::fromUtf8(path);
        link.rawFolder = path;
        link.fileName.clear();
        link.rawFileName.clear();
    }
    error.clear();
    return true;
}
