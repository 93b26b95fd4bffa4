#pragma once

#include "remote/remotedragdata.h"
#include "session/remoteentry.h"
#include "session/remotesession.h"
#include "transfer/overwritecheck.h"
#include "transfer/transferlist.h"

#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class ParallelTransfers;
class QAction;
class SessionFactory;
class QTimer;
class QWidget;
class TTransferQueueView;
struct SessionState;

// What the transfer queue needs of the rest of the main window. Every member
// defaults to doing nothing.
struct TransferQueueHooks
{
    std::function<void(const QString &)> logStatus = [](const QString &) {}; // grey log line
    std::function<void(const QString &)> logError = [](const QString &) {};  // red log line
    std::function<void(bool)> setBusy = [](bool) {};
    std::function<void()> saveStatusText = [] {};
    std::function<void()> restoreStatusText = [] {};
    std::function<void(const QString &)> setStatusText = [](const QString &) {}; // panel 2
    std::function<void(const QString &)> setQueueText = [](const QString &) {};  // panel 6
    // Unset: every transfer is binary.
    std::function<bool(const QString &)> isBinaryTransfer;
    std::function<void()> readListing = [] {};
    // Every row of the remote list as it is now, in list order.
    std::function<QList<RemoteEntry>()> remoteEntries = [] { return QList<RemoteEntry>(); };
    std::function<QList<RemoteEntry>()> selectedRemoteEntries = [] { return QList<RemoteEntry>(); };
    std::function<bool()> batchDownload = [] { return false; }; // the "Batch download" option
    std::function<QString()> siteLocalDir = [] { return QString(); };
    std::function<void()> refreshLocalFiles = [] {};
    // The queue pane: opened when an item is added while it is hidden, and
    // closed after a run unless the View menu keeps it open.
    std::function<void()> showQueuePane = [] {};
    std::function<void()> closeQueuePane = [] {};
    // Many small transfers in a row: the log lays itself out in batches.
    std::function<void(bool)> holdLog = [](bool) {};
    // After a lost connection: logs in again and restores the directory;
    // false when that failed.
    std::function<bool()> reconnect = [] { return false; };
    // The one notice at the end of a run in which files failed: the count,
    // then the failed files with the server's reasons.
    std::function<void(const QString &)> reportFailures = [](const QString &) {};

    // Sessions of their own for the runs: a factory for the open
    // connection, or null (unset: always), which runs the queue over the
    // window's session, one file after the other.
    std::function<std::shared_ptr<SessionFactory>()> sessionFactory;
    std::function<int()> sessionCount = [] { return 4; }; // "Parallel transfers"
    // A run over sessions of their own leaves the window's session free (no
    // busy mark): the window offers Abort while it lasts.
    std::function<void(bool)> parallelRunActive = [](bool) {};
    // Its bytes so far of the total and its rate, for the progress panels.
    std::function<void(qint64 done, qint64 total, qint64 bytesPerSecond)> showRunProgress =
        [](qint64, qint64, qint64) {};
};

// The transfer queue and the commands that fill it: Download and Upload
// Local File queue their files, RunTransferQueue performs them one after the
// other, each one blocking call of the remote-file session, whatever its
// protocol.
class TransferQueue : public QObject
{
    Q_OBJECT
public:
    TransferQueue(RemoteSession *session, SessionState *state, TTransferQueueView *view,
                  QWidget *window, TransferQueueHooks hooks = {}, QObject *parent = nullptr);
    ~TransferQueue() override;

    // "&Download" (Ctrl+D) and "&Upload Local File" (Ctrl+U); the main window
    // places them and decides when they are enabled.
    QAction *mDownload = nullptr;
    QAction *mUpload = nullptr;
    // "&Retry Failed Transfers" and "&Clear Failed Transfers": the files that
    // failed stay in the list until one of these; enabled while there are any.
    QAction *mRetry = nullptr;
    QAction *mClearFailed = nullptr;

    void QueueUpload(const QString &localPath);
    void AddToQueue(const QString &source, const QString &destination, bool isDownload,
                    const QString &sizeText, const QByteArray &rawSource = QByteArray());
    void RunTransferQueue();

    // Recursive folder transfers: they queue, the caller runs the queue.
    // False when the server's position is no longer known, so that nothing
    // more may be queued relative to it.
    bool UploadFolder(const QString &localParent, const QString &folderName);
    bool DownloadFolder(const RemoteEntry &entry, const QString &localParent);

    // Drops. Local files and folders onto the remote list: into the listed
    // folder named by targetFolder (its raw name), or into the shown
    // directory when that is empty. Remote entries onto a local folder.
    void UploadDropped(const QStringList &paths, const QByteArray &targetFolder = QByteArray());
    void DownloadDropped(const RemoteDragData &payload, const QString &localFolder);

    // "user@host:port" of the session, as drag payloads name it.
    QString serverName() const;

    // The session may take the queue's requests now: connected, logged in
    // again where the server had dropped it, and no other operation under
    // way (a second one would be refused, so nothing waits for it). False,
    // with a log line, otherwise.
    bool readyToSend();

    const TransferList &items() const { return m_items; }
    // The files that failed and wait for a retry, first failed first.
    const QList<TransferItem> &failedItems() const { return m_failed; }
    bool isRunning() const { return m_running; }
    // A run over sessions of their own is under way: it stops (every file
    // under way is cut, the rest stay as failed lines for Retry); false
    // when there is none.
    bool abortParallelRun();
    // The sessions of their own that wait for the next run end (the window
    // disconnects).
    void closeParallelSessions();

public Q_SLOTS:
    void mDownloadClick();
    void mUploadClick();
    void mRetryClick();
    void mClearFailedClick();

private:
    // An entry of the shown directory and the local folder it goes into.
    struct EntryDownload
    {
        RemoteEntry entry;
        QString localParent;
    };
    // Queues files and walks folders (and links) into their local folders,
    // as a drop onto the Explorer does; false (and nothing queued) when the
    // server's position is lost.
    bool downloadEntries(const QList<EntryDownload> &downloads);

    // Results of a run (transferresults.cpp).
    void createResultActions();
    void noteResult(const TransferItem &item, bool ok, const QString &reason);
    // A folder a walk could not enter, list or create: a failed line of its own.
    void noteFolderFailure(const QString &source, const QString &destination, bool isDownload,
                           const QByteArray &rawSource, const QString &reason);
    // Walks a failed folder's line again; false when the session is gone.
    bool retryFolder(const TransferItem &item);
    // The status bar, the log and the notice; `files` is the number of files
    // the run tried.
    void reportRun(int files);
    void updateResultActions();
    void onTransferProgress(qint64 done, qint64 total);
    QList<TransferItem> m_failed;    // kept in the list for a retry
    QList<TransferItem> m_runFailed; // the current run's
    bool m_itemAborted = false;      // the user skipped the file under way
    int m_lastPercent = -1;

    RemoteResult<void> runUpload(const TransferItem &item, TransferHints hints);
    RemoteResult<void> runDownload(const TransferItem &item, TransferHints hints);
    // The items not sent because the session could not take them now: failed
    // lines, for Retry.
    void keepUndone(const QString &reason);
    // An upload cut by Abort: its part on the server goes.
    void removeHalfUpload(const TransferItem &item);
    bool isBinaryTransfer(const QString &name) const;
    void dropAll();
    // The walks name every folder by its full path: no CDUP and no return to
    // the parent after each folder, only one return when the walk is done.
    // `parentDir` is the server's path of the folder that holds the one
    // walked. False when the session is gone.
    bool uploadFolder(const QString &localFolder, const QString &remoteName,
                      const QString &parentDir, QSet<QString> &visited);
    bool downloadFolder(const RemoteEntry &entry, const QString &localParent,
                        const QByteArray &rawParent, const QString &parentDir, bool topLevel,
                        QSet<QString> &visited);
    // Back to the remote folder a walk or a drop started from; false when
    // the server cannot be brought there.
    bool goBackTo(const QString &holding);
    // A folder walk may start: connected, no queue pass under way, idle.
    bool mayWalk();
    // Enters a remote folder; the window's state follows where the server
    // says it landed. The error's words where it refused.
    bool enter(const QByteArray &path, QString &refusal);
    // Lists the server's current folder without touching the shown list.
    bool listHere(QList<RemoteEntry> &entries, QString *refusal = nullptr);

    RemoteSession *m_session;
    SessionState *m_state;
    QPointer<TTransferQueueView> m_view;
    QPointer<QWidget> m_window;
    TransferQueueHooks m_hooks;
    TransferList m_items;
    bool m_running = false;
    int m_paintHold = 0;
    static constexpr int LargeRun = 50;
    std::optional<QString> m_pendingStatus;
    std::optional<QString> m_pendingQueueText;
    bool throttleTexts() const;
    void showStatus(const QString &text);
    void showQueueText(const QString &text);
    void flushTexts();
    QTimer *m_paintTimer = nullptr;

    // ---- Runs over sessions of their own (parallelrun.cpp) --------------
    // One item of the run, in the queue's order; index 0 is the first pending line.
    struct RunEntry
    {
        TransferItem item; // as the guard left it (Keep both renames it)
        int id = 0;
        bool skipped = false; // the guard kept the target
        bool done = false;
        bool ok = false;
        bool aborted = false;
        QString reason;
        int lastPercent = -1;
        bool existed = false; // a download's target, whose permissions stay
        QFile::Permissions permissions;
    };
    void runParallel(std::shared_ptr<SessionFactory> factory);
    void createParallel();
    // Guards the items not handed over yet and hands them to the run.
    void feedParallel();
    // The finished lines at the front leave (or stay as failed), in order.
    void popFinished();
    RunEntry *runEntry(int id, int *index = nullptr);
    ParallelTransfers *m_parallel = nullptr;
    QList<RunEntry> m_runEntries;
    int m_nextJobId = 1;
    int m_runFinished = 0;
    bool m_feeding = false;
    bool m_parallelRunning = false; // the window's session is the documents' meanwhile
    bool m_feedQueued = false;
    bool m_parallelDownloads = false; // the run moved files down (else up)
    bool m_parallelUploads = false;

    // ---- Overwrite guard (overwriteguard.cpp) ---------------------------
    // Before an item runs: false when its target is to stay as it is. Asks
    // the overwrite question where the target exists and differs; "Keep
    // both" changes the item's destination.
    bool guardTarget(TransferItem &item);
    // The item's target may exist (its question could hold the run up) or
    // it asks the server's time first: no data connection is asked for it
    // ahead.
    bool waitsBeforeTransfer(const TransferItem &item) const;
    // After an upload: its target exists now, for the rest of the run.
    void noteUploaded(const TransferItem &item);
    // What a walk or drop saw of a remote folder that receives uploads: its
    // listing, or nothing when the folder was just made.
    void noteRemoteFolder(const QString &path, const QList<RemoteEntry> &entries);
    // The parent's listing shows a folder of this name.
    bool folderListed(const QString &parent, const QString &name) const;
    // Exact times the listing gave, by the full remote path.
    void noteListedTimes(const QString &folder, const QList<RemoteEntry> &entries);
    bool remoteTarget(const QString &path, RemoteEntry &found);
    // The server's exact time of a file, invalid where it gives none;
    // present false when the server says the file is not there.
    QDateTime exactServerTime(const QString &path, const QByteArray &rawPath, bool &present);
    void endGuard();
    OverwriteChoice m_keptChoice = OverwriteChoice::Ask;
    // Remote folder (as "/a/b") -> its files by name, as listed or uploaded.
    QHash<QString, QHash<QString, RemoteEntry>> m_remoteFolders;
    QHash<QString, QDateTime> m_listedTimes; // remote path -> UTC
    QDateTime m_nextServerTime;              // found by guardTarget for the download it let go

    friend class PaintHold;
};

// While a run or a walk lasts, the window paints ten times a second instead
// of after every reply: thousands of small files would otherwise spend most
// of their time drawing the log and the lists. Input is handled as always.
class PaintHold
{
public:
    explicit PaintHold(TransferQueue *queue);
    ~PaintHold();
    PaintHold(const PaintHold &) = delete;
    PaintHold &operator=(const PaintHold &) = delete;

private:
    TransferQueue *m_queue;
};
