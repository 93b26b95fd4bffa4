// The main window's wiring of a save: a document opened from the real remote
// list is saved through a temporary name after the server ended the idle
// session, with the session's reconnect, once, and the window ends idle.
#include "app/mainform.h"
#include "documents/documentmanager.h"
#include "documents/tmytab.h"
#include "documents/tsyntaxmemo.h"
#include "documents/unsentstore.h"
#include "ftp/ftpsession.h"
#include "ftp/serverlog.h"
#include "ftpserverfixture.h"
#include "remote/remotedirectory.h"
#include "remote/remotelistmodel.h"
#include "remote/remotelistview.h"
#include "settings/runtimesettings.h"
#include "settings/settingsfile.h"
#include "settings/settingsstore.h"
#include "testenvironment.h"
#include "ui/messagebox.h"
#include "ui/tmydialog.h"
#include "windowlogin.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>

// Each test is one user's save from end to end: a file is laid into the fixture server's root with
// plain QFile calls, TMainForm is driven through its own list, editor and save handler, and the
// result is read back from disk. Checking the disk rather than the window's state means a save
// that only looks successful still fails.
class TestSaveWiring : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // A host or option stored by one test would otherwise be loaded by the next test's window. A
    // missing file makes remove() return false, which does not matter here.
    void init() { QFile::remove(SettingsFilePath()); }

    void saveAfterIdleDropReconnectsOnce()
    {
        FtpServerFixture server;
        server.setIdleTimeout(1);
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        {
            // The enclosing block closes the file, which flushes its bytes before the window can
            // fetch it.
            QFile file(server.filePath(QStringLiteral("run.cgi")));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("#!/bin/sh\necho hi\n");
            // Mode 0755. The execute bits matter because a save that stores a new file and renames
            // it over the old one loses them unless it sets them again.
            file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                QFileDevice::ExeOther);
        }
        TMainForm form({});
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QVERIFY(ConnectWindow(form, server.host(), server.port()));
        // The listing arrives asynchronously, and the lookup is negative until the row exists, so
        // it is polled before the row number is used.
        QTRY_VERIFY_WITH_TIMEOUT(form.Remote->model()->findRawName("run.cgi") >= 0, 3000);
        const int row = form.Remote->model()->findRawName("run.cgi");
        // ListViewDblClick() takes no row and works from the list's current index, so this has to
        // come first.
        form.Remote->ListView->setCurrentIndex(form.Remote->model()->index(row, 0));
        form.Remote->ListViewDblClick();
        TMyTab *tab = form.Documents->activeTab();
        QVERIFY(tab && tab->Editor);
        QCOMPARE(tab->FileName, QStringLiteral("run.cgi"));
        // With the caret at 0 and nothing selected, the replacement is a pure insertion in front
        // of the first line, which fixes the exact bytes expected on the server later.
        tab->Editor->setSelStart(0);
        tab->Editor->ReplaceSelection(QStringLiteral("# edited\n"));

        // Saving before the drop is noticed would use the live session, and the reconnect would go
        // untested.
        QTRY_VERIFY_WITH_TIMEOUT(form.state().sessionDropped(), 4000);
        // The spy records only what is emitted after its construction, so it must exist before the
        // save starts.
        QSignalSpy finished(form.Documents, &DocumentManager::uploadFinished);
        // The commands of the first login and listing are dropped here, so the counts at the end
        // cover the save alone.
        server.clearReceivedCommands();
        form.Documents->mSaveClick();
        // wait() reacts only to a signal emitted after it is called. An upload that ended inside
        // mSaveClick() would run into the timeout without the isEmpty() test.
        QVERIFY(!finished.isEmpty() || finished.wait(10000));
        QCOMPARE(finished.first().at(0).toBool(), true);

        QFile back(server.filePath(QStringLiteral("run.cgi")));
        QVERIFY(back.open(QIODevice::ReadOnly));
        QCOMPARE(back.readAll(), QByteArray("# edited\n#!/bin/sh\necho hi\n"));
        QVERIFY(QFileInfo(back).permissions() & QFileDevice::ExeOther);
        // QDir::Hidden is needed because a leftover whose name begins with a dot would otherwise
        // be missing from the list.
        QVERIFY(
            QDir(server.rootPath())
                .entryList(QStringList{QStringLiteral("*.hbpart-*")}, QDir::Files | QDir::Hidden)
                .isEmpty());
        QCOMPARE(int(form.log->toPlainText().count(QStringLiteral("Connecting again to: "))), 1);
        QVERIFY(!tab->ServerOutdated);
        // The window need not be idle yet when uploadFinished arrives, so this is polled and not
        // checked once.
        QTRY_VERIFY_WITH_TIMEOUT(
            !form.state().isBusy() && form.state().busyState() == BusyState::NotBusy, 3000);
        QVERIFY(!form.Documents->uploadRunning());
        // The list shows the saved file, not its temporary name.
        QTRY_VERIFY_WITH_TIMEOUT(form.Remote->model()->findRawName("run.cgi") >= 0, 3000);
        for (int i = 0; i < form.Remote->model()->rowCount(); ++i)
            QVERIFY(!form.Remote->model()->entry(i).RawName.contains(".hbpart-"));
        // One store, and one listing read after the rename.
        int stores = 0, listings = 0;
        for (const QByteArray &line : server.receivedCommands()) {
            stores += line.startsWith("STOR ") ? 1 : 0;
            // The conditional binds more loosely than ||, so either listing command counts as 1
            // and any other line as 0.
            listings += line.startsWith("MLSD") || line.startsWith("LIST") ? 1 : 0;
        }
        QCOMPARE(stores, 1);
        QCOMPARE(listings, 1);
    }

    // Renaming a temporary file onto link.html would replace the link with a plain file and leave
    // real/page.html with its old text. The test therefore checks three things: the link is still
    // a link, its target has the new text, and the target's mode is unchanged.
    void linkOpenedFromTheListStaysLink()
    {
        FtpServerFixture server;
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        QVERIFY(QDir().mkpath(server.filePath(QStringLiteral("real"))));
        {
            QFile file(server.filePath(QStringLiteral("real/page.html")));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("<p>old</p>\n");
            file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                QFileDevice::ReadGroup | QFileDevice::ReadOther);
        }
        // The relative target is resolved from the directory holding the link, the server's root,
        // so it leads to real/page.html.
        QVERIFY(QFile::link(QStringLiteral("real/page.html"),
                            server.filePath(QStringLiteral("link.html"))));
        TMainForm form({});
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QVERIFY(ConnectWindow(form, server.host(), server.port()));
        QTRY_VERIFY_WITH_TIMEOUT(form.Remote->model()->findRawName("link.html") >= 0, 3000);
        const int row = form.Remote->model()->findRawName("link.html");
        form.Remote->ListView->setCurrentIndex(form.Remote->model()->index(row, 0));
        form.Remote->ListViewDblClick();
        TMyTab *tab = form.Documents->activeTab();
        QVERIFY(tab && tab->Editor);
        tab->Editor->setSelStart(0);
        tab->Editor->ReplaceSelection(QStringLiteral("<p>new</p>\n"));
        QSignalSpy finished(form.Documents, &DocumentManager::uploadFinished);
        form.Documents->mSaveClick();
        QVERIFY(!finished.isEmpty() || finished.wait(10000));
        QCOMPARE(finished.first().at(0).toBool(), true);

        const QFileInfo link(server.filePath(QStringLiteral("link.html")));
        QVERIFY(link.isSymLink());
        QFile back(server.filePath(QStringLiteral("real/page.html")));
        QVERIFY(back.open(QIODevice::ReadOnly));
        QCOMPARE(back.readAll(), QByteArray("<p>new</p>\n<p>old</p>\n"));
        // Qt reports the owner's rights twice, as Owner bits (0xF000) and User bits (0x0F00). The
        // mask drops the Owner set, leaving 0x0644 for rw-r--r--. The comparison is exact, so an
        // added right fails as well as a lost one.
        QCOMPARE(QFileInfo(back).permissions() & 0x0FFF,
                 QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ReadGroup |
                     QFileDevice::ReadOther);
        QVERIFY(form.log->toPlainText().contains(QStringLiteral("link.html is a link to ")));
    }

    // Here the save itself has to log in: the window has never been connected, and host, port and
    // user come from the kept record instead of the toolbar.
    void recoveredDocumentConnectsFromSave()
    {
        FtpServerFixture server;
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        AllowPlainTestLogin(server.host(), server.port());
        {
            QFile file(server.filePath(QStringLiteral("page.html")));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("<p>old</p>\n");
        }
        TMainForm form({});
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTest::qWait(50); // the first activation's offer of kept copies finds none
        // What a crash left: the typing of page.html on this server.
        UnsentRecord record;
        // The record is written only after the wait above, or the window's first offer of kept
        // copies would already find it. Its id is what OpenUnsent() uses to reach the same record.
        record.id = UnsentStore::newId();
        record.server = server.host();
        record.port = QString::number(server.port());
        record.user = QStringLiteral("bob");
        record.folder = QStringLiteral("/");
        record.name = QStringLiteral("page.html");
        record.remoteName = "page.html";
        record.written = QDateTime::currentDateTimeUtc();
        QVERIFY(UnsentStore::write(record, "<p>kept</p>\n"));
        TMyTab *tab = form.Documents->OpenUnsent(record.id, false);
        QVERIFY(tab);
        QVERIFY(!form.state().connected());

        // Ctrl+S: Yes to the connect, the password, and the upload follows.
        QSignalSpy finished(form.Documents, &DocumentManager::uploadFinished);
        // Both answers are queued before the click because the questions come up while
        // mSaveClick() is still running.
        MessageBox::setNextAnswer(QMessageBox::Yes);
        TmyDialog::setNextResult(true, QStringLiteral("secret"));
        form.Documents->mSaveClick();
        // An empty queue straight after the call shows that the password was asked for within it.
        // The login and upload may still be under way.
        QCOMPARE(TmyDialog::pendingResults(), 0);
        // The test never typed into these fields, so their contents must come from the record.
        QCOMPARE(form.Session->dxHost->currentText(),
                 server.host() + u':' + QString::number(server.port()));
        QCOMPARE(form.Session->dxUser->text(), QStringLiteral("bob"));
        QVERIFY(!finished.isEmpty() || finished.wait(15000));
        QCOMPARE(finished.first().at(0).toBool(), true);
        QVERIFY(form.state().connected());
        QFile back(server.filePath(QStringLiteral("page.html")));
        QVERIFY(back.open(QIODevice::ReadOnly));
        // The disk must hold the kept text and not "old", so connecting may not reload the
        // document over what was recovered.
        QCOMPARE(back.readAll(), QByteArray("<p>kept</p>\n"));
        QVERIFY(!tab->ServerOutdated);
        // A record left behind after a successful upload would still count as unsent text.
        QVERIFY(UnsentStore::list().isEmpty());
    }
};

// The window's widgets need a QApplication. The .moc include below is required because the
// Q_OBJECT class is defined in a .cpp file.
HB_TEST_MAIN(TestSaveWiring, QApplication)
#include "tst_savewiring.moc"
