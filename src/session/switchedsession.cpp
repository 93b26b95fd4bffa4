#include "session/switchedsession.h"

SwitchedRemoteSession::SwitchedRemoteSession(QObject *parent)
    : RemoteSession(parent)
{
}

SwitchedRemoteSession::~SwitchedRemoteSession() = default;

void SwitchedRemoteSession::setTarget(RemoteSession *target)
{
    if (target == m_target)
        return;
    for (const QMetaObject::Connection &relay : std::as_const(m_relays))
        disconnect(relay);
    m_relays.clear();
    const bool wasBusy = isBusy();
    m_target = target;
    if (target) {
        m_relays << connect(target, &RemoteSession::progress, this, &RemoteSession::progress)
                 << connect(target, &RemoteSession::busyChanged, this, &RemoteSession::busyChanged)
                 << connect(target, &RemoteSession::connectionLost, this,
                            &RemoteSession::connectionLost)
                 << connect(target, &RemoteSession::dialogue, this, &RemoteSession::dialogue);
    }
    if (isBusy() != wasBusy)
        Q_EMIT busyChanged(isBusy());
}

RemoteError SwitchedRemoteSession::noTarget()
{
    return RemoteError(RemoteError::Kind::Lost, tr("Not connected."));
}

QString SwitchedRemoteSession::serverName() const
{
    return m_target ? m_target->serverName() : QString();
}

bool SwitchedRemoteSession::isOpen() const
{
    return m_target && m_target->isOpen();
}

bool SwitchedRemoteSession::isBusy() const
{
    return m_target && m_target->isBusy();
}

RemoteFeatures SwitchedRemoteSession::features() const
{
    return m_target ? m_target->features() : RemoteFeatures();
}

RemoteLineEnd SwitchedRemoteSession::lineEnd() const
{
    return m_target ? m_target->lineEnd() : RemoteLineEnd::Lf;
}

QByteArray SwitchedRemoteSession::currentDir() const
{
    return m_target ? m_target->currentDir() : QByteArray();
}

RemoteResult<QByteArray> SwitchedRemoteSession::changeDir(const QByteArray &path)
{
    if (!m_target)
        return noTarget();
    return m_target->changeDir(path);
}

RemoteResult<QList<RemoteEntry>> SwitchedRemoteSession::list(const QByteArray &dir)
{
    if (!m_target)
        return noTarget();
    return m_target->list(dir);
}

RemoteResult<QList<RemoteEntry>> SwitchedRemoteSession::listShowingLinks(const QByteArray &dir)
{
    if (!m_target)
        return noTarget();
    return m_target->listShowingLinks(dir);
}

RemoteResult<RemoteStat> SwitchedRemoteSession::stat(const QByteArray &path)
{
    if (!m_target)
        return noTarget();
    return m_target->stat(path);
}

RemoteResult<RemoteStat> SwitchedRemoteSession::statShowingLinks(const QByteArray &path)
{
    if (!m_target)
        return noTarget();
    return m_target->statShowingLinks(path);
}

RemoteResult<RemoteStat> SwitchedRemoteSession::statFile(const QByteArray &path)
{
    if (!m_target)
        return noTarget();
    return m_target->statFile(path);
}

RemoteResult<RemoteStat> SwitchedRemoteSession::statFileBeforePut(const QByteArray &path,
                                                                  const TransferHints &hints)
{
    if (!m_target)
        return noTarget();
    return m_target->statFileBeforePut(path, hints);
}

int SwitchedRemoteSession::answerTimeout() const
{
    return m_target ? m_target->answerTimeout() : 0;
}

RemoteResult<void> SwitchedRemoteSession::makeDir(const QByteArray &path)
{
    if (!m_target)
        return noTarget();
    return m_target->makeDir(path);
}

RemoteResult<void> SwitchedRemoteSession::remove(const QByteArray &path, RemoteKind kind)
{
    if (!m_target)
        return noTarget();
    return m_target->remove(path, kind);
}

RemoteResult<void> SwitchedRemoteSession::rename(const QByteArray &from, const QByteArray &to,
                                                 ReplaceExisting replace)
{
    if (!m_target)
        return noTarget();
    return m_target->rename(from, to, replace);
}

RemoteResult<void> SwitchedRemoteSession::setMode(const QByteArray &path, int mode)
{
    if (!m_target)
        return noTarget();
    return m_target->setMode(path, mode);
}

RemoteResult<void> SwitchedRemoteSession::setModeAndRename(const QByteArray &path, int mode,
                                                           const QByteArray &to,
                                                           ReplaceExisting replace,
                                                           RemoteResult<void> *moded)
{
    if (!m_target)
        return *moded = noTarget();
    return m_target->setModeAndRename(path, mode, to, replace, moded);
}

RemoteResult<void> SwitchedRemoteSession::setModifiedTime(const QByteArray &path,
                                                          const QDateTime &utc)
{
    if (!m_target)
        return noTarget();
    return m_target->setModifiedTime(path, utc);
}

RemoteResult<void> SwitchedRemoteSession::get(const QByteArray &remote, const QString &local,
                                              const TransferHints &hints)
{
    if (!m_target)
        return noTarget();
    return m_target->get(remote, local, hints);
}

RemoteResult<void> SwitchedRemoteSession::put(const QString &local, const QByteArray &remote,
                                              const TransferHints &hints)
{
    if (!m_target)
        return noTarget();
    return m_target->put(local, remote, hints);
}

void SwitchedRemoteSession::abort()
{
    if (m_target)
        m_target->abort();
}

void SwitchedRemoteSession::close()
{
    if (m_target)
        m_target->close();
}

RemoteResult<bool> SwitchedRemoteSession::makeDirIfAbsent(const QByteArray &path)
{
    if (!m_target)
        return noTarget();
    return m_target->makeDirIfAbsent(path);
}

RemoteResult<QDateTime> SwitchedRemoteSession::modifiedTime(const QByteArray &path)
{
    if (!m_target)
        return noTarget();
    return m_target->modifiedTime(path);
}
