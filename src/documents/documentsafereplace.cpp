// The safe replace of a document on the server: the bytes go to a
// temporary name beside it, are checked there, get the original's mode and
// then take its place, so that the server holds either the old file whole or
// the new one whole.
#include "documents/documentmanager.h"

#include "session/remotesession.h"
#include "session/sessionstate.h"
#include "sites/currentsiteprofile.h"

#include <future>

namespace {

// "755" for the log; four digits where a special bit is set.
QString modeText(int mode)
{
    return QStringLiteral("%1").arg(mode & 07777, 3, 8, QLatin1Char('0'));
}

// The session could not create the name at all (as opposed to a transfer
// that began and broke off).
bool cannotCreate(const RemoteError &error)
{
    return error.kind == RemoteError::Kind::Denied || error.kind == RemoteError::Kind::NotFound;
}

bool isLoss(const RemoteError &error)
{
    return error.kind == RemoteError::Kind::Lost || error.kind == RemoteError::Kind::TimedOut;
}

} // namespace

TransferHints DocumentManager::uploadHints(const Upload &job)
{
    TransferHints hints;
    hints.content = TransferHints::Content::Binary;
    hints.size = job.bytes.size();
    return hints;
}

bool DocumentManager::storeAs(const QByteArray &remote, Upload &job, bool *started,
                              RemoteError *error)
{
    *started = false;
    if (connectionGone()) {
        *error = RemoteError(RemoteError::Kind::Lost, tr("Not connected."));
        return false;
    }
    m_state->setTransferSize(job.bytes.size());
    m_state->setBusyState(BusyState::DocumentTransfer);
    const QMetaObject::Connection watch = connect(
        m_session, &RemoteSession::progress, this,
        [started](qint64 done, qint64) {
            if (done > 0)
                *started = true;
        },
        Qt::DirectConnection);
    const RemoteResult<void> stored = m_session->put(job.path, remote, uploadHints(job));
    disconnect(watch);
    if (!stored.ok())
        *error = stored.error();
    settle();
    if (m_state->busyState() != BusyState::Aborting)
        m_state->setBusyState(BusyState::DocumentTransfer);
    m_hooks.setBusy(true);
    return stored.ok();
}

bool DocumentManager::renameRemote(const QByteArray &from, const QByteArray &to, bool replace)
{
    if (connectionGone())
        return false;
    const RemoteResult<void> renamed =
        m_session->rename(from, to, replace ? ReplaceExisting::Yes : ReplaceExisting::No);
    settle();
    return renamed.ok();
}

void DocumentManager::deleteRemoteQuietly(const QByteArray &name)
{
    if (connectionGone())
        return;
    m_session->remove(name, RemoteKind::file);
    settle();
}

void DocumentManager::reportMode(const Upload &job, int mode, const RemoteResult<void> &moded)
{
    if (!moded.ok() && !connectionGone())
        m_hooks.logError(tr("> The server refused the permissions %1 for %2, which may not keep "
                            "them: %3")
                             .arg(modeText(mode), job.name, moded.error().message));
}

DocumentManager::UploadOutcome DocumentManager::replaceWith(Upload &job, const QByteArray &temp,
                                                            const QByteArray &dest, int mode)
{
    const bool replaces = m_session->features().renameReplaces;
    if (mode >= 0 && replaces && !connectionGone()) {
        // The mode and the rename in one go: the mode's refusal stops nothing.
        RemoteResult<void> moded;
        const RemoteResult<void> renamed =
            m_session->setModeAndRename(temp, mode, dest, ReplaceExisting::Yes, &moded);
        settle();
        reportMode(job, mode, moded);
        if (renamed.ok())
            return UploadOutcome::Done;
    } else if (mode >= 0 && !connectionGone()) {
        const RemoteResult<void> moded = m_session->setMode(temp, mode);
        settle();
        reportMode(job, mode, moded);
    }
    if (connectionGone()) {
        job.staleTemp = temp;
        return UploadOutcome::ConnectionLost;
    }
    if (mode < 0 && replaces && renameRemote(temp, dest, true))
        return UploadOutcome::Done;
    if (connectionGone()) {
        job.staleTemp = temp;
        return UploadOutcome::ConnectionLost;
    }
    // A server that will not rename onto an existing name: the original
    // steps aside, the new file takes its name, then the original goes.
    const QByteArray backup = BackupUploadName(dest, RandomNameTag());
    if (!renameRemote(dest, backup)) {
        if (connectionGone()) {
            job.staleTemp = temp;
            return UploadOutcome::ConnectionLost;
        }
        deleteRemoteQuietly(temp);
        job.why = tr("The server refused to replace %1.").arg(job.name);
        return UploadOutcome::Failed;
    }
    if (!renameRemote(temp, dest)) {
        if (connectionGone()) {
            job.staleTemp = temp;
            job.staleBackup = backup;
            return UploadOutcome::ConnectionLost;
        }
        renameRemote(backup, dest);
        deleteRemoteQuietly(temp);
        job.why = tr("The server refused to replace %1.").arg(job.name);
        return UploadOutcome::Failed;
    }
    const RemoteResult<void> removed = m_session->remove(backup, RemoteKind::file);
    settle();
    if (!removed.ok() && !connectionGone())
        m_hooks.logError(tr("> The previous version of %1 is left as %2")
                             .arg(job.name, QString::fromUtf8(backup)));
    return UploadOutcome::Done;
}

DocumentManager::UploadOutcome DocumentManager::transfer(Upload &job, int originalMode)
{
    // A link's target is replaced beside itself; a link whose target is not
    // known gets its bytes through its own name, and never a mode.
    const QByteArray dest = fileOnServer(job);
    const bool blindLink = job.server.throughLink && job.server.linkTarget.isEmpty();
    const int mode = blindLink ? -1 : job.server.mode >= 0 ? job.server.mode : originalMode;
    bool viaTemp = tempUploadWanted() && !blindLink;
    if (blindLink)
        m_hooks.logStatus(tr("%1 is a link whose target is not known: "
                             "stored straight to its name.")
                              .arg(job.name));
    // The hash the next save's "unchanged" test reads, made while the bytes travel.
    const QByteArray bytes = job.bytes;
    std::future<QByteArray> hash =
        std::async(std::launch::async, [bytes] { return ContentHash(bytes); });
    bool started = false;
    RemoteError refused;
    QByteArray temp;
    if (viaTemp) {
        temp = TemporaryUploadName(dest, RandomNameTag());
        if (!storeAs(temp, job, &started, &refused)) {
            if (connectionGone() || isLoss(refused)) {
                job.staleTemp = temp;
                return UploadOutcome::ConnectionLost;
            }
            if (started || !cannotCreate(refused) || m_state->busyState() == BusyState::Aborting ||
                refused.kind == RemoteError::Kind::Aborted) {
                deleteRemoteQuietly(temp);
                job.why = tr("Upload failed: %1").arg(refused.message);
                return UploadOutcome::Failed;
            }
            m_hooks.logStatus(
                tr("No temporary file can be created beside %1 (%2): uploading directly over it.")
                    .arg(job.name, refused.message));
            viaTemp = false;
        }
    }
    if (!viaTemp && !storeAs(job.hostName, job, &started, &refused)) {
        if (connectionGone() || isLoss(refused))
            return UploadOutcome::ConnectionLost;
        job.why =
            refused.kind == RemoteError::Kind::Denied
                ? tr("The server does not let %1 be written: %2").arg(job.name, refused.message)
                : tr("Upload failed: %1").arg(refused.message);
        return UploadOutcome::Failed;
    }
    const QByteArray stored = viaTemp ? temp : job.hostName;

    // What arrived: its size against the bytes sent, and the fingerprint the
    // next save compares against (a rename keeps the modification time).
    // A server that tells times answers in a short question; others would
    // need a listing, which hides dot names: they are read after the rename.
    RemoteStat storedStat;
    RemoteFingerprint after;
    if (m_session->features().exactTimes)
        after = readFingerprint(stored, &storedStat);
    if (connectionGone()) {
        if (viaTemp)
            job.staleTemp = temp;
        return UploadOutcome::ConnectionLost;
    }
    if (after.gone || (after.size >= 0 && after.size != job.bytes.size())) {
        job.why = tr("The server holds %1 of the %2 bytes sent.")
                      .arg(after.gone ? 0 : after.size)
                      .arg(job.bytes.size());
        if (viaTemp)
            deleteRemoteQuietly(temp);
        return UploadOutcome::Failed;
    }

    if (viaTemp) {
        const int wanted = mode >= 0 && storedStat.mode != mode ? mode : -1;
        const UploadOutcome replaced = replaceWith(job, temp, dest, wanted);
        if (replaced != UploadOutcome::Done)
            return replaced;
    }

    if (!after.isKnown() && job.server.fingerprint.source == RemoteFingerprint::Source::Listing)
        after = readFingerprint(dest);
    job.server.fingerprint = after;
    job.server.serverHash = hash.get();
    job.server.serverSize = bytes.size();
    job.server.remoteName = job.hostName;
    if (mode >= 0)
        job.server.mode = mode;
    return UploadOutcome::Done;
}
