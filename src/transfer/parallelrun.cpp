// A run of the queue over sessions of their own (ParallelTransfers): the
// guard goes over every item first, on the window's session, then the files
// move over N sessions while the window's session stays free for documents.
// The lines leave the list in the queue's order, whatever order the files
// end in.
#include "transfer/transferqueue.h"

#include "remote/texthelpers.h"
#include "session/sessionfactory.h"
#include "session/sessionstate.h"
#include "transfer/paralleltransfers.h"
#include "transfer/transferqueueview.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>

#include <utility>

bool TransferQueue::abortParallelRun()
{
    if (!m_parallel || !m_parallel->isRunning())
        return false;
    m_hooks.logStatus(tr("Aborting the transfers…"));
    m_parallel->abort();
    return true;
}

void TransferQueue::closeParallelSessions()
{
    if (m_parallel)
        m_parallel->closeSessions();
}

TransferQueue::RunEntry *TransferQueue::runEntry(int id, int *index)
{
    if (m_runEntries.isEmpty())
        return nullptr;
    // Ids go up in the entries' order, which lose only their front.
    const qsizetype at = id - m_runEntries.first().id;
    if (at < 0 || at >= m_runEntries.size() || m_runEntries.at(at).id != id)
        return nullptr;
    if (index)
        *index = int(at);
    return &m_runEntries[at];
}

void TransferQueue::createParallel()
{
    m_parallel = new ParallelTransfers(nullptr, this);
    connect(m_parallel, &ParallelTransfers::jobStarted, this, [this](int id, int session) {
        int index = 0;
        RunEntry *e = runEntry(id, &index);
        if (!e)
            return;
        const bool down = e->item.isDownload();
        if (m_view)
            m_view->showRunning(index, down ? tr("Downloading on %1").arg(session)
                                            : tr("Uploading on %1").arg(session));
        showStatus(down ? tr("Downloading ") + e->item.Source + tr(" to ") + e->item.Destination
                        : tr("Uploading ") + e->item.Source + tr(" to ") +
                              UploadHostFileName(e->item.Destination));
    });
    connect(m_parallel, &ParallelTransfers::jobProgress, this,
            [this](int id, qint64 done, qint64 total) {
                int index = 0;
                RunEntry *e = runEntry(id, &index);
                if (!e || total <= 0 || !m_view)
                    return;
                const int percent = int(qBound(qint64(0), done * 100 / total, qint64(100)));
                if (percent == e->lastPercent)
                    return;
                e->lastPercent = percent;
                m_view->showProgress(index, percent);
            });
    connect(m_parallel, &ParallelTransfers::jobFinished, this,
            [this](int id, const RemoteResult<void> &result) {
                int index = 0;
                RunEntry *e = runEntry(id, &index);
                if (!e)
                    return;
                e->done = true;
                e->ok = result.ok();
                e->aborted = !e->ok && result.error().kind == RemoteError::Kind::Aborted;
                e->reason = e->ok ? QString() : result.error().message;
                if (e->ok && e->item.isDownload() && e->existed)
                    QFile::setPermissions(e->item.Destination, e->permissions);
                if (e->ok && !e->item.isDownload())
                    noteUploaded(e->item);
                if (index > 0 && m_view && e->ok)
                    m_view->showFinished(index);
                popFinished();
            });
    connect(m_parallel, &ParallelTransfers::totalProgress, this,
            [this](qint64 done, qint64 total, int, int, qint64 rate) {
                m_hooks.showRunProgress(done, total, rate);
            });
    connect(m_parallel, &ParallelTransfers::note, this,
            [this](const QString &text) { m_hooks.logError(text); });
}

void TransferQueue::runParallel(std::shared_ptr<SessionFactory> factory)
{
    if (!m_parallel)
        createParallel();
    m_parallel->setFactory(std::move(factory));
    m_parallel->setSessions(m_hooks.sessionCount());
    m_running = true;
    m_parallelRunning = true;
    PaintHold hold(this);
    m_hooks.saveStatusText();
    m_hooks.parallelRunActive(true);
    m_runEntries.clear();
    m_runFinished = 0;
    m_parallelDownloads = m_parallelUploads = false;
    updateResultActions();
    showQueueText(QueueCounterText(0, m_items.count()));

    feedParallel();
    if (m_parallel->isRunning()) {
        // The window goes on meanwhile: documents open and save over its
        // own session, and Abort reaches the run.
        QEventLoop loop;
        connect(m_parallel, &ParallelTransfers::allDone, &loop, &QEventLoop::quit);
        loop.exec();
    }
    popFinished();

    endGuard();
    if (m_failed.isEmpty())
        m_hooks.closeQueuePane();
    m_pendingStatus.reset();
    m_pendingQueueText.reset();
    m_hooks.restoreStatusText();
    m_hooks.parallelRunActive(false);
    m_parallelRunning = false;
    m_running = false;
    updateResultActions();
    if (m_parallelDownloads)
        m_hooks.refreshLocalFiles();
    if (m_parallelUploads)
        m_hooks.readListing();
    reportRun(m_runFinished);
    // Items queued while the run ended wait for a run of their own.
    if (!m_items.isEmpty())
        QTimer::singleShot(0, this, &TransferQueue::RunTransferQueue);
}

void TransferQueue::feedParallel()
{
    if (m_feeding)
        return;
    m_feeding = true;
    QList<TransferJob> jobs;
    // The guard may ask, and waits for the window's session: items may be
    // queued meanwhile, and are taken in the same pass.
    while (m_runEntries.size() < m_items.count()) {
        RunEntry entry;
        entry.id = m_nextJobId++;
        entry.item = m_items.items().at(m_runEntries.size());
        const int index = int(m_runEntries.size());
        if (!guardTarget(entry.item)) {
            entry.skipped = true;
            entry.done = true;
            entry.ok = true;
            m_runEntries.append(entry);
            continue;
        }
        const TransferItem &item = entry.item;
        if (m_view && item.Destination != m_items.items().at(index).Destination)
            m_view->showDestination(index, item.Destination);
        TransferJob job;
        job.id = entry.id;
        job.hints.content = isBinaryTransfer(item.Source) ? TransferHints::Content::Binary
                                                          : TransferHints::Content::Text;
        if (item.isDownload()) {
            m_parallelDownloads = true;
            job.kind = TransferJob::Kind::Get;
            job.remote = item.RawSource.isEmpty() ? item.Source.toUtf8() : item.RawSource;
            job.local = item.Destination;
            bool listed = false;
            const qint64 size = item.SizeText.trimmed().toLongLong(&listed);
            job.hints.size = listed ? size : -1;
            // The copy shows the server's time, as over the window's session.
            job.hints.keepTime = true;
            job.hints.serverTime = std::exchange(m_nextServerTime, QDateTime());
            const QFileInfo old(item.Destination);
            entry.existed = old.exists();
            if (entry.existed)
                entry.permissions = old.permissions();
        } else {
            m_parallelUploads = true;
            job.kind = TransferJob::Kind::Put;
            job.local = item.Source;
            job.remote = UploadHostFileName(item.Destination).toUtf8();
            job.hints.size = LocalFileSize(item.Source);
        }
        job.mayBePrepared = !waitsBeforeTransfer(item);
        m_runEntries.append(entry);
        jobs << job;
    }
    m_feeding = false;
    // A job may end within add() (no factory): its entry is in place by then.
    m_parallel->add(jobs);
    popFinished();
}

void TransferQueue::popFinished()
{
    if (m_feeding)
        return; // the feed's loop counts on the entries it has
    while (!m_runEntries.isEmpty() && m_runEntries.first().done && !m_items.isEmpty()) {
        const RunEntry e = m_runEntries.takeFirst();
        m_items.removeFirst();
        ++m_runFinished;
        if (e.skipped || e.ok) {
            if (m_view)
                m_view->removeFirstItem();
        } else if (e.aborted) {
            // Stopped, not failed: it stays for Retry, without a notice.
            TransferItem stopped = e.item;
            stopped.Reason = tr("aborted");
            m_failed.append(stopped);
            if (m_view)
                m_view->keepFirstAsFailed(stopped.Reason);
        } else {
            m_itemAborted = false;
            noteResult(e.item, false, e.reason);
        }
    }
    showQueueText(QueueCounterText(m_runFinished, m_runFinished + m_items.count()));
    // Items queued while the run goes on join it.
    if (m_running && m_parallel && m_parallel->isRunning() &&
        m_runEntries.size() < m_items.count() && !m_feedQueued) {
        m_feedQueued = true;
        QTimer::singleShot(0, this, [this] {
            m_feedQueued = false;
            if (m_running && m_parallel && m_parallel->isRunning())
                feedParallel();
        });
    }
}
