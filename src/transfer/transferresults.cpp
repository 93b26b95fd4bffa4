// What a queue run leaves for the user: the failed files stay in the list
// with the server's reason, the status bar and one notice say how many, and
// Retry sends them again.
#include "transfer/transferqueue.h"

#include "session/sessionstate.h"
#include "transfer/transferqueueview.h"

#include <QAction>
#include <QFileInfo>
#include <QIcon>

#include <type_traits>
#include <utility>

// updateResultActions() uses both actions directly, so this has to run before the methods that end
// in it. The actions are children of the queue; the view, when there is one, only lists them.
void TransferQueue::createResultActions()
{
    mRetry = new QAction(tr("&Retry Failed Transfers"), this);
    mRetry->setObjectName(QStringLiteral("mRetry"));
    mRetry->setIconText(tr("Retry"));
    mRetry->setToolTip(tr("Transfer the files that failed again"));
    mRetry->setStatusTip(mRetry->toolTip());
    mRetry->setIcon(QIcon::fromTheme(QStringLiteral("view-refresh")));
    connect(mRetry, &QAction::triggered, this, &TransferQueue::mRetryClick);

    mClearFailed = new QAction(tr("&Clear Failed Transfers"), this);
    mClearFailed->setObjectName(QStringLiteral("mClearFailed"));
    mClearFailed->setToolTip(tr("Remove the files that failed from the list"));
    mClearFailed->setStatusTip(mClearFailed->toolTip());
    connect(mClearFailed, &QAction::triggered, this, &TransferQueue::mClearFailedClick);

    if (m_view) {
        m_view->addAction(mRetry);
        m_view->addAction(mClearFailed);
    }
    connect(m_session, &RemoteSession::progress, this, &TransferQueue::onTransferProgress);
    updateResultActions();
}

void TransferQueue::updateResultActions()
{
    // Retry and Clear both change m_failed, which noteResult() may still be filling during a run,
    // so both wait until the run is over.
    const bool any = !m_failed.isEmpty() && !m_running;
    mRetry->setEnabled(any);
    mClearFailed->setEnabled(any);
}

void TransferQueue::onTransferProgress(qint64 count, qint64 total)
{
    if (!m_running || m_parallelRunning)
        return; // a document's transfer
    // Abort skips the file under way: the session ends it, the run goes on.
    if (m_state->abortRequested() && !m_itemAborted) {
        // Set before abort() is called, so that a progress signal arriving meanwhile does not
        // abort twice. noteResult() reads the flag to tell a skipped file from a failed one.
        m_itemAborted = true;
        m_session->abort();
    }
    // The total sent with the signal wins; when it is 0 or less, the size kept in the state stands
    // in. With neither known there is no percentage to show.
    const qint64 size = total > 0 ? total : m_state->transferSize();
    if (size <= 0 || !m_view)
        return;
    // Whole multiples of size are counted apart, so only the remainder, which is less than size,
    // is multiplied before dividing: 150 of 400 gives 0 + 15000 / 400 = 37.
    const qint64 done = count / size * 100 + count % size * 100 / size;
    // A count beyond the expected size stays at the end of the bar: 500 of 400 gives 125, shown as
    // 100.
    const int percent = int(qBound(qint64(0), done, qint64(100)));
    // Repaint only when the whole percent changes: 150 and 151 of 400 both give 37.
    if (percent == m_lastPercent)
        return;
    m_lastPercent = percent;
    m_view->showFirstProgress(percent);
}

// Settles the view's first row: it goes away when the file is done or skipped, and stays, marked
// with the reason, when the file failed.
void TransferQueue::noteResult(const TransferItem &item, bool ok, const QString &reason)
{
    // A file the user skipped with Abort is not a failure to report.
    if (ok || m_itemAborted) {
        if (m_view)
            m_view->removeFirstItem();
        return;
    }
    TransferItem failed = item;
    failed.Reason = reason.trimmed().isEmpty() ? tr("the transfer failed") : reason.trimmed();
    // Two lists on purpose: m_failed lasts until Retry or Clear, m_runFailed only until
    // reportRun() has told the user.
    m_failed.append(failed);
    m_runFailed.append(failed);
    if (m_view)
        m_view->keepFirstAsFailed(failed.Reason);
}

// A folder that failed has no row at the head of the list to mark, so unlike noteResult() this
// appends one.
void TransferQueue::noteFolderFailure(const QString &source, const QString &destination,
                                      bool isDownload, const QByteArray &rawSource,
                                      const QString &reason)
{
    TransferItem failed = MakeTransferItem(source, destination, isDownload, QString());
    failed.RawSource = rawSource;
    // Sends Retry through retryFolder() instead of AddToQueue(), and makes reportRun() add the
    // entry to its total.
    failed.IsFolder = true;
    failed.Reason =
        reason.trimmed().isEmpty() ? tr("the folder could not be read") : reason.trimmed();
    m_failed.append(failed);
    m_runFailed.append(failed);
    if (m_view)
        m_view->appendFailedItem(failed);
    m_hooks.showQueuePane();
    updateResultActions();
}

void TransferQueue::reportRun(int files)
{
    // A run without failures also wipes the summary an earlier run left in the status bar.
    if (m_runFailed.isEmpty()) {
        m_hooks.setQueueText(QString());
        return;
    }
    // A folder that could not be walked counts as one entry that failed.
    int total = files;
    for (const TransferItem &item : std::as_const(m_runFailed))
        total += item.IsFolder ? 1 : 0;
    // With 5 files, of which two failed, and one unreadable folder, this passes 3 failures out of
    // 6.
    const QString summary = FailedFilesText(int(m_runFailed.size()), total);
    m_hooks.setQueueText(summary);
    m_hooks.logError(summary);
    // The exchange empties m_runFailed while handing it over, so the next run starts its count
    // from nothing.
    m_hooks.reportFailures(FailureNoticeText(std::exchange(m_runFailed, {}), total));
}

// Splits the stored paths back into the parent and name that the folder walks take. The walk's
// result is passed on; mRetryClick() takes false to mean that the server's current folder is not
// known.
bool TransferQueue::retryFolder(const TransferItem &item)
{
    QSet<QString> visited;
    // Works for QString and QByteArray alike. "/a/b" has its last slash at 2 and gives "/a"; "/b"
    // (slash at 0) and a path without a slash (-1) both give "/".
    auto parentOf = [](const auto &path, qsizetype slash) {
        return slash <= 0 ? std::decay_t<decltype(path)>("/") : path.left(slash);
    };
    if (!item.isDownload()) {
        const qsizetype slash = item.Destination.lastIndexOf(QLatin1Char('/'));
        return uploadFolder(item.Source, item.Destination.mid(slash + 1),
                            parentOf(item.Destination, slash), visited);
    }
    const QFileInfo local(item.Destination);
    RemoteEntry entry;
    entry.Kind = RemoteKind::folder;
    entry.Name = local.fileName();
    // The raw bytes and the text are each split at their own last slash, because the offsets can
    // differ: in "/Grüße/b" it is at 6 in the text but at 8 in UTF-8 bytes.
    const qsizetype rawSlash = item.RawSource.lastIndexOf('/');
    entry.RawName = item.RawSource.mid(rawSlash + 1);
    const qsizetype slash = item.Source.lastIndexOf(QLatin1Char('/'));
    return downloadFolder(entry, local.path(), parentOf(item.RawSource, rawSlash),
                          parentOf(item.Source, slash), false, visited);
}

void TransferQueue::mRetryClick()
{
    if (m_failed.isEmpty() || m_running || m_paintHold > 0)
        return;
    // Without a connection the files stay where they are, failed.
    if (!readyToSend())
        return;
    PaintHold hold(this);
    // Taken out first, since noteFolderFailure() appends to m_failed: a folder that fails again
    // lands in the fresh list and is not retried in the same pass.
    QList<TransferItem> again = std::exchange(m_failed, {});
    if (m_view)
        m_view->removeFailedItems();
    const QString start = m_state->currentRemoteDir();
    bool walked = false;
    bool positionKnown = true;
    for (qsizetype i = 0; i < again.size(); ++i) {
        const TransferItem &item = again.at(i);
        if (!positionKnown) {
            // Not tried: they stay as they were.
            m_failed.append(item);
            if (m_view)
                m_view->appendFailedItem(item);
            continue;
        }
        if (item.IsFolder) {
            walked = true;
            positionKnown = retryFolder(item);
            continue;
        }
        AddToQueue(item.Source, item.Destination, item.isDownload(), item.SizeText, item.RawSource);
    }
    // Only folder walks need the way back to the starting folder. If it fails, the run is called
    // off as if a walk had lost the position.
    if (walked && positionKnown)
        positionKnown = goBackTo(start);
    if (!positionKnown) {
        m_hooks.logError(tr("The server's folder is not known any more; nothing was transferred."));
        // What was queued again waits, failed, for the next Retry.
        keepUndone(tr("not sent: the server's folder was not known"));
        m_hooks.readListing();
        reportRun(0);
        updateResultActions();
        return;
    }
    updateResultActions();
    RunTransferQueue();
}

void TransferQueue::mClearFailedClick()
{
    if (m_failed.isEmpty() || m_running)
        return;
    m_failed.clear();
    if (m_view)
        m_view->removeFailedItems();
    m_hooks.setQueueText(QString());
    updateResultActions();
    // Files still waiting in the queue keep the pane open.
    if (m_items.isEmpty())
        m_hooks.closeQueuePane();
}
