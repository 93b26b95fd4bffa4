// The main window over SFTP, the way a user gets there: an sftp:// address
// in the host field and Connect, against a real sshd.
#include "app/mainactions.h"
#include "app/mainform.h"
#include "app/sftpconnect.h"
#include "documents/documentmanager.h"
#include "documents/tmytab.h"
#include "documents/tsyntaxmemo.h"
#include "documents/unsentstore.h"
#include "ftp/ftpremotesession.h"
#include "ftp/ftpsession.h"
#include "ftp/serverlog.h"
#include "remote/remotedirectory.h"
#include "remote/remotelistmodel.h"
#include "remote/remotelistview.h"
#include "session/remotelink.h"
#include "session/switchedsession.h"
#include "settings/settingsfile.h"
#include "sftp/hostkeydialog.h"
#include "sftp/sftpremotesession.h"
#include "sites/tsitemanager.h"
#include "sshdfixture.h"
#include "sync/syncdialog.h"
#include "testenvironment.h"
#include "transfer/localexplorer.h"
#include "ui/messagebox.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <utility>

namespace {
// Reads nothing of this machine's ssh files: the fixture's key, and the host
// key trusted in the program's own file when trusted is true.
void useFixture(TMainForm &form, const SshdFixture &server, const QString &knownHosts, bool trusted)
{
    // Takes a copy of the defaults, changes the paths and hands it back, so settings not named
    // here keep their values. It must run before Connect, and the tests call it once the server
    // has started.
    SftpConnectConfig defaults = form.Sftp->defaults();
    defaults.sshDir = server.clientSshDir();
    defaults.sshConfigFile = QStringLiteral("/dev/null");
    defaults.userKnownHostsFile = QStringLiteral("/dev/null");
    defaults.ownKnownHostsFile = knownHosts;
    form.Sftp->setDefaults(defaults);
    // The file is created and emptied in both cases. With trusted false it exists but holds no
    // key, so the server's host key counts as unknown and has to be asked about.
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

// Reads the whole log afresh on each call, so a text kept in a variable does not show lines that
// were added later.
QString logText(TMainForm &form)
{
    return form.log->toPlainText();
}
} // namespace

// Each test starts its own sshd and its own window and points the window at the fixture with
// useFixture before connecting. Only the start and the log are shared helpers; no state is kept in
// the class.
class TestSftpWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QString why;
        // A skip in initTestCase skips all tests of the class, so a machine without a usable sshd
        // reports the reason instead of failures.
        if (!SshdFixture::available(&why))
            QSKIP(qPrintable(why));
    }
    void init()
    {
        QFile::remove(SettingsFilePath());
        // A copy an earlier case kept (a refused save) would be offered at start.
        QDir(UnsentStore::folder()).removeRecursively();
    }

    void connectBrowseAndDisconnect()
    {
        SshdFixture server;
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        // Writing index.html also sets up the site folder that the address names. The css folder
        // beside it is the one the test later enters and leaves.
        QVERIFY(server.writeFile(QStringLiteral("site/index.html"), "<p>hello</p>\n"));
        QVERIFY(server.makeFolder(QStringLiteral("site/css")));
        QTemporaryDir data;
        TMainForm form({});
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        useFixture(form, server, data.filePath(QStringLiteral("known_hosts")), true);

        // The path is part of the address, so the first listing must already be that of the site
        // folder and not of the login folder.
        form.Session->dxHost->setEditText(
            addressOf(server, server.rootPath() + QStringLiteral("/site")));
        form.Session->mConnectClick();
        // Both conditions are needed: the window can be connected while the first commands still
        // run, and the checks below expect it to be at rest.
        QTRY_VERIFY_WITH_TIMEOUT(
            form.state().connected() && form.state().busyState() == BusyState::NotBusy, 10000);
        QVERIFY(form.Sftp->isOpen());
        // RemoteFiles is a switch that the panes work through. While connected over SFTP it points
        // at the SFTP session, and after the disconnect below it must point at FtpFiles again.
        QVERIFY(form.RemoteFiles->target() == form.Sftp->session());
        QTRY_VERIFY2_WITH_TIMEOUT(form.Remote->model()->findRawName("index.html") >= 0,
                                  qPrintable(logText(form)), 5000);
        QVERIFY(form.Remote->model()->findRawName("css") >= 0);
        QCOMPARE(form.state().currentRemoteDir(), server.rootPath() + QStringLiteral("/site"));
        // The log follows the session and never shows a secret.
        const QString text = logText(form);
        // The fingerprint of the host key is expected in the log, while the password must not
        // appear in it, even though this login may never have used it.
        QVERIFY2(text.contains(QLatin1String("SHA256:")), qPrintable(text));
        QVERIFY(!text.contains(server.password()));

        // Into a folder and back out, through the same list a user clicks in.
        form.Remote->ChangeRemoteDirectory(QStringLiteral("css"));
        // A bare name is taken relative to the current folder, so css becomes the site path plus
        // /css. The check follows without a wait: the change has to be complete when the call
        // returns.
        QCOMPARE(form.state().currentRemoteDir(), server.rootPath() + QStringLiteral("/site/css"));
        form.Remote->ChangeToParentDirectory();
        QCOMPARE(form.state().currentRemoteDir(), server.rootPath() + QStringLiteral("/site"));

        form.Session->mDisconnectClick();
        QVERIFY(!form.state().connected());
        QVERIFY(!form.Sftp->isOpen());
        // If the switch still pointed at the closed SFTP session, a later FTP login would send its
        // file commands to the wrong place.
        QVERIFY(form.RemoteFiles->target() == form.FtpFiles);
        QVERIFY(logText(form).contains(QLatin1String("Disconnected !")));
    }

    // Refusing an unknown host key has to leave the window as it was before Connect: not
    // connected, not busy and without an open SFTP session.
    void unknownHostKeyWithoutAnswerIsRefused()
    {
        SshdFixture server;
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        QTemporaryDir data;
        TMainForm form({});
        useFixture(form, server, data.filePath(QStringLiteral("known_hosts")), false);
        form.Sftp->setPrompts(nullptr);
        // The answer must be queued before Connect, because the dialog asks while the click is
        // being handled.
        THostKeyDialog::setNextAnswer(THostKeyDialog::Cancel);
        form.Session->dxHost->setEditText(addressOf(server));
        form.Session->mConnectClick();
        // No pending answer means that the host key question was really asked. Without this check
        // the test would also pass if the connection had failed for some other reason.
        QCOMPARE(THostKeyDialog::pendingAnswers(), 0);
        // The user can only compare keys if the question shows the fingerprint of this very
        // server, so the text of the last dialog is checked for it.
        QVERIFY(THostKeyDialog::lastText().contains(server.hostKeyFingerprint()));
        QVERIFY(!form.state().connected());
        QCOMPARE(form.state().busyState(), BusyState::NotBusy);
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
        QTRY_VERIFY_WITH_TIMEOUT(form.state().connected(), 10000);

        // The server goes away and comes back without the window being told. Its state still says
        // connected until a command runs into the dead connection.
        server.stop();
        QVERIFY(server.start());
        // The second file is written only after the restart. Finding b.txt therefore proves a new
        // listing, whereas a.txt could still be in the list from before.
        QVERIFY(server.writeFile(QStringLiteral("www/b.txt"), "b\n"));
        // The first command finds the connection gone and says so where the
        // user looks; the next one logs in again and lists the same folder.
        form.Remote->ReadRemoteDirectory();
        // The first read only discovers the loss. The test has to see that state before it reads
        // again, since it is the second read that must log in.
        QTRY_VERIFY_WITH_TIMEOUT(form.state().sessionDropped(), 10000);
        QVERIFY2(logText(form).contains(QLatin1String("The next command connects again")),
                 qPrintable(logText(form)));
        form.Remote->ReadRemoteDirectory();
        QTRY_VERIFY_WITH_TIMEOUT(form.Remote->model()->findRawName("b.txt") >= 0, 10000);
        QVERIFY(form.Sftp->isOpen());
        // A new login normally starts in the account's own folder, so the session has to be taken
        // back to www for the user to stay in place.
        QCOMPARE(form.state().currentRemoteDir(), server.rootPath() + QStringLiteral("/www"));
    }

    void openEditSaveKeepsModeAndBytes()
    {
        SshdFixture server;
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        // The file mixes a CRLF line with an LF line on purpose. An editor that made the line ends
        // uniform on load or save would change bytes the user never touched.
        QVERIFY(server.writeFile(QStringLiteral("www/run.cgi"), "#!/bin/sh\r\necho hi\n"));
        // The mode is 0750: all rights for the owner, read and execute for the group, nothing for
        // others. The check after the save relies on these bits.
        QVERIFY(QFile::setPermissions(server.filePath(QStringLiteral("www/run.cgi")),
                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                          QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                          QFileDevice::ExeGroup));
        QTemporaryDir data;
        TMainForm form({});
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        useFixture(form, server, data.filePath(QStringLiteral("known_hosts")), true);
        form.Session->dxHost->setEditText(
            addressOf(server, server.rootPath() + QStringLiteral("/www")));
        form.Session->mConnectClick();
        QTRY_VERIFY_WITH_TIMEOUT(form.Remote->model()->findRawName("run.cgi") >= 0, 10000);

        const int row = form.Remote->model()->findRawName("run.cgi");
        // The double click acts on the current row, so the row must be made current first.
        form.Remote->ListView->setCurrentIndex(form.Remote->model()->index(row, 0));
        form.Remote->ListViewDblClick();
        TMyTab *tab = form.Documents->activeTab();
        QVERIFY(tab && tab->Editor);
        QCOMPARE(tab->FileName, QStringLiteral("run.cgi"));
        // With the caret at 0 and nothing selected, ReplaceSelection inserts in front of the first
        // line and leaves all the old bytes behind the new ones.
        tab->Editor->setSelStart(0);
        tab->Editor->ReplaceSelection(QStringLiteral("# edited\r\n"));
        // The spy must exist before the save, because the signal may already come during
        // mSaveClick. wait only sees signals that arrive after it is called, so it is used only
        // when the list is still empty.
        QSignalSpy finished(form.Documents, &DocumentManager::uploadFinished);
        form.Documents->mSaveClick();
        QVERIFY(!finished.isEmpty() || finished.wait(10000));
        QCOMPARE(finished.first().at(0).toBool(), true);

        // The added line keeps its CRLF, and behind it the first old line still ends in CRLF and
        // the second in LF.
        QCOMPARE(server.readFile(QStringLiteral("www/run.cgi")),
                 QByteArray("# edited\r\n#!/bin/sh\r\necho hi\n"));
        // The mask picks two bits: execute for the owner must be set and read for others must not.
        // A file saved anew with mode 0644 would fail on both.
        QCOMPARE(QFileInfo(server.filePath(QStringLiteral("www/run.cgi"))).permissions() &
                     (QFileDevice::ExeOwner | QFileDevice::ReadOther),
                 QFileDevice::ExeOwner);
        // Hidden files are listed too, so a temporary file left beside run.cgi by the upload would
        // show, even with a leading dot.
        QCOMPARE(QDir(server.filePath(QStringLiteral("www"))).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("run.cgi")});
        QVERIFY(!tab->ServerOutdated);
        // The upload signal can come before the window has finished its own work. The second save
        // must start from rest.
        QTRY_VERIFY_WITH_TIMEOUT(
            !form.state().isBusy() && form.state().busyState() == BusyState::NotBusy, 3000);

        // Changed by another hand: the next save asks, and Cancel overwrites nothing.
        QVERIFY(server.writeFile(QStringLiteral("www/run.cgi"), "colleague\n"));
        tab->Editor->ReplaceSelection(QStringLiteral("# again\r\n"));
        // Queued before the save, since the question about the changed file comes up inside
        // mSaveClick and would otherwise wait for a user.
        MessageBox::setNextChoice(2); // Cancel
        form.Documents->mSaveClick();
        // The server must still hold the other hand's bytes, with neither the first nor the second
        // edit in them.
        QCOMPARE(server.readFile(QStringLiteral("www/run.cgi")), QByteArray("colleague\n"));
    }

    // The local side holds index.html and css/site.css, the server only old.html. The run must
    // therefore create a remote folder, upload two files and leave the third alone.
    void synchroniseFromTheMenu()
    {
        SshdFixture server;
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        QVERIFY(server.writeFile(QStringLiteral("www/old.html"), "old\n"));
        QTemporaryDir data;
        QTemporaryDir local;
        // QFile does not create folders, so css must exist before site.css can be opened for
        // writing.
        QVERIFY(QDir(local.path()).mkpath(QStringLiteral("css")));
        for (const auto &[name, bytes] :
             {std::pair{QStringLiteral("index.html"), QByteArray("<p>new</p>\n")},
              std::pair{QStringLiteral("css/site.css"), QByteArray("body{}\n")}}) {
            QFile file(local.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        TMainForm form({});
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        useFixture(form, server, data.filePath(QStringLiteral("known_hosts")), true);
        // Sets the local side of the compare. It has to be done before the menu command opens the
        // dialog.
        form.tabExplorer->setCurrentFolder(local.path());
        form.Session->dxHost->setEditText(
            addressOf(server, server.rootPath() + QStringLiteral("/www")));
        form.Session->mConnectClick();
        QTRY_VERIFY_WITH_TIMEOUT(form.Remote->model()->findRawName("old.html") >= 0, 10000);

        // The listing may be visible while the window is still finishing its work, so the test
        // waits for rest before it triggers the command.
        QTRY_VERIFY_WITH_TIMEOUT(
            form.state().busyState() == BusyState::NotBusy && !form.state().isBusy(), 5000);
        bool driven = false;
        // The menu command blocks in the dialog until it is closed, so the steps are queued first
        // and run from the dialog's own event loop. A failed check in here only leaves the lambda;
        // driven then stays false and the test fails after the trigger.
        QTimer::singleShot(0, &form, [&] {
            auto *dialog = form.findChild<TSyncDialog *>();
            if (!dialog) {
                // Whatever came instead must not hold the test forever.
                if (QWidget *modal = QApplication::activeModalWidget())
                    modal->close();
                QFAIL("the compare dialog did not open");
            }
            // The compare has to succeed first: synchronise works from the rows it produced.
            QVERIFY(dialog->compareNow());
            dialog->synchronise(); // upload, the default; no deletions
            QTRY_VERIFY_WITH_TIMEOUT(!dialog->running(), 10000);
            // The dialog compares again at once: what was copied is the same now.
            for (const SyncRow &row : dialog->compare().rows()) {
                // old.html exists on the server only, so it can never be marked Same and is left
                // out.
                if (!row.name.contains(QLatin1String("old.html")))
                    QVERIFY2(row.mark == SyncMark::Same, qPrintable(row.name));
            }
            driven = true;
            dialog->accept();
        });
        form.Actions->action(QStringLiteral("mSynchronise"))->trigger();
        // Shows that the queued steps ran to their end. Otherwise the checks below could only
        // report missing files without a cause.
        QVERIFY(driven);
        QCOMPARE(server.readFile(QStringLiteral("www/index.html")), QByteArray("<p>new</p>\n"));
        QCOMPARE(server.readFile(QStringLiteral("www/css/site.css")), QByteArray("body{}\n"));
        // The file that is missing locally is still there, since the run uploads and deletes
        // nothing.
        QCOMPARE(server.readFile(QStringLiteral("www/old.html")), QByteArray("old\n"));
        // The remote list shows what arrived.
        QTRY_VERIFY_WITH_TIMEOUT(form.Remote->model()->findRawName("index.html") >= 0, 5000);
    }

    void profileWithSftpProtocolConnectsWithItsPassword()
    {
        SshdFixture server;
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        QVERIFY(server.writeFile(QStringLiteral("www/page.php"), "<?php echo 1;\n"));
        QTemporaryDir data;
        QTemporaryDir noKeys; // no key to try: the profile's password logs in
        TMainForm form({});
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        useFixture(form, server, data.filePath(QStringLiteral("known_hosts")), true);
        // This must come after useFixture, which sets sshDir to the folder with the fixture's key.
        // With that key in reach the login could succeed without the password being tried.
        SftpConnectConfig defaults = form.Sftp->defaults();
        defaults.sshDir = noKeys.path();
        form.Sftp->setDefaults(defaults);

        TSiteManager &sites = *form.SiteManager;
        sites.NewBtnClick();
        sites.Name->setText(QStringLiteral("Staging"));
        sites.Host->setText(server.host());
        // The position in the protocol list is the number of the enum value, so the order of the
        // list entries and the enum must stay in step.
        sites.Protocol->setCurrentIndex(int(RemoteProtocol::Sftp));
        sites.Port->setText(QString::number(server.port()));
        sites.User->setText(server.user());
        sites.Password->setText(server.password());
        sites.RemoteDir->setText(server.rootPath() + QStringLiteral("/www"));
        sites.SaveBtnClick();
        // The count of 1 relies on init having removed the settings file; stored profiles from an
        // earlier test would add to it.
        QCOMPARE(sites.SiteListBox->count(), 1);
        sites.SiteListBox->setCurrentRow(0);
        sites.SiteListBoxDblClick();
        // A question would hold the test: none may come.
        QTimer guard;
        // The timer also fires inside the event loop of a modal dialog. It closes the dialog so
        // that the blocked call can return, and records the failure with the dialog's object name.
        connect(&guard, &QTimer::timeout, &form, [] {
            if (QWidget *modal = QApplication::activeModalWidget()) {
                modal->close();
                QFAIL(qPrintable(QStringLiteral("asked: ") + modal->objectName()));
            }
        });
        guard.start(200);
        // The profile was chosen by the double click above; the connection itself is made here,
        // with the guard already running.
        form.Session->ConnectFromSite();
        QTRY_VERIFY_WITH_TIMEOUT(form.Remote->model()->findRawName("page.php") >= 0, 10000);
        QVERIFY(form.Sftp->isOpen());
        // Servers may offer the password login under either method, and the profile's password
        // serves both, so either line is accepted.
        QVERIFY2(
            logText(form).contains(QLatin1String("Authenticated with password.")) ||
                logText(form).contains(QLatin1String("Authenticated with keyboard-interactive.")),
            qPrintable(logText(form)));
        QVERIFY(!logText(form).contains(server.password()));
    }
};

HB_TEST_MAIN(TestSftpWindow, QApplication)
#include "tst_sftpwindow.moc"
