#include "session/remotesession.h"

RemoteSession::RemoteSession(QObject *parent)
    : QObject(parent)
{
    qRegisterMetaType<RemoteError>();
}

RemoteSession::~RemoteSession() = default;

RemoteResult<void> RemoteSession::setModifiedTime(const QByteArray &path, const QDateTime &utc)
{
    Q_UNUSED(path);
    Q_UNUSED(utc);
    return RemoteError(RemoteError::Kind::Other,
                       QStringLiteral("Setting a file's time is not supported here."));
}
