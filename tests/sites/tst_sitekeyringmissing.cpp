/*
 * Checks what happens to site passwords when no keyring answers: they are stored scrambled in the
 * settings file, still log in, and the user is told in one line per manager. The same cases are
 * built in two ways, against a bus without the service or against a local socket that accepts
 * connections and stays silent, and initTestCase() sets up whichever applies. Each manager gets a
 * short keyring timeout before it is first used, so the silent bus does not hold up the run. The
 * last case covers a password that is in the keyring already and must not be lost by a save.
 */
#include "app/mainform.h"
#include "app/statusbar.h"
#include "ftp/connectpanel.h"
#include "ftp/ftpclient.h"
#include "ftp/ftpsession.h"
#include "ftp/serverlog.h"
#include "ftpserverfixture.h"
#include "keyringfixture.h"
#include "session/sessionstate.h"
#include "settings/runtimesettings.h"
#include "settings/settingsfile.h"
#include "sitemanagertestkit.h"
#include "sites/sitestore.h"
#include "sites/tsitemanager.h"
#include "testenvironment.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTest>

// Site passwords where no keyring answers: a session bus without a Secret
// Service or, built with HB_HUNG_BUS, a bus that accepts and never replies.
// The scrambled form in the settings file is the fallback, said once.
class TestSiteKeyringMissing : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void fallsBackToScrambledOnce();
    void connectLogsInWithOneLine();
    void windowLogsTheLine();
    void keyringPasswordSurvivesSaveWithoutKeyring();

private:
#ifdef HB_HUNG_BUS
    // Stands in for the session bus: it accepts connections but never writes to them, so a caller
    // can only run into its timeout.
    QLocalServer m_silentBus;
    QList<QLocalSocket *> m_peers;
#else
    KeyringFixture m_bus;
#endif
};

using namespace SiteManagerTestKit;

namespace {

// Short enough for a test, and set on every manager here before its first save or use.
constexpr int TimeoutMs = 400;
// Only the start of the line, so that the reason after it may differ between the two builds.
const QString Notice = QStringLiteral("No keyring answers");

} // namespace

void TestSiteKeyringMissing::initTestCase()
{
#ifdef HB_HUNG_BUS
    // A socket file left by a run that ended early would make listen() fail.
    QLocalServer::removeServer(QDir::temp().filePath(QStringLiteral("silent-bus")));
    QVERIFY(m_silentBus.listen(QDir::temp().filePath(QStringLiteral("silent-bus"))));
    connect(&m_silentBus, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *peer = m_silentBus.nextPendingConnection())
            m_peers << peer; // kept open, never answered
    });
    // Set before any manager exists, because the address is read when the process first connects
    // to the session bus.
    qputenv("DBUS_SESSION_BUS_ADDRESS",
            "unix:path=" + QFile::encodeName(m_silentBus.fullServerName()));
#else
    // With false the bus comes up without a Secret Service, so a request fails for lack of the
    // service.
    QVERIFY2(m_bus.start(false), qPrintable(m_bus.errorString()));
#endif
}

void TestSiteKeyringMissing::init()
{
    const auto settings = OpenSettingsFile();
    settings->clear();
    settings->sync();
}

void TestSiteKeyringMissing::fallsBackToScrambledOnce()
{
    // Lives outside the block, so it can still be checked after the first manager is gone.
    QStringList log;
    {
        TSiteManager dlg;
        dlg.passwords().keyring().setTimeoutMs(TimeoutMs);
        dlg.setLogStatus([&log](const QString &line) { log << line; });
        // The clock covers two saves and a connect. The limit below is 400 + 1500 = 1900 ms, the
        // second part being room for the work itself.
        QElapsedTimer clock;
        clock.start();
        fill(dlg, QStringLiteral("One"), QStringLiteral("ftp.example.org"),
             QStringLiteral("webmaster"), QStringLiteral("first"));
        dlg.SaveBtnClick();
        fill(dlg, QStringLiteral("Two"), QStringLiteral("ftp.example.net"),
             QStringLiteral("webmaster"), QStringLiteral("second"));
        dlg.SaveBtnClick();
        dlg.ConnectBtnClick();
        // At most one wait for a keyring that does not answer.
        QVERIFY2(clock.elapsed() < TimeoutMs + 1500, qPrintable(QString::number(clock.elapsed())));
    }
    // Two saves and a connect wanted the keyring, yet only the first failure is reported.
    QCOMPARE(log.size(), 1);
    QVERIFY2(log.first().startsWith(Notice), qPrintable(log.first()));
#ifdef HB_HUNG_BUS
    QVERIFY2(log.first().contains(QStringLiteral("no answer")), qPrintable(log.first()));
#endif
    for (const char *name : {"One", "Two"}) {
        const QString site = QString::fromLatin1(name);
        // The password is in the file and the mark is 0, so a later load knows not to look for it
        // in the keyring.
        QVERIFY(!storedValue(site, QStringLiteral("Password")).toString().isEmpty());
        QCOMPARE(storedValue(site, QStringLiteral("PasswordInKeyring")).toInt(), 0);
    }

    log.clear();
    // A new manager reports the failure once more: the limit of one line holds per manager, not
    // for the whole program.
    TSiteManager again;
    again.passwords().keyring().setTimeoutMs(TimeoutMs);
    again.setLogStatus([&log](const QString &line) { log << line; });
    again.showSiteAt(rowOf(again, QStringLiteral("Two")));
    QCOMPARE(again.sitePassword(), QStringLiteral("second"));
    again.showSiteAt(rowOf(again, QStringLiteral("One")));
    QCOMPARE(again.sitePassword(), QStringLiteral("first"));
    QCOMPARE(log.size(), 1); // using a profile tried to move it, once
}

void TestSiteKeyringMissing::connectLogsInWithOneLine()
{
    FtpServerFixture server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    {
        TSiteManager first;
        first.passwords().keyring().setTimeoutMs(TimeoutMs);
        // This manager has no log set, so its own failure does not count towards the single line
        // checked at the end.
        fill(first, QStringLiteral("Local server"), server.host(), QStringLiteral("bob"),
             QStringLiteral("secret"));
        first.SaveBtnClick();
        // A profile whose password went into a keyring that is gone now.
        TSite moved;
        moved.Name = QStringLiteral("Moved away");
        moved.Host = QStringLiteral("ftp.example.org");
        moved.User = QStringLiteral("webmaster");
        moved.SavePw = true;
        moved.PasswordInKeyring = true;
        // Stored before the second manager is constructed, which loads the profiles at that point.
        // It has the mark but no password in the file.
        QVERIFY(SiteStore::StoreSite(moved));
    }

    QWidget window;
    TSiteManager sites(&window);
    sites.passwords().keyring().setTimeoutMs(TimeoutMs);
    TServerLog log(&window);
    TStatusBar status(&window);
    ConnectPanel panel(&window);
    TFtpClient ftp;
    SessionState state;
    RuntimeSettings settings;
    settings.FtpPort = server.port();
    settings.TimeoutSeconds = 5;
    FtpSession session(&ftp, &state, &settings, &log, &panel, &status, &sites, &window);
    sites.setLogStatus([&session](const QString &line) { session.LogStatus(line); });

    // This first use already fails to reach the keyring. The login with the other profile needs
    // the keyring as well and must not add a second line.
    sites.showSiteAt(rowOf(sites, QStringLiteral("Moved away")));
    QCOMPARE(sites.sitePassword(), QString()); // asked for at connect, as with no saved one
    sites.SiteListBox->setCurrentRow(rowOf(sites, QStringLiteral("Local server")));
    sites.ConnectBtnClick();
    session.ConnectFromSite();
    QTRY_VERIFY_WITH_TIMEOUT(state.connected(), 10000);
    // The password sent is the one recovered from the scrambled form in the file.
    QVERIFY(server.receivedCommands().contains("PASS secret"));
    QVERIFY2(log.toPlainText().count(Notice) == 1, qPrintable(log.toPlainText()));
}

void TestSiteKeyringMissing::windowLogsTheLine()
{
    // The whole main window is made here, and the test sets no log on the manager, so the line
    // reaches the log through the window's own connection.
    TMainForm form({});
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    TSiteManager &sites = *form.SiteManager;
    sites.passwords().keyring().setTimeoutMs(TimeoutMs);
    fill(sites, QStringLiteral("From the window"), QStringLiteral("ftp.example.org"),
         QStringLiteral("webmaster"), QStringLiteral("pw"));
    sites.SaveBtnClick();
    // A second profile without a keyring, to show that the window's log does not repeat the line.
    fill(sites, QStringLiteral("Another"), QStringLiteral("ftp.example.net"),
         QStringLiteral("webmaster"), QStringLiteral("pw"));
    sites.SaveBtnClick();
    QVERIFY2(form.log->toPlainText().count(Notice) == 1, qPrintable(form.log->toPlainText()));
}

// A profile whose password an earlier run put into the keyring, saved again
// while no keyring answers: the mark stays, so the password is found again
// when the keyring is back.
void TestSiteKeyringMissing::keyringPasswordSurvivesSaveWithoutKeyring()
{
    {
        // Written key by key, because a save through the dialog could not set the mark without a
        // keyring. The block lets go of the settings object before the manager loads the profiles.
        const auto settings = OpenSettingsFile();
        settings->setValue(QStringLiteral("Sites/Kept/Name"), QStringLiteral("Kept"));
        settings->setValue(QStringLiteral("Sites/Kept/Host"), QStringLiteral("ftp.example.org"));
        settings->setValue(QStringLiteral("Sites/Kept/User"), QStringLiteral("webmaster"));
        settings->setValue(QStringLiteral("Sites/Kept/Password"), QString());
        settings->setValue(QStringLiteral("Sites/Kept/SavePw"), 1);
        settings->setValue(QStringLiteral("Sites/Kept/PasswordInKeyring"), 1);
    }
    TSiteManager dlg;
    dlg.passwords().keyring().setTimeoutMs(TimeoutMs);
    dlg.showSiteAt(rowOf(dlg, QStringLiteral("Kept")));
    QCOMPARE(dlg.sitePassword(), QString());
    // An unrelated change gives the save something to write while the password field is empty.
    dlg.RemoteDir->setText(QStringLiteral("/htdocs"));
    dlg.SaveBtnClick();
    // The empty field means that the password could not be read, not that it was removed. Were the
    // mark reset to 0 here, the item would no longer be looked for once the keyring is back.
    QCOMPARE(storedValue(QStringLiteral("Kept"), QStringLiteral("PasswordInKeyring")).toInt(), 1);
    QCOMPARE(storedValue(QStringLiteral("Kept"), QStringLiteral("RemoteDir")).toString(),
             QStringLiteral("/htdocs"));
}

HB_TEST_MAIN(TestSiteKeyringMissing, QApplication)
#include "tst_sitekeyringmissing.moc"
