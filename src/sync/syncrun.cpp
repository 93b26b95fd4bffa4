/*
 * Carries out the ticked actions of a plan one at a time over a RemoteSession and keeps the
 * outcomes by the actions' index. run() hands each action to runOne(), which makes and deletes by
 * itself and passes transfers to upload() and download(); these also bring the modification times
 * of the two copies together. A failure is stored and the loop goes on; only m_aborted ends it
 * early. abort() sets that flag while run() is still on the stack, so it works through the shared
 * m_session and m_running.
 */
#include "sync/syncrun.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimeZone>

#include <algorithm>

namespace {

SyncOutcome done()
{
    SyncOutcome o;
    o.state = SyncOutcome::State::Done;
    return o;
}

SyncOutcome failed(const QString &reason)
{
    SyncOutcome o;
    o.state = SyncOutcome::State::Failed;
    o.reason = reason;
    return o;
}

} // namespace

bool SetLocalFileTime(const QString &path, const QDateTime &utc, QString *why)
{
    QFile f(path);
    // ReadWrite with ExistingOnly neither empties the file nor creates a missing one. Setting the
    // time needs the file open, so one that cannot be opened for writing fails here.
    if (!f.open(QIODevice::ReadWrite | QIODevice::ExistingOnly) ||
        !f.setFileTime(utc, QFileDevice::FileModificationTime)) {
        if (why)
            *why = f.errorString();
        return false;
    }
    return true;
}

SyncRun::SyncRun(QObject *parent)
    : QObject(parent)
{
}

SyncRun::~SyncRun() = default;

int SyncRun::failures() const
{
    // Unticked actions, and those an abort left out, stay NotRun and are not counted.
    return int(std::count_if(m_outcomes.cbegin(), m_outcomes.cend(), [](const SyncOutcome &o) {
        return o.state == SyncOutcome::State::Failed;
    }));
}

void SyncRun::abort()
{
    // Without this check a late abort() would make aborted() true for a run that had already
    // ended.
    if (!m_running)
        return;
    // Set before the session is stopped, so that run() sees it as soon as the broken-off call
    // returns. Between transfers the flag alone ends the loop.
    m_aborted = true;
    if (m_session && m_session->isBusy())
        m_session->abort();
}

void SyncRun::run(RemoteSession *session, const QList<SyncAction> &actions)
{
    m_session = session;
    m_actions = actions;
    // One NotRun outcome per action, ticked or not, so that an index means the same in both lists.
    m_outcomes = QList<SyncOutcome>(actions.size());
    m_aborted = false;
    m_running = true;
    // Context of the connection below: it goes when run() returns, so a second run does not emit
    // each progress step twice.
    QObject guard;
    connect(session, &RemoteSession::progress, &guard,
            [this](qint64 d, qint64 t) { Q_EMIT transferProgress(d, t); });
    // With 5 actions of which 3 are ticked, total is 3 and count goes 0, 1, 2, while the index
    // sent along is the place among all 5.
    const int total = int(std::count_if(actions.cbegin(), actions.cend(),
                                        [](const SyncAction &a) { return a.checked; }));
    int count = 0;
    for (qsizetype i = 0; i < m_actions.size() && !m_aborted; ++i) {
        if (!m_actions.at(i).checked)
            continue;
        Q_EMIT actionStarted(int(i), count, total);
        m_outcomes[i] = runOne(m_actions.at(i));
        // Only a failure is reworded; an action that still completed after abort() stays Done.
        if (m_aborted && m_outcomes[i].state == SyncOutcome::State::Failed)
            m_outcomes[i].reason = tr("Aborted.");
        ++count;
        Q_EMIT actionFinished(int(i), m_outcomes[i].state == SyncOutcome::State::Done,
                              m_outcomes[i].reason);
    }
    m_running = false;
}

SyncOutcome SyncRun::runOne(const SyncAction &a)
{
    if (!m_session || !m_session->isOpen())
        return failed(tr("Not connected."));
    switch (a.kind) {
    case SyncAction::Kind::MakeRemoteFolder: {
        const RemoteResult<void> r = m_session->makeDir(a.remotePath);
        // A folder that is there already serves as well as a new one, so Exists counts as done.
        if (!r.ok() && r.error().kind != RemoteError::Kind::Exists)
            return failed(r.error().message);
        return done();
    }
    case SyncAction::Kind::MakeLocalFolder:
        if (!QDir().mkpath(a.localPath))
            return failed(tr("The folder could not be made."));
        return done();
    case SyncAction::Kind::Upload:
        return upload(a);
    case SyncAction::Kind::Download:
        return download(a);
    case SyncAction::Kind::DeleteRemote: {
        const RemoteResult<void> r = m_session->remove(a.remotePath, a.entryKind);
        if (!r.ok())
            return failed(r.error().message);
        return done();
    }
    case SyncAction::Kind::DeleteLocal: {
        const QFileInfo info(a.localPath);
        // rmdir() takes only an empty folder, so one with an unticked or failed deletion inside
        // stays and is reported. A link to a folder goes to QFile::remove(), which acts on the
        // link and not on the target's content.
        const bool removed = info.isDir() && !info.isSymLink() ? QDir().rmdir(a.localPath)
                                                               : QFile::remove(a.localPath);
        if (!removed)
            return failed(tr("It could not be deleted."));
        return done();
    }
    }
    return failed(QString());
}

SyncOutcome SyncRun::upload(const SyncAction &a)
{
    TransferHints hints;
    // Read from the disk again, as the size in the plan dates from the compare.
    hints.size = QFileInfo(a.localPath).size();
    const RemoteResult<void> put = m_session->put(a.localPath, a.remotePath, hints);
    if (!put.ok())
        return failed(put.error().message);
    SyncOutcome o = done();
    // The source's time as it is now: the file may have been saved since the compare.
    const QDateTime utc = QDateTime::fromSecsSinceEpoch(
        QFileInfo(a.localPath).fileTime(QFileDevice::FileModificationTime).toSecsSinceEpoch(),
        QTimeZone::utc());
    // Whole seconds are sent: a file saved at 12:00:05.700 gives 12:00:05.
    const RemoteResult<void> timed = m_session->setModifiedTime(a.remotePath, utc);
    if (timed.ok())
        return o;
    // Only the kind Other leads on to the fallback below; with any other error the action fails
    // although the copy is on the server.
    if (timed.error().kind != RemoteError::Kind::Other)
        return failed(tr("Uploaded, but its time could not be set: %1").arg(timed.error().message));
    // The server keeps its own time for the copy: the local file takes it.
    const RemoteResult<RemoteStat> st = m_session->stat(a.remotePath);
    QString why;
    if (st.ok() && st.value().modifiedUtc.isValid()) {
        if (!SetLocalFileTime(a.localPath, st.value().modifiedUtc, &why))
            o.timeNote = why;
    } else {
        // The transfer itself worked, so the outcome stays Done and only the note tells of the
        // time.
        o.timeNote = timed.error().message;
    }
    return o;
}

SyncOutcome SyncRun::download(const SyncAction &a)
{
    // get() replaces the local file only with a complete copy.
    TransferHints hints;
    hints.size = a.size;
    // The folder's own action may have been unticked, so the parent path is made here too.
    QDir().mkpath(QFileInfo(a.localPath).absolutePath());
    const RemoteResult<void> got = m_session->get(a.remotePath, a.localPath, hints);
    if (!got.ok())
        return failed(got.error().message);
    SyncOutcome o = done();
    // Three sources in turn: the compare's time if exact, a stat() if the server has exact times,
    // then the compare's rough time. Listed as 14:05, a file may get 14:05:37 from stat(), or else
    // plain 14:05.
    QDateTime utc = a.remoteTimeExact ? a.sourceUtc : QDateTime();
    if (!utc.isValid() && m_session->features().exactTimes) {
        const RemoteResult<RemoteStat> st = m_session->stat(a.remotePath);
        if (st.ok())
            utc = st.value().modifiedUtc;
    }
    if (!utc.isValid())
        utc = a.sourceUtc; // to the minute: better than the time of the download
    QString why;
    if (utc.isValid() && !SetLocalFileTime(a.localPath, utc, &why))
        o.timeNote = why;
    return o;
}
