#include "ftp/ftpremotesession.h"

#include "ftp/ftpclient.h"

#include <QTimeZone>

// setModifiedTime() over FTP: MFMT ("MFMT 20261221101010 name", 213 back),
// which only servers that list it in FEAT understand; SITE UTIME is left
// out, its argument order differs from server to server.

RemoteResult<void> FtpRemoteSession::setModifiedTime(const QByteArray &path, const QDateTime &utc)
{
    Operation op(this);
    if (op.refused())
        return refusal();
    if (!isOpen())
        return notOpenError();
    if (!m_client->hasFeature("MFMT"))
        return RemoteError(RemoteError::Kind::Other,
                           QStringLiteral("The server does not support setting a file's time "
                                          "(no MFMT)."));
    if (!utc.isValid())
        return RemoteError(RemoteError::Kind::Other, QStringLiteral("No time to set."));
    const QByteArray stamp =
        utc.toTimeZone(QTimeZone::utc()).toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1();
    m_client->setLocalFileName(QString::fromUtf8("MFMT " + stamp + ' ' + path));
    if (!m_client->SendCommand({213}))
        return failure(path);
    return {};
}
