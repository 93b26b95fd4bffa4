// Help > Check for updates end to end: the real HTTP fixture, the message
// boxes answered through their seam, and the product page opener replaced.
#include "httpfixture.h"
#include "settings/settingsfile.h"
#include "testenvironment.h"
#include "ui/messagebox.h"
#include "update/updatecheck.h"

#include <QApplication>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

namespace {
const QString VersionPath = QStringLiteral("/update/std_version.txt");
const QString ProductUrl = QStringLiteral("https://www.example.org/download/");
const QString NewVersionText =
    QStringLiteral("There is a new version available.\nDo you want to download it now ?");
const QString MostRecentText =
    QStringLiteral("You are running the most recent version of Harbelune.");
const QString UnavailableText = QStringLiteral("Update server not available !");

// The check takes no address as an argument, so each test chooses the server by storing a full URL
// in the settings before calling it.
void SetUpdateUrl(const QString &url)
{
    OpenSettingsFile()->setValue(QStringLiteral("Misc/UpdateURL"), url);
}
} // namespace

// Qt Test runs initTestCase once, then init and cleanup around each test function, and again
// around each row of a _data table. Q_OBJECT in a .cpp needs the moc include at the end of the
// file.
class TestUpdateCheck : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void mostRecentVersion();
    void newerVersion_data();
    void newerVersion();
    void serverUnavailable_data();
    void serverUnavailable();
    void waitCursorWhileAsking();

private:
    // One server process serves all the tests, so files written by one test stay until init
    // removes them.
    HttpFixture m_server;
    QList<QUrl> m_opened;
};

void TestUpdateCheck::initTestCase()
{
    qunsetenv("http_proxy");
    qunsetenv("HTTP_PROXY");
    QVERIFY(m_server.start());
    OpenSettingsFile()->setValue(QStringLiteral("Misc/ProductPage"), ProductUrl);
    MessageBox::setApplicationTitle(QStringLiteral("Harbelune - test"));
}

void TestUpdateCheck::init()
{
    m_opened.clear();
    // Records the URL instead of starting a browser, and reports success to the caller.
    UpdateCheck::setUrlOpener([this](const QUrl &url) {
        m_opened.append(url);
        return true;
    });
    SetUpdateUrl(m_server.url(VersionPath));
    // A test that needs a version file has to write its own; a leftover one can't make it pass.
    m_server.removeFile(VersionPath);
}

void TestUpdateCheck::cleanup()
{
    // The opener captures this, so it must not outlive the test object.
    UpdateCheck::setUrlOpener({});
    // No box may be left waiting for an answer that never came.
    QCOMPARE(MessageBox::pendingAnswers(), 0);
}

void TestUpdateCheck::mostRecentVersion()
{
    m_server.writeFile(VersionPath, "2.5");
    // The count runs on across tests, so only the difference from this value is meaningful.
    const int before = MessageBox::shownCount();
    // The answer is queued first because the box is shown and answered inside CheckForUpdates,
    // before it returns.
    MessageBox::setNextAnswer(QMessageBox::Ok);

    QCOMPARE(UpdateCheck::CheckForUpdates(nullptr, QStringLiteral("2.5")),
             UpdateCheck::Outcome::UpToDate);
    QCOMPARE(MessageBox::shownCount(), before + 1);
    QCOMPARE(MessageBox::lastText(), MostRecentText);
    QVERIFY(m_opened.isEmpty());
}

void TestUpdateCheck::newerVersion_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("opens");

    QTest::newRow("yes") << int(QMessageBox::Yes) << true;
    QTest::newRow("no") << int(QMessageBox::No) << false;
    QTest::newRow("cancel") << int(QMessageBox::Cancel) << false;
}

void TestUpdateCheck::newerVersion()
{
    QFETCH(int, answer);
    QFETCH(bool, opens);

    // A letter suffix is enough to differ: "2.5a" on the server counts as newer than the running
    // "2.5".
    m_server.writeFile(VersionPath, "2.5a");
    const int before = MessageBox::shownCount();
    MessageBox::setNextAnswer(static_cast<QMessageBox::StandardButton>(answer));

    QCOMPARE(UpdateCheck::CheckForUpdates(nullptr, QStringLiteral("2.5")),
             UpdateCheck::Outcome::NewerVersion);
    QCOMPARE(MessageBox::shownCount(), before + 1);
    QCOMPARE(MessageBox::lastText(), NewVersionText);
    // Comparing the whole list also proves that the page was opened exactly once.
    if (opens)
        QCOMPARE(m_opened, QList<QUrl>{QUrl(ProductUrl)});
    else
        QVERIFY(m_opened.isEmpty());
}

void TestUpdateCheck::serverUnavailable_data()
{
    // A value starting with "/" is a path on the fixture; anything else is a complete URL.
    QTest::addColumn<QString>("url");

    QTest::newRow("404") << QStringLiteral("/missing/std_version.txt");
    QTest::newRow("connection refused")
        << QStringLiteral("http://127.0.0.1:%1%2").arg(HttpFixture::closedPort()).arg(VersionPath);
}

void TestUpdateCheck::serverUnavailable()
{
    QFETCH(QString, url);
    // Replaces the address set by init. The 404 row becomes the fixture's base URL plus
    // "/missing/std_version.txt", while the refused row is used unchanged.
    SetUpdateUrl(url.startsWith(QLatin1Char('/')) ? m_server.url(url) : url);
    const int before = MessageBox::shownCount();
    MessageBox::setNextAnswer(QMessageBox::Ok);

    QString reason;
    QCOMPARE(UpdateCheck::CheckForUpdates(nullptr, QStringLiteral("2.5"), &reason),
             UpdateCheck::Outcome::ServerUnavailable);
    QVERIFY(!reason.isEmpty());
    // One message and nothing more.
    QCOMPARE(MessageBox::shownCount(), before + 1);
    QCOMPARE(MessageBox::lastText(), UnavailableText);
    QVERIFY(m_opened.isEmpty());
}

void TestUpdateCheck::waitCursorWhileAsking()
{
    // A server in the test itself, so it can look at the cursor while the
    // request is open.
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    // -1 means no request arrived or no override cursor was set; 0 wouldn't do, as it is
    // Qt::ArrowCursor.
    int shapeDuringRequest = -1;
    // The server lives in the test's own thread, so these handlers run only while CheckForUpdates
    // processes events as it waits.
    connect(&server, &QTcpServer::newConnection, this, [&] {
        QTcpSocket *socket = server.nextPendingConnection();
        connect(socket, &QTcpSocket::readyRead, socket, [&shapeDuringRequest, socket] {
            if (!socket->readAll().contains("\r\n\r\n"))
                return;
            const QCursor *cursor = QGuiApplication::overrideCursor();
            shapeDuringRequest = cursor ? int(cursor->shape()) : -1;
            // Content-Length is 3 for the body "2.5" and must change with it.
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: 3\r\nConnection: close\r\n\r\n2.5");
            socket->disconnectFromHost();
        });
    });
    SetUpdateUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(server.serverPort()).arg(VersionPath));
    MessageBox::setNextAnswer(QMessageBox::Ok);

    QCOMPARE(UpdateCheck::CheckForUpdates(nullptr, QStringLiteral("2.5")),
             UpdateCheck::Outcome::UpToDate);
    QCOMPARE(shapeDuringRequest, int(Qt::WaitCursor));
    QVERIFY(!QGuiApplication::overrideCursor()); // restored before the box
}

HB_TEST_MAIN(TestUpdateCheck, QApplication)
#include "tst_updatecheck.moc"
