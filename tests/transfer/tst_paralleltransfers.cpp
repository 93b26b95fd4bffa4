// Transfers over several sessions of their own, on real servers: pyftpdlib,
// vsftpd (plain and with TLS) and OpenSSH's sshd.
#include "ftp/ftpclient.h"
#include "ftp/ftpremotesession.h"
#include "ftp/ftpsessionfactory.h"
#include "sftp/sftpremotesession.h"
#include "sftp/sftpsessionfactory.h"
#include "transfer/paralleltransfers.h"

#include "../sftp/sftpcontractsession.h"
#include "ftpserverfixture.h"
#include "sshdfixture.h"
#include "testenvironment.h"
#include "vsftpdfixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Answers a login's questions as a user who trusts the host key once.
class TrustOncePrompts : public SftpPrompts
{
public:
    // Counts questions of each kind, refused ones too. SshServer::questionsAsked() hands it out,
    // and roundTrip() allows at most one, so a second session that asked again would show here.
    int asked = 0;
    HostKeyAnswer unknownHostKey(const QString &, const QString &, const QString &) override
    {
        ++asked;
        return HostKeyAnswer::TrustOnce;
    }
    // No password, passphrase or typed answer is ever given, so a login can only succeed by a key
    // that needs none of them. The refused question still counts.
    std::optional<QString> password(const QString &) override
    {
        ++asked;
        return std::nullopt;
    }
    std::optional<QString> passphrase(const QString &) override
    {
        ++asked;
        return std::nullopt;
    }
    std::optional<QStringList> keyboardInteractive(const QString &, const QString &,
                                                   const QList<SftpInteractivePrompt> &) override
    {
        ++asked;
        return std::nullopt;
    }
};

// One server of the table, its window's session and the factory made from it.
class Server
{
public:
    // makeServer() returns the servers as unique_ptr<Server>, so they are deleted through this
    // base and need the virtual destructor.
    virtual ~Server() = default;
    // maxPerAddress: connections the server takes from 127.0.0.1, 0 any.
    virtual bool start(int maxPerAddress, QString *why, bool *skip) = 0;
    // Null until start() has returned true. The pointer is shared, so a run can hold the factory
    // along with the server object.
    virtual std::shared_ptr<SessionFactory> factory() = 0;
    // Still owned by the server object; callers must not delete it or keep it longer than the
    // server.
    virtual RemoteSession *main() = 0;
    // Counted from what the real server recorded, so the login of main() is in it. Tests take the
    // number after start() and compare differences.
    virtual int logins() const = 0;
    // The served folder as a local path. Tests put files there and read them back directly, so a
    // check does not lean on the protocol code it is checking.
    virtual QString rootPath() const = 0;
    virtual int questionsAsked() const { return 0; }
};

// Covers the three FTP rows of the table. start() brings up one of two fixtures, logs the window's
// session in through m_client, and only then builds the factory from that client's settings.
class FtpServer : public Server
{
public:
    explicit FtpServer(const QString &kind)
        : m_kind(kind)
    {
    }
    ~FtpServer() override
    {
        // The session was given a pointer to m_client, so it goes here, while the client and the
        // server fixture still live.
        m_session.reset();
        m_factory.reset();
    }

    bool start(int maxPerAddress, QString *why, bool *skip) override
    {
        *skip = false;
        QString host, user, password;
        quint16 port = 0;
        if (m_kind == QLatin1String("pyftpdlib")) {
            m_py = std::make_unique<FtpServerFixture>();
            // The limit is set before start(), as is the one for vsftpd below; 0 stands for no
            // limit.
            m_py->setMaxConnectionsPerAddress(maxPerAddress);
            if (!m_py->start()) {
                *why = m_py->errorString();
                return false;
            }
            host = m_py->host();
            port = m_py->port();
            user = QStringLiteral("bob");
            password = QStringLiteral("secret");
        } else {
            // Without a usable vsftpd there is nothing to start: available() is handed why for the
            // reason, and skip tells this case apart from a server that failed to start.
            if (!VsftpdFixture::available(why)) {
                *skip = true;
                return false;
            }
            m_vs = std::make_unique<VsftpdFixture>();
            if (m_kind == QLatin1String("vsftpd-tls"))
                m_vs->setTls(VsftpdFixture::Tls::Explicit);
            // With a limit of 3 the line reads max_per_ip=3. For 0 no line is added, and the
            // fixture's configuration stands as it is.
            if (maxPerAddress > 0)
                m_vs->addConfigLine(QStringLiteral("max_per_ip=%1").arg(maxPerAddress));
            if (!m_vs->start()) {
                *why = m_vs->errorString();
                return false;
            }
            host = m_vs->host();
            port = m_vs->port();
            user = m_vs->user();
            password = m_vs->password();
        }
        // From here on both kinds of fixture are treated alike: host, port, user and password were
        // filled in by whichever branch ran.
        m_client.setHostName(host);
        m_client.setPort(QString::number(port));
        m_client.setUserName(user);
        m_client.setPassWord(password);
        // The window's own choice; the extra sessions go passive whatever it is.
        m_client.SetPassive(false);
        if (m_kind == QLatin1String("vsftpd-tls")) {
            // ExplicitRequired matches the Tls::Explicit mode the fixture was given above.
            m_client.setEncryption(FtpEncryption::ExplicitRequired);
            // The user trusts the self-signed certificate once.
            m_client.setCertificateCheck(
                [this](const QList<QSslCertificate> &, const QList<QSslError> &) {
                    // Counts each time the certificate is put to the user. The callback holds
                    // this, so the FtpServer must stay at its address, which it does inside its
                    // unique_ptr.
                    ++m_asked;
                    return true;
                });
        }
        m_session = std::make_unique<FtpRemoteSession>(&m_client);
        const RemoteResult<void> opened = m_session->open();
        if (!opened.ok()) {
            *why = opened.error().message;
            return false;
        }
        // Taken only after open() succeeded, so a failed login leaves m_factory null and start()
        // returns false.
        m_factory = std::make_shared<FtpSessionFactory>(FtpSessionFactory::settingsOf(m_client));
        return true;
    }
    std::shared_ptr<SessionFactory> factory() override { return m_factory; }
    RemoteSession *main() override { return m_session.get(); }
    // Needs a fixture made by start(): with m_py null it goes straight to m_vs.
    int logins() const override
    {
        // pyftpdlib's fixture keeps the commands it received, so each PASS counts as a login,
        // whether the password was accepted or not.
        if (m_py) {
            int n = 0;
            for (const QByteArray &line : m_py->receivedCommands())
                n += line.startsWith("PASS ") ? 1 : 0;
            return n;
        }
        // vsftpd logs OK LOGIN when a login succeeds, so refused ones are not counted here.
        return int(m_vs->serverLog().count("OK LOGIN"));
    }
    QString rootPath() const override { return m_py ? m_py->rootPath() : m_vs->rootPath(); }
    int questionsAsked() const override { return m_asked; }

private:
    QString m_kind;
    // start() fills either m_py or m_vs, not both. logins() and rootPath() test m_py to know which
    // server is running.
    std::unique_ptr<FtpServerFixture> m_py;
    std::unique_ptr<VsftpdFixture> m_vs;
    // Declared before m_session, which works on it through a pointer, and so destroyed after it.
    TFtpClient m_client;
    std::unique_ptr<FtpRemoteSession> m_session;
    std::shared_ptr<FtpSessionFactory> m_factory;
    int m_asked = 0;
};

// The SFTP row of the table. The connection limit is ignored, which is why sessionLimit_data() has
// no row for it.
class SshServer : public Server
{
public:
    bool start(int, QString *why, bool *skip) override
    {
        *skip = false;
        if (!SshdFixture::available(why)) {
            *skip = true;
            return false;
        }
        // Only the fixture's key: an agent of the machine's user stays out.
        qunsetenv("SSH_AUTH_SOCK");
        // Comes after the agent's variable was removed from this process's environment. That
        // removal lasts for the rest of the test program, not just for this server.
        if (!m_server.start()) {
            *why = m_server.errorString();
            return false;
        }
        // Nothing known of the host: the user trusts its key once.
        const SftpConnectConfig config =
            SftpTestConfig(m_server, m_known.filePath(QStringLiteral("known_hosts")), false);
        // The recorder passes the questions of this first login on to m_prompts and keeps the
        // answers. It lives only until start() returns, so the factory gets answers() and not the
        // recorder itself.
        SftpAnswerRecorder recorder(&m_prompts);
        const RemoteResult<void> opened = m_session.open(config, &recorder);
        if (!opened.ok()) {
            *why = opened.error().message;
            return false;
        }
        // Read after open(), when the questions have been answered. Further sessions can then log
        // in without asking the user again, which roundTrip() checks through questionsAsked().
        m_factory = std::make_shared<SftpSessionFactory>(config, recorder.answers());
        return true;
    }
    std::shared_ptr<SessionFactory> factory() override { return m_factory; }
    RemoteSession *main() override { return &m_session; }
    // sshd writes this line for a login by key, the one way in that TrustOncePrompts leaves open.
    int logins() const override { return int(m_server.serverLog().count("Accepted publickey")); }
    QString rootPath() const override { return m_server.rootPath(); }
    int questionsAsked() const override { return m_prompts.asked; }

private:
    // Members are destroyed from the bottom up, so the session closes while its prompts, the
    // known_hosts folder and the server are still there.
    SshdFixture m_server;
    QTemporaryDir m_known;
    TrustOncePrompts m_prompts;
    SftpRemoteSession m_session;
    std::shared_ptr<SftpSessionFactory> m_factory;
};

// Names other than sshd go to FtpServer, which in turn takes those it does not know for plain
// vsftpd. A mistyped row name would therefore test vsftpd rather than fail.
std::unique_ptr<Server> makeServer(const QString &kind)
{
    if (kind == QLatin1String("sshd"))
        return std::make_unique<SshServer>();
    return std::make_unique<FtpServer>(kind);
}

QByteArray randomBytes(int size)
{
    // Rounds up to whole 32-bit words: 5 bytes need (5 + 3) / 4 = 2 words, of which the first 5
    // bytes are used. Size 0 gives no words and an empty array.
    QList<quint32> words((size + 3) / 4);
    QRandomGenerator::global()->fillRange(words.data(), words.size());
    // This constructor copies the bytes, so words may go out of scope.
    return QByteArray(reinterpret_cast<const char *>(words.constData()), size);
}

bool writeLocal(const QString &path, const QByteArray &bytes)
{
    // Makes the missing parent folders first, as QFile does not. If that fails, open() fails too
    // and the caller gets false.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray readLocal(const QString &path)
{
    QFile file(path);
    // Gives an empty array both for an empty file and for one that cannot be opened.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What a run told, in order.
struct RunRecord
{
    // One list for starts and ends, so that the place of two entries tells which came first.
    QStringList events; // "start 7", "end 7"
    // Only sessions that started a job appear here. One that logged in and found no work left is
    // missing, so the size can be lower than the number of sessions.
    QSet<int> workers;
    // Keyed by job id: a second result for the same id would replace the first, so the size is the
    // number of different jobs that ended.
    QHash<int, RemoteResult<void>> results;
    QStringList notes;
    // Polled by the tests' QTRY_VERIFY_WITH_TIMEOUT, which keeps the event loop turning so that
    // the signals can arrive.
    bool done = false;

    // Tests call this before add(), so that no signal of the run can come before the record
    // listens.
    void follow(ParallelTransfers &run)
    {
        QObject::connect(&run, &ParallelTransfers::jobStarted, &run, [this](int id, int worker) {
            events << QStringLiteral("start %1").arg(id);
            workers.insert(worker);
        });
        QObject::connect(&run, &ParallelTransfers::jobFinished, &run,
                         [this](int id, const RemoteResult<void> &result) {
                             events << QStringLiteral("end %1").arg(id);
                             results.insert(id, result);
                         });
        QObject::connect(&run, &ParallelTransfers::note, &run,
                         [this](const QString &text) { notes << text; });
        QObject::connect(&run, &ParallelTransfers::allDone, &run, [this] { done = true; });
    }
};

} // namespace

// Q_OBJECT in a .cpp file is why the generated .moc file has to be included at the very end.
class TestParallelTransfers : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<Server> startServer(int maxPerAddress = 0);
    static void addServers();

private Q_SLOTS:
    // Qt Test calls the _data slot of the same name before the test itself, which then runs once
    // for each row.
    void roundTrip_data() { addServers(); }
    void roundTrip();
    void sessionLimit_data();
    void sessionLimit();
    void abortMidway_data();
    void abortMidway();
    void droppedWhileIdle();
};

void TestParallelTransfers::addServers()
{
    QTest::addColumn<QString>("server");
    // The row's name is also its value, the kind that makeServer() and FtpServer compare against.
    for (const char *name : {"pyftpdlib", "vsftpd", "vsftpd-tls", "sshd"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

std::unique_ptr<Server> TestParallelTransfers::startServer(int maxPerAddress)
{
    // Reads the current row's server column, so this can only be called from a test whose _data
    // slot adds that column.
    QFETCH(QString, server);
    std::unique_ptr<Server> s = makeServer(server);
    QString why;
    bool skip = false;
    if (!s->start(maxPerAddress, &why, &skip)) {
        if (skip)
            qWarning("skipped: %s", qPrintable(why));
        else
            qWarning("server did not start: %s", qPrintable(why));
        return nullptr;
    }
    return s;
}

// 50 files in three folders go up and come back byte-exact over four
// sessions; each folder is made before a file goes into it.
void TestParallelTransfers::roundTrip()
{
    std::unique_ptr<Server> server = startServer();
    QVERIFY(server);
    // Taken after the window's login, so the later checks see only the sessions the run opened.
    const int loginsBefore = server->logins();
    QTemporaryDir local;
    const QByteArray base = server->main()->currentDir() + "/up";
    const QStringList folders{QString(), QStringLiteral("a"), QStringLiteral("a/b")};
    QList<TransferJob> puts;
    QHash<int, QByteArray> contents;
    QHash<int, QString> relative;
    int id = 1;
    // Folder to the id of the job that makes it: root is 1, a is 2, a/b is 3. The files then get
    // ids 4 to 53.
    QHash<QString, int> folderJob;
    for (const QString &folder :
         QStringList{QString(), QStringLiteral("a"), QStringLiteral("a/b")}) {
        TransferJob mk;
        mk.kind = TransferJob::Kind::MakeDir;
        mk.id = id++;
        mk.remote = folder.isEmpty() ? base : base + '/' + folder.toUtf8();
        // Each folder after the one it is in.
        mk.after = folder.isEmpty() ? 0 : folderJob.value(folder.section(QLatin1Char('/'), 0, -2));
        folderJob.insert(folder, mk.id);
        puts << mk;
    }
    for (int i = 0; i < 50; ++i) {
        // The files go round the folders: f0 to the root, f1 to a, f2 to a/b, f3 to the root
        // again.
        const QString folder = folders.at(i % 3);
        const QString name = (folder.isEmpty() ? QString() : folder + QLatin1Char('/')) +
                             QStringLiteral("f%1").arg(i);
        // Sizes run from 0 for f0, an empty file, to 49 * 997 = 48853 for f49. The exception is f7
        // with 3 MiB, which keeps one session busy while the others take the small files.
        const QByteArray bytes = randomBytes(i == 7 ? 3 * 1024 * 1024 : int(i * 997 % 70000));
        QVERIFY(writeLocal(local.filePath(QStringLiteral("src/") + name), bytes));
        TransferJob put;
        put.kind = TransferJob::Kind::Put;
        put.id = id++;
        put.local = local.filePath(QStringLiteral("src/") + name);
        put.remote = base + '/' + name.toUtf8();
        put.hints.size = bytes.size();
        put.after = folderJob.value(folder);
        // Contents and names are kept by job id, so the same ids can serve for the way back.
        contents.insert(put.id, bytes);
        relative.insert(put.id, name);
        puts << put;
    }

    // Declared after server, so the run is torn down while the server is still up.
    ParallelTransfers run(server->factory());
    run.setSessions(4);
    RunRecord up;
    up.follow(run);
    // Has to exist before add(), as a spy only sees signals sent after it was made.
    QSignalSpy total(&run, &ParallelTransfers::totalProgress);
    run.add(puts);
    QTRY_VERIFY_WITH_TIMEOUT(up.done, 60000);
    QVERIFY(!run.isRunning());
    // 53 results: the three folders count as jobs like the 50 files.
    QCOMPARE(up.results.size(), puts.size());
    for (auto it = up.results.constBegin(); it != up.results.constEnd(); ++it)
        QVERIFY2(it.value().ok(), qPrintable(it.value().error().message));
    // A session whose login came last may find nothing left to do.
    QVERIFY(up.workers.size() >= 2 && up.workers.size() <= 4);
    QVERIFY(up.notes.isEmpty());
    QVERIFY(!total.isEmpty());
    // Every file started after its folder was made.
    for (const TransferJob &job : std::as_const(puts)) {
        if (job.after == 0)
            continue;
        // indexOf() compares whole entries, so "end 1" does not match "end 10". A missing end
        // would give -1 and pass, but the size check above has already shown that each job ended.
        QVERIFY(up.events.indexOf(QStringLiteral("end %1").arg(job.after)) <
                up.events.indexOf(QStringLiteral("start %1").arg(job.id)));
    }
    for (auto it = relative.constBegin(); it != relative.constEnd(); ++it)
        QVERIFY2(readLocal(server->rootPath() + QStringLiteral("/up/") + it.value()) ==
                     contents.value(it.key()),
                 qPrintable(it.value()));
    // Waits, because a session that found no work may still be logging in when the run is done.
    QTRY_COMPARE_WITH_TIMEOUT(server->logins(), loginsBefore + 4, 10000);

    // And back, into folders of their own.
    QList<TransferJob> gets;
    for (auto it = relative.constBegin(); it != relative.constEnd(); ++it) {
        TransferJob get;
        get.kind = TransferJob::Kind::Get;
        // The upload's id is used again, so results, contents and names are all looked up by one
        // key.
        get.id = it.key();
        get.remote = base + '/' + it.value().toUtf8();
        get.local = local.filePath(QStringLiteral("back/") + it.value());
        get.hints.size = contents.value(it.key()).size();
        get.hints.keepTime = true;
        // The local folders are made here, since the downloads carry no job that would make them.
        QDir().mkpath(QFileInfo(get.local).path());
        gets << get;
    }
    // A new record, so that done starts out false and the wait below is for the second run.
    RunRecord down;
    down.follow(run);
    run.add(gets);
    QTRY_VERIFY_WITH_TIMEOUT(down.done, 60000);
    for (auto it = relative.constBegin(); it != relative.constEnd(); ++it) {
        QVERIFY2(down.results.value(it.key()).ok(),
                 qPrintable(down.results.value(it.key()).error().message));
        QVERIFY2(readLocal(local.filePath(QStringLiteral("back/") + it.value())) ==
                     contents.value(it.key()),
                 qPrintable(it.value()));
    }
    QVERIFY(down.workers.size() >= 2 && down.workers.size() <= 4);
    // The sessions of the first run took the second one too.
    QCOMPARE(run.sessionsOpen(), 4);
    // No waiting this time: the four logins were already seen after the upload, and a fifth would
    // mean that a session was not used again.
    QCOMPARE(server->logins(), loginsBefore + 4);
    // The login's one question (the certificate, the host key) is not asked again.
    QVERIFY(server->questionsAsked() <= 1);
    // The window's session is still its own.
    QVERIFY(server->main()->isOpen());
    // A real listing goes over the connection, which isOpen() alone might not show.
    QVERIFY(server->main()->list(base).ok());
}

void TestParallelTransfers::sessionLimit_data()
{
    // sshd has no limit of logins per address that answers like this.
    QTest::addColumn<QString>("server");
    QTest::newRow("pyftpdlib") << QStringLiteral("pyftpdlib");
    QTest::newRow("vsftpd") << QStringLiteral("vsftpd");
}

// A server that takes three connections from us, the window's among them:
// the run goes on over two and says so once.
void TestParallelTransfers::sessionLimit()
{
    // The window's session takes one of the three places, which leaves two for a run that asks for
    // four.
    std::unique_ptr<Server> server = startServer(3);
    QVERIFY(server);
    QTemporaryDir local;
    QList<TransferJob> jobs;
    for (int i = 1; i <= 12; ++i) {
        const QString path = local.filePath(QStringLiteral("f%1").arg(i));
        // Sizes 5001 to 5012 all differ, so the size check at the end would also notice two files
        // that had changed places.
        QVERIFY(writeLocal(path, randomBytes(5000 + i)));
        TransferJob put;
        put.kind = TransferJob::Kind::Put;
        put.id = i;
        put.local = path;
        put.remote = server->main()->currentDir() + "/f" + QByteArray::number(i);
        jobs << put;
    }
    ParallelTransfers run(server->factory());
    run.setSessions(4);
    RunRecord record;
    record.follow(run);
    run.add(jobs);
    QTRY_VERIFY_WITH_TIMEOUT(record.done, 60000);
    for (auto it = record.results.constBegin(); it != record.results.constEnd(); ++it)
        QVERIFY2(it.value().ok(), qPrintable(it.value().error().message));
    QCOMPARE(record.results.size(), jobs.size());
    // Exactly two here, not a range as in roundTrip(): both places that are left must have done
    // work.
    QCOMPARE(record.workers.size(), 2);
    // Two of the four sessions can be refused, yet the user is told once.
    QCOMPARE(record.notes.size(), 1);
    // The run has lowered its own limit from the 4 it was given to what the server allows.
    QCOMPARE(run.sessionLimit(), 2);
    for (int i = 1; i <= 12; ++i)
        QCOMPARE(QFileInfo(server->rootPath() + QStringLiteral("/f%1").arg(i)).size(), 5000 + i);
}

void TestParallelTransfers::abortMidway_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<bool>("upload");
    // Each server gets two rows, such as "sshd up" and "sshd down", since a half-written file
    // would lie on the server in one case and on the local disk in the other.
    for (const char *name : {"pyftpdlib", "vsftpd", "sshd"}) {
        QTest::newRow(qPrintable(QStringLiteral("%1 up").arg(QLatin1String(name))))
            << QString::fromLatin1(name) << true;
        QTest::newRow(qPrintable(QStringLiteral("%1 down").arg(QLatin1String(name))))
            << QString::fromLatin1(name) << false;
    }
}

// Abort while big files move: the run ends, and no file is left half
// written under its own name, on either side.
void TestParallelTransfers::abortMidway()
{
    QFETCH(bool, upload);
    std::unique_ptr<Server> server = startServer();
    QVERIFY(server);
    QTemporaryDir local;
    // Big enough that a file is still moving when the abort comes. The six jobs share the same
    // bytes, so one array is enough to compare with.
    const QByteArray big = randomBytes(32 * 1024 * 1024);
    QList<TransferJob> jobs;
    for (int i = 1; i <= 6; ++i) {
        const QString name = QStringLiteral("big%1").arg(i);
        TransferJob job;
        job.id = i;
        job.remote = server->main()->currentDir() + '/' + name.toUtf8();
        job.local = local.filePath(name);
        job.hints.size = big.size();
        if (upload) {
            job.kind = TransferJob::Kind::Put;
            QVERIFY(writeLocal(job.local, big));
        } else {
            job.kind = TransferJob::Kind::Get;
            QVERIFY(writeLocal(server->rootPath() + QLatin1Char('/') + name, big));
            // Readable by group and others as well, so that a server process running as another
            // user can send a file this process has made.
            if (!QFile::setPermissions(server->rootPath() + QLatin1Char('/') + name,
                                       QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther |
                                           QFile::ReadGroup))
                QFAIL("permissions");
        }
        jobs << job;
    }
    ParallelTransfers run(server->factory());
    run.setSessions(4);
    RunRecord record;
    record.follow(run);
    bool aborted = false;
    connect(&run, &ParallelTransfers::jobProgress, &run, [&](int, qint64 done, qint64) {
        // The flag is set before abort() is called, so progress reported during or after the abort
        // does not call it again. Waiting for done > 0 makes sure that bytes have moved.
        if (!aborted && done > 0) {
            aborted = true;
            run.abort();
        }
    });
    run.add(jobs);
    QTRY_VERIFY_WITH_TIMEOUT(record.done, 60000);
    // Without this the test could pass on a run that finished without reporting progress.
    QVERIFY(aborted);
    // Jobs that never started must get a result too. With four sessions and six files, two are
    // still waiting at the outset.
    QCOMPARE(record.results.size(), jobs.size());
    int cut = 0; // begun and stopped
    for (const TransferJob &job : std::as_const(jobs)) {
        // operator[] would add an empty result for an unknown id; the size check above makes sure
        // that all six are there.
        const RemoteResult<void> &result = record.results[job.id];
        // Where the job writes: for an upload the served folder plus the part of the remote path
        // after the last slash, for a download the local path.
        const QString target =
            upload ? server->rootPath() + QLatin1Char('/') +
                         QString::fromUtf8(job.remote.mid(job.remote.lastIndexOf('/') + 1))
                   : job.local;
        if (result.ok()) {
            // A file that got through before the abort is fine, but then it must be whole.
            QVERIFY2(readLocal(target) == big, qPrintable(target));
            continue;
        }
        // Jobs that were still waiting also end as Aborted. Only those with a start entry count as
        // cut off.
        cut += record.events.contains(QStringLiteral("start %1").arg(job.id)) ? 1 : 0;
        QCOMPARE(result.error().kind, RemoteError::Kind::Aborted);
        QVERIFY2(!QFileInfo::exists(target), qPrintable(target));
    }
    // Shows that at least one transfer was stopped on its way, so the checks on missing files were
    // not met by waiting jobs alone.
    QVERIFY(cut > 0);
    // No part file stays behind either.
    if (!upload)
        QCOMPARE(QDir(local.path()).entryList(QDir::Files).filter(QStringLiteral(".part")),
                 QStringList());
    // The abort must stay with the run's own sessions and leave the window's alone.
    QVERIFY(server->main()->isOpen());
}

// Sessions waiting for the next run that the server closed meanwhile are
// replaced; the next run's files all arrive.
void TestParallelTransfers::droppedWhileIdle()
{
    // Uses the fixture directly, since Server has no way to set an idle timeout.
    FtpServerFixture server;
    // Must stay below the 1600 ms wait at the end of each round, or no session would be dropped in
    // between.
    server.setIdleTimeout(1.0);
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    TFtpClient client;
    client.setHostName(server.host());
    client.setPort(QString::number(server.port()));
    client.setUserName(QStringLiteral("bob"));
    client.setPassWord(QStringLiteral("secret"));
    FtpRemoteSession session(&client);
    QVERIFY(session.open().ok());
    // setSessions() is not called, so the run works with its default number of sessions.
    ParallelTransfers run(
        std::make_shared<FtpSessionFactory>(FtpSessionFactory::settingsOf(client)));
    QTemporaryDir local;
    // Builds eight uploads named after the prefix, a1 to a8 and then b1 to b8. The names differ
    // between rounds, so files of the first cannot pass for those of the second; the ids 1 to 8
    // are used again.
    auto jobs = [&](const QString &prefix) {
        QList<TransferJob> list;
        for (int i = 1; i <= 8; ++i) {
            TransferJob put;
            put.kind = TransferJob::Kind::Put;
            put.id = i;
            put.local = local.filePath(prefix + QString::number(i));
            put.remote = session.currentDir() + '/' + QFileInfo(put.local).fileName().toUtf8();
            writeLocal(put.local, randomBytes(1000 + i));
            list << put;
        }
        return list;
    };
    // Both rounds use the same run object: the first opens the sessions, the second finds them
    // closed by the server.
    for (const QString &prefix : {QStringLiteral("a"), QStringLiteral("b")}) {
        RunRecord record;
        record.follow(run);
        run.add(jobs(prefix));
        QTRY_VERIFY_WITH_TIMEOUT(record.done, 30000);
        for (auto it = record.results.constBegin(); it != record.results.constEnd(); ++it)
            QVERIFY2(it.value().ok(), qPrintable(it.value().error().message));
        for (int i = 1; i <= 8; ++i)
            QCOMPARE(QFileInfo(server.filePath(prefix + QString::number(i))).size(), 1000 + i);
        // Longer than the server lets a session be silent.
        QTest::qWait(1600);
    }
}

// QCoreApplication gives the event loop that the signals and waits need; nothing here uses a GUI.
HB_TEST_MAIN(TestParallelTransfers, QCoreApplication)
#include "tst_paralleltransfers.moc"
