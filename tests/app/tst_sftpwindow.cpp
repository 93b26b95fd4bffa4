// The main window over SFTP, the way a user gets there: an sftp:// address
// in the host field and Connect, against a real sshd.
#include "app/mainform.h"
#include "app/sftpconnect.h"
#include "ftp/ftpremotesession.h"
#include "ftp/ftpsession.h"
#include "ftp/serverlog.h"
#include "remote/remotedirectory.h"
#include "remote/remotelistmodel.h"
#include "session/switchedsession.h"
#include "settings/settingsfile.h"
#include "sftp/hostkeydialog.h"
#include "sftp/sftpremotesession.h"
#include "sshdfixture.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Reads nothing of this machine's ssh files: the fixture's key, and the host
// key trusted in the program's own file when trusted is true.
void useFixture(TMainForm &form, const SshdFixture &server, const QString &knownHosts, bool trusted)
{
    SftpConnectConfig defaults = form.Sftp->defaults();
    defaults.sshDir = server.clientSshDir();
    defaults.sshConfigFile = QStringLiteral("/dev/null");
    defaults.userKnownHostsFile = QStringLiteral("/dev/null");
    defaults.ownKnownHostsFile = knownHosts;
    form.Sftp->setDefaults(defaults);
    QFile file(knownHosts);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    if (trusted)
        file.write(server.knownHostsLine() + '\n');
}

QString addressOf(const SshdFixture &server, const QString &path = QString())
{
    return QStringLiteral("sftp://%1@%2:%3%4")
        .arg(server.user(), server.host(), QString::number(server.port()), path);
}

QString logText(TMainForm &form)
{
    return form.log->toPlainText();
}
} // namespace

class TestSftpWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QString why;
        if (!SshdFixture::available(&why))
            QSKIP(qPrintable(why));
    }
    void init() { QFile::remove(SettingsFilePath()); }

    void connectBrowseAndDisconnect()
    {
        SshdFixture server;
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        QVERIFY(server.writeFile(QStringLiteral("site/index.html"), "<p>hello</p>\n"));
        QVERIFY(server.makeFolder(QStringLiteral("site/css")));
        QTemporaryDir data;
        TMainForm form({});
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        useFixture(form, server, data.filePath(QStringLiteral("known_hosts")), true);

        form.Session->dxHost->setEditText(
            addressOf(server, server.rootPath() + QStringLiteral("/site")));
        form.Session->mConnectClick();
        QTRY_VERIFY_WITH_TIMEOUT(form.state().Connected && form.state().BusyState == NotBusy,
                                 10000);
        QVERIFY(form.Sftp->isOpen());
        QVERIFY(form.RemoteFiles->target() == form.Sftp->session());
        QTRY_VERIFY2_WITH_TIMEOUT(form.Remote->model()->findRawName("index.html") >= 0,
                                  qPrintable(logText(form)), 5000);
        QVERIFY(form.Remote->model()->findRawName("css") >= 0);
        QCOMPARE(form.state().CurrentRemoteDir, server.rootPath() + QStringLiteral("/site"));
        // The log follows the session and never shows a secret.
        const QString text = logText(form);
        QVERIFY2(text.contains(QLatin1String("SHA256:")), qPrintable(text));
        QVERIFY(!text.contains(server.password()));

        // Into a folder and back out, through the same list a user clicks in.
        form.Remote->ChangeRemoteDirectory(QStringLiteral("css"));
        QCOMPARE(form.state().CurrentRemoteDir, server.rootPath() + QStringLiteral("/site/css"));
        form.Remote->ChangeToParentDirectory();
        QCOMPARE(form.state().CurrentRemoteDir, server.rootPath() + QStringLiteral("/site"));

        form.Session->mDisconnectClick();
        QVERIFY(!form.state().Connected);
        QVERIFY(!form.Sftp->isOpen());
        QVERIFY(form.RemoteFiles->target() == form.FtpFiles);
        QVERIFY(logText(form).contains(QLatin1String("Disconnected !")));
    }

    void unknownHostKeyWithoutAnswerIsRefused()
    {
        SshdFixture server;
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        QTemporaryDir data;
        TMainForm form({});
        useFixture(form, server, data.filePath(QStringLiteral("known_hosts")), false);
        form.Sftp->setPrompts(nullptr);
        THostKeyDialog::setNextAnswer(THostKeyDialog::Cancel);
        form.Session->dxHost->setEditText(addressOf(server));
        form.Session->mConnectClick();
        QCOMPARE(THostKeyDialog::pendingAnswers(), 0);
        QVERIFY(THostKeyDialog::lastText().contains(server.hostKeyFingerprint()));
        QVERIFY(!form.state().Connected);
        QCOMPARE(form.state().BusyState, quint8(NotBusy));
        QVERIFY(!form.Sftp->isOpen());
        QVERIFY2(logText(form).contains(QLatin1String("was not trusted")),
                 qPrintable(logText(form)));
    }

    void droppedSessionLogsInAgain()
    {
        SshdFixture server;
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        QVERIFY(server.writeFile(QStringLiteral("www/a.txt"), "a\n"));
        QTemporaryDir data;
        TMainForm form({});
        useFixture(form, server, data.filePath(QStringLiteral("known_hosts")), true);
        form.Session->dxHost->setEditText(
            addressOf(server, server.rootPath() + QStringLiteral("/www")));
        form.Session->mConnectClick();
        QTRY_VERIFY_WITH_TIMEOUT(form.state().Connected, 10000);

        server.stop();
        QVERIFY(server.start());
        QVERIFY(server.writeFile(QStringLiteral("www/b.txt"), "b\n"));
        // The first command finds the connection gone and says so where the
        // user looks; the next one logs in again and lists the same folder.
        form.Remote->ReadRemoteDirectory();
        QTRY_VERIFY_WITH_TIMEOUT(form.state().SessionDropped, 10000);
        QVERIFY2(logText(form).contains(QLatin1String("The next command connects again")),
                 qPrintable(logText(form)));
        form.Remote->ReadRemoteDirectory();
        QTRY_VERIFY_WITH_TIMEOUT(form.Remote->model()->findRawName("b.txt") >= 0, 10000);
        QVERIFY(form.Sftp->isOpen());
        QCOMPARE(form.state().CurrentRemoteDir, server.rootPath() + QStringLiteral("/www"));
    }
};

QTEST_MAIN(TestSftpWindow)
#include "tst_sftpwindow.moc"
