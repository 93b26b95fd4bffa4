#include "../ftp/sessionharness.h"

#include "ftpserverfixture.h"
#include "testenvironment.h"
#include "transfer/overwritedialog.h"
#include "transfer/transferdialogs.h"
#include "transfer/transferqueue.h"
#include "transfer/transferqueueview.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

namespace {
const QColor kRed(255, 0, 0);

// A file that cannot be opened gives a marker text instead of an empty array, so a comparison
// tells a missing file from an empty one.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Replaces any earlier content; the file is flushed and closed when the local QFile goes. A failed
// QVERIFY returns from this helper only, so the calling test is marked as failed but runs on.
void writeFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(data);
}

// Builds a listing entry as the queue gets it from the selection. The size stays text, so a test
// can also pass an empty one, as it does for the parent folder.
RemoteEntry entry(const QString &name, const QByteArray &size)
{
    RemoteEntry e;
    e.Name = name;
    e.RawName = name.toUtf8();
    e.RawSize = QString::fromLatin1(size);
    return e;
}

// The bytes run from 0 to 255, as bounded excludes its upper limit. Line ends are thus very likely
// among them in the larger files, and a binary file sent with line end conversion would not
// compare equal.
QByteArray randomBytes(int size)
{
    QByteArray data(size, Qt::Uninitialized);
    for (char &c : data)
        c = char(QRandomGenerator::global()->bounded(256));
    return data;
}
} // namespace

// The queue with a real session, log and status bar against a real server.
struct QueueBench
{
    explicit QueueBench(quint16 port)
        : h(port)
    {
        view = new TTransferQueueView(&h.window);
        TransferQueueHooks hooks;
        hooks.logStatus = [this](const QString &t) { h.session->LogStatus(t); };
        hooks.logError = [this](const QString &t) {
            h.session->FTPDisplay(QStringLiteral("> 599 ") + t);
        };
        hooks.setBusy = [this](bool busy) { h.session->SetBusy(busy); };
        hooks.saveStatusText = [this] { h.session->SaveStatusText(); };
        hooks.restoreStatusText = [this] { h.session->RestoreStatusText(); };
        hooks.setStatusText = [this](const QString &t) {
            h.status->setPanelText(2, t);
            statusTexts << t;
            busyStates << h.state.busyState();
            busyMarks << (h.state.isBusy() && h.session->mAbort->isEnabled());
            pendingRows << view->topLevelItemCount();
            if (onStatus)
                onStatus(t);
        };
        hooks.setQueueText = [this](const QString &t) {
            h.status->setPanelText(6, t);
            queueTexts << t;
        };
        hooks.isBinaryTransfer = [this](const QString &n) {
            return h.session->IsBinaryTransfer(n);
        };
        hooks.readListing = [this] { calls << QStringLiteral("readListing"); };
        hooks.selectedRemoteEntries = [this] { return selected; };
        hooks.batchDownload = [this] { return batch; };
        hooks.siteLocalDir = [this] { return localDir; };
        hooks.refreshLocalFiles = [this] { calls << QStringLiteral("refreshLocalFiles"); };
        hooks.showQueuePane = [this] { calls << QStringLiteral("showQueuePane"); };
        hooks.closeQueuePane = [this] { calls << QStringLiteral("closeQueuePane"); };
        hooks.reportFailures = [this](const QString &t) { notices << t; };
        queue = std::make_unique<TransferQueue>(&h.remoteFiles, &h.state, view, &h.window, hooks);
    }

    bool connect(const QString &host)
    {
        h.setFields(host, QString());
        h.session->mConnectClick();
        QDeadlineTimer deadline(8000);
        while (!deadline.hasExpired() &&
               !(h.state.connected() && h.state.busyState() == BusyState::NotBusy))
            QTest::qWait(20);
        return h.state.connected() && h.state.busyState() == BusyState::NotBusy;
    }

    SessionHarness h;
    TTransferQueueView *view = nullptr;
    std::unique_ptr<TransferQueue> queue;
    QList<RemoteEntry> selected;
    bool batch = false;
    QString localDir;
    QStringList calls, statusTexts, queueTexts, notices;
    QList<BusyState> busyStates;
    QList<int> pendingRows;
    QList<bool> busyMarks;
    // Optional; runs inside the queue's own call, just before the file named in the text is
    // transferred.
    std::function<void(const QString &)> onStatus;
};

class TestTransferQueue : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void batchDownloadIntoFolder();
    void saveDialogPerEntryAndCancel();
    void failedItemIsLoggedAndNextRuns();
    void uploadReplacesSpaces();
    void abortSkipsOneFile();
    void abortedUploadLeavesNoPart();
    void nextDataConnectionAskedAhead();
    void emptyQueueDoesNothing();
    void lostConnectionEndsTheRun();
    void sourceColumnFitsItsLines();
    void longListChangesInBatches();
    void failedFilesStayForRetry();
    void columnsFitTheListWidth_data();
    void columnsFitTheListWidth();
    void defaultHeightShowsSixLines();

private:
    std::unique_ptr<FtpServerFixture> m_server;
    std::unique_ptr<QTemporaryDir> m_local;
};

void TestTransferQueue::init()
{
    m_server = std::make_unique<FtpServerFixture>();
    QVERIFY2(m_server->start(), qPrintable(m_server->errorString()));
    m_local = std::make_unique<QTemporaryDir>();
    QVERIFY(m_local->isValid());
}

void TestTransferQueue::cleanup()
{
    m_server.reset();
    m_local.reset();
    QCOMPARE(TransferDialogs::pendingAnswers(), 0);
    QCOMPARE(TOverwriteDialog::pendingAnswers(), 0);
    QVERIFY(!QApplication::overrideCursor());
}

void TestTransferQueue::batchDownloadIntoFolder()
{
    const QByteArray text = "line one\nline two\n";
    const QByteArray binary = randomBytes(300000);
    writeFile(m_server->filePath(QStringLiteral("a.txt")), text);
    writeFile(m_server->filePath(QStringLiteral("b.zip")), binary);
    QueueBench b(m_server->port());
    QVERIFY(b.connect(m_server->host()));
    m_server->clearReceivedCommands();
    // Toward a Windows-type server the text file goes ASCII, so the type
    // changes between the two files.
    b.h.session->mSysWindows->setChecked(true);

    b.batch = true;
    b.selected = {entry(QStringLiteral("a.txt"), QByteArray::number(text.size())),
                  entry(QStringLiteral("b.zip"), QByteArray::number(binary.size()))};
    TransferDialogs::setNextDownloadFolder(m_local->path());
    b.queue->mDownloadClick();

    QCOMPARE(readAll(m_local->filePath(QStringLiteral("a.txt"))), text);
    QCOMPARE(readAll(m_local->filePath(QStringLiteral("b.zip"))), binary);
    // Nothing but the two files is left in the folder.
    QCOMPARE(QDir(m_local->path()).entryList(QDir::Files | QDir::Hidden).size(), 2);

    QCOMPARE(b.statusTexts,
             (QStringList{QStringLiteral("Downloading a.txt to ") + m_local->filePath("a.txt"),
                          QStringLiteral("Downloading b.zip to ") + m_local->filePath("b.zip")}));
    QCOMPARE(b.pendingRows, (QList<int>{2, 1}));
    QCOMPARE(b.busyStates, (QList<BusyState>{BusyState::QueueRunning, BusyState::QueueRunning}));
    // The busy mark (cursor, Abort) stays up between the files of a run.
    QCOMPARE(b.busyMarks, (QList<bool>{true, true}));
    QCOMPARE(b.queueTexts, (QStringList{QStringLiteral("0/2 files transfered"),
                                        QStringLiteral("1/2 files transfered"), QString()}));
    QCOMPARE(b.h.status->panelText(6), QString());
    QCOMPARE(b.view->topLevelItemCount(), 0);
    QVERIFY(b.queue->items().isEmpty());
    QCOMPARE(b.h.state.busyState(), BusyState::NotBusy);
    QVERIFY(!b.h.state.isBusy());
    QVERIFY(b.calls.contains(QStringLiteral("showQueuePane")));
    QCOMPARE(b.calls.constLast(), QStringLiteral("refreshLocalFiles"));

    // ASCII once before the text file, binary once before the archive.
    QList<QByteArray> wire;
    for (const QByteArray &c : m_server->receivedCommands()) {
        if (c.startsWith("TYPE") || c.startsWith("RETR"))
            wire << c;
    }
    QCOMPARE(wire, (QList<QByteArray>{"TYPE A", "RETR a.txt", "TYPE I", "RETR b.zip"}));
}

void TestTransferQueue::saveDialogPerEntryAndCancel()
{
    writeFile(m_server->filePath(QStringLiteral("one.txt")), "1\n");
    writeFile(m_server->filePath(QStringLiteral("two.txt")), "2\n");
    writeFile(m_server->filePath(QStringLiteral("three.txt")), "3\n");
    QueueBench b(m_server->port());
    QVERIFY(b.connect(m_server->host()));
    // This folder need not exist: it only feeds the name the dialog proposes, and the prepared
    // answer takes its place.
    b.localDir = QStringLiteral("/site/local");
    QDir(m_local->path()).mkdir(QStringLiteral("picked"));
    const QString picked = m_local->filePath(QStringLiteral("picked"));

    // Batch mode needs two entries: one selected entry gets the save dialog.
    b.batch = true;
    b.selected = {entry(QStringLiteral("one.txt"), "2")};
    TransferDialogs::setNextSaveFileName(picked + QStringLiteral("/first.txt"));
    b.queue->mDownloadClick();
    QCOMPARE(TransferDialogs::lastSaveProposal(), QStringLiteral("/site/local/one.txt"));
    QCOMPARE(readAll(picked + QStringLiteral("/first.txt")), QByteArray("1\n"));

    // Without batch mode: a dialog per entry; a cancel skips only its entry,
    // and the next dialog opens where the previous one saved.
    b.batch = false;
    b.selected = {entry(QStringLiteral("two.txt"), "2"), entry(QStringLiteral("one.txt"), "2"),
                  entry(QStringLiteral("three.txt"), "2")};
    // The single download above has left its own counter texts, which would spoil the comparison
    // below.
    b.queueTexts.clear();
    // Answers are used up in this order, one per dialog: two.txt is saved, one.txt is cancelled,
    // three.txt is saved in the outer folder.
    TransferDialogs::setNextSaveFileName(picked + QStringLiteral("/two.txt"));
    TransferDialogs::setNextSaveFileName(QString());
    TransferDialogs::setNextSaveFileName(m_local->filePath(QStringLiteral("three.txt")));
    b.queue->mDownloadClick();
    // The cancelled dialog in between does not reset the folder: the proposal for three.txt still
    // points to where two.txt was saved.
    QCOMPARE(TransferDialogs::lastSaveProposal(), picked + QStringLiteral("/three.txt"));
    QCOMPARE(readAll(picked + QStringLiteral("/two.txt")), QByteArray("2\n"));
    QCOMPARE(readAll(m_local->filePath(QStringLiteral("three.txt"))), QByteArray("3\n"));
    QVERIFY(!QFile::exists(picked + QStringLiteral("/one.txt")));
    // Three entries were selected but the total is 2, as a cancelled entry never enters the queue.
    QCOMPARE(b.queueTexts, (QStringList{QStringLiteral("0/2 files transfered"),
                                        QStringLiteral("1/2 files transfered"), QString()}));

    // A cancelled folder browser queues nothing.
    b.batch = true;
    b.statusTexts.clear();
    TransferDialogs::setNextDownloadFolder(QString());
    b.queue->mDownloadClick();
    QVERIFY(b.statusTexts.isEmpty());
    QCOMPARE(b.view->topLevelItemCount(), 0);
}

void TestTransferQueue::failedItemIsLoggedAndNextRuns()
{
    writeFile(m_server->filePath(QStringLiteral("good.txt")), "good\n");
    QueueBench b(m_server->port());
    QVERIFY(b.connect(m_server->host()));
    // A local file of the failing name keeps its content.
    writeFile(m_local->filePath(QStringLiteral("missing.txt")), "keep me");
    QDir(m_local->path()).mkdir(QStringLiteral("inner"));
    const QString folder = m_local->filePath(QStringLiteral("inner"));

    b.batch = true;
    b.selected = {entry(QStringLiteral("../missing.txt"), "10"), entry(QStringLiteral(".."), ""),
                  entry(QStringLiteral("missing.txt"), "10"),
                  entry(QStringLiteral("good.txt"), "5")};
    writeFile(folder + QStringLiteral("/missing.txt"), "keep me too");
    TransferDialogs::setNextDownloadFolder(folder);
    QList<BusyState> busyWhileReceiving;
    QObject::connect(
        &b.h.ftp, &TFtpClient::OnProgress, &b.h.window,
        [&b, &busyWhileReceiving](qint64) { busyWhileReceiving << b.h.state.busyState(); },
        Qt::DirectConnection);
    b.queue->mDownloadClick();

    // Names that would leave the folder are refused, logged red.
    QCOMPARE(b.h.lineColour(QStringLiteral("599 Not downloaded, not a local file name: "
                                           "../missing.txt")),
             kRed);
    QCOMPARE(b.h.lineColour(QStringLiteral("599 Not downloaded, not a local file name: ..")), kRed);
    QCOMPARE(readAll(m_local->filePath(QStringLiteral("missing.txt"))), QByteArray("keep me"));

    // The refused download is logged red, leaves the old file, and the queue goes on.
    bool red550 = false;
    for (QTextBlock blk = b.h.log->document()->begin(); blk.isValid(); blk = blk.next()) {
        if (blk.text().startsWith(QLatin1String("550")))
            red550 = b.h.lineColour(blk.text()) == kRed;
    }
    QVERIFY2(red550, qPrintable(b.h.logText()));
    QCOMPARE(readAll(folder + QStringLiteral("/missing.txt")), QByteArray("keep me too"));
    QCOMPARE(readAll(folder + QStringLiteral("/good.txt")), QByteArray("good\n"));
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 2);
    // The queue keeps its busy state over the failure.
    QCOMPARE(b.busyStates, (QList<BusyState>{BusyState::QueueRunning, BusyState::QueueRunning}));
    QVERIFY(!busyWhileReceiving.isEmpty());
    QVERIFY(!busyWhileReceiving.contains(BusyState::NotBusy));
    QCOMPARE(b.h.state.busyState(), BusyState::NotBusy);
    QVERIFY(!b.h.state.isBusy());
    // The refused file stays in the list, with the server's reason.
    QCOMPARE(b.view->topLevelItemCount(), 1);
    QCOMPARE(b.view->topLevelItem(0)->text(TTransferQueueView::StatusColumn),
             QStringLiteral("Failed: 550 No such file or directory."));
}

void TestTransferQueue::uploadReplacesSpaces()
{
    QDir(m_server->rootPath()).mkdir(QStringLiteral("my dir"));
    const QByteArray data = randomBytes(50000);
    const QString local = m_local->filePath(QStringLiteral("a b.zip"));
    writeFile(local, data);
    QueueBench b(m_server->port());
    QVERIFY(b.connect(m_server->host()));
    b.h.state.setCurrentRemoteDir(QStringLiteral("/my dir"));
    b.localDir = m_local->path();

    TransferDialogs::setNextOpenFileName(local);
    b.queue->mUploadClick();
    QCOMPARE(TransferDialogs::lastOpenFolder(), m_local->path());
    QCOMPARE(readAll(m_server->filePath(QStringLiteral("my dir/a_b.zip"))), data);
    QCOMPARE(b.statusTexts, QStringList{QStringLiteral("Uploading ") + local +
                                        QStringLiteral(" to /my dir/a_b.zip")});
    QCOMPARE(b.pendingRows, QList<int>{1});
    QCOMPARE(b.calls.constLast(), QStringLiteral("readListing"));
    QCOMPARE(b.h.state.busyState(), BusyState::NotBusy);

    // A cancelled open dialog queues nothing.
    b.statusTexts.clear();
    TransferDialogs::setNextOpenFileName(QString());
    b.queue->mUploadClick();
    QVERIFY(b.statusTexts.isEmpty());
}

void TestTransferQueue::abortSkipsOneFile()
{
    const QByteArray big = randomBytes(4 * 1024 * 1024);
    for (const char *name : {"1.zip", "2.zip", "3.zip"})
        writeFile(m_server->filePath(QString::fromLatin1(name)), big);
    writeFile(m_local->filePath(QStringLiteral("2.zip")), "old");
    // The old copy differs from the server's: the question is answered first.
    TOverwriteDialog::setNextAnswer(OverwriteChoice::Overwrite);
    QueueBench b(m_server->port());
    QVERIFY(b.connect(m_server->host()));
    b.onStatus = [&b](const QString &text) {
        if (text.startsWith(QLatin1String("Downloading 2.zip")))
            b.h.session->mAbortClick(); // during a queue run: asks for the abort
    };
    b.batch = true;
    b.selected = {entry(QStringLiteral("1.zip"), QByteArray::number(big.size())),
                  entry(QStringLiteral("2.zip"), QByteArray::number(big.size())),
                  entry(QStringLiteral("3.zip"), QByteArray::number(big.size()))};
    TransferDialogs::setNextDownloadFolder(m_local->path());
    b.queue->mDownloadClick();

    QCOMPARE(readAll(m_local->filePath(QStringLiteral("1.zip"))), big);
    // Abort was asked before the second file's data came: it is cut at its
    // first progress report and the old local file stays as it was.
    QCOMPARE(readAll(m_local->filePath(QStringLiteral("2.zip"))), QByteArray("old"));
    // The run goes on after the aborted file.
    QCOMPARE(readAll(m_local->filePath(QStringLiteral("3.zip"))), big);
    QCOMPARE(b.view->topLevelItemCount(), 0);
    QCOMPARE(b.h.state.busyState(), BusyState::NotBusy);
    QVERIFY(!b.h.state.abortRequested());
    QVERIFY(b.h.state.connected());
    QCOMPARE(QDir(m_local->path()).entryList(QDir::Files | QDir::Hidden).size(), 3);
}

// An upload cut by Abort: what arrived of it is removed, the run goes on.
void TestTransferQueue::abortedUploadLeavesNoPart()
{
    const QByteArray big = randomBytes(16 * 1024 * 1024);
    for (const char *name : {"1.zip", "2.zip", "3.zip"})
        writeFile(m_local->filePath(QString::fromLatin1(name)), big);
    QueueBench b(m_server->port());
    QVERIFY(b.connect(m_server->host()));
    const QString second = m_local->filePath(QStringLiteral("2.zip"));
    b.onStatus = [&](const QString &text) {
        if (text.startsWith(QStringLiteral("Uploading ") + second))
            b.h.session->mAbortClick();
    };
    for (const char *name : {"1.zip", "2.zip", "3.zip"})
        b.queue->QueueUpload(m_local->filePath(QString::fromLatin1(name)));
    b.queue->RunTransferQueue();

    QCOMPARE(readAll(m_server->filePath(QStringLiteral("1.zip"))), big);
    QVERIFY(!QFile::exists(m_server->filePath(QStringLiteral("2.zip"))));
    QCOMPARE(readAll(m_server->filePath(QStringLiteral("3.zip"))), big);
    QVERIFY(b.queue->failedItems().isEmpty());
    QCOMPARE(b.h.state.busyState(), BusyState::NotBusy);
    QVERIFY(b.h.state.connected());
}

// Between two files of the same type the next EPSV goes out as soon as the
// server has confirmed the file, before the queue turns to the next item,
// and that item's transfer takes its reply. A type change, a failed file and
// the end of the run get no such EPSV. The listing of the folder an upload
// goes into (asked once per run, to find a file it would replace) takes one
// too. The server gives no MDTM here: a download whose time is to be asked
// first gets none.
void TestTransferQueue::nextDataConnectionAskedAhead()
{
    const QByteArray one = randomBytes(70000), two = randomBytes(4096), up = randomBytes(9000);
    const QByteArray text = "a\nb\n";
    writeFile(m_server->filePath(QStringLiteral("1.zip")), one);
    writeFile(m_server->filePath(QStringLiteral("2.zip")), two);
    writeFile(m_server->filePath(QStringLiteral("t.txt")), text);
    writeFile(m_local->filePath(QStringLiteral("u.zip")), up);
    m_server->setFaults({{"hide", QJsonArray{"MDTM"}}});
    QueueBench b(m_server->port());
    QVERIFY(b.connect(m_server->host()));
    b.h.session->mSysWindows->setChecked(true); // the text file goes ASCII
    QStringList events;
    QObject::connect(
        &b.h.ftp, &TFtpClient::OnCommand, &b.h.window,
        [&events](const QString &command) { events << command; }, Qt::DirectConnection);
    b.onStatus = [&events](const QString &text) { events << text.section(QLatin1Char(' '), 0, 1); };
    m_server->clearReceivedCommands();

    const QString local = m_local->path() + QLatin1Char('/');
    b.queue->AddToQueue(QStringLiteral("1.zip"), local + QStringLiteral("1.zip"), true,
                        QString::number(one.size()));
    b.queue->AddToQueue(QStringLiteral("missing.zip"), local + QStringLiteral("missing.zip"), true,
                        QStringLiteral("10"));
    b.queue->AddToQueue(QStringLiteral("2.zip"), local + QStringLiteral("2.zip"), true,
                        QString::number(two.size()));
    b.queue->QueueUpload(local + QStringLiteral("u.zip"));
    b.queue->AddToQueue(QStringLiteral("t.txt"), local + QStringLiteral("t.txt"), true,
                        QString::number(text.size()));
    b.queue->RunTransferQueue();

    QCOMPARE(readAll(local + QStringLiteral("1.zip")), one);
    QCOMPARE(readAll(local + QStringLiteral("2.zip")), two);
    QCOMPARE(readAll(m_server->filePath(QStringLiteral("u.zip"))), up);
    QCOMPARE(readAll(local + QStringLiteral("t.txt")), text);
    QVERIFY(!QFile::exists(local + QStringLiteral("missing.zip")));
    // The type is the session's part of each transfer, sent where it changes.
    QCOMPARE(events, (QStringList{"Downloading 1.zip", "TYPE I", "EPSV", "RETR 1.zip", "EPSV",
                                  "Downloading missing.zip", "RETR missing.zip",
                                  "Downloading 2.zip", "EPSV", "RETR 2.zip", "EPSV", "MLSD /",
                                  "Uploading " + local + "u.zip", "EPSV", "STOR /u.zip",
                                  "Downloading t.txt", "TYPE A", "EPSV", "RETR t.txt"}));
    // On the wire too: every EPSV is answered before anything else goes out.
    const QList<QByteArray> wire = m_server->receivedCommands();
    QCOMPARE(wire.count("EPSV"), 6);
    QCOMPARE(wire.constLast(), QByteArray("RETR t.txt"));
    QVERIFY(b.h.logHasLine(QStringLiteral("550 No such file or directory.")));
    QCOMPARE(b.h.state.busyState(), BusyState::NotBusy);
    QVERIFY(!b.h.ftp.isBusy());
}

void TestTransferQueue::emptyQueueDoesNothing()
{
    QueueBench b(m_server->port());
    b.h.status->setPanelText(2, QStringLiteral("kept"));
    b.queue->RunTransferQueue();
    QCOMPARE(b.h.status->panelText(2), QStringLiteral("kept"));
    QVERIFY(b.queueTexts.isEmpty());
    QVERIFY(b.calls.isEmpty());
    QCOMPARE(b.h.state.busyState(), BusyState::NotBusy);
}

void TestTransferQueue::lostConnectionEndsTheRun()
{
    QueueBench b(m_server->port());
    b.queue->AddToQueue(QStringLiteral("a.txt"), m_local->filePath(QStringLiteral("a.txt")), true,
                        QStringLiteral("3"));
    b.queue->QueueUpload(m_local->filePath(QStringLiteral("b.txt")));
    QCOMPARE(b.view->topLevelItemCount(), 2);
    QCOMPARE(b.view->topLevelItem(1)->text(1), QStringLiteral("b.txt"));
    b.queue->RunTransferQueue();
    QVERIFY(b.h.logHasLine(QStringLiteral("599 Not connected ! Transfers left undone: 2")));
    // Both stay as failed lines, with the reason, for Retry once connected.
    QCOMPARE(b.view->topLevelItemCount(), 2);
    QVERIFY(b.view->topLevelItem(0)->text(4).contains(QStringLiteral("Not connected")));
    QVERIFY(b.view->topLevelItem(1)->text(4).contains(QStringLiteral("Not connected")));
    QVERIFY(b.queue->items().isEmpty());
    QCOMPARE(b.queue->failedItems().size(), 2);
    QVERIFY(b.queue->mRetry->isEnabled());
    QCOMPARE(b.h.state.busyState(), BusyState::NotBusy);
    QVERIFY(b.statusTexts.isEmpty());
    QVERIFY(!QFile::exists(m_local->filePath(QStringLiteral("a.txt"))));
}

HB_TEST_MAIN(TestTransferQueue, QApplication)
// The "Source" column takes the width of its widest line as lines come, while
// the list is wide enough for it, and starts afresh for the next run.
void TestTransferQueue::sourceColumnFitsItsLines()
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *view = new TTransferQueueView(&window);
    layout->addWidget(view);
    window.resize(1800, 300);
    window.show();
    const QString longName = QStringLiteral("/site/") + QString(60, QLatin1Char('x')) + ".html";
    view->appendItem(MakeTransferItem("/a.txt", "/tmp/a.txt", true, "1"));
    view->appendItem(MakeTransferItem(longName, "/tmp/x.html", true, "1"));
    QCoreApplication::processEvents();
    const int wide = view->header()->sectionSize(0);
    QVERIFY(wide > view->fontMetrics().horizontalAdvance(longName));
    for (int i = 0; i < 300; ++i) // more than the list shows, measured a few per turn
        view->appendItem(MakeTransferItem("/b.txt", "/tmp/b.txt", true, "1"));
    QCoreApplication::processEvents();
    QCOMPARE(view->header()->sectionSize(0), wide);
    // The last of many new lines is measured too.
    const QString longer = longName + QStringLiteral("/more");
    view->appendItem(MakeTransferItem(longer, "/tmp/y.html", true, "1"));
    QTRY_VERIFY(view->header()->sectionSize(0) > view->fontMetrics().horizontalAdvance(longer));

    view->clearItems();
    view->appendItem(MakeTransferItem("/a.txt", "/tmp/a.txt", true, "1"));
    QCoreApplication::processEvents();
    QVERIFY(view->header()->sectionSize(0) < wide);
}

#include "tst_transferqueue.moc"

// Past a few hundred lines the list takes new lines and lets finished ones go
// in batches; every line comes, in order, and leaves.
void TestTransferQueue::longListChangesInBatches()
{
    TTransferQueueView view;
    for (int i = 0; i < 500; ++i)
        view.appendItem(MakeTransferItem(QStringLiteral("/s/%1").arg(i), "/tmp/x", true, "1"));
    // No events have run since the loop, so some lines must still be waiting; a full count would
    // mean that no batching took place.
    QVERIFY(view.topLevelItemCount() < 500);
    QTRY_COMPARE(view.topLevelItemCount(), 500);
    for (int i = 0; i < 500; ++i)
        QCOMPARE(view.topLevelItem(i)->text(0), QStringLiteral("/s/%1").arg(i));
    // Takes 499 of the 500 lines from the front. The one left must be the last added, which shows
    // that none was skipped or removed twice.
    for (int i = 0; i < 499; ++i)
        view.removeFirstItem();
    QTRY_COMPARE(view.topLevelItemCount(), 1);
    QCOMPARE(view.topLevelItem(0)->text(0), QStringLiteral("/s/499"));
    // Lines still on their way go with a clear.
    for (int i = 0; i < 300; ++i)
        view.appendItem(MakeTransferItem(QStringLiteral("/t/%1").arg(i), "/tmp/x", true, "1"));
    view.clearItems();
    // A fixed wait, as a retrying comparison would pass at once on the cleared list and miss a
    // batch that arrives late.
    QTest::qWait(150);
    QCOMPARE(view.topLevelItemCount(), 0);
}

// Files that fail stay in the list with the server's reason; the status bar
// and one notice say how many of the run failed; Retry sends only them again.
void TestTransferQueue::failedFilesStayForRetry()
{
    const QByteArray big = randomBytes(600000);
    writeFile(m_server->filePath(QStringLiteral("a.zip")), big);
    writeFile(m_server->filePath(QStringLiteral("c.txt")), "c\n");
    QueueBench b(m_server->port());
    QVERIFY(b.connect(m_server->host()));
    const QString local = m_local->path() + QLatin1Char('/');
    QStringList progress; // the running line's Progress column as data comes
    QObject::connect(
        &b.h.ftp, &TFtpClient::OnProgress, &b.h.window,
        [&](qint64) {
            const QTreeWidgetItem *line = b.view->topLevelItem(0);
            if (line && line->text(TTransferQueueView::SourceColumn) == QLatin1String("a.zip"))
                progress << line->text(TTransferQueueView::ProgressColumn);
        },
        Qt::DirectConnection);
    QStringList runningStatus;
    b.onStatus = [&](const QString &) {
        const int row = b.view->failedCount();
        runningStatus << b.view->topLevelItem(row)->text(TTransferQueueView::StatusColumn);
    };
    QVERIFY(!b.queue->mRetry->isEnabled());

    b.queue->AddToQueue(QStringLiteral("a.zip"), local + QStringLiteral("a.zip"), true,
                        QString::number(big.size()));
    b.queue->AddToQueue(QStringLiteral("gone.txt"), local + QStringLiteral("gone.txt"), true,
                        QStringLiteral("5"));
    b.queue->AddToQueue(QStringLiteral("c.txt"), local + QStringLiteral("c.txt"), true,
                        QStringLiteral("2"));
    b.queue->AddToQueue(QStringLiteral("later.txt"), local + QStringLiteral("later.txt"), true,
                        QStringLiteral("6"));
    QCOMPARE(b.view->topLevelItem(3)->text(TTransferQueueView::SizeColumn),
             QStringLiteral("6 bytes"));
    QCOMPARE(b.view->topLevelItem(3)->text(TTransferQueueView::StatusColumn),
             QStringLiteral("Waiting"));
    b.queue->RunTransferQueue();

    QCOMPARE(readAll(local + QStringLiteral("a.zip")), big);
    QCOMPARE(readAll(local + QStringLiteral("c.txt")), QByteArray("c\n"));
    QCOMPARE(runningStatus, QStringList(4, QStringLiteral("Downloading")));
    QVERIFY(!progress.isEmpty());
    QCOMPARE(progress.constLast(), QStringLiteral("100%"));

    // The two failed lines stay, in their order, with the server's reply.
    QCOMPARE(b.view->topLevelItemCount(), 2);
    QCOMPARE(b.view->failedCount(), 2);
    for (int row = 0; row < 2; ++row)
        QCOMPARE(b.view->topLevelItem(row)->text(TTransferQueueView::StatusColumn),
                 QStringLiteral("Failed: 550 No such file or directory."));
    QCOMPARE(b.view->topLevelItem(0)->text(TTransferQueueView::SourceColumn),
             QStringLiteral("gone.txt"));
    QCOMPARE(b.view->topLevelItem(1)->text(TTransferQueueView::SourceColumn),
             QStringLiteral("later.txt"));
    QCOMPARE(b.queue->failedItems().size(), 2);
    QVERIFY(b.queue->items().isEmpty());
    // Said where the user looks: status bar, log, one notice with the names.
    QCOMPARE(b.h.status->panelText(6), QStringLiteral("2 of 4 files failed"));
    QVERIFY(b.h.logHasLine(QStringLiteral("599 2 of 4 files failed")));
    QCOMPARE(b.notices, QStringList{QStringLiteral("2 of 4 files failed:\n"
                                                   "gone.txt (550 No such file or directory.)\n"
                                                   "later.txt (550 No such file or directory.)")});
    // The pane stays open for them; Retry is offered.
    QVERIFY(!b.calls.contains(QStringLiteral("closeQueuePane")));
    QVERIFY(b.queue->mRetry->isEnabled());
    QVERIFY(b.view->actions().contains(b.queue->mRetry));
    QCOMPARE(b.h.state.busyState(), BusyState::NotBusy);

    // One of them is there now: Retry sends both again, nothing else.
    writeFile(m_server->filePath(QStringLiteral("gone.txt")), "back\n");
    m_server->clearReceivedCommands();
    b.notices.clear();
    b.queue->mRetry->trigger();
    QCOMPARE(readAll(local + QStringLiteral("gone.txt")), QByteArray("back\n"));
    QList<QByteArray> retrieved;
    for (const QByteArray &c : m_server->receivedCommands()) {
        if (c.startsWith("RETR"))
            retrieved << c;
    }
    QCOMPARE(retrieved, (QList<QByteArray>{"RETR gone.txt", "RETR later.txt"}));
    QCOMPARE(b.view->topLevelItemCount(), 1);
    QCOMPARE(b.view->topLevelItem(0)->text(TTransferQueueView::SourceColumn),
             QStringLiteral("later.txt"));
    QCOMPARE(b.h.status->panelText(6), QStringLiteral("1 of 2 files failed"));
    QCOMPARE(b.notices.size(), 1);

    // Once it is there too, the list empties and the pane may close.
    writeFile(m_server->filePath(QStringLiteral("later.txt")), "later\n");
    b.notices.clear();
    b.queue->mRetryClick();
    QCOMPARE(readAll(local + QStringLiteral("later.txt")), QByteArray("later\n"));
    QCOMPARE(b.view->topLevelItemCount(), 0);
    QVERIFY(b.queue->failedItems().isEmpty());
    QCOMPARE(b.h.status->panelText(6), QString());
    QVERIFY(b.notices.isEmpty());
    QCOMPARE(b.calls.count(QStringLiteral("closeQueuePane")), 1);
    QVERIFY(!b.queue->mRetry->isEnabled());

    // Clear takes failed lines away without sending anything.
    b.queue->AddToQueue(QStringLiteral("none.txt"), local + QStringLiteral("none.txt"), true,
                        QStringLiteral("1"));
    b.queue->RunTransferQueue();
    QCOMPARE(b.view->topLevelItemCount(), 1);
    m_server->clearReceivedCommands();
    b.queue->mClearFailed->trigger();
    QCOMPARE(b.view->topLevelItemCount(), 0);
    QVERIFY(b.queue->failedItems().isEmpty());
    QCOMPARE(b.h.status->panelText(6), QString());
    QVERIFY(!b.queue->mRetry->isEnabled());
    QVERIFY(m_server->receivedCommands().isEmpty());
}

void TestTransferQueue::columnsFitTheListWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::newRow("narrow pane") << 320;
    QTest::newRow("first start") << 480;
    QTest::newRow("wide") << 1400;
}

// All five columns stay in sight whatever the width, none past the edge.
void TestTransferQueue::columnsFitTheListWidth()
{
    QFETCH(int, width);
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *view = new TTransferQueueView(&window);
    layout->addWidget(view);
    window.resize(width, 300);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QString deep = QStringLiteral("/var/www/") + QString(50, QLatin1Char('d')) + "/page.php";
    view->appendItem(
        MakeTransferItem(deep, "/home/me/site/" + QString(40, 'l') + "/page.php", true, "123456"));
    view->appendItem(MakeTransferItem("/home/me/a.txt", "/a.txt", false, QString()));
    view->keepFirstAsFailed(QStringLiteral("550 Permission denied."));
    QCoreApplication::processEvents();

    QHeaderView *header = view->header();
    QCOMPARE(header->count(), 5);
    const QStringList captions{"Source", "Destination", "Size", "Progress", "Status"};
    int sum = 0;
    for (int column = 0; column < 5; ++column) {
        QCOMPARE(view->headerItem()->text(column), captions.at(column));
        QVERIFY2(header->sectionSize(column) >= 40, qPrintable(captions.at(column)));
        QVERIFY(!header->isSectionHidden(column));
        sum += header->sectionSize(column);
    }
    QCOMPARE(sum, view->viewport()->width());
    // The small columns are wide enough for what they show.
    const QFontMetrics metrics = view->fontMetrics();
    QVERIFY(header->sectionSize(TTransferQueueView::SizeColumn) >
            metrics.horizontalAdvance(view->topLevelItem(0)->text(TTransferQueueView::SizeColumn)));
    QVERIFY(header->sectionSize(TTransferQueueView::ProgressColumn) >
            metrics.horizontalAdvance(QStringLiteral("100%")));
    // On a wide list the reason shows whole.
    if (width >= 1400)
        QVERIFY(header->sectionSize(TTransferQueueView::StatusColumn) >
                metrics.horizontalAdvance(QStringLiteral("Failed: 550 Permission denied.")));
    QCOMPARE(view->topLevelItem(0)->toolTip(TTransferQueueView::SourceColumn), deep);
}

// The pane's first height shows the header and six whole lines.
void TestTransferQueue::defaultHeightShowsSixLines()
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *view = new TTransferQueueView(&window);
    layout->addWidget(view);
    for (int i = 0; i < 8; ++i)
        view->appendItem(MakeTransferItem(QStringLiteral("/s/%1.txt").arg(i), "/tmp/x", true, "1"));
    window.resize(600, view->sizeHint().height());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(view->height(), view->heightForRows(6));
    QVERIFY(view->height() >= 69);
    const QRect sixth = view->visualItemRect(view->topLevelItem(5));
    QVERIFY(sixth.isValid());
    QVERIFY2(
        sixth.bottom() < view->viewport()->height(),
        qPrintable(QStringLiteral("%1 >= %2").arg(sixth.bottom()).arg(view->viewport()->height())));
}
