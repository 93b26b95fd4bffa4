#include "ftpserverfixture.h"
#include "testenvironment.h"

#include <QCoreApplication>
#include <QTcpSocket>
#include <QtTest>

// HB_TEST_MAIN uses a QtTest macro that only exists in widget builds.
#ifndef QTEST_DISABLE_KEYPAD_NAVIGATION
#define QTEST_DISABLE_KEYPAD_NAVIGATION
#endif

class TestFtpClient : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void fixtureServes();
};

static QByteArray readReply(QTcpSocket &s)
{
    QByteArray all;
    while (!all.endsWith("\r\n") && s.waitForReadyRead(3000))
        all += s.readAll();
    return all;
}

void TestFtpClient::fixtureServes()
{
    QElapsedTimer t;
    t.start();
    FtpServerFixture server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    qInfo() << "started in" << t.elapsed() << "ms on port" << server.port();
    QTcpSocket s;
    s.connectToHost(server.host(), server.port());
    QVERIFY(s.waitForConnected(3000));
    QVERIFY(readReply(s).startsWith("220 "));
    s.write("USER bob\r\n");
    QVERIFY(readReply(s).startsWith("331 "));
    s.write("PASS secret\r\n");
    QVERIFY(readReply(s).startsWith("230 "));
    QCOMPARE(server.receivedCommands(), (QList<QByteArray>{"USER bob", "PASS secret"}));
}

HB_TEST_MAIN(TestFtpClient, QCoreApplication)
#include "tst_ftpclient.moc"
