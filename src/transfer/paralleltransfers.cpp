#include "transfer/paralleltransfers.h"

#include "session/sessionfactory.h"

#include <QEventLoop>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QThread>

#include <atomic>
#include <optional>

namespace {

// Progress of one file goes to the window at most this often.
constexpr qint64 ProgressIntervalMs = 100;
// The rate is taken over this much of the recent past.
constexpr qint64 RateWindowMs = 3000;

} // namespace

// What the workers take their jobs from; guarded by its mutex.
struct ParallelTransfers::Shared
{
    QMutex mutex;
    QList<TransferJob> pending;
    QHash<int, bool> folderMade;   // MakeDir jobs finished: made (or there) or not
    QHash<int, QString> folderWhy; // why one was not made
    QList<Worker *> waiting;       // workers with nothing to start until a folder is made
    std::atomic_bool aborted{false};

    enum class Next : quint8 { Job, Wait, Done };
    // The next job that may start; Wait while every job left waits for a
    // folder (the worker is woken when one is made). A job whose folder
    // failed comes back with refusedBy set and is not to be run.
    Next take(Worker *worker, TransferJob *job, std::optional<RemoteError> *refusedBy,
              bool *anotherFollows);
    void folderEnded(int id, bool made, const QString &why);
    void wakeAll();
};

// One session and the thread it lives on.
class ParallelTransfers::Worker : public QObject
{
public:
    Worker(ParallelTransfers *owner, std::shared_ptr<Shared> shared, SessionFactory *factory,
           int number)
        : m_owner(owner)
        , m_shared(std::move(shared))
        , m_factory(factory)
        , m_number(number)
    {
    }

    void run();
    void wake()
    {
        if (m_wait)
            m_wait->quit();
    }
    void abortNow()
    {
        if (m_session)
            m_session->abort();
        wake();
    }

private:
    RemoteResult<void> perform(const TransferJob &job);
    void removeHalfUpload(const QByteArray &remote);
    // Runs f on the owner's thread, unless a later run has begun there.
    template<typename F> void toOwner(F f)
    {
        QMetaObject::invokeMethod(
            m_owner,
            [owner = m_owner, run = m_shared.get(), f = std::move(f)] {
                if (owner->m_shared.get() == run)
                    f();
            },
            Qt::QueuedConnection);
    }

    ParallelTransfers *m_owner;
    std::shared_ptr<Shared> m_shared;
    SessionFactory *m_factory;
    int m_number;
    std::unique_ptr<RemoteSession> m_session;
    QEventLoop *m_wait = nullptr;
    int m_jobId = 0;
    QElapsedTimer m_lastProgress;
};

ParallelTransfers::Shared::Next
ParallelTransfers::Shared::take(Worker *worker, TransferJob *job,
                                std::optional<RemoteError> *refusedBy, bool *anotherFollows)
{
    QMutexLocker lock(&mutex);
    waiting.removeAll(worker);
    if (aborted)
        return Next::Done;
    for (qsizetype i = 0; i < pending.size(); ++i) {
        const int after = pending.at(i).after;
        if (after != 0) {
            const auto made = folderMade.constFind(after);
            if (made == folderMade.constEnd())
                continue; // its folder is still to be made
            if (!*made) {
                *refusedBy = RemoteError(RemoteError::Kind::Other,
                                         ParallelTransfers::tr("The folder was not made: %1")
                                             .arg(folderWhy.value(after)));
            }
        }
        *job = pending.takeAt(i);
        const TransferJob &out = *job;
        // The session may prepare the next transfer while this one ends,
        // where the next in line is of the same kind and type.
        *anotherFollows = false;
        if (out.kind != TransferJob::Kind::MakeDir) {
            for (const TransferJob &next : std::as_const(pending)) {
                if (next.after != 0 && !folderMade.contains(next.after))
                    continue;
                *anotherFollows = next.kind == out.kind && next.hints.content == out.hints.content;
                break;
            }
        }
        return Next::Job;
    }
    if (pending.isEmpty())
        return Next::Done;
    waiting.append(worker);
    return Next::Wait;
}

void ParallelTransfers::Shared::folderEnded(int id, bool made, const QString &why)
{
    {
        QMutexLocker lock(&mutex);
        folderMade.insert(id, made);
        if (!made)
            folderWhy.insert(id, why);
    }
    wakeAll();
}

void ParallelTransfers::Shared::wakeAll()
{
    QList<Worker *> sleepers;
    {
        QMutexLocker lock(&mutex);
        sleepers.swap(waiting);
    }
    for (Worker *w : std::as_const(sleepers))
        QMetaObject::invokeMethod(
            w, [w] { w->wake(); }, Qt::QueuedConnection);
}

void ParallelTransfers::Worker::run()
{
    RemoteResult<std::unique_ptr<RemoteSession>> opened = m_factory->openAnother();
    if (!opened.ok()) {
        const RemoteError error = opened.error();
        const int number = m_number;
        toOwner([owner = m_owner, number, error] { owner->onOpenFailed(number, error); });
        // The thread's own event loop ends; nothing else of it runs.
        QThread::currentThread()->quit();
        return;
    }
    m_session = std::move(opened.value());
    {
        const int number = m_number;
        toOwner([owner = m_owner, number] { owner->onOpened(number); });
    }
    connect(m_session.get(), &RemoteSession::progress, this, [this](qint64 done, qint64 total) {
        if (m_lastProgress.isValid() && m_lastProgress.elapsed() < ProgressIntervalMs &&
            done != total)
            return;
        m_lastProgress.start();
        const int id = m_jobId;
        toOwner([owner = m_owner, id, done, total] { owner->onJobProgress(id, done, total); });
    });
    connect(m_session.get(), &RemoteSession::dialogue, this, [this](const QString &line) {
        const int number = m_number;
        toOwner([owner = m_owner, number, line] { Q_EMIT owner->dialogue(number, line); });
    });

    while (!m_shared->aborted) {
        std::optional<RemoteError> refused;
        bool follows = false;
        TransferJob job;
        const Shared::Next next = m_shared->take(this, &job, &refused, &follows);
        if (next == Shared::Next::Done)
            break;
        if (next == Shared::Next::Wait) {
            QEventLoop wait;
            m_wait = &wait;
            wait.exec();
            m_wait = nullptr;
            continue;
        }
        const int id = job.id;
        RemoteResult<void> result;
        if (refused) {
            result = *refused;
        } else {
            m_jobId = id;
            m_lastProgress.invalidate();
            const int number = m_number;
            toOwner([owner = m_owner, id, number] { owner->onJobStarted(id, number); });
            job.hints.anotherFollows = follows;
            result = perform(job);
        }
        // Told before the jobs it lets start are taken, so the owner hears
        // of the folder before any of its files.
        toOwner([owner = m_owner, id, result] { owner->onJobFinished(id, result); });
        if (job.kind == TransferJob::Kind::MakeDir)
            m_shared->folderEnded(id, result.ok(),
                                  result.ok() ? QString() : result.error().message);
        if (!m_session->isOpen())
            break; // lost: the others go on
    }
    if (m_session->isOpen())
        m_session->close();
    m_session.reset();
    const int number = m_number;
    toOwner([owner = m_owner, number] { owner->onWorkerEnded(number); });
    QThread::currentThread()->quit();
}

void ParallelTransfers::Worker::removeHalfUpload(const QByteArray &remote)
{
    // What arrived of a file cut in the middle must not pass for the file.
    if (m_session->isOpen()) {
        m_session->remove(remote, RemoteKind::file);
        return;
    }
    // The abort closed the connection (FTP cannot take back a command
    // waiting for its answer): a session of its own removes the part.
    RemoteResult<std::unique_ptr<RemoteSession>> another = m_factory->openAnother();
    if (!another.ok())
        return;
    another.value()->remove(remote, RemoteKind::file);
    another.value()->close();
}

RemoteResult<void> ParallelTransfers::Worker::perform(const TransferJob &job)
{
    switch (job.kind) {
    case TransferJob::Kind::Get:
        return m_session->get(job.remote, job.local, job.hints);
    case TransferJob::Kind::Put: {
        const RemoteResult<void> result = m_session->put(job.local, job.remote, job.hints);
        if (!result.ok() && result.error().kind == RemoteError::Kind::Aborted)
            removeHalfUpload(job.remote);
        return result;
    }
    case TransferJob::Kind::MakeDir: {
        const RemoteResult<void> made = m_session->makeDir(job.remote);
        if (made.ok())
            return made;
        // Made already (by an earlier run, or another program).
        const RemoteResult<RemoteStat> there = m_session->stat(job.remote);
        if (there.ok() && there.value().kind == RemoteKind::folder)
            return {};
        return made;
    }
    }
    return {};
}

ParallelTransfers::ParallelTransfers(SessionFactory *factory, QObject *parent)
    : QObject(parent)
    , m_factory(factory)
{
    m_totalTimer.setInterval(250);
    connect(&m_totalTimer, &QTimer::timeout, this, &ParallelTransfers::emitTotal);
}

ParallelTransfers::~ParallelTransfers()
{
    abort();
    m_retiring.append(m_workers);
    m_workers.clear();
    reapWorkers(true);
}

void ParallelTransfers::setFactory(SessionFactory *factory)
{
    m_factory = factory;
}

void ParallelTransfers::setSessions(int count)
{
    m_sessions = qBound(MinSessions, count, MaxSessions);
}

bool ParallelTransfers::isRunning() const
{
    return m_running;
}

void ParallelTransfers::add(const QList<TransferJob> &jobs)
{
    if (jobs.isEmpty())
        return;
    if (!m_running) {
        // The last run's workers may still be saying goodbye to the server.
        m_retiring.append(m_workers);
        m_workers.clear();
        reapWorkers(false);
        m_shared = std::make_shared<Shared>();
        m_running = true;
        m_started = m_opened = m_openFailed = m_limit = 0;
        m_firstOpenError = RemoteError();
        m_jobsTotal = m_jobsDone = 0;
        m_bytesTotal = m_bytesFinished = 0;
        m_runningBytes.clear();
        m_sizes.clear();
        m_samples.clear();
        m_clock.start();
        m_totalTimer.start();
    }
    {
        QMutexLocker lock(&m_shared->mutex);
        m_shared->pending.append(jobs);
    }
    for (const TransferJob &job : jobs) {
        ++m_jobsTotal;
        if (job.kind != TransferJob::Kind::MakeDir && job.hints.size > 0) {
            m_sizes.insert(job.id, job.hints.size);
            m_bytesTotal += job.hints.size;
        }
    }
    if (!m_factory) {
        failPending(RemoteError(RemoteError::Kind::Lost, tr("Not connected")));
        return;
    }
    startWorkers();
    m_shared->wakeAll();
}

void ParallelTransfers::startWorkers()
{
    int alive = 0;
    for (const WorkerSlot &slot : std::as_const(m_workers))
        alive += slot.ended ? 0 : 1;
    int wanted = m_limit > 0 ? m_limit : m_sessions;
    {
        QMutexLocker lock(&m_shared->mutex);
        // No more sessions than there are jobs to share.
        wanted = int(qMin<qsizetype>(wanted, m_shared->pending.size() + alive));
    }
    // Once refused, the run asks for no more sessions than it got.
    if (m_openFailed > 0)
        wanted = qMin(wanted, alive);
    while (alive < wanted) {
        ++m_started;
        auto *thread = new QThread;
        thread->setObjectName(QStringLiteral("transfer %1").arg(m_started));
        auto *worker = new Worker(this, m_shared, m_factory, m_started);
        worker->moveToThread(thread);
        m_workers.append(WorkerSlot{thread, worker, m_started, false});
        thread->start();
        QMetaObject::invokeMethod(
            worker, [worker] { worker->run(); }, Qt::QueuedConnection);
        ++alive;
    }
}

void ParallelTransfers::onOpened(int)
{
    ++m_opened;
    if (m_openFailed > 0 && m_opened + m_openFailed == m_started) {
        m_limit = m_opened;
        Q_EMIT note(
            tr("%1 refused more than %n session(s); the transfers go on over them: %2", nullptr,
               m_opened)
                .arg(m_factory ? m_factory->serverName() : QString(), m_firstOpenError.message));
    }
}

void ParallelTransfers::onOpenFailed(int worker, const RemoteError &error)
{
    if (m_openFailed == 0)
        m_firstOpenError = error;
    ++m_openFailed;
    markEnded(worker);
    if (m_opened + m_openFailed < m_started)
        return;
    if (m_opened == 0) {
        // Not one session: nothing can go.
        failPending(m_firstOpenError);
        return;
    }
    m_limit = m_opened;
    Q_EMIT note(
        tr("%1 refused more than %n session(s); the transfers go on over them: %2", nullptr,
           m_opened)
            .arg(m_factory ? m_factory->serverName() : QString(), m_firstOpenError.message));
}

void ParallelTransfers::markEnded(int worker)
{
    for (WorkerSlot &slot : m_workers) {
        if (slot.number == worker)
            slot.ended = true;
    }
}

void ParallelTransfers::onJobStarted(int id, int worker)
{
    m_runningBytes.insert(id, 0);
    Q_EMIT jobStarted(id, worker);
}

void ParallelTransfers::onJobProgress(int id, qint64 done, qint64 total)
{
    if (!m_runningBytes.contains(id))
        return;
    m_runningBytes.insert(id, done);
    if (total > 0 && !m_sizes.contains(id)) {
        m_sizes.insert(id, total);
        m_bytesTotal += total;
    }
    Q_EMIT jobProgress(id, done, total);
}

void ParallelTransfers::onJobFinished(int id, const RemoteResult<void> &result)
{
    m_runningBytes.remove(id);
    if (result.ok())
        m_bytesFinished += m_sizes.value(id);
    ++m_jobsDone;
    Q_EMIT jobFinished(id, result);
    if (m_running && m_jobsDone >= m_jobsTotal)
        finishRun();
}

void ParallelTransfers::onWorkerEnded(int worker)
{
    markEnded(worker);
    if (!m_running)
        return;
    // A worker gone (its session lost) while jobs wait: they need one.
    int alive = 0;
    for (const WorkerSlot &slot : std::as_const(m_workers))
        alive += slot.ended ? 0 : 1;
    if (alive == 0) {
        QMutexLocker lock(&m_shared->mutex);
        if (m_shared->pending.isEmpty())
            return;
        lock.unlock();
        failPending(RemoteError(RemoteError::Kind::Lost, tr("Every transfer session was lost.")));
    }
}

void ParallelTransfers::failPending(const RemoteError &error)
{
    QList<TransferJob> left;
    {
        QMutexLocker lock(&m_shared->mutex);
        left.swap(m_shared->pending);
    }
    for (const TransferJob &job : std::as_const(left))
        onJobFinished(job.id, error);
}

void ParallelTransfers::abort()
{
    if (!m_running || !m_shared)
        return;
    m_shared->aborted = true;
    failPending(RemoteError(RemoteError::Kind::Aborted, tr("Aborted")));
    for (const WorkerSlot &slot : std::as_const(m_workers)) {
        if (slot.ended)
            continue;
        Worker *w = slot.worker;
        QMetaObject::invokeMethod(
            w, [w] { w->abortNow(); }, Qt::QueuedConnection);
    }
}

void ParallelTransfers::emitTotal()
{
    qint64 done = m_bytesFinished;
    for (qint64 bytes : std::as_const(m_runningBytes))
        done += bytes;
    const qint64 now = m_clock.elapsed();
    m_samples.append({now, done});
    while (m_samples.size() > 2 && m_samples.first().first < now - RateWindowMs)
        m_samples.removeFirst();
    qint64 rate = 0;
    const qint64 span = now - m_samples.first().first;
    if (span > 0)
        rate = (done - m_samples.first().second) * 1000 / span;
    Q_EMIT totalProgress(done, qMax(done, m_bytesTotal), m_jobsDone, m_jobsTotal, rate);
}

void ParallelTransfers::finishRun()
{
    emitTotal();
    m_totalTimer.stop();
    m_running = false;
    m_shared->wakeAll(); // the waiting workers end
    Q_EMIT allDone();
}

void ParallelTransfers::reapWorkers(bool wait)
{
    // Each worker ends its thread itself once its session is closed; a
    // quit() from here would end the session's own waits as well.
    for (qsizetype i = m_retiring.size() - 1; i >= 0; --i) {
        WorkerSlot &slot = m_retiring[i];
        if (!wait && !slot.thread->isFinished())
            continue;
        slot.thread->wait();
        delete slot.worker;
        delete slot.thread;
        m_retiring.removeAt(i);
    }
}
