#include "sftpcontractsession.h"
#include "testenvironment.h"

#include <QtTest>

class TestSftpSession : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();

private:
    SshdFixture m_server;
};

void TestSftpSession::initTestCase()
{
    qunsetenv("SSH_AUTH_SOCK");
    QString why;
    if (!SshdFixture::available(&why))
        QSKIP(qPrintable(why));
    QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));
}

HB_TEST_MAIN(TestSftpSession, QCoreApplication)
#include "tst_sftpsession.moc"
