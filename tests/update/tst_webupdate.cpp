// TWebUpdate against a real HTTP server on 127.0.0.1: the fetched version,
// failures, the time-out, the proxy from http_proxy and the settings override
// of the addresses.
#include "base/buildconfig.h"
#include "httpfixture.h"
#include "settings/settingsfile.h"
#include "testenvironment.h"
#include "update/twebupdate.h"
#include "update/updateurls.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

namespace {
const QString VersionPath = QStringLiteral("/update/std_version.txt");
}

// The tests share one running fixture, but each creates its own TWebUpdate. init() resets the
// proxy variables, the request log and the version file, so a test may compare the complete log
// and does not depend on the order in which the tests run.
class TestWebUpdate : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void checkVersion_data();
    void hugeAnswerIsNoVersion();
    void checkVersion();
    void statusLines_data();
    void statusLines();
    void connectionRefused();
    void silentServerTimesOut();
    void notAWebAddress();
    void throughProxy_data();
    void throughProxy();
    void proxyWithoutPortGoesDirect();
    void urlsFromSettings();

private:
    HttpFixture m_server;
};

void TestWebUpdate::initTestCase()
{
    QVERIFY(m_server.start());
}

void TestWebUpdate::init()
{
    // The proxy tests set these variables and leave them set. A leftover value would send the
    // requests of the next test to the wrong place.
    qunsetenv("http_proxy");
    qunsetenv("HTTP_PROXY");
    // Several tests compare the whole log with a single expected line, so earlier requests must be
    // gone.
    m_server.clearRequests();
    m_server.removeFile(VersionPath);
}

// CheckVersion() returns false both for "not newer" and for a failure. The newer and failed
// columns are kept apart because only Failed() tells the two cases from each other.
void TestWebUpdate::checkVersion_data()
{
    QTest::addColumn<bool>("present");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("current");
    QTest::addColumn<bool>("newer");
    QTest::addColumn<bool>("failed");

    QTest::newRow("same version") << true << QByteArray("2.5") << "2.5" << false << false;
    QTest::newRow("letter after") << true << QByteArray("2.5a") << "2.5" << true << false;
    QTest::newRow("line break after") << true << QByteArray("2.5\n") << "2.5" << true << false;
    QTest::newRow("2.10") << true << QByteArray("2.10") << "2.5" << false << false;
    // An empty file is a successful answer with an empty version, not a failure.
    QTest::newRow("empty file") << true << QByteArray() << "2.5" << false << false;
    // With present set to false nothing is written, and init() has already removed the file, so
    // the fixture answers 404.
    QTest::newRow("404") << false << QByteArray() << "2.5" << false << true;
}

void TestWebUpdate::hugeAnswerIsNoVersion()
{
    // A "version" of a megabyte would be compared as greater: it is a failure.
    m_server.writeFile(VersionPath, QByteArray(1024 * 1024, '9'));
    TWebUpdate update;
    // Compared with "2.5", the first '9' alone would decide for newer, so false here shows that
    // the answer was refused before any compare.
    QVERIFY(!update.CheckVersion(m_server.url(VersionPath), "2.5"));
    QVERIFY(update.Failed());
    // The refused body is not kept, not even a part of it.
    QVERIFY(update.fetchedVersion().isEmpty());
}

void TestWebUpdate::checkVersion()
{
    QFETCH(bool, present);
    QFETCH(QByteArray, content);
    QFETCH(QString, current);
    QFETCH(bool, newer);
    QFETCH(bool, failed);

    if (present)
        m_server.writeFile(VersionPath, content);
    TWebUpdate update;
    QCOMPARE(update.CheckVersion(m_server.url(VersionPath), current), newer);
    QCOMPARE(update.Failed(), failed);
    // Compared byte for byte: "2.5\n" has to come back with its line break. In the 404 row the
    // expected content is empty, so the body of an error page must not show up as a version.
    QCOMPARE(update.fetchedVersion(), content);
    if (failed)
        QVERIFY2(update.errorString().contains(QLatin1String("404")),
                 qPrintable(update.errorString()));
    // Exactly one GET, with no retry. The bare path in the request line also shows that the server
    // was asked directly and not as a proxy.
    QCOMPARE(m_server.requestLines(),
             QStringList{QStringLiteral("GET %1 HTTP/1.1").arg(VersionPath)});
}

void TestWebUpdate::statusLines_data()
{
    QTest::addColumn<QByteArray>("statusLine");
    QTest::addColumn<bool>("newer");
    QTest::addColumn<bool>("failed");

    // Each answer carries the body "9.9": only a success may let it count.
    QTest::newRow("200") << QByteArray("HTTP/1.1 200 OK") << true << false;
    // The last status below the limit. Even an unknown code counts as success here, while 400, one
    // higher, is the first to fail.
    QTest::newRow("399") << QByteArray("HTTP/1.1 399 Whatever") << true << false;
    QTest::newRow("400") << QByteArray("HTTP/1.1 400 Bad Request") << false << true;
    QTest::newRow("403") << QByteArray("HTTP/1.1 403 Forbidden") << false << true;
    QTest::newRow("500") << QByteArray("HTTP/1.1 500 Internal Server Error") << false << true;
    QTest::newRow("503") << QByteArray("HTTP/1.1 503 Service Unavailable") << false << true;
}

void TestWebUpdate::statusLines()
{
    QFETCH(QByteArray, statusLine);
    QFETCH(bool, newer);
    QFETCH(bool, failed);

    // A server in the test that gives one canned answer per request.
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    // The handler runs on the test's own thread while CheckVersion() waits, so the check must
    // process events or the answer would never be sent.
    connect(&server, &QTcpServer::newConnection, this, [&] {
        QTcpSocket *socket = server.nextPendingConnection();
        // The socket is also the context object, so the connection ends with it and the lambda
        // cannot run on a deleted socket.
        connect(socket, &QTcpSocket::readyRead, socket, [socket, statusLine] {
            if (!socket->readAll().contains("\r\n\r\n"))
                return;
            // The body is the 3 bytes the header announces. "9.9" beats "2.5" at the first byte,
            // so a row reports newer whenever the body is allowed to count.
            socket->write(statusLine + "\r\nContent-Length: 3\r\nConnection: close\r\n\r\n9.9");
            socket->disconnectFromHost();
        });
    });

    TWebUpdate update;
    const QString url =
        QStringLiteral("http://127.0.0.1:%1%2").arg(server.serverPort()).arg(VersionPath);
    QCOMPARE(update.CheckVersion(url, QStringLiteral("2.5")), newer);
    QCOMPARE(update.Failed(), failed);
    // A success keeps the body and a failure leaves nothing, so emptiness and the failed flag must
    // agree in each row.
    QCOMPARE(update.fetchedVersion().isEmpty(), failed);
}

void TestWebUpdate::connectionRefused()
{
    TWebUpdate update;
    const QString url =
        QStringLiteral("http://127.0.0.1:%1%2").arg(HttpFixture::closedPort()).arg(VersionPath);
    QVERIFY(!update.CheckVersion(url, QStringLiteral("2.5")));
    QVERIFY(update.Failed());
    QVERIFY(!update.errorString().isEmpty());

    // The next check starts clean.
    m_server.writeFile(VersionPath, "2.5");
    // The same object is used again, and it returns false once more, but now because "2.5" equals
    // "2.5". Failed() shows that the earlier error was not carried over.
    QVERIFY(!update.CheckVersion(m_server.url(VersionPath), QStringLiteral("2.5")));
    QVERIFY(!update.Failed());
}

void TestWebUpdate::silentServerTimesOut()
{
    // Accepts the connection and reads the request, but never answers.
    QTcpServer silent;
    QVERIFY(silent.listen(QHostAddress::LocalHost));
    // Holds the accepted sockets so that the connections can be counted at the end. The server
    // owns them and deletes them with itself.
    QList<QTcpSocket *> sockets;
    connect(&silent, &QTcpServer::newConnection, this, [&] {
        // One signal may stand for several waiting connections, so the queue is emptied until it
        // returns null.
        while (QTcpSocket *socket = silent.nextPendingConnection())
            sockets.append(socket);
    });

    TWebUpdate update;
    // Kept short so that the test does not have to sit through the normal limit.
    update.setTimeoutMs(400);
    QElapsedTimer clock;
    clock.start();
    const QString url =
        QStringLiteral("http://127.0.0.1:%1%2").arg(silent.serverPort()).arg(VersionPath);
    QVERIFY(!update.CheckVersion(url, QStringLiteral("2.5")));
    QVERIFY(update.Failed());
    // This word belongs to the time-out message, so the check tells a time-out from other failures
    // such as a refused connection.
    QVERIFY2(update.errorString().contains(QLatin1String("within")),
             qPrintable(update.errorString()));
    // The lower bound sits 50 ms under the 400 ms limit, since timers may fire slightly early. It
    // rules out an immediate failure; the upper bound rules out a limit that was ignored.
    QVERIFY(clock.elapsed() >= 350);
    QVERIFY(clock.elapsed() < 5000);
    // A second connection would mean that the request was tried again after the time-out.
    QCOMPARE(sockets.size(), 1);
}

void TestWebUpdate::notAWebAddress()
{
    TWebUpdate update;
    // The address is refused for its scheme. Qt's network access can read file addresses, so
    // without that rule the content of a local file could be taken for a version.
    QVERIFY(!update.CheckVersion(QStringLiteral("file:///etc/hostname"), QStringLiteral("2.5")));
    QVERIFY(update.Failed());
    QVERIFY(update.fetchedVersion().isEmpty());
}

void TestWebUpdate::throughProxy_data()
{
    // The format column is the value of the variable, with %1 replaced by the fixture's port once
    // the test runs.
    QTest::addColumn<QByteArray>("variable");
    QTest::addColumn<QString>("format");

    QTest::newRow("host:port") << QByteArray("http_proxy") << "127.0.0.1:%1";
    QTest::newRow("with scheme") << QByteArray("http_proxy") << "http://127.0.0.1:%1/";
    QTest::newRow("upper-case variable") << QByteArray("HTTP_PROXY") << "127.0.0.1:%1";
}

void TestWebUpdate::throughProxy()
{
    QFETCH(QByteArray, variable);
    QFETCH(QString, format);

    // The fixture plays the proxy: it gets the absolute URL and answers from
    // its folder. The host name cannot be resolved, so only the proxy can
    // have fetched it.
    qputenv(variable.constData(), format.arg(m_server.port()).toLocal8Bit());
    m_server.writeFile(VersionPath, "2.6");
    const QString url = QStringLiteral("http://update.invalid") + VersionPath;

    TWebUpdate update;
    QVERIFY(update.CheckVersion(url, QStringLiteral("2.5")));
    QVERIFY2(!update.Failed(), qPrintable(update.errorString()));
    QCOMPARE(update.fetchedVersion(), QByteArray("2.6"));
    // A client sends the whole address in the request line when it talks to a proxy, and only the
    // path when it talks to the server itself. This line therefore proves the route as well as the
    // single request.
    QCOMPARE(m_server.requestLines(), QStringList{QStringLiteral("GET %1 HTTP/1.1").arg(url)});
}

// A proxy value without a port is ignored and is not an error. The name in it cannot be resolved,
// so the check can succeed only by going to the fixture directly.
void TestWebUpdate::proxyWithoutPortGoesDirect()
{
    qputenv("http_proxy", "proxy.invalid");
    m_server.writeFile(VersionPath, "2.5a");

    TWebUpdate update;
    QVERIFY(update.CheckVersion(m_server.url(VersionPath), QStringLiteral("2.5")));
    QVERIFY2(!update.Failed(), qPrintable(update.errorString()));
    QCOMPARE(m_server.requestLines(),
             QStringList{QStringLiteral("GET %1 HTTP/1.1").arg(VersionPath)});
}

void TestWebUpdate::urlsFromSettings()
{
    // Expects a settings file without these two values, which is why the test removes the whole
    // group again at its end.
    QCOMPARE(UpdateUrl(), QStringLiteral(HARBELUNE_UPDATE_URL));
    QCOMPARE(ProductPage(), QStringLiteral(HARBELUNE_PRODUCT_PAGE));

    {
        // The block ends the life of this settings object before the addresses are read back.
        auto settings = OpenSettingsFile();
        settings->setValue(QStringLiteral("Misc/UpdateURL"), m_server.url(VersionPath));
        settings->setValue(QStringLiteral("Misc/ProductPage"),
                           QStringLiteral("https://www.example.org/download/"));
    }
    QCOMPARE(UpdateUrl(), m_server.url(VersionPath));
    QCOMPARE(ProductPage(), QStringLiteral("https://www.example.org/download/"));

    // The overridden address is the one asked.
    m_server.writeFile(VersionPath, "2.5b");
    TWebUpdate update;
    // "2.5b" is greater than "2.5a" at the last byte, so true shows that the fixture's answer was
    // fetched and compared.
    QVERIFY(update.CheckVersion(UpdateUrl(), QStringLiteral("2.5a")));
    QCOMPARE(m_server.requestLines().size(), 1);

    // Empty values and addresses that are not http(s) fall back to the built-in ones.
    {
        auto settings = OpenSettingsFile();
        settings->setValue(QStringLiteral("Misc/UpdateURL"), QString());
        settings->setValue(QStringLiteral("Misc/ProductPage"), QStringLiteral("file:///bin/sh"));
    }
    // Both overrides are still stored but unusable, one empty and one a file address, so the
    // built-in values return without the keys being deleted.
    QCOMPARE(UpdateUrl(), QStringLiteral(HARBELUNE_UPDATE_URL));
    QCOMPARE(ProductPage(), QStringLiteral(HARBELUNE_PRODUCT_PAGE));

    OpenSettingsFile()->remove(QStringLiteral("Misc"));
}

// Networking needs an event loop but no windows, so QCoreApplication is enough.
HB_TEST_MAIN(TestWebUpdate, QCoreApplication)
#include "tst_webupdate.moc"
