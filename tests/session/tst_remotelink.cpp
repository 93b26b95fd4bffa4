/*
 * Checks how remote addresses are read, shown and turned into connection targets, without
 * contacting a server. Two tests are driven by tables: Qt Test calls the function ending in _data
 * first, then runs its partner once for each row, with the columns matched by name. One table goes
 * through ParseRemoteLink and displayText(), the other through ReadHostTarget, which also takes a
 * plain host. The remaining tests cover passwords and the protocol name and port helpers.
 */
#include "ftp/hostfield.h"
#include "session/remotelink.h"
#include "testenvironment.h"

#include <QTest>

// Lets the enum be stored in a QVariant, which is how Qt Test keeps the values of a table column.
Q_DECLARE_METATYPE(RemoteProtocol)

// The addresses of the three schemes, read as the command line, a browser
// and the host field hand them over.
class TestRemoteLink : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void parse_data();
    void parse();
    void passwordNeverShown();
    void hostTarget_data();
    void hostTarget();
    void protocolNames();
};

// Values in a row are matched to the columns by position, and their types must agree. A bare
// string literal is stored as a QString, so the byte columns need an explicit QByteArray even when
// empty.
void TestRemoteLink::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<RemoteProtocol>("protocol");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QByteArray>("folder");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("shown"); // displayText(); empty: the text itself
    const auto sftp = RemoteProtocol::Sftp;
    const auto ftp = RemoteProtocol::Ftp;
    QTest::newRow("sftp file, absolute")
        << "sftp://bob@example.org/var/www/index.html" << true << sftp << "example.org" << 22
        << "bob" << QByteArray("/var/www") << QByteArray("index.html") << "";
    QTest::newRow("sftp port") << "sftp://bob@127.0.0.1:2222/x.txt" << true << sftp << "127.0.0.1"
                               << 2222 << "bob" << QByteArray("/") << QByteArray("x.txt") << "";
    // With no path the folder is the root "/", and the shown text gains the slash. Compare "sftp
    // home itself" below, where the folder is empty: an empty folder stands for the login folder,
    // "/" for the top of the server.
    QTest::newRow("sftp no user, no path") << "sftp://h" << true << sftp << "h" << 22 << ""
                                           << QByteArray("/") << QByteArray() << "sftp://h/";
    // The "~" is dropped and what follows stays without a leading slash, so "/~/www/a.php" gives
    // folder "www", relative to the home folder.
    QTest::newRow("sftp home folder") << "sftp://h/~/www/a.php" << true << sftp << "h" << 22 << ""
                                      << QByteArray("www") << QByteArray("a.php") << "";
    QTest::newRow("sftp home itself")
        << "sftp://h/~/" << true << sftp << "h" << 22 << "" << QByteArray() << QByteArray() << "";
    QTest::newRow("sftp folder") << "sftp://h/etc/" << true << sftp << "h" << 22 << ""
                                 << QByteArray("/etc") << QByteArray() << "";
    // The expected name is split into two literals because "e" is a hex digit: written in one
    // piece, \x9f would swallow it. The shown text has the path decoded, but the user keeps %40,
    // since a bare "@" would look like the end of the user part.
    QTest::newRow("sftp escapes") << "sftp://me%40home@h/my%20dir/Gr%C3%BC%C3%9Fe.html" << true
                                  << sftp << "h" << 22 << "me@home" << QByteArray("/my dir")
                                  << QByteArray("Gr\xc3\xbc\xc3\x9f"
                                                "e.html")
                                  << "sftp://me%40home@h/my dir/Grüße.html";
    // SFTP names are bytes: a Latin-1 name on the server is reachable.
    QTest::newRow("sftp bytes not UTF-8")
        << "sftp://h/srv/caf%E9.txt" << true << sftp << "h" << 22 << "" << QByteArray("/srv")
        << QByteArray("caf\xe9.txt") << "";
    // The scheme is matched without regard to case, and a port equal to the protocol's default is
    // left out of the shown text.
    QTest::newRow("sftp in capitals") << "SFTP://h:22/x" << true << sftp << "h" << 22 << ""
                                      << QByteArray("/") << QByteArray("x") << "sftp://h/x";
    // The same form of path that is absolute for sftp is relative for ftp: "/www/x.html" gives
    // folder "www", not "/www".
    QTest::newRow("ftp still relative") << "ftp://bob@h/www/x.html" << true << ftp << "h" << 21
                                        << "bob" << QByteArray("www") << QByteArray("x.html") << "";
    // ftps shares the Ftp protocol value and differs here in its port, 990 instead of 21.
    QTest::newRow("ftps port") << "ftps://h/x" << true << ftp << "h" << 990 << "" << QByteArray()
                               << QByteArray("x") << "";
    // From here on the rows must be refused. Their remaining columns are only fillers, as parse()
    // returns before comparing them.
    QTest::newRow("sftp CR LF in the path") << "sftp://h/x%0D%0Ay" << false << sftp << "" << 0 << ""
                                            << QByteArray() << QByteArray() << "";
    QTest::newRow("sftp NUL in the path")
        << "sftp://h/x%00y" << false << sftp << "" << 0 << "" << QByteArray() << QByteArray() << "";
    QTest::newRow("sftp LF in the user") << "sftp://a%0Ab@h/x" << false << sftp << "" << 0 << ""
                                         << QByteArray() << QByteArray() << "";
    QTest::newRow("sftp no host") << "sftp:///x" << false << sftp << "" << 0 << "" << QByteArray()
                                  << QByteArray() << "";
    // One above 65535, the largest port that fits in 16 bits; wrapped around it would become 0.
    QTest::newRow("sftp port out of range") << "sftp://h:65536/x" << false << sftp << "" << 0 << ""
                                            << QByteArray() << QByteArray() << "";
    QTest::newRow("sftp port not a number")
        << "sftp://h:ssh/x" << false << sftp << "" << 0 << "" << QByteArray() << QByteArray() << "";
    QTest::newRow("scp") << "scp://h/x" << false << sftp << "" << 0 << "" << QByteArray()
                         << QByteArray() << "";
}

void TestRemoteLink::parse()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(QString, shown);
    RemoteLink link;
    QString error;
    QCOMPARE(ParseRemoteLink(text, link, error), ok);
    // A message must be present exactly when parsing fails, so a success may not leave one behind.
    QCOMPARE(error.isEmpty(), ok);
    if (!ok) {
        // A refused address must not leave a host behind that a caller could connect to.
        QVERIFY(link.host.isEmpty());
        return;
    }
    QTEST(link.protocol, "protocol");
    QTEST(link.host, "host");
    QTEST(int(link.port), "port");
    QTEST(link.user, "user");
    QTEST(link.rawFolder, "folder");
    QTEST(link.rawFileName, "file");
    QVERIFY(!link.hasPassword);
    QCOMPARE(link.displayText(), shown.isEmpty() ? text : shown);
    // Rows with their own shown text stop here, so the round trip below runs just for those whose
    // text is shown unchanged.
    if (!shown.isEmpty())
        return;
    // What is shown reads back as the same place.
    RemoteLink again;
    QVERIFY(ParseRemoteLink(link.displayText(), again, error));
    QCOMPARE(again.rawFolder, link.rawFolder);
    QCOMPARE(again.rawFileName, link.rawFileName);
    QCOMPARE(again.port, link.port);
}

void TestRemoteLink::passwordNeverShown()
{
    RemoteLink link;
    QString error;
    // The escaped colon belongs to the password: "s%3Acret" is split off at the first plain colon
    // and then decoded to "s:cret".
    QVERIFY(ParseRemoteLink("sftp://bob:s%3Acret@h:2222/d/f.txt", link, error));
    QVERIFY(link.hasPassword);
    QCOMPARE(link.password, QString("s:cret"));
    QCOMPARE(link.displayText(), QString("sftp://bob@h:2222/d/f.txt"));
    // Both failures, a missing host and an unsupported scheme, come with a password in the input,
    // which the message must not quote back.
    QVERIFY(!ParseRemoteLink("sftp://bob:topsecret@/f.txt", link, error));
    QVERIFY(!error.contains("topsecret"));
    QVERIFY(!ParseRemoteLink("gopher://bob:topsecret@h/f.txt", link, error));
    QVERIFY(!error.contains("topsecret"));
}

void TestRemoteLink::hostTarget_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<bool>("isAddress");
    QTest::addColumn<RemoteProtocol>("protocol");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QByteArray>("path");
    const auto sftp = RemoteProtocol::Sftp;
    const auto ftp = RemoteProtocol::Ftp;
    // Port 0 means that the text named none, unlike an address, where the scheme's default is
    // filled in.
    QTest::newRow("plain host") << "example.org" << true << false << ftp << "example.org" << 0 << ""
                                << QByteArray();
    // The blanks around the text are ignored, as may come with a pasted host.
    QTest::newRow("plain host and port") << " example.org:2121 " << true << false << ftp
                                         << "example.org" << 2121 << "" << QByteArray();
    QTest::newRow("sftp host") << "sftp://example.org" << true << true << sftp << "example.org"
                               << 22 << "" << QByteArray("/");
    // The brackets around an IPv6 address are removed from the host. The path stays in one piece
    // with its final slash, where ParseRemoteLink splits it into folder and file.
    QTest::newRow("sftp everything") << "sftp://bob@[::1]:2222/var/www/" << true << true << sftp
                                     << "::1" << 2222 << "bob" << QByteArray("/var/www/");
    QTest::newRow("sftp home") << "sftp://h/~/www/x.php" << true << true << sftp << "h" << 22 << ""
                               << QByteArray("www/x.php");
    QTest::newRow("ftp address") << "ftp://bob@h/pub" << true << true << ftp << "h" << 21 << "bob"
                                 << QByteArray("pub");
    QTest::newRow("sftp bad") << "sftp://h/a%0Ab" << false << true << sftp << "" << 0 << ""
                              << QByteArray();
    QTest::newRow("user without scheme")
        << "bob@h" << false << false << ftp << "" << 0 << "" << QByteArray();
}

void TestRemoteLink::hostTarget()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    const HostTarget target = ReadHostTarget(text);
    QCOMPARE(target.valid, valid);
    // As with parsing, an error text goes with an invalid target and with no other; the row's
    // other columns are then not compared.
    QCOMPARE(target.error.isEmpty(), valid);
    if (!valid)
        return;
    QTEST(target.isAddress, "isAddress");
    QTEST(target.protocol, "protocol");
    QTEST(target.host, "host");
    QTEST(int(target.port), "port");
    QTEST(target.user, "user");
    QTEST(target.path, "path");
}

void TestRemoteLink::protocolNames()
{
    QCOMPARE(RemoteProtocolName(RemoteProtocol::Sftp), QString("SFTP"));
    QCOMPARE(RemoteProtocolName(RemoteProtocol::Ftp), QString("FTP"));
    QCOMPARE(RemoteProtocolFromName("SFTP"), RemoteProtocol::Sftp);
    QCOMPARE(RemoteProtocolFromName("sftp"), RemoteProtocol::Sftp);
    // An empty or unknown name falls back to Ftp instead of failing, so a caller cannot tell "SCP"
    // from "FTP" by the result.
    QCOMPARE(RemoteProtocolFromName(""), RemoteProtocol::Ftp);
    QCOMPARE(RemoteProtocolFromName("SCP"), RemoteProtocol::Ftp);
    QCOMPARE(DefaultRemotePort(RemoteProtocol::Sftp), quint16(22));
    QCOMPARE(DefaultRemotePort(RemoteProtocol::Ftp), quint16(21));
    QCOMPARE(DefaultRemotePort(RemoteProtocol::Ftp, true), quint16(990));
}

// The .moc include that follows is needed because the Q_OBJECT class is defined in a .cpp: it
// brings in the generated meta-object code, through which Qt Test finds the slots.
HB_TEST_MAIN(TestRemoteLink, QCoreApplication)
#include "tst_remotelink.moc"
