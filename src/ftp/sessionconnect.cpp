// Connecting, disconnecting, aborting, the reconnect after a dropped session
// and the keep-alive.
#include "ftp/ftpsession.h"

#include "ftp/connectpanel.h"
#include "ftp/ftpclient.h"
#include "ftp/serverlog.h"
#include "ftp/sessionclock.h"
#include "ftp/sessionstate.h"
#include "settings/runtimesettings.h"
#include "sites/currentsiteprofile.h"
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
    if (m_state->IsBusy || m_state->BusyState != NotBusy || m_inConnect)
        return;
    m_inConnect = true;
    const auto done = qScopeGuard([this] { m_inConnect = false; });
    if (m_state->Connected)
        waitForQuit();

    const QString host = dxHost->currentText();
    if (host.isEmpty()) {
        MessageBox::error(m_window, tr("Please enter a host name first!"));
        return;
    }
    if (dxUser->text().isEmpty() || dxUser->text() == QLatin1String("anonymous")) {
        dxUser->setText(QStringLiteral("anonymous"));
        if (m_password.isEmpty())
            m_password = anonymousPassword();
    }
    if (m_password.isEmpty()) {
        TmyDialog dialog(m_window);
        dialog.Prepare(tr("Connect to server"), tr("Password:"));
        dialog.Edit->setEchoMode(QLineEdit::Password);
        if (dialog.exec() != QDialog::Accepted)
            return;
        m_password = dialog.Edit->text();
    }

    SetBusy(true);
    const QString user = dxUser->text();
    if (m_settings->UseProxy) {
        m_ftp->setHostName(m_settings->ProxyHost);
        m_ftp->setPort(QString::number(m_settings->ProxyPort));
        m_ftp->setUserName(user + QLatin1Char('@') + host);
    } else {
        m_ftp->setHostName(host);
        m_ftp->setPort(QString::number(m_settings->FtpPort));
        m_ftp->setUserName(user);
    }
    applyEncryption(host);
    m_ftp->SetPassive(m_hooks.passiveMode());
    m_ftp->setPassWord(m_password);
    m_ftp->setTimeout(m_settings->TimeoutSeconds);
    m_log->setSecret(m_password);

    m_log->Clear();
    LogStatus(tr("Connecting to: ") + m_ftp->hostName());
    m_panel->show();
    m_panel->raise();
    m_panel->startAnimation();

    m_progress.stop();
    m_state->BusyState = Connecting;
    const bool clientFree = !m_ftp->isBusy();
    if (!m_ftp->ConnectAsync() && !clientFree) {
        // Refused because another request runs: no completion will end the connect.
        m_panel->hide();
        m_panel->stopAnimation();
        SetBusy(false);
        m_state->BusyState = NotBusy;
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
    if (m_state->Connected) {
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
    if (m_state->Connected && m_state->BusyState != NotBusy)
        m_ftp->AbortSession();
    m_hooks.closeDocuments();
    m_hooks.clearRemoteList();
    m_hooks.resetDirectoryHistory(QString());
    const QString siteUser = m_site ? m_site->siteUser() : QString();
    const QString sitePassword = m_site ? m_site->sitePassword() : QString();
    if (dxUser->text() != siteUser)
        dxUser->clear();
    if (m_password != sitePassword)
        m_password.clear();
    if (m_state->Connected && !startQuit()) {
        // No completion will close the session.
        m_ftp->AbortSession();
        sessionClosed();
    }
}

void FtpSession::mAbortClick()
{
    if ((m_state->Connected && m_state->BusyState == DocumentTransfer) ||
        m_state->BusyState == QueueRunning) {
        m_state->AbortRequested = true;
        return;
    }
    // Only a running request reports its cut end; without one nothing would
    // bring BusyState back to 0.
    const bool requestRuns = m_ftp->isBusy();
    m_ftp->AbortSession();
    m_state->Connected = false;
    m_state->BusyState = requestRuns ? Aborting : NotBusy;
}

void FtpSession::reconnectAfterDrop()
{
    m_reconnectQueued = false;
    m_state->PendingRemoteDir = m_state->CurrentRemoteDir;
    m_ftp->AbortSession();
    m_state->Connected = false;
    m_state->BusyState = NotBusy;
    // A drop in the middle of an operation (a connect refused with 421
    // among them) leaves the session closed rather than retrying in a loop.
    if (!m_dropWhileBusy)
        mConnectClick();
}

void FtpSession::TimerTimer()
{
    if (!m_state->Connected || m_state->IsBusy || m_ftp->isBusy())
        return;
    const quint32 idleMs = quint32(qMax(0, idleSecondsNow())) * 1000;
    if (SessionTickCount() - m_state->LastActivityTick <= idleMs)
        return;
    m_ftp->setLocalFileName(QStringLiteral("noop"));
    m_ftp->SendCommand();
    m_state->LastActivityTick = SessionTickCount();
}

void FtpSession::EndSession()
{
    if (m_state->BusyState != NotBusy)
        m_ftp->AbortSession();
    else if (m_state->Connected)
        startQuit();
}
