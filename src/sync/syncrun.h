#pragma once

#include "session/remotesession.h"
#include "sync/syncplan.h"

#include <QList>
#include <QObject>
#include <QString>

// What became of one action.
struct SyncOutcome
{
    enum class State : quint8 { NotRun, Done, Failed };
    State state = State::NotRun;
    QString reason;   // of a failure: the server's or the file system's words
    QString timeNote; // set when the copy could not be given the source's time
};

// Runs the ticked actions of a plan over a RemoteSession, one after the
// other, with the caller's event loop running. Byte-exact copies; an
// upload's copy on the server gets the local file's time, a download the
// server's. Where the server cannot set a time (FTP without MFMT), the
// local file takes the time the server gave the new copy, so that both
// compare as the same afterwards. A failed action keeps its reason and the
// run goes on; abort() stops the running transfer and the rest.
class SyncRun : public QObject
{
    Q_OBJECT
public:
    explicit SyncRun(QObject *parent = nullptr);
    ~SyncRun() override;

    // Returns when every ticked action ran or abort() was called.
    void run(RemoteSession *session, const QList<SyncAction> &actions);
    void abort();
    bool aborted() const { return m_aborted; }

    const QList<SyncAction> &actions() const { return m_actions; }
    const QList<SyncOutcome> &outcomes() const { return m_outcomes; }
    int failures() const;

Q_SIGNALS:
    void actionStarted(int index, int doneCount, int total);
    void actionFinished(int index, bool ok, const QString &reason);
    // Bytes of the running transfer.
    void transferProgress(qint64 done, qint64 total);

private:
    SyncOutcome runOne(const SyncAction &a);
    SyncOutcome upload(const SyncAction &a);
    SyncOutcome download(const SyncAction &a);

    RemoteSession *m_session = nullptr;
    QList<SyncAction> m_actions;
    QList<SyncOutcome> m_outcomes;
    bool m_aborted = false;
    bool m_running = false;
};

// Sets a local file's modification time; false with *why.
bool SetLocalFileTime(const QString &path, const QDateTime &utc, QString *why);
