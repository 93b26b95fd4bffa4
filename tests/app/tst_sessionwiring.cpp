// The main window's wiring of the reconnect: after the server ended an idle
// session, a refresh and an open in the real remote pane log in again once
// each, and the document opens.
#include "app/mainform.h"
#include "documents/documentmanager.h"
#include "documents/tmytab.h"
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
#include "ui/tmydialog.h"
#include "windowlogin.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

namespace {
// Counts only lines equal to the given one as a whole, so "USER bob" does not match a longer name
// that starts the same way. The tests use the result as the number of logins so far.
int countOf(const QList<QByteArray> &commands, const QByteArray &line)
{
    int n = 0;
    for (const QByteArray &c : commands)
        n += c == line ? 1 : 0;
    return n;
}
} // namespace

// Each test builds its own server and its own window. The expected command and login counts
// therefore start from zero each time.
class TestSessionWiring : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Removes the settings file before each test, so that nothing one test stored there, such as a
    // permission to log in, changes the next one.
    void init() { QFile::remove(SettingsFilePath()); }

    void refreshAndOpenAfterIdleDrop()
    {
        FtpServerFixture server;
        // The timeout must be set before the start and has to run out well within the 4000 ms that
        // the waits for a dropped session allow.
        server.setIdleTimeout(1);
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        {
            // The inner block destroys the QFile and so closes it. The bytes are then on disk
            // before the window asks for the file.
            QFile file(server.filePath(QStringLiteral("page.html")));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("<p>on the server</p>\n");
        }
        TMainForm form({});
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QVERIFY(ConnectWindow(form, server.host(), server.port()));
        QTRY_VERIFY_WITH_TIMEOUT(form.Remote->model()->findRawName("page.html") >= 0, 3000);

        // The drop must have been noticed before the refresh is clicked. On a session still alive
        // the refresh would need no login, and the count of 2 below would fail.
        QTRY_VERIFY_WITH_TIMEOUT(form.state().sessionDropped(), 4000);
        form.Remote->mFTPRefreshClick();
        QVERIFY(!form.state().sessionDropped());
        // One login from ConnectWindow and one from the refresh make 2. A third would mean that
        // the refresh had logged in twice.
        QCOMPARE(countOf(server.receivedCommands(), "USER bob"), 2);
        QTRY_VERIFY_WITH_TIMEOUT(form.Remote->model()->findRawName("page.html") >= 0, 3000);

        QTRY_VERIFY_WITH_TIMEOUT(form.state().sessionDropped(), 4000);
        // The test compares with the page count taken just before the open, so it does not depend
        // on how many pages the window starts with.
        const int pages = form.PageControl->count();
        // The row is looked up again because the refresh has filled the list anew since the first
        // check.
        const int row = form.Remote->model()->findRawName("page.html");
        form.Remote->ListView->setCurrentIndex(form.Remote->model()->index(row, 0));
        form.Remote->ListViewDblClick();
        QCOMPARE(form.PageControl->count(), pages + 1);
        QCOMPARE(form.Documents->activeTab()->FileName, QStringLiteral("page.html"));
        QCOMPARE(countOf(server.receivedCommands(), "USER bob"), 3);
        // Three logins leave two of these lines: the first login is logged as "Connecting to: ",
        // and only the refresh and the open write "Connecting again to: ".
        QCOMPARE(int(form.log->toPlainText().count(QStringLiteral("Connecting again to: "))), 2);
        QVERIFY(form.log->toPlainText().contains(QLatin1String("Connecting to: 127.0.0.1")));
    }

    // The 257 reply to MKD names the new folder: the list, the current
    // folder and the history stay where the session stands.
    void makeDirLeavesTheFolderWhereItWas()
    {
        FtpServerFixture server;
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        {
            // The block releases the settings object before the window is built, so the permission
            // for this host and port is already stored when the window logs in.
            const auto settings = OpenSettingsFile();
            SettingsStore::AllowPlainLogin(*settings, server.host(), server.port());
        }
        QVERIFY(QDir().mkpath(server.filePath(QStringLiteral("sub"))));
        {
            QFile file(server.filePath(QStringLiteral("sub/page.html")));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        TMainForm form({});
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QVERIFY(ConnectWindow(form, server.host(), server.port()));
        form.Remote->ChangeRemoteDirectory(QStringLiteral("/sub"));
        QTRY_VERIFY_WITH_TIMEOUT(form.Remote->model()->findRawName("page.html") >= 0, 3000);
        QCOMPARE(form.state().currentRemoteDir(), QStringLiteral("/sub"));
        // Counted after the change to /sub, which may itself add an entry. From here on, a
        // different count can only come from creating the folder.
        const int historyItems = form.Remote->History->count();

        // Queues the name for the input dialog that the next call opens. Without it the dialog
        // would wait for a user; the check for 0 pending results at the end shows that it was
        // used.
        TmyDialog::setNextResult(true, QStringLiteral("new folder"));
        form.Remote->mPopCreateDirClick();
        QTRY_VERIFY_WITH_TIMEOUT(form.state().busyState() == BusyState::NotBusy, 3000);
        QVERIFY(QFileInfo(server.filePath(QStringLiteral("sub/new folder"))).isDir());
        QCOMPARE(form.state().currentRemoteDir(), QStringLiteral("/sub"));
        QCOMPARE(form.Remote->History->currentText(), QStringLiteral("/sub"));
        QCOMPARE(form.Remote->History->count(), historyItems);
        // findText returns -1 when no entry matches, so the new folder must not be in the history,
        // even further down the list.
        QCOMPARE(form.Remote->History->findText(QStringLiteral("/sub/new folder")), -1);
        QVERIFY(form.Remote->model()->findRawName("page.html") >= 0);
        QVERIFY(form.Remote->model()->findRawName("new folder") >= 0);
        QCOMPARE(TmyDialog::pendingResults(), 0);
    }
};

HB_TEST_MAIN(TestSessionWiring, QApplication)
#include "tst_sessionwiring.moc"
