// The main window's session as a new user meets it: the real toolbar fields,
// prompts and status bar against real servers.
#include "app/mainform.h"
#include "app/statusbar.h"
#include "documents/documentmanager.h"
#include "documents/tmytab.h"
#include "documents/tsyntaxmemo.h"
#include "ftp/ftpsession.h"
#include "ftp/serverlog.h"
#include "ftpserverfixture.h"
#include "settings/runtimesettings.h"
#include "settings/settingsfile.h"
#include "settings/settingsstore.h"
#include "testenvironment.h"
#include "ui/messagebox.h"
#include "ui/tmydialog.h"
#include "vsftpdfixture.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

namespace {
void allowPlainLogin(const QString &host, quint16 port)
{
    // A plain test server: allowed as if "Always allow for this server" was ticked.
    const auto settings = OpenSettingsFile();
    SettingsStore::AllowPlainLogin(*settings, host, port);
}

QStringList storedHosts()
{
    const auto settings = OpenSettingsFile();
    SettingsValues values;
    SettingsStore().load(*settings, values);
    return values.Hosts;
}
} // namespace

class TestSessionFaults : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init() { QFile::remove(SettingsFilePath()); }
    void cleanup()
    {
        QCOMPARE(TmyDialog::pendingResults(), 0);
        QCOMPARE(MessageBox::pendingAnswers(), 0);
    }

    // The acceptance run's case: vsftpd refuses a typed password; the next
    // Connect with the same host and user asks, and a Cancel there sends
    // nothing, so vsftpd logs one failed login only.
    void refusedToolbarLoginAsksAgain()
    {
        QString why;
        if (!VsftpdFixture::available(&why))
            QSKIP(qPrintable(why));
        VsftpdFixture server;
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        allowPlainLogin(server.host(), server.port());
        TMainForm form({});
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.runtime().FtpPort = server.port();
        QTest::keyClicks(form.Session->dxHost, server.host());
        QTest::keyClicks(form.Session->dxUser, server.user());
        TmyDialog::setNextResult(true, QStringLiteral("wrong"));
        form.Session->mConnect->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(form.log->toPlainText().contains("Please try again."), 10000);
        QCOMPARE(server.serverLog().count("FAIL LOGIN"), 1);

        for (int i = 0; i < 2; ++i) {
            TmyDialog::setNextResult(false);
            if (i == 0)
                form.Session->mConnect->trigger();
            else
                QTest::keyClick(form.Session->dxUser, Qt::Key_Return);
            QCOMPARE(TmyDialog::pendingResults(), 0); // it asked
            QVERIFY(TmyDialog::lastText().isEmpty()); // nothing of the refused one offered
        }
        QTest::qWait(1500); // vsftpd holds a failed login back for a second
        QCOMPARE(server.serverLog().count("FAIL LOGIN"), 1);
        QVERIFY(!form.state().Connected);

        TmyDialog::setNextResult(true, server.password());
        form.Session->mConnect->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(form.state().Connected && form.state().BusyState == NotBusy,
                                 10000);
        QCOMPARE(server.serverLog().count("OK LOGIN"), 1);
        // The host history is in the file at once, not only at exit.
        QCOMPARE(storedHosts(), QStringList{server.host()});
    }

    // Cancel in Disconnect's save question: nothing more is closed, no QUIT.
    void cancelledSaveQuestionKeepsSession()
    {
        FtpServerFixture server;
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        allowPlainLogin(server.host(), server.port());
        TMainForm form({});
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.runtime().FtpPort = server.port();
        form.Session->dxHost->setEditText(server.host());
        form.Session->dxUser->setText(QStringLiteral("bob"));
        form.Session->setPassword(QStringLiteral("secret"));
        form.Session->mConnect->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(form.state().Connected && form.state().BusyState == NotBusy, 8000);

        TMyTab *second = form.Documents->NewDocument();
        QVERIFY(second && second->Editor);
        second->Editor->ReplaceSelection(QStringLiteral("typed"));
        QVERIFY(second->IsModified());
        const int pages = form.PageControl->count();
        MessageBox::setNextAnswer(QMessageBox::Cancel);
        form.Session->mDisconnect->trigger();
        QVERIFY(MessageBox::lastText().startsWith(QStringLiteral("Save changes to ")));
        QTest::qWait(300);
        QVERIFY(!server.receivedCommands().contains("QUIT"));
        QVERIFY(form.state().Connected);
        QCOMPARE(form.PageControl->count(), pages);
        QVERIFY(form.Session->mDisconnect->isEnabled());
        QCOMPARE(form.Session->dxUser->text(), QStringLiteral("bob"));

        // Answered No, Disconnect goes on to its end.
        MessageBox::setNextAnswer(QMessageBox::No);
        MessageBox::setNextAnswer(QMessageBox::No);
        form.Session->mDisconnect->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(!form.state().Connected, 5000);
        QVERIFY(server.receivedCommands().contains("QUIT"));
        while (MessageBox::pendingAnswers() > 0)
            MessageBox::show(nullptr, QMessageBox::NoIcon, QString(), QString()); // drain
    }
};

HB_TEST_MAIN(TestSessionFaults, QApplication)
#include "tst_sessionfaults.moc"
