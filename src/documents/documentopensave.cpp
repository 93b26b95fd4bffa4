// Opening and saving documents, and the upload of a saved document.
#include "documents/documentmanager.h"

#include "documents/documentfiledialogs.h"
#include "documents/documenthelpers.h"
#include "documents/tmytab.h"
#include "documents/tsyntaxmemo.h"
#include "documents/unsentstore.h"
#include "session/remoteentry.h"
#include "session/remotesession.h"
#include "session/sessionstate.h"
#include "sites/currentsiteprofile.h"
#include "ui/messagebox.h"
#include "ui/tmydialog.h"

#include <algorithm>
#include <future>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTimer>

// Linear search over the open tabs. All three parts must match exactly, so the same file name from
// two remote directories counts as two documents. Local documents are opened with an empty remote
// folder and are therefore matched on name and local folder alone.
TMyTab *DocumentManager::findOpen(const QString &name, const QString &local,
                                  const QString &remote) const
{
    for (TMyTab *tab : tabs()) {
        if (tab->FileName == name && tab->LocalFolder == local && tab->RemoteFolder == remote)
            return tab;
    }
    return nullptr;
}

// Decides where a local copy may live without overwriting another one. The path is formed by plain
// joining, so local must already end with a slash. An empty result means that no separate folder
// could be created, and both callers give up on it. The except tab is the one being renamed by
// Save As, whose own current copy is no obstacle.
QString DocumentManager::folderOfItsOwn(const QString &local, const QString &name,
                                        const TMyTab *except) const
{
    const QString path = local + name;
    bool taken = m_deleteAfterUpload.contains(path); // a closed tab's copy still uploading
    for (TMyTab *tab : tabs()) {
        if (tab != except && tab->localPath() == path)
            taken = true;
    }
    if (!taken)
        return local;
    QTemporaryDir aside(local + QStringLiteral("harbelune-XXXXXX"));
    // The folder has to outlive this object, because the document is written into it later. With
    // automatic removal left on, it would vanish on return.
    aside.setAutoRemove(false);
    return aside.isValid() ? aside.path() + QLatin1Char('/') : QString();
}

// Takes the path of a copy, not of a folder. Only folders under TempDir with the prefix used by
// folderOfItsOwn are touched, and rmdir removes a folder only when it is empty, so one that still
// holds a file stays.
void DocumentManager::removeFolderApart(const QString &copyPath)
{
    const QString folder = QFileInfo(copyPath).absolutePath() + QLatin1Char('/');
    if (folder.startsWith(TempDir + QStringLiteral("harbelune-")))
        QDir().rmdir(folder);
}

bool DocumentManager::download(const QString &localPath, const QByteArray &remoteName, bool binary)
{
    // The file arrives beside its final name and replaces the local copy only
    // when the transfer succeeded, so a failure never leaves an empty or
    // stale copy that would pass for the server's file.
    const QFileInfo target(localPath);
    QTemporaryFile part(target.absolutePath() + QStringLiteral("/.") + target.fileName() +
                        QStringLiteral(".XXXXXX.part"));
    part.setAutoRemove(true);
    if (!part.open()) {
        m_hooks.logError(tr("Cannot create the local copy %1").arg(localPath));
        return false;
    }
    part.close();
    if (connectionGone())
        return false;
    TransferHints hints;
    hints.content = binary ? TransferHints::Content::Binary : TransferHints::Content::Text;
    m_state->setBusyState(BusyState::DocumentTransfer);
    const RemoteResult<void> got = m_session->get(remoteName, part.fileName(), hints);
    m_state->setBusyState(BusyState::NotBusy);
    if (!got.ok()) {
        m_hooks.logError(QStringLiteral("> ") + got.error().message);
        return false;
    }
    QFile::remove(localPath);
    if (!QFile::rename(part.fileName(), localPath)) {
        m_hooks.logError(tr("Cannot create the local copy %1").arg(localPath));
        return false;
    }
    part.setAutoRemove(false);
    return true;
}

TMyTab *DocumentManager::OpenDocument(const QString &folder, const QString &name, bool remote,
                                      const QByteArray &remoteName, const RemoteEntry *listed)
{
    m_hooks.setBusy(true);
    struct BusyGuard
    {
        DocumentManager *m;
        ~BusyGuard() { m->m_hooks.setBusy(false); }
    } guard{this};

    QString local, remoteFolder;
    if (remote) {
        if (!IsSafeLocalName(name)) {
            m_hooks.logError(
                tr("Not opened: the name \"%1\" cannot be used for a local file").arg(name));
            return nullptr;
        }
        remoteFolder = folder;
        if (m_site && m_site->siteLocalBackup() && !m_site->siteLocalDir().isEmpty()) {
            local = BackupFolder(m_site->siteLocalDir(), m_site->siteRemoteDir(),
                                 m_state->currentRemoteDir());
            QDir().mkpath(local);
        } else {
            local = TempDir;
        }
    } else {
        local = folder;
    }
    if (!local.isEmpty() && !local.endsWith(QLatin1Char('/')))
        local += QLatin1Char('/');

    TMyTab *open = findOpen(name, local, remoteFolder);
    if (!open && remote) {
        // A copy moved aside below (same name from another directory).
        for (TMyTab *tab : tabs()) {
            if (tab->IsRemote && tab->FileName == name && tab->RemoteFolder == remoteFolder &&
                tab->LocalFolder.startsWith(local + QStringLiteral("harbelune-")))
                open = tab;
        }
    }
    if (open) {
        setCurrentQuietly(open);
        m_hooks.setBusy(false);
        updateCommandState();
        return open;
    }
    if (remote) {
        // The same name from another remote directory may be open here: its
        // copy must not be overwritten.
        local = folderOfItsOwn(local, name);
        if (local.isEmpty()) {
            m_hooks.logError(tr("Cannot create the local copy of %1").arg(name));
            return nullptr;
        }
    }

    RemoteDocumentState server;
    std::future<QByteArray> serverHash;
    if (remote) {
        // After an idle drop the open logs in again first.
        if (m_state->connected() && connectionGone() && m_hooks.reconnect)
            m_hooks.reconnect();
        if (connectionGone()) {
            m_hooks.logError(tr("Download of %1 failed: not connected.").arg(name));
            return nullptr;
        }
        const QByteArray hostName = remoteName.isEmpty() ? toRemote(name) : remoteName;
        const Peer now = peer();
        server.host = now.host;
        server.port = now.port;
        server.user = now.user;
        server.remoteName = hostName;
        // Whether the name is a link the session tells, whatever the list
        // showed: many listings give a link as the file it points at. The
        // same answer gives a plain file's fingerprint, read before the
        // bytes: a change in between makes the next save ask, rather than
        // overwrite unseen.
        const RemoteResult<RemoteStat> own = m_session->statShowingLinks(hostName);
        settle();
        const bool isLink = (own.ok() && own.value().kind == RemoteKind::link) ||
                            (!own.ok() && listed && listed->Kind == RemoteKind::link);
        if (isLink) {
            server.throughLink = true;
            const QByteArray target = own.ok() ? own.value().linkTarget : QByteArray();
            openLink(server, folder, name,
                     target.isEmpty() && listed ? listed->LinkTarget : QString::fromUtf8(target));
        } else {
            RemoteStat facts;
            server.fingerprint = fingerprintOf(own);
            // A listing's date text is kept only as the list showed it: the
            // one place it is compared again, the save, reads the list's line.
            if (server.fingerprint.source == RemoteFingerprint::Source::Listing)
                server.fingerprint = RemoteFingerprint();
            if (own.ok())
                facts = own.value();
            if (!server.fingerprint.isKnown() && listed && !listed->RawSize.isEmpty()) {
                bool ok = false;
                const qint64 size = listed->RawSize.toLongLong(&ok);
                server.fingerprint.source = RemoteFingerprint::Source::Listing;
                server.fingerprint.size = ok ? size : -1;
                server.fingerprint.modified = listed->Modified;
            }
            server.mode = listed && listed->Kind == RemoteKind::file
                              ? ModeFromAttributes(listed->Attributes)
                              : -1;
            if (server.mode < 0)
                server.mode = facts.mode;
        }
        // Documents travel as binary so that their bytes and line ends stay
        // exactly as the server has them.
        if (!download(local + name, hostName, true)) {
            m_hooks.logError(tr("Download of %1 failed: the document was not opened.").arg(name));
            return nullptr;
        }
        QFile copy(local + name);
        if (copy.open(QIODevice::ReadOnly)) {
            // Hashed on a thread of its own while the editor takes the text.
            const QByteArray bytes = copy.readAll();
            server.serverSize = bytes.size();
            serverHash = std::async(std::launch::async, [bytes] { return ContentHash(bytes); });
        }
    }

    auto *tab = new TMyTab(this, m_pages);
    tab->SetFileName(name);
    tab->RemoteFolder = remoteFolder;
    tab->LocalFolder = local;
    tab->IsRemote = remote;
    tab->HasFile = true;
    tab->Server = server;
    appendTab(tab);
    if (!remote)
        tab->setLocalIcon(true);
    if (m_hooks.syntaxOn())
        tab->ChooseHighlighter();
    tab->LoadDocument();
    if (serverHash.valid())
        tab->Server.serverHash = serverHash.get();
    tab->MarkModified(false);
    updateCommandState();
    emit documentsChanged();
    return tab;
}

void DocumentManager::mOpenClick()
{
    if (m_state->connected() && m_hooks.remoteSelectionCount() > 0) {
        m_hooks.openRemoteSelection();
        return;
    }
    const QString path =
        DocumentFileDialogs::getOpenFileName(m_window, m_site ? m_site->siteLocalDir() : QString());
    if (path.isEmpty())
        return;
    if (m_hooks.isBinaryExtension(ExtensionOf(QFileInfo(path).fileName()).toLower()))
        return;
    OpenLocalFile(path);
}

void DocumentManager::markServerOutdated(TMyTab *tab, const QString &why)
{
    if (!tab)
        return;
    tab->setServerOutdated(true);
    m_hooks.logError(tr("> %1 The server does not have the latest version of %2; it is kept in %3")
                         .arg(why, tab->FileName, tab->localPath()));
    emit documentsChanged();
}

void DocumentManager::mSaveClick()
{
    // The change of directory below waits for the server while the user
    // goes on working: the tab may be closed meanwhile.
    QPointer<TMyTab> tab = activeTab();
    if (!tab || tab->IsPicture || !tab->Editor)
        return;
    if (m_watching) {
        saveAfterWatch(tab);
        return;
    }
    if (tab->IsRemote && m_state->connected() &&
        (m_state->busyState() != BusyState::NotBusy || m_upload.active))
        return;
    if (!tab->HasFile) {
        mSaveAsClick();
        return;
    }
    m_hooks.setBusy(true);
    const QString path = tab->localPath();
    m_hooks.logStatus(tr("Saving: %1").arg(path));
    QString error;
    if (!tab->WriteToFile(path, &error)) {
        m_hooks.setBusy(false);
        MessageBox::error(m_window, error);
        return;
    }
    tab->FileTime = PackedFileTime(path);
    tab->MarkModified(tab->IsModified());
    updateCommandState();

    if (!tab->IsRemote || !m_state->connected()) {
        const bool kept = tab->IsRemote && !tab->RemoteFolder.isEmpty();
        if (kept) {
            markServerOutdated(tab, tr("Not connected."));
            Upload copy = uploadFor(tab, path);
            keepUnsent(copy, true);
        }
        m_hooks.setBusy(false);
        if (tab->LocalFolder.isEmpty())
            mSaveAsClick();
        else if (kept)
            offerConnect(tab);
        return;
    }
    const Peer now = peer();
    if (tab->Server.host.isEmpty()) {
        tab->Server.host = now.host;
        tab->Server.port = now.port;
        tab->Server.user = now.user;
    }

    Upload job = uploadFor(tab, path);
    // Bytes of another length are no copy of the server's: no hash needed.
    const bool sameSize = tab->Server.serverSize < 0 || tab->Server.serverSize == job.bytes.size();
    if (!tab->Server.serverHash.isEmpty() && sameSize &&
        ContentHash(job.bytes) == tab->Server.serverHash) {
        // The server already holds exactly these bytes.
        finishUpload(job, UploadOutcome::Unchanged);
        return;
    }
    if (tab->Server.host != now.host || tab->Server.user != now.user) {
        job.why = tr("Connected to another server than the one %1 came from (%2).")
                      .arg(tab->FileName, tab->Server.user + QLatin1Char('@') + tab->Server.host);
        finishUpload(job, UploadOutcome::Held);
        return;
    }

    // From here on the copy counts as being uploaded, so that closing the
    // tab while the server answers keeps it until the upload is over; the
    // server part starts from the event loop, as a save returns at once.
    m_upload = job;
    m_upload.active = true;
    m_upload.serial = ++m_uploadSerial;
    m_state->setBusyState(BusyState::DocumentTransfer);
    const quint64 serial = m_upload.serial;
    QTimer::singleShot(0, this, [this, serial] { runUpload(serial); });
}

DocumentManager::Upload DocumentManager::uploadFor(TMyTab *tab, const QString &path) const
{
    Upload job;
    job.tab = tab;
    job.path = path;
    job.remoteFolder = tab->RemoteFolder;
    job.name = tab->FileName;
    job.server = tab->Server;
    // The name as listed goes back byte for byte; a name with blanks is
    // stored with "_" instead.
    const QByteArray listed = tab->Server.remoteName;
    // A listed "index.html" is reused as it is. A listed "my page.html", or no listed name at all,
    // leads to a name derived from the local path.
    job.hostName =
        !listed.isEmpty() && !listed.contains(' ') ? listed : toRemote(UploadNameFor(path));
    // The bytes are read back from disk rather than taken from the editor, so the hash and the
    // upload both describe the file as written.
    QFile written(path);
    if (written.open(QIODevice::ReadOnly))
        job.bytes = written.readAll();
    return job;
}

void DocumentManager::keepDeferredCopy(const QString &path, const QString &why)
{
    m_hooks.logError(
        tr("> %1 The server does not have the latest version; it is kept in %2").arg(why, path));
    if (m_deleteAfterUpload.removeAll(path) > 0)
        m_hooks.logStatus(tr("Kept: %1").arg(path));
}

bool DocumentManager::uploadPendingFor(const TMyTab *tab) const
{
    if (!tab)
        return false;
    const QString path = tab->localPath();
    // The path is compared as well because the upload's tab pointer becomes null once its tab is
    // closed, while the path stays.
    auto matches = [&](const Upload &u) { return u.tab == tab || u.path == path; };
    return m_upload.active && matches(m_upload);
}

void DocumentManager::mSaveAsClick()
{
    TMyTab *tab = activeTab();
    if (!tab || tab->IsPicture || !tab->Editor)
        return;
    if (!tab->IsRemote && m_state->connected()) {
        tab->IsRemote =
            MessageBox::show(m_window, QMessageBox::Question, MessageBox::applicationTitle(),
                             tr("Do you want to save this file on the "
                                "server you are currently connected to ?"),
                             QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    }
    if (tab->IsRemote && m_state->connected()) {
        TmyDialog dialog(m_window);
        dialog.Prepare(tr("Save as..."), tr("File name"));
        QString caption = tab->caption();
        if (caption.endsWith(QLatin1Char('*')))
            caption.chop(1);
        dialog.Edit->setText(caption);
        if (dialog.exec() != QDialog::Accepted)
            return;
        const QString name = dialog.Edit->text().trimmed();
        if (name.isEmpty())
            return;
        if (!IsSafeLocalName(name)) {
            MessageBox::error(m_window, tr("\"%1\" is not a valid file name.").arg(name));
            return;
        }
        // The copy of the new name must not be another open tab's copy.
        const QString folder = folderOfItsOwn(tab->LocalFolder, name, tab);
        if (folder.isEmpty()) {
            MessageBox::error(m_window, tr("Cannot create the local copy of %1").arg(name));
            return;
        }
        // Another file on the server: nothing is known of it yet.
        dropUnsent(tab);
        tab->Server = RemoteDocumentState();
        tab->SetFileName(name);
        tab->LocalFolder = folder;
        tab->RemoteFolder = m_state->currentRemoteDir();
        tab->ChooseHighlighter();
        tab->HasFile = true;
        tab->setLocalIcon(false);
        mSaveClick();
        return;
    }
    const QString chosen = DocumentFileDialogs::getSaveFileName(
        m_window, tab->HasFile ? tab->LocalFolder : QString(), tab->FileName);
    if (chosen.isEmpty())
        return;
    const QFileInfo info(chosen);
    QString error;
    if (!tab->WriteToFile(chosen, &error)) {
        MessageBox::error(m_window, error);
        return;
    }
    tab->SetFileName(info.fileName());
    tab->LocalFolder = info.absolutePath() + QLatin1Char('/');
    tab->MarkModified(tab->IsModified());
    tab->FileTime = PackedFileTime(tab->localPath());
    tab->HasFile = true;
    tab->IsRemote = false;
    tab->RemoteFolder.clear();
    dropUnsent(tab);
    tab->Server = RemoteDocumentState();
    tab->setServerOutdated(false);
    tab->setLocalIcon(true);
    updateCommandState();
    emit documentsChanged();
}
