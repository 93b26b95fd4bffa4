// Opening and saving documents, and the upload of a saved document.
#include "documents/documentmanager.h"

#include "app/messagebox.h"
#include "app/tmydialog.h"
#include "documents/documentfiledialogs.h"
#include "documents/documenthelpers.h"
#include "documents/tmytab.h"
#include "documents/tsyntaxmemo.h"
#include "ftp/ftpclient.h"
#include "ftp/sessionstate.h"
#include "sites/currentsiteprofile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTimer>

TMyTab *DocumentManager::findOpen(const QString &name, const QString &local,
                                  const QString &remote) const
{
    for (TMyTab *tab : tabs()) {
        if (tab->FileName == name && tab->LocalFolder == local && tab->RemoteFolder == remote)
            return tab;
    }
    return nullptr;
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
        m_hooks.logError(QStringLiteral("Cannot create the local copy ") + localPath);
        return false;
    }
    part.close();
    if (binary)
        m_ftp->SetTypeBinary();
    else
        m_ftp->SetTypeAscii();
    m_ftp->setLocalFileName(part.fileName());
    m_ftp->setHostFileName(remoteName);
    m_state->BusyState = DocumentTransfer;
    const bool ok = m_ftp->RetrieveFile();
    m_state->BusyState = NotBusy;
    if (!ok)
        return false;
    QFile::remove(localPath);
    if (!QFile::rename(part.fileName(), localPath)) {
        m_hooks.logError(QStringLiteral("Cannot create the local copy ") + localPath);
        return false;
    }
    part.setAutoRemove(false);
    return true;
}

TMyTab *DocumentManager::OpenDocument(const QString &folder, const QString &name, bool remote,
                                      const QByteArray &remoteName)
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
            m_hooks.logError(QStringLiteral("Not opened: the name \"") + name +
                             QStringLiteral("\" cannot be used for a local file"));
            return nullptr;
        }
        remoteFolder = folder;
        if (m_site && m_site->siteLocalBackup() && !m_site->siteLocalDir().isEmpty()) {
            local = BackupFolder(m_site->siteLocalDir(), m_site->siteRemoteDir(),
                                 m_state->CurrentRemoteDir);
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
        // The same name from another remote directory is already open here:
        // its copy must not be overwritten, so this one goes into a folder
        // of its own.
        for (TMyTab *tab : tabs()) {
            if (tab->LocalFolder == local && tab->FileName == name) {
                QTemporaryDir aside(local + QStringLiteral("harbelune-XXXXXX"));
                aside.setAutoRemove(false);
                if (aside.isValid())
                    local = aside.path() + QLatin1Char('/');
                break;
            }
        }
    }

    if (remote) {
        const QByteArray hostName = remoteName.isEmpty() ? toRemote(name) : remoteName;
        // Documents travel as binary so that their bytes and line ends stay
        // exactly as the server has them.
        if (!download(local + name, hostName, true)) {
            m_hooks.logError(QStringLiteral("Download of ") + name +
                             QStringLiteral(" failed: the document was not opened."));
            return nullptr;
        }
    }

    auto *tab = new TMyTab(this, m_pages);
    tab->SetFileName(name);
    tab->RemoteFolder = remoteFolder;
    tab->LocalFolder = local;
    tab->IsRemote = remote;
    tab->HasFile = true;
    appendTab(tab);
    if (!remote)
        tab->setLocalIcon(true);
    if (m_hooks.syntaxOn())
        tab->ChooseHighlighter();
    tab->LoadDocument();
    tab->MarkModified(false);
    updateCommandState();
    emit documentsChanged();
    return tab;
}

void DocumentManager::mOpenClick()
{
    if (m_state->Connected && m_hooks.remoteSelectionCount() > 0) {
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
    m_hooks.logError(QStringLiteral("> ") + why +
                     QStringLiteral(" The server does not have the latest version of ") +
                     tab->FileName + QStringLiteral("; it is kept in ") + tab->localPath());
    emit documentsChanged();
}

void DocumentManager::mSaveClick()
{
    TMyTab *tab = activeTab();
    if (!tab || tab->IsPicture || !tab->Editor)
        return;
    if (tab->IsRemote && m_state->Connected && m_state->BusyState != NotBusy)
        return;
    if (!tab->HasFile) {
        mSaveAsClick();
        return;
    }
    m_hooks.setBusy(true);
    const QString path = tab->localPath();
    m_hooks.logStatus(QStringLiteral("Saving: ") + path);
    QString error;
    if (!tab->WriteToFile(path, &error)) {
        m_hooks.setBusy(false);
        MessageBox::error(m_window, error);
        return;
    }
    tab->FileTime = PackedFileTime(path);
    tab->MarkModified(tab->IsModified());
    updateCommandState();

    if (!tab->IsRemote || !m_state->Connected) {
        if (tab->IsRemote && !tab->RemoteFolder.isEmpty())
            markServerOutdated(tab, QStringLiteral("Not connected."));
        m_hooks.setBusy(false);
        if (tab->LocalFolder.isEmpty())
            mSaveAsClick();
        return;
    }

    if (!tab->RemoteFolder.isEmpty() && tab->RemoteFolder != m_state->CurrentRemoteDir) {
        m_state->PendingRemoteDir = m_state->CurrentRemoteDir;
        m_ftp->setHostDirName(toRemote(tab->RemoteFolder));
        if (!m_ftp->ChangeDir()) {
            // Uploading into the shown directory instead would overwrite a
            // different file of the same name.
            m_state->PendingRemoteDir.clear();
            m_state->BusyState = NotBusy;
            markServerOutdated(tab, QStringLiteral("Cannot change to ") + tab->RemoteFolder +
                                        QStringLiteral("."));
            m_hooks.setBusy(false);
            return;
        }
    }
    m_upload.active = true;
    m_upload.tab = tab;
    m_upload.path = path;
    m_upload.returnDir = m_state->PendingRemoteDir;
    if (!UploadFile(path, true)) {
        m_upload.active = false;
        finishUpload(false);
    }
}

bool DocumentManager::UploadFile(const QString &localPath, bool binary)
{
    if (!m_state->Connected) {
        MessageBox::error(m_window, QStringLiteral("Not connected !"));
        return false;
    }
    m_hooks.saveStatusText();
    if (binary)
        m_ftp->SetTypeBinary();
    else
        m_ftp->SetTypeAscii();
    m_ftp->setLocalFileName(localPath);
    const QString hostName = UploadNameFor(localPath);
    m_ftp->setHostFileName(toRemote(hostName));
    const QFileInfo info(localPath);
    m_state->TransferSize = info.exists() ? info.size() : -1;
    m_hooks.showStatusText(QStringLiteral("Uploading ") + localPath + QStringLiteral(" to ") +
                           hostName);
    m_state->BusyState = DocumentTransfer;
    if (!m_ftp->StoreFileAsync()) {
        m_state->BusyState = NotBusy;
        m_hooks.restoreStatusText();
        return false;
    }
    return true;
}

void DocumentManager::onRequestDone(int rqType, int error)
{
    if (rqType != int(FtpRequest::Store) || !m_upload.active)
        return;
    m_upload.active = false;
    // Let the session's own completion run first (it is queued beside this
    // one), then settle what is left.
    const bool ok = error == 0;
    QTimer::singleShot(0, this, [this, ok] { finishUpload(ok); });
}

void DocumentManager::finishUpload(bool ok)
{
    TMyTab *tab = m_upload.tab;
    const QString path = m_upload.path;
    const QString returnDir = m_upload.returnDir;
    m_upload = Upload();
    if (ok) {
        if (tab)
            tab->setServerOutdated(false);
        if (FinishUploadItself) {
            m_hooks.restoreStatusText();
            if (!m_state->PendingRemoteDir.isEmpty()) {
                m_ftp->setHostDirName(toRemote(m_state->PendingRemoteDir));
                m_ftp->ChangeDir();
                m_state->PendingRemoteDir.clear();
            } else {
                m_hooks.readListing();
            }
            m_state->BusyState = NotBusy;
            m_hooks.setBusy(false);
        }
    } else {
        if (tab)
            markServerOutdated(tab, QStringLiteral("Upload failed."));
        else
            m_hooks.logError(QStringLiteral("> Upload failed: the server does not have the latest "
                                            "version; it is kept in ") +
                             path);
        // A failed store ends without the return to the shown directory;
        // make it here while the session is still up. After a dropped
        // session the reconnect returns there instead.
        m_hooks.restoreStatusText();
        if (!returnDir.isEmpty() && m_state->PendingRemoteDir == returnDir && m_state->Connected &&
            !m_ftp->isBusy()) {
            m_ftp->setHostDirName(toRemote(returnDir));
            m_ftp->ChangeDir();
            m_state->PendingRemoteDir.clear();
        }
        if (m_state->BusyState == DocumentTransfer)
            m_state->BusyState = NotBusy;
        m_hooks.setBusy(false);
    }
    for (const QString &copy : std::as_const(m_deleteAfterUpload)) {
        if (copy != path)
            continue;
        if (ok) {
            m_hooks.logStatus(QStringLiteral("Delete: ") + copy);
            QFile::remove(copy);
        } else {
            m_hooks.logStatus(QStringLiteral("Kept: ") + copy);
        }
    }
    m_deleteAfterUpload.removeAll(path);
    updateCommandState();
    emit documentsChanged();
    emit uploadFinished(ok);
}

void DocumentManager::mSaveAsClick()
{
    TMyTab *tab = activeTab();
    if (!tab || tab->IsPicture || !tab->Editor)
        return;
    if (!tab->IsRemote && m_state->Connected) {
        tab->IsRemote =
            MessageBox::show(m_window, QMessageBox::Question, MessageBox::applicationTitle(),
                             QStringLiteral("Do you want to save this file on the FTP "
                                            "server you are currently connected to ?"),
                             QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    }
    if (tab->IsRemote && m_state->Connected) {
        TmyDialog dialog(m_window);
        dialog.Prepare(QStringLiteral("Save as..."), QStringLiteral("File name"));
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
            MessageBox::error(m_window, QStringLiteral("\"") + name +
                                            QStringLiteral("\" is not a valid file name."));
            return;
        }
        tab->SetFileName(name);
        tab->RemoteFolder = m_state->CurrentRemoteDir;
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
    tab->setServerOutdated(false);
    tab->setLocalIcon(true);
    updateCommandState();
    emit documentsChanged();
}
