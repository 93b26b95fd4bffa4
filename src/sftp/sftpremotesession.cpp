/*
 * Runs blocking SFTP operations off the caller's thread. An operation goes through run(), which
 * posts a closure to m_context on m_thread, waits in a nested event loop, and lets
 * afterOperation() settle m_open and m_busy. Because events keep flowing during that wait,
 * handlers can call back into the session, and m_busy turns a second operation away. Both flags
 * belong to the session's thread; m_abort is the atomic that the worker is handed as well.
 * Keep-alives are posted to the same thread without waiting.
 */
#include "sftpremotesession.h"

#include "sftpworker.h"

#include <QEventLoop>
#include <QPointer>

SftpRemoteSession::SftpRemoteSession(QObject *parent)
    : RemoteSession(parent)
{
    // Queued signal connections must copy a RemoteError through the meta-type system.
    qRegisterMetaType<RemoteError>();
    m_thread.setObjectName(QStringLiteral("sftp"));
    // Created without a parent, since a QObject with a parent cannot move to another thread.
    // Closures invoked on it run on m_thread, and deleteLater on finished() destroys it there.
    m_context = new QObject;
    m_context->moveToThread(&m_thread);
    connect(&m_thread, &QThread::finished, m_context, &QObject::deleteLater);

    // The hooks run on the worker thread and hand their work to this one.
    SftpWorker::Hooks hooks;
    // The line is captured by value because the hook returns before the queued lambda runs.
    hooks.dialogue = [this](const QString &line) {
        QMetaObject::invokeMethod(
            this, [this, line] { Q_EMIT dialogue(line); }, Qt::QueuedConnection);
    };
    hooks.progress = [this](qint64 done, qint64 total) {
        QMetaObject::invokeMethod(
            this, [this, done, total] { Q_EMIT progress(done, total); }, Qt::QueuedConnection);
    };
    // The worker stands still until the question is answered, so capturing locals by reference
    // holds. The session's thread can answer because waitForWorker() keeps its event loop running
    // there; a plain blocking wait would deadlock. Without prompts the answer stays Cancel.
    hooks.hostKey = [this](const QString &host, const QString &type, const QString &fingerprint) {
        SftpPrompts::HostKeyAnswer answer = SftpPrompts::HostKeyAnswer::Cancel;
        QMetaObject::invokeMethod(
            this,
            [&] {
                if (m_prompts)
                    answer = m_prompts->unknownHostKey(host, type, fingerprint);
            },
            Qt::BlockingQueuedConnection);
        return answer;
    };
    // Works like hostKey; without prompts the answer is an empty optional, which is not the same
    // as an empty password.
    hooks.password = [this](const QString &who) {
        std::optional<QString> answer;
        QMetaObject::invokeMethod(
            this,
            [&] {
                if (m_prompts)
                    answer = m_prompts->password(who);
            },
            Qt::BlockingQueuedConnection);
        return answer;
    };
    hooks.passphrase = [this](const QString &key) {
        std::optional<QString> answer;
        QMetaObject::invokeMethod(
            this,
            [&] {
                if (m_prompts)
                    answer = m_prompts->passphrase(key);
            },
            Qt::BlockingQueuedConnection);
        return answer;
    };
    hooks.interactive = [this](const QString &name, const QString &instruction,
                               const QList<SftpInteractivePrompt> &prompts) {
        std::optional<QStringList> answer;
        QMetaObject::invokeMethod(
            this,
            [&] {
                if (m_prompts)
                    answer = m_prompts->keyboardInteractive(name, instruction, prompts);
            },
            Qt::BlockingQueuedConnection);
        return answer;
    };
    // The worker keeps a pointer to m_abort. That member is declared after m_worker and would be
    // destroyed before it, so the destructor resets the worker explicitly.
    m_worker = std::make_unique<SftpWorker>(std::move(hooks), &m_abort);
    m_thread.start();
    // Single shot: whatever ends an activity arms it again, so the interval counts from the last
    // activity and not from a fixed beat.
    m_keepAliveTimer.setSingleShot(true);
    connect(&m_keepAliveTimer, &QTimer::timeout, this, &SftpRemoteSession::sendKeepAlive);
}

SftpRemoteSession::~SftpRemoteSession()
{
    m_abort = true;
    // When idle, close() disconnects on the worker thread, so that the worker's own destructor,
    // which runs on this one, finds nothing left to free.
    if (!m_busy)
        close();
    // quit() takes effect once the closure in progress has returned. The wait has to come before
    // the reset, as posted closures use the worker through plain pointers.
    m_thread.quit();
    m_thread.wait();
    m_worker.reset(); // no longer used by any thread
}

RemoteFeatures SftpRemoteSession::features() const
{
    RemoteFeatures f;
    f.exactTimes = true;
    f.modes = true;
    // False until an open() has read it from the worker.
    f.renameReplaces = m_posixRename;
    return f;
}

// work and loop are captured by reference and stay valid while this frame waits in exec(). The
// quit is posted by the worker after work() returns, so a result stored by work() is complete when
// the loop ends.
void SftpRemoteSession::waitForWorker(const std::function<void()> &work)
{
    QEventLoop loop;
    QPointer<SftpRemoteSession> self(this);
    QMetaObject::invokeMethod(
        m_context,
        [&work, &loop, self] {
            work();
            // Queued behind the progress and dialogue lines the work posted.
            QMetaObject::invokeMethod(
                self, [&loop] { loop.quit(); }, Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
    loop.exec();
}

// Both flags are settled before the signals go out, so a handler of busyChanged(false) can start
// the next operation. connectionLost needs a change from open to closed: a failed login starts
// with m_open false and reports its error only through open()'s result.
void SftpRemoteSession::afterOperation(const RemoteError *error)
{
    const bool wasOpen = m_open;
    m_open = m_worker->isOpen();
    m_busy = false;
    Q_EMIT busyChanged(false);
    if (wasOpen && !m_open && error && error->kind == RemoteError::Kind::Lost)
        Q_EMIT connectionLost(*error);
    restartKeepAlive();
}

void SftpRemoteSession::setKeepAliveInterval(int ms)
{
    // A negative interval counts as 0 and switches keep-alives off.
    m_keepAliveMs = qMax(0, ms);
    restartKeepAlive();
}

void SftpRemoteSession::restartKeepAlive()
{
    // Starting a running timer begins its interval anew.
    if (m_keepAliveMs > 0 && m_open)
        m_keepAliveTimer.start(m_keepAliveMs);
    else
        m_keepAliveTimer.stop();
}

// Not a call: the caller's thread is not held, and an operation posted
// meanwhile runs on the worker after it.
void SftpRemoteSession::sendKeepAlive()
{
    // During an operation the keep-alive is skipped and not queued, and m_keepAliveRunning keeps a
    // second one from piling up behind a slow first.
    if (!m_open || m_busy || m_keepAliveRunning) {
        restartKeepAlive();
        return;
    }
    m_keepAliveRunning = true;
    QPointer<SftpRemoteSession> self(this);
    // A plain pointer will do here: the destructor waits for the thread to end before it resets
    // m_worker.
    SftpWorker *worker = m_worker.get();
    QMetaObject::invokeMethod(
        m_context,
        [self, worker] {
            const RemoteError e = worker->keepAlive();
            if (!self)
                return;
            QMetaObject::invokeMethod(
                self,
                [self, e] {
                    self->m_keepAliveRunning = false;
                    const bool wasOpen = self->m_open;
                    // An operation that started meanwhile settles the state itself.
                    if (!self->m_busy)
                        self->m_open = self->m_worker->isOpen();
                    // While an operation runs, m_open was left alone above, so this test fails and
                    // afterOperation() gets to see the change instead.
                    if (wasOpen && !self->m_open && e.kind == RemoteError::Kind::Lost)
                        Q_EMIT self->connectionLost(e);
                    if (!self->m_busy)
                        self->restartKeepAlive();
                },
                Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

template<typename T>
RemoteResult<T> SftpRemoteSession::run(const std::function<RemoteResult<T>()> &work, bool needsOpen)
{
    // Refuses instead of queueing: the caller may be a handler running inside the first call's
    // nested loop, and that call cannot finish before the handler returns.
    if (m_busy)
        return RemoteError(RemoteError::Kind::Other,
                           QStringLiteral("Another operation is running."));
    if (needsOpen && !m_open)
        return RemoteError(RemoteError::Kind::Lost, QStringLiteral("Not connected."));
    m_busy = true;
    // Drops an abort meant for an earlier operation. This must come before the work is posted, or
    // a new transfer could stop at once.
    m_abort = false;
    Q_EMIT busyChanged(true);
    std::optional<RemoteResult<T>> result;
    waitForWorker([&] { result = work(); });
    afterOperation(result->ok() ? nullptr : &result->error());
    return std::move(*result);
}

RemoteResult<void> SftpRemoteSession::open(const SftpConnectConfig &config, SftpPrompts *prompts)
{
    // Set for the length of run() only; the hooks read it on this thread while the login waits,
    // and the caller may destroy its prompts once open() returns.
    m_prompts = prompts;
    const RemoteResult<QByteArray> home =
        run<QByteArray>([this, config] { return m_worker->connect(config); }, false);
    m_prompts = nullptr;
    m_serverName = m_worker->serverName();
    m_posixRename = m_worker->posixRename();
    if (!home.ok())
        return home.error();
    m_currentDir = home.value();
    restartKeepAlive();
    return {};
}

RemoteResult<QByteArray> SftpRemoteSession::changeDir(const QByteArray &path)
{
    const RemoteResult<QByteArray> r =
        run<QByteArray>([this, path] { return m_worker->changeDir(path); });
    // Stores the path the server resolved, not the one asked for: from "/home/a", a change to ".."
    // stores "/home".
    if (r.ok())
        m_currentDir = r.value();
    return r;
}

RemoteResult<QList<RemoteEntry>> SftpRemoteSession::list(const QByteArray &dir)
{
    return run<QList<RemoteEntry>>([this, dir] { return m_worker->list(dir); });
}

RemoteResult<RemoteStat> SftpRemoteSession::stat(const QByteArray &path)
{
    return run<RemoteStat>([this, path] { return m_worker->stat(path); });
}

RemoteResult<void> SftpRemoteSession::makeDir(const QByteArray &path)
{
    return run<void>([this, path] { return m_worker->makeDir(path); });
}

RemoteResult<void> SftpRemoteSession::remove(const QByteArray &path, RemoteKind kind)
{
    return run<void>([this, path, kind] { return m_worker->remove(path, kind); });
}

RemoteResult<void> SftpRemoteSession::rename(const QByteArray &from, const QByteArray &to,
                                             ReplaceExisting replace)
{
    return run<void>([this, from, to, replace] { return m_worker->rename(from, to, replace); });
}

RemoteResult<void> SftpRemoteSession::setMode(const QByteArray &path, int mode)
{
    return run<void>([this, path, mode] { return m_worker->setMode(path, mode); });
}

RemoteResult<void> SftpRemoteSession::get(const QByteArray &remote, const QString &local,
                                          const TransferHints &hints)
{
    return run<void>([this, remote, local, hints] { return m_worker->get(remote, local, hints); });
}

RemoteResult<void> SftpRemoteSession::put(const QString &local, const QByteArray &remote,
                                          const TransferHints &hints)
{
    return run<void>([this, local, remote, hints] { return m_worker->put(local, remote, hints); });
}

void SftpRemoteSession::abort()
{
    // Without a running operation there is nothing to stop, and run() would clear the flag anyway.
    if (m_busy)
        m_abort = true;
}

void SftpRemoteSession::close()
{
    if (m_busy) {
        // From a handler of the running call: it stops, the connection with it.
        m_abort = true;
        return;
    }
    // The disconnect is posted like other work, so a keep-alive already queued on the worker
    // finishes first.
    if (m_thread.isRunning() && m_worker)
        waitForWorker([this] { m_worker->disconnect(); });
    m_open = false;
    m_keepAliveTimer.stop();
}

RemoteResult<void> SftpRemoteSession::setModifiedTime(const QByteArray &path, const QDateTime &utc)
{
    return run<void>([this, path, utc] { return m_worker->setModifiedTime(path, utc); });
}
