#pragma once

#include "session/remotesession.h"
#include "sftpconnectconfig.h"
#include "sftpprompts.h"

#include <libssh/callbacks.h>
#include <libssh/libssh.h>
#include <libssh/sftp.h>

#include <atomic>
#include <functional>
#include <memory>

class SftpRawChannel;

// The libssh side of an SFTP session: every call blocks on the network and
// runs on the session's worker thread only. What it reports on the way
// (dialogue lines, progress, questions) goes through the hooks, which the
// session makes post to its own thread.
class SftpWorker
{
public:
    struct Hooks
    {
        std::function<void(const QString &)> dialogue;
        std::function<void(qint64, qint64)> progress;
        // These wait for the answer from the session's thread.
        std::function<SftpPrompts::HostKeyAnswer(const QString &, const QString &, const QString &)>
            hostKey;
        std::function<std::optional<QString>(const QString &)> password;
        std::function<std::optional<QString>(const QString &)> passphrase;
        std::function<std::optional<QStringList>(const QString &, const QString &,
                                                 const QList<SftpInteractivePrompt> &)>
            interactive;
    };

    SftpWorker(Hooks hooks, const std::atomic_bool *abortFlag);
    ~SftpWorker();
    SftpWorker(const SftpWorker &) = delete;
    SftpWorker &operator=(const SftpWorker &) = delete;

    // Connects, checks the host key, authenticates, starts SFTP; the home folder.
    RemoteResult<QByteArray> connect(const SftpConnectConfig &config);
    void disconnect();
    bool isOpen() const { return m_sftp != nullptr; }
    QString serverName() const { return m_serverName; }
    bool posixRename() const { return m_posixRename; }

    RemoteResult<QByteArray> changeDir(const QByteArray &path);
    RemoteResult<QList<RemoteEntry>> list(const QByteArray &dir);
    RemoteResult<RemoteStat> stat(const QByteArray &path);
    RemoteResult<void> makeDir(const QByteArray &path);
    RemoteResult<void> remove(const QByteArray &path, RemoteKind kind);
    RemoteResult<void> rename(const QByteArray &from, const QByteArray &to,
                              ReplaceExisting replace);
    RemoteResult<void> setMode(const QByteArray &path, int mode);
    RemoteResult<void> get(const QByteArray &remote, const QString &local,
                           const TransferHints &hints);
    RemoteResult<void> put(const QString &local, const QByteArray &remote,
                           const TransferHints &hints);
    // While idle: an SSH_MSG_IGNORE to the server and whatever it sent in
    // the meantime read (its own keep-alive requests are answered then). An
    // error of kind Lost, with the session closed, when the connection is gone.
    RemoteError keepAlive();
    // setstat with the modification time (the access time set to now).
    RemoteResult<void> setModifiedTime(const QByteArray &path, const QDateTime &utc);

private:
    RemoteError checkHostKey(const SftpConnectConfig &config);
    QString knownKeysOf(const SftpConnectConfig &config, int keyType) const;
    RemoteError authenticate(const SftpConnectConfig &config);
    bool tryInteractive(const QString &password);
    QByteArray absolute(const QByteArray &path) const;
    // The last failure: the SFTP status as a kind, the server's words, and
    // Lost (with the session closed) when the connection went away.
    RemoteError failure(const QByteArray &path);
    RemoteError sshFailure(const QString &what);
    RemoteError abortedError() const;
    bool exists(const QByteArray &path);
    QByteArray readLink(const QByteArray &path);
    // The second channel, opened at its first use; null where the server refuses it.
    SftpRawChannel *rawChannel();
    void note(const QString &line) const; // "! "
    void sent(const QString &line) const; // "> "
    void reportProgress(qint64 done, qint64 total, bool last);
    void keepServerTime(const QString &local, const QDateTime &utc);

    Hooks m_hooks;
    ssh_callbacks_struct m_callbacks = {};
    const std::atomic_bool *m_abort;
    ssh_session m_ssh = nullptr;
    sftp_session m_sftp = nullptr;
    QByteArray m_currentDir;
    QString m_serverName;
    bool m_posixRename = false;
    std::unique_ptr<SftpRawChannel> m_raw;
    bool m_rawRefused = false;
    qint64 m_lastProgress = -1; // ms of the transfer clock at the last report
};
