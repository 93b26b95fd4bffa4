/*
 * Sends files through a transfer queue over a live SFTP session in both directions, then compares
 * names, bytes and modification times at the two ends. One server is started for the whole run,
 * while each test gets a new local folder, opens its own session and wraps it in a bench that
 * holds the queue and the state it works on. Work is queued or dropped first, and the checks
 * follow as soon as the call that runs it returns. The served folder is not emptied between tests,
 * so they use different names in it or remove what would disturb the next one.
 */
#include "../sftp/sftpcontractsession.h"
#include "testenvironment.h"

#include "session/sessionstate.h"
#include "transfer/overwritedialog.h"
#include "transfer/transferqueue.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

// The transfer queue over SFTP against OpenSSH's sshd: the same queue, walks
// and overwrite check as over FTP, through the remote-file session only.
namespace {

// Random content holds NUL, CR and LF bytes at the larger sizes used here, so a text conversion on
// the way would show up. The array starts uninitialised because the loop sets every byte, from 0
// to 255.
QByteArray randomBytes(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char(QRandomGenerator::global()->bounded(256));
    return bytes;
}

// Creates the missing parent folders first, so a test can write "/a b/deeper/x.bin" in one call. A
// short write counts as failure; empty content succeeds, since 0 bytes written equals size 0.
bool writeLocal(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

// A file that cannot be opened reads as "<missing>" and not as empty bytes. Otherwise an absent
// q3.bin, whose content is empty, would pass as a correct copy.
QByteArray readLocal(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// ReadWrite opens the file without truncating it, so only the time changes. A failed QVERIFY marks
// the test as failed but returns from this helper only; the caller goes on.
void setTime(const QString &path, const QDateTime &utc)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(utc, QFileDevice::FileModificationTime));
}

// Whole seconds, so a fraction that one copy has and the other lacks does not count as a
// difference.
qint64 secondsOf(const QString &path)
{
    return QFileInfo(path).lastModified().toSecsSinceEpoch();
}

// Every file under root with the digest of its bytes, by the path below root.
QMap<QString, QByteArray> treeOf(const QString &root)
{
    QMap<QString, QByteArray> tree;
    QDir dir(root);
    // Without the Hidden filter, ".hidden" would be left out of both trees and its loss would go
    // unnoticed.
    const QFileInfoList content =
        dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &info : content) {
        if (info.isDir()) {
            // A folder gets an entry of its own, marked by the trailing slash, so that empty
            // folders are compared too. "a b/deeper/x.bin" yields the keys "a b/", "a b/deeper/"
            // and "a b/deeper/x.bin".
            tree.insert(info.fileName() + QLatin1Char('/'), QByteArray());
            const QMap<QString, QByteArray> below = treeOf(info.filePath());
            for (auto it = below.cbegin(); it != below.cend(); ++it)
                tree.insert(info.fileName() + QLatin1Char('/') + it.key(), it.value());
        } else {
            // The digest: a difference shows as a name, not as pages of bytes.
            tree.insert(info.fileName(), QCryptographicHash::hash(readLocal(info.filePath()),
                                                                  QCryptographicHash::Sha256)
                                             .toHex());
        }
    }
    return tree;
}

// A queue over an open SFTP session, in the served folder.
struct SftpQueueBench
{
    // The session is borrowed and must outlive the bench; the tests declare it first, so it is
    // destroyed last.
    SftpQueueBench(RemoteSession *session)
        : session(session)
    {
        state.setConnected(true);
        state.setCurrentRemoteDir(QString::fromUtf8(session->currentDir()));
        TransferQueueHooks hooks;
        hooks.logError = [this](const QString &t) { errors << t; };
        hooks.reportFailures = [this](const QString &t) { notices << t; };
        // Lists the folder anew on each call. A failed listing comes back as an empty list. The
        // member is named through this because the constructor's parameter of the same name is not
        // captured.
        hooks.remoteEntries = [this] {
            const RemoteResult<QList<RemoteEntry>> listed = this->session->list(QByteArray());
            return listed.ok() ? listed.value() : QList<RemoteEntry>();
        };
        queue = std::make_unique<TransferQueue>(session, &state, nullptr, &window, hooks);
    }

    // Stands in for a drag from the remote list: names are raw bytes, taken relative to the folder
    // the state holds at the time of the call.
    RemoteDragData payloadOf(const QList<QByteArray> &names) const
    {
        RemoteDragData payload;
        payload.server = session->serverName();
        payload.directory = state.currentRemoteDir().toUtf8();
        payload.rawNames = names;
        return payload;
    }

    RemoteSession *session;
    SessionState state;
    QWidget window;
    // Declared after state and window, whose addresses it was given, so it is destroyed before
    // them.
    std::unique_ptr<TransferQueue> queue;
    // Never cleared, so a later check for no errors also covers the earlier runs of the same
    // bench.
    QStringList errors, notices;
};

} // namespace

class TestSftpTransfer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void queueOfFilesBothWays();
    void folderTreeUpAndDown();
    void overwriteQuestionHasExactTimes();
    void abortLeavesNoHalfFile_data();
    void abortLeavesNoHalfFile();

private:
    std::unique_ptr<RemoteSession> open();

    // Lives for the whole class, and so do the files that tests leave in its folder.
    std::unique_ptr<SshdFixture> m_server;
    std::unique_ptr<QTemporaryDir> m_local;
    // Holds the known_hosts file that all sessions share, so it must not be replaced for each test
    // as m_local is.
    QTemporaryDir m_keys;
};

void TestSftpTransfer::initTestCase()
{
    QString why;
    // A skip at this point skips every test of the class, so none of them runs without a server.
    if (!SshdFixture::available(&why))
        QSKIP(qPrintable(why));
    m_server = std::make_unique<SshdFixture>();
    QVERIFY2(m_server->start(), qPrintable(m_server->errorString()));
}

void TestSftpTransfer::init()
{
    // Runs before each data row as well. Replacing the pointer deletes the previous test's folder
    // with its content.
    m_local = std::make_unique<QTemporaryDir>();
    QVERIFY(m_local->isValid());
    // An answer left over from an earlier test would be given to this test's first question.
    QCOMPARE(TOverwriteDialog::pendingAnswers(), 0);
}

// Returns null after logging the reason. QVERIFY cannot be used in a function that returns a
// value, so each caller checks the pointer itself.
std::unique_ptr<RemoteSession> TestSftpTransfer::open()
{
    QString error;
    std::unique_ptr<RemoteSession> session =
        OpenSftpContractSession(*m_server, m_keys.filePath(QStringLiteral("known_hosts")), &error);
    if (!session)
        qWarning("%s", qPrintable(error));
    return session;
}

void TestSftpTransfer::queueOfFilesBothWays()
{
    const std::unique_ptr<RemoteSession> session = open();
    QVERIFY(session);
    SftpQueueBench b(session.get());
    // Three cases: a file of 700000 bytes, mixed line ends that any newline conversion would
    // alter, and an empty file.
    const QMap<QString, QByteArray> files = {{QStringLiteral("q1.bin"), randomBytes(700000)},
                                             {QStringLiteral("q2.txt"), "two\r\nlines\n"},
                                             {QStringLiteral("q3.bin"), QByteArray()}};
    const QString up = m_local->filePath(QStringLiteral("up"));
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        QVERIFY(writeLocal(up + QLatin1Char('/') + it.key(), it.value()));
        b.queue->QueueUpload(up + QLatin1Char('/') + it.key());
    }
    b.queue->RunTransferQueue();
    QVERIFY2(b.errors.isEmpty(), qPrintable(b.errors.join(QLatin1Char('\n'))));
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        QCOMPARE(m_server->readFile(it.key()), it.value());

    // Back again: byte-exact, and each copy carries the server's time.
    const QDateTime old = QDateTime::fromSecsSinceEpoch(1700000000, QTimeZone::utc());
    // The uploads are only moments old, so a copy stamped with the time of download could match by
    // chance. A time long past rules that out for q1.bin.
    setTime(m_server->filePath(QStringLiteral("q1.bin")), old);
    const QString down = m_local->filePath(QStringLiteral("down"));
    QVERIFY(QDir().mkpath(down));
    const RemoteResult<QList<RemoteEntry>> listed = session->list(QByteArray());
    QVERIFY(listed.ok());
    // The served folder may hold other tests' files, so only the three names are queued. The count
    // below shows that all were listed and that the upload run left no items behind.
    for (const RemoteEntry &e : listed.value()) {
        if (files.contains(e.Name))
            b.queue->AddToQueue(e.Name, down + QLatin1Char('/') + e.Name, true, e.RawSize,
                                e.RawName);
    }
    QCOMPARE(b.queue->items().count(), int(files.size()));
    b.queue->RunTransferQueue();
    QVERIFY2(b.errors.isEmpty(), qPrintable(b.errors.join(QLatin1Char('\n'))));
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        QCOMPARE(readLocal(down + QLatin1Char('/') + it.key()), it.value());
        QCOMPARE(secondsOf(down + QLatin1Char('/') + it.key()),
                 secondsOf(m_server->filePath(it.key())));
    }
    QCOMPARE(secondsOf(down + QStringLiteral("/q1.bin")), old.toSecsSinceEpoch());
    QVERIFY(b.queue->failedItems().isEmpty());
}

void TestSftpTransfer::folderTreeUpAndDown()
{
    const std::unique_ptr<RemoteSession> session = open();
    QVERIFY(session);
    SftpQueueBench b(session.get());
    const QString tree = m_local->filePath(QStringLiteral("Tree up"));
    QVERIFY(writeLocal(tree + QStringLiteral("/a b/größe-ü.txt"), "umlaut\n"));
    QVERIFY(writeLocal(tree + QStringLiteral("/a b/deeper/x.bin"), randomBytes(300000)));
    QVERIFY(writeLocal(tree + QStringLiteral("/.hidden"), "h\n"));
    QVERIFY(writeLocal(tree + QStringLiteral("/top.txt"), "top\n"));
    QVERIFY(QDir().mkpath(tree + QStringLiteral("/empty")));

    b.queue->UploadDropped({tree});
    QVERIFY2(b.errors.isEmpty(), qPrintable(b.errors.join(QLatin1Char('\n'))));
    QCOMPARE(treeOf(m_server->filePath(QStringLiteral("Tree up"))), treeOf(tree));
    // The walk came back to where it started.
    QCOMPARE(b.state.currentRemoteDir(), QString::fromUtf8(session->currentDir()));
    // The state and the session each keep a current folder; both must be back at the root after
    // the walk.
    QCOMPARE(QString::fromUtf8(session->currentDir()), m_server->rootPath());

    // Again, onto the tree that is there now: its folders are used as they
    // are, and nothing fails. A file older than the server's copy is asked
    // about; the answer holds for the rest.
    setTime(tree + QStringLiteral("/top.txt"), QDateTime::currentDateTimeUtc().addDays(-1));
    // Set beforehand because the question comes up inside UploadDropped. The pending count of 0
    // afterwards shows that it was really asked.
    TOverwriteDialog::setNextAnswer(OverwriteChoice::Overwrite, true);
    b.queue->UploadDropped({tree});
    QVERIFY2(b.errors.isEmpty(), qPrintable(b.errors.join(QLatin1Char('\n'))));
    QCOMPARE(TOverwriteDialog::pendingAnswers(), 0);
    QCOMPARE(treeOf(m_server->filePath(QStringLiteral("Tree up"))), treeOf(tree));

    // And down, dropped onto a local folder.
    const QString into = m_local->filePath(QStringLiteral("into"));
    QVERIFY(QDir().mkpath(into));
    b.queue->DownloadDropped(b.payloadOf({QByteArray("Tree up")}), into);
    QVERIFY2(b.errors.isEmpty(), qPrintable(b.errors.join(QLatin1Char('\n'))));
    QCOMPARE(treeOf(into + QStringLiteral("/Tree up")), treeOf(tree));
    QVERIFY(b.queue->failedItems().isEmpty());
    QCOMPARE(b.state.busyState(), BusyState::NotBusy);
}

void TestSftpTransfer::overwriteQuestionHasExactTimes()
{
    const std::unique_ptr<RemoteSession> session = open();
    QVERIFY(session);
    SftpQueueBench b(session.get());
    const QDateTime base = QDateTime::fromSecsSinceEpoch(1750000000, QTimeZone::utc());
    QVERIFY(m_server->writeFile(QStringLiteral("page.zip"), "server, newer\n"));
    setTime(m_server->filePath(QStringLiteral("page.zip")), base.addSecs(3600));
    const QString local = m_local->filePath(QStringLiteral("page.zip"));
    QVERIFY(writeLocal(local, "local\n"));
    setTime(local, base);

    // The count runs on across tests, so only its growth from here is compared.
    const int shown = TOverwriteDialog::shownCount();
    TOverwriteDialog::setNextAnswer(OverwriteChoice::KeepBoth);
    b.queue->DownloadDropped(b.payloadOf({QByteArray("page.zip")}), m_local->path());
    QCOMPARE(TOverwriteDialog::shownCount() - shown, 1);
    const QStringList lines = TOverwriteDialog::lastText().split(QLatin1Char('\n'));
    // The second line of the text holds the comparison. The server's copy is 3600 seconds newer,
    // so it is SourceNewer as a download and, with the same two files, SourceOlder as an upload.
    // If the line is absent, value(1) gives an empty string and the comparison fails.
    QCOMPARE(lines.value(1), TOverwriteDialog::compareText(OverwriteCase::SourceNewer));
    QVERIFY(TOverwriteDialog::lastOfferedIfNewer());
    QVERIFY2(!TOverwriteDialog::lastText().contains(QStringLiteral("no exact time")),
             qPrintable(TOverwriteDialog::lastText()));
    // Keep both: the local file stays, the server's arrives beside it with its time.
    QCOMPARE(readLocal(local), QByteArray("local\n"));
    // The number goes before the extension, so page.zip becomes "page (2).zip".
    const QString kept = m_local->filePath(QStringLiteral("page (2).zip"));
    QCOMPARE(readLocal(kept), QByteArray("server, newer\n"));
    QCOMPARE(secondsOf(kept), base.addSecs(3600).toSecsSinceEpoch());

    // The other way: the local file is older than the server's.
    TOverwriteDialog::setNextAnswer(OverwriteChoice::Skip);
    b.queue->UploadDropped({local});
    QCOMPARE(TOverwriteDialog::shownCount() - shown, 2);
    QCOMPARE(TOverwriteDialog::lastText().split(QLatin1Char('\n')).value(1),
             TOverwriteDialog::compareText(OverwriteCase::SourceOlder));
    QCOMPARE(m_server->readFile(QStringLiteral("page.zip")), QByteArray("server, newer\n"));
}

void TestSftpTransfer::abortLeavesNoHalfFile_data()
{
    QTest::addColumn<bool>("download");
    QTest::newRow("download") << true;
    QTest::newRow("upload") << false;
}

void TestSftpTransfer::abortLeavesNoHalfFile()
{
    QFETCH(bool, download);
    const std::unique_ptr<RemoteSession> session = open();
    QVERIFY(session);
    SftpQueueBench b(session.get());
    // 48 MiB, so that plenty is still to be sent when the abort is requested after the first
    // bytes.
    const QByteArray big = randomBytes(48 * 1024 * 1024);
    const QString name = download ? QStringLiteral("big-down.bin") : QStringLiteral("big-up.bin");
    const QString local = m_local->filePath(name);
    const QString after = m_local->filePath(QStringLiteral("after.txt"));
    if (download) {
        QVERIFY(m_server->writeFile(name, big));
        QVERIFY(m_server->writeFile(QStringLiteral("after.txt"), "after\n"));
    } else {
        QVERIFY(writeLocal(local, big));
        QVERIFY(writeLocal(after, "after\n"));
    }
    // Abort pressed once the first bytes have gone: the file under way is
    // skipped and the run goes on.
    bool pressed = false;
    // The pressed flag limits this to one abort; otherwise the progress of after.txt would abort
    // that file too. With the window as context, the connection ends with the bench, before the
    // session goes.
    QObject::connect(session.get(), &RemoteSession::progress, &b.window, [&](qint64 done, qint64) {
        if (!pressed && done > 0) {
            pressed = true;
            b.state.setAbortRequested(true);
        }
    });
    if (download) {
        b.queue->AddToQueue(name, local, true, QString::number(big.size()));
        // The size is passed as text: "after\n" is 6 bytes.
        b.queue->AddToQueue(QStringLiteral("after.txt"), after, true, QStringLiteral("6"));
    } else {
        b.queue->QueueUpload(local);
        b.queue->QueueUpload(after);
    }
    b.queue->RunTransferQueue();
    QVERIFY(pressed);
    if (download) {
        QVERIFY(!QFileInfo::exists(local));
        // Lists the whole folder, hidden files included, so a partial file under another name
        // would be found too.
        QCOMPARE(QDir(m_local->path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{"after.txt"});
        QCOMPARE(readLocal(after), QByteArray("after\n"));
    } else {
        QVERIFY(!QFileInfo::exists(m_server->filePath(name)));
        QCOMPARE(m_server->readFile(QStringLiteral("after.txt")), QByteArray("after\n"));
    }
    // Skipped by the user: no failure to retry.
    QVERIFY(b.queue->failedItems().isEmpty());
    // The abort must end the one transfer and not the connection.
    QVERIFY(session->isOpen());
    // The upload row sends a file of this name; a copy left by the download row would satisfy its
    // check even if nothing had been uploaded.
    QVERIFY(QFile::remove(m_server->filePath(QStringLiteral("after.txt"))));
}

HB_TEST_MAIN(TestSftpTransfer, QApplication)
#include "tst_sftptransfer.moc"
