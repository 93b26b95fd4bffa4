#pragma once

#include "session/remotesession.h"

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QTimer>

#include <memory>

class QThread;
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
    // The session may prepare this transfer while the one before it ends
    // (a data connection asked for ahead): false where the job asks the
    // server something first (the time of a file to download).
    bool mayBePrepared = true;
};

// Runs transfers over several sessions of their own, opened by a factory,
// one worker thread each: every worker takes the next job that may start as
// soon as it is free. The signals come on the thread this object lives on.
//
// After a run the sessions stay open for a while (setLingerTime), so that
// the next run (the next Download) does not log in again; one that the
// server has closed meanwhile is replaced, its job given to another.
//
// A server that takes fewer sessions than asked for (a 421 or 530 at the
// login, a refused connection) leaves the run to the workers it took; one
// note says so, and no more are asked for until the factory changes. When it
// takes none, every job fails with the reason.
class ParallelTransfers : public QObject
{
    Q_OBJECT
public:
    static constexpr int MinSessions = 1;
    static constexpr int MaxSessions = 10;
    static constexpr int DefaultSessions = 4;
    static constexpr int DefaultLingerMs = 30000;

    // The workers hold the factory while they use it; setFactory() (another,
    // or null) or the destructor ends the sessions it opened.
    explicit ParallelTransfers(std::shared_ptr<SessionFactory> factory = nullptr,
                               QObject *parent = nullptr);
    ~ParallelTransfers() override; // aborts a run and waits for the workers to end

    // Between runs: the sessions of the old factory end.
    void setFactory(std::shared_ptr<SessionFactory> factory);
    SessionFactory *factory() const { return m_factory.get(); }
    void setSessions(int count); // clamped to MinSessions..MaxSessions
    int sessions() const { return m_sessions; }
    // How long an idle session waits for the next run; 0: it ends with the run.
    void setLingerTime(int ms) { m_lingerMs = qMax(0, ms); }

    // Starts a run with these jobs, or adds them to the one under way.
    void add(const QList<TransferJob> &jobs);
    bool isRunning() const { return m_running; }
    // Every worker's transfer stops; jobs not begun end Aborted; a cut
    // download leaves no file under its name, a cut upload is removed.
    void abort();
    // The idle sessions end now (the window disconnects).
    void closeSessions();

    int sessionsOpen() const; // logged in now
    // The sessions the server took when it refused more; 0: none refused.
    int sessionLimit() const { return m_limit; }

Q_SIGNALS:
    void jobStarted(int id, int session); // session counts from 1
    void jobProgress(int id, qint64 done, qint64 total);
    void jobFinished(int id, const RemoteResult<void> &result);
    // Bytes of the run (total: what the jobs' sizes add up to, where known),
    // files finished, and the rate over the last seconds.
    void totalProgress(qint64 done, qint64 total, int filesDone, int filesTotal,
                       qint64 bytesPerSecond);
    void note(const QString &text);
    void dialogue(int session, const QString &line);
    void allDone();

private:
    class Worker;
    struct Shared;
    enum class SlotState : quint8 { Connecting, Open, Ended };
    struct WorkerSlot
    {
        QThread *thread = nullptr;
        Worker *worker = nullptr;
        int number = 0;
        SlotState state = SlotState::Connecting;
    };

    void startWorkers();
    WorkerSlot *slotOf(Worker *worker);
    int countSlots(SlotState state) const;
    void onOpened(Worker *worker);
    void onOpenFailed(Worker *worker, const RemoteError &error);
    void settleOpens();
    void onJobStarted(int id, int session);
    void onJobProgress(int id, qint64 done, qint64 total);
    void onJobFinished(int id, const RemoteResult<void> &result);
    void onWorkerEnded(Worker *worker);
    void failPending(const RemoteError &error);
    void emitTotal();
    void finishRun();
    void retireAll(bool quick = false);
    void reapWorkers(bool wait);

    std::shared_ptr<SessionFactory> m_factory;
    int m_sessions = DefaultSessions;
    int m_lingerMs = DefaultLingerMs;
    std::shared_ptr<Shared> m_shared;
    QList<WorkerSlot> m_workers;
    bool m_running = false;
    int m_limit = 0;      // for the factory's life
    int m_openFailed = 0; // logins refused since the last settling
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
