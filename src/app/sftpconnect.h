#pragma once

#include "sftp/sftpconnectconfig.h"
#include "sftp/sftpsessionfactory.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class RemoteSession;
class QWidget;
class SftpPrompts;
class SitePasswords;
class SftpRemoteSession;
class SwitchedRemoteSession;
struct RemoteError;
struct SessionState;

// What the SFTP connect needs of the window. Every member may stay empty.
struct SftpConnectHooks
{
    std::function<void(const QString &)> logStatus;
    std::function<void(const QString &)> logError;
    std::function<void(const QString &)> logLine; // a dialogue line: "> ", "< " or "! "
    std::function<void(bool)> setBusy;
    std::function<void(bool)> showConnecting; // the connect panel
    // Logged in: the remote pane shows `dir` (the profile's folder or the
    // address's path wins over the home folder when given).
    std::function<void(const QByteArray &dir)> loggedIn;
    std::function<void()> closed; // the session ended: list, history, command state
    std::function<void()> updateCommandState;
    // A transfer's bytes so far (the status bar's panels), and its end.
    std::function<void(qint64 done, qint64 total)> transferProgress;
    std::function<void()> transferEnded;
    std::function<bool(const QString &host)> profileWantsSftp;
    // A profile's port for host, 0 when no profile names one.
    std::function<quint16(const QString &host)> profilePort;
    // Whether the toolbar host is a profile's (its password is the profile's own).
    std::function<bool(const QString &host)> isProfile;
    std::function<QWidget *()> window;  // parent of the questions
    SitePasswords *passwords = nullptr; // the keyring, for logins without a profile
};

// The window's SFTP connections: opens an SftpRemoteSession for the host
// the toolbar names, puts it behind the rooms' session while it is open,
// and puts the FTP session back when it ends.
class SftpConnect : public QObject
{
    Q_OBJECT
public:
    SftpConnect(SwitchedRemoteSession *files, RemoteSession *ftpFiles, SessionState *state,
                SftpConnectHooks hooks, QObject *parent = nullptr);
    ~SftpConnect() override;

    // Its questions (host keys, passwords, passphrases, one-time codes);
    // not owned. Unset: the window's dialogs, made for each connect.
    void setPrompts(SftpPrompts *prompts) { m_prompts = prompts; }
    // Idle milliseconds between keep-alives of an open session; 0: none.
    void setKeepAliveInterval(int ms);
    // The files every connect reads (ssh folder, known-hosts files) and the
    // time-out; host, port, user and password are each connect's own.
    void setDefaults(const SftpConnectConfig &defaults) { m_defaults = defaults; }
    SftpConnectConfig defaults() const { return m_defaults; }

    bool wants(const QString &hostText) const;
    void open(const QString &hostText, const QString &user, const QString &password);
    bool isOpen() const;
    void close();
    void abort();
    // A dropped session logs in again and returns to the folder it showed.
    bool reopen();

    SftpRemoteSession *session() const { return m_session.get(); }
    // What the open session was opened with, and what its login was told
    // (a host key trusted once, a password typed), for more sessions to
    // the same server; in memory only.
    const SftpConnectConfig &openConfig() const { return m_last; }
    const SftpLoginAnswers &openAnswers() const { return m_answers; }

private:
    bool openWith(const SftpConnectConfig &config, bool offerSave);
    void onConnectionLost(const RemoteError &why);
    void ended(const QString &statusText);

    SwitchedRemoteSession *m_files;
    RemoteSession *m_ftpFiles;
    SessionState *m_state;
    SftpConnectHooks m_hooks;
    SftpPrompts *m_prompts = nullptr;
    SftpConnectConfig m_defaults;
    SftpConnectConfig m_last; // of the open session, for the login again
    SftpLoginAnswers m_answers;
    std::unique_ptr<SftpRemoteSession> m_session;
    bool m_opening = false;
    bool m_transferring = false; // progress came since the last operation ended
    int m_keepAliveMs = 0;
};
