// Closing documents and the save prompts.
#include "documents/documentmanager.h"

#include "app/messagebox.h"
#include "documents/documentfiledialogs.h"
#include "documents/tfinddialog.h"
#include "documents/tmytab.h"
#include "documents/tsyntaxmemo.h"
#include "ftp/ftpclient.h"
#include "ftp/sessionstate.h"
#include "sites/currentsiteprofile.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTabWidget>
#include <QThread>

void DocumentManager::waitForUpload()
{
    // The prompt returns once the upload's completion has been handled; the
    // client's own time-out ends a stalled transfer, this bound only guards
    // against a completion that never comes.
    const int seconds = m_ftp ? qMax(5, m_ftp->timeout() * 2 + 5) : 5;
    QDeadlineTimer deadline(seconds * 1000);
    while ((m_upload.active || m_state->BusyState == DocumentTransfer) && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    }
    // The deferred part of the completion.
    QCoreApplication::processEvents();
}

DocumentManager::SaveAnswer DocumentManager::AskSaveChanges()
{
    TMyTab *tab = activeTab();
    if (!tab)
        return SaveAnswer::Declined;
    const auto answer =
        MessageBox::show(m_window, QMessageBox::Question, MessageBox::applicationTitle(),
                         QStringLiteral("Save changes to %1 ?").arg(tab->FileName),
                         QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (answer == QMessageBox::Cancel)
        return SaveAnswer::Cancelled;
    if (answer != QMessageBox::Yes)
        return SaveAnswer::Declined;
    const bool uploadBefore = m_upload.active;
    mSaveClick();
    if (m_upload.active && !uploadBefore)
        waitForUpload();
    // A save that wrote nothing (dialog cancelled, disk full, another
    // transfer running) must not let the text be thrown away.
    if (tab->IsModified())
        return SaveAnswer::Cancelled;
    return SaveAnswer::Saved;
}

void DocumentManager::deleteLocalCopy(TMyTab *tab)
{
    const QString path = tab->localPath();
    if (!tab->IsRemote || !tab->HasFile || !QFile::exists(path))
        return;
    // Only copies the program made itself go: a local file later saved on
    // the server with Save As stays in the user's folder.
    if (!tab->LocalFolder.startsWith(TempDir))
        return;
    if (m_site && m_site->siteLocalBackup())
        return;
    if (m_upload.active && m_upload.tab == tab) {
        m_deleteAfterUpload << path;
        return;
    }
    if (tab->ServerOutdated) {
        const auto answer =
            MessageBox::show(m_window, QMessageBox::Warning, MessageBox::applicationTitle(),
                             QStringLiteral("The server does not have the latest version of %1.\n"
                                            "Delete the local copy %2 anyway?")
                                 .arg(tab->FileName, path),
                             QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        if (answer != QMessageBox::Yes) {
            m_hooks.logStatus(QStringLiteral("Kept: ") + path);
            return;
        }
    }
    m_hooks.logStatus(QStringLiteral("Delete: ") + path);
    QFile::remove(path);
    if (tab->LocalFolder.startsWith(TempDir + QStringLiteral("harbelune-")))
        QDir().rmdir(tab->LocalFolder);
}

bool DocumentManager::CloseCurrentDocument()
{
    if (!m_pages || m_pages->count() == 0)
        return true;
    TMyTab *tab = activeTab();
    if (!tab) {
        if (m_pages->count() > 1)
            setCurrentQuietly(m_pages->widget((m_pages->currentIndex() + 1) % m_pages->count()));
        return true;
    }
    if (tab->IsModified()) {
        if (m_state->Connected || !tab->IsRemote) {
            if (AskSaveChanges() == SaveAnswer::Cancelled)
                return false;
        } else {
            const auto answer = MessageBox::show(
                m_window, QMessageBox::Question, MessageBox::applicationTitle(),
                QStringLiteral("This file has been modified, but can't be saved to the server - "
                               "no connection.\nDo you want to save it locally instead ?"),
                QMessageBox::Yes | QMessageBox::No);
            if (answer == QMessageBox::Yes) {
                const QString chosen = DocumentFileDialogs::getSaveFileName(
                    m_window, m_site ? m_site->siteLocalDir() : QString(), tab->FileName);
                if (!chosen.isEmpty()) {
                    QString error;
                    if (!tab->Editor || !tab->Editor->SaveKeepingUndo(chosen, &error)) {
                        MessageBox::error(m_window, error);
                        return false;
                    }
                }
            }
        }
    }
    deleteLocalCopy(tab);
    const int index = m_pages->indexOf(tab);
    if (m_findDialog->TargetEditor == tab->Editor)
        m_findDialog->TargetEditor = nullptr;
    tab->Release();
    activateNeighbour(index);
    updateCommandState();
    emit documentsChanged();
    return true;
}

bool DocumentManager::CloseAll()
{
    while (m_pages && m_pages->count() > 1) {
        if (!CloseCurrentDocument())
            return false;
    }
    return true;
}

bool DocumentManager::AskSaveChangesForClose()
{
    for (int i = 0; m_pages && i < m_pages->count(); ++i) {
        auto *tab = qobject_cast<TMyTab *>(m_pages->widget(i));
        if (!tab || !tab->IsModified())
            continue;
        setCurrentQuietly(tab);
        if (AskSaveChanges() == SaveAnswer::Cancelled)
            return false;
    }
    for (TMyTab *tab : tabs()) {
        if (!tab->ServerOutdated)
            continue;
        setCurrentQuietly(tab);
        const auto answer =
            MessageBox::show(m_window, QMessageBox::Warning, MessageBox::applicationTitle(),
                             QStringLiteral("The server does not have the latest version of %1.\n"
                                            "Its text is kept in %2. Quit anyway?")
                                 .arg(tab->FileName, tab->localPath()),
                             QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        if (answer != QMessageBox::Yes)
            return false;
    }
    return true;
}
