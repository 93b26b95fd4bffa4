#include "transfer/transferqueue.h"

#include "remote/texthelpers.h"
#include "session/sessionfactory.h"
#include "session/sessionstate.h"
#include "transfer/transferdialogs.h"
#include "transfer/transferqueueview.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QKeySequence>
#include <QWidget>

#include <utility>

TransferQueue::TransferQueue(RemoteSession *session, SessionState *state, TTransferQueueView *view,
                             QWidget *window, TransferQueueHooks hooks, QObject *parent)
    : QObject(parent)
    , m_session(session)
    , m_state(state)
    , m_view(view)
    , m_window(window)
    , m_hooks(std::move(hooks))
{
    mDownload = new QAction(tr("&Download"), this);
    mDownload->setObjectName(QStringLiteral("mDownload"));
    mDownload->setShortcut(QKeySequence(QStringLiteral("Ctrl+D")));
    connect(mDownload, &QAction::triggered, this, &TransferQueue::mDownloadClick);

    mUpload = new QAction(tr("&Upload Local File"), this);
    mUpload->setObjectName(QStringLiteral("mUpload"));
    mUpload->setShortcut(QKeySequence(QStringLiteral("Ctrl+U")));
    connect(mUpload, &QAction::triggered, this, &TransferQueue::mUploadClick);

    createResultActions();
}

TransferQueue::~TransferQueue() = default;

void TransferQueue::mDownloadClick()
{
    const QList<RemoteEntry> entries = m_hooks.selectedRemoteEntries();
    const bool batch = m_hooks.batchDownload() && entries.size() > 1;
    QString batchFolder;
    QString dialogFolder;
    if (batch) {
        const QString folder = TransferDialogs::getDownloadFolder(m_window);
        if (folder.isEmpty())
            return;
        batchFolder = AddBackslash(folder);
    } else {
        dialogFolder = m_hooks.siteLocalDir();
    }

    // Folders (and links, which may be folders) are walked as a drop onto the
    // Explorer walks them, into a folder the user picks.
    QList<EntryDownload> folders;
    for (const RemoteEntry &entry : entries) {
        if (entry.Kind != RemoteKind::file) {
            if (!IsSafeLocalFileName(entry.Name)) {
                m_hooks.logError(tr("Not downloaded, not a local file name: ") + entry.Name);
                continue;
            }
            const QString parent =
                batch ? batchFolder
                      : TransferDialogs::getFolderForDownload(m_window, dialogFolder, entry.Name);
            if (parent.isEmpty())
                continue;
            folders.append({entry, parent});
            if (!batch)
                dialogFolder = parent;
            continue;
        }
        QString localPath;
        if (batch) {
            // The name comes from the server: it must stay a name inside the folder.
            if (!IsSafeLocalFileName(entry.Name)) {
                m_hooks.logError(tr("Not downloaded, not a local file name: ") + entry.Name);
                continue;
            }
            localPath = batchFolder + entry.Name;
        } else {
            localPath = TransferDialogs::getSaveFileName(m_window, dialogFolder, entry.Name);
            if (localPath.isEmpty())
                continue;
        }
        AddToQueue(entry.Name, localPath, true, entry.RawSize, entry.RawName);
        dialogFolder = QFileInfo(localPath).absolutePath();
    }
    if (!folders.isEmpty()) {
        if (!mayWalk()) {
            dropAll();
            if (m_failed.isEmpty())
                m_hooks.closeQueuePane();
            return;
        }
        PaintHold hold(this);
        if (!downloadEntries(folders))
            return;
    }
    RunTransferQueue();
}

void TransferQueue::mUploadClick()
{
    const QString path = TransferDialogs::getOpenFileName(m_window, m_hooks.siteLocalDir());
    if (!path.isEmpty())
        QueueUpload(path);
    RunTransferQueue();
}

void TransferQueue::QueueUpload(const QString &localPath)
{
    const QString destination =
        AddSlash(m_state->currentRemoteDir()) + QFileInfo(localPath).fileName();
    AddToQueue(localPath, destination, false, QString());
}

void TransferQueue::AddToQueue(const QString &source, const QString &destination, bool isDownload,
                               const QString &sizeText, const QByteArray &rawSource)
{
    TransferItem item = MakeTransferItem(source, destination, isDownload, sizeText);
    item.RawSource = rawSource;
    m_items.append(item);
    if (m_view)
        m_view->appendItem(item);
    m_hooks.showQueuePane();
    if (m_parallelRunning)
        popFinished(); // it joins the run under way
}

void TransferQueue::RunTransferQueue()
{
    // Items added while a run waits for its transfer join that run.
    if (m_running)
        return;
    if (m_items.isEmpty()) {
        // A walk that queued nothing may still have folders to report.
        if (!m_runFailed.isEmpty())
            reportRun(0);
        return;
    }
    if (m_state->connected() && !readyToSend()) {
        m_hooks.logError(tr("Transfers left undone: ") + QString::number(m_items.count()));
        keepUndone(tr("not sent: the connection was busy"));
        if (m_failed.isEmpty())
            m_hooks.closeQueuePane();
        if (!m_runFailed.isEmpty())
            reportRun(0);
        return;
    }
    // A login made again above ran the window: another command may have
    // started the queue meanwhile.
    if (m_running || m_items.isEmpty())
        return;
    if (std::shared_ptr<SessionFactory> factory =
            m_hooks.sessionFactory ? m_hooks.sessionFactory() : nullptr) {
        runParallel(std::move(factory));
        return;
    }
    m_running = true;
    PaintHold hold(this);
    m_hooks.saveStatusText();
    m_state->setBusyState(BusyState::QueueRunning);
    m_hooks.setBusy(true);

    int finished = 0;
    updateResultActions();
    bool lastWasDownload = false;
    while (!m_items.isEmpty()) {
        TransferItem item = m_items.first();
        showQueueText(QueueCounterText(finished, finished + m_items.count()));
        if (!m_session->isOpen()) {
            m_hooks.logError(tr("Not connected ! Transfers left undone: ") +
                             QString::number(m_items.count()));
            // They stay in sight as failed, so Retry sends them once connected.
            m_itemAborted = false;
            while (!m_items.isEmpty()) {
                const TransferItem undone = m_items.first();
                m_items.removeFirst();
                noteResult(undone, false, tr("Not connected"));
                ++finished;
            }
            endGuard();
            break;
        }

        // A target that is to stay as it is: the item is done.
        if (!guardTarget(item)) {
            m_items.removeFirst();
            if (m_view)
                m_view->removeFirstItem();
            ++finished;
            continue;
        }
        const bool binary = isBinaryTransfer(item.Source);
        TransferHints hints;
        hints.content = binary ? TransferHints::Content::Binary : TransferHints::Content::Text;
        // The next file in the same type lets the session prepare its
        // transfer while this one is put in place.
        hints.anotherFollows = m_items.count() > 1 &&
                               isBinaryTransfer(m_items.items().at(1).Source) == binary &&
                               !waitsBeforeTransfer(m_items.items().at(1));
        lastWasDownload = item.isDownload();
        m_itemAborted = false;
        m_lastPercent = -1;
        if (m_view) {
            if (item.Destination != m_items.first().Destination)
                m_view->showFirstDestination(item.Destination);
            m_view->showFirstRunning(lastWasDownload ? tr("Downloading") : tr("Uploading"));
        }
        const RemoteResult<void> result =
            lastWasDownload ? runDownload(item, hints) : runUpload(item, hints);
        const bool ok = result.ok();
        if (ok && !lastWasDownload)
            noteUploaded(item);
        if (!ok && result.error().kind == RemoteError::Kind::Aborted) {
            m_itemAborted = true;
            if (!lastWasDownload)
                removeHalfUpload(item);
        }
        const QString reason = ok ? QString() : result.error().message;
        m_state->setBusyState(BusyState::QueueRunning);

        m_items.removeFirst();
        noteResult(item, ok, reason);
        ++finished;

        // Abort skips the file it was pressed during and the run goes on; one
        // that came too late to cut that file must not cut the next one.
        m_state->setAbortRequested(false);
    }

    endGuard();
    // The failed files stay in sight, for Retry.
    if (m_failed.isEmpty())
        m_hooks.closeQueuePane();
    m_state->setBusyState(BusyState::NotBusy);
    // A failed transfer's end does not clear the busy mark its start set.
    m_hooks.setBusy(false);
    m_pendingStatus.reset();
    m_pendingQueueText.reset();
    m_hooks.restoreStatusText();
    m_running = false;
    updateResultActions();
    if (lastWasDownload)
        m_hooks.refreshLocalFiles();
    else
        m_hooks.readListing();
    // Last: the notice waits for the user, the lists are up to date meanwhile.
    reportRun(finished);
}

RemoteResult<void> TransferQueue::runUpload(const TransferItem &item, TransferHints hints)
{
    const QString hostName = UploadHostFileName(item.Destination);
    m_state->setTransferSize(LocalFileSize(item.Source));
    hints.size = m_state->transferSize();
    showStatus(tr("Uploading ") + item.Source + tr(" to ") + hostName);
    return m_session->put(item.Source, hostName.toUtf8(), hints);
}

RemoteResult<void> TransferQueue::runDownload(const TransferItem &item, TransferHints hints)
{
    m_state->setTransferSize(DownloadTransferSize(item.SizeText));
    // The session replaces the destination only by a whole copy, so a failed
    // transfer leaves an existing local file as it was.
    const QFileInfo old(item.Destination);
    const bool existed = old.exists();
    // No second look at a file that is not there (most files of a folder).
    const QFile::Permissions permissions = existed ? old.permissions() : QFile::Permissions();
    bool listed = false;
    const qint64 listedSize = item.SizeText.trimmed().toLongLong(&listed);
    hints.size = listed ? listedSize : -1;
    // The copy shows the server's time, so that the next comparison of the
    // two does not take it for the newer one.
    hints.keepTime = true;
    hints.serverTime = std::exchange(m_nextServerTime, QDateTime());
    showStatus(tr("Downloading ") + item.Source + tr(" to ") + item.Destination);
    const RemoteResult<void> result = m_session->get(
        item.RawSource.isEmpty() ? item.Source.toUtf8() : item.RawSource, item.Destination, hints);
    if (result.ok() && existed)
        QFile::setPermissions(item.Destination, permissions);
    return result;
}

void TransferQueue::removeHalfUpload(const TransferItem &item)
{
    // What arrived of a file cut in the middle must not pass for the file.
    if (!m_session->isOpen())
        return;
    const QString hostName = UploadHostFileName(item.Destination);
    if (m_session->remove(hostName.toUtf8(), RemoteKind::file).ok())
        m_hooks.logStatus(tr("Aborted; the part already sent was removed: ") + hostName);
}

void TransferQueue::keepUndone(const QString &reason)
{
    const QList<TransferItem> undone = m_items.items();
    dropAll();
    for (TransferItem item : undone) {
        item.Reason = reason;
        m_failed.append(item);
        if (m_view)
            m_view->appendFailedItem(item);
    }
    updateResultActions();
}

bool TransferQueue::isBinaryTransfer(const QString &name) const
{
    return m_hooks.isBinaryTransfer ? m_hooks.isBinaryTransfer(name) : true;
}

void TransferQueue::dropAll()
{
    endGuard();
    m_items.clear();
    if (m_view)
        m_view->clearPendingItems(); // the failed ones wait for Retry
}

bool TransferQueue::throttleTexts() const
{
    // Many files in a row: the panels show the current one ten times a
    // second, with the window's paint; laying out two panels for every file
    // would cost more than the files.
    return m_paintHold > 0 && m_items.count() > LargeRun;
}

void TransferQueue::showStatus(const QString &text)
{
    if (throttleTexts()) {
        m_pendingStatus = text;
        return;
    }
    m_pendingStatus.reset();
    m_hooks.setStatusText(text);
}

void TransferQueue::showQueueText(const QString &text)
{
    if (throttleTexts()) {
        m_pendingQueueText = text;
        return;
    }
    m_pendingQueueText.reset();
    m_hooks.setQueueText(text);
}

void TransferQueue::flushTexts()
{
    if (m_pendingStatus)
        m_hooks.setStatusText(*std::exchange(m_pendingStatus, std::nullopt));
    if (m_pendingQueueText)
        m_hooks.setQueueText(*std::exchange(m_pendingQueueText, std::nullopt));
}
