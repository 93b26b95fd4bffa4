#include "transfer/paralleltransfers.h"

#include "session/sessionfactory.h"

#include <QEventLoop>
#include <QMutex>
#include <QMutexLocker>
#include <QThread>

#include <atomic>
#include <optional>

namespace {

// Progress of one file goes to the owner at most this often.
constexpr qint64 ProgressIntervalMs = 100;
// The rate is taken over this much of the recent past.
constexpr qint64 RateWindowMs = 3000;

} // namespace

// What the workers take their jobs from; guarded by its mutex.
struct ParallelTransfers::Shared
{
    enum class Next : quint8 {
        Job,  // *job is to be done (or, with refusedBy set, failed at once)
        Wait, // every job left waits for a folder: woken when one is made
        Idle, // nothing left: woken by the next jobs
    };

    QMutex mutex;
    QList<TransferJob> pending;
    QHash<int, bool> folderMade;   // MakeDir jobs finished: made (or there) or not
    QHash<int, QString> folderWhy; // why one was not made
    QList<Worker *> waiting;       // workers in Wait or Idle
    std::atomic_bool aborted{false};

    Next take(Worker *worker, TransferJob *job, std::optional<RemoteError> *refusedBy);
    // The next ready job when the session may prepare it while `job` ends
    // (same kind and type): taken for that worker, which does it next.
    std::optional<TransferJob> claimFollower(const TransferJob &job);
    void putBack(const TransferJob &job);
    void folderEnded(int id, bool made, const QString &why);
    void wakeAll();
    void leave(Worker *worker);
};

// One session and the thread it lives on.
class ParallelTransfers::Worker : public QObject
{
public:
    Worker(ParallelTransfers *owner, std::shared_ptr<Shared> shared,
           std::shared_ptr<SessionFactory> factory, int number, int lingerMs)
        : m_owner(owner)
        , m_shared(std::move(shared))
        , m_factory(std::move(factory))
        , m_number(number)
        , m_lingerMs(lingerMs)
    {
    }

    int number() const { return m_number; }
    void run();
    void wake()
    {
        m_woken = true;
        if (m_wait)
            m_wait->quit();
    }
    void abortNow()
    {
        if (m_session)
            m_session->abort();
    }
    // quick: the connection is dropped without a goodbye, so that nothing
    // waits for the server's answer (the program ends).
    void retire(bool quick)
    {
        m_retire = true;
        m_quick = m_quick || quick;
        wake();
    }

private:
    bool waitForWork(bool idle);
    RemoteResult<void> perform(const TransferJob &job);
    void removeHalfUpload(const QByteArray &remote);
    void giveBackNext();
    void connectSession();
    template<typename F> void toOwner(F f)
    {
        QMetaObject::invokeMethod(m_owner, std::move(f), Qt::QueuedConnection);
    }

    ParallelTransfers *m_owner;
    std::shared_ptr<Shared> m_shared;
    std::shared_ptr<SessionFactory> m_factory;
    int m_number;
    int m_lingerMs;
    std::unique_ptr<RemoteSession> m_session;
    QEventLoop *m_wait = nullptr;
    bool m_woken = false;
    bool m_retire = false;
    bool m_quick = false;
    int m_jobId = 0;
    QElapsedTimer m_lastProgress;
    // The job this session prepares while the one under way ends.
    std::optional<TransferJob> m_next;
};

ParallelTransfers::Shared::Next
ParallelTransfers::Shared::take(Worker *worker, TransferJob *job,
                                std::optional<RemoteError> *refusedBy)
{
    QMutexLocker lock(&mutex);
    waiting.removeAll(worker);
    if (aborted) {
        waiting.append(worker);
        return Next::Idle;
    }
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
        return Next::Job;
    }
    waiting.append(worker);
    return pending.isEmpty() ? Next::Idle : Next::Wait;
}

std::optional<TransferJob> ParallelTransfers::Shared::claimFollower(const TransferJob &job)
{
    if (job.kind == TransferJob::Kind::MakeDir)
        return std::nullopt;
    QMutexLocker lock(&mutex);
    if (aborted)
        return std::nullopt;
    for (qsizetype i = 0; i < pending.size(); ++i) {
        const TransferJob &next = pending.at(i);
        if (next.after != 0 && folderMade.value(next.after, false) == false)
            continue; // waits for its folder, or fails without a transfer
        if (next.kind != job.kind || next.hints.content != job.hints.content || !next.mayBePrepared)
            return std::nullopt;
        return pending.takeAt(i);
    }
    return std::nullopt;
}

void ParallelTransfers::Shared::putBack(const TransferJob &job)
{
    {
        QMutexLocker lock(&mutex);
        pending.prepend(job);
    }
    wakeAll();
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

void ParallelTransfers::Shared::leave(Worker *worker)
{
    QMutexLocker lock(&mutex);
    waiting.removeAll(worker);
}

// Waits on this thread's event loop for a wake, a retirement or (idle) the
// end of the linger time; false when the worker is to end.
bool ParallelTransfers::Worker::waitForWork(bool idle)
{
    if (m_retire)
        return false;
    if (idle && m_lingerMs == 0)
        return false;
    m_woken = false;
    QEventLoop wait;
    QTimer linger;
    if (idle) {
        linger.setSingleShot(true);
        connect(&linger, &QTimer::timeout, &wait, &QEventLoop::quit);
        linger.start(m_lingerMs);
    }
    m_wait = &wait;
    // A wake posted before this loop runs is handled in it.
    wait.exec();
    m_wait = nullptr;
    return !m_retire && m_woken;
}

void ParallelTransfers::Worker::connectSession()
{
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
}

void ParallelTransfers::Worker::run()
{
    RemoteResult<std::unique_ptr<RemoteSession>> opened = m_factory->openAnother();
    if (!opened.ok()) {
        const RemoteError error = opened.error();
        toOwner([owner = m_owner, self = this, error] { owner->onOpenFailed(self, error); });
        // The thread's own event loop ends; nothing else runs there.
        QThread::currentThread()->quit();
        return;
    }
    m_session = std::move(opened.value());
    toOwner([owner = m_owner, self = this] { owner->onOpened(self); });
    connectSession();

    bool rested = false; // the session waited between runs: the server may have dropped it
    while (!m_retire && m_session->isOpen()) {
        std::optional<RemoteError> refused;
        TransferJob job;
        Shared::Next next = Shared::Next::Job;
        if (m_next) {
            job = *std::exchange(m_next, std::nullopt);
            if (m_shared->aborted)
                refused = RemoteError(RemoteError::Kind::Aborted, ParallelTransfers::tr("Aborted"));
        } else {
            next = m_shared->take(this, &job, &refused);
        }
        if (next != Shared::Next::Job) {
            const bool idle = next == Shared::Next::Idle;
            if (!waitForWork(idle))
                break;
            rested = rested || idle;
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
            m_next = m_shared->claimFollower(job);
            job.hints.anotherFollows = m_next.has_value();
            result = perform(job);
            if (!result.ok() && result.error().kind == RemoteError::Kind::Lost && rested) {
                // Closed by the server while it waited: another session takes the job.
                m_shared->putBack(job);
                giveBackNext();
                break;
            }
            rested = false;
        }
        // Told before the jobs it lets start are taken, so the owner hears
        // of the folder before any of its files.
        toOwner([owner = m_owner, id, result] { owner->onJobFinished(id, result); });
        if (job.kind == TransferJob::Kind::MakeDir)
            m_shared->folderEnded(id, result.ok(),
                                  result.ok() ? QString() : result.error().message);
    }
    m_shared->leave(this);
    giveBackNext();
    if (m_session->isOpen() && !m_quick)
        m_session->close();
    m_session.reset();
    toOwner([owner = m_owner, self = this] { owner->onWorkerEnded(self); });
    QThread::currentThread()->quit();
}

// The job this session was to do next goes to another (this one ends), or
// ends Aborted when the run was stopped.
void ParallelTransfers::Worker::giveBackNext()
{
    if (!m_next)
        return;
    const TransferJob job = *std::exchange(m_next, std::nullopt);
    if (!m_shared->aborted) {
        m_shared->putBack(job);
        return;
    }
    const int id = job.id;
    const RemoteResult<void> aborted(
        RemoteError(RemoteError::Kind::Aborted, ParallelTransfers::tr("Aborted")));
    toOwner([owner = m_owner, id, aborted] { owner->onJobFinished(id, aborted); });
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

ParallelTransfers::ParallelTransfers(std::shared_ptr<SessionFactory> factory, QObject *parent)
    : QObject(parent)
    , m_factory(std::move(factory))
    , m_shared(std::make_shared<Shared>())
{
    m_totalTimer.setInterval(250);
    connect(&m_totalTimer, &QTimer::timeout, this, &ParallelTransfers::emitTotal);
}

ParallelTransfers::~ParallelTransfers()
{
    abort();
    retireAll(true);
    // Each worker ends its thread itself once its session is closed; a
    // quit() from here would end the session's own waits as well.
    reapWorkers(true);
}

void ParallelTransfers::setFactory(std::shared_ptr<SessionFactory> factory)
{
    if (factory == m_factory)
        return;
    retireAll();
    m_factory = std::move(factory);
    m_limit = 0;
    m_openFailed = 0;
}

void ParallelTransfers::setSessions(int count)
{
    m_sessions = qBound(MinSessions, count, MaxSessions);
}

int ParallelTransfers::sessionsOpen() const
{
    return countSlots(SlotState::Open);
}

int ParallelTransfers::countSlots(SlotState state) const
{
    int n = 0;
    for (const WorkerSlot &slot : m_workers)
        n += slot.state == state ? 1 : 0;
    return n;
}

ParallelTransfers::WorkerSlot *ParallelTransfers::slotOf(Worker *worker)
{
    for (WorkerSlot &slot : m_workers) {
        if (slot.worker == worker)
            return &slot;
    }
    return nullptr;
}

void ParallelTransfers::add(const QList<TransferJob> &jobs)
{
    if (jobs.isEmpty())
        return;
    if (!m_running) {
        reapWorkers(false);
        {
            QMutexLocker lock(&m_shared->mutex);
            m_shared->folderMade.clear();
            m_shared->folderWhy.clear();
        }
        m_shared->aborted = false;
        m_running = true;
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
    // The idle sessions count before they are woken: they take jobs too.
    startWorkers();
    m_shared->wakeAll();
}

void ParallelTransfers::startWorkers()
{
    if (!m_running || !m_factory)
        return;
    const int alive = countSlots(SlotState::Connecting) + countSlots(SlotState::Open);
    int cap = m_limit > 0 ? m_limit : m_sessions;
    // While logins are being refused, no more are tried until they settle.
    if (m_openFailed > 0)
        cap = qMin(cap, alive);
    qsizetype pending = 0;
    qsizetype idle = 0;
    {
        QMutexLocker lock(&m_shared->mutex);
        pending = m_shared->pending.size();
        idle = m_shared->waiting.size();
    }
    // No more sessions than there are jobs for them.
    int wanted = int(qMin<qsizetype>(cap - alive, pending - idle));
    for (; wanted > 0; --wanted) {
        int number = 1;
        while (std::any_of(m_workers.cbegin(), m_workers.cend(), [number](const WorkerSlot &s) {
            return s.number == number && s.state != SlotState::Ended;
        }))
            ++number;
        auto *thread = new QThread;
        thread->setObjectName(QStringLiteral("transfer %1").arg(number));
        auto *worker = new Worker(this, m_shared, m_factory, number, m_lingerMs);
        worker->moveToThread(thread);
        m_workers.append(WorkerSlot{thread, worker, number, SlotState::Connecting});
        thread->start();
        QMetaObject::invokeMethod(
            worker, [worker] { worker->run(); }, Qt::QueuedConnection);
    }
}

void ParallelTransfers::onOpened(Worker *worker)
{
    if (WorkerSlot *slot = slotOf(worker))
        slot->state = SlotState::Open;
    settleOpens();
}

void ParallelTransfers::onOpenFailed(Worker *worker, const RemoteError &error)
{
    if (WorkerSlot *slot = slotOf(worker))
        slot->state = SlotState::Ended;
    if (m_openFailed == 0)
        m_firstOpenError = error;
    ++m_openFailed;
    settleOpens();
}

// Once every login under way has been answered: the sessions the server
// took are the limit, or, where it took none, the jobs fail.
void ParallelTransfers::settleOpens()
{
    if (m_openFailed == 0 || countSlots(SlotState::Connecting) > 0)
        return;
    const int open = countSlots(SlotState::Open);
    const RemoteError error = m_firstOpenError;
    m_openFailed = 0;
    if (open == 0) {
        if (m_running)
            failPending(error);
        return;
    }
    if (m_limit == open)
        return;
    m_limit = open;
    Q_EMIT note(
        tr("%1 refused more than %n session(s); the transfers go on over them: %2", nullptr, open)
            .arg(m_factory ? m_factory->serverName() : QString(), error.message));
}

void ParallelTransfers::onJobStarted(int id, int session)
{
    m_runningBytes.insert(id, 0);
    Q_EMIT jobStarted(id, session);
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

void ParallelTransfers::onWorkerEnded(Worker *worker)
{
    if (WorkerSlot *slot = slotOf(worker))
        slot->state = SlotState::Ended;
    if (!m_running)
        return;
    // A session lost while jobs wait: another takes its place.
    startWorkers();
    if (countSlots(SlotState::Connecting) + countSlots(SlotState::Open) > 0)
        return;
    failPending(RemoteError(RemoteError::Kind::Lost, tr("Every transfer session was lost.")));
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
    if (!m_running)
        return;
    m_shared->aborted = true;
    failPending(RemoteError(RemoteError::Kind::Aborted, tr("Aborted")));
    for (const WorkerSlot &slot : std::as_const(m_workers)) {
        if (slot.state == SlotState::Ended)
            continue;
        Worker *w = slot.worker;
        QMetaObject::invokeMethod(
            w, [w] { w->abortNow(); }, Qt::QueuedConnection);
    }
}

void ParallelTransfers::closeSessions()
{
    if (!m_running)
        retireAll();
}

void ParallelTransfers::retireAll(bool quick)
{
    for (const WorkerSlot &slot : std::as_const(m_workers)) {
        if (slot.state == SlotState::Ended)
            continue;
        Worker *w = slot.worker;
        QMetaObject::invokeMethod(
            w, [w, quick] { w->retire(quick); }, Qt::QueuedConnection);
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
    Q_EMIT allDone();
}

void ParallelTransfers::reapWorkers(bool wait)
{
    for (qsizetype i = m_workers.size() - 1; i >= 0; --i) {
        WorkerSlot &slot = m_workers[i];
        if (!wait && (slot.state != SlotState::Ended || !slot.thread->isFinished()))
            continue;
        slot.thread->wait();
        delete slot.worker;
        delete slot.thread;
        m_workers.removeAt(i);
    }
}
