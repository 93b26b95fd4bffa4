/*
 * Runs SftpRemoteSession against an OpenSSH server started by SshdFixture and checks host keys,
 * logins, file operations, large transfers and keep-alives. One server starts in initTestCase()
 * and is shared; tests that change its channel limit or key type stop it, change it, start it
 * again and set it back at their end, while the two keep-alive tests run servers of their own. The
 * program's own known_hosts file is removed before each test and data row, so trust does not carry
 * over. The third argument of SftpTestConfig decides whether the host key counts as known: with
 * false the connect has to ask or find it elsewhere. Outcomes are read from the returned result,
 * the dialogue lines, the prompt counters and the files on both sides.
 */
#include "sftpcontractsession.h"
#include "testenvironment.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

// Prepared answers to the questions of a connect, and what was asked.
class TestPrompts : public SftpPrompts
{
public:
    // Cancel by default, so a test that expects no host key question fails to connect if one is
    // asked after all.
    HostKeyAnswer hostKeyAnswer = HostKeyAnswer::Cancel;
    int hostKeyQuestions = 0;
    QString askedType;
    QString askedFingerprint;
    // Without a value the question is counted but left unanswered.
    std::optional<QString> passwordAnswer;
    int passwordQuestions = 0;

    // Type and fingerprint are those of the latest question; the counter tells whether there was
    // more than one.
    HostKeyAnswer unknownHostKey(const QString &, const QString &keyType,
                                 const QString &fingerprint) override
    {
        ++hostKeyQuestions;
        askedType = keyType;
        askedFingerprint = fingerprint;
        return hostKeyAnswer;
    }
    std::optional<QString> password(const QString &) override
    {
        ++passwordQuestions;
        return passwordAnswer;
    }
    // Works like passwordAnswer: no value means that the question gets no answer.
    std::optional<QString> passphraseAnswer;
    int passphraseQuestions = 0;
    std::optional<QString> passphrase(const QString &) override
    {
        ++passphraseQuestions;
        return passphraseAnswer;
    }
    std::optional<QStringList> keyboardInteractive(const QString &, const QString &,
                                                   const QList<SftpInteractivePrompt> &) override
    {
        // Keyboard-interactive login gets no answer, so the logins here rest on a key or a
        // password.
        return std::nullopt;
    }
};

// A missing file reads as empty, so a check that something is absent from it also passes when the
// file was not written.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Replaces the whole content and reports a short write as failure. The file is closed on return,
// so ssh-keygen or the session can read it at once.
bool writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

} // namespace

// The tests run in the order of their declaration against one fixture. Since some of them renew
// its host key, a test has to take key, fingerprint and known_hosts line from m_server when it
// runs, not from a stored copy.
class TestSftpSession : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void unknownHostKey_data();
    void unknownHostKey();
    void authentication_data();
    void authentication();
    void passwordAsked();
    void hashedUserKnownHosts();
    void encryptedKey();
    void configAlias();
    void dialogueLines();
    void listingAndStat();
    void renameReplacesInOneStep();
    void withoutSecondChannel();
    void largeDownload_data();
    void largeDownload();
    void eventLoopKeepsRunning();
    void keyOfAnotherType();
    void changedHostKeyRefused();
    void keepAlive_data();
    void keepAlive();
    void keepAliveFindsLostConnection();

private:
    // Gives just the path. The file is there only after a session or a test has written it.
    QString known() const { return m_dir.filePath(QStringLiteral("own_known_hosts")); }

    // Shared by the tests, so its files, host key and channel limit outlast a single test.
    SshdFixture m_server;
    QTemporaryDir m_dir;
    QString m_skip;
};

void TestSftpSession::initTestCase()
{
    // Only the fixture's keys: an agent of the machine's user stays out.
    qunsetenv("SSH_AUTH_SOCK");
    QString why;
    // A skip in initTestCase() skips every test of the class, so none has to check for sshd
    // itself.
    if (!SshdFixture::available(&why))
        QSKIP(qPrintable(why));
    QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));
}

void TestSftpSession::init()
{
    // Runs before every data row too. Without it the key stored by the "always trust" row would
    // answer the question that the "cancel" row counts. The result is ignored because the file is
    // often absent.
    QFile::remove(known());
}

// An unknown key is asked after once, with its type and OpenSSH's
// fingerprint; only "Always trust" writes it, to the program's own file.
void TestSftpSession::unknownHostKey_data()
{
    // The answer travels as an int and is cast back to the enum in the test.
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<bool>("written");
    QTest::newRow("trust once") << int(SftpPrompts::HostKeyAnswer::TrustOnce) << true << false;
    QTest::newRow("always trust") << int(SftpPrompts::HostKeyAnswer::AlwaysTrust) << true << true;
    QTest::newRow("cancel") << int(SftpPrompts::HostKeyAnswer::Cancel) << false << false;
}

void TestSftpSession::unknownHostKey()
{
    QFETCH(int, answer);
    QFETCH(bool, opens);
    QFETCH(bool, written);
    // A user's OpenSSH folder with a known_hosts of its own, never changed.
    QTemporaryDir userSsh;
    // The entry is for another host, so it cannot vouch for the server. It is there to be compared
    // byte for byte after the connect.
    const QByteArray userKnown =
        "example.org ssh-ed25519 "
        "AAAAC3NzaC1lZDI1NTE5AAAAIMz5m0o2x3UeIuJ0Cw8eH7lZbBZP1Q1Q5b2P0xYq4k3Q\n";
    QVERIFY(writeAll(userSsh.filePath(QStringLiteral("known_hosts")), userKnown));
    SftpConnectConfig config = SftpTestConfig(m_server, known(), false);
    config.userKnownHostsFile = userSsh.filePath(QStringLiteral("known_hosts"));
    TestPrompts prompts;
    prompts.hostKeyAnswer = SftpPrompts::HostKeyAnswer(answer);

    SftpRemoteSession session;
    const RemoteResult<void> r = session.open(config, &prompts);
    QCOMPARE(r.ok(), opens);
    // Cancelling counts as Aborted, the user's own decision, and not as Denied, which a changed
    // key or a failed login gives.
    if (!opens)
        QCOMPARE(r.error().kind, RemoteError::Kind::Aborted);
    QCOMPARE(prompts.hostKeyQuestions, 1);
    QCOMPARE(prompts.askedType, m_server.hostKeyType());
    QCOMPARE(prompts.askedFingerprint, m_server.hostKeyFingerprint());
    QVERIFY(prompts.askedFingerprint.startsWith(QLatin1String("SHA256:")));
    QCOMPARE(QFile::exists(known()), written);
    // A known_hosts line reads "host type key", so field 2 is the key itself. The host part is
    // left out of the comparison, as it may be written in another form.
    if (written)
        QVERIFY(readAll(known()).contains(m_server.knownHostsLine().split(' ').at(2)));
    QCOMPARE(readAll(config.userKnownHostsFile), userKnown);
    session.close();

    // Kept: the next connect asks nothing.
    SftpRemoteSession again;
    TestPrompts second;
    second.hostKeyAnswer = SftpPrompts::HostKeyAnswer::TrustOnce;
    QVERIFY(again.open(config, &second).ok());
    QCOMPARE(second.hostKeyQuestions, written ? 0 : 1);
}

void TestSftpSession::authentication_data()
{
    // The outcome is "ok" or the text of the error kind. The method is the log line expected on
    // success and stays empty for the failing rows, where it is not read.
    QTest::addColumn<bool>("withKey");
    QTest::addColumn<QString>("password"); // "*": the right one
    QTest::addColumn<QString>("outcome");
    QTest::addColumn<QString>("method");
    QTest::newRow("key") << true << QString() << QStringLiteral("ok")
                         << QStringLiteral("Authenticated with publickey.");
    QTest::newRow("password") << false << QStringLiteral("*") << QStringLiteral("ok")
                              << QStringLiteral("Authenticated with password.");
    QTest::newRow("wrong password")
        << false << QStringLiteral("not-the-password") << QStringLiteral("denied") << QString();
    // No key, no password and no prompts to ask: the connect has to end with an error instead of
    // waiting for an answer.
    QTest::newRow("nothing to offer")
        << false << QString() << QStringLiteral("denied") << QString();
}

void TestSftpSession::authentication()
{
    QFETCH(bool, withKey);
    QFETCH(QString, password);
    QFETCH(QString, outcome);
    QFETCH(QString, method);
    QTemporaryDir noKeys;
    SftpConnectConfig config = SftpTestConfig(m_server, known(), true);
    // An empty folder takes the keys away, which leaves the password as the only thing to offer.
    if (!withKey)
        config.sshDir = noKeys.path();
    config.password = password == QLatin1String("*") ? m_server.password() : password;

    SftpRemoteSession session;
    QStringList lines;
    connect(&session, &RemoteSession::dialogue, this,
            [&](const QString &line) { lines.append(line); });
    // Without prompts no question can be put, so the host key must be known beforehand; the true
    // given to SftpTestConfig sees to that.
    const RemoteResult<void> r = session.open(config, nullptr);
    // Success and error kind are folded into one string, so a row that fails for the wrong reason
    // shows that reason in the comparison.
    QCOMPARE(r.ok() ? QStringLiteral("ok") : RemoteErrorKindText(r.error().kind), outcome);
    if (r.ok()) {
        QVERIFY2(lines.contains(QStringLiteral("! ") + method), qPrintable(lines.join('\n')));
        // A listing shows that the login led to a working SFTP session and not just to an open
        // connection.
        QVERIFY(session.list(QByteArray()).ok());
    } else {
        QVERIFY(!session.isOpen());
        QVERIFY(!r.error().message.isEmpty());
    }
    // Expected in every row, also the failing ones: the log must name the server's methods
    // whatever the outcome. Only the start of the list is compared.
    QVERIFY(lines.join('\n').contains(QLatin1String("Authentication methods: publickey")));
    // Passwords never reach the log.
    for (const QString &line : std::as_const(lines)) {
        QVERIFY(!line.contains(m_server.password()));
        QVERIFY(!line.contains(QLatin1String("not-the-password")));
    }
}

void TestSftpSession::passwordAsked()
{
    QTemporaryDir noKeys;
    SftpConnectConfig config = SftpTestConfig(m_server, known(), true);
    // With no key in the folder and config.password left unset, the session can log in only by
    // asking.
    config.sshDir = noKeys.path();
    TestPrompts prompts;
    prompts.passwordAnswer = m_server.password();
    SftpRemoteSession session;
    const RemoteResult<void> r = session.open(config, &prompts);
    QVERIFY2(r.ok(), qPrintable(r.error().message));
    // A right answer must be enough the first time. The host key is known, so that question must
    // not come up.
    QCOMPARE(prompts.passwordQuestions, 1);
    QCOMPARE(prompts.hostKeyQuestions, 0);
}

// The user's known_hosts is read with hashed names too, and left as it was.
void TestSftpSession::hashedUserKnownHosts()
{
    QTemporaryDir userSsh;
    const QString file = userSsh.filePath(QStringLiteral("known_hosts"));
    QVERIFY(writeAll(file, m_server.knownHostsLine() + '\n'));
    QProcess hash;
    // -H replaces the host names in the file with hashes, in place. The result is read back
    // afterwards as the reference for "left as it was".
    hash.start(QStringLiteral("ssh-keygen"), {QStringLiteral("-H"), QStringLiteral("-f"), file});
    QVERIFY(hash.waitForFinished(10000) && hash.exitCode() == 0);
    const QByteArray hashed = readAll(file);
    // "|1|" opens a hashed host name. The check makes sure that the test does not pass on a file
    // with plain names.
    QVERIFY(hashed.startsWith("|1|"));
    // With false the key is not in the program's own file, so only the hashed entry can vouch for
    // the server. If it were not matched, the question would be counted and answered with Cancel.
    SftpConnectConfig config = SftpTestConfig(m_server, known(), false);
    config.userKnownHostsFile = file;
    TestPrompts prompts;
    SftpRemoteSession session;
    const RemoteResult<void> r = session.open(config, &prompts);
    QVERIFY2(r.ok(), qPrintable(r.error().message));
    QCOMPARE(prompts.hostKeyQuestions, 0);
    QCOMPARE(readAll(file), hashed);
    // A key found in the user's file is not copied to the program's own.
    QVERIFY(!QFile::exists(known()));
}

// An encrypted key asks for its passphrase, which the log never shows.
void TestSftpSession::encryptedKey()
{
    QTemporaryDir userSsh;
    const QString key = userSsh.filePath(QStringLiteral("id_ed25519"));
    // ssh-keygen -p rewrites the key file in place. It works on a copy, so the fixture's key stays
    // usable without a passphrase for the other tests.
    QVERIFY(QFile::copy(m_server.clientSshDir() + QStringLiteral("/id_ed25519"), key));
    QVERIFY(QFile::copy(m_server.clientSshDir() + QStringLiteral("/id_ed25519.pub"),
                        key + QStringLiteral(".pub")));
    const QString phrase = QStringLiteral("correct horse battery");
    QProcess protect;
    protect.start(QStringLiteral("ssh-keygen"),
                  {QStringLiteral("-q"), QStringLiteral("-p"), QStringLiteral("-N"), phrase,
                   QStringLiteral("-f"), key});
    QVERIFY(protect.waitForFinished(10000) && protect.exitCode() == 0);
    SftpConnectConfig config = SftpTestConfig(m_server, known(), true);
    config.sshDir = userSsh.path();
    TestPrompts prompts;
    prompts.passphraseAnswer = phrase;
    SftpRemoteSession session;
    QStringList lines;
    connect(&session, &RemoteSession::dialogue, this,
            [&](const QString &line) { lines.append(line); });
    const RemoteResult<void> r = session.open(config, &prompts);
    QVERIFY2(r.ok(), qPrintable(r.error().message));
    // At least one question is required, without fixing how often the key is tried.
    QVERIFY(prompts.passphraseQuestions >= 1);
    // The login must come from the decrypted key. A login by another method would make the
    // passphrase checks worthless.
    QVERIFY(lines.contains(QStringLiteral("! Authenticated with publickey.")));
    QVERIFY(!lines.join('\n').contains(phrase));
}

// A Host alias of the ssh configuration gives host name, port, user and key.
void TestSftpSession::configAlias()
{
    QTemporaryDir userSsh;
    const QString configFile = userSsh.filePath(QStringLiteral("config"));
    // The port fills %1 first. The two-argument arg() then fills %2 and %3 in one pass, so a
    // percent sign within the user name is not taken for a placeholder.
    QVERIFY(writeAll(configFile, QStringLiteral("Host hbalias\n"
                                                "    HostName 127.0.0.1\n"
                                                "    Port %1\n"
                                                "    User %2\n"
                                                "    IdentityFile %3/id_ed25519\n")
                                     .arg(m_server.port())
                                     .arg(m_server.user(), m_server.clientSshDir())
                                     .toUtf8()));
    // Built by hand, because SftpTestConfig would supply the values that the alias has to give.
    // Only the alias is set as host; port and user are left to the file named config in sshDir.
    SftpConnectConfig config;
    config.host = QStringLiteral("hbalias");
    config.sshDir = userSsh.path();
    config.userKnownHostsFile = QStringLiteral("/dev/null");
    config.ownKnownHostsFile = known();
    // With no prompts an unknown host key could not be accepted, so it is stored before the
    // connect.
    QVERIFY(writeAll(known(), m_server.knownHostsLine() + '\n'));
    SftpRemoteSession session;
    const RemoteResult<void> r = session.open(config, nullptr);
    QVERIFY2(r.ok(), qPrintable(r.error().message));
    // The name must show the resolved user, address and port, not the alias.
    QCOMPARE(session.serverName(),
             QStringLiteral("%1@127.0.0.1:%2").arg(m_server.user()).arg(m_server.port()));
}

// The log tells the session as a user can follow it.
void TestSftpSession::dialogueLines()
{
    // 4213 bytes are enough to need a thousands separator, which the PUT line must show as
    // "4,213". The remote file exists already, so the upload also replaces one.
    QVERIFY(m_server.writeFile(QStringLiteral("index.html"), QByteArray(4213, 'x')));
    QTemporaryDir local;
    const QString source = local.filePath(QStringLiteral("index.html"));
    QVERIFY(writeAll(source, QByteArray(4213, 'y')));
    SftpRemoteSession session;
    QStringList lines;
    connect(&session, &RemoteSession::dialogue, this,
            [&](const QString &line) { lines.append(line); });
    QVERIFY(session.open(SftpTestConfig(m_server, known(), true), nullptr).ok());
    // LIST and RENAME are logged with full paths, so the expected lines are built from the start
    // folder. The PUT line keeps the name as it was given.
    const QByteArray home = session.currentDir();
    QVERIFY(session.list(QByteArray()).ok());
    QVERIFY(session.put(source, "index.html").ok());
    QVERIFY(session.rename("index.html", "a.html", ReplaceExisting::No).ok());
    // Fails on purpose, to bring the server's own error text into the log.
    QVERIFY(!session.stat("missing.html").ok());
    const QString all = lines.join(QLatin1Char('\n'));
    // Only the start of the server's greeting is compared, as the version that follows depends on
    // the machine.
    QVERIFY2(all.contains(QLatin1String("< SSH-2.0-OpenSSH")), qPrintable(all));
    QVERIFY2(all.contains(QStringLiteral("! Host key ") + m_server.hostKeyType() +
                          QLatin1Char(' ') + m_server.hostKeyFingerprint()),
             qPrintable(all));
    QVERIFY(lines.contains(QStringLiteral("> LIST ") + QString::fromUtf8(home)));
    QVERIFY2(lines.contains(QStringLiteral("> PUT index.html 4,213 bytes")), qPrintable(all));
    QVERIFY(lines.contains(
        QStringLiteral("> RENAME %1/index.html \u2192 %1/a.html").arg(QString::fromUtf8(home))));
    // An error with the server's own words.
    QVERIFY2(all.contains(QLatin1String("No such file")), qPrintable(all));
}

// Links are listed with their targets and not followed; times are exact.
void TestSftpSession::listingAndStat()
{
    QVERIFY(m_server.writeFile(QStringLiteral("www/page.html"), "<p>\n"));
    // The link holds the relative text "www", which must come back unchanged as its target and not
    // resolved to a full path.
    QVERIFY(QFile::link(QStringLiteral("www"), m_server.filePath(QStringLiteral("site"))));
    // Whole seconds on purpose: SFTP version 3 carries no fractions, so milliseconds could not
    // come back equal.
    const QDateTime when(QDate(2021, 2, 3), QTime(4, 5, 6), QTimeZone::utc());
    {
        // The block closes the file before the session asks for its time.
        QFile f(m_server.filePath(QStringLiteral("www/page.html")));
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(when, QFileDevice::FileModificationTime));
    }
    SftpRemoteSession session;
    QVERIFY(session.open(SftpTestConfig(m_server, known(), true), nullptr).ok());
    const RemoteResult<QList<RemoteEntry>> listed = session.list(QByteArray());
    QVERIFY(listed.ok());
    bool sawLink = false;
    // The server's folder also holds files of earlier tests, so the loop picks its entries by
    // name. sawLink makes the test fail if the link is not listed at all, when the checks inside
    // would not run.
    for (const RemoteEntry &e : listed.value()) {
        if (e.RawName == "site") {
            sawLink = true;
            QCOMPARE(e.Kind, RemoteKind::link);
            QCOMPARE(e.LinkTarget, QStringLiteral("www"));
            QVERIFY(e.Attributes.startsWith(QLatin1Char('l')));
        } else if (e.RawName == "www") {
            QCOMPARE(e.Kind, RemoteKind::folder);
            QCOMPARE(e.Owner, m_server.user());
        }
    }
    QVERIFY(sawLink);
    // As the last part of a path the link is described itself.
    const RemoteResult<RemoteStat> link = session.stat("site");
    QVERIFY(link.ok());
    QCOMPARE(link.value().kind, RemoteKind::link);
    QCOMPARE(link.value().linkTarget, QByteArray("www"));
    // As a folder within a path the link is followed, so this reaches www/page.html with its set
    // time and the 4 bytes of "<p>\n".
    const RemoteResult<RemoteStat> page = session.stat("site/page.html");
    QVERIFY(page.ok());
    QCOMPARE(page.value().modifiedUtc, when);
    QCOMPARE(page.value().size, 4);
    QCOMPARE(session.lineEnd(), RemoteLineEnd::Lf);
    // Removes the link and not www, so that later tests do not meet it in the shared folder.
    QFile::remove(m_server.filePath(QStringLiteral("site")));
}

// posix-rename replaces a file in one step where the server offers it.
void TestSftpSession::renameReplacesInOneStep()
{
    QVERIFY(m_server.writeFile(QStringLiteral("new.tmp"), "new\n"));
    QVERIFY(m_server.writeFile(QStringLiteral("page.html"), "old\n"));
    SftpRemoteSession session;
    QVERIFY(session.open(SftpTestConfig(m_server, known(), true), nullptr).ok());
    QVERIFY(session.features().renameReplaces);
    // Collected after the connect, and only the rename requests.
    QStringList renames;
    connect(&session, &RemoteSession::dialogue, this, [&](const QString &line) {
        if (line.startsWith(QLatin1String("> RENAME")))
            renames.append(line);
    });
    QCOMPARE(session.rename("new.tmp", "page.html", ReplaceExisting::No).error().kind,
             RemoteError::Kind::Exists);
    // The refused rename must not have touched the target.
    QCOMPARE(m_server.readFile(QStringLiteral("page.html")), QByteArray("old\n"));
    QVERIFY(session.rename("new.tmp", "page.html", ReplaceExisting::Yes).ok());
    QCOMPARE(m_server.readFile(QStringLiteral("page.html")), QByteArray("new\n"));
    // Two calls may leave two RENAME lines in all; setting the old page aside first would be a
    // further step.
    QCOMPARE(renames.size(), 2);
}

// A server that allows one channel: writes and replacing renames go through
// libssh's own requests.
void TestSftpSession::withoutSecondChannel()
{
    // The limit is set while the server is stopped and holds from the next start. With 1, the
    // session's first channel uses up all that is allowed.
    m_server.stop();
    m_server.setMaxSessions(1);
    QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));
    QByteArray bytes(3 * 1024 * 1024 + 17, Qt::Uninitialized);
    // i * 7 repeats every 256 bytes; i / 4093 shifts the pattern at distances that match no
    // power-of-two block. Byte 0 is 0 and byte 4096 is 0 + 1 = 1, so swapped or repeated blocks
    // show.
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 7 + i / 4093);
    QTemporaryDir local;
    QVERIFY(writeAll(local.filePath(QStringLiteral("up.bin")), bytes));
    QVERIFY(m_server.writeFile(QStringLiteral("page.html"), "old\n"));
    SftpRemoteSession session;
    QStringList lines;
    connect(&session, &RemoteSession::dialogue, this,
            [&](const QString &line) { lines.append(line); });
    QVERIFY(session.open(SftpTestConfig(m_server, known(), true), nullptr).ok());
    const RemoteResult<void> put = session.put(local.filePath(QStringLiteral("up.bin")), "up.bin");
    QVERIFY2(put.ok(), qPrintable(put.error().message));
    QCOMPARE(m_server.readFile(QStringLiteral("up.bin")), bytes);
    // Replaces an existing page with the uploaded file, so the comparison below checks the rename
    // and the content together.
    QVERIFY(session.rename("up.bin", "page.html", ReplaceExisting::Yes).ok());
    QCOMPARE(m_server.readFile(QStringLiteral("page.html")), bytes);
    // Proves that the session took the path with one channel; without this line the test could
    // pass on the usual path.
    QVERIFY(lines.contains(QStringLiteral("! No second SFTP channel: writes go one at a time")));
    session.close();
    m_server.stop();
    // Back to 10 for the tests that follow on the same fixture.
    m_server.setMaxSessions(10);
    QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));
}

// A download several times larger than what one channel window lets
// libssh buffer arrives byte for byte, with its progress up to its size,
// on the second channel and, where the server allows one channel, through
// libssh's own reads.
void TestSftpSession::largeDownload_data()
{
    // Both rows fetch the same content. They differ in the channel limit and in whether the log
    // must report a missing second channel.
    QTest::addColumn<int>("maxSessions");
    QTest::addColumn<bool>("secondChannel");
    QTest::newRow("second channel") << 10 << true;
    QTest::newRow("one channel") << 1 << false;
}

void TestSftpSession::largeDownload()
{
    QFETCH(int, maxSessions);
    QFETCH(bool, secondChannel);
    m_server.stop();
    m_server.setMaxSessions(maxSessions);
    QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));
    QByteArray bytes(20 * 1024 * 1024 + 13, Qt::Uninitialized);
    // The same kind of pattern with a step of 65521: byte 0 is 0 and byte 65536 is 0 + 1 = 1, so
    // 64 KiB blocks in the wrong order are found.
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 13 + i / 65521);
    QVERIFY(m_server.writeFile(QStringLiteral("down.bin"), bytes));
    SftpRemoteSession session;
    QStringList lines;
    connect(&session, &RemoteSession::dialogue, this,
            [&](const QString &line) { lines.append(line); });
    // -1 is no possible progress value, so a download that reports nothing fails the comparison
    // with the size.
    qint64 lastDone = -1;
    connect(&session, &RemoteSession::progress, this,
            [&](qint64 done, qint64) { lastDone = done; });
    QVERIFY(session.open(SftpTestConfig(m_server, known(), true), nullptr).ok());
    QTemporaryDir local;
    const QString target = local.filePath(QStringLiteral("down.bin"));
    // The second round reuses the open session and writes over the target of the first, so nothing
    // of an earlier transfer may disturb the next.
    for (int round = 0; round < 2; ++round) {
        const RemoteResult<void> got = session.get("down.bin", target);
        QVERIFY2(got.ok(), qPrintable(got.error().message));
        QFile file(target);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll() == bytes);
        // Delivers progress signals that are still queued when get() returns; without it lastDone
        // could lag behind the size.
        QCoreApplication::processEvents();
        QCOMPARE(lastDone, qint64(bytes.size()));
    }
    QCOMPARE(lines.contains(QStringLiteral("! No second SFTP channel: writes go one at a time")),
             !secondChannel);
    session.close();
    m_server.stop();
    m_server.setMaxSessions(10);
    QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));
}

// The caller's thread goes on handling events while the worker connects,
// lists and transfers: no gap between timer ticks comes near a stalled window.
void TestSftpSession::eventLoopKeepsRunning()
{
    // Only one byte in 4096 is set and the rest is whatever the memory held. That is enough,
    // because the same array is sent and later compared.
    QByteArray bytes(32 * 1024 * 1024, Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); i += 4096)
        bytes[i] = char(i / 4096);
    QTemporaryDir local;
    QVERIFY(writeAll(local.filePath(QStringLiteral("up.bin")), bytes));
    QVERIFY(m_server.writeFile(QStringLiteral("down.bin"), bytes));
    QElapsedTimer clock;
    // -1 marks that there was no tick yet, so the first one sets a starting point and is not
    // measured as a gap.
    qint64 last = -1;
    qint64 longest = 0;
    QTimer ticks;
    ticks.setInterval(5);
    // Keeps the longest distance between two ticks. Ticks at 10, 15 and 95 ms give gaps of 5 and
    // 80, so longest is 80, although the timer asks for 5.
    connect(&ticks, &QTimer::timeout, this, [&] {
        const qint64 now = clock.elapsed();
        if (last >= 0)
            longest = qMax(longest, now - last);
        last = now;
    });
    clock.start();
    // Runs before the session is opened, so that the connect is measured as well.
    ticks.start();
    SftpRemoteSession session;
    QVERIFY(session.open(SftpTestConfig(m_server, known(), true), nullptr).ok());
    QVERIFY(session.list(QByteArray()).ok());
    QVERIFY(session.put(local.filePath(QStringLiteral("up.bin")), "up.bin").ok());
    QVERIFY(session.get("down.bin", local.filePath(QStringLiteral("down.bin"))).ok());
    ticks.stop();
    qInfo("longest gap between ticks: %lld ms", longest);
    // 50 ms is the aim; the margin is for a loaded test machine.
    QVERIFY2(longest < 150, qPrintable(QString::number(longest)));
    // A smooth event loop is worth nothing if the data suffered, so the upload is compared too.
    QCOMPARE(m_server.readFile(QStringLiteral("up.bin")), bytes);
}

// Keys of another type known for the host: the new one is asked after.
void TestSftpSession::keyOfAnotherType()
{
    // Stored before the renewal, while knownHostsLine() still gives the old key. The file then
    // knows the host, but not with an ecdsa key.
    QVERIFY(writeAll(known(), m_server.knownHostsLine() + '\n'));
    m_server.stop();
    QVERIFY(m_server.renewHostKey(QStringLiteral("ecdsa")));
    QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));
    TestPrompts prompts;
    prompts.hostKeyAnswer = SftpPrompts::HostKeyAnswer::TrustOnce;
    SftpRemoteSession session;
    const RemoteResult<void> r = session.open(SftpTestConfig(m_server, known(), false), &prompts);
    QVERIFY2(r.ok(), qPrintable(r.error().message));
    // A type not seen before is treated as unknown and asked after. A different key of the stored
    // type is refused without a question, as changedHostKeyRefused checks.
    QCOMPARE(prompts.hostKeyQuestions, 1);
    QCOMPARE(prompts.askedType, QStringLiteral("ecdsa-sha2-nistp256"));
    m_server.stop();
    // Without an argument the fixture goes back to its default key type. The key is a new one, so
    // later tests must read it afresh.
    QVERIFY(m_server.renewHostKey());
    QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));
}

// A changed key refuses the connection and names both keys; nothing is asked.
void TestSftpSession::changedHostKeyRefused()
{
    // Line and fingerprint are taken before the renewal, since the fixture describes the new key
    // afterwards.
    QVERIFY(writeAll(known(), m_server.knownHostsLine() + '\n'));
    const QString old = m_server.hostKeyFingerprint();
    m_server.stop();
    QVERIFY(m_server.renewHostKey());
    QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));
    const QString now = m_server.hostKeyFingerprint();
    QVERIFY(old != now);
    TestPrompts prompts;
    // The most permissive answer on purpose: if the session did ask, it would connect and the test
    // would fail.
    prompts.hostKeyAnswer = SftpPrompts::HostKeyAnswer::AlwaysTrust;
    SftpRemoteSession session;
    const RemoteResult<void> r = session.open(SftpTestConfig(m_server, known(), false), &prompts);
    QVERIFY(!r.ok());
    QCOMPARE(r.error().kind, RemoteError::Kind::Denied);
    QVERIFY2(r.error().message.contains(old), qPrintable(r.error().message));
    QVERIFY2(r.error().message.contains(now), qPrintable(r.error().message));
    QCOMPARE(prompts.hostKeyQuestions, 0);
    QVERIFY(!session.isOpen());
    // The refused key must not have been stored, or the next connect would accept it.
    QVERIFY(!readAll(known()).contains(m_server.knownHostsLine().split(' ').at(2)));
}

// A server that drops clients silent for two of its keep-alive rounds
// (ClientAliveInterval 1, ClientAliveCountMax 1) keeps a session that sends
// its own keep-alives while idle.
void TestSftpSession::keepAlive_data()
{
    QTest::addColumn<int>("intervalMs");
    QTest::addColumn<bool>("kept");
    QTest::newRow("off: dropped") << 0 << false;
    QTest::newRow("every 400 ms: kept") << 400 << true;
}

void TestSftpSession::keepAlive()
{
    QFETCH(int, intervalMs);
    QFETCH(bool, kept);
    // A server of its own, so that its strict time limits do not drop the sessions of other tests.
    // They are set before the start.
    SshdFixture server;
    server.setClientAlive(1, 1);
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    SftpRemoteSession session;
    // Set before open(), so it holds from the first idle moment. 0 turns the keep-alive off.
    session.setKeepAliveInterval(intervalMs);
    QVERIFY(session.open(SftpTestConfig(server, known(), true), nullptr).ok());
    QSignalSpy lost(&session, &RemoteSession::connectionLost);
    // sshd counts in whole seconds: the third silent second drops.
    QTest::qWait(6000);
    // The wait handles events but sends no command, so this listing is the first request after six
    // idle seconds. It works in the row with keep-alives and reports Lost in the other.
    const RemoteResult<QList<RemoteEntry>> r = session.list(QByteArray());
    QCOMPARE(r.ok(), kept);
    if (!kept)
        QCOMPARE(r.error().kind, RemoteError::Kind::Lost);
    QCOMPARE(session.isOpen(), kept);
    // The loss is signalled once, whether it was noticed during the wait or by the listing.
    QCOMPARE(lost.count(), kept ? 0 : 1);
}

// The keep-alive finds a connection that went away while nothing ran and
// says so once, without waiting for the next command.
void TestSftpSession::keepAliveFindsLostConnection()
{
    SshdFixture server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    SftpRemoteSession session;
    session.setKeepAliveInterval(300);
    QVERIFY(session.open(SftpTestConfig(server, known(), true), nullptr).ok());
    QSignalSpy lost(&session, &RemoteSession::connectionLost);
    // Longer than two intervals of 300 ms, so keep-alives to a living server have had time to run
    // and must not raise a false alarm.
    QTest::qWait(700);
    QCOMPARE(lost.count(), 0);
    server.stop();
    QElapsedTimer found;
    found.start();
    // Handles events until the signal arrives or 5 seconds have passed. No command is sent, so
    // only the keep-alive can find the loss.
    QTRY_COMPARE_WITH_TIMEOUT(lost.count(), 1, 5000);
    qInfo("connection found lost after %lld ms", found.elapsed());
    QVERIFY(!session.isOpen());
    // The first argument of the first emission is the error that the signal carries.
    QCOMPARE(lost.at(0).at(0).value<RemoteError>().kind, RemoteError::Kind::Lost);
    // Three more intervals would fit into this second; a keep-alive that went on after the loss
    // would signal it again.
    QTest::qWait(1000);
    QCOMPARE(lost.count(), 1);
}

HB_TEST_MAIN(TestSftpSession, QCoreApplication)
#include "tst_sftpsession.moc"
