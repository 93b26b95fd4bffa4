#include "ftp/ftpremotesession.h"

#include "ftp/ftpclient.h"

// get() and put() over FTP: the transfer type the hints ask for, the size,
// the following transfer (its passive request sent ahead) and the kept server
// time handed to the client, progress and abort; and the quiet MKD and MDTM
// of the transfer room's walks and overwrite check.

RemoteResult<void> FtpRemoteSession::useType(TransferHints::Content content)
{
    const char wanted = content == TransferHints::Content::Text ? 'A' : 'I';
    if (m_client->transferType() == wanted)
        return {};
    const bool set = wanted == 'A' ? m_client->SetTypeAscii() : m_client->SetTypeBinary();
    if (!set)
        return failure();
    return {};
}

// What get() and put() set alike: the type, both names, the hints.
RemoteResult<void> FtpRemoteSession::prepareTransfer(const QByteArray &remote, const QString &local,
                                                     const TransferHints &hints)
{
    if (!isOpen())
        return notOpenError();
    const RemoteResult<void> typed = useType(hints.content);
    if (!typed)
        return typed;
    m_client->setHostFileName(remote);
    m_client->setLocalFileName(local);
    m_client->setBinary(hints.content == TransferHints::Content::Binary);
    m_client->setTransferFollows(hints.anotherFollows);
    m_transferring = true;
    m_total = hints.size;
    return {};
}

RemoteResult<void> FtpRemoteSession::get(const QByteArray &remote, const QString &local,
                                         const TransferHints &hints)
{
    Operation op(this);
    if (op.refused())
        return refusal();
    const RemoteResult<void> ready = prepareTransfer(remote, local, hints);
    if (!ready)
        return ready;
    m_client->setListedSize(hints.size);
    if (hints.keepTime)
        m_client->setKeepServerTime(hints.serverTime);
    if (!m_client->RetrieveFile())
        return failure(remote);
    return {};
}

RemoteResult<void> FtpRemoteSession::put(const QString &local, const QByteArray &remote,
                                         const TransferHints &hints)
{
    Operation op(this);
    if (op.refused())
        return refusal();
    const RemoteResult<void> ready = prepareTransfer(remote, local, hints);
    if (!ready)
        return ready;
    if (!m_client->StoreFile())
        return creationFailure(remote, false);
    return {};
}

RemoteResult<bool> FtpRemoteSession::makeDirIfAbsent(const QByteArray &path)
{
    Operation op(this);
    if (op.refused())
        return refusal();
    if (!isOpen())
        return notOpenError();
    m_client->setHostFileName(path);
    bool made = false;
    if (!m_client->MakeDirIfAbsent(made))
        return failure(path);
    return made;
}

RemoteResult<QDateTime> FtpRemoteSession::modifiedTime(const QByteArray &path)
{
    Operation op(this);
    if (op.refused())
        return refusal();
    if (!isOpen())
        return notOpenError();
    if (!m_client->hasFeature("MDTM")) {
        const RemoteResult<RemoteStat> there = statNow(path);
        if (!there.ok())
            return there.error();
        return there.value().modifiedUtc;
    }
    QDateTime utc;
    bool present = true;
    m_client->setHostFileName(path);
    if (!m_client->FileTimeIfPresent(utc, present))
        return failure();
    // A refused MDTM (quietly: no red line) is a name that is not a file here.
    if (!present)
        return RemoteError(RemoteError::Kind::NotFound,
                           QStringLiteral("No such file: ") + QString::fromUtf8(path));
    return utc.toUTC();
}

void FtpRemoteSession::abort()
{
    if (!m_busy || m_abortRequested || !m_client)
        return;
    m_abortRequested = true;
    if (m_transferring && m_dataFlowing) {
        // The data connection is closed at the next block; the server's
        // answer ends the request, or the deadline cuts the session.
        m_abortDeadline.start(3000);
        return;
    }
    // A command waiting for its answer cannot be taken back in FTP.
    m_wasOpen = false;
    m_client->AbortSession();
}

void FtpRemoteSession::onProgress(qint64 count)
{
    if (!m_transferring)
        return;
    m_dataFlowing = true;
    Q_EMIT progress(count, m_total);
    if (m_abortRequested)
        m_client->AbortTransfer();
}
