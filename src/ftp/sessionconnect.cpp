// Connecting, disconnecting, aborting, the reconnect after a dropped session
// and the keep-alive.
#include "ftp/ftpsession.h"

#include "ftp/connectpanel.h"
#include "ftp/ftpclient.h"
#include "ftp/hostfield.h"
#include "ftp/serverlog.h"
#include "ftp/sessionclock.h"
#include "session/sessionstate.h"
#include "settings/runtimesettings.h"
#include "sites/currentsiteprofile.h"
#include "sites/siteconnection.h"
#include "ui/messagebox.h"
#include "ui/tmydialog.h"

#include <QAction>
#include <QComboBox>
#include <QEventLoop>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTimer>

void FtpSession::mConnectClick()
{
    // m_inConnect: a click that arrives while the QUIT of step two is awaited.
    if (m_state->isBusy() || m_state->busyState() != BusyState::NotBusy || m_inConnect)
        return;
    m_inConnect = true;
    const auto done = qScopeGuard([this] { m_inConnect = false; });
    if (otherOpen()) {
        m_hooks.other->close();
    } else if (m_state->connected() && m_state->sessionDropped()) {
        // Nothing to say QUIT to.
        m_ftp->AbortSession();
        sessionClosed();
    }
    if (m_state->connected())
        waitForQuit();

    const QString host = dxHost->currentText().trimmed();
    if (host.isEmpty()) {
        MessageBox::error(m_window, tr("Please enter a host name first!"));
        return;
    }
    if (m_hooks.other && m_hooks.other->wants(host)) {
        // Keys and the agent come first there; a password is asked only when
        // the server wants one, and nobody is anonymous.
        m_hooks.other->open(host, dxUser->text(), m_password);
        if (m_state->connected())
            addHostToHistory(dxHost->currentText());
        return;
    }
    const HostField field = SplitHostField(host);
    if (!field.valid) {
        MessageBox::error(m_window, tr("\"%1\" is not a host name. Write a host name or "
                                       "address, optionally followed by \":port\"; an IPv6 "
                                       "address with a port goes in brackets: [::1]:2121.")
                                        .arg(host));
        return;
    }
    if (dxUser->text().isEmpty() || dxUser->text() == QLatin1String("anonymous")) {
        dxUser->setText(QStringLiteral("anonymous"));
        if (m_password.isEmpty())
            m_password = anonymousPassword();
    }
    // The same login that the server refused asks again, whatever password
    // is at hand: sending it unasked would only be refused once more.
    const bool askAgain =
        m_loginRefused && host == m_refusedHost && dxUser->text() == m_refusedUser;
    if (m_password.isEmpty() || askAgain) {
        TmyDialog dialog(m_window);
        // Named, so that the user knows which password is asked for.
        dialog.Prepare(tr("Connect to server"),
                       tr("Password for %1@%2").arg(dxUser->text(), field.host));
        dialog.Edit->setEchoMode(QLineEdit::Password);
        if (askAgain) {
            dialog.Edit->setText(offeredPassword());
            dialog.Edit->selectAll();
        }
        if (dialog.exec() != QDialog::Accepted)
            return;
        m_password = dialog.Edit->text();
        m_loginRefused = false;
    }

    const QString user = dxUser->text();
    m_connectHost = host;
    m_connectUser = user;
    m_lastType = 0; // a new session starts in the server's default type
    m_systemIsWindows = false;
    // A port in the field wins over the one an opened address names.
    const quint16 namedPort = !field.port.isEmpty() ? field.port.toUShort()
                              : m_hooks.portFor     ? m_hooks.portFor(field.host)
                                                    : 0;
    // Then the profile's own port, when the field names the profile's host.
    const quint16 sitePort = SitePortFor(m_site, host, 0);
    const quint16 serverPort = namedPort ? namedPort : sitePort ? sitePort : m_settings->FtpPort;
    if (m_settings->UseProxy) {
        m_ftp->setHostName(m_settings->ProxyHost);
        m_ftp->setPort(QString::number(m_settings->ProxyPort));
        m_ftp->setUserName(user + QLatin1Char('@') + host);
    } else {
        m_ftp->setHostName(field.host);
        m_ftp->setPort(QString::number(serverPort));
        m_ftp->setUserName(user);
    }
    applyEncryption(host, field.host, serverPort, namedPort != 0 || sitePort != 0);
    m_ftp->SetPassive(SitePassiveFor(m_site, host, m_hooks.passiveMode()));
    // The profile's switch counts only when the profile is the one connected
    // to; the toolbar's own host takes the default.
    m_ftp->setListOnly(m_site && m_site->siteHost() == host && m_site->siteListOnly());
    m_ftp->setPassWord(m_password);
    m_ftp->setTimeout(m_settings->TimeoutSeconds);
    m_log->setSecret(m_password);

    m_log->Clear();
    LogStatus(tr("Connecting to: ") + m_ftp->hostName());
    if (m_site && !m_site->siteNotice().isEmpty())
        LogStatus(m_site->siteNotice());
    startConnectRequest();
}

// The connect request with the fields applied: the panel, the busy marks
// and ConnectAsync.
void FtpSession::startConnectRequest()
{
    SetBusy(true);
    m_panel->show();
    m_panel->raise();
    m_panel->startAnimation();

    m_progress.stop();
    m_state->setBusyState(BusyState::Connecting);
    const bool clientFree = !m_ftp->isBusy();
    if (!m_ftp->ConnectAsync() && !clientFree) {
        // Refused because another request runs: no completion will end the connect.
        m_panel->hide();
        m_panel->stopAnimation();
        SetBusy(false);
        m_state->setBusyState(BusyState::NotBusy);
    }
}

bool FtpSession::startQuit()
{
    // The client reports a request it accepted, and also one it ended at once
    // (not connected); only a refusal because another request runs goes
    // unreported.
    const bool completionComes = !m_ftp->isBusy();
    m_ftp->QuitAsync();
    m_quitPending = completionComes;
    return completionComes;
}

void FtpSession::waitForQuit()
{
    if (startQuit()) {
        LogStatus(tr("Waiting..."));
        // The QUIT's completion ends the wait, failed or not; the deadline
        // covers a server that never answers.
        QEventLoop loop;
        m_quitLoop = &loop;
        QTimer deadline;
        deadline.setSingleShot(true);
        connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
        deadline.start((qMax(1, m_settings->TimeoutSeconds) + 1) * 1000);
        while (m_quitPending && deadline.isActive())
            loop.exec();
        m_quitLoop = nullptr;
        m_quitPending = false;
    }
    if (m_state->connected()) {
        m_ftp->AbortSession();
        sessionClosed();
    }
    LogStatus(tr("Done !"));
}

void FtpSession::ConnectFromSite()
{
    if (!m_site)
        return;
    SuppressHostChange = true;
    dxHost->setEditText(m_site->siteHost());
    SuppressHostChange = false;
    dxUser->setText(m_site->siteUser());
    m_password = m_site->sitePassword();
    if (!dxHost->currentText().isEmpty() && !dxUser->text().isEmpty())
        mConnectClick();
}

void FtpSession::HostChange()
{
    if (!SuppressHostChange) {
        dxUser->clear();
        m_password.clear();
        const QString host = dxHost->currentText();
        for (int row = 0; m_site && row < m_site->siteCount(); ++row) {
            if (m_site->siteHostAt(row) != host)
                continue;
            m_site->showSiteAt(row);
            ConnectFromSite();
        }
    }
    SuppressHostChange = false;
}

void FtpSession::mDisconnectClick()
{
    if (otherOpen()) {
        if (m_state->busyState() != BusyState::NotBusy)
            m_hooks.other->abort();
        if (!m_hooks.closeDocuments())
            return;
        m_hooks.clearRemoteList();
        m_hooks.resetDirectoryHistory(QString());
        m_hooks.other->close();
        return;
    }
    if (m_state->connected() && m_state->busyState() != BusyState::NotBusy)
        m_ftp->AbortSession();
    // Cancel in a save question keeps the session and everything still open.
    if (!m_hooks.closeDocuments())
        return;
    m_hooks.clearRemoteList();
    m_hooks.resetDirectoryHistory(QString());
    const QString siteUser = m_site ? m_site->siteUser() : QString();
    const QString sitePassword = m_site ? m_site->sitePassword() : QString();
    if (dxUser->text() != siteUser)
        dxUser->clear();
    if (m_password != sitePassword)
        m_password.clear();
    if (m_state->connected() && m_state->sessionDropped()) {
        m_ftp->AbortSession();
        sessionClosed();
    } else if (m_state->connected() && !startQuit()) {
        // No completion will close the session.
        m_ftp->AbortSession();
        sessionClosed();
    }
}

void FtpSession::mAbortClick()
{
    if (m_hooks.abortTransfers && m_state->busyState() == BusyState::NotBusy &&
        m_hooks.abortTransfers())
        return;
    if (otherOpen() ||
        (m_hooks.other && m_state->busyState() == BusyState::Connecting && !m_ftp->isBusy())) {
        m_state->setAbortRequested(true);
        m_hooks.other->abort();
        return;
    }
    if ((m_state->connected() && m_state->busyState() == BusyState::DocumentTransfer) ||
        m_state->busyState() == BusyState::QueueRunning) {
        m_state->setAbortRequested(true);
        return;
    }
    // Only a running request reports its cut end; without one nothing would
    // bring BusyState back to 0.
    const bool requestRuns = m_ftp->isBusy();
    m_ftp->AbortSession();
    m_state->setConnected(false);
    m_state->setSessionDropped(false);
    m_state->setBusyState(requestRuns ? BusyState::Aborting : BusyState::NotBusy);
}

void FtpSession::forgetRefusedPassword()
{
    m_password.clear();
    m_ftp->setPassWord(QString());
    m_loginRefused = true;
    m_refusedHost = m_connectHost;
    m_refusedUser = m_connectUser;
}

QString FtpSession::offeredPassword() const
{
    if (!m_password.isEmpty())
        return m_password; // the one at hand: a profile's, or the anonymous one
    // The stored password stays in its profile; it is offered for correction.
    if (m_site && m_site->siteHost() == dxHost->currentText() &&
        m_site->siteUser() == dxUser->text())
        return m_site->sitePassword();
    return QString();
}

bool FtpSession::Reconnect()
{
    if (otherOpen())
        return m_hooks.other->reopen();
    // A known session only, and only between requests: a reconnect never
    // starts another one, so nothing can loop.
    if (m_reconnecting || !m_state->connected() || m_ftp->isBusy() || m_ftp->hostName().isEmpty() ||
        m_ftp->passWord().isEmpty())
        return false;
    m_reconnecting = true;
    const auto done = qScopeGuard([this] { m_reconnecting = false; });
    const QString dir = m_state->currentRemoteDir();
    const BusyState busyState = m_state->busyState();
    const bool wasBusy = m_state->isBusy();
    const auto restore = qScopeGuard([this, busyState, wasBusy] {
        m_state->setBusyState(busyState);
        SetBusy(wasBusy);
    });

    // The log stays: its last lines say why the session ended.
    LogStatus(tr("Connecting again to: ") + m_ftp->hostName());
    // A network that took no active data connection before the drop takes
    // none after it: the new login stays passive rather than wait again.
    const bool activeFailed = m_ftp->activeFailed();
    m_ftp->AbortSession(); // nothing runs; closes what the server left open
    m_ftp->SetPassive(activeFailed || SitePassiveFor(m_site, m_connectHost, m_hooks.passiveMode()));
    m_ftp->setTimeout(m_settings->TimeoutSeconds);
    SetBusy(true);
    m_state->setBusyState(BusyState::Connecting);

    QEventLoop loop;
    m_reconnectLoop = &loop;
    m_reconnectError = -1;
    QTimer deadline;
    deadline.setSingleShot(true);
    connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    // The client's own time-out ends a silent server first.
    deadline.start((qMax(1, m_settings->TimeoutSeconds) * 2 + 2) * 1000);
    m_ftp->ConnectAsync(); // its completion comes even when it fails at once
    while (m_reconnectError < 0 && deadline.isActive())
        loop.exec();
    m_reconnectLoop = nullptr;
    if (m_reconnectError < 0) {
        ++m_staleConnectDone;
        m_ftp->AbortSession();
    }

    bool ok = m_reconnectError == 0;
    if (ok && !dir.isEmpty()) {
        m_ftp->setHostDirName(dir.toUtf8());
        ok = m_ftp->ChangeDir();
    }
    if (ok && m_lastType != 0)
        ok = m_lastType == 'I' ? m_ftp->SetTypeBinary() : m_ftp->SetTypeAscii();
    if (m_reconnectError != 0) {
        if (m_reconnectError == 530)
            forgetRefusedPassword();
        m_ftp->AbortSession();
        sessionClosed(m_reconnectError == 530 ? tr("Please try again.") : tr("Connection lost !"));
        return false;
    }
    m_state->setSessionDropped(!m_ftp->isControlOpen());
    mDisconnect->setEnabled(true);
    m_hooks.updateCommandState();
    return ok && !m_state->sessionDropped();
}

void FtpSession::TimerTimer()
{
    // A dropped session waits for the user: keeping it alive here would
    // reconnect after every idle drop, without end.
    // Another protocol keeps its own session alive.
    if (!m_state->connected() || m_state->sessionDropped() || m_state->isBusy() ||
        m_ftp->isBusy() || otherOpen())
        return;
    const quint32 idleMs = quint32(qMax(0, idleSecondsNow())) * 1000;
    if (SessionTickCount() - m_state->lastActivityTick() <= idleMs)
        return;
    m_ftp->setLocalFileName(QStringLiteral("noop"));
    m_ftp->SendCommand();
    m_state->setLastActivityTick(SessionTickCount());
}

void FtpSession::EndSession()
{
    if (otherOpen()) {
        m_hooks.other->abort();
        m_hooks.other->close();
        return;
    }
    if (m_state->busyState() != BusyState::NotBusy)
        m_ftp->AbortSession();
    else if (m_state->connected())
        startQuit();
}
