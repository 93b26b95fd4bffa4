// The server part of a save: the check for changes made by others before
// anything is sent, what the save learns of the server's file, and the end
// of a save. The replace itself is in documentsafereplace.cpp, the reconnect
// and retry in documentsaveretry.cpp, the kept copies in documentunsent.cpp.
#include "documents/documentmanager.h"

#include "documents/documenthelpers.h"
#include "documents/tfinddialog.h"
#include "documents/tmytab.h"
#include "documents/tsyntaxmemo.h"
#include "documents/unsentstore.h"
#include "session/remotesession.h"
#include "session/sessionstate.h"
#include "sites/currentsiteprofile.h"
#include "ui/messagebox.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTabWidget>
#include <QTemporaryDir>

// Covers both no session and one that has closed. The save asks this again after its server calls,
// because a failed result alone does not tell a refusal, which ends the save, from a loss, which
// returns ConnectionLost.
bool DocumentManager::connectionGone() const
{
    return !m_session || !m_session->isOpen();
}

DocumentManager::Peer DocumentManager::peer() const
{
    // "user@host:port"; a user may hold an "@" itself (user@host through a
    // proxy), a host no ":" but an IPv6 address's, which the port follows.
    Peer p;
    if (!m_session)
        return p;
    const QString name = m_session->serverName();
    // Both searches run from the end: "me@site@proxy:2121" gives port "2121", user "me@site" and
    // host "proxy".
    const qsizetype colon = name.lastIndexOf(QLatin1Char(':'));
    const QString userHost = colon < 0 ? name : name.left(colon);
    p.port = colon < 0 ? QString() : name.mid(colon + 1);
    const qsizetype at = userHost.lastIndexOf(QLatin1Char('@'));
    p.user = at < 0 ? QString() : userHost.left(at);
    // Without an "@", at is -1, so mid(0) takes the whole text as the host.
    p.host = userHost.mid(at + 1);
    return p;
}

bool DocumentManager::profileApplies() const
{
    // The profile shown in the Site Manager is the session's only when the
    // session went to its host; a host typed into the toolbar has none.
    if (!m_site || !m_session)
        return false;
    const QString host = m_site->siteHost();
    if (host.isEmpty())
        return false;
    const Peer now = peer();
    // Through a proxy the session's host is the proxy and the real host ends the user part:
    // "me@site" on "proxy" still matches a profile for "site".
    return now.host == host || now.user.endsWith(QLatin1Char('@') + host);
}

// The profile's setting counts only for its own host; for any other session the temporary name is
// used.
bool DocumentManager::tempUploadWanted() const
{
    return profileApplies() ? m_site->siteTempUpload() : true;
}

// Called after session calls during a save. Only NotBusy is turned back, so an Aborting state
// stays visible to storeAs and transfer.
void DocumentManager::settle()
{
    // A completion the window heard meanwhile may have ended the busy mark
    // while the save still runs.
    if (m_inTransfer && m_state->busyState() == BusyState::NotBusy)
        m_state->setBusyState(BusyState::DocumentTransfer);
}

RemoteFingerprint DocumentManager::fingerprintOf(const RemoteResult<RemoteStat> &stat)
{
    RemoteFingerprint f;
    if (!stat.ok()) {
        // Only NotFound proves the file is gone. Any other error leaves the fingerprint as
        // constructed, so that a failed question is not taken for a deletion.
        if (stat.error().kind == RemoteError::Kind::NotFound) {
            f.source = RemoteFingerprint::Source::Facts;
            f.gone = true;
        }
        return f;
    }
    const RemoteStat &s = stat.value();
    if (s.kind == RemoteKind::folder) {
        // A folder where the file was is no version of it.
        f.source = RemoteFingerprint::Source::Facts;
        f.gone = true;
    } else if (s.modifiedUtc.isValid()) {
        f.source = RemoteFingerprint::Source::Facts;
        f.size = s.size;
        // UTC in one fixed pattern gives the same moment the same text, whatever time zone the
        // value came in.
        f.modified = s.modifiedUtc.toUTC().toString(QStringLiteral("yyyyMMddHHmmss"));
    } else if (s.size >= 0 || !s.listedTime.isEmpty()) {
        // Only the listing's date text: it compares with a listing's only.
        f.source = RemoteFingerprint::Source::Listing;
        f.size = s.size;
        f.modified = s.listedTime;
    }
    return f;
}

// Fills seen only when the server answered; otherwise the caller's struct keeps its values. With
// putFollows the session also learns the kind and size of the upload to come. A lost connection
// gives an empty fingerprint too, so uploadOnce checks connectionGone() before it reads that as
// "not told".
RemoteFingerprint DocumentManager::readFingerprint(const QByteArray &name, RemoteStat *seen,
                                                   const TransferHints *putFollows)
{
    if (connectionGone())
        return RemoteFingerprint();
    const RemoteResult<RemoteStat> stat =
        putFollows ? m_session->statFileBeforePut(name, *putFollows) : m_session->statFile(name);
    settle();
    if (stat.ok() && seen)
        *seen = stat.value();
    return fingerprintOf(stat);
}

// Fetches the server's version into a folder of its own, so that the user's local copy of the same
// name is not overwritten, and shows it read-only beside the user's tab.
void DocumentManager::openServerCopy(Upload &job)
{
    QTemporaryDir aside(TempDir + QStringLiteral("harbelune-XXXXXX"));
    if (!aside.isValid()) {
        m_hooks.logError(tr("Cannot create the local copy of %1").arg(job.name));
        return;
    }
    // The folder must outlive this function, as the tab's file lies in it. From here on it is
    // removed by hand: below when the download fails, otherwise in closeServerCopy.
    aside.setAutoRemove(false);
    const QString folder = aside.path() + QLatin1Char('/');
    if (!download(folder + job.name, job.hostName, true)) {
        m_hooks.logError(tr("Download of the server's %1 failed.").arg(job.name));
        QDir(folder).removeRecursively();
        return;
    }
    auto *copy = new TMyTab(this, m_pages);
    copy->SetFileName(job.name);
    copy->LocalFolder = folder;
    // As a local document this copy is not uploaded by mSaveClick.
    copy->IsRemote = false;
    copy->HasFile = true;
    // Right after the user's tab, or at the end when that tab was closed while the save ran.
    const int at = job.tab ? m_pages->indexOf(job.tab) + 1 : m_pages->count();
    m_pages->insertTab(at, copy, copy->caption());
    copy->setLocalIcon(true);
    if (m_hooks.syntaxOn())
        copy->ChooseHighlighter();
    copy->LoadDocument();
    if (copy->Editor)
        copy->Editor->setReadOnly(true);
    copy->MarkModified(false);
    copy->SetCaption(tr("%1 (server)").arg(job.name));
    attachCompare(copy, job.tab);
    if (job.tab) {
        // An earlier comparison is closed before ServerCopy is overwritten; afterwards nothing
        // here would lead to its tab and folder.
        closeServerCopy(job.tab);
        job.tab->ServerCopy = copy;
    }
    // Comes after closeServerCopy, which may have made the user's tab the current one.
    setCurrentQuietly(copy);
    emit documentsChanged();
}

QByteArray DocumentManager::fileOnServer(const Upload &job) const
{
    return job.server.linkTarget.isEmpty() ? job.hostName : job.server.linkTarget;
}

void DocumentManager::closeServerCopy(TMyTab *tab)
{
    TMyTab *copy = tab ? tab->ServerCopy.data() : nullptr;
    if (!copy)
        return;
    tab->ServerCopy.clear();
    const bool wasCurrent = m_pages->currentWidget() == copy;
    // Read before Release(), after which the copy is no longer used.
    const QString folder = copy->LocalFolder;
    if (m_findDialog->TargetEditor == copy->Editor)
        m_findDialog->TargetEditor = nullptr;
    copy->Release();
    // The prefix limits the recursive delete to folders made apart under TempDir.
    if (folder.startsWith(TempDir + QStringLiteral("harbelune-")))
        QDir(folder).removeRecursively();
    if (wasCurrent)
        setCurrentQuietly(tab);
    emit documentsChanged();
}

// One attempt at the server part: enter the directory, clear up after a cut attempt, check for
// changes by others, then transfer. What a further attempt needs, such as stale names, the return
// directory and the user's approval, stays in job.
DocumentManager::UploadOutcome DocumentManager::uploadOnce(Upload &job)
{
    if (connectionGone())
        return UploadOutcome::ConnectionLost;
    if (!job.remoteFolder.isEmpty() && job.remoteFolder != m_state->currentRemoteDir()) {
        // Set by the first attempt only, so a retry does not replace the directory the user was in
        // with a later one.
        if (job.returnDir.isEmpty())
            job.returnDir = m_state->currentRemoteDir();
        m_state->setPendingRemoteDir(job.returnDir);
        const RemoteResult<QByteArray> entered = m_session->changeDir(toRemote(job.remoteFolder));
        settle();
        if (!entered.ok()) {
            if (connectionGone())
                return UploadOutcome::ConnectionLost;
            // Uploading into the shown directory instead would overwrite a
            // different file of the same name.
            m_state->setPendingRemoteDir(QString());
            job.returnDir.clear();
            job.why = tr("Cannot change to %1: %2").arg(job.remoteFolder, entered.error().message);
            return UploadOutcome::Failed;
        }
    }
    // What a cut attempt left behind goes first.
    if (!job.staleBackup.isEmpty()) {
        // The original goes back to its name before the check below, which would otherwise find
        // the file gone. If the rename is refused while the connection holds, the backup is
        // deleted.
        if (!renameRemote(job.staleBackup, fileOnServer(job)) && !connectionGone())
            deleteRemoteQuietly(job.staleBackup);
        job.staleBackup.clear();
    }
    if (!job.staleTemp.isEmpty()) {
        deleteRemoteQuietly(job.staleTemp);
        job.staleTemp.clear();
    }
    if (connectionGone())
        return UploadOutcome::ConnectionLost;

    RemoteStat original;
    const RemoteFingerprint known = job.server.fingerprint;
    // The fingerprint belongs to the name it was read under. A listed name with blanks is uploaded
    // under another one, so there is nothing to compare it with.
    const bool sameName = job.server.remoteName.isEmpty() || job.server.remoteName == job.hostName;
    if (!job.overwriteApproved && known.isKnown() && sameName) {
        const TransferHints upload = uploadHints(job);
        RemoteFingerprint now = readFingerprint(fileOnServer(job), &original, &upload);
        RemoteFingerprint then = known;
        const RemoteFingerprint read = now; // as the server told it, for the question
        // Fingerprints from different sources keep their times as long as neither comes from a
        // listing.
        const bool serverTimes = now.source != RemoteFingerprint::Source::Listing &&
                                 then.source != RemoteFingerprint::Source::Listing;
        if (now.source != then.source && !serverTimes) {
            // A listing's date text and a server's UTC time do not compare:
            // the sizes still do.
            now.modified.clear();
            then.modified.clear();
        }
        if (connectionGone())
            return UploadOutcome::ConnectionLost;
        if (!now.isKnown()) {
            m_hooks.logStatus(
                tr("The server did not tell the size or time of %1: the check for changes by "
                   "others was not possible.")
                    .arg(job.name));
        } else if (!now.sameAs(then)) {
            m_hooks.logStatus(tr("%1 on the server: %2; when opened: %3")
                                  .arg(job.name, now.describe(), then.describe()));
            const QString mine = VersionText(
                job.bytes.size(),
                QFileInfo(job.path).lastModified().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")));
            const int answer = MessageBox::chooseWithDetails(
                m_window, QMessageBox::Warning,
                tr("%1 changed on the server - %2").arg(job.name, MessageBox::applicationTitle()),
                tr("%1 was changed on the server since you opened it").arg(job.name),
                tr("On the server now: %1\nYours: %2\nWhen you opened it: %3")
                    .arg(read.userText(), mine, known.userText()),
                {tr("&Overwrite"), tr("&Compare"), tr("Cancel")}, 2, 2);
            // Compare holds the upload just as Cancel does: the user looks first and saves again.
            // A deleted file has no server copy to open.
            if (answer != 0) {
                if (answer == 1 && !now.gone)
                    openServerCopy(job);
                job.why = now.gone ? tr("Not uploaded: the file was deleted on the server.")
                                   : tr("Not uploaded: the file was changed on the server.");
                return UploadOutcome::Held;
            }
            // Kept in job, so that a retry after a lost connection does not ask again.
            job.overwriteApproved = true;
        }
    } else if (!known.isKnown() && !job.overwriteApproved) {
        m_hooks.logStatus(
            tr("The server tells neither size nor time of %1: the check for changes by "
               "others was not possible.")
                .arg(job.name));
    }
    if (connectionGone())
        return UploadOutcome::ConnectionLost;
    // The mode read by the check serves only when job.server has none; without a check it keeps
    // its initial value.
    return transfer(job, original.mode);
}

// The common end of every save, whatever the outcome. The upload comes by value, so it stays
// usable when m_upload is reset below.
void DocumentManager::finishUpload(Upload done, UploadOutcome outcome)
{
    // Cleared first, or settle() could set the busy mark again.
    m_inTransfer = false;
    if (m_state->busyState() == BusyState::DocumentTransfer)
        m_state->setBusyState(BusyState::NotBusy);
    TMyTab *tab = done.tab;
    const bool ok = outcome == UploadOutcome::Done || outcome == UploadOutcome::Unchanged;
    if (ok) {
        if (outcome == UploadOutcome::Unchanged)
            m_hooks.logStatus(tr("%1: unchanged, not uploaded").arg(done.name));
        if (tab) {
            // done.server was copied when the save began. The journal fields may have changed
            // since with further typing, so the tab's present values are carried over.
            const QString unsent = tab->Server.unsentId;
            const QByteArray journal = tab->Server.journalHash;
            const bool due = tab->Server.journalDue;
            tab->Server = done.server;
            tab->Server.unsentId = unsent;
            tab->Server.journalHash = journal;
            tab->Server.journalDue = due;
            tab->setServerOutdated(false);
            tab->KeptAgainst = RemoteFingerprint();
            hideChangedBar(tab);
            // What a Compare showed of the server is not the server's any more.
            if (outcome == UploadOutcome::Done)
                closeServerCopy(tab);
            // Typing since the save stays in the journal.
            if (!tab->IsModified())
                dropUnsent(tab);
        } else if (!done.server.unsentId.isEmpty()) {
            // The tab is closed, so no later typing can need the stored copy.
            UnsentStore::remove(done.server.unsentId);
        }
    } else {
        keepUnsent(done, true);
        if (tab)
            markServerOutdated(tab, done.why);
        else
            keepDeferredCopy(done.path, done.why);
    }
    if (done.statusShown)
        m_hooks.restoreStatusText();
    if (outcome != UploadOutcome::Unchanged) {
        if (m_state->connected() && !connectionGone() && !m_session->isBusy()) {
            // Goes back only if the pending directory is still the one uploadOnce set; a different
            // one means something else has changed it since.
            if (!done.returnDir.isEmpty() && m_state->pendingRemoteDir() == done.returnDir) {
                m_session->changeDir(toRemote(done.returnDir));
                m_state->setPendingRemoteDir(QString());
            } else if (outcome == UploadOutcome::Done) {
                m_hooks.readListing();
            }
        }
    }
    if (m_state->busyState() == BusyState::DocumentTransfer)
        m_state->setBusyState(BusyState::NotBusy);
    // Ends the active upload; until then mSaveClick turns away saves of remote documents.
    m_upload = Upload();
    m_hooks.setBusy(false);
    // The local copy of a closed tab goes only once the server has its bytes. After a failure
    // keepDeferredCopy may already have taken the path off the list, and then this block is
    // skipped.
    if (m_deleteAfterUpload.removeAll(done.path) > 0) {
        if (ok) {
            m_hooks.logStatus(tr("Delete: %1").arg(done.path));
            QFile::remove(done.path);
            // Must follow the file's removal, as rmdir takes only an empty folder.
            removeFolderApart(done.path);
        } else {
            m_hooks.logStatus(tr("Kept: %1").arg(done.path));
        }
    }
    updateCommandState();
    emit documentsChanged();
    // Sent last, when the upload state is already reset and a listener may start another save.
    emit uploadFinished(ok);
}
