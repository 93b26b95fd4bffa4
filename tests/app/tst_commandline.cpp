/*
 * Tests how FTP links and the program's command line are parsed, without opening a window or a
 * connection. The link tests check the decoded parts, the refusals and that passwords stay out of
 * visible text. The command line tests pass false as second argument for the early pass, which
 * only looks for version and help, and true for the full one, which sorts arguments and reports
 * unknown options.
 */
#include "app/commandline.h"
#include "ftp/ftplink.h"
#include "testenvironment.h"

#include <QDir>
#include <QTest>

// Qt Test finds the tests as private slots through the meta-object, so a new test has to be
// declared among them. Q_OBJECT in a .cpp file also needs the .moc include at the end.
class TestCommandLine : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Rows for parseLink(), which runs once for each. In rows with ok false the remaining columns
    // are mere fillers that are not compared.
    void parseLink_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QByteArray>("folder");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("secure");
        QTest::newRow("file in a folder")
            << "ftp://bob@example.org/www/index.html" << true << "example.org" << 21 << "bob"
            << QByteArray("www") << QByteArray("index.html") << false;
        QTest::newRow("port and no user")
            << "ftp://127.0.0.1:2121/a.txt" << true << "127.0.0.1" << 2121 << "" << QByteArray()
            << QByteArray("a.txt") << false;
        // Escapes are decoded to bytes, here the UTF-8 form of the name. The literal is split
        // before "e.html" because a hex escape takes in every hex digit that follows, and e is
        // one.
        QTest::newRow("escaped space and UTF-8") << "ftp://h/my%20dir/Gr%C3%BC%C3%9Fe.html" << true
                                                 << "h" << 21 << "" << QByteArray("my dir")
                                                 << QByteArray("Gr\xc3\xbc\xc3\x9f"
                                                               "e.html")
                                                 << false;
        // The slash after the host only separates, so "/www" gives the folder "www". An escaped
        // slash belongs to the path itself and makes it absolute: "/var/www".
        QTest::newRow("absolute through %2F")
            << "ftp://h/%2Fvar/www/x.php" << true << "h" << 21 << "" << QByteArray("/var/www")
            << QByteArray("x.php") << false;
        // With nothing between the escaped slash and the file name, the folder is the root, not
        // empty.
        QTest::newRow("root file through %2F") << "ftp://h/%2Fx.php" << true << "h" << 21 << ""
                                               << QByteArray("/") << QByteArray("x.php") << false;
        // A trailing slash means there is no file name; without it "pub" would be taken as the
        // file, like "x" in the rows below.
        QTest::newRow("folder only") << "ftp://h/pub/" << true << "h" << 21 << ""
                                     << QByteArray("pub") << QByteArray() << false;
        // ftps brings its own default port, 990 instead of 21, and sets secure.
        QTest::newRow("ftps default port")
            << "ftps://alice@h/x.css" << true << "h" << 990 << "alice" << QByteArray()
            << QByteArray("x.css") << true;
        // The escaped @ belongs to the user name; only the plain one ends it.
        QTest::newRow("escaped user") << "ftp://me%40home@h/x" << true << "h" << 21 << "me@home"
                                      << QByteArray() << QByteArray("x") << false;
        QTest::newRow("scheme in capitals")
            << "FTP://h/x" << true << "h" << 21 << "" << QByteArray() << QByteArray("x") << false;
        // FTP commands end with CR LF, so a decoded line break in a path could start a second
        // command, here a DELE. The whole link is refused rather than trimmed.
        QTest::newRow("CR LF in the path") << "ftp://h/x%0D%0ADELE%20y" << false << "" << 0 << ""
                                           << QByteArray() << QByteArray() << false;
        QTest::newRow("LF in the user")
            << "ftp://a%0Ab@h/x" << false << "" << 0 << "" << QByteArray() << QByteArray() << false;
        QTest::newRow("NUL in the path")
            << "ftp://h/x%00y" << false << "" << 0 << "" << QByteArray() << QByteArray() << false;
        // %E9 is é in Latin-1, but as a byte followed by "." it is not valid UTF-8.
        QTest::newRow("not UTF-8") << "ftp://h/caf%E9.html" << false << "" << 0 << ""
                                   << QByteArray() << QByteArray() << false;
        QTest::newRow("http") << "http://h/x.html" << false << "" << 0 << "" << QByteArray()
                              << QByteArray() << false;
        QTest::newRow("sftp") << "sftp://h/x.html" << false << "" << 0 << "" << QByteArray()
                              << QByteArray() << false;
        QTest::newRow("no host") << "ftp:///x.html" << false << "" << 0 << "" << QByteArray()
                                 << QByteArray() << false;
        // Ports end at 65535, so 70000 has to be refused and not cut down to 16 bits.
        QTest::newRow("port out of range")
            << "ftp://h:70000/x" << false << "" << 0 << "" << QByteArray() << QByteArray() << false;
    }
    void parseLink()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        FtpLink link;
        QString error;
        QCOMPARE(ParseFtpLink(text, link, error), ok);
        // There is a message exactly when parsing failed.
        QCOMPARE(error.isEmpty(), ok);
        if (!ok)
            return;
        QTEST(link.host, "host");
        QTEST(int(link.port), "port");
        QTEST(link.user, "user");
        QTEST(link.rawFolder, "folder");
        QTEST(link.rawFileName, "file");
        QTEST(link.secure, "secure");
        // The raw bytes and the text must name the same thing; this can be asked of every accepted
        // row because names that are not UTF-8 are refused.
        QCOMPARE(link.folder.toUtf8(), link.rawFolder);
        QCOMPARE(link.fileName.toUtf8(), link.rawFileName);
        QVERIFY(!link.hasPassword);
    }

    void passwordIsKeptButNeverShown()
    {
        FtpLink link;
        QString error;
        QVERIFY(ParseFtpLink("ftp://bob:s%3Acret@h:2121/d/f.txt", link, error));
        QVERIFY(link.hasPassword);
        QCOMPARE(link.password, QString("s:cret"));
        // Searching for "cret" catches the password in both forms, "s:cret" and "s%3Acret".
        QVERIFY(!link.displayText().contains("cret"));
        QCOMPARE(link.displayText(), QString("ftp://bob@h:2121/d/f.txt"));
        // A bad address with a password is not echoed in its message.
        QVERIFY(!ParseFtpLink("ftp://bob:topsecret@/f.txt", link, error));
        QVERIFY(!error.contains("topsecret"));
        // Here the scheme is at fault, whereas the link before lacks a host; both refusals must
        // keep the password out of the message.
        QVERIFY(!ParseFtpLink("http://bob:topsecret@h/f.txt", link, error));
        QVERIFY(!error.contains("topsecret"));
    }

    // The early pass has to step over Qt's own options together with their values, such as
    // "-platform xcb". "-reverse" contains a v and would ask for the version if it were read as a
    // run of short options.
    void versionAndHelpNeedNoApplication()
    {
        const CommandLine version = ParseCommandLine({"harbelune", "--version"}, false);
        QCOMPARE(version.action, CommandLine::Action::ShowVersion);
        QVERIFY(version.output.startsWith("Harbelune "));
        QCOMPARE(ParseCommandLine({"harbelune", "-v"}, false).action,
                 CommandLine::Action::ShowVersion);
        const CommandLine help =
            ParseCommandLine({"harbelune", "-platform", "xcb", "--help"}, false);
        QCOMPARE(help.action, CommandLine::Action::ShowHelp);
        QVERIFY(help.output.contains("ftp://"));
        // Qt's word options are not taken for a run of short ones.
        QCOMPARE(
            ParseCommandLine({"harbelune", "-reverse", "-qwindowgeometry", "1x1"}, false).action,
            CommandLine::Action::Run);
        // Without either, the first pass decides nothing.
        QCOMPARE(ParseCommandLine({"harbelune", "-platform", "xcb", "a.txt"}, false).action,
                 CommandLine::Action::Run);
    }

    void argumentsSortIntoFilesLinksAndProblems()
    {
        // One argument of each kind: relative and absolute paths, a file URL with an escape, two
        // link types, an unsupported scheme, and a name that starts with a dash.
        const CommandLine line =
            ParseCommandLine({"harbelune", "a.html", "/tmp/b.php", "file:///tmp/c%20d.txt",
                              "ftp://bob@127.0.0.1/x.html", "gopher://h/x",
                              "sftp://alice@127.0.0.1:2222/~/y.php", "--", "-odd.txt"},
                             true);
        QCOMPARE(line.action, CommandLine::Action::Run);
        // Relative names become absolute against the current folder. After "--" nothing is an
        // option any more, so "-odd.txt" counts as a file.
        QCOMPARE(line.files,
                 QStringList({QDir::current().absoluteFilePath("a.html"), "/tmp/b.php",
                              "/tmp/c d.txt", QDir::current().absoluteFilePath("-odd.txt")}));
        QCOMPARE(line.links.size(), 1);
        QCOMPARE(line.links.first().rawFileName, QByteArray("x.html"));
        // sftp links go into a list of their own, although parseLink() expects the FTP parser to
        // refuse them.
        QCOMPARE(line.sftpLinks.size(), 1);
        QCOMPARE(line.sftpLinks.first().port, quint16(2222));
        QCOMPARE(line.sftpLinks.first().user, QString("alice"));
        QCOMPARE(line.sftpLinks.first().rawFileName, QByteArray("y.php"));
        // The unsupported gopher link is reported without failing the whole line: the action is
        // still Run and the other arguments are kept.
        QCOMPARE(line.problems.size(), 1);
        QVERIFY(line.problems.first().contains("Only ftp:// and ftps://"));
    }

    void unknownOptionFails()
    {
        const CommandLine line = ParseCommandLine({"harbelune", "--frobnicate"}, true);
        QCOMPARE(line.action, CommandLine::Action::Fail);
        // The message has to name the option at fault and point to --help.
        QVERIFY(line.output.contains("frobnicate"));
        QVERIFY(line.output.contains("--help"));
    }
};

HB_TEST_MAIN(TestCommandLine, QCoreApplication)
#include "tst_commandline.moc"
