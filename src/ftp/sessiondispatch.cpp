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
    const DialogueLine line = m_log->FTPDisplay(msg);
    // Commands only: the program's own lines ("> 999...", "> 550 ...") start
    // with digits. The 257 answer to MKD (or RMD, on some servers) names that
    // folder, not where the session stands.
    if (msg.startsWith(QLatin1String("> ")) && msg.size() > 2 && msg.at(2).isLetter()) {
        const QString verb = msg.mid(2).section(QLatin1Char(' '), 0, 0).toUpper();
        m_answerNamesOtherFolder = verb == QLatin1String("MKD") || verb == QLatin1String("XMKD") ||
                                   verb == QLatin1String("RMD") || verb == QLatin1String("XRMD");
    }
    if (line.setsRemoteDir && !m_answerNamesOtherFolder) {
        m_state->CurrentRemoteDir = line.remoteDir;
        m_hooks.syncDirectoryHistory(line.remoteDir);
    }
    if (msg.startsWith(QLatin1String("< 215 ")))
        m_systemIsWindows = msg.contains(QLatin1String("Windows"), Qt::CaseInsensitive);
    if (line.sessionDropped && m_state->Connected && !m_reconnecting) {
        // The client has closed the connection already; a 421 to a connect
        // in progress is that connect's own failure.
        markDropped(tr("The server ended the session. The next command connects again."));
    }
    m_state->LastActivityTick = SessionTickCount();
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
        const quint8 busyState = m_state->BusyState;
        // A queue run goes on after a file that failed; it ends its own state.
        if (busyState != QueueRunning)
            m_state->BusyState = NotBusy;
        if (error == 530) {
            m_ftp->AbortSession();
            // A 530 to any request means the server no longer takes this
            // login: the next Connect asks instead of trying it again.
            forgetRefusedPassword();
            m_state->Connected = false;
            m_state->SessionDropped = false;
            mDisconnect->setEnabled(false);
            m_hooks.updateCommandState();
            LogStatus(tr("Please try again."));
        }
        if (kind == FtpRequest::Store && busyState == DocumentTransfer) {
            // Nobody else waits for this upload: end its progress display and
            // the busy cursor it keeps up.
            StopProgress();
        }
        if (kind == FtpRequest::Quit && m_quitPending) {
            // The control connection is gone or unusable: the session is over.
            m_quitPending = false;
            m_ftp->AbortSession();
            sessionClosed();
        } else if (m_state->Connected && !m_reconnecting && kind != FtpRequest::Connect &&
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
    if (kind == FtpRequest::Store && m_state->BusyState == DocumentTransfer) {
        RestoreStatusText();
        if (!m_state->PendingRemoteDir.isEmpty()) {
            m_ftp->setHostDirName(m_state->PendingRemoteDir.toUtf8());
            m_ftp->ChangeDir();
            m_state->PendingRemoteDir.clear();
        } else {
            m_hooks.readListing();
        }
        m_state->BusyState = NotBusy;
        SetBusy(false);
    }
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
    if (m_state->SessionDropped)
        return;
    m_state->SessionDropped = true;
    LogStatus(why);
    m_hooks.updateCommandState();
}

void FtpSession::loginDone()
{
    m_state->Connected = true;
    m_state->SessionDropped = false;
    m_loginRefused = false;
    m_plainCheck = false;
    m_hooks.showRemotePane();
    // A machine listing does not tell a Windows server from a UNIX one, and
    // the Auto transfer mode needs to know.
    if (m_ftp->hasFeature("MLST")) {
        m_ftp->setLocalFileName(QStringLiteral("SYST"));
        m_ftp->SendCommand();
    }

    const QString siteHost = m_site ? m_site->siteHost() : QString();
    const QString siteDir = m_site ? m_site->siteRemoteDir() : QString();
    if (siteHost != dxHost->currentText()) {
        m_ftp->PrintDir();
        m_hooks.readListing();
    } else if (!siteDir.isEmpty() && m_state->PendingRemoteDir.isEmpty()) {
        m_hooks.changeRemoteDirectory(QString(siteDir).remove(QLatin1Char('$')));
    } else {
        m_ftp->PrintDir();
        m_hooks.readListing();
    }

    const QString localDir = m_site ? m_site->siteLocalDir() : QString();
    if (!localDir.isEmpty())
        m_hooks.showLocalFolder(localDir);

    if (!m_state->PendingRemoteDir.isEmpty()) {
        m_hooks.changeRemoteDirectory(m_state->PendingRemoteDir);
        m_state->PendingRemoteDir.clear();
    } else {
        m_hooks.resetDirectoryHistory(m_state->CurrentRemoteDir);
    }

    addHostToHistory(dxHost->currentText());
    m_hooks.updateCommandState();
    reportEncryption();
    m_state->BusyState = NotBusy;
}

void FtpSession::sessionClosed(const QString &statusText)
{
    m_state->Connected = false;
    m_state->SessionDropped = false;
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
