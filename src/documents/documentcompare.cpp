// The compare of a document with the server's copy: "Compare with server"
// and the view the conflict question's Compare opens.
#include "documents/comparewidget.h"
#include "documents/documentmanager.h"
#include "documents/tmytab.h"
#include "documents/tsyntaxmemo.h"
#include "session/remotesession.h"
#include "session/sessionstate.h"

#include <QAction>
#include <QLayout>
#include <QTabWidget>

// Does nothing without a copy that has an editor. The tab may be null: the compare then gets a
// null editor for the user's side and only the server's text. The copy is passed as the widget's
// parent, so Qt deletes the compare together with the copy's tab.
void DocumentManager::attachCompare(TMyTab *copy, TMyTab *tab)
{
    if (!copy || !copy->Editor)
        return;
    // The copy's own editor keeps the server's text (find, print); the
    // compare shows it beside the user's.
    auto *compare = new CompareWidget(tab ? tab->Editor : nullptr, copy->Editor->text(), copy);
    compare->setParser(copy->Editor->Parser1());
    copy->layout()->addWidget(compare);
    copy->Editor->hide();
}

// Picks the name in order: the resolved link target, then the remote name, then the local file
// name converted by toRemote. An absolute name is returned as it is, and so is a relative one when
// the tab has no remote folder. Otherwise the two are joined: "/www" and "a.html" give
// "/www/a.html". The tab must not be null.
QByteArray DocumentManager::serverPathOf(const TMyTab *tab) const
{
    QByteArray name = tab->Server.linkTarget;
    if (name.isEmpty())
        name = tab->Server.remoteName.isEmpty() ? toRemote(tab->FileName) : tab->Server.remoteName;
    if (name.startsWith('/') || tab->RemoteFolder.isEmpty())
        return name;
    QByteArray folder = toRemote(tab->RemoteFolder);
    // Adds the slash only when it is missing, so "/www" and "/www/" lead to the same path.
    if (!folder.endsWith('/'))
        folder += '/';
    return folder + name;
}

// The state and the session each keep a busy flag of their own, and an upload or transfer of this
// manager counts as well; one of them is enough to make this false.
bool DocumentManager::sessionIdle() const
{
    return m_state->connected() && !connectionGone() &&
           m_state->busyState() == BusyState::NotBusy && !m_state->isBusy() &&
           !m_session->isBusy() && !m_upload.active && !m_inTransfer;
}

// A tab with no recorded host passes as a match. Otherwise the host is compared without regard to
// case, while port and user must be equal.
bool DocumentManager::sameServer(const TMyTab *tab) const
{
    const RemoteDocumentState &s = tab->Server;
    const Peer now = peer();
    return s.host.isEmpty() || (s.host.compare(now.host, Qt::CaseInsensitive) == 0 &&
                                s.port == now.port && s.user == now.user);
}

void DocumentManager::refreshCompareCommand()
{
    QAction *compare = action(QStringLiteral("mCompareServer"));
    if (!compare)
        return;
    const TMyTab *tab = activeTab();
    // Tests only the tab and the connection. A busy session or a different server leaves the
    // command enabled, and compareWithServer logs the reason when it is chosen.
    compare->setEnabled(tab && tab->IsRemote && !tab->IsPicture && tab->Editor &&
                        m_state->connected());
}

void DocumentManager::mCompareServerClick()
{
    compareWithServer(activeTab());
}

bool DocumentManager::compareWithServer(TMyTab *tab)
{
    if (!tab || !tab->IsRemote || tab->IsPicture || !tab->Editor)
        return false;
    // After an idle drop the compare logs in again first, as an open does.
    if (m_state->connected() && connectionGone() && m_hooks.reconnect)
        m_hooks.reconnect();
    // Tested again after the reconnect above, because that hook may be unset or the login may
    // fail.
    if (!m_state->connected() || connectionGone()) {
        m_hooks.logError(tr("> Compare with server: not connected."));
        return false;
    }
    if (!sameServer(tab)) {
        m_hooks.logError(tr("> Compare with server: %1 belongs to %2, not to this session.")
                             .arg(tab->FileName, tab->Server.host));
        return false;
    }
    if (!sessionIdle()) {
        m_hooks.logError(tr("> Compare with server: the connection is busy; try again when it "
                            "is done."));
        return false;
    }
    Upload job = uploadFor(tab, tab->localPath());
    // Replaces the name from uploadFor with the full server path, so for a link the copy is read
    // from its target.
    job.hostName = serverPathOf(tab);
    m_hooks.setBusy(true);
    openServerCopy(job);
    m_hooks.setBusy(false);
    updateCommandState();
    // The result is read from the tab: true means that it holds a server copy once openServerCopy
    // has returned.
    return !tab->ServerCopy.isNull();
}
