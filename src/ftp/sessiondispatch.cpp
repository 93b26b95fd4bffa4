// The dialogue with the server as it reaches the log, and what follows each
// finished request.
#include "ftp/ftpsession.h"

#include "ftp/connectpanel.h"
#include "ftp/ftpclient.h"
#include "ftp/serverlog.h"
#include "ftp/sessionclock.h"
#include "session/sessionstate.h"
#include "sites/currentsiteprofile.h"
#include "ui/statuspanels.h"

#include <QAction>
#include <QComboBox>
#include <QEventLoop>
#include <QTimer>

void FtpSession::FTPDisplay(const QString &msg)
{
    m_log->FTPDisplay(msg);
    m_state->setLastActivityTick(SessionTickCount());
}

void FtpSession::FTPRequestDone(int rqType, int error)
{
    const auto kind = static_cast<FtpRequest>(rqType);
    if (kind == FtpRequest::Connect && m_staleConnectDone > 0) {
        --m_staleConnectDone; // of a reconnect that gave up waiting
        return;
    }
    if (kind == FtpRequest::Connect && m_reconnectLoop) {
        if (error != 0)
            writeErrorLine(error);
        m_reconnectError = error;
        m_reconnectLoop->quit();
        return;
    }
    if (kind == FtpRequest::Connect) {
        m_panel->hide();
        m_panel->stopAnimation();
        // Only a session that exists can be disconnected.
        mDisconnect->setEnabled(error == 0);
        SetBusy(false);
    }

    if (kind == FtpRequest::Connect && error == 534 && m_plainCheck) {
        // Our own stop before the login, not the server's refusal of a
        // site that demands TLS: the question says what happened.
        askPlainLogin();
        return;
    }
    if (error != 0) {
        writeErrorLine(error);
        const BusyState busyState = m_state->busyState();
        // The rooms that run documents and the queue end their own busy
        // states; a connect and an abort end here.
        if (busyState == BusyState::Connecting || busyState == BusyState::Aborting)
            m_state->setBusyState(BusyState::NotBusy);
        if (error == 530) {
            m_ftp->AbortSession();
            // A 530 to any request means the server no longer takes this
            // login: the next Connect asks instead of trying it again.
            forgetRefusedPassword();
            m_state->setConnected(false);
            m_state->setSessionDropped(false);
            mDisconnect->setEnabled(false);
            m_hooks.updateCommandState();
            LogStatus(tr("Please try again."));
        }
        if (kind == FtpRequest::Store && busyState == BusyState::DocumentTransfer) {
            // Nobody else waits for this upload: end its progress display and
            // the busy cursor it keeps up.
            StopProgress();
        }
        if (kind == FtpRequest::Quit && m_quitPending) {
            // The control connection is gone or unusable: the session is over.
            m_quitPending = false;
            m_ftp->AbortSession();
            sessionClosed();
        } else if (m_state->connected() && !m_reconnecting && kind != FtpRequest::Connect &&
                   !m_ftp->isControlOpen()) {
            // A time-out or the server closing the connection: every later
            // command would fail with "Not connected", so the next one that
            // needs the server logs in again first.
            markDropped(tr("Connection lost ! The next command connects again."));
        }
        return;
    }

    if (kind == FtpRequest::Connect)
        loginDone();
    if (kind == FtpRequest::Store || kind == FtpRequest::Retrieve)
        StopProgress();
    if (m_state->busyState() == BusyState::Aborting)
        m_state->setBusyState(BusyState::NotBusy);
    if (kind == FtpRequest::Quit) {
        m_quitPending = false;
        sessionClosed();
    }
}

void FtpSession::writeErrorLine(int error)
{
    const QString text = m_ftp->ErrorMessage();
    FTPDisplay(QStringLiteral("> ") + (text.isEmpty() ? tr("599 Error: %1").arg(error) : text));
}

void FtpSession::markDropped(const QString &why)
{
    if (m_state->sessionDropped())
        return;
    m_state->setSessionDropped(true);
    LogStatus(why);
    m_hooks.updateCommandState();
}

void FtpSession::loginDone()
{
    m_state->setConnected(true);
    m_state->setSessionDropped(false);
    m_loginRefused = false;
    m_plainCheck = false;
    m_hooks.showRemotePane();
    // A machine listing does not tell a Windows server from a UNIX one, and
    // the Auto transfer mode needs to know.
    if (m_ftp->hasFeature("MLST")) {
        QByteArray system;
        if (m_ftp->SystemName(system))
            m_systemIsWindows = system.contains("Windows") || system.contains("WINDOWS");
    }

    const QString siteHost = m_site ? m_site->siteHost() : QString();
    const QString siteDir = m_site ? m_site->siteRemoteDir() : QString();
    if (siteHost != dxHost->currentText()) {
        printDir();
        m_hooks.readListing();
    } else if (!siteDir.isEmpty() && m_state->pendingRemoteDir().isEmpty()) {
        m_hooks.changeRemoteDirectory(QString(siteDir).remove(QLatin1Char('$')));
    } else {
        printDir();
        m_hooks.readListing();
    }

    const QString localDir = m_site ? m_site->siteLocalDir() : QString();
    if (!localDir.isEmpty())
        m_hooks.showLocalFolder(localDir);

    if (!m_state->pendingRemoteDir().isEmpty()) {
        m_hooks.changeRemoteDirectory(m_state->pendingRemoteDir());
        m_state->setPendingRemoteDir(QString());
    } else {
        m_hooks.resetDirectoryHistory(m_state->currentRemoteDir());
    }

    addHostToHistory(dxHost->currentText());
    m_hooks.updateCommandState();
    reportEncryption();
    m_state->setBusyState(BusyState::NotBusy);
}

void FtpSession::printDir()
{
    // Where the login landed, from PWD's answer, for the list and its history.
    QByteArray dir;
    if (!m_ftp->PrintDir(dir))
        return;
    m_state->setCurrentRemoteDir(QString::fromUtf8(dir));
    m_hooks.loggedInAt(dir);
}

void FtpSession::sessionClosed(const QString &statusText)
{
    m_state->setConnected(false);
    m_state->setSessionDropped(false);
    m_panel->setEncrypted(false);
    m_status->setSessionSecurity(SessionSecurity::None);
    mDisconnect->setEnabled(false);
    m_hooks.updateCommandState();
    LogStatus(statusText.isEmpty() ? tr("Disconnected !") : statusText);
    m_panel->hide();
    m_panel->stopAnimation();
    if (m_quitLoop)
        m_quitLoop->quit();
}
