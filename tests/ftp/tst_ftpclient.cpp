/*
 * Runs the FTP client against a live local server through log-in, listings, transfers, aborts and
 * refused requests. The server is started once and shared, while every test gets a new client and
 * recorder. A result is judged from several sides: the return value and error text of the call,
 * the (request kind, error code) pairs in the recorder, and the command lines the server received.
 * Files are planted and inspected directly on the server's disk, so a transfer is not checked by
 * another transfer. Most tests begin with login(), which empties the records so that later
 * comparisons start from nothing.
 */
#include "ftp/ftpclient.h"
#include "ftpserverfixture.h"
#include "testenvironment.h"
#include "tst_ftpclient_recorder.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QTcpSocket>
#include <QtTest>

#include <memory>

// The client against a real pyftpdlib server.
class TestFtpClient : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // initTestCase() runs once before all tests; init() and cleanup() run around each test and
    // each data row.
    void initTestCase();
    void init();
    void cleanup();

    void fixtureAnswersRawSocket();
    void anonymousLogin();
    void passwordLogin();
    void wrongPassword();
    void directoryOperations();
    void featuresAndMachineListing();
    void ipv6_data();
    void ipv6();
    void fileQuestions();
    void cutDownloadResumes();
    void changedFileIsNotResumed();
    void smallListedFileSkipsProbe();
    void dialogueShownInOrder();
    void utf8NameRoundTrip();
    void failingCommandReportsReply();
    void rawCommand();
    void transfers_data();
    void transfers();
    void asciiOnTheWire_data();
    void asciiOnTheWire();
    void asciiEndToEnd();
    void retrieveMissingFileKeepsLocalFile();
    void storeMissingLocalFile();
    void secondRequestRefused();
    void lineBreakRefused_data();
    void lineBreakRefused();
    void requestDoneQueuedOnce();
    void storeRefusedByServer();
    void uploadCancelledBeforeData();
    void eventLoopRunsDuringTransfer();
    void progressAbort();
    void abortSessionDuringTransfer();
    void quit();

private:
    bool login(const QString &user = QStringLiteral("bob"),
               const QString &password = QStringLiteral("secret"));
    static QByteArray randomBytes(qsizetype size);
    static void writeFile(const QString &path, const QByteArray &data);
    static QByteArray readFile(const QString &path);
    QString localPath(const QString &name) const { return m_local.filePath(name); }

    FtpServerFixture m_server;
    QTemporaryDir m_local;
    std::unique_ptr<TFtpClient> m_client;
    // Built on the client's raw pointer, so it has to go before the client. Being declared last,
    // it is also destroyed first.
    std::unique_ptr<ClientRecorder> m_rec;
};

void TestFtpClient::initTestCase()
{
    // In pyftpdlib's letters elr allows changing folder, listing and reading, but not storing.
    // storeRefusedByServer() depends on that.
    m_server.addUser(QStringLiteral("reader"), QStringLiteral("pw"), QStringLiteral("elr"));
    QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));
}

void TestFtpClient::init()
{
    m_client = std::make_unique<TFtpClient>();
    m_client->setHostName(m_server.host());
    m_client->setPort(QString::number(m_server.port()));
    m_client->setTimeout(10);
    m_rec = std::make_unique<ClientRecorder>(m_client.get());
    // The server outlives the single test, so its command log would still hold the lines of the
    // test before.
    m_server.clearReceivedCommands();
}

void TestFtpClient::cleanup()
{
    // The session is ended first, while the recorder can still take its signals; then the recorder
    // goes, and last the client it watches.
    m_client->AbortSession();
    m_rec.reset();
    m_client.reset();
}

// Connects and waits for the outcome, true when the request ended with error 0. On success all
// records are empty afterwards, so a test that wants to see the log-in commands themselves must
// connect on its own.
bool TestFtpClient::login(const QString &user, const QString &password)
{
    m_client->setUserName(user);
    m_client->setPassWord(password);
    // Counted beforehand, so that a second log-in within a test waits for its own entry and is not
    // satisfied by an old one.
    const int before = int(m_rec->done.size());
    if (!m_client->ConnectAsync() || !m_rec->waitDone(before + 1))
        return false;
    // Has to be read before the records are cleared below.
    const bool ok = m_rec->done.last() == qMakePair(int(FtpRequest::Connect), 0);
    m_server.clearReceivedCommands();
    m_rec->done.clear();
    m_rec->doneInsideCall.clear();
    m_rec->display.clear();
    return ok;
}

QByteArray TestFtpClient::randomBytes(qsizetype size)
{
    QByteArray data(size, Qt::Uninitialized);
    // The fixed seed gives the same data in every run, so a failure can be repeated.
    QRandomGenerator gen(4711);
    gen.fillRange(reinterpret_cast<quint32 *>(data.data()), size / 4);
    return data;
}

// A failed check in here marks the test as failed but returns from this helper only; the calling
// test runs on.
void TestFtpClient::writeFile(const QString &path, const QByteArray &data)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(data), data.size());
}

QByteArray TestFtpClient::readFile(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened yields a marker text, so a missing file is not mistaken for an
    // empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Talks to the server without the client. If this fails too, the trouble lies with the server and
// not with the code under test.
void TestFtpClient::fixtureAnswersRawSocket()
{
    QTcpSocket s;
    s.connectToHost(m_server.host(), m_server.port());
    QVERIFY(s.waitForConnected(3000));
    QByteArray greeting;
    // The greeting may arrive in pieces, so reading goes on to the line end or until three seconds
    // pass in silence.
    while (!greeting.endsWith("\r\n") && s.waitForReadyRead(3000))
        greeting += s.readAll();
    QVERIFY(greeting.startsWith("220 "));
    s.write("NOOP\r\n");
    // write() returns before the server has read the line, so the comparison is repeated until it
    // holds.
    QTRY_COMPARE(m_server.receivedCommands(), QList<QByteArray>{"NOOP"});
}

void TestFtpClient::anonymousLogin()
{
    m_client->setUserName(QStringLiteral("anonymous"));
    m_client->setPassWord(QStringLiteral("guest@example.org"));
    QVERIFY(m_client->ConnectAsync());
    QVERIFY(m_client->isBusy());
    QVERIFY(m_rec->waitDone());
    // In these pairs 5 is the connect request and 0 means no error.
    QCOMPARE(m_rec->done, (QList<QPair<int, int>>{{5, 0}}));
    QVERIFY(!m_client->isBusy());
    QVERIFY(m_client->isControlOpen());
    QVERIFY(m_rec->displayedStart(QStringLiteral("< 220 ")));
    QVERIFY(m_rec->displayed(QStringLiteral("> USER anonymous")));
    QVERIFY(m_rec->displayedStart(QStringLiteral("< 331 ")));
    // The client displays the password as it was sent. Masking happens in ParseDialogueLine(), so
    // these lines must pass through it before anyone sees them.
    QVERIFY(m_rec->displayed(QStringLiteral("> PASS guest@example.org")));
    QVERIFY(m_rec->displayedStart(QStringLiteral("< 230 ")));
}

void TestFtpClient::passwordLogin()
{
    QVERIFY(login());
    // login() cleared the log; connect again to see the commands themselves.
    m_client->AbortSession();
    // The password is not set again: the PASS secret expected below shows that it outlives
    // AbortSession().
    m_client->setUserName(QStringLiteral("bob"));
    QVERIFY(m_client->ConnectAsync());
    QVERIFY(m_rec->waitDone());
    QCOMPARE(m_rec->done.last(), qMakePair(5, 0));
    // FEAT and the two OPTS commands belong to the log-in. They are compared without waiting, so
    // they must have reached the server by the time the connect request is reported as done.
    QCOMPARE(m_server.receivedCommands(),
             (QList<QByteArray>{"USER bob", "PASS secret", "FEAT", "OPTS UTF8 ON",
                                "OPTS MLST type;size;modify;unix.mode;unix.uid;unix.gid;"}));
}

void TestFtpClient::wrongPassword()
{
    m_client->setUserName(QStringLiteral("bob"));
    m_client->setPassWord(QStringLiteral("wrong"));
    QVERIFY(m_client->ConnectAsync());
    QVERIFY(m_rec->waitDone());
    // When the server refuses, the recorded error is its reply code, and the error text starts
    // with the same number.
    QCOMPARE(m_rec->done, (QList<QPair<int, int>>{{5, 530}}));
    QVERIFY(m_client->ErrorMessage().startsWith(QStringLiteral("530 ")));
}

void TestFtpClient::directoryOperations()
{
    QVERIFY(login());
    // The object of a command comes from HostFileName, even when it is a folder; changing folder
    // alone reads HostDirName.
    m_client->setHostFileName("sub");
    QVERIFY(m_client->MakeDir());
    QVERIFY(QFileInfo(m_server.filePath(QStringLiteral("sub"))).isDir());
    m_client->setHostDirName("sub");
    QVERIFY(m_client->ChangeDir());
    QVERIFY(m_client->PrintDir());
    QVERIFY(m_rec->displayed(QStringLiteral("< 257 \"/sub\" is the current directory.")));
    QVERIFY(m_client->ChangeDirUp());

    writeFile(m_server.filePath(QStringLiteral("old.txt")), "x");
    m_client->setHostFileName("old.txt");
    m_client->setLocalFileName(QStringLiteral("neu \u00e9.txt"));
    QVERIFY(m_client->RenameFile());
    QVERIFY(QFile::exists(m_server.filePath(QStringLiteral("neu \u00e9.txt"))));
    m_client->setHostFileName(QStringLiteral("neu \u00e9.txt").toUtf8());
    QVERIFY(m_client->DeleteRemoteFile());
    QVERIFY(!QFile::exists(m_server.filePath(QStringLiteral("neu \u00e9.txt"))));
    m_client->setHostFileName("sub");
    QVERIFY(m_client->RemoveDir());
    QVERIFY(!QFile::exists(m_server.filePath(QStringLiteral("sub"))));
    QVERIFY(m_client->SetTypeBinary());
    QVERIFY(m_client->SetTypeAscii());

    QCOMPARE(m_server.receivedCommands(),
             (QList<QByteArray>{"MKD sub", "CWD sub", "PWD", "CDUP", "RNFR old.txt",
                                "RNTO neu \xc3\xa9.txt", "DELE neu \xc3\xa9.txt", "RMD sub",
                                "TYPE I", "TYPE A"}));
    // Ten commands make nine requests, because RNFR and RNTO belong to one rename. The entries
    // arrive through the event queue, hence the waiting comparison.
    QTRY_COMPARE(m_rec->done.size(), 9);
    const QList<int> kinds{22, 4, 32, 34, 26, 25, 23, 37, 37};
    for (int i = 0; i < kinds.size(); ++i)
        QCOMPARE(m_rec->done.at(i), qMakePair(kinds.at(i), 0));
}

void TestFtpClient::featuresAndMachineListing()
{
    QVERIFY(login());
    // The case of the name does not matter, and REST is found although the server announces it as
    // "REST STREAM".
    for (const char *name : {"MLST", "mlst", "SIZE", "MDTM", "UTF8", "EPSV", "REST"})
        QVERIFY2(m_client->hasFeature(name), name);
    QVERIFY(!m_client->hasFeature("XYZZY"));
    QVERIFY(m_client->features().contains("UTF8"));
    QVERIFY(m_client->features().contains("REST STREAM"));

    writeFile(m_server.filePath(QStringLiteral("a.txt")), "twelve bytes");
    // With an empty name the current folder is listed.
    m_client->setHostFileName(QByteArray());
    m_client->setLocalFileName(localPath(QStringLiteral("l.lst")));
    QVERIFY(m_client->ListDir());
    QByteArray listing = readFile(localPath(QStringLiteral("l.lst")));
    QVERIFY2(listing.contains("size=12;") && listing.contains("type=file;") &&
                 listing.endsWith("; a.txt\r\n"),
             listing.constData());
    // Switches from MLSD to LIST. The setting stays on for the rest of this test, so the large
    // listings below are LIST output too.
    m_client->setListOnly(true);
    QVERIFY(m_client->ListDir());
    listing = readFile(localPath(QStringLiteral("l.lst")));
    QVERIFY2(listing.startsWith("-rw") && listing.endsWith(" a.txt\r\n"), listing.constData());
    QCOMPARE(m_server.receivedCommands(), (QList<QByteArray>{"EPSV", "MLSD", "EPSV", "LIST"}));

    // Into memory: the same bytes, and no local file is touched. A listing
    // past what is written inline goes through the writer thread.
    for (int i = 0; i < 1500; ++i)
        writeFile(m_server.filePath(QString(200, QLatin1Char('n')) + QString::number(i)), "x");
    QVERIFY(m_client->ListDir());
    listing = readFile(localPath(QStringLiteral("l.lst")));
    // The 1500 names of at least 201 characters come to over 301,500 bytes, and the other columns
    // of each line lift the total past 307,200.
    QVERIFY(listing.size() > 300 * 1024);
    // Removed so that a file found afterwards could only come from the listing into memory.
    QVERIFY(QFile::remove(localPath(QStringLiteral("l.lst"))));
    // The old content has to be replaced, not added to; three bytes left over would show in the
    // size.
    QByteArray inMemory = "old";
    QVERIFY2(m_client->ListDir(inMemory), qPrintable(m_client->ErrorMessage()));
    QCOMPARE(inMemory.size(), listing.size());
    QVERIFY(inMemory == listing);
    QVERIFY(!QFile::exists(localPath(QStringLiteral("l.lst"))));
    // The next listing goes to the local file again.
    QVERIFY(m_client->ListDir());
    QVERIFY(readFile(localPath(QStringLiteral("l.lst"))) == listing);

    // The features belong to the connection and are forgotten with it.
    m_client->AbortSession();
    QVERIFY(m_client->features().isEmpty());
    QVERIFY(!m_client->hasFeature("MLST"));
}

void TestFtpClient::ipv6_data()
{
    QTest::addColumn<bool>("passive");
    QTest::newRow("passive") << true;
    QTest::newRow("active") << false;
}

// Over IPv6 the data connections go through EPSV and EPRT |2|.
void TestFtpClient::ipv6()
{
    QFETCH(bool, passive);
    // The shared server is reached over IPv4, so this test starts one of its own. login() clears
    // the shared server's log, not this one's, which is why the data commands are filtered out
    // below.
    FtpServerFixture server;
    server.setIPv6(true);
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    m_client->setHostName(QStringLiteral("::1"));
    m_client->setPort(QString::number(server.port()));
    QVERIFY(login());
    m_client->SetPassive(passive);
    const QByteArray data = randomBytes(300 * 1024 + 3);
    writeFile(server.filePath(QStringLiteral("six.bin")), data);
    QVERIFY(m_client->SetTypeBinary());
    m_client->setHostFileName("six.bin");
    m_client->setLocalFileName(localPath(QStringLiteral("six.bin")));
    QVERIFY2(m_client->RetrieveFile(), qPrintable(m_client->ErrorMessage()));
    QVERIFY(readFile(localPath(QStringLiteral("six.bin"))) == data);
    // The local name is still six.bin, so the file just downloaded is what goes up.
    m_client->setHostFileName("six-up.bin");
    QVERIFY2(m_client->StoreFile(), qPrintable(m_client->ErrorMessage()));
    QVERIFY(readFile(server.filePath(QStringLiteral("six-up.bin"))) == data);
    m_client->setHostFileName(QByteArray());
    m_client->setLocalFileName(localPath(QStringLiteral("six.lst")));
    QVERIFY2(m_client->ListDir(), qPrintable(m_client->ErrorMessage()));
    QVERIFY(readFile(localPath(QStringLiteral("six.lst"))).contains("; six-up.bin\r\n"));
    const QByteArray mode = passive ? "EPSV" : "EPRT |2|::1|";
    const QList<QByteArray> received = server.receivedCommands();
    int dataCommands = 0;
    for (const QByteArray &line : received) {
        // The IPv4 commands are picked out as well, so that falling back to PASV or PORT fails the
        // check instead of going unnoticed.
        if (line.startsWith("PASV") || line.startsWith("PORT") || line.startsWith("EP")) {
            QVERIFY2(line.startsWith(mode), line.constData());
            ++dataCommands;
        }
    }
    // One data connection each for the download, the upload and the listing.
    QCOMPARE(dataCommands, 3);
}

void TestFtpClient::fileQuestions()
{
    QVERIFY(login());
    const QString path = m_server.filePath(QStringLiteral("q.txt"));
    writeFile(path, "line one\nline two\n");
    const QDateTime stamp(QDate(2026, 12, 21), QTime(10, 10, 10), Qt::UTC);
    {
        // Opened without truncating, as the 18 bytes must stay. The block closes the file before
        // the server is asked about it.
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(stamp, QFileDevice::FileModificationTime));
    }
    // Starting in ASCII makes FileSize() switch to binary and back; both switches are expected in
    // the command list below.
    QVERIFY(m_client->SetTypeAscii());
    // The entry for the type change is still queued here. Cleared too early, the list would
    // receive it later and the count of six would be wrong.
    QVERIFY(m_rec->waitDone());
    m_server.clearReceivedCommands();
    m_rec->done.clear();

    m_client->setHostFileName("q.txt");
    qint64 size = -1;
    QVERIFY2(m_client->FileSize(size), qPrintable(m_client->ErrorMessage()));
    // Two lines of eight characters and two line feeds make 18.
    QCOMPARE(size, 18);
    QDateTime time;
    QVERIFY2(m_client->FileTime(time), qPrintable(m_client->ErrorMessage()));
    QCOMPARE(time, stamp);
    QCOMPARE(time.timeSpec(), Qt::UTC);
    QByteArray facts;
    QVERIFY2(m_client->FileFacts(facts), qPrintable(m_client->ErrorMessage()));
    QVERIFY2(facts.contains("size=18;") && facts.contains("modify=20261221101010") &&
                 facts.endsWith("; /q.txt"),
             facts.constData());

    // A question that fails still puts the program's type back.
    m_client->setHostFileName("missing.txt");
    QVERIFY(!m_client->FileSize(size));
    QVERIFY(m_client->ErrorMessage().startsWith(QStringLiteral("550 ")));
    QVERIFY(!m_client->FileTime(time));
    QVERIFY(!m_client->FileFacts(facts));
    // SIZE alone is wrapped in type changes; MDTM and MLST go out as they are.
    QCOMPARE(
        m_server.receivedCommands(),
        (QList<QByteArray>{"TYPE I", "SIZE q.txt", "TYPE A", "MDTM q.txt", "MLST q.txt", "TYPE I",
                           "SIZE missing.txt", "TYPE A", "MDTM missing.txt", "MLST missing.txt"}));
    // Ten commands but six requests: the type changes inside FileSize() are not reported on their
    // own.
    QTRY_COMPARE(m_rec->done.size(), 6);
    QCOMPARE(m_rec->done,
             (QList<QPair<int, int>>{{38, 0}, {39, 0}, {40, 0}, {38, 550}, {39, 550}, {40, 550}}));
}

// A download cut halfway keeps its part file; the next try sends REST and
// ends with the same bytes as the server's file.
void TestFtpClient::cutDownloadResumes()
{
    QVERIFY(login());
    const QByteArray data = randomBytes(8 * 1024 * 1024);
    writeFile(m_server.filePath(QStringLiteral("cut.bin")), data);
    QVERIFY(m_client->SetTypeBinary());
    const QString local = localPath(QStringLiteral("cut.bin"));
    // This copy has to survive the failed attempt and be replaced once the download is complete.
    writeFile(local, "older local copy");
    m_client->setHostFileName("cut.bin");
    m_client->setLocalFileName(local);
    qint64 cutAt = 0;
    // The connection is cut in the middle, as a dropped line cuts it.
    auto cutter = connect(m_client.get(), &TFtpClient::OnProgress, this, [&](qint64 count) {
        // cutAt stays 0 until the first cut, so the session is aborted once although progress may
        // be reported again.
        if (count >= 3 * 1024 * 1024 && cutAt == 0) {
            cutAt = count;
            m_client->AbortSession();
        }
    });
    QVERIFY(!m_client->RetrieveFile());
    disconnect(cutter);
    QVERIFY(cutAt > 0);
    // The failed download must be recorded before login() is called. login() waits for one more
    // entry, and a late 426 would be taken for the result of its connect.
    QTRY_VERIFY(m_rec->done.contains(qMakePair(10, 426)));
    QVERIFY(login());
    QVERIFY(m_client->SetTypeBinary());
    QCOMPARE(readFile(local), QByteArray("older local copy"));
    const qint64 partSize = QFileInfo(local + QStringLiteral(".part")).size();
    // At least the 3 MiB already reported as progress must be on disk, yet less than the whole
    // file, or there would be nothing to resume.
    QVERIFY2(partSize >= 3 * 1024 * 1024 && partSize < data.size(),
             qPrintable(QString::number(partSize)));

    m_server.clearReceivedCommands();
    // The file names were set before the cut and are still in place; logging in again does not
    // touch them.
    QVERIFY2(m_client->RetrieveFile(), qPrintable(m_client->ErrorMessage()));
    QVERIFY(readFile(local) == data);
    QVERIFY(!QFile::exists(local + QStringLiteral(".part")));
    // The offset sent is exactly the size of the part file: one byte more would leave a gap, one
    // less would repeat data.
    QVERIFY(m_server.receivedCommands().contains("REST " + QByteArray::number(partSize)));
}

// A file the listing showed as small is fetched with PASV and RETR alone;
// without that hint the size and time are asked first, so a cut can resume.
void TestFtpClient::smallListedFileSkipsProbe()
{
    QVERIFY(login());
    const QByteArray data = randomBytes(4096);
    writeFile(m_server.filePath(QStringLiteral("small.bin")), data);
    QVERIFY(m_client->SetTypeBinary());
    const QString local = localPath(QStringLiteral("small.bin"));
    m_client->setHostFileName("small.bin");
    m_client->setLocalFileName(local);

    // Counts the size and time questions sent since the log was last cleared; each match adds 1.
    auto probes = [this] {
        int n = 0;
        for (const QByteArray &c : m_server.receivedCommands())
            n += c.startsWith("SIZE ") || c.startsWith("MDTM ");
        return n;
    };
    m_server.clearReceivedCommands();
    // The hint is set just before the download, which uses it up.
    m_client->setListedSize(data.size());
    QVERIFY2(m_client->RetrieveFile(), qPrintable(m_client->ErrorMessage()));
    QVERIFY(readFile(local) == data);
    QCOMPARE(probes(), 0);

    // The hint holds for one download only.
    m_server.clearReceivedCommands();
    QVERIFY2(m_client->RetrieveFile(), qPrintable(m_client->ErrorMessage()));
    QVERIFY(readFile(local) == data);
    // One SIZE and one MDTM.
    QCOMPARE(probes(), 2);
}

// Each command goes out before the reply it answers is shown, yet the log
// reads as the dialogue went: command, reply, command, and OnCommand comes
// just before its "> " line.
void TestFtpClient::dialogueShownInOrder()
{
    QVERIFY(login());
    const QByteArray data = randomBytes(4096);
    writeFile(m_server.filePath(QStringLiteral("small.bin")), data);
    QVERIFY(m_client->SetTypeBinary());
    QStringList seen;
    // Both signals write to the same list, so their order relative to each other can be checked.
    connect(m_client.get(), &TFtpClient::OnCommand, this,
            [&](const QString &c) { seen << QStringLiteral("cmd ") + c; });
    connect(m_client.get(), &TFtpClient::OnDisplay, this, [&](const QString &l) { seen << l; });

    m_client->setHostFileName("small.bin");
    m_client->setLocalFileName(localPath(QStringLiteral("small.bin")));
    // Keeps SIZE and MDTM out of the dialogue, which would otherwise stand before the first EPSV.
    m_client->setListedSize(data.size());
    QVERIFY2(m_client->RetrieveFile(), qPrintable(m_client->ErrorMessage()));
    QVERIFY(readFile(localPath(QStringLiteral("small.bin"))) == data);
    m_client->setHostFileName("back.bin");
    QVERIFY2(m_client->StoreFile(), qPrintable(m_client->ErrorMessage()));
    QVERIFY(readFile(m_server.filePath(QStringLiteral("back.bin"))) == data);

    QStringList shape;
    // Cuts each line to its first two words, as the server's wording and the port number are of no
    // interest: a passive reply becomes "< 229".
    for (const QString &line : std::as_const(seen))
        shape << line.section(QLatin1Char(' '), 0, 1).left(8);
    // Eight entries for the download and eight for the upload. The 226 comes before the byte
    // count, so the note appears after the server has confirmed the transfer.
    const QStringList expected{"cmd EPSV", "> EPSV", "< 229",    "cmd RETR", "> RETR", "< 150",
                               "< 226",    "! 4096", "cmd EPSV", "> EPSV",   "< 229",  "cmd STOR",
                               "> STOR",   "< 150",  "< 226",    "! 4096"};
    QCOMPARE(shape, expected);
}

// A server file that changed since the cut is downloaded whole again.
void TestFtpClient::changedFileIsNotResumed()
{
    QVERIFY(login());
    QByteArray data = randomBytes(4 * 1024 * 1024);
    const QString remote = m_server.filePath(QStringLiteral("moving.bin"));
    writeFile(remote, data);
    QVERIFY(m_client->SetTypeBinary());
    const QString local = localPath(QStringLiteral("moving.bin"));
    m_client->setHostFileName("moving.bin");
    m_client->setLocalFileName(local);
    auto cutter = connect(m_client.get(), &TFtpClient::OnProgress, this, [&](qint64 count) {
        if (count >= 1024 * 1024)
            m_client->AbortSession();
    });
    QVERIFY(!m_client->RetrieveFile());
    // The handler has no guard against running twice. Left connected, it would abort the second
    // download as well.
    disconnect(cutter);
    QVERIFY(QFile::exists(local + QStringLiteral(".part")));
    // Waits for the entry of the cut download, so that login() does not count it as its own.
    QTRY_VERIFY(m_rec->done.contains(qMakePair(10, 426)));
    QVERIFY(login());
    QVERIFY(m_client->SetTypeBinary());

    // Both ends change: the size grows by ten bytes, and a resumed download would keep the five
    // stale bytes at the start.
    data.replace(0, 5, "fresh");
    data.append("longer now");
    writeFile(remote, data);
    m_server.clearReceivedCommands();
    QVERIFY2(m_client->RetrieveFile(), qPrintable(m_client->ErrorMessage()));
    QVERIFY(readFile(local) == data);
    for (const QByteArray &c : m_server.receivedCommands())
        QVERIFY2(!c.startsWith("REST"), c.constData());
}

// A UTF-8 name goes up, shows in the listing and comes back as the same bytes.
void TestFtpClient::utf8NameRoundTrip()
{
    QVERIFY(login());
    const QByteArray name = QStringLiteral("Gr\u00fc\u00dfe-\u65e5\u672c.html").toUtf8();
    // The literal is split before the e because e is a hex digit and would otherwise be read as
    // part of the escape \x9f.
    QCOMPARE(name, QByteArray("Gr\xc3\xbc\xc3\x9f"
                              "e-\xe6\x97\xa5\xe6\x9c\xac.html"));
    const QByteArray page = "<p>Gr\xc3\xbc\xc3\x9f"
                            "e</p>\n";
    writeFile(localPath(QStringLiteral("up.html")), page);
    QVERIFY(m_client->SetTypeBinary());
    m_client->setHostFileName(name);
    m_client->setLocalFileName(localPath(QStringLiteral("up.html")));
    QVERIFY2(m_client->StoreFile(), qPrintable(m_client->ErrorMessage()));
    // Read from the server's disk, which shows that the name arrived there in the right encoding
    // and not merely that the server echoes it.
    QCOMPARE(readFile(m_server.rootPath() + QLatin1Char('/') + QString::fromUtf8(name)), page);

    m_client->setHostFileName(QByteArray());
    m_client->setLocalFileName(localPath(QStringLiteral("utf8.lst")));
    QVERIFY(m_client->ListDir());
    // In an MLSD line the name follows "; " and ends at CR LF, so matching both sides rules out a
    // name that is longer or cut short.
    QVERIFY(
        readFile(localPath(QStringLiteral("utf8.lst"))).contains(QByteArray("; " + name + "\r\n")));

    m_client->setHostFileName(name);
    m_client->setLocalFileName(localPath(QStringLiteral("back.html")));
    QVERIFY2(m_client->RetrieveFile(), qPrintable(m_client->ErrorMessage()));
    QCOMPARE(readFile(localPath(QStringLiteral("back.html"))), page);
    QVERIFY(m_server.receivedCommands().contains("STOR " + name));
    QVERIFY(m_server.receivedCommands().contains("RETR " + name));
}

void TestFtpClient::failingCommandReportsReply()
{
    QVERIFY(login());
    // The folder does not exist, so the server answers 550, and that code becomes the request's
    // error.
    m_client->setHostDirName("missing");
    QVERIFY(!m_client->ChangeDir());
    QVERIFY(m_client->ErrorMessage().startsWith(QStringLiteral("550 ")));
    QVERIFY(m_rec->waitDone());
    QCOMPARE(m_rec->done.last(), qMakePair(4, 550));
    // The session goes on.
    QVERIFY(m_client->PrintDir());
}

void TestFtpClient::rawCommand()
{
    QVERIFY(login());
    // A raw command is taken from the local name field, not from the remote one.
    m_client->setLocalFileName(QStringLiteral("SYST"));
    QVERIFY(m_client->SendCommand());
    QVERIFY(m_rec->displayedStart(QStringLiteral("< 215 ")));
    m_client->setLocalFileName(QStringLiteral("FROB"));
    QVERIFY(!m_client->SendCommand());
    QVERIFY(m_client->ErrorMessage().startsWith(QStringLiteral("500 ")));
    // Sent in lower case as typed; the client does not rewrite raw commands, as the comparison
    // below shows.
    m_client->setLocalFileName(QStringLiteral("noop"));
    QVERIFY(m_client->SendCommandAsync());
    // Two blocking commands and this one make three entries.
    QVERIFY(m_rec->waitDone(3));
    QCOMPARE(m_rec->done.last(), qMakePair(33, 0));
    QCOMPARE(m_server.receivedCommands(), (QList<QByteArray>{"SYST", "FROB", "noop"}));
}

void TestFtpClient::transfers_data()
{
    QTest::addColumn<bool>("passive");
    QTest::newRow("passive") << true;
    QTest::newRow("active") << false;
}

void TestFtpClient::transfers()
{
    QFETCH(bool, passive);
    QVERIFY(login());
    m_client->SetPassive(passive);
    // 3 * 1,048,576 + 17 = 3,145,745 bytes, the number expected in the two notes below. The odd 17
    // bytes make sure the last chunk is not a full one.
    const QByteArray data = randomBytes(3 * 1024 * 1024 + 17);
    writeFile(m_server.filePath(QStringLiteral("down.bin")), data);
    QVERIFY(m_client->SetTypeBinary());
    // SetTypeBinary() tells the server, while setBinary() decides whether the client converts line
    // ends. Both have to agree for the bytes to pass unchanged.
    m_client->setBinary(true);

    m_client->setHostFileName("down.bin");
    m_client->setLocalFileName(localPath(QStringLiteral("down.bin")));
    QVERIFY2(m_client->RetrieveFile(), qPrintable(m_client->ErrorMessage()));
    QVERIFY(readFile(localPath(QStringLiteral("down.bin"))) == data);
    QVERIFY(m_rec->displayedStart(QStringLiteral("! 3145745 bytes received in ")));

    writeFile(localPath(QStringLiteral("up.bin")), data);
    m_client->setHostFileName("up.bin");
    m_client->setLocalFileName(localPath(QStringLiteral("up.bin")));
    bool ready = false;
    qint64 lastCount = 0;
    connect(m_client.get(), &TFtpClient::OnReadyToTransmit, this, [&] { ready = true; });
    connect(m_client.get(), &TFtpClient::OnProgress, this, [&](qint64 c) { lastCount = c; });
    QVERIFY2(m_client->StoreFile(), qPrintable(m_client->ErrorMessage()));
    QVERIFY(ready);
    // The last progress report must give the full size, or a display fed by it would stop short of
    // the end.
    QCOMPARE(lastCount, data.size());
    QVERIFY(readFile(m_server.filePath(QStringLiteral("up.bin"))) == data);
    QVERIFY(m_rec->displayedStart(QStringLiteral("! 3145745 bytes sent in ")));

    m_client->setHostFileName(QByteArray());
    m_client->setLocalFileName(localPath(QStringLiteral("listing.lst")));
    QVERIFY(m_client->ListDir());
    const QByteArray listing = readFile(localPath(QStringLiteral("listing.lst")));
    QVERIFY(listing.contains("down.bin\r\n"));
    QVERIFY(listing.contains("up.bin\r\n"));

    QVERIFY(listing.contains("type=file;"));

    // MLSD takes folders only; one file is listed with LIST.
    m_client->setListOnly(true);
    m_client->setHostFileName("up.bin");
    QVERIFY(m_client->ListDir());
    QVERIFY(!readFile(localPath(QStringLiteral("listing.lst"))).contains("down.bin"));

    const QList<QByteArray> received = m_server.receivedCommands();
    const QByteArray mode = passive ? "EPSV" : "EPRT |1|127.0.0.1|";
    // TYPE, SIZE and MDTM come first, followed by four pairs of a data connection command and the
    // command that uses it: 3 + 4 * 2 = 11. The pairs put the connection commands at 3, 5, 7 and
    // 9.
    QCOMPARE(received.size(), 11);
    // A binary download first asks the file's size and time.
    QCOMPARE(received.at(1), QByteArray("SIZE down.bin"));
    QCOMPARE(received.at(2), QByteArray("MDTM down.bin"));
    for (int i : {3, 5, 7, 9})
        QVERIFY2(received.at(i).startsWith(mode), received.at(i).constData());
    QCOMPARE(received.at(4), QByteArray("RETR down.bin"));
    QCOMPARE(received.at(6), QByteArray("STOR up.bin"));
    QCOMPARE(received.at(8), QByteArray("MLSD"));
    QCOMPARE(received.at(10), QByteArray("LIST up.bin"));
    QVERIFY(!QFile::exists(localPath(QStringLiteral("down.bin.part"))));

    // The type change, the download, the upload and two listings; entry 0 is the type change.
    QTRY_COMPARE(m_rec->done.size(), 5);
    QCOMPARE(m_rec->done.at(1), qMakePair(10, 0));
    QCOMPARE(m_rec->done.at(2), qMakePair(18, 0));
    QCOMPARE(m_rec->done.at(3), qMakePair(7, 0));
}

// With the server in binary mode the bytes on the wire are the server's file,
// so the client's conversion shows exactly.
void TestFtpClient::asciiOnTheWire_data()
{
    QTest::addColumn<bool>("passive");
    QTest::newRow("passive") << true;
    QTest::newRow("active") << false;
}

void TestFtpClient::asciiOnTheWire()
{
    QFETCH(bool, passive);
    QVERIFY(login());
    m_client->SetPassive(passive);
    // The server passes the bytes through while the client converts, so any change in the files
    // comes from the client.
    QVERIFY(m_client->SetTypeBinary());
    m_client->setBinary(false);

    writeFile(m_server.filePath(QStringLiteral("d.txt")), "l1\r\nl2\nl3\r\r\nend\r");
    m_client->setHostFileName("d.txt");
    m_client->setLocalFileName(localPath(QStringLiteral("d.txt")));
    QVERIFY(m_client->RetrieveFile());
    // One CR is taken from directly before each LF. "l3\r\r\n" therefore keeps its first CR, and
    // the CR at the very end stays because no LF follows it.
    QCOMPARE(readFile(localPath(QStringLiteral("d.txt"))), QByteArray("l1\nl2\nl3\r\nend\r"));

    writeFile(localPath(QStringLiteral("u.txt")), "a\nb\r\nc\r\rd\n");
    m_client->setHostFileName("u.txt");
    m_client->setLocalFileName(localPath(QStringLiteral("u.txt")));
    QVERIFY(m_client->StoreFile());
    // A bare LF gains a CR, an existing CR LF is not doubled, and CRs that stand alone are left as
    // they are.
    QCOMPARE(readFile(m_server.filePath(QStringLiteral("u.txt"))),
             QByteArray("a\r\nb\r\nc\r\rd\r\n"));

    // Many lines, so that CR LF pairs also fall on read boundaries.
    QByteArray local;
    QRandomGenerator gen(7);
    // Lines of 1 to 199 letters with mixed ends; the fixed seed above makes the mixture the same
    // in every run.
    while (local.size() < 4 * 1024 * 1024)
        local += QByteArray(int(gen.bounded(1, 200)), 'x') + (gen.bounded(2) ? "\r\n" : "\n");
    QByteArray wire = local;
    // First everything is brought to LF, then to CR LF. Without the first step an existing CR LF
    // would turn into CR CR LF.
    wire.replace("\r\n", "\n").replace("\n", "\r\n");
    writeFile(localPath(QStringLiteral("big.txt")), local);
    m_client->setHostFileName("big.txt");
    m_client->setLocalFileName(localPath(QStringLiteral("big.txt")));
    QVERIFY(m_client->StoreFile());
    QVERIFY(readFile(m_server.filePath(QStringLiteral("big.txt"))) == wire);
    m_client->setLocalFileName(localPath(QStringLiteral("big-back.txt")));
    QVERIFY(m_client->RetrieveFile());
    // The result is derived from the sent form, not from local: the mixed line ends were evened
    // out on the way up and do not come back.
    QByteArray back = wire;
    back.replace("\r\n", "\n");
    QVERIFY(readFile(localPath(QStringLiteral("big-back.txt"))) == back);
}

void TestFtpClient::asciiEndToEnd()
{
    QVERIFY(login());
    // Here both sides treat the file as text. However the server stores its lines, the local file
    // has to come back with plain LF.
    QVERIFY(m_client->SetTypeAscii());
    m_client->setBinary(false);
    writeFile(localPath(QStringLiteral("page.html")), "<p>\nhi\n</p>\n");
    m_client->setHostFileName("page.html");
    m_client->setLocalFileName(localPath(QStringLiteral("page.html")));
    QVERIFY(m_client->StoreFile());
    m_client->setLocalFileName(localPath(QStringLiteral("page-back.html")));
    QVERIFY(m_client->RetrieveFile());
    QCOMPARE(readFile(localPath(QStringLiteral("page-back.html"))), QByteArray("<p>\nhi\n</p>\n"));
}

void TestFtpClient::retrieveMissingFileKeepsLocalFile()
{
    QVERIFY(login());
    // This file bears the local name of the download that is about to fail; a refused download
    // must not empty or remove it.
    writeFile(localPath(QStringLiteral("keep.txt")), "precious");
    m_client->setHostFileName("missing.txt");
    m_client->setLocalFileName(localPath(QStringLiteral("keep.txt")));
    QVERIFY(!m_client->RetrieveFile());
    QVERIFY(m_client->ErrorMessage().startsWith(QStringLiteral("550 ")));
    QCOMPARE(readFile(localPath(QStringLiteral("keep.txt"))), QByteArray("precious"));
    QVERIFY(m_rec->waitDone());
    QCOMPARE(m_rec->done.last(), qMakePair(10, 550));
    QVERIFY(m_client->PrintDir()); // the dialogue stays in step
}

void TestFtpClient::storeMissingLocalFile()
{
    QVERIFY(login());
    m_client->setHostFileName("x.txt");
    m_client->setLocalFileName(localPath(QStringLiteral("nothing-here.txt")));
    // The call fails at once, yet the request is still reported through the queue. Code that waits
    // for the report does not hang after a false return.
    QVERIFY(!m_client->StoreFileAsync());
    QVERIFY(m_client->ErrorMessage().startsWith(QStringLiteral("550 Cannot open local file")));
    QVERIFY(m_rec->waitDone());
    QCOMPARE(m_rec->done.last(), qMakePair(18, 550));
    // The 550 was made by the client itself: the local file is opened before anything is sent to
    // the server.
    QVERIFY(m_server.receivedCommands().isEmpty());
}

void TestFtpClient::secondRequestRefused()
{
    m_client->setUserName(QStringLiteral("bob"));
    m_client->setPassWord(QStringLiteral("secret"));
    QVERIFY(m_client->ConnectAsync());
    // The connect is still running, so both calls are turned away at once.
    QVERIFY(!m_client->PrintDir());
    QVERIFY(!m_client->QuitAsync());
    QVERIFY(m_rec->waitDone());
    // Leaves time for stray entries. A request refused because the client is busy must not be
    // reported, or it could be taken for the end of the running one.
    QTest::qWait(100);
    QCOMPARE(m_rec->done, (QList<QPair<int, int>>{{5, 0}}));

    // A blocking call started from inside another one's wait.
    bool nestedResult = true;
    bool nestedTried = false;
    // OnCommand is emitted while PrintDir() waits, which puts ChangeDirUp() inside a running call.
    // The flag is set before the nested attempt, so the handler cannot start another one from
    // within.
    connect(m_client.get(), &TFtpClient::OnCommand, this, [&](const QString &) {
        if (!nestedTried) {
            nestedTried = true;
            nestedResult = m_client->ChangeDirUp();
        }
    });
    QVERIFY(m_client->PrintDir());
    QVERIFY(nestedTried);
    // nestedResult began as true, so false here can only come from the nested call itself.
    QVERIFY(!nestedResult);
    QVERIFY(!m_server.receivedCommands().contains("CDUP"));
    QVERIFY(!m_server.receivedCommands().contains("QUIT"));
}

void TestFtpClient::lineBreakRefused_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QByteArray>("remote");
    QTest::addColumn<QString>("local");
    QTest::addColumn<int>("kind");
    // The last column is the request kind expected in the recorder. A CR or an LF alone must be
    // refused just like the pair, as the next two rows check.
    QTest::newRow("CWD") << "cwd" << QByteArray("a\r\nDELE x") << QString() << 4;
    QTest::newRow("MKD with LF") << "mkd" << QByteArray("a\nDELE x") << QString() << 22;
    QTest::newRow("DELE with CR") << "dele" << QByteArray("a\rb") << QString() << 25;
    QTest::newRow("RETR") << "retr" << QByteArray("a\r\nRMD x") << "local.txt" << 10;
    // The break sits in the new name, which travels in the local name field, while the old name is
    // harmless.
    QTest::newRow("RNTO target") << "rename" << QByteArray("a") << "b\r\nDELE a" << 26;
    QTest::newRow("raw command") << "raw" << QByteArray() << "NOOP\r\nDELE a" << 33;
}

void TestFtpClient::lineBreakRefused()
{
    QFETCH(QString, operation);
    QFETCH(QByteArray, remote);
    QFETCH(QString, local);
    QFETCH(int, kind);
    QVERIFY(login());
    // The value goes into both remote fields, so each operation finds it whichever one it reads.
    m_client->setHostDirName(remote);
    m_client->setHostFileName(remote);
    m_client->setLocalFileName(local.isEmpty() ? local : local);
    // Starts as true, so an operation name that matches no branch fails the check below instead of
    // passing unnoticed.
    bool result = true;
    if (operation == QLatin1String("cwd"))
        result = m_client->ChangeDir();
    else if (operation == QLatin1String("mkd"))
        result = m_client->MakeDir();
    else if (operation == QLatin1String("dele"))
        result = m_client->DeleteRemoteFile();
    else if (operation == QLatin1String("retr"))
        result = m_client->RetrieveFile();
    else if (operation == QLatin1String("rename"))
        result = m_client->RenameFile();
    else if (operation == QLatin1String("raw"))
        result = m_client->SendCommand();
    QVERIFY(!result);
    QCOMPARE(m_client->ErrorMessage(),
             QStringLiteral("501 Refused: line break in command argument"));
    QVERIFY(m_rec->waitDone());
    // Unlike a request refused because the client is busy, this one is reported, with the client's
    // own code 501.
    QCOMPARE(m_rec->done.last(), qMakePair(kind, 501));
    QVERIFY(m_client->PrintDir());
    // PWD is the first line to reach the server. For the rename this means that even RNFR was held
    // back: both names are checked before either command goes out.
    QCOMPARE(m_server.receivedCommands(), QList<QByteArray>{"PWD"});

    // Log-in fields too.
    m_client->AbortSession();
    m_client->setUserName(QStringLiteral("bob\r\nDELE a"));
    QVERIFY(!m_client->ConnectAsync());
    // The refused request, the PWD and this connect make three entries.
    QVERIFY(m_rec->waitDone(3));
    QCOMPARE(m_rec->done.last(), qMakePair(5, 501));
}

void TestFtpClient::requestDoneQueuedOnce()
{
    QVERIFY(login());
    // The flag is up just while the call runs, so doneInsideCall can tell whether an entry came
    // during the call or afterwards.
    m_rec->insideCall = true;
    QVERIFY(m_client->PrintDir());
    m_rec->insideCall = false;
    QVERIFY(m_rec->done.isEmpty()); // not yet: it comes through the event queue
    QVERIFY(m_rec->waitDone());
    // The first entry is already there; the extra wait would bring a second one to light.
    QTest::qWait(100);
    QCOMPARE(m_rec->done, (QList<QPair<int, int>>{{32, 0}}));
    QCOMPARE(m_rec->doneInsideCall, QList<bool>{false});

    m_rec->insideCall = true;
    // The same for a call that fails: its report must also come once and after the return.
    m_client->setHostDirName("missing");
    QVERIFY(!m_client->ChangeDir());
    m_rec->insideCall = false;
    QVERIFY(m_rec->waitDone(2));
    QTest::qWait(100);
    QCOMPARE(m_rec->done.size(), 2);
    QCOMPARE(m_rec->doneInsideCall, (QList<bool>{false, false}));
}

void TestFtpClient::storeRefusedByServer()
{
    // This user may read but not store, so the refusal comes from the server and not from the
    // client.
    QVERIFY(login(QStringLiteral("reader"), QStringLiteral("pw")));
    writeFile(localPath(QStringLiteral("r.txt")), "data");
    m_client->setHostFileName("r.txt");
    m_client->setLocalFileName(localPath(QStringLiteral("r.txt")));
    QVERIFY(!m_client->StoreFile());
    QVERIFY(m_client->ErrorMessage().startsWith(QStringLiteral("550 ")));
    QVERIFY(m_rec->waitDone());
    QCOMPARE(m_rec->done.last(), qMakePair(18, 550));
    QVERIFY(!QFile::exists(m_server.filePath(QStringLiteral("r.txt"))));
    // Works only if the replies to the refused upload were all read; a reply left over would be
    // taken as the answer to PWD.
    QVERIFY(m_client->PrintDir());
}

void TestFtpClient::uploadCancelledBeforeData()
{
    QVERIFY(login());
    writeFile(localPath(QStringLiteral("c.txt")), "data");
    m_client->setHostFileName("c.txt");
    m_client->setLocalFileName(localPath(QStringLiteral("c.txt")));
    qint64 progressCalls = 0;
    // The abort comes from inside the signal that announces the transfer, so StoreFile() has to
    // notice it before sending the first byte.
    connect(m_client.get(), &TFtpClient::OnReadyToTransmit, this,
            [this] { m_client->AbortTransfer(); });
    connect(m_client.get(), &TFtpClient::OnProgress, this, [&](qint64) { ++progressCalls; });
    QVERIFY(!m_client->StoreFile());
    QCOMPARE(m_client->ErrorMessage(), QStringLiteral("426 Upload cancelled."));
    // No progress report means that no data was counted as sent.
    QCOMPARE(progressCalls, 0);
    QVERIFY(m_client->PrintDir());
}

// Blocking transfers keep timers and other events running.
void TestFtpClient::eventLoopRunsDuringTransfer()
{
    QVERIFY(login());
    writeFile(m_server.filePath(QStringLiteral("big.bin")), randomBytes(64 * 1024 * 1024));
    m_client->setHostFileName("big.bin");
    m_client->setLocalFileName(localPath(QStringLiteral("big.bin")));
    int ticks = 0;
    int progressCalls = 0;
    QTimer timer;
    connect(&timer, &QTimer::timeout, this, [&] { ++ticks; });
    // The limit below is 67,108,864 / 4096 = 16,384 reports, so a report has to cover more than 4
    // KiB on average.
    connect(m_client.get(), &TFtpClient::OnProgress, this, [&](qint64) { ++progressCalls; });
    timer.start(1);
    QVERIFY(m_client->RetrieveFile());
    // With a timer of 1 ms, a single tick is enough to show that the waiting call lets events
    // through.
    QVERIFY(ticks > 0);
    // Progress comes per chunk, not per byte.
    QVERIFY2(progressCalls < 64 * 1024 * 1024 / 4096, qPrintable(QString::number(progressCalls)));
}

void TestFtpClient::progressAbort()
{
    QVERIFY(login());
    writeFile(m_server.filePath(QStringLiteral("big.bin")), randomBytes(64 * 1024 * 1024));
    m_client->setHostFileName("big.bin");
    m_client->setLocalFileName(localPath(QStringLiteral("big.bin")));
    int calls = 0;
    connect(m_client.get(), &TFtpClient::OnProgress, this, [&](qint64) {
        // Aborts at the first report. The count must then still be 1 after the call, so no
        // progress may be reported once an abort was asked for.
        if (++calls == 1)
            m_client->AbortTransfer();
    });
    QVERIFY(!m_client->RetrieveFile());
    QCOMPARE(calls, 1);
    QVERIFY(m_rec->displayed(QStringLiteral("! Abort requested")));
    QVERIFY(m_client->ErrorMessage().startsWith(QStringLiteral("426 ")));
    QVERIFY(m_rec->waitDone());
    QCOMPARE(m_rec->done.last(), qMakePair(10, 426));
    // AbortTransfer() ends the transfer and keeps the connection; AbortSession(), tested next,
    // closes it.
    QVERIFY(m_client->isControlOpen());
    QVERIFY(m_client->PrintDir()); // still in step with the server
}

void TestFtpClient::abortSessionDuringTransfer()
{
    QVERIFY(login());
    writeFile(m_server.filePath(QStringLiteral("big.bin")), randomBytes(64 * 1024 * 1024));
    m_client->setHostFileName("big.bin");
    m_client->setLocalFileName(localPath(QStringLiteral("big.bin")));
    // There is no guard here, so AbortSession() has to bear being called again should another
    // report follow.
    connect(m_client.get(), &TFtpClient::OnProgress, this,
            [&](qint64) { m_client->AbortSession(); });
    QVERIFY(!m_client->RetrieveFile());
    QCOMPARE(m_client->ErrorMessage(), QStringLiteral("426 Operation aborted."));
    QVERIFY(!m_client->isControlOpen());
    QVERIFY(m_rec->waitDone());
    // One entry, although both the transfer and the session came to an end: the abort is not
    // reported as a request of its own.
    QCOMPARE(m_rec->done, (QList<QPair<int, int>>{{10, 426}}));
    // Without a connection a blocking call returns false instead of waiting.
    QVERIFY(!m_client->PrintDir());
}

void TestFtpClient::quit()
{
    QVERIFY(login());
    QVERIFY(m_client->QuitAsync());
    QVERIFY(m_rec->waitDone());
    QCOMPARE(m_rec->done.last(), qMakePair(15, 0));
    QVERIFY(!m_client->isControlOpen());
    // The refusal is reported all the same, as kind 15 with 426, so the recorder ends up with two
    // entries.
    QVERIFY(!m_client->QuitAsync()); // no connection any more
    QVERIFY(m_rec->waitDone(2));
    QCOMPARE(m_rec->done.last(), qMakePair(15, 426));
}

HB_TEST_MAIN(TestFtpClient, QCoreApplication)
#include "tst_ftpclient.moc"
