/*
 * Checks what happens when a transfer meets a file that already exists at its target, over real
 * FTP sessions against a server started for the test. A test writes files on both sides, gives
 * them chosen times, starts the server, connects an OverwriteBench and then runs the transfer
 * queue. The answer to the overwrite question is usually placed in TOverwriteDialog beforehand;
 * the last test drives the visible dialog itself. The results are read from the files on disk, the
 * commands the server received, the dialog's running counter and the colours of the log lines.
 * Order matters: times are set after the content is written, and an answer is placed before the
 * transfer that uses it.
 */
#include "localtrees.h"
#include "transferbench.h"

#include "ftpserverfixture.h"
#include "remote/remotedragdata.h"
#include "remote/remotelistmodel.h"
#include "testenvironment.h"
#include "transfer/overwritedialog.h"
#include "transfer/transferqueue.h"
#include "ui/messagebox.h"
#include "vsftpdfixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTimer>
#include <QtTest>

#include "remote/texthelpers.h"

using namespace LocalTrees;

// Qt Test carries column values through the metatype system, so the enum has to be declared here,
// before addColumn and QFETCH can use it.
Q_DECLARE_METATYPE(OverwriteChoice)

namespace {

// The log's error and note colours. linesIn() compares for equality, so a slightly different shade
// in the log would make the red checks pass and the grey ones fail.
const QColor kRed(255, 0, 0);
const QColor kGrey(128, 128, 128);

// A day ago, in whole seconds: old enough for every server to give its time.
QDateTime baseTime()
{
    // FTP times carry whole seconds, so a base without a fraction can be compared for equality
    // after a round trip. 86400 seconds are one day, which leaves room for offsets of an hour or
    // two without reaching the present.
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    return QDateTime::fromSecsSinceEpoch(now - 86400, Qt::UTC);
}

void setTime(const QString &path, const QDateTime &utc)
{
    // The file must be open for setFileTime(), and ReadWrite opens it without cutting its content.
    // Writing changes the modification time, so call this after writeFile(). A failed QVERIFY
    // marks the test as failed but returns from this helper only; the caller goes on.
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(utc, QFileDevice::FileModificationTime));
}

QDateTime timeOf(const QString &path)
{
    // A new QFileInfo is made per call, so the time is the one on disk now and not one cached
    // before a transfer.
    return QFileInfo(path).lastModified().toUTC();
}

// The commands for name the server received (RETR, STOR).
int transfersOf(const FtpServerFixture &server, const QByteArray &verb)
{
    // The blank added to the verb makes it match as a whole word: "STOR " counts "STOR page.zip"
    // but not a longer command that merely begins with the same letters.
    int n = 0;
    for (const QByteArray &c : server.receivedCommands())
        n += c.startsWith(QByteArray(verb + ' '));
    return n;
}

// The widget Tab leads to from w.
QWidget *nextTabStop(QWidget *w)
{
    // The step comes before the test, so w itself is passed over at first. The focus chain is a
    // ring: the loop ends only if some visible widget in it takes Tab focus, and it comes back to
    // w when there is no other.
    do
        w = w->nextInFocusChain();
    while (!(w->isVisible() && (w->focusPolicy() & Qt::TabFocus)));
    return w;
}

} // namespace

// Adds to the transfer bench what these tests need at both ends of a run: the payload a drag from
// the remote list would carry, and the log read back by colour.
struct OverwriteBench : TransferBench
{
    explicit OverwriteBench(quint16 port)
        : TransferBench(port)
    {
    }

    // The directory is the one shown at the moment of the call, so change the remote directory
    // before building the payload. The names are not looked up in the listing; they go in as UTF-8
    // bytes.
    RemoteDragData payloadOf(const QStringList &names)
    {
        RemoteDragData payload;
        payload.server = queue->serverName();
        payload.directory = h.state.currentRemoteDir().toUtf8();
        for (const QString &name : names)
            payload.rawNames << name.toUtf8();
        return payload;
    }

    QStringList linesIn(const QColor &colour) const
    {
        QStringList lines;
        // Each text block is one log line. Its first fragment decides the colour, so a line that
        // changes colour further on is still counted by how it begins.
        for (QTextBlock b = h.log->document()->begin(); b.isValid(); b = b.next()) {
            if (b.begin().fragment().charFormat().foreground().color() == colour)
                lines << b.text();
        }
        return lines;
    }
};

// Each data row gets its own server and local folder from init(). The benches are locals of the
// test functions, so they are gone before cleanup() takes the server away.
class TestOverwrite : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void question_data();
    void question();
    void downloadKeepsServerTime_data();
    void downloadKeepsServerTime();
    void folderUploadOntoExistingTree();
    void folderDownloadOntoEditedTree();
    void vsftpdTreeAgain();
    void dialogIsDrivenByItsButtons_data();
    void dialogIsDrivenByItsButtons();

private:
    // Constructed but not started by init(): a test first fills its root and sets its faults, then
    // calls start() itself.
    std::unique_ptr<FtpServerFixture> m_server;
    // The local side of the transfers; the folder and what was downloaded into it are removed when
    // the pointer is reset.
    std::unique_ptr<QTemporaryDir> m_local;
};

// Qt Test calls this before every data row, so no file, fault or recorded command of one row
// reaches the next.
void TestOverwrite::init()
{
    m_server = std::make_unique<FtpServerFixture>();
    m_local = std::make_unique<QTemporaryDir>();
    QVERIFY(m_local->isValid());
}

// Runs after each row, also after a failed one. An answer that was placed but not used would be
// given to a question of a later row, so a leftover counts as a failure here, as does a wait
// cursor that was not taken back.
void TestOverwrite::cleanup()
{
    m_server.reset();
    m_local.reset();
    QCOMPARE(TOverwriteDialog::pendingAnswers(), 0);
    QCOMPARE(MessageBox::pendingAnswers(), 0);
    QVERIFY(!QApplication::overrideCursor());
}

// One file that exists on both sides, each row one way the two can compare,
// transferred down and up, through the queue and through drops.
void TestOverwrite::question_data()
{
    QTest::addColumn<bool>("download");
    QTest::addColumn<bool>("drop");
    QTest::addColumn<int>("sourceAge");     // seconds after the base time
    QTest::addColumn<int>("targetAge");     // of the file it would replace
    QTest::addColumn<QByteArray>("source"); // content of the file being transferred
    QTest::addColumn<QByteArray>("target"); // content of the one there
    QTest::addColumn<bool>("noExactTime");  // the server hides MLST, MLSD and MDTM
    QTest::addColumn<OverwriteChoice>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<QString>("compareLine");
    QTest::addColumn<bool>("offersIfNewer");
    QTest::addColumn<QByteArray>("after"); // the target's content after the run
    QTest::addColumn<QString>("keptName"); // "Keep both": where the new file went

    // Both texts are 12 bytes long, so size cannot tell them apart and the times have to. The
    // "differs" row uses a 2-byte target at the same time instead, where only the size gives it
    // away.
    const QByteArray fresh = "new version\n", edited = "edited here\n";
    // The expected lines come from the dialog's own function, so the rows check which case was
    // recognised and do not depend on its wording.
    const QString newer = TOverwriteDialog::compareText(OverwriteCase::SourceNewer);
    const QString older = TOverwriteDialog::compareText(OverwriteCase::SourceOlder);
    const QString differs = TOverwriteDialog::compareText(OverwriteCase::Differs);
    const QString noTime = TOverwriteDialog::compareText(OverwriteCase::NoExactTime);
    using A = OverwriteChoice;
    // Seven rows for each direction, 14 in all. Source and target swap sides with the direction:
    // in a download the source is the server's file, in an upload the local one.
    for (const bool download : {true, false}) {
        const char *way = download ? "download" : "upload";
        // This is the usual way for the direction; rows that pass !drop take the other one. Both
        // ways are thus run in both directions without doubling the table.
        const bool drop = !download; // downloads by the command's queue, uploads by drops
        // Returns a pointer because a lambda with a deduced return type would drop the reference
        // that newRow() gives; the rows must be streamed into the original object.
        const auto row = [&](const char *name) {
            return &QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(way, name)));
        };
        *row("newer, if newer") << download << drop << 3600 << 0 << fresh << edited << false
                                << A::OverwriteIfNewer << true << newer << true << fresh
                                << QString();
        *row("older, if newer") << download << drop << 0 << 3600 << fresh << edited << false
                                << A::OverwriteIfNewer << true << older << true << edited
                                << QString();
        *row("older, overwrite") << download << !drop << 0 << 3600 << fresh << edited << false
                                 << A::Overwrite << true << older << true << fresh << QString();
        *row("differs, overwrite")
            << download << !drop << 0 << 0 << fresh << QByteArray("x\n") << false << A::Overwrite
            << true << differs << true << fresh << QString();
        *row("same") << download << drop << 0 << 0 << fresh << fresh << false << A::Overwrite
                     << false << QString() << false << fresh << QString();
        *row("no exact time, skip") << download << drop << 3600 << 0 << fresh << edited << true
                                    << A::Skip << true << noTime << false << edited << QString();
        *row("newer, keep both") << download << !drop << 3600 << 0 << fresh << edited << false
                                 << A::KeepBoth << true << newer << true << edited
                                 << QStringLiteral("page (2).zip");
    }
}

// Runs one row from start to end. Example, "download: older, if newer": the server's file is at
// base, the local one at base + 3600, so the question says the source is older. The answer "if
// newer" then leaves "edited here" in place, and the server must have seen no RETR. The checks
// follow the queue calls directly, so they rely on those calls returning after the transfer is
// done.
void TestOverwrite::question()
{
    QFETCH(bool, download);
    QFETCH(bool, drop);
    QFETCH(int, sourceAge);
    QFETCH(int, targetAge);
    QFETCH(QByteArray, source);
    QFETCH(QByteArray, target);
    QFETCH(bool, noExactTime);
    QFETCH(OverwriteChoice, answer);
    QFETCH(bool, asked);
    QFETCH(QString, compareLine);
    QFETCH(bool, offersIfNewer);
    QFETCH(QByteArray, after);
    QFETCH(QString, keptName);

    const QString name = QStringLiteral("page.zip");
    const QString serverFile = m_server->filePath(name);
    const QString localFile = m_local->filePath(name);
    const QDateTime base = baseTime();
    writeFile(serverFile, download ? source : target);
    writeFile(localFile, download ? target : source);
    // Comes after both writeFile() calls, since writing would set the time to now and undo the
    // ages of the row.
    setTime(download ? serverFile : localFile, base.addSecs(sourceAge));
    setTime(download ? localFile : serverFile, base.addSecs(targetAge));
    if (noExactTime)
        m_server->setFaults({{"hide", QJsonArray{"MLST", "MLSD", "MDTM"}}});
    QVERIFY2(m_server->start(), qPrintable(m_server->errorString()));

    OverwriteBench b(m_server->port());
    QVERIFY(b.connect(m_server->host()));
    b.h.log->clear(); // the login's notes (no TLS offered) are not the transfer's
    // Makes sure the row tests what it claims: with the commands hidden the client must not
    // believe it can ask for MDTM, and otherwise it must.
    QCOMPARE(b.h.ftp.hasFeature("MDTM"), !noExactTime);
    // Forgets the commands of the login and the first listing, so the counts below belong to this
    // transfer.
    m_server->clearReceivedCommands();
    // The counter runs on over all rows of the program, so only the difference to this value says
    // anything.
    const int shown = TOverwriteDialog::shownCount();
    // Placed only when a question is expected; in the "same" row the answer would stay unused and
    // fail the check in cleanup().
    if (asked)
        TOverwriteDialog::setNextAnswer(answer);

    if (download && drop) {
        b.queue->DownloadDropped(b.payloadOf({name}), m_local->path());
    } else if (download) {
        // The queued download takes the size and the raw name from the listing, as the list shows
        // them. The entry is copied, so it stays valid if the run changes the model.
        const int row = b.remote->model()->findRawName(name.toUtf8());
        QVERIFY(row >= 0);
        const RemoteEntry e = b.remote->model()->entries().at(row);
        b.queue->AddToQueue(e.Name, localFile, true, e.RawSize, e.RawName);
        b.queue->RunTransferQueue();
    } else if (drop) {
        b.queue->UploadDropped({localFile});
    } else {
        b.queue->QueueUpload(localFile);
        b.queue->RunTransferQueue();
    }

    QCOMPARE(TOverwriteDialog::shownCount() - shown, asked ? 1 : 0);
    const QString targetFile = download ? localFile : serverFile;
    // The dialog and the log name the target in full: the local path for a download, "/page.zip"
    // for an upload into the server's root.
    const QString targetShown = download ? localFile : QStringLiteral("/") + name;
    if (asked) {
        // The text is read line by line: first the question with the target's name, then the line
        // saying how the two files compare.
        const QStringList lines = TOverwriteDialog::lastText().split(QLatin1Char('\n'));
        QCOMPARE(lines.value(0),
                 QStringLiteral("\"%1\" already exists. Replace it?").arg(targetShown));
        QCOMPARE(lines.value(1), compareLine);
        QCOMPARE(TOverwriteDialog::lastOfferedIfNewer(), offersIfNewer);
    } else {
        // Nothing went over the wire for it, and the log says why.
        QVERIFY(b.linesIn(kGrey).contains(
            QStringLiteral("Skipped, the same file is there already: ") + targetShown));
    }
    QCOMPARE(readAll(targetFile), after);
    // Unchanged content does not by itself mean that nothing was sent. With "keep both" the target
    // still holds "edited here", yet the new file travelled under another name, so a kept name
    // counts as one transfer too.
    const bool transferred = after != target || !keptName.isEmpty();
    QCOMPARE(transfersOf(*m_server, download ? "RETR" : "STOR"), transferred ? 1 : 0);
    if (!keptName.isEmpty()) {
        // Blanks become underscores in names sent to the server: "page (2).zip" is kept locally
        // under that name, but as "page_(2).zip" after an upload. replace() changes the string in
        // place, hence the copy.
        const QString kept =
            (download ? m_local->path() : m_server->rootPath()) + QLatin1Char('/') +
            (download ? keptName : QString(keptName).replace(QLatin1Char(' '), QLatin1Char('_')));
        QCOMPARE(readAll(kept), source);
    }
    if (download && transferred) {
        // The copy carries the server's time, so that the next comparison holds.
        const QString landed = keptName.isEmpty() ? localFile : m_local->filePath(keptName);
        QCOMPARE(timeOf(landed), base.addSecs(sourceAge));
    }
    // Nothing of it is an error.
    QVERIFY2(b.linesIn(kRed).isEmpty(), qPrintable(b.linesIn(kRed).join(QLatin1Char(10))));
    QCOMPARE(b.h.state.busyState(), BusyState::NotBusy);
    QVERIFY(b.queue->items().isEmpty());
}

// The rows differ in where a time can come from: the machine listing, MDTM file by file, or
// nowhere. The hidden commands are what takes a source away.
void TestOverwrite::downloadKeepsServerTime_data()
{
    QTest::addColumn<QJsonArray>("hidden");
    QTest::addColumn<bool>("folder");
    QTest::addColumn<bool>("timeKept");
    QTest::newRow("folder, machine listing") << QJsonArray() << true << true;
    QTest::newRow("folder, MDTM only") << QJsonArray{"MLST", "MLSD"} << true << true;
    QTest::newRow("file of the list") << QJsonArray() << false << true;
    QTest::newRow("file, MDTM only") << QJsonArray{"MLST", "MLSD"} << false << true;
    QTest::newRow("no time at all") << QJsonArray{"MLST", "MLSD", "MDTM"} << false << false;
}

// Downloads two files, checks content and times, then downloads them again. The second run shows
// why the time matters: copies that carry the server's time compare as the same and are passed
// over.
void TestOverwrite::downloadKeepsServerTime()
{
    QFETCH(QJsonArray, hidden);
    QFETCH(bool, folder);
    QFETCH(bool, timeKept);
    const QDateTime base = baseTime();
    const QByteArray big = randomBytes(1500 * 1024); // large enough for the resume probe
    writeFile(m_server->filePath("site/small.txt"), "small\n");
    writeFile(m_server->filePath("site/big.zip"), big);
    setTime(m_server->filePath("site/small.txt"), base);
    // Two hours before the other file, so one time wrongly given to both would be noticed.
    setTime(m_server->filePath("site/big.zip"), base.addSecs(-7200));
    if (!hidden.isEmpty())
        m_server->setFaults({{"hide", hidden}});
    QVERIFY2(m_server->start(), qPrintable(m_server->errorString()));

    OverwriteBench b(m_server->port());
    QVERIFY(b.connect(m_server->host()));
    b.h.log->clear(); // the login's notes (no TLS offered) are not the transfer's
    if (folder) {
        b.queue->DownloadDropped(b.payloadOf({"site"}), m_local->path());
    } else {
        // payloadOf() reads the current directory, so the change has to come first. The local
        // "site" folder is made by hand here, which puts the files at the same paths as the folder
        // download and lets both branches share the checks.
        b.remote->ChangeRemoteDirectory(QStringLiteral("site"));
        QCOMPARE(b.h.state.currentRemoteDir(), QStringLiteral("/site"));
        QVERIFY(QDir().mkpath(m_local->filePath("site")));
        b.queue->DownloadDropped(b.payloadOf({"small.txt", "big.zip"}), m_local->filePath("site"));
    }
    QCOMPARE(readAll(m_local->filePath("site/small.txt")), QByteArray("small\n"));
    QCOMPARE(readAll(m_local->filePath("site/big.zip")), big);
    if (timeKept) {
        QCOMPARE(timeOf(m_local->filePath("site/small.txt")), base);
        QCOMPARE(timeOf(m_local->filePath("site/big.zip")), base.addSecs(-7200));
    } else {
        // Without a server time the copy keeps the moment it was written, about base + 86400. One
        // hour after base is a wide margin that still rules out the server's time.
        QVERIFY(timeOf(m_local->filePath("site/small.txt")) > base.addSecs(3600));
    }
    // A machine listing gave the times: no MDTM was asked for them.
    if (folder && hidden.isEmpty()) {
        int mdtm = 0;
        for (const QByteArray &c : m_server->receivedCommands())
            mdtm += c.startsWith("MDTM");
        QCOMPARE(mdtm, 1); // the big file's resume probe
    }
    QCOMPARE(b.linesIn(kRed), QStringList());

    // Downloaded again: both are the same as the server's, nothing is asked
    // and nothing is fetched.
    if (!timeKept)
        return;
    // From here on no answer is placed and the command list is empty, so a question or a RETR can
    // only come from the second run.
    m_server->clearReceivedCommands();
    const int shown = TOverwriteDialog::shownCount();
    if (folder)
        b.queue->DownloadDropped(b.payloadOf({"site"}), m_local->path());
    else
        b.queue->DownloadDropped(b.payloadOf({"small.txt", "big.zip"}), m_local->filePath("site"));
    QCOMPARE(TOverwriteDialog::shownCount(), shown);
    QCOMPARE(transfersOf(*m_server, "RETR"), 0);
}

// A site uploaded again onto the tree it made: the folders are used without
// a refused MKD, one question covers the run.
void TestOverwrite::folderUploadOntoExistingTree()
{
    // The server's two pages are set a day back, while the local files written below keep the
    // present time. Both therefore count as newer and "if newer" replaces them. keep.txt has no
    // local counterpart and must survive the upload.
    const QDateTime base = baseTime();
    writeFile(m_server->filePath("site/index.html"), "<p>old</p>\n");
    writeFile(m_server->filePath("site/sub/a.txt"), "old a\n");
    writeFile(m_server->filePath("site/sub/keep.txt"), "server only\n");
    for (const char *f : {"site/index.html", "site/sub/a.txt"})
        setTime(m_server->filePath(QString::fromLatin1(f)), base);
    const QString site = m_local->filePath("site");
    writeFile(site + "/index.html", "<p>new</p>\n");
    writeFile(site + "/sub/a.txt", "new a\n");
    writeFile(site + "/sub/b.txt", "new b\n");
    writeFile(site + "/sub/deeper/c.txt", "new c\n");
    QVERIFY2(m_server->start(), qPrintable(m_server->errorString()));

    OverwriteBench b(m_server->port());
    QVERIFY(b.connect(m_server->host()));
    b.h.log->clear(); // the login's notes (no TLS offered) are not the transfer's
    m_server->clearReceivedCommands();
    const int shown = TOverwriteDialog::shownCount();
    // The second argument makes the answer hold for the rest of the transfer. Two files are in
    // conflict, index.html and sub/a.txt, and one question has to do for both.
    TOverwriteDialog::setNextAnswer(OverwriteChoice::OverwriteIfNewer, true);
    b.queue->UploadDropped({site});

    QCOMPARE(TOverwriteDialog::shownCount() - shown, 1);
    const QMap<QString, QByteArray> expected{
        {"site", "<dir>"},
        {"site/index.html", "<p>new</p>\n"},
        {"site/sub", "<dir>"},
        {"site/sub/a.txt", "new a\n"},
        {"site/sub/b.txt", "new b\n"},
        {"site/sub/keep.txt", "server only\n"},
        {"site/sub/deeper", "<dir>"},
        {"site/sub/deeper/c.txt", "new c\n"},
    };
    // The whole tree is compared, with "<dir>" standing for a folder, so a stray or missing entry
    // fails as well as wrong content.
    COMPARE_TREE(treeOf(m_server->rootPath()), expected);
    // Only the new folder was made; the existing ones were said to be used.
    QList<QByteArray> mkd;
    for (const QByteArray &c : m_server->receivedCommands()) {
        if (c.startsWith("MKD "))
            mkd << c;
    }
    QCOMPARE(mkd, QList<QByteArray>{"MKD /site/sub/deeper"});
    QCOMPARE(b.linesIn(kRed), QStringList());
    const QStringList grey = b.linesIn(kGrey);
    QVERIFY(grey.contains(QStringLiteral("The folder \"/site\" exists already; it is used.")));
    QVERIFY(grey.contains(QStringLiteral("The folder \"/site/sub\" exists already; it is used.")));
    // The upload went down into subfolders; afterwards the session must be back in the directory
    // it shows.
    QCOMPARE(b.serverDirectory(), QStringLiteral("/"));
}

// Local edits in a downloaded tree are not replaced without a word; a file
// new on the server still comes.
void TestOverwrite::folderDownloadOntoEditedTree()
{
    const QDateTime base = baseTime();
    writeFile(m_server->filePath("site/a.txt"), "server a\n");
    writeFile(m_server->filePath("site/sub/b.txt"), "server b\n");
    writeFile(m_server->filePath("site/sub/c.txt"), "server c\n");
    setTime(m_server->filePath("site/a.txt"), base);
    setTime(m_server->filePath("site/sub/b.txt"), base);
    // "edited a" and "server a" are equally long, so once more the times alone reveal the edit.
    // c.txt has no local copy and raises no question.
    writeFile(m_local->filePath("site/a.txt"), "edited a\n");
    writeFile(m_local->filePath("site/sub/b.txt"), "edited b\n");
    // Ten minutes either side of the server's time: a.txt makes the source older, sub/b.txt makes
    // it newer. One "skip" for the rest has to cover both cases.
    setTime(m_local->filePath("site/a.txt"), base.addSecs(600));
    setTime(m_local->filePath("site/sub/b.txt"), base.addSecs(-600)); // older, still edited
    QVERIFY2(m_server->start(), qPrintable(m_server->errorString()));

    OverwriteBench b(m_server->port());
    QVERIFY(b.connect(m_server->host()));
    b.h.log->clear(); // the login's notes (no TLS offered) are not the transfer's
    const int shown = TOverwriteDialog::shownCount();
    TOverwriteDialog::setNextAnswer(OverwriteChoice::Skip, true);
    b.queue->DownloadDropped(b.payloadOf({"site"}), m_local->path());

    QCOMPARE(TOverwriteDialog::shownCount() - shown, 1);
    QCOMPARE(readAll(m_local->filePath("site/a.txt")), QByteArray("edited a\n"));
    QCOMPARE(readAll(m_local->filePath("site/sub/b.txt")), QByteArray("edited b\n"));
    QCOMPARE(readAll(m_local->filePath("site/sub/c.txt")), QByteArray("server c\n"));
    const QStringList grey = b.linesIn(kGrey);
    QVERIFY(
        grey.contains(QStringLiteral("Skipped, not replaced: ") + m_local->filePath("site/a.txt")));
    QVERIFY(grey.contains(QStringLiteral("Skipped, not replaced: ") +
                          m_local->filePath("site/sub/b.txt")));
    QCOMPARE(b.linesIn(kRed), QStringList());
}

// vsftpd lists no dot-folders and gives exact times only through MDTM: a
// site uploaded twice, then downloaded twice, is compared file by file and
// the log has no red line.
void TestOverwrite::vsftpdTreeAgain()
{
    // Without a usable vsftpd the test is skipped and the reason is shown; QSKIP leaves the
    // function at once. The fixture from init() is not started in this test.
    QString why;
    if (!VsftpdFixture::available(&why))
        QSKIP(qPrintable(why));
    VsftpdFixture server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    const QString site = m_local->filePath("site");
    writeFile(site + "/index.html", "<p>one</p>\n");
    writeFile(site + "/.well-known/acme.txt", "token\n");
    writeFile(site + "/sub/a.txt", "a\n");

    OverwriteBench b(server.port());
    // This server has a user and a password of its own, so the login goes through the session's
    // fields and button, and the test then waits until the session is connected and idle.
    b.h.setFields(server.host(), server.user());
    b.h.session->setPassword(server.password());
    b.h.session->mConnectClick();
    QTRY_VERIFY_WITH_TIMEOUT(b.h.state.connected() && b.h.state.busyState() == BusyState::NotBusy,
                             8000);
    // vsftpd converts no line ends: every file goes as it is.
    b.h.session->mTransferBinary->setChecked(true);
    // States the premise of the test: no machine listing, but MDTM. With other features the
    // comparisons below would take a different path.
    QVERIFY(!b.h.ftp.hasFeature("MLST"));
    QVERIFY(b.h.ftp.hasFeature("MDTM"));
    b.remote->ReadRemoteDirectory();
    // The directory after the login need not be "/", so the expected paths and the final directory
    // are built from this value.
    const QString home = b.h.state.currentRemoteDir();
    // Taken once for the whole test. The later checks for 1 thus count from here and also prove
    // that the final download asked nothing.
    const int shown = TOverwriteDialog::shownCount();
    b.queue->UploadDropped({site});
    QCOMPARE(server.readFile("site/.well-known/acme.txt"), QByteArray("token\n"));
    QCOMPARE(TOverwriteDialog::shownCount(), shown);

    // One page edited since: newer than the server's copy; the others are
    // older than the copies the first upload made.
    writeFile(site + "/index.html", "<p>two</p>\n");
    // The first upload happened moments ago and both versions of the page are 11 bytes long. Two
    // minutes ahead makes the edit clearly newer; within the same second the two would compare as
    // the same file.
    setTime(site + "/index.html", QDateTime::currentDateTimeUtc().addSecs(120));
    b.h.log->clear();
    TOverwriteDialog::setNextAnswer(OverwriteChoice::OverwriteIfNewer, true);
    b.queue->UploadDropped({site});
    QCOMPARE(TOverwriteDialog::shownCount() - shown, 1);
    QCOMPARE(server.readFile("site/index.html"), QByteArray("<p>two</p>\n"));
    QVERIFY2(b.linesIn(kRed).isEmpty(), qPrintable(b.linesIn(kRed).join(QLatin1Char('\n'))));
    const QStringList grey = b.linesIn(kGrey);
    QVERIFY(grey.contains(QStringLiteral("The folder \"%1\" exists already; it is used.")
                              .arg(AddSlash(home) + "site")));
    // The listing hides the dot-folder: its MKD is refused, in grey.
    QVERIFY2(grey.contains(QStringLiteral("550 Create directory operation failed.")),
             qPrintable(grey.join(QLatin1Char('\n'))));
    QCOMPARE(b.serverDirectory(), home);

    // Downloaded into a fresh folder and again onto it: the copies carry the
    // server's times, so the second time nothing is asked or fetched.
    const QString into = m_local->filePath("copy");
    QVERIFY(QDir().mkpath(into));
    b.remote->ReadRemoteDirectory();
    b.queue->DownloadDropped(b.payloadOf({"site"}), into);
    QCOMPARE(readAll(into + "/site/index.html"), QByteArray("<p>two</p>\n"));
    QCOMPARE(readAll(into + "/site/sub/a.txt"), QByteArray("a\n"));
    // Emptied between the two downloads, so that the search for RETR below sees the second one
    // alone.
    b.h.log->clear();
    b.queue->DownloadDropped(b.payloadOf({"site"}), into);
    QCOMPARE(TOverwriteDialog::shownCount() - shown, 1);
    QVERIFY(b.linesIn(kGrey).contains(QStringLiteral("Skipped, the same file is there already: ") +
                                      into + "/site/sub/a.txt"));
    QVERIFY(!b.h.logText().contains(QLatin1String("RETR")));
    QVERIFY(b.linesIn(kRed).isEmpty());
}

// The real dialog, answered by its own controls: names for the
// accessibility bus, tab order, Enter skips. HB_SHOT_PAUSE_MS keeps it up
// for a screenshot.
void TestOverwrite::dialogIsDrivenByItsButtons_data()
{
    QTest::addColumn<bool>("noExactTime");
    QTest::addColumn<QStringList>("controls");
    // Sorted by name, because the test sorts what it found before comparing.
    const QStringList always{"btnKeepBoth=Keep both", "btnOverwrite=Overwrite", "btnSkip=Skip",
                             "chkForRest=for the rest of this transfer"};
    QStringList withIfNewer = always;
    // Index 2 keeps the list sorted: "btnOverwrite=" comes before "btnOverwriteIfNewer=" since '='
    // sorts before 'I', and both come before "btnSkip=".
    withIfNewer.insert(2, QStringLiteral("btnOverwriteIfNewer=Overwrite if newer"));
    QTest::newRow("exact times") << false << withIfNewer;
    QTest::newRow("no exact time") << true << always;
}

// No answer is placed here, so the drop opens the dialog and waits in it. The checks therefore run
// from a timer inside the dialog's event loop, and the ones after the drop run once it has been
// answered.
void TestOverwrite::dialogIsDrivenByItsButtons()
{
    QFETCH(bool, noExactTime);
    QFETCH(QStringList, controls);
    if (noExactTime)
        m_server->setFaults({{"hide", QJsonArray{"MLST", "MLSD", "MDTM"}}});
    const QDateTime base = baseTime();
    writeFile(m_server->filePath("page.zip"), "new version\n");
    writeFile(m_local->filePath("page.zip"), "edited here\n");
    setTime(m_server->filePath("page.zip"), base.addSecs(3600));
    setTime(m_local->filePath("page.zip"), base);
    // A second conflict, newer on the server like the first. Without it the box "for the rest"
    // would have nothing to act on.
    writeFile(m_server->filePath("other.zip"), "other\n");
    writeFile(m_local->filePath("other.zip"), "old other\n");
    setTime(m_server->filePath("other.zip"), base.addSecs(3600));
    setTime(m_local->filePath("other.zip"), base);
    QVERIFY2(m_server->start(), qPrintable(m_server->errorString()));
    OverwriteBench b(m_server->port());
    QVERIFY(b.connect(m_server->host()));

    // Gives 0 when the variable is not set: the click then comes as soon as the checks below have
    // returned to the event loop.
    const int pause = qEnvironmentVariableIntValue("HB_SHOT_PAUSE_MS");
    QStringList seen;
    int questions = 0;
    // A std::function rather than a plain lambda, because it passes itself to the timer again
    // every 20 ms until the dialog is the active modal widget. It works on locals by reference,
    // which live on while the drop below is running.
    std::function<void()> answer = [&] {
        auto *dialog = qobject_cast<TOverwriteDialog *>(QApplication::activeModalWidget());
        if (!dialog) {
            QTimer::singleShot(20, answer);
            return;
        }
        // Once a dialog is found the function does not start itself again, so this is 1 after the
        // run, or 0 if the drop ended without a dialog.
        ++questions;
        // Answered first, so that a failed check below cannot leave it open.
        QTimer::singleShot(pause, dialog, [dialog] {
            dialog->chkForRest->setChecked(true);
            dialog->btnKeepBoth->click();
        });
        // The check box is a QAbstractButton too and is found along with the push buttons. A
        // hidden "if newer" button is left out, which is what tells the two rows apart.
        for (QAbstractButton *w : dialog->findChildren<QAbstractButton *>()) {
            if (w->isVisible())
                seen << w->objectName() + QLatin1Char('=') + w->accessibleName();
        }
        QCOMPARE(dialog->accessibleName(), QStringLiteral("File exists"));
        QVERIFY(dialog->btnSkip->isDefault());
        // Tab from the box through the buttons in their order.
        QWidget *w = dialog->chkForRest;
        QStringList order;
        // Four steps reach the four buttons. With "if newer" hidden there are three, and the
        // fourth step leads elsewhere; mid() below cuts it off.
        for (int i = 0; i < 4; ++i) {
            w = nextTabStop(w);
            order << w->objectName();
        }
        QStringList expected{"btnOverwrite", "btnOverwriteIfNewer", "btnSkip", "btnKeepBoth"};
        if (noExactTime)
            expected.removeOne(QStringLiteral("btnOverwriteIfNewer"));
        QCOMPARE(order.mid(0, expected.size()), expected);
    };
    // Has to be started before the drop, which does not return while the dialog is open. If it
    // fires too early, it simply tries again.
    QTimer::singleShot(0, answer);
    b.queue->DownloadDropped(b.payloadOf({"page.zip", "other.zip"}), m_local->path());

    // One question, "for the rest of this transfer": both files kept twice.
    QCOMPARE(questions, 1);
    // findChildren() gives the widgets in the order of the object tree, which is not part of what
    // is checked here.
    seen.sort();
    QCOMPARE(seen, controls);
    QCOMPARE(readAll(m_local->filePath("page.zip")), QByteArray("edited here\n"));
    QCOMPARE(readAll(m_local->filePath("page (2).zip")), QByteArray("new version\n"));
    QCOMPARE(readAll(m_local->filePath("other (2).zip")), QByteArray("other\n"));
}

// The tests show widgets, so a full QApplication is needed. The class is defined in a .cpp file
// with Q_OBJECT, hence the .moc include after it.
HB_TEST_MAIN(TestOverwrite, QApplication)
#include "tst_overwrite.moc"
