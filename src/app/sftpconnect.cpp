/*
 * Logs in to SFTP servers and swaps the resulting session in behind m_files, which otherwise
 * points at the FTP session. open() gathers the login data and openWith() connects a new session,
 * which replaces m_session after the login has succeeded. A lost connection just marks the state
 * as dropped; reopen() then logs in again with m_last. ended() undoes the swap. m_opening turns
 * away a second login while one is running.
 */
#include "app/sftpconnect.h"

#include "ftp/hostfield.h"
#include "session/sessionstate.h"
#include "session/switchedsession.h"
#include "sftp/sftpremotesession.h"
#include "sftp/sftpwindowprompts.h"
#include "sites/sitepasswords.h"

#include <QScopeGuard>
#include <optional>

SftpConnect::SftpConnect(SwitchedRemoteSession *files, RemoteSession *ftpFiles, SessionState *state,
                         SftpConnectHooks hooks, QObject *parent)
    : QObject(parent)
    , m_files(files)
    , m_ftpFiles(ftpFiles)
    , m_state(state)
    , m_hooks(std::move(hooks))
{
}

SftpConnect::~SftpConnect()
{
    // The members are destroyed after this body, so m_files must let go of m_session now or it
    // would keep a dangling pointer.
    if (m_files->target() == m_session.get())
        m_files->setTarget(m_ftpFiles);
}

bool SftpConnect::wants(const QString &hostText) const
{
    const QString trimmed = hostText.trimmed();
    if (trimmed.startsWith(QLatin1String("sftp://"), Qt::CaseInsensitive))
        return true;
    return m_hooks.profileWantsSftp && m_hooks.profileWantsSftp(trimmed);
}

// Stays true for a dropped session, which remains the target until reopen() replaces it or ended()
// removes it.
bool SftpConnect::isOpen() const
{
    return m_session && m_files->target() == m_session.get();
}

void SftpConnect::open(const QString &hostText, const QString &user, const QString &password)
{
    if (m_opening)
        return;
    const HostTarget target = ReadHostTarget(hostText);
    if (!target.valid) {
        if (m_hooks.logError)
            m_hooks.logError(target.error);
        return;
    }
    const bool profile = m_hooks.isProfile && m_hooks.isProfile(hostText.trimmed());
    SftpConnectConfig config = m_defaults;
    config.host = target.host;
    config.port = target.port;
    // The port comes from the address, then from the profile, and may remain 0. The keyring and
    // the prompts read 0 as 22.
    if (!config.port && m_hooks.profilePort)
        config.port = m_hooks.profilePort(hostText.trimmed());
    // What the address names wins over the separate fields: with a user in the address, the user
    // argument is ignored.
    config.user = !target.user.isEmpty() ? target.user : user;
    config.password = target.hasPassword ? target.password : password;
    // The keyring is a last resort: no password so far, a known user, and no profile, whose
    // password is its own affair.
    if (config.password.isEmpty() && !profile && m_hooks.passwords && !config.user.isEmpty()) {
        const std::optional<QString> kept =
            m_hooks.passwords->fetchSftp(config.user, config.host, config.port ? config.port : 22);
        if (kept)
            config.password = *kept;
    }
    if (m_hooks.logStatus)
        m_hooks.logStatus(tr("Connecting to: ") + target.host);
    if (!openWith(config, !profile))
        return;
    // openWith() has returned, so its guard has already cleared the busy state when this hook
    // runs.
    if (m_hooks.loggedIn)
        m_hooks.loggedIn(!target.path.isEmpty() ? target.path : m_session->currentDir());
}

void SftpConnect::setKeepAliveInterval(int ms)
{
    m_keepAliveMs = qMax(0, ms);
    if (m_session)
        m_session->setKeepAliveInterval(m_keepAliveMs);
}

bool SftpConnect::openWith(const SftpConnectConfig &config, bool offerSave)
{
    m_opening = true;
    m_state->setAbortRequested(false);
    m_state->setBusyState(BusyState::Connecting);
    if (m_hooks.setBusy)
        m_hooks.setBusy(true);
    if (m_hooks.showConnecting)
        m_hooks.showConnecting(true);
    // Runs on both the failed and the successful return, so neither path can leave m_opening set,
    // which would block later logins.
    const auto done = qScopeGuard([this] {
        m_opening = false;
        m_state->setBusyState(BusyState::NotBusy);
        if (m_hooks.showConnecting)
            m_hooks.showConnecting(false);
        if (m_hooks.setBusy)
            m_hooks.setBusy(false);
        if (m_hooks.updateCommandState)
            m_hooks.updateCommandState();
    });

    auto session = std::make_unique<SftpRemoteSession>();
    // Connected before the login so that the login's own dialogue is logged too.
    if (m_hooks.logLine)
        connect(session.get(), &RemoteSession::dialogue, this, m_hooks.logLine);
    // Must outlive the recorder, which holds a pointer into it; hence the declaration order.
    std::optional<SftpWindowPrompts> ownPrompts;
    if (!m_prompts) {
        ownPrompts.emplace(config.host, config.port ? config.port : 22,
                           m_hooks.window ? m_hooks.window() : nullptr);
        ownPrompts->setOfferSavePassword(offerSave && m_hooks.passwords);
    }
    // What the login is told is kept for the transfers' own sessions.
    SftpAnswerRecorder recorder(m_prompts ? m_prompts : &*ownPrompts);
    const RemoteResult<void> opened = session->open(config, &recorder);
    if (!opened.ok()) {
        if (m_hooks.logError)
            m_hooks.logError(opened.error().kind == RemoteError::Kind::Aborted
                                 ? tr("The connect was cancelled.")
                                 : tr("Could not connect: %1").arg(opened.error().message));
        return false;
    }
    if (ownPrompts && ownPrompts->passwordToSave() && m_hooks.passwords)
        ownPrompts->keepPassword(
            *m_hooks.passwords,
            SitePasswords::sftpLoginKey(config.user, config.host, config.port ? config.port : 22));
    // Connected after the login, so a failed login is reported through the error above and not
    // also as a lost connection.
    connect(session.get(), &RemoteSession::connectionLost, this, &SftpConnect::onConnectionLost);
    session->setKeepAliveInterval(m_keepAliveMs);
    connect(session.get(), &RemoteSession::progress, this, [this](qint64 done, qint64 total) {
        m_transferring = true;
        if (m_hooks.transferProgress)
            m_hooks.transferProgress(done, total);
    });
    connect(session.get(), &RemoteSession::busyChanged, this, [this](bool busy) {
        // The end is reported just for operations that showed progress. The exchange clears the
        // flag, so a following operation without progress reports nothing.
        if (busy || !std::exchange(m_transferring, false))
            return;
        if (m_hooks.transferEnded)
            m_hooks.transferEnded();
    });
    // The old session (a dropped one being replaced) goes after the switch.
    std::unique_ptr<SftpRemoteSession> old = std::move(m_session);
    m_session = std::move(session);
    m_files->setTarget(m_session.get());
    old.reset();
    // A login again that asked nothing keeps what the first one was told.
    const bool sameServer =
        m_last.host == config.host && m_last.port == config.port && m_last.user == config.user;
    SftpLoginAnswers answers = recorder.answers();
    if (sameServer) {
        if (answers.hostKeyFingerprint.isEmpty())
            answers.hostKeyFingerprint = m_answers.hostKeyFingerprint;
        if (!answers.password)
            answers.password = m_answers.password;
        if (!answers.passphrase)
            answers.passphrase = m_answers.passphrase;
    }
    m_answers = answers;
    // From reopen(), config is a reference to m_last itself, so m_last must not be changed earlier
    // in this method.
    m_last = config;
    m_state->setConnected(true);
    m_state->setSessionDropped(false);
    m_state->setCurrentRemoteDir(QString::fromUtf8(m_session->currentDir()));
    if (m_hooks.logStatus)
        m_hooks.logStatus(tr("Connected to %1.").arg(m_session->serverName()));
    return true;
}

void SftpConnect::close()
{
    if (!m_session)
        return;
    m_session->close();
    ended(tr("Disconnected !"));
}

void SftpConnect::abort()
{
    if (m_session)
        m_session->abort();
}

bool SftpConnect::reopen()
{
    if (!m_session || m_opening)
        return false;
    // Taken before openWith(), which overwrites the state's folder with the one the new login
    // starts in.
    const QByteArray dir = m_state->currentRemoteDir().toUtf8();
    if (m_hooks.logStatus)
        m_hooks.logStatus(tr("Connecting again to: ") + m_last.host);
    // The folder's listing is the caller's to read; the busy state it had stays.
    const BusyState busyState = m_state->busyState();
    const bool ok = openWith(m_last, false);
    m_state->setBusyState(busyState);
    if (!ok) {
        ended(tr("Connection lost !"));
        return false;
    }
    // On this failure the new session stays open in its login folder; a false result therefore
    // does not always mean disconnected.
    if (!dir.isEmpty() && !m_session->changeDir(dir).ok())
        return false;
    m_state->setCurrentRemoteDir(QString::fromUtf8(m_session->currentDir()));
    return true;
}

void SftpConnect::onConnectionLost(const RemoteError &why)
{
    // The second test keeps repeated signals for one drop from being logged again. m_session is
    // kept, since reopen() needs it.
    if (!isOpen() || m_state->sessionDropped())
        return;
    m_state->setSessionDropped(true);
    if (m_hooks.logError)
        m_hooks.logError(why.message);
    if (m_hooks.logStatus)
        m_hooks.logStatus(tr("Connection lost ! The next command connects again."));
    if (m_hooks.updateCommandState)
        m_hooks.updateCommandState();
}

void SftpConnect::ended(const QString &statusText)
{
    // Switch first, then destroy, so that m_files does not point at a deleted session. The hooks
    // run last and find the state already disconnected.
    m_files->setTarget(m_ftpFiles);
    m_session.reset();
    m_state->setConnected(false);
    m_state->setSessionDropped(false);
    if (m_hooks.logStatus)
        m_hooks.logStatus(statusText);
    if (m_hooks.closed)
        m_hooks.closed();
    if (m_hooks.updateCommandState)
        m_hooks.updateCommandState();
}
