/*
 * Plays scripted server dialogues to a TFtpClient over real local connections and checks the
 * commands, log lines, error texts and files that result. A script is a list of JSON steps that
 * the server works through in order, each named by its key, such as send, expect, pasv, accept,
 * data or sleep. init() makes a new server, client and recorder for each test; startServer() then
 * gives the client the server's address, and login() connects and empties the record. After that
 * the test makes its request. Finished requests arrive in the recorder as pairs of kind and error,
 * with error 0 for success.
 */
#include "ftp/ftpclient.h"
#include "scriptedftpserver.h"
#include "testenvironment.h"
#include "tst_ftpclient_recorder.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QtTest>

#include <memory>

// The client against replies a real server does not send on demand.
class TestFtpClientScripted : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void multiLineGreeting();
    void greeting120Then220();
    void replySplitOverReadsWithBareLf();
    void userAcceptedWithoutPassword();
    void featuresListedAndUtf8Refused();
    void noFeaturesWithoutFeat();
    void questionReplies_data();
    void questionReplies();
    void failedSizeRestoresType();
    void commandsInOneFlight_data();
    void commandsInOneFlight();
    void reply421EndsRequest();
    void slowReplyTimesOut();
    void progressMovesTheDeadline();
    void silentServerTimesOutAsyncStore();
    void hostilePassiveReplyIgnored();
    void passiveFieldOver255FailsAtOnce();
    void extendedPassiveRefusedOncePerSession();
    void extendedActiveRefusedFallsBackToPort();
    void overLongReplyLineSplitOverReads_data();
    void overLongReplyLineSplitOverReads();
    void replyAfterMultiLineLimitKept();
    void asciiCrLfSplitAcrossReads();
    void shortDownloadKeepsLocalFile();
    void endlessDownloadStops();
    void listingPast512MiBStops();
    void transferEndsInEitherOrder();
    void passiveCommandSentAhead();
    void abortSessionDuringTransfer();
    void serverClosesConnection();
    // Last: once the application is told to exit, no event loop runs again.
    void applicationEndingEndsBlockingCall();

private:
    static QJsonObject send(const QString &text) { return {{"send", text}}; }
    // The text is compared with the start of the command: "RETR" matches "RETR f.txt", and a test
    // can leave out an end it cannot know, such as a port number.
    static QJsonObject expect(const QString &verb) { return {{"expect", verb}}; }
    static QJsonArray loginSteps();
    // Login, then PASV and the transfer command up to the accepted data connection.
    static QJsonArray transferSteps(const char *command, const char *opening,
                                    const char *pasvAddress = "127,0,0,1");
    bool startServer(const QJsonArray &steps);
    bool login();
    QString localPath(const QString &name) const { return m_local.filePath(name); }
    static QByteArray readFile(const QString &path);

    // The recorder holds a plain pointer to the client, so it has to go first; members are
    // destroyed in reverse order, and cleanup() keeps the same order.
    std::unique_ptr<ScriptedFtpServer> m_server;
    std::unique_ptr<TFtpClient> m_client;
    std::unique_ptr<ClientRecorder> m_rec;
    // Qt Test uses one object for all the slots, so this directory and its files last from test to
    // test. A test that checks that a file does not exist needs a name no other test writes, such
    // as pasv.txt or endless.bin.
    QTemporaryDir m_local;
};

void TestFtpClientScripted::init()
{
    m_server = std::make_unique<ScriptedFtpServer>();
    m_client = std::make_unique<TFtpClient>();
    // The time-out is in seconds. Tests that need another one set it after login(), so that
    // connecting still has the full 10 seconds.
    m_client->setTimeout(10);
    m_client->setUserName(QStringLiteral("bob"));
    m_client->setPassWord(QStringLiteral("secret"));
    m_rec = std::make_unique<ClientRecorder>(m_client.get());
}

void TestFtpClientScripted::cleanup()
{
    // Ends whatever a failed test left running while the recorder and server still exist.
    m_client->AbortSession();
    m_rec.reset();
    m_client.reset();
    m_server.reset();
}

// Tests change these five steps by index: 0 is the greeting and 4 the reply that completes the
// login. The client also sends FEAT after logging in. That has no step here, so tests that want
// features listed must add one.
QJsonArray TestFtpClientScripted::loginSteps()
{
    return {send("220 ready\r\n"), expect("USER"), send("331 password\r\n"), expect("PASS"),
            send("230 in\r\n")};
}

// Ends with the data connection open. The caller still has to add the data, the closing of that
// connection and the final reply. pasvAddress is written with commas, as in the reply, and may
// name a host other than the server's.
QJsonArray TestFtpClientScripted::transferSteps(const char *command, const char *opening,
                                                const char *pasvAddress)
{
    QJsonArray steps = loginSteps();
    steps.append(expect("PASV"));
    steps.append(QJsonObject{{"pasv", QString::fromLatin1(pasvAddress)}});
    steps.append(expect(QString::fromLatin1(command)));
    steps.append(send(QString::fromLatin1(opening)));
    steps.append(QJsonObject{{"accept", true}});
    return steps;
}

bool TestFtpClientScripted::startServer(const QJsonArray &steps)
{
    if (!m_server->start(steps)) {
        qWarning() << m_server->errorString();
        return false;
    }
    // The port is known only once the server is running, so the client gets its address after
    // start() and before it connects.
    m_client->setHostName(m_server->host());
    m_client->setPort(QString::number(m_server->port()));
    return true;
}

bool TestFtpClientScripted::login()
{
    if (!m_client->ConnectAsync() || !m_rec->waitDone())
        return false;
    // Kind 5 is the connect request. The record is emptied afterwards so that tests can compare
    // done and display as a whole with what their own request caused; this relies on the FEAT
    // exchange being over when the event arrives.
    const bool ok = m_rec->done.last() == qMakePair(5, 0);
    m_rec->done.clear();
    m_rec->display.clear();
    return ok;
}

QByteArray TestFtpClientScripted::readFile(const QString &path)
{
    QFile f(path);
    // The marker keeps a file that cannot be opened apart from an empty one when the contents are
    // compared.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void TestFtpClientScripted::multiLineGreeting()
{
    QJsonArray steps = loginSteps();
    steps[0] = send("220-Welcome\r\n220-to the test\r\n220 ready\r\n");
    QVERIFY(startServer(steps));
    QVERIFY(m_client->ConnectAsync());
    QVERIFY(m_rec->waitDone());
    QCOMPARE(m_rec->done.last(), qMakePair(5, 0));
    // Each line of a reply is logged on its own after "< " and each command after "> ". USER must
    // come after the last greeting line, not after the first.
    QCOMPARE(m_rec->display.mid(0, 4),
             (QStringList{"< 220-Welcome", "< 220-to the test", "< 220 ready", "> USER bob"}));
}

void TestFtpClientScripted::greeting120Then220()
{
    QJsonArray steps = loginSteps();
    steps[0] = send("120 wait a moment\r\n");
    // After both inserts the script runs 120, a pause of 0.2 s, 220 and then the wait for USER. A
    // client that took 120 for the greeting would send USER during the pause.
    steps.insert(1, QJsonObject{{"sleep", 0.2}});
    steps.insert(2, send("220 ready now\r\n"));
    QVERIFY(startServer(steps));
    QVERIFY(m_client->ConnectAsync());
    QVERIFY(m_rec->waitDone());
    QCOMPARE(m_rec->done.last(), qMakePair(5, 0));
    QCOMPARE(m_server->receivedCommands(), (QList<QByteArray>{"USER bob", "PASS secret", "FEAT"}));
    QCOMPARE(m_rec->display.mid(0, 3),
             (QStringList{"< 120 wait a moment", "< 220 ready now", "> USER bob"}));
}

void TestFtpClientScripted::replySplitOverReadsWithBareLf()
{
    QJsonArray steps = loginSteps();
    // The pieces are sent 0.1 s apart and join up to "230-Logged in" and "230 ok". The first break
    // falls inside the reply code, so a client that judged each read on its own would see no valid
    // reply.
    steps[4] = QJsonObject{{"send", QJsonArray{"23", "0-Logged", " in\n230 ok\n"}}, {"gap", 0.1}};
    steps.append(expect("PWD"));
    steps.append(QJsonObject{{"send", QJsonArray{"257 \"/ho", "me\"", " is it\n"}}, {"gap", 0.1}});
    QVERIFY(startServer(steps));
    QVERIFY(login());
    QVERIFY(m_client->PrintDir());
    // The reply came in three pieces but gives one log line, put together as "257 "/home" is it".
    QCOMPARE(m_rec->display, (QStringList{"> PWD", "< 257 \"/home\" is it"}));
}

void TestFtpClientScripted::userAcceptedWithoutPassword()
{
    // A 230 in answer to USER completes the login. PASS must then be left out although a password
    // is set.
    QVERIFY(startServer({send("220 ready\r\n"), expect("USER"), send("230 no password needed\r\n"),
                         expect("PWD"), send("257 \"/\"\r\n")}));
    QVERIFY(login());
    QVERIFY(m_client->PrintDir());
    QCOMPARE(m_server->receivedCommands(), (QList<QByteArray>{"USER bob", "FEAT", "PWD"}));
}

// The features come from the 211 reply whatever their case; a refused
// OPTS leaves the login intact.
void TestFtpClientScripted::featuresListedAndUtf8Refused()
{
    QJsonArray steps = loginSteps();
    steps.append(expect("FEAT"));
    // utf8 is listed in small letters. features() must return it that way, while hasFeature()
    // finds it whatever the case.
    steps.append(send("211-Features:\r\n MDTM\r\n SIZE\r\n utf8\r\n MLST type*;size*;\r\n"
                      "211 End\r\n"));
    steps.append(expect("OPTS UTF8 ON"));
    steps.append(send("501 Not today\r\n"));
    QVERIFY(startServer(steps));
    QVERIFY(login());
    QCOMPARE(m_client->features(),
             (QList<QByteArray>{"MDTM", "SIZE", "utf8", "MLST type*;size*;"}));
    QVERIFY(m_client->hasFeature("UTF8"));
    QVERIFY(m_client->hasFeature("Mlst"));
    QVERIFY(!m_client->hasFeature("EPSV"));
    // OPTS UTF8 ON is sent because the feature was listed. There is no OPTS for MLST, as both of
    // its facts carry the star and are on already.
    QCOMPARE(m_server->receivedCommands(),
             (QList<QByteArray>{"USER bob", "PASS secret", "FEAT", "OPTS UTF8 ON"}));
}

void TestFtpClientScripted::noFeaturesWithoutFeat()
{
    QJsonArray steps = loginSteps();
    steps.append(expect("PWD"));
    steps.append(send("257 \"/\"\r\n"));
    QVERIFY(startServer(steps));
    QVERIFY(login());
    // No feature list was scripted. The login must still succeed with an empty list, and no OPTS
    // may follow.
    QVERIFY(m_client->features().isEmpty());
    QVERIFY(m_client->PrintDir());
    QCOMPARE(m_server->receivedCommands(),
             (QList<QByteArray>{"USER bob", "PASS secret", "FEAT", "PWD"}));
}

// value is the expected result as text, so that one column serves a size, a time and a line of
// facts. It is empty where the question fails.
void TestFtpClientScripted::questionReplies_data()
{
    QTest::addColumn<QString>("verb");
    QTest::addColumn<QString>("reply");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("value");

    QTest::newRow("size") << "SIZE"
                          << "213 1234\r\n"
                          << true << "1234";
    // 6,000,000,000 is more than the 4,294,967,295 a 32-bit number can hold, so the size must be
    // kept in 64 bits all the way.
    QTest::newRow("size beyond 4 GiB") << "SIZE"
                                       << "213 6000000000\r\n"
                                       << true << "6000000000";
    // The whole text after the code has to be a number; reading the leading 12 and ignoring the
    // rest would be wrong.
    QTest::newRow("size not a number") << "SIZE"
                                       << "213 12a\r\n"
                                       << false << "";
    QTest::newRow("size refused") << "SIZE"
                                  << "550 No such file\r\n"
                                  << false << "";
    QTest::newRow("time") << "MDTM"
                          << "213 20261221101010\r\n"
                          << true << "2026-12-21T10:10:10.000Z";
    // The digit after the point is a fraction of a second, so .5 means 500 milliseconds, not 5.
    QTest::newRow("time with fraction") << "MDTM"
                                        << "213 20261221101010.5\r\n"
                                        << true << "2026-12-21T10:10:10.500Z";
    // It has all 14 digits, so only a check of the date itself can refuse it. The next row has 12
    // digits, without the seconds.
    QTest::newRow("time with month 13") << "MDTM"
                                        << "213 20261321101010\r\n"
                                        << false << "";
    QTest::newRow("time too short") << "MDTM"
                                    << "213 202612211010\r\n"
                                    << false << "";
    // The facts are on the line between the first and the last, and its leading blank is not part
    // of the value.
    QTest::newRow("facts") << "MLST"
                           << "250-Listing f.txt\r\n type=file;size=3;modify=20261221101010; "
                              "f.txt\r\n250 End\r\n"
                           << true << "type=file;size=3;modify=20261221101010; f.txt";
    // The code reports success but there is no line of facts, which must count as a failure.
    QTest::newRow("facts missing") << "MLST"
                                   << "250 Done\r\n"
                                   << false << "";
}

void TestFtpClientScripted::questionReplies()
{
    QFETCH(QString, verb);
    QFETCH(QString, reply);
    QFETCH(bool, ok);
    QFETCH(QString, value);
    QJsonArray steps = loginSteps();
    if (verb == QLatin1String("SIZE")) {
        steps.append(expect("TYPE I"));
        steps.append(send("200 Binary\r\n"));
    }
    steps.append(expect(verb));
    steps.append(send(reply));
    steps.append(expect("NOOP"));
    steps.append(send("200 ok\r\n"));
    QVERIFY(startServer(steps));
    QVERIFY(login());
    m_client->setHostFileName("f.txt");
    QString seen;
    bool result = false;
    if (verb == QLatin1String("SIZE")) {
        qint64 size = -1;
        result = m_client->FileSize(size);
        seen = result ? QString::number(size) : QString();
    } else if (verb == QLatin1String("MDTM")) {
        QDateTime time;
        result = m_client->FileTime(time);
        seen = result ? time.toString(Qt::ISODateWithMs) : QString();
    } else {
        QByteArray facts;
        result = m_client->FileFacts(facts);
        // Read whether or not the call succeeded, so a failed FileFacts() must leave facts empty.
        seen = QString::fromLatin1(facts);
    }
    QCOMPARE(result, ok);
    QCOMPARE(seen, value);
    // Some failing rows have a reply with code 213 or 250. The client then has to put an error of
    // its own in the 5xx range in place of the server's text.
    if (!ok)
        QVERIFY(m_client->ErrorMessage().startsWith(QStringLiteral("5")));
    QVERIFY(m_rec->waitDone());
    // The kinds are 38 for FileSize(), 39 for FileTime() and 40 for FileFacts().
    const int kind = verb == QLatin1String("SIZE") ? 38 : verb == QLatin1String("MDTM") ? 39 : 40;
    QCOMPARE(m_rec->done.last().first, kind);
    QCOMPARE(m_rec->done.last().second == 0, ok);
    // The dialogue stays in step.
    m_client->setLocalFileName(QStringLiteral("NOOP"));
    // SendCommand() sends the text set as the local file name, here NOOP. If a reply had been left
    // unread, it would be taken for the answer to this command.
    QVERIFY(m_client->SendCommand());
}

void TestFtpClientScripted::failedSizeRestoresType()
{
    QJsonArray steps = loginSteps();
    steps.append(expect("TYPE A"));
    steps.append(send("200 ASCII\r\n"));
    steps.append(expect("TYPE I"));
    steps.append(send("200 Binary\r\n"));
    steps.append(expect("SIZE"));
    steps.append(send("550 Could not get file size.\r\n"));
    steps.append(expect("TYPE A"));
    steps.append(send("200 ASCII\r\n"));
    QVERIFY(startServer(steps));
    QVERIFY(login());
    QVERIFY(m_client->SetTypeAscii());
    m_client->setHostFileName("f.txt");
    qint64 size = -1;
    QVERIFY(!m_client->FileSize(size));
    // The reply "200 ASCII" comes after the refusal and must not replace its text.
    QCOMPARE(m_client->ErrorMessage(), QStringLiteral("550 Could not get file size."));
    // mid(3) skips USER, PASS and FEAT from the login.
    QCOMPARE(m_server->receivedCommands().mid(3),
             (QList<QByteArray>{"TYPE A", "TYPE I", "SIZE f.txt", "TYPE A"}));
}

// Commands that do not wait for each other's answer go out together; a
// refusal still ends the request with its own reply, and the replies of what
// went with it are read and dropped, so that the dialogue stays in step.
void TestFtpClientScripted::commandsInOneFlight_data()
{
    QTest::addColumn<QString>("request");
    QTest::addColumn<QStringList>("replies"); // one for each command, in order
    QTest::addColumn<QStringList>("commands");
    QTest::addColumn<QStringList>("early"); // those sent before the reply in front
    QTest::addColumn<QString>("error");     // empty: the request succeeds

    const QStringList rename{"RNFR a.txt", "RNTO b.txt"};
    const QStringList sizeTime{"TYPE I", "SIZE f.txt", "MDTM f.txt"};
    QTest::newRow("rename") << "rename" << QStringList{"350 Ready", "250 Renamed"} << rename
                            << QStringList{"RNTO b.txt"} << "";
    // The refusal of RNFR ends the request while the answer to RNTO is still on its way. NOOP
    // therefore goes out before the 503 has come and is listed as early; in the row above the
    // request waits for its last reply, so NOOP is not.
    QTest::newRow("rename refused")
        << "rename" << QStringList{"550 No such file", "503 RNFR first"} << rename
        << QStringList{"RNTO b.txt", "NOOP"} << "550 No such file";
    QTest::newRow("size and time")
        << "sizetime" << QStringList{"200 Binary", "213 12", "213 20261221101010"} << sizeTime
        << QStringList{"SIZE f.txt", "MDTM f.txt"} << "";
    QTest::newRow("size refused") << "sizetime"
                                  << QStringList{"200 Binary", "550 No such file",
                                                 "550 No such file"}
                                  << sizeTime << QStringList{"SIZE f.txt", "MDTM f.txt", "NOOP"}
                                  << "550 No such file";
    // TYPE A and EPSV go out along with the three questions. NOOP is not early here, because a
    // request of another kind waits for the reply to the passive command. No transfer follows, so
    // nothing connects to port 1.
    QTest::newRow("size and time, then the transfer's type and passive command")
        << "sizetime-ahead"
        << QStringList{"200 Binary", "213 12", "213 20261221101010", "200 ASCII",
                       "229 Entering Extended Passive Mode (|||1|)"}
        << QStringList{"TYPE I", "SIZE f.txt", "MDTM f.txt", "TYPE A", "EPSV"}
        << QStringList{"SIZE f.txt", "MDTM f.txt", "TYPE A", "EPSV"} << "";
}

void TestFtpClientScripted::commandsInOneFlight()
{
    QFETCH(QString, request);
    QFETCH(QStringList, replies);
    QFETCH(QStringList, commands);
    QFETCH(QStringList, early);
    QFETCH(QString, error);
    QJsonArray steps = loginSteps();
    const bool ahead = request.endsWith(QLatin1String("-ahead"));
    if (ahead) {
        // EPSV has to be listed for the client to choose it over PASV as the passive command it
        // sends ahead.
        steps.append(expect("FEAT"));
        steps.append(send("211-Features:\r\n EPSV\r\n SIZE\r\n MDTM\r\n211 End\r\n"));
    }
    // From here on the server notes a command that comes before the reply in front of it a second
    // time, with "EARLY " before it. The loop further down sorts the two kinds of entry apart.
    steps.append(QJsonObject{{"markearly", 0.3}});
    for (int i = 0; i < commands.size(); ++i) {
        steps.append(expect(commands.at(i)));
        steps.append(send(replies.at(i) + QStringLiteral("\r\n")));
    }
    steps.append(expect("NOOP"));
    steps.append(send("200 ok\r\n"));
    QVERIFY(startServer(steps));
    QVERIFY(login());
    bool ok = false;
    if (request.startsWith(QLatin1String("rename"))) {
        m_client->setHostFileName("a.txt");
        m_client->setLocalFileName(QStringLiteral("b.txt"));
        // RenameFile() takes the old name from the host file name and the new one from the local
        // file name.
        ok = m_client->RenameFile();
    } else {
        if (ahead)
            m_client->setTransferAhead('A');
        m_client->setHostFileName("f.txt");
        qint64 size = -1;
        QDateTime time;
        ok = m_client->FileSizeAndTime(size, time);
        // Both values are set or neither is: after a refusal size keeps its -1 and time stays
        // invalid.
        QCOMPARE(size, ok ? 12 : -1);
        QCOMPARE(time.isValid(), ok);
    }
    QCOMPARE(ok, error.isEmpty());
    if (!ok)
        QCOMPARE(m_client->ErrorMessage(), error);
    // Whatever came of it, the next command is answered by its own reply.
    m_client->setLocalFileName(QStringLiteral("NOOP"));
    // Only code 200 is accepted, so a leftover 503 or 550 taken for the answer to NOOP would fail
    // here.
    QVERIFY2(m_client->SendCommand({200}), qPrintable(m_client->ErrorMessage()));
    // The reply to TYPE A comes before the one to NOOP, so it has been read by now and the type
    // must have changed.
    if (ahead)
        QCOMPARE(m_client->transferType(), 'A');
    QList<QByteArray> received = m_server->receivedCommands().mid(3);
    QStringList sent;
    QStringList sentEarly;
    for (const QByteArray &line : received) {
        if (line.startsWith("EARLY "))
            sentEarly.append(QString::fromLatin1(line.mid(6)));
        else
            sent.append(QString::fromLatin1(line));
    }
    QCOMPARE(sent, commands + QStringList{"NOOP"});
    QCOMPARE(sentEarly, early);
    QVERIFY2(m_server->serverOutput().isEmpty(), m_server->serverOutput().constData());
}

void TestFtpClientScripted::reply421EndsRequest()
{
    QJsonArray steps = loginSteps();
    steps.append(expect("CWD"));
    steps.append(send("421 Service not available, closing control connection.\r\n"));
    steps.append(QJsonObject{{"close", true}});
    QVERIFY(startServer(steps));
    QVERIFY(login());
    m_client->setHostDirName("www");
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!m_client->ChangeDir());
    // The time-out is 10 s, so returning within 3 s shows that the reply itself ended the request.
    QVERIFY(clock.elapsed() < 3000);
    QVERIFY(m_rec->displayed(
        QStringLiteral("< 421 Service not available, closing control connection.")));
    QCOMPARE(m_client->ErrorMessage(),
             QStringLiteral("421 Service not available, closing control connection."));
    QVERIFY(!m_client->isControlOpen());
    QVERIFY(m_rec->waitDone());
    // Kind 4 is ChangeDir(), and the error is the code of the reply. There is one event only,
    // although the server closes the connection as well.
    QCOMPARE(m_rec->done, (QList<QPair<int, int>>{{4, 421}}));
}

void TestFtpClientScripted::slowReplyTimesOut()
{
    QJsonArray steps = loginSteps();
    steps.append(expect("PWD"));
    // The server stays silent for longer than the 2.5 s allowed below, so neither a late reply nor
    // a closed connection can end the request first.
    steps.append(QJsonObject{{"sleep", 4}});
    QVERIFY(startServer(steps));
    QVERIFY(login());
    m_client->setTimeout(1);
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!m_client->PrintDir());
    // The lower bound is a little under the 1 s time-out to leave room for timer rounding; the
    // upper one shows that the wait was not repeated.
    QVERIFY2(clock.elapsed() >= 900 && clock.elapsed() < 2500,
             qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(m_client->ErrorMessage(), QStringLiteral("426 Timeout"));
    QVERIFY(!m_client->isControlOpen());
    QVERIFY(m_rec->waitDone());
    // Kind 32 is PrintDir(). Code 426 comes from the client itself, as the server sent no reply.
    QCOMPARE(m_rec->done, (QList<QPair<int, int>>{{32, 426}}));
}

// Data trickling in for longer than the time-out keeps the request alive.
void TestFtpClientScripted::progressMovesTheDeadline()
{
    QJsonArray steps = transferSteps("RETR", "150 Opening data connection\r\n");
    // 0.5 s gaps against a 2 s time-out: 2 s without progress would cut it,
    // the whole run (3 s of gaps) outlasts it.
    steps.append(
        QJsonObject{{"data", QJsonArray{"a", "b", "c", "d", "e", "f", "g"}}, {"gap", 0.5}});
    steps.append(QJsonObject{{"dataclose", true}});
    steps.append(send("226 done\r\n"));
    QVERIFY(startServer(steps));
    QVERIFY(login());
    m_client->setTimeout(2);
    m_client->setHostFileName("slow.txt");
    m_client->setLocalFileName(localPath(QStringLiteral("slow.txt")));
    QElapsedTimer clock;
    clock.start();
    QVERIFY2(m_client->RetrieveFile(), qPrintable(m_client->ErrorMessage()));
    // Seven pieces have six gaps of 0.5 s between them, so the run takes 3 s. A deadline fixed at
    // the start would have cut it at 2 s.
    QVERIFY2(clock.elapsed() > 2000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(readFile(localPath(QStringLiteral("slow.txt"))), QByteArray("abcdefg"));
    // 3 s of gaps; a loaded machine may take a little longer.
    static const QRegularExpression summary(
        QStringLiteral("^! 7 bytes received in [34] seconds \\(\\d+ Bytes/sec\\)$"));
    QVERIFY2(!m_rec->display.filter(summary).isEmpty(), qPrintable(m_rec->display.join('|')));
}

// A non-blocking upload has the same deadline: a server that accepts STOR
// and then neither reads nor answers must not keep the request running.
void TestFtpClientScripted::silentServerTimesOutAsyncStore()
{
    QJsonArray steps = transferSteps("STOR", "150 Ok to send data\r\n");
    // Outlasts both the 1 s time-out and the 4 s that waitDone() allows, so only the client's own
    // deadline can end the upload.
    steps.append(QJsonObject{{"sleep", 6}});
    QVERIFY(startServer(steps));
    QVERIFY(login());
    const QString local = localPath(QStringLiteral("up.txt"));
    {
        // The block closes the file, and so writes out its contents, before the client opens it.
        QFile f(local);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("upload body\n");
    }
    m_client->setTimeout(1);
    m_client->setHostFileName("up.txt");
    m_client->setLocalFileName(local);
    QElapsedTimer clock;
    clock.start();
    QVERIFY(m_client->StoreFileAsync());
    // StoreFileAsync() has only started the upload. Waiting here runs the event loop, which the
    // transfer and its time-out need.
    QVERIFY(m_rec->waitDone(1, 4000));
    QVERIFY2(clock.elapsed() >= 900, qPrintable(QString::number(clock.elapsed())));
    // Kind 18 is the upload. The client must also be free again and its control connection closed,
    // as the checks below show.
    QCOMPARE(m_rec->done, (QList<QPair<int, int>>{{18, 426}}));
    QCOMPARE(m_client->ErrorMessage(), QStringLiteral("426 Timeout"));
    QVERIFY(!m_client->isBusy());
    QVERIFY(!m_client->isControlOpen());
}

void TestFtpClientScripted::hostilePassiveReplyIgnored()
{
    QJsonArray steps = transferSteps("RETR", "150 Opening data connection\r\n", "10,1,2,3");
    steps.append(QJsonObject{{"data", "content"}});
    steps.append(QJsonObject{{"dataclose", true}});
    steps.append(send("226 done\r\n"));
    QVERIFY(startServer(steps));
    QVERIFY(login());
    m_client->setHostFileName("f.txt");
    m_client->setLocalFileName(localPath(QStringLiteral("f.txt")));
    QVERIFY2(m_client->RetrieveFile(), qPrintable(m_client->ErrorMessage()));
    QCOMPARE(readFile(localPath(QStringLiteral("f.txt"))), QByteArray("content"));
    QVERIFY(m_server->receivedCommands().contains("DATA-FROM 127.0.0.1"));
    // The address in the reply is not dropped silently: the log names both it and the one used in
    // its place.
    QVERIFY(m_rec->displayed(
        QStringLiteral("! Passive reply names 10.1.2.3; connecting to 127.0.0.1 instead")));
}

void TestFtpClientScripted::passiveFieldOver255FailsAtOnce()
{
    QJsonArray steps = loginSteps();
    steps.append(expect("PASV"));
    // The last field is over 255. Worked out regardless, the port would be 189 * 256 + 1000 =
    // 49384, and the client would try to connect to it.
    steps.append(send("227 Entering Passive Mode (127,0,0,1,189,1000)\r\n"));
    steps.append(expect("PWD"));
    steps.append(send("257 \"/\"\r\n"));
    QVERIFY(startServer(steps));
    QVERIFY(login());
    m_client->setHostFileName("f.txt");
    m_client->setLocalFileName(localPath(QStringLiteral("pasv.txt")));
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!m_client->RetrieveFile());
    // Far below the 10 s time-out, which shows that no connection was tried and waited for.
    QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(m_client->ErrorMessage(),
             QStringLiteral("425 Cannot read the passive address: 227 Entering Passive Mode "
                            "(127,0,0,1,189,1000)"));
    QVERIFY(m_rec->waitDone());
    // Kind 10 is RetrieveFile(). Its error 425 is set by the client, as the server's reply had
    // code 227.
    QCOMPARE(m_rec->done.last(), qMakePair(10, 425));
    QVERIFY(!QFile::exists(localPath(QStringLiteral("pasv.txt"))));
    QVERIFY(m_client->PrintDir()); // nothing else was sent: still in step
}

// The login steps with an answer to FEAT added. Each feature has to be passed as a whole line with
// its leading blank and its CR LF, for example " EPSV\r\n", because the text is put between the
// first and last lines as it is.
static QJsonArray featuresWith(const char *features)
{
    QJsonArray steps{QJsonObject{{"send", "220 ready\r\n"}},    QJsonObject{{"expect", "USER"}},
                     QJsonObject{{"send", "331 password\r\n"}}, QJsonObject{{"expect", "PASS"}},
                     QJsonObject{{"send", "230 in\r\n"}},       QJsonObject{{"expect", "FEAT"}}};
    steps.append(
        QJsonObject{{"send", QString(QStringLiteral("211-Features:\r\n") + QLatin1String(features) +
                                     QStringLiteral("211 End\r\n"))}});
    return steps;
}

// EPSV, listed but refused, is asked once; the session then uses PASV.
void TestFtpClientScripted::extendedPassiveRefusedOncePerSession()
{
    QJsonArray steps = featuresWith(" EPSV\r\n");
    steps.append(expect("EPSV"));
    steps.append(send("502 Not here\r\n"));
    // Both rounds begin with PASV. A second EPSV would not match the script, which is how the test
    // sees that the refusal was remembered.
    for (int i = 0; i < 2; ++i) {
        steps.append(expect("PASV"));
        steps.append(QJsonObject{{"pasv", "127,0,0,1"}});
        steps.append(expect("RETR"));
        steps.append(send("150 Opening data connection\r\n"));
        steps.append(QJsonObject{{"accept", true}});
        steps.append(QJsonObject{{"data", "abc"}});
        steps.append(QJsonObject{{"dataclose", true}});
        steps.append(send("226 done\r\n"));
    }
    QVERIFY(startServer(steps));
    QVERIFY(login());
    m_client->setHostFileName("f.txt");
    m_client->setLocalFileName(localPath(QStringLiteral("epsv.txt")));
    QVERIFY2(m_client->RetrieveFile(), qPrintable(m_client->ErrorMessage()));
    QVERIFY2(m_client->RetrieveFile(), qPrintable(m_client->ErrorMessage()));
    QCOMPARE(readFile(localPath(QStringLiteral("epsv.txt"))), QByteArray("abc"));
    QList<QByteArray> commands = m_server->receivedCommands();
    // Entries that start with "DATA-" are the server's notes on data connections, not commands
    // from the client.
    commands.removeIf([](const QByteArray &c) { return c.startsWith("DATA-"); });
    QCOMPARE(commands.mid(3),
             (QList<QByteArray>{"EPSV", "PASV", "RETR f.txt", "PASV", "RETR f.txt"}));
    QVERIFY(m_server->serverOutput().isEmpty());
}

void TestFtpClientScripted::extendedActiveRefusedFallsBackToPort()
{
    QJsonArray steps = featuresWith(" EPRT\r\n");
    // The 1 stands for IPv4. The text stops before the port, which the client picks when it starts
    // to listen; the PORT step below does the same.
    steps.append(expect("EPRT |1|127.0.0.1|"));
    steps.append(send("500 EPRT what?\r\n"));
    steps.append(expect("PORT 127,0,0,1,"));
    steps.append(send("200 PORT ok\r\n"));
    steps.append(expect("RETR"));
    steps.append(send("150 Opening data connection\r\n"));
    // In active mode the direction is reversed: the server connects to the port the client has
    // named.
    steps.append(QJsonObject{{"dataconnect", true}});
    steps.append(QJsonObject{{"data", "active"}});
    steps.append(QJsonObject{{"dataclose", true}});
    steps.append(send("226 done\r\n"));
    // The second transfer has to begin with PORT, as the refused EPRT is not tried again. It ends
    // with 550, so the second RetrieveFile() must fail.
    steps.append(expect("PORT"));
    steps.append(send("200 PORT ok\r\n"));
    steps.append(expect("RETR"));
    steps.append(send("550 gone\r\n"));
    QVERIFY(startServer(steps));
    QVERIFY(login());
    m_client->SetPassive(false);
    m_client->setHostFileName("f.txt");
    m_client->setLocalFileName(localPath(QStringLiteral("eprt.txt")));
    QVERIFY2(m_client->RetrieveFile(), qPrintable(m_client->ErrorMessage()));
    QCOMPARE(readFile(localPath(QStringLiteral("eprt.txt"))), QByteArray("active"));
    QVERIFY(!m_client->RetrieveFile());
    QVERIFY(m_server->receivedCommands().contains("DATA-TO 127.0.0.1"));
    QVERIFY2(m_server->serverOutput().isEmpty(), m_server->serverOutput().constData());
}

void TestFtpClientScripted::overLongReplyLineSplitOverReads_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("split");
    QTest::addColumn<bool>("accepted");
    // The last two values lie at the limit. For an accepted line of 65,536 bytes, a split at 65536
    // comes before the CR and one at 65537 between CR and LF. For a refused line of 65,537 bytes,
    // the second split leaves the whole text in the first read and the CR LF in the next.
    for (const int split : {1000, 65536, 65537}) {
        QTest::addRow("64 KiB, split at %d", split) << 64 * 1024 << split << true;
        QTest::addRow("64 KiB + 1, split at %d", split) << 64 * 1024 + 1 << split << false;
    }
}

// The line arrives in two reads with a pause between them; the result is the
// same wherever the split falls.
void TestFtpClientScripted::overLongReplyLineSplitOverReads()
{
    QFETCH(int, length);
    QFETCH(int, split);
    QFETCH(bool, accepted);
    // The opening text up to the blank after the path has 8 characters, so length - 8 further ones
    // give the wanted length without the CR LF.
    const QString line = QStringLiteral("257 \"/\" ") + QString(length - 8, QLatin1Char('x')) +
                         QStringLiteral("\r\n");
    QJsonArray steps = loginSteps();
    steps.append(expect("PWD"));
    steps.append(
        QJsonObject{{"send", QJsonArray{line.left(split), line.mid(split)}}, {"gap", 0.2}});
    // A refused line does not answer PWD. The client goes on waiting, so the script has to send
    // another 257 for PrintDir() to succeed.
    if (!accepted)
        steps.append(send("257 \"/home\" after the long line\r\n"));
    steps.append(expect("NOOP"));
    steps.append(send("200 ok\r\n"));
    QVERIFY(startServer(steps));
    QVERIFY(login());
    QVERIFY(m_client->PrintDir());
    QCOMPARE(m_rec->displayed(QStringLiteral("< 257 \"/home\" after the long line")), !accepted);
    // The start of the line is logged in both cases, so a refused line still leaves a trace.
    QCOMPARE(m_rec->displayedStart(QStringLiteral("< 257 \"/\" xxx")), true);
    m_client->setLocalFileName(QStringLiteral("NOOP"));
    QVERIFY(m_client->SendCommand());
}

// The limit of a multi-line reply hit in a read that also holds the end of
// that reply and the next reply: the next one is answered.
void TestFtpClientScripted::replyAfterMultiLineLimitKept()
{
    QString runaway;
    // 10,005 lines are just over the limit of 10,000, so only a few lines are left to skip before
    // the final one.
    for (int i = 0; i < 10005; ++i)
        runaway += QStringLiteral("250-line\r\n");
    runaway += QStringLiteral("250 End\r\n257 \"/kept\"\r\n");
    QJsonArray steps = loginSteps();
    steps.append(expect("PWD"));
    steps.append(send(runaway));
    QVERIFY(startServer(steps));
    QVERIFY(login());
    // The refused reply has code 250 but must not count as the answer. If the rest of the read
    // were dropped with it, the 257 would be lost and this call would time out.
    QVERIFY(m_client->PrintDir());
    QVERIFY(m_rec->displayed(QStringLiteral("< 257 \"/kept\"")));
}

// The server announces 1,000 bytes and sends 500: the download fails and
// the local file that was there stays as it was.
void TestFtpClientScripted::shortDownloadKeepsLocalFile()
{
    // The client takes the expected size from the "(1000 bytes)" in this reply.
    QJsonArray steps = transferSteps(
        "RETR", "150 Opening BINARY mode data connection for f.bin (1000 bytes).\r\n");
    steps.append(QJsonObject{{"data", QString(500, QLatin1Char('x'))}});
    steps.append(QJsonObject{{"dataclose", true}});
    steps.append(send("226 Transfer complete.\r\n"));
    QVERIFY(startServer(steps));
    QVERIFY(login());
    const QString local = localPath(QStringLiteral("short.bin"));
    {
        QFile f(local);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("the good copy");
    }
    m_client->setHostFileName("f.bin");
    m_client->setLocalFileName(local);
    QVERIFY(!m_client->RetrieveFile());
    // The server ends with 226, so the failure comes from comparing the sizes: 500 received
    // against 1,000 announced.
    QCOMPARE(m_client->ErrorMessage(),
             QStringLiteral("426 The download has 500 bytes, the server's file 1000; the local "
                            "file was not replaced."));
    QCOMPARE(readFile(local), QByteArray("the good copy"));
    // The data goes to a file with .part added to its name, so the old copy is not touched before
    // the download is known to be complete. After a failure that file must be gone as well.
    QVERIFY(!QFile::exists(local + QStringLiteral(".part")));
    QVERIFY(m_rec->waitDone());
    QCOMPARE(m_rec->done.last(), qMakePair(10, 426));
}

// More than twice the announced size stops the download at once.
void TestFtpClientScripted::endlessDownloadStops()
{
    QJsonArray steps =
        transferSteps("RETR", "150 Opening BINARY mode data connection for f.bin (100 bytes).\r\n");
    // The stop comes above 2 * 100 = 200 bytes, and 250 are sent. A difference in size alone would
    // be noticed only at the end of the transfer.
    steps.append(QJsonObject{{"data", QString(250, QLatin1Char('x'))}});
    // As a server does once its data connection is gone.
    steps.append(QJsonObject{{"sleep", 0.5}});
    steps.append(send("426 Connection closed; transfer aborted.\r\n"));
    QVERIFY(startServer(steps));
    QVERIFY(login());
    const QString local = localPath(QStringLiteral("endless.bin"));
    m_client->setHostFileName("f.bin");
    m_client->setLocalFileName(local);
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!m_client->RetrieveFile());
    // Shows that the client neither waits for more data nor runs into the 10 s time-out after it
    // has stopped.
    QVERIFY2(clock.elapsed() < 3000, qPrintable(QString::number(clock.elapsed())));
    QVERIFY2(m_client->ErrorMessage().startsWith(QStringLiteral("552 The server sent more than "
                                                                "twice the 100 bytes")),
             qPrintable(m_client->ErrorMessage()));
    QVERIFY(!QFile::exists(local));
    QVERIFY(!QFile::exists(local + QStringLiteral(".part")));
}

void TestFtpClientScripted::listingPast512MiBStops()
{
    QJsonArray steps = transferSteps("LIST", "150 Here comes the directory listing.\r\n");
    // 600 MiB are 629,145,600 bytes, well over the limit of 536,870,912, so the client has to stop
    // while the server is still sending.
    steps.append(QJsonObject{{"datafill", 600 * 1024 * 1024}});
    steps.append(send("426 Connection closed; transfer aborted.\r\n"));
    QVERIFY(startServer(steps));
    QVERIFY(login());
    // On a RAM disk where there is one: the listing is written as it comes.
    QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists()
                          ? QStringLiteral("/dev/shm/hb-listing-XXXXXX")
                          : QDir::tempPath() + QStringLiteral("/hb-listing-XXXXXX"));
    QVERIFY(dir.isValid());
    // Moving this much data can take a while on a slow machine, so the time-out is raised.
    m_client->setTimeout(30);
    m_client->setHostFileName(QByteArray());
    m_client->setLocalFileName(dir.filePath(QStringLiteral("big.lst")));
    QVERIFY(!m_client->ListDir());
    QCOMPARE(m_client->ErrorMessage(),
             QStringLiteral("552 The listing is larger than 512 MiB; reading it stopped."));
    // What was written before the stop may stay on disk, but no more than the limit. A file that
    // does not exist has size 0 and passes too.
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("big.lst"))).size() <= 512 * 1024 * 1024);
    // The server's last note is about a data connection cut off, so the client closed it and did
    // not read the rest unseen.
    QVERIFY(m_server->receivedCommands().last().startsWith("DATA-CUT"));
}

void TestFtpClientScripted::asciiCrLfSplitAcrossReads()
{
    QJsonArray steps = transferSteps("RETR", "150 Opening data connection\r\n");
    steps.append(
        QJsonObject{{"data", QJsonArray{"abc\r", "\ndef\r", "\n\r", "x\r"}}, {"gap", 0.2}});
    steps.append(QJsonObject{{"dataclose", true}});
    steps.append(send("226 done\r\n"));
    QVERIFY(startServer(steps));
    QVERIFY(login());
    m_client->setBinary(false);
    m_client->setHostFileName("f.txt");
    m_client->setLocalFileName(localPath(QStringLiteral("f.txt")));
    QVERIFY2(m_client->RetrieveFile(), qPrintable(m_client->ErrorMessage()));
    // The pieces break both CR LF pairs apart, and each pair must still become one LF. The CR
    // before "x" and the one at the very end have no LF after them and are kept.
    QCOMPARE(readFile(localPath(QStringLiteral("f.txt"))), QByteArray("abc\ndef\n\rx\r"));
}

// The final reply may come before the data connection has closed.
void TestFtpClientScripted::transferEndsInEitherOrder()
{
    QJsonArray steps = transferSteps("RETR", "150 Opening data connection\r\n");
    steps.append(QJsonObject{{"data", "first"}});
    steps.append(send("226 done early\r\n"));
    // The reply is in while the data is not. A client that finished at the 226 would save "first"
    // only; it has to wait for the data connection to close as well.
    steps.append(QJsonObject{{"sleep", 0.3}});
    steps.append(QJsonObject{{"data", " second"}});
    steps.append(QJsonObject{{"dataclose", true}});
    QVERIFY(startServer(steps));
    QVERIFY(login());
    m_client->setHostFileName("f.txt");
    m_client->setLocalFileName(localPath(QStringLiteral("f.txt")));
    QVERIFY2(m_client->RetrieveFile(), qPrintable(m_client->ErrorMessage()));
    QCOMPARE(readFile(localPath(QStringLiteral("f.txt"))), QByteArray("first second"));
}

// A transfer followed by another asks for the next data connection as soon
// as the server has confirmed it. A request of another kind waits for that
// reply before its own command goes out; a transfer takes the reply over,
// whether it came before the request or after.
void TestFtpClientScripted::passiveCommandSentAhead()
{
    QJsonArray steps = loginSteps();
    // Adds one download from RETR to the final reply. The PASV step is left out, because its place
    // in the script is what differs between the three files.
    const auto file = [&steps](const char *text) {
        steps.append(expect("RETR"));
        steps.append(send("150 Opening data connection\r\n"));
        steps.append(QJsonObject{{"accept", true}});
        steps.append(QJsonObject{{"data", text}});
        steps.append(QJsonObject{{"dataclose", true}});
        steps.append(send("226 done\r\n"));
    };
    steps.append(expect("PASV"));
    steps.append(QJsonObject{{"pasv", "127,0,0,1"}});
    file("one");
    steps.append(expect("PASV")); // ahead; CWD is asked meanwhile and must wait
    // Nothing may arrive for 0.4 s. This is where a CWD sent before the reply to PASV would be
    // noticed.
    steps.append(QJsonObject{{"quiet", 0.4}});
    steps.append(QJsonObject{{"pasv", "127,0,0,1"}});
    steps.append(expect("CWD sub"));
    steps.append(send("250 ok\r\n"));
    // The connection asked for ahead is not kept across the CWD, so the second file needs a new
    // PASV.
    steps.append(expect("PASV"));
    steps.append(QJsonObject{{"pasv", "127,0,0,1"}});
    file("two");
    steps.append(expect("PASV")); // ahead, answered before the next request
    steps.append(QJsonObject{{"pasv", "127,0,0,1"}});
    file("three");
    QVERIFY(startServer(steps));
    QVERIFY(login());

    m_client->setHostFileName("1.txt");
    m_client->setLocalFileName(localPath(QStringLiteral("1.txt")));
    // The setting holds for one transfer. It is made again for the second file and not for the
    // third, after which no further PASV is expected.
    m_client->setTransferFollows(true);
    QVERIFY2(m_client->RetrieveFile(), qPrintable(m_client->ErrorMessage()));
    m_client->setHostDirName("sub");
    QVERIFY2(m_client->ChangeDir(), qPrintable(m_client->ErrorMessage()));

    m_client->setHostFileName("2.txt");
    m_client->setLocalFileName(localPath(QStringLiteral("2.txt")));
    m_client->setTransferFollows(true);
    QVERIFY2(m_client->RetrieveFile(), qPrintable(m_client->ErrorMessage()));
    // The reply to the ahead PASV is in before the next request starts.
    QTRY_VERIFY(m_rec->display.constLast().startsWith(QLatin1String("< 227")));
    // The reply to PASV is already in, so this transfer must start with RETR and use the port from
    // that reply. A new PASV would not match the script.
    m_client->setHostFileName("3.txt");
    m_client->setLocalFileName(localPath(QStringLiteral("3.txt")));
    QVERIFY2(m_client->RetrieveFile(), qPrintable(m_client->ErrorMessage()));

    QCOMPARE(readFile(localPath(QStringLiteral("1.txt"))), QByteArray("one"));
    QCOMPARE(readFile(localPath(QStringLiteral("2.txt"))), QByteArray("two"));
    QCOMPARE(readFile(localPath(QStringLiteral("3.txt"))), QByteArray("three"));
    QList<QByteArray> commands = m_server->receivedCommands();
    commands.removeIf([](const QByteArray &c) { return c.startsWith("DATA-"); });
    QCOMPARE(commands.mid(3), (QList<QByteArray>{"PASV", "RETR 1.txt", "PASV", "CWD sub", "PASV",
                                                 "RETR 2.txt", "PASV", "RETR 3.txt"}));
    QVERIFY2(m_server->serverOutput().isEmpty(), m_server->serverOutput().constData());
    // The log shows each command once, the ahead one after the reply it follows.
    const int confirmed = m_rec->display.indexOf(QStringLiteral("< 226 done"));
    // One log line lies between the 226 and the PASV sent ahead, hence + 2.
    QCOMPARE(m_rec->display.at(confirmed + 2), QStringLiteral("> PASV"));
    // Four in all: one asked for by each of the first two files and one sent ahead after each of
    // them.
    QCOMPARE(m_rec->display.filter(QStringLiteral("> PASV")).size(), 4);
}

void TestFtpClientScripted::abortSessionDuringTransfer()
{
    QJsonArray steps = transferSteps("RETR", "150 Opening data connection\r\n");
    steps.append(QJsonObject{{"data", "part one"}});
    steps.append(QJsonObject{{"sleep", 5}});
    QVERIFY(startServer(steps));
    QVERIFY(login());
    m_client->setHostFileName("f.txt");
    m_client->setLocalFileName(localPath(QStringLiteral("f.txt")));
    // AbortSession() is called from within RetrieveFile(), which is still waiting further up the
    // stack. It may run once for each progress signal and again in cleanup(), so repeated calls
    // must do no harm.
    connect(m_client.get(), &TFtpClient::OnProgress, this,
            [this](qint64) { m_client->AbortSession(); });
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!m_client->RetrieveFile());
    // The server stays silent for 5 s after its data, so an end within 3 s comes from the abort.
    QVERIFY(clock.elapsed() < 3000);
    QCOMPARE(m_client->ErrorMessage(), QStringLiteral("426 Operation aborted."));
    QVERIFY(!m_client->isControlOpen());
    QVERIFY(m_rec->waitDone());
    // The abort must report the transfer once, not a second time when the connections close.
    QCOMPARE(m_rec->done, (QList<QPair<int, int>>{{10, 426}}));
}

void TestFtpClientScripted::serverClosesConnection()
{
    QJsonArray steps = loginSteps();
    steps.append(expect("PWD"));
    // The server closes the connection where the reply to PWD is due.
    steps.append(QJsonObject{{"close", true}});
    QVERIFY(startServer(steps));
    QVERIFY(login());
    QVERIFY(!m_client->PrintDir());
    // Only the code is compared, as the test makes no demand on the rest of the text.
    QVERIFY(m_client->ErrorMessage().startsWith(QStringLiteral("426 ")));
    QVERIFY(!m_client->isControlOpen());
    QVERIFY(m_rec->waitDone());
    QCOMPARE(m_rec->done, (QList<QPair<int, int>>{{32, 426}}));
}

void TestFtpClientScripted::applicationEndingEndsBlockingCall()
{
    QJsonArray steps = loginSteps();
    steps.append(expect("PWD"));
    steps.append(QJsonObject{{"sleep", 5}});
    QVERIFY(startServer(steps));
    QVERIFY(login());
    // The timer fires while PrintDir() is waiting, since that wait runs an event loop. Set before
    // login(), it could end the connecting instead.
    QTimer::singleShot(200, qApp, [] { QCoreApplication::exit(0); });
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!m_client->PrintDir());
    // The server would stay silent for 5 s and the time-out is 10 s, so an end within 3 s comes
    // from the application's exit.
    QVERIFY(clock.elapsed() < 3000);
    QCOMPARE(m_client->ErrorMessage(), QStringLiteral("426 Operation aborted."));
    QVERIFY(!m_client->isControlOpen());
    // With the connection closed and the application ending, a further call has to return false
    // and must not hang.
    QVERIFY(!m_client->PrintDir());
}

HB_TEST_MAIN(TestFtpClientScripted, QCoreApplication)
#include "tst_ftpclient_scripted.moc"
