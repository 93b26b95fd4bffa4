#include "update/httpproxy.h"

QNetworkProxy ProxyFromText(const QString &text)
{
    QString server = text.trimmed();
    const int schemeEnd = server.indexOf(QLatin1String("://"));
    if (schemeEnd >= 0)
        server = server.mid(schemeEnd + 3);
    const int pathStart = server.indexOf(QLatin1Char('/'));
    if (pathStart >= 0)
        server.truncate(pathStart);

    const int colon = server.indexOf(QLatin1Char(':'));
    // Zero means an empty host, a negative value no port; no default port is assumed.
    if (colon <= 0)
        return QNetworkProxy(QNetworkProxy::NoProxy);
    const QString host = server.left(colon);
    bool ok = false;
    const uint port = server.mid(colon + 1).toUInt(&ok);
    if (!ok || port == 0 || port > 65535)
        return QNetworkProxy(QNetworkProxy::NoProxy);
    return QNetworkProxy(QNetworkProxy::HttpProxy, host, static_cast<quint16>(port));
}

QNetworkProxy ProxyFromEnvironment()
{
    QByteArray value = qgetenv("http_proxy");
    // The upper-case name counts only when the lower-case one is unset or empty.
    if (value.isEmpty())
        value = qgetenv("HTTP_PROXY");
    return ProxyFromText(QString::fromLocal8Bit(value));
}
