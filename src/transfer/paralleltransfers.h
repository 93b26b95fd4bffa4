#pragma once

#include "session/remotesession.h"

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>

class SessionFactory;

// One piece of work of a parallel run.
struct TransferJob
{
    enum class Kind : quint8 {
        Get,     // remote -> local; the local file is replaced only by a complete copy
        Put,     // local -> remote, under its own name; a cut upload is removed
        MakeDir, // remote folder, there already counts as made
    };
    Kind kind = Kind::Get;
    int id = 0;        // the caller's, unique within the run
    QByteArray remote; // absolute, as the server names it
    QString local;
    TransferHints hints;
    // A MakeDir job that must have succeeded before this one starts (the
    // folder the file goes into); 0: none. When it fails, so does this one.
    int after = 0;
};

// Runs transfers over several sessions of their own, opened by a factory,
// one worker thread each: every worker takes the next job that may start as
// soon as it is free. The signals come on the thread this object lives on.
//
// A server that takes fewer sessions than asked for (a 421 or 530 at the
// login, a refused connection) leaves the run to the workers it took; one
// note says so, and the run asks for no more sessions. When it takes none,
// every job fails with the reason.
class ParallelTransfers : public QObject
{
    Q_OBJECT
public:
    static constexpr int MinSessions = 1;
    static constexpr int MaxSessions = 10;
    static constexpr int DefaultSessions = 4;

    // factory must outlive every run (destroy this object first).
    explicit ParallelTransfers(SessionFactory *factory, QObject *parent = nullptr);
    ~ParallelTransfers() override; // aborts a run and waits for its workers

    // Between runs.
    void setFactory(SessionFactory *factory);
    SessionFactory *factory() const { return m_factory; }
    void setSessions(int count); // clamped to MinSessions..MaxSessions
    int sessions() const { return m_sessions; }

    // Starts a run with these jobs, or adds them to the one under way.
    void add(const QList<TransferJob> &jobs);
    bool isRunning() const;
    // Every worker's transfer stops; jobs not begun end Aborted; a cut
    // download leaves no file under its name, a cut upload is removed.
    void abort();

    int workersOpen() const { return m_opened; }
    // The sessions the server took in this run when it refused more; 0: none refused.
    int sessionLimit() const { return m_limit; }

Q_SIGNALS:
    void jobStarted(int id, int worker); // worker counts from 1
    void jobProgress(int id, qint64 done, qint64 total);
    void jobFinished(int id, const RemoteResult<void> &result);
    // Bytes of the run (total: what the jobs' sizes add up to, where known),
    // files finished, and the rate over the last seconds.
    void totalProgress(qint64 done, qint64 total, int filesDone, int filesTotal,
                       qint64 bytesPerSecond);
    void note(const QString &text);
    void dialogue(int worker, const QString &line);
    void allDone();

private:
    class Worker;
    struct Shared;

    void startWorkers();
    void onOpened(int worker);
    void onOpenFailed(int worker, const RemoteError &error);
    void onJobStarted(int id, int worker);
    void onJobProgress(int id, qint64 done, qint64 total);
    void onJobFinished(int id, const RemoteResult<void> &result);
    void onWorkerEnded(int worker);
    void markEnded(int worker);
    void failPending(const RemoteError &error);
    void emitTotal();
    void finishRun();
    void reapWorkers(bool wait);

    SessionFactory *m_factory;
    int m_sessions = DefaultSessions;
    std::shared_ptr<Shared> m_shared;
    struct WorkerSlot
    {
        QThread *thread = nullptr;
        Worker *worker = nullptr;
        int number = 0;
        bool ended = false;
    };
    QList<WorkerSlot> m_workers;  // of the run
    QList<WorkerSlot> m_retiring; // of earlier runs, until their threads end
    bool m_running = false;
    int m_started = 0; // workers started in this run
    int m_opened = 0;
    int m_openFailed = 0;
    int m_limit = 0;
    RemoteError m_firstOpenError;
    int m_jobsTotal = 0;
    int m_jobsDone = 0;
    qint64 m_bytesTotal = 0;
    qint64 m_bytesFinished = 0; // of finished jobs
    QHash<int, qint64> m_runningBytes;
    QHash<int, qint64> m_sizes;
    QTimer m_totalTimer;
    QElapsedTimer m_clock;
    QList<QPair<qint64, qint64>> m_samples; // (ms, bytes) for the rate
};
