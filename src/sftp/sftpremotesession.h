#pragma once

#include "session/remotesession.h"
#include "sftpconnectconfig.h"
#include "sftpprompts.h"

#include <QThread>
#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>

class SftpWorker;

// The remote-file session over SFTP (libssh). libssh blocks, so every
// session has a worker thread of its own where all libssh calls run; a call
// posts its work there and waits in a local event loop, so that it blocks
// its caller while the caller's thread keeps handling events. Progress,
// dialogue lines and questions come back queued to the session's thread.
// abort() sets a flag the running transfer reads between blocks.
class SftpRemoteSession : public RemoteSession
{
    Q_OBJECT
public:
    explicit SftpRemoteSession(QObject *parent = nullptr);
    ~SftpRemoteSession() override;

    // Connects, checks the host key, logs in and starts SFTP in the user's
    // home folder. prompts (may be null: nothing is asked) must outlive open().
    RemoteResult<void> open(const SftpConnectConfig &config, SftpPrompts *prompts);

    QString serverName() const override { return m_serverName; }
    bool isOpen() const override { return m_open; }
    bool isBusy() const override { return m_busy; }
    RemoteFeatures features() const override;
    RemoteLineEnd lineEnd() const override { return RemoteLineEnd::Lf; }
    QByteArray currentDir() const override { return m_currentDir; }

    RemoteResult<QByteArray> changeDir(const QByteArray &path) override;
    RemoteResult<QList<RemoteEntry>> list(const QByteArray &dir) override;
    RemoteResult<RemoteStat> stat(const QByteArray &path) override;
    RemoteResult<void> makeDir(const QByteArray &path) override;
    RemoteResult<void> remove(const QByteArray &path, RemoteKind kind) override;
    RemoteResult<void> rename(const QByteArray &from, const QByteArray &to,
                              ReplaceExisting replace) override;
    RemoteResult<void> setMode(const QByteArray &path, int mode) override;
    RemoteResult<void> get(const QByteArray &remote, const QString &local,
                           const TransferHints &hints = {}) override;
    RemoteResult<void> put(const QString &local, const QByteArray &remote,
                           const TransferHints &hints = {}) override;
    void abort() override;
    void close() override;
    RemoteResult<void> setModifiedTime(const QByteArray &path, const QDateTime &utc) override;

    // After this long without an operation the worker sends a keep-alive,
    // so that NAT boxes and servers that drop idle clients keep the
    // session; 0 (the start) sends none. A connection found lost that way
    // ends the session with connectionLost.
    void setKeepAliveInterval(int ms);
    int keepAliveInterval() const { return m_keepAliveMs; }

private:
    // Runs work on the worker thread and waits for it with the caller's
    // events going on; Other at once while another call runs.
    template<typename T>
    RemoteResult<T> run(const std::function<RemoteResult<T>()> &work, bool needsOpen = true);
    void waitForWorker(const std::function<void()> &work);
    void afterOperation(const RemoteError *error);
    void restartKeepAlive();
    void sendKeepAlive();

    QThread m_thread;
    QObject *m_context = nullptr; // lives on m_thread: work is posted to it
    std::unique_ptr<SftpWorker> m_worker;
    std::atomic_bool m_abort{false};
    SftpPrompts *m_prompts = nullptr;
    QString m_serverName;
    QByteArray m_currentDir;
    bool m_open = false;
    bool m_busy = false;
    bool m_posixRename = false;
    QTimer m_keepAliveTimer;
    int m_keepAliveMs = 0;
    bool m_keepAliveRunning = false; // posted to the worker, not back yet
};
