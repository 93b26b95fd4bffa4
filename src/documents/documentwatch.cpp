// The watch of the open documents of a server: while the session is idle
// their size and time are asked for now and then, and a change by another
// client shows a bar on the document's tab.
#include "documents/documentmanager.h"
#include "documents/tchangedbar.h"
#include "documents/tmytab.h"
#include "documents/tsyntaxmemo.h"
#include "session/remotesession.h"
#include "session/sessionstate.h"

#include <QFile>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

// Asks the server for the fingerprint of each watchable document and compares it with the one the
// tab holds. A difference shows a bar from which the user can reload, compare or keep the own
// text; keeping stores the seen state in KeptAgainst, which silences the bar until the server's
// file changes again. The pass shares the session with the user's own work, so it stops between
// documents as soon as the session is busy or m_watchYield is set.
void DocumentManager::setWatchInterval(int milliseconds)
{
    m_watchTimer->setInterval(qMax(50, milliseconds));
    m_watchTimer->start();
}

bool DocumentManager::watchable(const TMyTab *tab) const
{
    if (!tab || !tab->IsRemote || tab->IsPicture || !tab->Editor)
        return false;
    // Only what one short command tells: a listing would cost a transfer.
    const RemoteFingerprint::Source source = tab->Server.fingerprint.source;
    if (source != RemoteFingerprint::Source::Facts && source != RemoteFingerprint::Source::SizeTime)
        return false;
    // A tab of another server is left out: its path would be asked of the wrong machine.
    return sameServer(tab);
}

void DocumentManager::watchOpenDocuments()
{
    // Without this hook the watch counts as switched on.
    if (m_hooks.watchServerFiles && !m_hooks.watchServerFiles())
        return;
    // Events can run while a fingerprint is awaited, so a new call may arrive before the last pass
    // has ended; it is dropped.
    if (m_watching)
        return;
    m_watching = true;
    m_watchYield = false;
    // Clears m_watching on every way out, including the early return in the loop; a flag left set
    // would end the watch for good.
    struct Done
    {
        bool &flag;
        ~Done() { flag = false; }
    } done{m_watching};
    for (const QPointer<TMyTab> tab : tabs()) {
        // Whatever the user starts meanwhile goes first.
        if (!sessionIdle() || m_watchYield)
            return;
        if (!watchable(tab))
            continue;
        const RemoteFingerprint now = readFingerprint(serverPathOf(tab));
        // The tab may have been closed during the wait, which the QPointer shows. An unknown
        // fingerprint proves no change, so the bar is left as it is.
        if (!tab || !now.isKnown())
            continue;
        if (now.sameAs(tab->Server.fingerprint)) {
            // The server is back at the state the tab knows, so the user's earlier choice is
            // forgotten and a later change is reported afresh.
            tab->KeptAgainst = RemoteFingerprint();
            hideChangedBar(tab);
        } else if (!(tab->KeptAgainst.isKnown() && now.sameAs(tab->KeptAgainst))) {
            showChangedBar(tab, now);
        }
    }
}

void DocumentManager::saveAfterWatch(TMyTab *tab)
{
    QPointer<TMyTab> guard = tab;
    // Stops a running pass before its next document; the save follows 20 ms later, when the tab
    // may already be gone.
    m_watchYield = true;
    QTimer::singleShot(20, this, [this, guard] {
        if (!guard)
            return;
        if (m_pages->currentWidget() != guard)
            setCurrentQuietly(guard);
        mSaveClick();
    });
}

void DocumentManager::showChangedBar(TMyTab *tab, const RemoteFingerprint &seen)
{
    TChangedBar *bar = tab->ChangedBar;
    // The bar is made once per tab and only hidden afterwards, so its signals are connected a
    // single time.
    if (!bar) {
        bar = new TChangedBar(tab);
        tab->ChangedBar = bar;
        if (auto *layout = qobject_cast<QVBoxLayout *>(tab->layout()))
            layout->insertWidget(0, bar);
        QPointer<TMyTab> guard = tab;
        connect(bar, &TChangedBar::reloadClicked, this, [this, guard] {
            if (guard)
                reloadFromServer(guard);
        });
        connect(bar, &TChangedBar::compareClicked, this, [this, guard] {
            if (guard)
                compareWithServer(guard);
        });
        connect(bar, &TChangedBar::keepMineClicked, this, [this, guard] {
            if (!guard || !guard->ChangedBar)
                return;
            // Only the bar is silenced: Server.fingerprint keeps the older state.
            guard->KeptAgainst = guard->ChangedBar->seen();
            hideChangedBar(guard);
        });
        // Asked once the editor has counted the change as undoable.
        connect(tab->Editor, &QsciScintilla::textChanged, bar, [bar, guard] {
            QTimer::singleShot(
                0, bar, [bar, guard] { bar->setReloadEnabled(guard && !guard->IsModified()); });
        });
    }
    // Logs a state once, not on every pass. isHidden is used because a bar on a background tab is
    // not visible, yet has not been hidden.
    const bool news = bar->isHidden() || !bar->seen().sameAs(seen);
    bar->showChange(seen, !tab->IsModified());
    if (news)
        m_hooks.logStatus(
            tr("%1 changed on the server (now %2).").arg(tab->FileName, seen.describe()));
}

void DocumentManager::hideChangedBar(TMyTab *tab)
{
    if (tab && tab->ChangedBar)
        tab->ChangedBar->hide();
}

bool DocumentManager::reloadFromServer(TMyTab *tab)
{
    if (!tab || !tab->IsRemote || !tab->Editor)
        return false;
    if (tab->IsModified()) {
        m_hooks.logError(tr("> %1 has unsaved changes: not reloaded.").arg(tab->FileName));
        return false;
    }
    if (!sessionIdle()) {
        m_hooks.logError(tr("> Reload of %1: the connection is busy; try again when it is done.")
                             .arg(tab->FileName));
        return false;
    }
    QPointer<TMyTab> guard = tab;
    const QByteArray path = serverPathOf(tab);
    m_hooks.setBusy(true);
    // The fingerprint before the bytes: a change in between makes the next
    // save ask rather than overwrite unseen.
    const RemoteFingerprint seen = readFingerprint(path);
    const bool ok = !connectionGone() && download(tab->localPath(), path, true);
    // Comes before the guard test, so the busy state ends even if the tab was closed meanwhile.
    m_hooks.setBusy(false);
    if (!guard)
        return false;
    if (!ok) {
        m_hooks.logError(
            tr("> Download of %1 failed: the document was not reloaded.").arg(tab->FileName));
        return false;
    }
    QFile copy(tab->localPath());
    if (copy.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = copy.readAll();
        // Hashed from the downloaded file and not from the editor, whose encoded text might differ
        // from the server's bytes.
        tab->Server.serverHash = ContentHash(bytes);
        tab->Server.serverSize = bytes.size();
    }
    // If the server gave no usable answer, the older fingerprint stays.
    if (seen.isKnown())
        tab->Server.fingerprint = seen;
    tab->LoadDocument();
    tab->MarkModified(false);
    tab->KeptAgainst = RemoteFingerprint();
    hideChangedBar(tab);
    // What a compare showed of the server is not the server's any more.
    closeServerCopy(tab);
    m_hooks.logStatus(tr("%1 reloaded from the server.").arg(tab->FileName));
    updateCommandState();
    emit documentsChanged();
    return true;
}
