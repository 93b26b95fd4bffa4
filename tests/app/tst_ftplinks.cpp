#include "app/ftplinkopener.h"
#include "app/mainform.h"
#include "documents/documentmanager.h"
#include "documents/tmytab.h"
#include "documents/tsyntaxmemo.h"
#include "ftp/certificatedialog.h"
#include "ftp/ftpclient.h"
#include "ftp/ftplink.h"
#include "ftp/ftpsession.h"
#include "ftp/serverlog.h"
#include "ftpserverfixture.h"
#include "settings/settingsfile.h"
#include "settings/settingsstore.h"
#include "testenvironment.h"
#include "ui/messagebox.h"
#include "ui/tmydialog.h"
#include "vsftpdfixture.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTabWidget>
#include <QTest>

// ftp:// addresses from the command line, opened against a real server.
class TestFtpLinks : public QObject
{
    Q_OBJECT
private:
    FtpServerFixture *m_server = nullptr;

    void put(const QString &relative, const QByteArray &data)
    {
        const QString path = m_server->filePath(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(data);
    }
    FtpLink link(const QString &text)
    {
        FtpLink parsed;
        QString error;
        if (!ParseFtpLink(text, parsed, error))
            qWarning("%s", qPrintable(error));
        return parsed;
    }
    static TMyTab *tabNamed(TMainForm &form, const QString &name)
    {
        for (TMyTab *tab : form.Documents->tabs()) {
            if (tab->FileName == name)
                return tab;
        }
        return nullptr;
    }
    static void waitForOpener(TMainForm &form)
    {
        QTRY_VERIFY_WITH_TIMEOUT(!form.linkOpener()->running(), 20000);
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_server = new FtpServerFixture;
        QVERIFY2(m_server->start(), qPrintable(m_server->errorString()));
    }
    void cleanupTestCase() { delete m_server; }
    void init()
    {
        QFile::remove(SettingsFilePath());
        m_server->clearRoot();
        m_server->clearReceivedCommands();
        // A plain test server: allowed as if "Always allow for this server" was ticked.
        const auto settings = OpenSettingsFile();
        SettingsStore::AllowPlainLogin(*settings, m_server->host(), m_server->port());
    }

    void addressConnectsAsksPasswordAndOpensTheFile()
    {
        put("www/sub dir/page.html", "<p>from the server</p>\n");
        const QString address =
            QStringLiteral("ftp://bob@127.0.0.1:%1/www/sub%20dir/page.html").arg(m_server->port());
        TMainForm form({});
        form.setAddresses({link(address)}, {});
        TmyDialog::setNextResult(true, QStringLiteral("secret"));
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTRY_VERIFY_WITH_TIMEOUT(tabNamed(form, "page.html"), 20000);
        waitForOpener(form);
        QCOMPARE(TmyDialog::pendingResults(), 0);
        QCOMPARE(TmyDialog::lastPrompt(), QStringLiteral("Password for bob@127.0.0.1"));
        // The host field keeps the address's port: a later Connect goes there too.
        QCOMPARE(form.Session->dxHost->currentText(),
                 QStringLiteral("127.0.0.1:%1").arg(m_server->port()));
        TMyTab *tab = tabNamed(form, "page.html");
        QVERIFY(tab->IsRemote);
        QVERIFY(tab->RemoteFolder.endsWith("/www/sub dir"));
        QCOMPARE(tab->Editor->text(), QStringLiteral("<p>from the server</p>\n"));
        // The address's port and user went to the server; no untitled document.
        const QList<QByteArray> commands = m_server->receivedCommands();
        QVERIFY(commands.contains("USER bob"));
        QVERIFY(commands.contains("PASS secret"));
        QVERIFY(commands.contains("RETR page.html"));
        QCOMPARE(form.PageControl->count(), 2);
    }

    void passwordInTheAddressIsUsedButNeverShown()
    {
        put("a.txt", "alpha\n");
        put("docs/b.css", "b {}\n");
        const QString base = QStringLiteral("ftp://bob:secret@127.0.0.1:%1/").arg(m_server->port());
        TMainForm form({});
        form.setAddresses({link(base + "a.txt"), link(base + "docs/b.css")}, {});
        const int questions = TmyDialog::pendingResults();
        form.show();
        QTRY_VERIFY_WITH_TIMEOUT(tabNamed(form, "b.css"), 20000);
        waitForOpener(form);
        QVERIFY(tabNamed(form, "a.txt"));
        QCOMPARE(TmyDialog::pendingResults(), questions);
        QVERIFY(m_server->receivedCommands().contains("PASS secret"));
        QVERIFY(!form.log->toPlainText().contains("secret"));
    }

    void badArgumentsAndMissingFilesAreReported()
    {
        put("here.txt", "x\n");
        const QString base = QStringLiteral("ftp://bob:secret@127.0.0.1:%1/").arg(m_server->port());
        TMainForm form({});
        MessageBox::setNextAnswer(QMessageBox::Ok);
        MessageBox::setNextAnswer(QMessageBox::Ok);
        form.setAddresses({link(base + "nowhere/x.txt"), link(base + "here.txt")},
                          {QStringLiteral("Only ftp:// and ftps:// addresses can be opened")});
        form.show();
        QTRY_VERIFY_WITH_TIMEOUT(tabNamed(form, "here.txt"), 20000);
        waitForOpener(form);
        QCOMPARE(MessageBox::pendingAnswers(), 0);
        QVERIFY(MessageBox::lastText().contains("cannot change to"));
        QVERIFY(!MessageBox::lastText().contains("secret"));
        QVERIFY(!tabNamed(form, "x.txt"));
        QVERIFY(!m_server->receivedCommands().contains("RETR x.txt"));
    }

    void secureAddressUsesTlsFromTheFirstByte()
    {
        QString why;
        if (!VsftpdFixture::available(&why))
            QSKIP(qPrintable("vsftpd cannot run here: " + why));
        VsftpdFixture server;
        server.setTls(VsftpdFixture::Tls::Implicit);
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        QVERIFY(server.writeFile("secure.html", "<p>over TLS</p>\n"));
        const QString address = QStringLiteral("ftps://%1@127.0.0.1:%2/secure.html")
                                    .arg(server.user())
                                    .arg(server.port());
        TMainForm form({});
        form.setAddresses({link(address)}, {});
        TmyDialog::setNextResult(true, server.password());
        TCertificateDialog::setNextAnswer(TCertificateDialog::TrustOnce);
        form.show();
        QTRY_VERIFY_WITH_TIMEOUT(tabNamed(form, "secure.html"), 20000);
        waitForOpener(form);
        QVERIFY(form.FTP->isEncrypted());
        QCOMPARE(tabNamed(form, "secure.html")->Editor->text(),
                 QStringLiteral("<p>over TLS</p>\n"));
        QVERIFY(!server.serverLog().contains("\"AUTH TLS\""));
    }

    void secureAddressNeverFallsBackToPlainFtp()
    {
        put("plain.html", "x\n");
        // The fixture speaks plain FTP only: the TLS handshake fails and no
        // command, least of all the password, goes out in the clear.
        TMainForm form({});
        form.setAddresses(
            {link(
                QStringLiteral("ftps://bob:secret@127.0.0.1:%1/plain.html").arg(m_server->port()))},
            {});
        MessageBox::setNextAnswer(QMessageBox::Ok);
        MessageBox::setNextAnswer(QMessageBox::Ok);
        form.show();
        waitForOpener(form);
        QVERIFY(!tabNamed(form, "plain.html"));
        QVERIFY(!m_server->receivedCommands().contains("USER bob"));
        QVERIFY(!m_server->receivedCommands().contains("PASS secret"));
        QVERIFY(!form.log->toPlainText().contains("secret"));
        while (MessageBox::pendingAnswers() > 0)
            MessageBox::show(nullptr, QMessageBox::NoIcon, QString(), QString()); // drain
    }

    void cancelledPasswordOpensNothing()
    {
        put("c.txt", "c\n");
        TMainForm form({});
        form.setAddresses(
            {link(QStringLiteral("ftp://bob@127.0.0.1:%1/c.txt").arg(m_server->port()))}, {});
        TmyDialog::setNextResult(false);
        MessageBox::setNextAnswer(QMessageBox::Ok);
        form.show();
        waitForOpener(form);
        QTRY_COMPARE(MessageBox::pendingAnswers(), 0);
        QVERIFY(MessageBox::lastText().contains("no connection"));
        QVERIFY(!tabNamed(form, "c.txt"));
        QVERIFY(!m_server->receivedCommands().contains("USER bob"));
    }
};

HB_TEST_MAIN(TestFtpLinks, QApplication)
#include "tst_ftplinks.moc"
