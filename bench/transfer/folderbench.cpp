// Folder upload and download through the transfer queue, with the real
// session, log and status bar, against a running local server.
//
//   folder_transfer_bench PORT USER PASSWORD LOCAL_TREE REMOTE_NAME OUT_DIR [up|down]
//
// Uploads LOCAL_TREE as REMOTE_NAME into the login folder, then downloads
// REMOTE_NAME into OUT_DIR; "up" or "down" does one direction only (the
// download then takes the REMOTE_NAME an earlier upload left). Prints one
// line per direction: files, seconds, files/s, and the longest pause of the
// window's event loop (a 10 ms timer).
#include "sessionharness.h"

#include "remote/remotedirectory.h"
#include "remote/remotelistmodel.h"
#include "remote/remotelistview.h"
#include "transfer/transferqueue.h"
#include "transfer/transferqueueview.h"
#include "ui/tmydialog.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QMimeData>
#include <QTimer>

#include <cstdio>

namespace {

// The longest gap between ticks of a 10 ms timer while it runs.
class StallMeter : public QObject
{
public:
    // The lambda is connected with the meter as context object, which ends the connection with the
    // meter. Ticks arrive only while an event loop runs in this thread, so code that blocks it
    // shows up as a long gap.
    StallMeter()
    {
        m_timer.setInterval(10);
        connect(&m_timer, &QTimer::timeout, this,
                [this] { m_longest = qMax(m_longest, m_clock.restart()); });
    }
    // Resets the result, so one meter can serve the upload and then the download. The clock starts
    // along with the timer, which makes the first gap count from here.
    void start()
    {
        m_longest = 0;
        m_clock.start();
        m_timer.start();
    }
    // Includes the gap since the last tick: with a longest gap of 30 ms and 80 ms passed since the
    // last tick, the result is 80. Without this, a block at the very end would be missed.
    qint64 stop()
    {
        m_timer.stop();
        return qMax(m_longest, m_clock.elapsed());
    }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_longest = 0;
};

// Counts files at all depths, hidden ones included, but not folders. The same rule is applied to
// the source tree and to the download, so main can compare the two numbers.
int countFiles(const QString &root)
{
    int n = 0;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        ++n;
    }
    return n;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 7) {
        std::fprintf(stderr,
                     "usage: %s PORT USER PASSWORD LOCAL_TREE REMOTE_NAME OUT_DIR [up|down]\n",
                     argv[0]);
        return 2;
    }
    const quint16 port = quint16(QString::fromLocal8Bit(argv[1]).toUInt());
    const QString user = QString::fromLocal8Bit(argv[2]);
    const QString password = QString::fromLocal8Bit(argv[3]);
    const QString tree = QString::fromLocal8Bit(argv[4]);
    const QString remoteName = QString::fromLocal8Bit(argv[5]);
    const QString out = QString::fromLocal8Bit(argv[6]);
    const QString only = argc > 7 ? QString::fromLocal8Bit(argv[7]) : QString();
    // Each direction is switched off only by the exact name of the other one, so a missing or
    // different eighth argument runs both.
    const bool upload = only != QLatin1String("down");
    const bool download = only != QLatin1String("up");

    SessionHarness h(port);
    h.settings.TimeoutSeconds = 30;
    h.settings.BinaryExtensions << QStringLiteral(".bin");
    RemoteDirectoryHooks remoteHooks;
    remoteHooks.setBusy = [&](bool busy) { h.session->SetBusy(busy); };
    RemoteDirectory remote(&h.remoteFiles, &h.state, &h.settings, &h.window, remoteHooks);
    h.window.layout()->addWidget(remote.ListView);
    auto *view = new TTransferQueueView(&h.window);
    h.window.layout()->addWidget(view);

    // The hooks connect the queue to the harness's session, log and status bar and to the remote
    // list. They capture h and remote by reference, so both must outlive the queue; being declared
    // earlier in main, they are destroyed later.
    TransferQueueHooks hooks;
    hooks.logStatus = [&](const QString &t) { h.session->LogStatus(t); };
    hooks.logError = [&](const QString &t) {
        h.session->LogError(t);
        std::fprintf(stderr, "error: %s\n", qPrintable(t));
    };
    hooks.setBusy = [&](bool busy) { h.session->SetBusy(busy); };
    hooks.saveStatusText = [&] { h.session->SaveStatusText(); };
    hooks.restoreStatusText = [&] { h.session->RestoreStatusText(); };
    hooks.setStatusText = [&](const QString &t) { h.status->setPanelText(2, t); };
    hooks.setQueueText = [&](const QString &t) { h.status->setPanelText(6, t); };
    hooks.isBinaryTransfer = [&](const QString &n) { return h.session->IsBinaryTransfer(n); };
    hooks.readListing = [&] { remote.ReadRemoteDirectory(); };
    hooks.remoteEntries = [&] { return remote.model()->entries(); };
    hooks.holdLog = [&](bool hold) { h.log->holdFollow(hold); };
    TransferQueue queue(&h.remoteFiles, &h.state, view, &h.window, hooks);

    h.setFields(QStringLiteral("127.0.0.1"), user);
    // The password is set before the click, because setFields passes only the host and the user.
    TmyDialog::setNextResult(true, password);
    h.session->mConnectClick();
    // Login runs through the event loop, so events are processed until the state is both connected
    // and no longer busy, for at most 15 seconds.
    QDeadlineTimer deadline(15000);
    while (!deadline.hasExpired() &&
           !(h.state.connected() && h.state.busyState() == BusyState::NotBusy))
        app.processEvents(QEventLoop::WaitForMoreEvents, 20);
    if (!h.state.connected()) {
        std::fprintf(stderr, "could not log in\n");
        return 1;
    }
    remote.ReadRemoteDirectory();

    StallMeter stall;
    // Counted before the clock starts, so this walk of the disk is not part of the measured time.
    const int files = countFiles(tree);

    QElapsedTimer clock;
    if (upload) {
        // The folder under its new name, as a drop does it.
        const QString staged = QFileInfo(tree).absolutePath() + QLatin1Char('/') + remoteName;
        // The staged path is a sibling of the tree: /data/tree with the remote name run1 becomes
        // /data/run1. The upload takes the folder's own name, so the rename is what gives it
        // REMOTE_NAME on the server.
        if (staged != tree && !QFile::rename(tree, staged)) {
            std::fprintf(stderr, "cannot name the tree %s\n", qPrintable(staged));
            return 1;
        }
        stall.start();
        clock.start();
        // The clock is read as soon as this call returns, so the result covers what the queue does
        // before it returns.
        queue.UploadDropped({staged});
        const double up = clock.elapsed() / 1000.0;
        const qint64 upStall = stall.stop();
        // Puts the tree back under its own name once the timing is over, so the next run finds it
        // at LOCAL_TREE.
        if (staged != tree)
            QFile::rename(staged, tree);
        std::printf("harbelune upload   %5d files %7.2f s %8.0f files/s  longest pause %lld ms\n",
                    files, up, files / up, static_cast<long long>(upStall));
    }
    if (!download)
        return 0;

    // Download: the remote folder, dragged onto a local folder.
    remote.ReadRemoteDirectory();
    Q_EMIT remote.ListView->dragStarting();
    // The row is looked up by the name's UTF-8 bytes; a negative result means the listing has no
    // such entry.
    const int row = remote.model()->findRawName(remoteName.toUtf8());
    if (row < 0) {
        std::fprintf(stderr, "the uploaded folder is not listed\n");
        return 1;
    }
    // mimeData() hands over a new object that the caller must delete, hence the unique_ptr. The
    // payload is then read back out of it, so the download starts from the same data a real drop
    // would deliver.
    std::unique_ptr<QMimeData> mime(remote.model()->mimeData({remote.model()->index(row, 0)}));
    RemoteDragData payload;
    RemoteDragData::read(mime.get(), &payload);
    QDir().mkpath(out);
    stall.start();
    clock.start();
    queue.DownloadDropped(payload, out);
    const double down = clock.elapsed() / 1000.0;
    const qint64 downStall = stall.stop();
    // Everything below OUT_DIR is counted, including files that were there before, so the folder
    // should start out empty. The exit code is 0 only if the number equals that of LOCAL_TREE,
    // which is therefore needed for "down" as well.
    const int got = countFiles(out);
    std::printf("harbelune download %5d files %7.2f s %8.0f files/s  longest pause %lld ms\n", got,
                down, got / down, static_cast<long long>(downStall));
    return got == files ? 0 : 1;
}
