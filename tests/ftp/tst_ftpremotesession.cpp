/*
 * Drives an FtpRemoteSession against a local FTP server and checks both the commands that reach
 * the server and the dialogue lines the client reports. One fixture server runs for the whole
 * class; init() empties its root and faults before each test. A test first sets up faults and
 * files, then calls open(), which logs in and afterwards clears the server's command list, so that
 * commandsSince(0) starts with the first command after the login. The time-out test uses a
 * scripted server and a session of its own instead.
 */
#include "ftp/ftpclient.h"
#include "ftp/ftpremotesession.h"
#include "ftpserverfixture.h"
#include "scriptedftpserver.h"
#include "testenvironment.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTimeZone>
#include <QtTest>

#include <memory>

// What the FTP session does on the wire beyond the shared contract: the
// transfer type from the hints, the passive request sent ahead, SITE CHMOD,
// the stat of a server without MLST, the masked password, a time-out.
class TestFtpRemoteSession : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void typeFollowsHints();
    void nextPassiveSentAhead();
    void setModeIsSiteChmod();
    void modeAndRenameInOneRequest_data();
    void modeAndRenameInOneRequest();
    void statWithoutMlst();
    void passwordMasked();
    void silentServerTimesOut();

private:
    void open();
    QList<QByteArray> commandsSince(qsizetype from) const;
    void write(const QString &relative, const QByteArray &bytes);

    // Shared by the tests and started once, so whatever a test changes on it has to be undone in
    // init().
    FtpServerFixture m_server;
    QTemporaryDir m_local;
    // Not owned here: open() makes it a child of m_session, so it is valid only from open() until
    // cleanup() resets the session.
    TFtpClient *m_client = nullptr;
    std::unique_ptr<FtpRemoteSession> m_session;
    // The dialogue since init(), login included. Unlike the server's command list, it is not
    // cleared at the end of open().
    QStringList m_lines;
};

void TestFtpRemoteSession::initTestCase()
{
    QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));
}

void TestFtpRemoteSession::init()
{
    m_server.clearRoot();
    m_server.clearFaults();
    m_lines.clear();
}

void TestFtpRemoteSession::cleanup()
{
    // A test that never calls open(), such as silentServerTimesOut(), arrives here without a
    // session.
    if (m_session)
        m_session->close();
    m_session.reset();
}

void TestFtpRemoteSession::open()
{
    m_client = new TFtpClient;
    m_client->setHostName(m_server.host());
    m_client->setPort(QString::number(m_server.port()));
    m_client->setUserName(QStringLiteral("bob"));
    m_client->setPassWord(QStringLiteral("secret"));
    m_session = std::make_unique<FtpRemoteSession>(m_client);
    // The session now deletes the client, so resetting m_session is enough to free both.
    m_client->setParent(m_session.get());
    // Connected before the session opens, or the lines of the login would be missed;
    // passwordMasked() looks for one of them.
    connect(m_session.get(), &RemoteSession::dialogue, m_session.get(),
            [this](const QString &line) { m_lines.append(line); });
    const RemoteResult<void> opened = m_session->open();
    QVERIFY2(opened.ok(), qPrintable(opened.error().message));
    // Drops the login's own commands, which lets the tests compare whole command lists without
    // knowing how a login goes.
    m_server.clearReceivedCommands();
}

QList<QByteArray> TestFtpRemoteSession::commandsSince(qsizetype from) const
{
    // The index counts from the last clear, and an index past the end gives an empty list.
    return m_server.receivedCommands().mid(from);
}

void TestFtpRemoteSession::write(const QString &relative, const QByteArray &bytes)
{
    QFile f(m_server.filePath(relative));
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Fetches one file three times, once as text and twice with the default hints. The text transfer
// has to turn the server's CRLF into a bare LF: "<p>\r\nHi\r\n" arrives as "<p>\nHi\n".
void TestFtpRemoteSession::typeFollowsHints()
{
    write(QStringLiteral("page.html"), "<p>\r\nHi\r\n");
    open();
    const QString local = m_local.filePath(QStringLiteral("page.html"));
    TransferHints text;
    text.content = TransferHints::Content::Text;
    QVERIFY(m_session->get("page.html", local, text).ok());
    QFile got(local);
    QVERIFY(got.open(QIODevice::ReadOnly));
    QCOMPARE(got.readAll(), QByteArray("<p>\nHi\n"));
    // The next two downloads write to the same local path.
    got.close();
    QVERIFY(m_session->get("page.html", local).ok());
    QVERIFY(m_session->get("page.html", local).ok());
    QList<QByteArray> types;
    for (const QByteArray &c : commandsSince(0)) {
        if (c.startsWith("TYPE"))
            types.append(c);
    }
    // Each type once, when it changes.
    QCOMPARE(types, QList<QByteArray>({"TYPE A", "TYPE I"}));
}

void TestFtpRemoteSession::nextPassiveSentAhead()
{
    open();
    const QString local = m_local.filePath(QStringLiteral("a.txt"));
    {
        QFile f(local);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("a\n");
    }
    // The hint tells put() that another transfer comes next, which is what makes it send a second
    // EPSV early.
    TransferHints followed;
    followed.anotherFollows = true;
    QVERIFY(m_session->put(local, "a.txt", followed).ok());
    // The passive request of the next transfer is out before the first returns.
    QCOMPARE(m_lines.count(QStringLiteral("> EPSV")), 2);
    // Uses up the EPSV sent ahead. It carries no hint itself, so no further EPSV follows its STOR.
    QVERIFY(m_session->put(local, "b.txt").ok());
    QList<QByteArray> wire;
    for (const QByteArray &c : commandsSince(0)) {
        // TYPE is left out because only the order of the EPSV and STOR commands matters here.
        if (!c.startsWith("TYPE"))
            wire.append(c);
    }
    QCOMPARE(wire, QList<QByteArray>({"EPSV", "STOR a.txt", "EPSV", "STOR b.txt"}));
}

void TestFtpRemoteSession::setModeIsSiteChmod()
{
    write(QStringLiteral("x.sh"), "echo\n");
    open();
    QVERIFY(m_session->features().modes);
    // The mode goes out as octal digits without the leading zero: 0755 becomes "755".
    QVERIFY(m_session->setMode("x.sh", 0755).ok());
    QCOMPARE(commandsSince(0), QList<QByteArray>({"SITE CHMOD 755 x.sh"}));
    // A newly written file has no execute bits, so this one can only come from the SITE CHMOD.
    QCOMPARE(QFile::permissions(m_server.filePath(QStringLiteral("x.sh"))) & QFile::ExeOther,
             QFile::ExeOther);
}

void TestFtpRemoteSession::modeAndRenameInOneRequest_data()
{
    // The column is both the set-up and the expected outcome: whether page.tmp exists decides if
    // the mode and the rename succeed.
    QTest::addColumn<bool>("sourceThere");
    QTest::newRow("renamed over the old file") << true;
    QTest::newRow("source missing: the old file stays") << false;
}

// SITE CHMOD, RNFR and RNTO go out together; a refused RNFR fails the rename
// with its own reply, not the 503 the RNTO behind it gets.
void TestFtpRemoteSession::modeAndRenameInOneRequest()
{
    QFETCH(bool, sourceThere);
    write(QStringLiteral("page.html"), "old");
    if (sourceThere)
        write(QStringLiteral("page.tmp"), "new");
    open();
    RemoteResult<void> moded;
    // The return value is the rename's result; the result of the mode change comes back separately
    // through the last argument. With no page.tmp both fail.
    const RemoteResult<void> renamed =
        m_session->setModeAndRename("page.tmp", 0750, "page.html", ReplaceExisting::Yes, &moded);
    QCOMPARE(renamed.ok(), sourceThere);
    QCOMPARE(moded.ok(), sourceThere);
    // The RNTO behind a refused RNFR may reach the server's log a moment
    // after the refusal has ended the request.
    QTRY_COMPARE_WITH_TIMEOUT(
        commandsSince(0).mid(0, 3),
        QList<QByteArray>({"SITE CHMOD 750 page.tmp", "RNFR page.tmp", "RNTO page.html"}), 3000);
    QFile page(m_server.filePath(QStringLiteral("page.html")));
    QVERIFY(page.open(QIODevice::ReadOnly));
    // "new" under the old name shows that the existing file was replaced; "old" shows that a
    // failed rename did not touch it.
    QCOMPARE(page.readAll(), sourceThere ? QByteArray("new") : QByteArray("old"));
    if (sourceThere) {
        // The mode was set on page.tmp before the rename and has to come along to page.html; 0750
        // includes the group's execute bit.
        QCOMPARE(QFile::permissions(page.fileName()) & QFile::ExeGroup, QFile::ExeGroup);
    } else {
        QVERIFY2(m_client->ErrorMessage().startsWith(QLatin1String("550")),
                 qPrintable(m_client->ErrorMessage()));
        QVERIFY(!renamed.error().message.contains(QLatin1String("503")));
    }
    // The dialogue stays in step: the next answer is the next question's.
    const RemoteResult<RemoteStat> there = m_session->stat("page.html");
    QVERIFY2(there.ok(), qPrintable(there.error().message));
    // Holds for both rows, as "old" and "new" are three bytes each.
    QCOMPARE(there.value().size, 3);
    // The RNTO's 503 was read (and shown) before the question's answer.
    QCOMPARE(m_lines.filter(QStringLiteral("503")).size(), sourceThere ? 0 : 1);
}

void TestFtpRemoteSession::statWithoutMlst()
{
    // Has to come before open(), because the client learns the server's features during the login.
    m_server.setFaults(QJsonObject{{QStringLiteral("hide"), QJsonArray{"MLST", "MLSD"}}});
    write(QStringLiteral("f.txt"), "12345");
    // Read and write for the owner plus read for the group is the 0640 expected below.
    QFile::setPermissions(m_server.filePath(QStringLiteral("f.txt")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    const QDateTime time(QDate(2021, 2, 3), QTime(4, 5, 6), QTimeZone::utc());
    {
        // The time is set after the content, since writing would change it again, and QFile can
        // set it only while the file is open.
        QFile f(m_server.filePath(QStringLiteral("f.txt")));
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(time, QFileDevice::FileModificationTime));
    }
    open();
    QVERIFY(!m_client->hasFeature("MLST"));
    // Without MLST the answer is put together from two sources: the file's entry in a LIST of the
    // current directory, and MDTM for the time to the second.
    const RemoteResult<RemoteStat> r = m_session->stat("f.txt");
    QVERIFY2(r.ok(), qPrintable(r.error().message));
    QCOMPARE(r.value().kind, RemoteKind::file);
    QCOMPARE(r.value().size, 5);
    QCOMPARE(r.value().mode, 0640);
    QCOMPARE(r.value().modifiedUtc, time);
    QCOMPARE(commandsSince(0), QList<QByteArray>({"EPSV", "LIST", "MDTM f.txt"}));
    // A name that is not in the listing counts as not found. This comes after the command list is
    // compared, because it sends commands of its own.
    QCOMPARE(m_session->stat("none.txt").error().kind, RemoteError::Kind::NotFound);
}

void TestFtpRemoteSession::passwordMasked()
{
    open();
    // One x for each of the six letters of "secret".
    QVERIFY(m_lines.contains(QStringLiteral("> PASS xxxxxx")));
    for (const QString &line : std::as_const(m_lines))
        QVERIFY2(!line.contains(QLatin1String("secret")), qPrintable(line));
}

void TestFtpRemoteSession::silentServerTimesOut()
{
    // The script answers the login up to SYST, then takes the MKD and stays silent. USER gets 230
    // at once, so no password is asked for. The server is declared before the session and so
    // outlives it.
    ScriptedFtpServer silent;
    QVERIFY(silent.start(
        QJsonArray{QJsonObject{{"send", "220 hi\r\n"}}, QJsonObject{{"expect", "USER"}},
                   QJsonObject{{"send", "230 in\r\n"}}, QJsonObject{{"expect", "FEAT"}},
                   QJsonObject{{"send", "211 none\r\n"}}, QJsonObject{{"expect", "PWD"}},
                   QJsonObject{{"send", "257 \"/\"\r\n"}}, QJsonObject{{"expect", "SYST"}},
                   QJsonObject{{"send", "215 UNIX Type: L8\r\n"}}, QJsonObject{{"expect", "MKD"}},
                   QJsonObject{{"sleep", 5}}}));
    auto *client = new TFtpClient;
    client->setHostName(silent.host());
    client->setPort(QString::number(silent.port()));
    client->setUserName(QStringLiteral("u"));
    // Shorter than the script's sleep of 5, so the client gives up while the connection is still
    // there.
    client->setTimeout(1);
    FtpRemoteSession session(client);
    client->setParent(&session);
    const RemoteResult<void> opened = session.open();
    QVERIFY2(opened.ok(),
             qPrintable(opened.error().message + QString::fromUtf8(silent.serverOutput())));
    // Goes with the scripted SYST reply, which names UNIX.
    QCOMPARE(session.lineEnd(), RemoteLineEnd::Lf);
    // Counts the signal, as a time-out must report the loss once and not again when the session
    // closes. It is checked right after makeDir() returns, so the signal has to come during the
    // call.
    int lost = 0;
    connect(&session, &RemoteSession::connectionLost, &session, [&](const RemoteError &e) {
        ++lost;
        QCOMPARE(e.kind, RemoteError::Kind::TimedOut);
    });
    const RemoteResult<void> made = session.makeDir("x");
    QCOMPARE(RemoteErrorKindText(made.error().kind), QStringLiteral("timed out"));
    QVERIFY(!session.isOpen());
    QCOMPARE(lost, 1);
}

// No widgets are used, so a QCoreApplication is enough. The .moc has to be included because the
// Q_OBJECT class is declared in a .cpp.
HB_TEST_MAIN(TestFtpRemoteSession, QCoreApplication)
#include "tst_ftpremotesession.moc"
