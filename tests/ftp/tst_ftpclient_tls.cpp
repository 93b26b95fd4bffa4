/*
 * Runs the FTP client against live TLS servers and compares what each side saw: the certificate
 * question, the dialogue, the files on both disks and the server's log. Tests that need a server
 * start one of their own, read its port and certificate hash, build a client with newClient,
 * attach a ClientRecorder and log in through connectClient; several then pass the open client to
 * roundTrip. The callback set in newClient writes the question counters, and the tests read them
 * after the connect. Those counters, the accept flag and the log function are shared members, so
 * cleanup resets them after each test.
 */
#include "ftp/ftpclient.h"
#include "ftpserverfixture.h"
#include "testenvironment.h"
#include "tst_ftpclient_recorder.h"
#include "vsftpdfixture.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// The client over FTPS against real servers: vsftpd (explicit and implicit,
// with its default require_ssl_reuse=YES) and pyftpdlib's TLS handler.
class TestFtpClientTls : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanup();

    void explicitRoundTrip_data();
    void explicitRoundTrip();
    void implicitRoundTrip();
    void uploadBlockEdges_data();
    void uploadBlockEdges();
    void implicitDefaultPort();
    void dataConnectionsResumeSession();
    void pyftpdlibExplicit();
    void serverWithOneGroup_data();
    void serverWithOneGroup();
    void refusedCertificateSendsNoLogin();
    void plainServerFallsBack();
    void plainServerRequiredFails();

private:
    // A client for the server; the certificate question is answered with
    // `accept` when the certificate is the server's.
    std::unique_ptr<TFtpClient> newClient(const QString &host, quint16 port, const QString &user,
                                          const QString &password, FtpEncryption encryption,
                                          const QByteArray &expectedSha256);
    bool connectClient(TFtpClient &client, ClientRecorder &rec);
    void roundTrip(TFtpClient &client, const QString &remoteFolder);
    static QByteArray randomBytes(qsizetype size);
    static QByteArray readLocal(const QString &path);
    static void writeLocal(const QString &path, const QByteArray &bytes);

    // One folder for the whole run: names such as "listing" or "a.txt" come back in later tests
    // and replace the earlier file.
    QTemporaryDir m_local;
    // The server's own log, shown when a transfer fails.
    std::function<QByteArray()> m_debugLog = [] { return QByteArray(); };
    // Calls of the certificate callback since the last cleanup, refused ones included.
    int m_questions = 0;
    // When false, even the server's own certificate is refused.
    bool m_accept = true;
    // Hash of the first certificate in the chain last asked about; empty when that chain was
    // empty.
    QByteArray m_askedSha256;
    bool m_askedWithoutChain = false; // a question came without the chain or its errors
};

// Runs once before the tests; a failure here keeps them from running, since they write to m_local.
void TestFtpClientTls::initTestCase()
{
    QVERIFY(m_local.isValid());
}

// Qt Test calls this after each test function and after each data row, so a count such as
// m_questions == 1 holds for one row alone.
void TestFtpClientTls::cleanup()
{
    m_questions = 0;
    m_accept = true;
    m_askedSha256.clear();
    m_askedWithoutChain = false;
    // The function a test installs refers to that test's local server, which is gone by now; it
    // has to be replaced before a later test can call it.
    m_debugLog = [] { return QByteArray(); };
}

std::unique_ptr<TFtpClient> TestFtpClientTls::newClient(const QString &host, quint16 port,
                                                        const QString &user,
                                                        const QString &password,
                                                        FtpEncryption encryption,
                                                        const QByteArray &expectedSha256)
{
    auto client = std::make_unique<TFtpClient>();
    client->setHostName(host);
    // Port 0 is passed on as an empty string, meaning that no port was given. implicitDefaultPort
    // relies on this to reach the client's own default.
    client->setPort(port ? QString::number(port) : QString());
    client->setUserName(user);
    client->setPassWord(password);
    client->setEncryption(encryption);
    client->setTimeout(15);
    // The callback keeps `this` and a copy of the hash. It reads m_accept when the question comes,
    // not when the client is made, so a test may still change the flag between newClient and the
    // connect.
    client->setCertificateCheck([this, expectedSha256](const QList<QSslCertificate> &chain,
                                                       const QList<QSslError> &errors) {
        ++m_questions;
        // Or-ed in, so one incomplete question stays visible even if a complete one follows.
        m_askedWithoutChain |= chain.isEmpty() || errors.isEmpty();
        // first() must not be called on an empty list, hence the test before it.
        m_askedSha256 =
            chain.isEmpty() ? QByteArray() : chain.first().digest(QCryptographicHash::Sha256);
        return m_accept && m_askedSha256 == expectedSha256;
    });
    return client;
}

// Starts a connect and waits for its result to reach the recorder. True means that the connect was
// started, ended in time and reported code 0; error codes such as 426 or 534 give false and stay
// readable in rec.done.
bool TestFtpClientTls::connectClient(TFtpClient &client, ClientRecorder &rec)
{
    // The recorder's list keeps growing, so the wait is for one entry more than there were before.
    // Without this, the result of an earlier connect on the same client would be taken for the new
    // one.
    const int before = rec.done.size();
    if (!client.ConnectAsync())
        return false;
    // last() is read only once the wait has succeeded.
    return rec.waitDone(before + 1, 20000) && rec.done.last().second == 0;
}

QByteArray TestFtpClientTls::randomBytes(qsizetype size)
{
    // Left uninitialized because the loop below writes each byte.
    QByteArray bytes(size, Qt::Uninitialized);
    // The fixed seed gives the same bytes in each run, so a failure can be repeated. A shorter
    // request is also the beginning of a longer one: 32767 bytes are the first 32767 of 32768.
    QRandomGenerator generator(4242);
    for (char &c : bytes)
        c = char(generator.bounded(256));
    return bytes;
}

QByteArray TestFtpClientTls::readLocal(const QString &path)
{
    QFile file(path);
    // A file that can't be opened reads as empty, so comparing it with content that isn't empty
    // fails.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void TestFtpClientTls::writeLocal(const QString &path, const QByteArray &bytes)
{
    // The file is flushed and closed when this function returns, before the client opens it for
    // the upload.
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// A listing, a 4 KiB document and a larger binary file up and down again.
void TestFtpClientTls::roundTrip(TFtpClient &client, const QString &remoteFolder)
{
    // The literal is split after \x9f because the "e" that follows is a hex digit and would be
    // taken into the escape. The text mixes CR LF with a bare LF, which a binary transfer has to
    // leave as they are.
    QByteArray document = "<html>\r\n<body>Gr\xc3\xbc\xc3\x9f"
                          "e \xe6\x97\xa5\xe6\x9c\xac</body>\r\n</html>\n";
    // Whole lines are added until the size is reached, so it ends slightly above: 45 bytes to
    // start with and 145 lines of 28 make 4105.
    while (document.size() < 4096)
        document += "<p>line of the document</p>\n";
    // 3 MiB are 96 blocks of 32 KiB; the 17 bytes more make the last block a short one.
    const QByteArray binary = randomBytes(3 * 1024 * 1024 + 17);
    const struct
    {
        QByteArray name;
        QByteArray bytes;
    } files[] = {{"index.html", document}, {"data.bin", binary}};

    // A failed check in this helper returns to the calling test, which goes on with its next line;
    // Qt Test has marked the test as failed by then.
    QVERIFY2(client.SetTypeBinary(), qPrintable(client.ErrorMessage()));
    for (const auto &file : files) {
        const QString up = m_local.filePath(QStringLiteral("up-") + QString::fromLatin1(file.name));
        const QString down =
            m_local.filePath(QStringLiteral("down-") + QString::fromLatin1(file.name));
        writeLocal(up, file.bytes);
        client.setBinary(true);
        client.setHostFileName(file.name);
        client.setLocalFileName(up);
        if (!client.StoreFile()) {
            // Printed first, because QFAIL returns at once.
            qDebug() << m_debugLog();
            QFAIL(qPrintable(client.ErrorMessage()));
        }
        // The upload is checked on the server's disk, not only by fetching it back: an error made
        // on the way up and undone on the way down would otherwise pass.
        QFile server(remoteFolder + QLatin1Char('/') + QString::fromLatin1(file.name));
        QVERIFY(server.open(QIODevice::ReadOnly));
        const QByteArray stored = server.readAll();
        QVERIFY2(
            stored == file.bytes,
            qPrintable(
                QStringLiteral("%1 of %2 bytes stored").arg(stored.size()).arg(file.bytes.size())));
        client.setLocalFileName(down);
        if (!client.RetrieveFile()) {
            qDebug() << m_debugLog();
            QFAIL(qPrintable(client.ErrorMessage()));
        }
        QVERIFY(readLocal(down) == file.bytes);
    }

    const QString listing = m_local.filePath(QStringLiteral("listing"));
    // The name still holds "data.bin" from the loop. It is cleared so that the listing is of the
    // folder, where both files must show up.
    client.setHostFileName(QByteArray());
    client.setLocalFileName(listing);
    QVERIFY2(client.ListDir(), qPrintable(client.ErrorMessage()));
    const QByteArray lines = readLocal(listing);
    QVERIFY(lines.contains("index.html"));
    QVERIFY(lines.contains("data.bin"));
}

void TestFtpClientTls::explicitRoundTrip_data()
{
    // In passive mode the client opens the data connections, in active mode the server does; the
    // same transfers have to work both ways.
    QTest::addColumn<bool>("passive");
    QTest::newRow("passive") << true;
    QTest::newRow("active") << false;
}

void TestFtpClientTls::explicitRoundTrip()
{
    QFETCH(bool, passive);
    QString why;
    // A machine without a usable vsftpd skips the test and shows the reason instead of failing.
    if (!VsftpdFixture::available(&why))
        QSKIP(qPrintable(why));
    VsftpdFixture server;
    server.setTls(VsftpdFixture::Tls::Explicit);
    server.setForceTls(true); // a plain login or data connection would be refused
    QVERIFY2(server.start(), qPrintable(server.errorString()));

    auto client = newClient(server.host(), server.port(), server.user(), server.password(),
                            FtpEncryption::ExplicitRequired, server.certificateSha256());
    client->SetPassive(passive);
    ClientRecorder rec(client.get());
    QVERIFY2(connectClient(*client, rec), qPrintable(client->ErrorMessage()));
    QVERIFY(client->isEncrypted());
    // Checked before the transfers, so this one question belongs to the control connection.
    QCOMPARE(m_questions, 1);
    QVERIFY(!m_askedWithoutChain);
    QCOMPARE(client->peerCertificate().digest(QCryptographicHash::Sha256),
             server.certificateSha256());
    // AUTH, PBSZ and PROT go out before the user name, and show in the dialogue.
    const int auth = rec.display.indexOf(QStringLiteral("> AUTH TLS"));
    // indexOf gives -1 for a line that isn't there. With auth known to be 0 or more, the
    // comparisons below also prove that PBSZ, PROT and USER were found.
    QVERIFY(auth >= 0);
    QVERIFY(rec.display.indexOf(QStringLiteral("> PBSZ 0")) > auth);
    QVERIFY(rec.display.indexOf(QStringLiteral("> PROT P")) > auth);
    QVERIFY(rec.display.indexOf(QStringLiteral("> USER ") + server.user()) >
            rec.display.indexOf(QStringLiteral("> PROT P")));
    // The prefix stops after the dot, so TLSv1.2 and TLSv1.3 both match.
    QVERIFY(rec.displayedStart(QStringLiteral("! TLS session: TLSv1.")));

    // Refers to the local server and is good only until this test returns; cleanup puts the empty
    // function back.
    m_debugLog = [&] { return server.serverLog(); };
    roundTrip(*client, server.rootPath());
}

void TestFtpClientTls::implicitRoundTrip()
{
    QString why;
    if (!VsftpdFixture::available(&why))
        QSKIP(qPrintable(why));
    VsftpdFixture server;
    server.setTls(VsftpdFixture::Tls::Implicit);
    QVERIFY2(server.start(), qPrintable(server.errorString()));

    auto client = newClient(server.host(), server.port(), server.user(), server.password(),
                            FtpEncryption::Implicit, server.certificateSha256());
    ClientRecorder rec(client.get());
    QVERIFY2(connectClient(*client, rec), qPrintable(client->ErrorMessage()));
    QVERIFY(client->isEncrypted());
    // With implicit TLS the handshake comes before the first FTP command, so there is nothing to
    // ask for with AUTH.
    QVERIFY(!rec.displayed(QStringLiteral("> AUTH TLS")));
    m_debugLog = [&] { return server.serverLog(); };
    roundTrip(*client, server.rootPath());
}

void TestFtpClientTls::uploadBlockEdges_data()
{
    // An encrypted upload reads the file in 32 KiB blocks and reuses six.
    constexpr qsizetype block = 32 * 1024;
    QTest::addColumn<bool>("binary");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty") << true << QByteArray();
    QTest::newRow("one byte") << true << QByteArray("x");
    QTest::newRow("a block less one") << true << randomBytes(block - 1);
    QTest::newRow("one block") << true << randomBytes(block);
    QTest::newRow("a block and one") << true << randomBytes(block + 1);
    QTest::newRow("four blocks") << true << randomBytes(4 * block);
    // Thirteen full blocks and 3 bytes take fourteen reads, so each of the six buffers is used at
    // least twice.
    QTest::newRow("more blocks than are kept") << true << randomBytes(13 * block + 3);
    // Every block ends in an LF that becomes CR LF: each grows on the way.
    QByteArray lines;
    // A line is 63 + 1 = 64 bytes and 32768 / 64 = 512, so each block holds 512 whole lines and
    // its last byte is an LF. Sent as ASCII, a block grows from 32768 to 33280 bytes.
    while (lines.size() < 5 * block)
        lines += QByteArray(63, 'a') + '\n';
    QTest::newRow("ASCII, LF at every block's end") << false << lines;
    // CR ends one block and its LF starts the next: not doubled.
    QByteArray split(block - 1, 'b');
    // The b's fill offsets 0 to 32766, the CR is at 32767, the last byte of the first block, and
    // the LF at 32768 opens the second. The sender has to remember the CR from one block to the
    // next.
    split += "\r\n";
    while (split.size() < 3 * block)
        split += "line\n";
    QTest::newRow("ASCII, CR LF across blocks") << false << split;
}

// The stored file is the local one byte for byte (binary), or with each LF
// that has no CR before it sent as CR LF (ASCII; vsftpd stores what came).
void TestFtpClientTls::uploadBlockEdges()
{
    QFETCH(bool, binary);
    QFETCH(QByteArray, bytes);
    QString why;
    if (!VsftpdFixture::available(&why))
        QSKIP(qPrintable(why));
    VsftpdFixture server;
    server.setTls(VsftpdFixture::Tls::Explicit);
    server.setForceTls(true);
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    auto client = newClient(server.host(), server.port(), server.user(), server.password(),
                            FtpEncryption::ExplicitRequired, server.certificateSha256());
    ClientRecorder rec(client.get());
    QVERIFY2(connectClient(*client, rec), qPrintable(client->ErrorMessage()));
    QVERIFY(client->isEncrypted());

    const QString up = m_local.filePath(QStringLiteral("edge.bin"));
    writeLocal(up, bytes);
    client->setBinary(binary);
    client->setHostFileName("edge.bin");
    client->setLocalFileName(up);
    if (!client->StoreFile()) {
        qDebug() << server.serverLog();
        QFAIL(qPrintable(client->ErrorMessage()));
    }
    QByteArray expected;
    if (binary) {
        expected = bytes;
    } else {
        // Builds the expected result from the local bytes: "a\nb" becomes "a\r\nb", while "a\r\nb"
        // stays as it is. An LF at index 0 has nothing before it, so i == 0 is tested before at(i
        // - 1) is read.
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            if (bytes.at(i) == '\n' && (i == 0 || bytes.at(i - 1) != '\r'))
                expected += '\r';
            expected += bytes.at(i);
        }
    }
    const QByteArray stored = server.readFile(QStringLiteral("edge.bin"));
    QVERIFY2(stored == expected,
             qPrintable(
                 QStringLiteral("%1 of %2 bytes stored").arg(stored.size()).arg(expected.size())));
}

void TestFtpClientTls::implicitDefaultPort()
{
    // Nothing listens on 990 here: the connect must be tried there and fail.
    auto client = newClient(QStringLiteral("127.0.0.1"), 0, QStringLiteral("u"),
                            QStringLiteral("p"), FtpEncryption::Implicit, QByteArray());
    ClientRecorder rec(client.get());
    // The return value isn't used; the outcome is taken from the recorder.
    client->ConnectAsync();
    QVERIFY(rec.waitDone());
    QCOMPARE(rec.done.last().second, 426);
    // The same client is used again. A port that isn't a number ends in 501, and waitDone(2)
    // counts from the recorder's start, so it waits for this second result.
    client->setPort(QStringLiteral("not a port"));
    client->ConnectAsync();
    QVERIFY(rec.waitDone(2));
    QCOMPARE(rec.done.last().second, 501);
}

void TestFtpClientTls::dataConnectionsResumeSession()
{
    QString why;
    if (!VsftpdFixture::available(&why))
        QSKIP(qPrintable(why));
    VsftpdFixture server;
    server.setTls(VsftpdFixture::Tls::Explicit);
    server.setForceTls(true);
    // Makes the server turn down data connections that don't resume the control connection's
    // session, which is what the loop below depends on.
    server.setRequireSslReuse(true);
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    // Put into the server's folder directly, so no upload adds a data connection to the counts at
    // the end.
    QVERIFY(server.writeFile(QStringLiteral("a.txt"), "first\n"));

    auto client = newClient(server.host(), server.port(), server.user(), server.password(),
                            FtpEncryption::ExplicitIfOffered, server.certificateSha256());
    ClientRecorder rec(client.get());
    QVERIFY2(connectClient(*client, rec), qPrintable(client->ErrorMessage()));
    // Several data connections in one session: each must resume it, or
    // vsftpd answers "522 SSL connection failed: session reuse required".
    for (int i = 0; i < 4; ++i) {
        // Each round opens two data connections, one for the download and one for the listing.
        client->setHostFileName("a.txt");
        client->setLocalFileName(m_local.filePath(QStringLiteral("a.txt")));
        QVERIFY2(client->RetrieveFile(), qPrintable(client->ErrorMessage()));
        QCOMPARE(readLocal(m_local.filePath(QStringLiteral("a.txt"))), QByteArray("first\n"));
        client->setLocalFileName(m_local.filePath(QStringLiteral("listing")));
        client->setHostFileName(QByteArray());
        QVERIFY2(client->ListDir(), qPrintable(client->ErrorMessage()));
    }
    const QByteArray log = server.serverLog();
    QVERIFY2(!log.contains("session reuse required"), log.constData());
    // The control connection's handshake is the only full one.
    QCOMPARE(log.count("SSL version: "), 1 + 8);
    // Four rounds of two data connections make 8, and the control connection makes 9 handshakes in
    // the log. Adding a transfer to the loop changes the sum above, but this count has to stay 1.
    QCOMPARE(log.count(", not reused,"), 1);
    QCOMPARE(m_questions, 1); // data connections ask nothing
}

void TestFtpClientTls::pyftpdlibExplicit()
{
    FtpServerFixture server;
    server.setTls(true, true);
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    auto client =
        newClient(server.host(), server.port(), QStringLiteral("bob"), QStringLiteral("secret"),
                  FtpEncryption::ExplicitIfOffered, server.certificateSha256());
    ClientRecorder rec(client.get());
    QVERIFY2(connectClient(*client, rec), qPrintable(client->ErrorMessage()));
    QVERIFY(client->isEncrypted());
    roundTrip(*client, server.rootPath());
    const QList<QByteArray> commands = server.receivedCommands();
    // Needed for the next line: a missing AUTH would give -1, which is below the place of USER and
    // would pass the comparison.
    QVERIFY(commands.indexOf("AUTH TLS") >= 0);
    QVERIFY(commands.indexOf("AUTH TLS") < commands.indexOf("USER bob"));
}

void TestFtpClientTls::serverWithOneGroup_data()
{
    // The row names are the usual curve names, the values are the names OpenSSL uses for them.
    QTest::addColumn<QString>("group");
    QTest::newRow("P-256") << QStringLiteral("prime256v1");
    QTest::newRow("P-384") << QStringLiteral("secp384r1");
    QTest::newRow("P-521") << QStringLiteral("secp521r1");
}

// Data connections put the control connection's key exchange group first:
// against a server that takes that group only, they keep working.
void TestFtpClientTls::serverWithOneGroup()
{
    QFETCH(QString, group);
    FtpServerFixture server;
    server.setTls(true, true);
    server.setTlsGroup(group);
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    auto client =
        newClient(server.host(), server.port(), QStringLiteral("bob"), QStringLiteral("secret"),
                  FtpEncryption::ExplicitRequired, server.certificateSha256());
    ClientRecorder rec(client.get());
    QVERIFY2(connectClient(*client, rec), qPrintable(client->ErrorMessage()));
    // Each pass opens five data connections: two uploads, two downloads and a listing. The second
    // pass runs on the same control connection and overwrites the files of the first.
    roundTrip(*client, server.rootPath());
    roundTrip(*client, server.rootPath());
}

void TestFtpClientTls::refusedCertificateSendsNoLogin()
{
    FtpServerFixture server;
    server.setTls(true);
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    auto client =
        newClient(server.host(), server.port(), QStringLiteral("bob"), QStringLiteral("secret"),
                  FtpEncryption::ExplicitIfOffered, server.certificateSha256());
    // The expected hash is the right one, so the refusal comes from this flag alone.
    m_accept = false;
    ClientRecorder rec(client.get());
    // ExplicitIfOffered may go on without encryption when the server has no TLS, but a refused
    // certificate has to end the connect.
    QVERIFY(!connectClient(*client, rec));
    QCOMPARE(m_questions, 1);
    QCOMPARE(rec.done.last().second, 426);
    QVERIFY2(client->ErrorMessage().startsWith(QStringLiteral("426 Certificate refused")),
             qPrintable(client->ErrorMessage()));
    QVERIFY(!client->isControlOpen());
    // Checked on the server's side: whatever was sent before the refusal, neither the user name
    // nor the password may be in it.
    for (const QByteArray &line : server.receivedCommands())
        QVERIFY2(!line.startsWith("USER") && !line.startsWith("PASS"), line.constData());
}

void TestFtpClientTls::plainServerFallsBack()
{
    FtpServerFixture server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    auto client =
        newClient(server.host(), server.port(), QStringLiteral("bob"), QStringLiteral("secret"),
                  FtpEncryption::ExplicitIfOffered, QByteArray());
    ClientRecorder rec(client.get());
    QVERIFY2(connectClient(*client, rec), qPrintable(client->ErrorMessage()));
    QVERIFY(!client->isEncrypted());
    QVERIFY(rec.displayed(
        QStringLiteral("! The server does not offer TLS: going on without encryption")));
    const QList<QByteArray> commands = server.receivedCommands();
    // PBSZ belongs to the TLS setup, so it must not be sent once the client has gone on in plain
    // text.
    QVERIFY(!commands.contains("PBSZ 0"));
    QVERIFY(commands.contains("USER bob"));
    // Data connections stay plain as well.
    client->setLocalFileName(m_local.filePath(QStringLiteral("plain-listing")));
    client->setHostFileName(QByteArray());
    QVERIFY2(client->ListDir(), qPrintable(client->ErrorMessage()));
}

// The counterpart of plainServerFallsBack: with ExplicitRequired, a server without TLS ends the
// connect before the login.
void TestFtpClientTls::plainServerRequiredFails()
{
    QString why;
    if (!VsftpdFixture::available(&why))
        QSKIP(qPrintable(why));
    VsftpdFixture server; // no TLS: vsftpd refuses AUTH
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    auto client = newClient(server.host(), server.port(), server.user(), server.password(),
                            FtpEncryption::ExplicitRequired, QByteArray());
    ClientRecorder rec(client.get());
    QVERIFY(!connectClient(*client, rec));
    QCOMPARE(rec.done.last().second, 534);
    QVERIFY2(client->ErrorMessage().contains(QStringLiteral("refused AUTH TLS")),
             qPrintable(client->ErrorMessage()));
    QVERIFY(!client->isControlOpen());
    // The login is ruled out twice, in the client's dialogue and in the server's own log.
    QVERIFY(!rec.displayedStart(QStringLiteral("> USER")));
    QVERIFY(!server.serverLog().contains("\"USER "));
}

// The class with Q_OBJECT is declared in a .cpp file, so its moc output has to be included after
// it.
HB_TEST_MAIN(TestFtpClientTls, QCoreApplication)
#include "tst_ftpclient_tls.moc"
