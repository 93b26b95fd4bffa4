// A server that ends idle sessions with 421, as shared hosts do: the session
// waits, and the next listing, open or queue run logs in again, once.
#include "sessionharness.h"

#include "ftpserverfixture.h"
#include "remote/remotedirectory.h"
#include "remote/remotelistmodel.h"
#include "remote/remotelistview.h"
#include "testenvironment.h"
#include "transfer/transferqueue.h"
#include "ui/tmydialog.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Compares whole lines, so "CWD /sub" does not count a "CWD /sub/inner".
int countOf(const QList<QByteArray> &commands, const QByteArray &line)
{
    int n = 0;
    for (const QByteArray &c : commands)
        n += c == line ? 1 : 0;
    return n;
}

// Splits the log into lines and counts those equal to the text. A line that merely contains it is
// not counted.
int linesWith(const QString &log, const QString &text)
{
    return int(log.split(QLatin1Char('\n')).count(text));
}

// QVERIFY returns from this helper only: a failed open marks the test as failed, but the caller
// runs on. The data is flushed when the QFile goes out of scope.
void writeFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(data);
}

// The marker keeps a file that can't be opened apart from an empty one when a comparison fails.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// linesWith needs exact matches, so these must equal the session's log lines character for
// character. Finding kFirst still at the top of the log shows that a reconnect did not clear it.
const QString kDropped =
    QStringLiteral("The server ended the session. The next command connects again.");
const QString kAgain = QStringLiteral("Connecting again to: 127.0.0.1");
const QString kFirst = QStringLiteral("Connecting to: 127.0.0.1");
} // namespace

// The session with the remote directory and the queue wired to it the way
// the main window wires them.
struct ReconnectBench
{
    // The directory hooks are filled first because the queue takes over four of them, reconnect
    // included. Both therefore revive the session through the same Session call. The lambdas
    // capture this, so a bench must stay where it was built.
    explicit ReconnectBench(quint16 port)
        : h(port)
    {
        RemoteDirectoryHooks rh;
        rh.logStatus = [this](const QString &t) { h.session->LogStatus(t); };
        rh.logError = [this](const QString &t) { h.session->LogError(t); };
        rh.setBusy = [this](bool busy) { h.session->SetBusy(busy); };
        rh.reconnect = [this] { return h.session->Reconnect(); };
        // The state is recorded before any command goes out. It is true only if the directory had
        // already finished the reconnect when it called this hook.
        rh.openDocument = [this](const QString &folder, const RemoteEntry &e) {
            // What the documents room does first: fetch the file.
            openedOnLiveSession = h.ftp.isControlOpen() && !h.state.sessionDropped();
            h.ftp.SetTypeBinary();
            // The server is asked for the raw name as it listed it, while the local file gets the
            // display name.
            h.ftp.setHostFileName(e.RawName);
            h.ftp.setLocalFileName(local.filePath(e.Name));
            fetched = h.ftp.RetrieveFile();
            opened << folder + QLatin1Char('/') + e.Name;
        };
        remote =
            std::make_unique<RemoteDirectory>(&h.remoteFiles, &h.state, &h.settings, &h.window, rh);

        TransferQueueHooks qh;
        qh.logStatus = rh.logStatus;
        qh.logError = rh.logError;
        qh.setBusy = rh.setBusy;
        qh.isBinaryTransfer = [this](const QString &n) { return h.session->IsBinaryTransfer(n); };
        qh.reconnect = rh.reconnect;
        queue = std::make_unique<TransferQueue>(&h.remoteFiles, &h.state, nullptr, &h.window, qh);
    }

    // Waits for both conditions, since being connected doesn't by itself mean that the login's
    // remaining work is over. Returns false when 8 seconds pass without both.
    bool login()
    {
        h.setFields(QStringLiteral("127.0.0.1"), QStringLiteral("bob"));
        h.session->setPassword(QStringLiteral("secret"));
        h.session->mConnectClick();
        QDeadlineTimer deadline(8000);
        while (!deadline.hasExpired() &&
               !(h.state.connected() && h.state.busyState() == BusyState::NotBusy))
            QTest::qWait(20);
        return h.state.connected() && h.state.busyState() == BusyState::NotBusy;
    }

    bool listed(const QByteArray &name) const { return remote->model()->findRawName(name) >= 0; }

    QTemporaryDir local;
    // Members are destroyed in reverse order, so the queue and the directory go before the harness
    // whose members they point to. Keep h declared above them.
    SessionHarness h;
    std::unique_ptr<RemoteDirectory> remote;
    std::unique_ptr<TransferQueue> queue;
    QStringList opened;
    bool openedOnLiveSession = false;
    bool fetched = false;
};

class TestSessionReconnect : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void idleDropKeepsLogAndWaits();
    void listingAfterIdleDropReconnects();
    void openAfterIdleDropReconnects();
    void queueRunAfterIdleDropReconnects();

private:
    // Made anew for each test, so the record of received commands starts empty.
    std::unique_ptr<FtpServerFixture> m_server;
};

void TestSessionReconnect::init()
{
    m_server = std::make_unique<FtpServerFixture>();
    // One second keeps the tests short: they wait up to 4 seconds for the drop.
    m_server->setIdleTimeout(1);
    QVERIFY2(m_server->start(), qPrintable(m_server->errorString()));
    QVERIFY(QDir(m_server->rootPath()).mkdir(QStringLiteral("sub")));
    // The mixed line endings would reveal any text conversion on the way to the local file.
    writeFile(m_server->filePath(QStringLiteral("sub/inside.txt")), "one\r\ntwo\n");
}

void TestSessionReconnect::cleanup()
{
    // The bench is local to each test and already gone here, so the server outlives its client.
    m_server.reset();
    QCOMPARE(TmyDialog::pendingResults(), 0);
    QVERIFY(!QApplication::overrideCursor());
}

void TestSessionReconnect::idleDropKeepsLogAndWaits()
{
    ReconnectBench b(m_server->port());
    QVERIFY(b.login());
    QTRY_VERIFY_WITH_TIMEOUT(b.h.state.sessionDropped(), 4000);
    // Several idle periods of the server: no reconnect of its own, so no loop.
    QTest::qWait(3000);
    // The whole record since the start, so a single USER is the first login and nothing after it.
    const QList<QByteArray> commands = m_server->receivedCommands();
    QCOMPARE(countOf(commands, "USER bob"), 1);
    const QString log = b.h.logText();
    QCOMPARE(linesWith(log, QStringLiteral("421 Control connection timed out.")), 1);
    QCOMPARE(linesWith(log, kDropped), 1);
    QCOMPARE(b.h.log->document()->firstBlock().text(), kFirst);
    // A dropped session still counts as connected; only sessionDropped tells the two apart. That
    // keeps Disconnect available while the session waits.
    QVERIFY(b.h.state.connected());
    QVERIFY(b.h.session->mDisconnect->isEnabled());
    QVERIFY(!b.h.state.isBusy());
}

void TestSessionReconnect::listingAfterIdleDropReconnects()
{
    ReconnectBench b(m_server->port());
    QVERIFY(b.login());
    b.remote->ChangeRemoteDirectory(QStringLiteral("/sub"));
    QTRY_VERIFY_WITH_TIMEOUT(b.listed("inside.txt"), 3000);
    // Sets a transfer type explicitly, so that the reconnect has one to restore besides the
    // directory.
    QVERIFY(b.h.ftp.SetTypeBinary());
    QTRY_VERIFY_WITH_TIMEOUT(b.h.state.sessionDropped(), 4000);
    // From here the record holds only what follows the drop, so one USER is expected below. The
    // tests that don't clear it expect two.
    m_server->clearReceivedCommands();

    b.remote->mFTPRefreshClick();
    // Checked without waiting: the reconnect has to be complete by the time the click handler
    // returns.
    QVERIFY(!b.h.state.sessionDropped());
    QTRY_VERIFY_WITH_TIMEOUT(b.listed("inside.txt"), 3000);
    const QList<QByteArray> commands = m_server->receivedCommands();
    QCOMPARE(countOf(commands, "USER bob"), 1);
    QCOMPARE(countOf(commands, "CWD /sub"), 1);
    QCOMPARE(countOf(commands, "TYPE I"), 1);
    // Logged in, back in /sub and binary again before the listing is asked for.
    const qsizetype cwd = commands.indexOf("CWD /sub");
    const qsizetype type = commands.indexOf("TYPE I");
    // Stays -1 if no listing was requested, which makes type < list fail. With PASS at 2, CWD at
    // 4, TYPE at 5 and LIST at 7, for instance, the chain holds.
    qsizetype list = -1;
    for (qsizetype i = 0; i < commands.size(); ++i) {
        if (commands.at(i).startsWith("LIST") || commands.at(i).startsWith("MLSD"))
            list = i;
    }
    QVERIFY(commands.indexOf("PASS secret") < cwd && cwd < type && type < list);
    QCOMPARE(b.h.state.currentRemoteDir(), QStringLiteral("/sub"));
    QCOMPARE(linesWith(b.h.logText(), kAgain), 1);
    QCOMPARE(b.h.log->document()->firstBlock().text(), kFirst);
    QVERIFY(!b.h.state.isBusy());
}

void TestSessionReconnect::openAfterIdleDropReconnects()
{
    ReconnectBench b(m_server->port());
    QVERIFY(b.login());
    b.remote->ChangeRemoteDirectory(QStringLiteral("/sub"));
    QTRY_VERIFY_WITH_TIMEOUT(b.listed("inside.txt"), 3000);
    QTRY_VERIFY_WITH_TIMEOUT(b.h.state.sessionDropped(), 4000);

    // Looks the row up by name, so the test doesn't depend on how the list is sorted.
    const int row = b.remote->model()->findRawName("inside.txt");
    b.remote->ListView->setCurrentIndex(b.remote->model()->index(row, 0));
    b.remote->ListViewDblClick();
    // No wait here: the double click reconnects, calls the hook and fetches the file before it
    // returns.
    QCOMPARE(b.opened, QStringList{QStringLiteral("/sub/inside.txt")});
    QVERIFY(b.openedOnLiveSession);
    QVERIFY(b.fetched);
    QCOMPARE(readAll(b.local.filePath(QStringLiteral("inside.txt"))), QByteArray("one\r\ntwo\n"));
    // Two logins: the first one and a single reconnect.
    QCOMPARE(countOf(m_server->receivedCommands(), "USER bob"), 2);
    QCOMPARE(linesWith(b.h.logText(), kAgain), 1);
    QVERIFY(!b.h.state.isBusy());
}

void TestSessionReconnect::queueRunAfterIdleDropReconnects()
{
    ReconnectBench b(m_server->port());
    QVERIFY(b.login());
    b.remote->ChangeRemoteDirectory(QStringLiteral("/sub"));
    QTRY_VERIFY_WITH_TIMEOUT(b.listed("inside.txt"), 3000);
    QTRY_VERIFY_WITH_TIMEOUT(b.h.state.sessionDropped(), 4000);

    const QString path = b.local.filePath(QStringLiteral("page.html"));
    const QByteArray page = "<p>\nline\n</p>\n";
    writeFile(path, page);
    // Only the local path is given. The file can arrive in sub only if the reconnect returned to
    // the directory that was current before the drop.
    b.queue->QueueUpload(path);
    b.queue->RunTransferQueue();
    // The upload may end after RunTransferQueue returns, so the server's copy is polled until it
    // equals the page byte for byte.
    QTRY_COMPARE_WITH_TIMEOUT(readAll(m_server->filePath(QStringLiteral("sub/page.html"))), page,
                              3000);
    // An item left here would be sent again by the next run.
    QVERIFY(b.queue->items().isEmpty());
    QCOMPARE(countOf(m_server->receivedCommands(), "USER bob"), 2);
    QCOMPARE(linesWith(b.h.logText(), kAgain), 1);
    // The queue must reconnect before it transfers; starting on the dropped session would leave
    // this message in the log.
    QVERIFY(!b.h.logText().contains(QLatin1String("Not connected")));
}

HB_TEST_MAIN(TestSessionReconnect, QApplication)
#include "tst_sessionreconnect.moc"
