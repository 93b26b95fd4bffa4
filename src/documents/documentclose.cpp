// Closing documents and the save prompts.
#include "documents/documentmanager.h"

#include "documents/documentfiledialogs.h"
#include "documents/tfinddialog.h"
#include "documents/tmytab.h"
#include "documents/tsyntaxmemo.h"
#include "session/remotesession.h"
#include "session/sessionstate.h"
#include "sites/currentsiteprofile.h"
#include "ui/messagebox.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QPointer>
#include <QTabWidget>
#include <QTimer>

bool DocumentManager::waitForUpload()
{
    // Only the transfer, timers and the completion run meanwhile: user input
    // could close or change the documents the prompt is about. A big upload
    // may take long while it moves, and the client itself ends one that
    // stops moving for its time-out; this wait gives up only when even that
    // end does not come.
    const int timeout = m_session ? m_session->answerTimeout() : 0;
    const qint64 seconds = timeout > 0 ? qint64(timeout) * 2 + 5 : 60;
    const qint64 stallMs = seconds * 1000;
    // The upload's end ends the wait; so does a stall as long as that deadline.
    QEventLoop loop;
    QTimer stall;
    stall.setSingleShot(true);
    connect(&stall, &QTimer::timeout, &loop, &QEventLoop::quit);
    QList<QMetaObject::Connection> watch;
    watch << connect(this, &DocumentManager::uploadFinished, &loop, &QEventLoop::quit);
    if (m_session) {
        watch << connect(
            m_session, &RemoteSession::progress, &stall,
            [&stall, stallMs](qint64, qint64) { stall.start(int(stallMs)); }, Qt::DirectConnection);
        watch << connect(
            m_session, &RemoteSession::dialogue, &stall,
            [&stall, stallMs](const QString &) { stall.start(int(stallMs)); },
            Qt::DirectConnection);
    }
    stall.start(int(stallMs));
    while (uploadRunning() && stall.isActive())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    for (const QMetaObject::Connection &c : std::as_const(watch))
        disconnect(c);
    if (uploadRunning()) {
        m_hooks.logError(tr("> The upload has not finished; nothing was closed."));
        return false;
    }
    return true;
}

DocumentManager::SaveAnswer DocumentManager::AskSaveChanges()
{
    QPointer<TMyTab> tab = activeTab();
    if (!tab)
        return SaveAnswer::Declined;
    const auto answer =
        MessageBox::show(m_window, QMessageBox::Question, MessageBox::applicationTitle(),
                         tr("Save changes to %1 ?").arg(tab->FileName),
                         QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (!tab)
        return SaveAnswer::Closed;
    if (answer == QMessageBox::Cancel)
        return SaveAnswer::Cancelled;
    if (answer != QMessageBox::Yes)
        return SaveAnswer::Declined;
    const bool uploadBefore = m_upload.active;
    mSaveClick();
    // An upload that has not ended is no save yet: the command stops.
    if (uploadRunning() && !uploadBefore && !waitForUpload())
        return SaveAnswer::Cancelled;
    if (!tab)
        return SaveAnswer::Closed;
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
    if (uploadPendingFor(tab)) {
        if (!m_deleteAfterUpload.contains(path))
            m_deleteAfterUpload << path;
        return;
    }
    if (tab->ServerOutdated) {
        const auto answer =
            MessageBox::show(m_window, QMessageBox::Warning, MessageBox::applicationTitle(),
                             tr("The server does not have the latest version of %1.\n"
                                "Delete the local copy %2 anyway?")
                                 .arg(tab->FileName, path),
                             QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        if (answer != QMessageBox::Yes) {
            m_hooks.logStatus(tr("Kept: %1").arg(path));
            return;
        }
        dropUnsent(tab);
    }
    m_hooks.logStatus(tr("Delete: %1").arg(path));
    QFile::remove(path);
    removeFolderApart(path);
}

bool DocumentManager::CloseCurrentDocument()
{
    if (!m_pages || m_pages->count() == 0)
        return true;
    // The prompts run event loops: a tab closed meanwhile is done with.
    QPointer<TMyTab> tab = activeTab();
    if (!tab) {
        if (m_pages->count() > 1)
            setCurrentQuietly(m_pages->widget((m_pages->currentIndex() + 1) % m_pages->count()));
        return true;
    }
    if (tab->IsModified()) {
        if (m_state->connected() || !tab->IsRemote) {
            const SaveAnswer answer = AskSaveChanges();
            if (answer == SaveAnswer::Cancelled)
                return false;
            if (answer == SaveAnswer::Closed || !tab)
                return true;
        } else {
            const auto answer = MessageBox::show(
                m_window, QMessageBox::Question, MessageBox::applicationTitle(),
                tr("This file has been modified, but can't be saved to the server - "
                   "no connection.\nDo you want to save it locally instead ?"),
                QMessageBox::Yes | QMessageBox::No);
            if (!tab)
                return true;
            if (answer == QMessageBox::Yes) {
                const QString chosen = DocumentFileDialogs::getSaveFileName(
                    m_window, m_site ? m_site->siteLocalDir() : QString(), tab->FileName);
                if (!tab)
                    return true;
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
    if (!tab)
        return true;
    // Text the server has, or the user let go, needs no copy in the unsent
    // folder; an upload still running decides for itself.
    if (!tab->ServerOutdated)
        dropUnsent(tab);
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
    // A save still on its way: its outcome decides the questions below.
    if (uploadRunning() && !waitForUpload())
        return false;
    // The prompts wait for uploads: tabs may close meanwhile, so the list
    // is taken first and closed tabs are passed over.
    QList<QPointer<TMyTab>> snapshot;
    for (TMyTab *tab : tabs())
        snapshot << tab;
    for (const QPointer<TMyTab> &tab : std::as_const(snapshot)) {
        if (!tab || !tab->IsModified())
            continue;
        setCurrentQuietly(tab);
        const SaveAnswer answer = AskSaveChanges();
        if (answer == SaveAnswer::Cancelled)
            return false;
        // The user let this typing go: it is not offered at the next start.
        if (answer == SaveAnswer::Declined && tab && !tab->ServerOutdated)
            dropUnsent(tab);
    }
    snapshot.clear();
    for (TMyTab *tab : tabs())
        snapshot << tab;
    for (const QPointer<TMyTab> &tab : std::as_const(snapshot)) {
        if (!tab || !tab->ServerOutdated)
            continue;
        setCurrentQuietly(tab);
        const auto answer =
            MessageBox::show(m_window, QMessageBox::Warning, MessageBox::applicationTitle(),
                             tr("The server does not have the latest version of %1.\n"
                                "Its text is kept in %2. Quit anyway?")
                                 .arg(tab->FileName, tab->localPath()),
                             QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        if (answer != QMessageBox::Yes)
            return false;
    }
    // The window closes: what is in the unsent folder now is what the next
    // start offers, so the journal stops here.
    m_journalTimer->stop();
    return true;
}
