// SFTP against a scripted server (asyncssh) with the faults OpenSSH does not
// make on request: no posix-rename, a refused rename, a connection cut in
// the middle of a download, slow answers, short reads.
#include "pythonserver.h"
#include "sftp/sftpremotesession.h"
#include "testenvironment.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

// Trusts the script's fresh host key once.
class TrustOnce : public SftpPrompts
{
public:
    // Both known_hosts files that open() names hold no key for the server, so a connect has to
    // ask. TrustOnce lets it go on without storing the key.
    HostKeyAnswer unknownHostKey(const QString &, const QString &, const QString &) override
    {
        return HostKeyAnswer::TrustOnce;
    }
    // No prompt gives a secret. The password travels in the config that open() fills, so a connect
    // that needed an answer from here would not get one.
    std::optional<QString> password(const QString &) override { return std::nullopt; }
    std::optional<QString> passphrase(const QString &) override { return std::nullopt; }
    std::optional<QStringList> keyboardInteractive(const QString &, const QString &,
                                                   const QList<SftpInteractivePrompt> &) override
    {
        return std::nullopt;
    }
};

// Success means that python3 ran to its end and the import raised nothing. The exit status is
// tested before the exit code, which has no meaning after a crash. An interpreter that cannot
// start makes waitForFinished return false.
bool asyncsshAvailable()
{
    QProcess probe;
    probe.start(QStringLiteral("/usr/bin/python3"),
                {QStringLiteral("-W"), QStringLiteral("ignore"), QStringLiteral("-c"),
                 QStringLiteral("import asyncssh")});
    return probe.waitForFinished(20000) && probe.exitStatus() == QProcess::NormalExit &&
           probe.exitCode() == 0;
}

// A partial write counts as failure. The QFile closes when it leaves scope, so the bytes are on
// disk before the server is asked for them.
bool writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// An unreadable file gives the same empty array as an empty one; the callers here compare with
// content that is not empty.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Each test starts a server with its own fault through startServer(), which leaves the port for
// open(). init() empties the served folder before a test and cleanup() stops the process after it,
// also when a check has ended the test early.
class TestSftpFaults : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void withoutPosixRename();
    void refusedRename();
    void droppedDuringDownload();
    void slowAnswers();
    void shortReads();

private:
    bool startServer(const QStringList &faults);
    RemoteResult<void> open(SftpRemoteSession &session);
    QString served(const QString &name) const { return m_root.filePath(name); }

    QProcess m_process;
    QTemporaryDir m_root;
    QTemporaryDir m_home;
    // Set by startServer() and read by open(); 0 means that no server came up.
    quint16 m_port = 0;
    TrustOnce m_prompts;
};

void TestSftpFaults::initTestCase()
{
    // Keys from a running agent must not take part, as these tests log in by password.
    qunsetenv("SSH_AUTH_SOCK");
    if (!asyncsshAvailable())
        QSKIP("python3-asyncssh is not installed");
}

void TestSftpFaults::init()
{
    // m_home is not emptied, so a got.bin from shortReads stays there. droppedDuringDownload,
    // which checks that got.bin is absent, is declared and therefore run before it.
    QDir root(m_root.path());
    for (const QString &name : root.entryList(QDir::Files | QDir::Hidden))
        root.remove(name);
}

void TestSftpFaults::cleanup()
{
    PythonServer::stop(m_process);
}

// The fault switches are appended to the fixed arguments. User and password must be the ones
// open() sends.
bool TestSftpFaults::startServer(const QStringList &faults)
{
    QString error;
    m_port = PythonServer::start(
        m_process, TestEnvironment::supportDir() + QStringLiteral("/scriptedsftpserver.py"),
        QStringList{QStringLiteral("--root"), m_root.path(), QStringLiteral("--user"),
                    QStringLiteral("anna"), QStringLiteral("--password"),
                    QStringLiteral("s3cret pass")} +
            faults,
        &error);
    // Callers see only a bool, so the reason for a failed start goes to the test log here.
    if (m_port == 0)
        qWarning("%s", qPrintable(error));
    return m_port != 0;
}

RemoteResult<void> TestSftpFaults::open(SftpRemoteSession &session)
{
    SftpConnectConfig config;
    config.host = QStringLiteral("127.0.0.1");
    config.port = m_port;
    config.user = QStringLiteral("anna");
    config.password = QStringLiteral("s3cret pass");
    config.sshDir = m_home.path(); // no keys
    // /dev/null reads as an empty file, which keeps the settings and known hosts of the machine's
    // user out of the result.
    config.sshConfigFile = QStringLiteral("/dev/null");
    config.userKnownHostsFile = QStringLiteral("/dev/null");
    config.ownKnownHostsFile = m_home.filePath(QStringLiteral("known_hosts"));
    return session.open(config, &m_prompts);
}

// Without posix-rename a replacing rename sets the target aside first.
void TestSftpFaults::withoutPosixRename()
{
    QVERIFY(startServer({QStringLiteral("--no-posix-rename")}));
    QVERIFY(writeAll(served(QStringLiteral("page.html")), "old\n"));
    QVERIFY(writeAll(served(QStringLiteral("page.tmp")), "new\n"));
    SftpRemoteSession session;
    const RemoteResult<void> opened = open(session);
    QVERIFY2(opened.ok(), qPrintable(opened.error().message));
    QVERIFY(!session.features().renameReplaces);
    // This refusal must leave both files in place, because the next rename uses the same pair.
    QCOMPARE(session.rename("page.tmp", "page.html", ReplaceExisting::No).error().kind,
             RemoteError::Kind::Exists);
    const RemoteResult<void> r = session.rename("page.tmp", "page.html", ReplaceExisting::Yes);
    QVERIFY2(r.ok(), qPrintable(r.error().message));
    QCOMPARE(readAll(served(QStringLiteral("page.html"))), QByteArray("new\n"));
    // One name left shows that page.tmp has moved and that the old page is not left under another
    // listed name.
    QCOMPARE(QDir(m_root.path()).entryList(QDir::Files), QStringList{QStringLiteral("page.html")});
}

void TestSftpFaults::refusedRename()
{
    QVERIFY(startServer({QStringLiteral("--refuse-rename")}));
    QVERIFY(writeAll(served(QStringLiteral("a.txt")), "a\n"));
    SftpRemoteSession session;
    QVERIFY(open(session).ok());
    // Connected after open(), so the lines collected are those of the rename and not of the
    // connect.
    QStringList lines;
    connect(&session, &RemoteSession::dialogue, this,
            [&](const QString &line) { lines.append(line); });
    const RemoteResult<void> r = session.rename("a.txt", "b.txt", ReplaceExisting::No);
    QVERIFY(!r.ok());
    QCOMPARE(r.error().kind, RemoteError::Kind::Denied);
    QVERIFY2(r.error().message.contains(QLatin1String("Rename refused by the script")),
             qPrintable(r.error().message));
    QVERIFY(lines.join('\n').contains(QLatin1String("Rename refused by the script")));
    QVERIFY(QFile::exists(served(QStringLiteral("a.txt"))));
    // A refusal by the server is an ordinary error: the connection stays usable, unlike the Lost
    // case in droppedDuringDownload.
    QVERIFY(session.isOpen());
}

void TestSftpFaults::droppedDuringDownload()
{
    QVERIFY(startServer({QStringLiteral("--drop-after"), QStringLiteral("1048576")}));
    // 8388608 bytes are eight times the --drop-after value of 1048576, so the cut comes well
    // before the copy is complete.
    QByteArray bytes(8 * 1024 * 1024, 'x');
    QVERIFY(writeAll(served(QStringLiteral("big.bin")), bytes));
    SftpRemoteSession session;
    QVERIFY(open(session).ok());
    int lost = 0;
    connect(&session, &RemoteSession::connectionLost, this, [&] { ++lost; });
    const QString target = m_home.filePath(QStringLiteral("got.bin"));
    const RemoteResult<void> r = session.get("big.bin", target);
    QVERIFY(!r.ok());
    QCOMPARE(r.error().kind, RemoteError::Kind::Lost);
    QVERIFY(!r.error().message.isEmpty());
    // A broken download must not leave a partial file under the target name.
    QVERIFY(!QFile::exists(target));
    QVERIFY(!session.isOpen());
    // The loss is both returned by get() and signalled, and the signal must come once.
    QCOMPARE(lost, 1);
}

// Slow answers keep the caller's events going and still arrive.
void TestSftpFaults::slowAnswers()
{
    QVERIFY(startServer({QStringLiteral("--delay-ms"), QStringLiteral("400")}));
    QVERIFY(writeAll(served(QStringLiteral("a.txt")), "a\n"));
    SftpRemoteSession session;
    QVERIFY(open(session).ok());
    QElapsedTimer clock;
    int ticks = 0;
    QTimer timer;
    // The timer lives in this thread and can tick only if stat() lets events run while it waits.
    // 400 ms have room for about 40 ticks of 10 ms; asking for 10 leaves slack for a busy machine.
    timer.setInterval(10);
    connect(&timer, &QTimer::timeout, this, [&] { ++ticks; });
    timer.start();
    // Started after open(), so the delays of the connect do not count towards the 400 ms.
    clock.start();
    const RemoteResult<RemoteStat> r = session.stat("a.txt");
    const qint64 took = clock.elapsed();
    QVERIFY2(r.ok(), qPrintable(r.error().message));
    QCOMPARE(r.value().size, 2);
    QVERIFY(took >= 400);
    QVERIFY2(ticks >= 10, qPrintable(QString::number(ticks)));
}

// A server that answers reads with less than asked: the gaps are asked
// again and the copy is byte-exact.
void TestSftpFaults::shortReads()
{
    QVERIFY(startServer({QStringLiteral("--short-reads"), QStringLiteral("10007")}));
    QByteArray bytes(3 * 1024 * 1024 + 5, Qt::Uninitialized);
    // The product repeats every 256 bytes, and the shifted part changes every 2048, so a piece
    // written at a wrong offset shows. Byte 0 is 0, while byte 2048 is 0 ^ 1 = 1.
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = char((i * 131) ^ (i >> 11));
    QVERIFY(writeAll(served(QStringLiteral("big.bin")), bytes));
    SftpRemoteSession session;
    QVERIFY(open(session).ok());
    const QString target = m_home.filePath(QStringLiteral("got.bin"));
    const RemoteResult<void> r = session.get("big.bin", target);
    QVERIFY2(r.ok(), qPrintable(r.error().message));
    QCOMPARE(readAll(target), bytes);
}

HB_TEST_MAIN(TestSftpFaults, QCoreApplication)
#include "tst_sftpfaults.moc"
