/*
 * Checks that site passwords go into the keyring and stay out of the settings file, driving the
 * real Site Manager dialog and reading the results back from both places. Passwords typed or found
 * scrambled in the file are followed through save, use, connect, untick and delete, while the
 * fixture's lookup() sees the keyring independently of the code under test. Later cases work
 * directly on SiteKeyring and SitePasswords, and read item labels and attributes through
 * secret-tool. The settings are cleared before each case but the keyring is not, so items live on
 * and the cases depend on their site names and their order.
 */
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
#include "sites/sitekeyring.h"
#include "sites/sitestore.h"
#include "sites/tsitemanager.h"
#include "testenvironment.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QRegularExpression>
#include <QTest>

// Site passwords against a real Secret Service on a private session bus.
class TestSiteKeyring : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Clears the settings only. Items stay in the keyring for the whole run:
    // scrambledPasswordMovesOnUse() expects no item "Older" at its start, so it has to run before
    // itemsNameTheirSite(), which stores one. Qt Test runs the slots in the order declared here.
    void init();
    void saveKeepsPasswordOutOfSettings();
    void reopenedManagerReadsKeyring();
    void connectLogsIn();
    void scrambledPasswordMovesOnUse();
    void scrambledPasswordMovesOnSave();
    void untickingSavePasswordForgets();
    void deleteForgets();
    void keyringRoundTrip();
    void sftpLogins();
    void itemsNameTheirSite();
    void readmeCommandsFindTheItems();

private:
    // One bus and keyring for the whole class, started in initTestCase().
    KeyringFixture m_keyring;
};

using namespace SiteManagerTestKit;

namespace {

// Fixture and code under test have to use the same service name, or lookup() would miss the items
// the dialog writes.
QString service()
{
    return SiteKeyring::serviceName();
}

// Gives the raw bytes, so a password is noticed under whatever key it stands. sync() comes first
// because QSettings may still hold changes in memory. An unreadable file gives empty bytes, which
// would satisfy a "does not contain" check by itself.
QByteArray settingsFileBytes()
{
    const auto settings = OpenSettingsFile();
    settings->sync();
    QFile file(settings->fileName());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

void TestSiteKeyring::initTestCase()
{
    QVERIFY2(m_keyring.start(), qPrintable(m_keyring.errorString()));
}

void TestSiteKeyring::init()
{
    const auto settings = OpenSettingsFile();
    settings->clear();
    settings->sync();
}

void TestSiteKeyring::saveKeepsPasswordOutOfSettings()
{
    QStringList log;
    TSiteManager dlg;
    // Collects the lines the manager would report; with a working keyring none is expected.
    dlg.setLogStatus([&log](const QString &line) { log << line; });
    fill(dlg, QStringLiteral("Kept site"), QStringLiteral("ftp.example.org"),
         QStringLiteral("webmaster"), QStringLiteral("s3cret pässword"));
    dlg.SaveBtnClick();

    // The flag tells a missing item from one with an empty password, which the returned text alone
    // could not.
    bool found = false;
    QCOMPARE(m_keyring.lookup(service(), QStringLiteral("Kept site"), &found),
             QStringLiteral("s3cret pässword"));
    QVERIFY(found);
    // toString() is empty for a missing key as well as for an empty value, so either way of
    // leaving the password out passes.
    QCOMPARE(storedValue(QStringLiteral("Kept site"), QStringLiteral("Password")).toString(),
             QString());
    QCOMPARE(storedValue(QStringLiteral("Kept site"), QStringLiteral("PasswordInKeyring")).toInt(),
             1);
    QCOMPARE(storedValue(QStringLiteral("Kept site"), QStringLiteral("SavePw")).toInt(), 1);
    // Neither the clear text nor its scrambled form is anywhere in the file.
    const QByteArray file = settingsFileBytes();
    // Encoded with the same key the store uses, to give the exact text a scrambled password would
    // have in the file.
    const QString scrambled = SiteStore::EncodeStoredPassword(QStringLiteral("s3cret pässword"),
                                                              SiteStore::PasswordKey());
    // Guards the two checks below, which would pass on an empty file without showing anything.
    QVERIFY(!file.isEmpty());
    // Only the ASCII start is searched for, as the "ä" may be written in an escaped form.
    QVERIFY(!file.contains("s3cret"));
    QVERIFY(!file.contains(scrambled.toLatin1()));
    QVERIFY(log.isEmpty());
    QVERIFY(!dlg.passwords().keyringMissing());
}

void TestSiteKeyring::reopenedManagerReadsKeyring()
{
    {
        // This manager is gone before the next one is made, so the password can't come from its
        // memory.
        TSiteManager first;
        fill(first, QStringLiteral("Again"), QStringLiteral("ftp.example.org"),
             QStringLiteral("webmaster"), QStringLiteral("from the keyring"));
        first.SaveBtnClick();
    }
    TSiteManager dlg; // loads the profiles anew
    const int row = rowOf(dlg, QStringLiteral("Again"));
    QVERIFY(row >= 0);
    // Loading the profiles brings in only the mark that the keyring has the password. The password
    // itself is fetched by showSiteAt() below.
    QVERIFY(dlg.siteAt(row)->PasswordInKeyring);
    QCOMPARE(dlg.siteAt(row)->Password, QString()); // not asked before it is shown
    dlg.showSiteAt(row);
    QCOMPARE(dlg.Password->text(), QStringLiteral("from the keyring"));
    QCOMPARE(dlg.sitePassword(), QStringLiteral("from the keyring"));
}

void TestSiteKeyring::connectLogsIn()
{
    FtpServerFixture server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    {
        TSiteManager first;
        fill(first, QStringLiteral("Local server"), server.host(), QStringLiteral("bob"),
             QStringLiteral("secret"));
        first.SaveBtnClick();
    }
    QVERIFY(storedValue(QStringLiteral("Local server"), QStringLiteral("Password"))
                .toString()
                .isEmpty());

    // Declared before the widgets it is parent to, so they are destroyed first and leave its child
    // list. The other way round the window would delete objects that live on the stack. The
    // session comes last for a like reason: it holds pointers to all of them.
    QWidget window;
    TSiteManager sites(&window);
    TServerLog log(&window);
    TStatusBar status(&window);
    ConnectPanel panel(&window);
    TFtpClient ftp;
    SessionState state;
    RuntimeSettings settings;
    settings.FtpPort = server.port();
    // Shorter than the 10 seconds waited below, so a timeout of the client shows up within the
    // wait.
    settings.TimeoutSeconds = 5;
    FtpSession session(&ftp, &state, &settings, &log, &panel, &status, &sites, &window);
    // Can only be set now, because the lines go through the session, and the session needs the
    // manager first.
    sites.setLogStatus([&session](const QString &line) { session.LogStatus(line); });

    // As the Site Manager hands over: the profile is picked, Connect pressed.
    sites.SiteListBox->setCurrentRow(rowOf(sites, QStringLiteral("Local server")));
    // Called without exec(): the click only sets the dialog's result, and the connect is started
    // by ConnectFromSite().
    sites.ConnectBtnClick();
    QCOMPARE(sites.result(), int(QDialog::Accepted));
    session.ConnectFromSite();
    // The connect runs through the event loop, so the state is polled until it turns or 10 seconds
    // have passed.
    QTRY_VERIFY_WITH_TIMEOUT(state.connected(), 10000);
    // The file was shown to hold no password, so the one the server received came from the
    // keyring.
    QVERIFY(server.receivedCommands().contains("PASS secret"));
    QVERIFY(!log.toPlainText().contains(QStringLiteral("keyring")));
}

void TestSiteKeyring::scrambledPasswordMovesOnUse()
{
    // A profile written before the keyring: the scrambled password in the file.
    TSite old;
    // Stored through SiteStore and not through the dialog, which would put the password into the
    // keyring at once. PasswordInKeyring keeps its default.
    old.Name = QStringLiteral("Older");
    old.Host = QStringLiteral("ftp.example.org");
    old.User = QStringLiteral("webmaster");
    old.Password = QStringLiteral("old secret");
    old.SavePw = true;
    QVERIFY(SiteStore::StoreSite(old));
    QVERIFY(!storedValue(QStringLiteral("Older"), QStringLiteral("Password")).toString().isEmpty());

    // Made after StoreSite(), since a manager loads the profiles when it is constructed.
    TSiteManager dlg;
    const int row = rowOf(dlg, QStringLiteral("Older"));
    dlg.SiteListBox->setCurrentRow(row); // only shown: nothing moves yet
    // Starts as true so that the check passes only if lookup() really clears it.
    bool found = true;
    m_keyring.lookup(service(), QStringLiteral("Older"), &found);
    QVERIFY(!found);

    // Connect counts as use: the password is written to the keyring, the scrambled form is emptied
    // and the mark is set.
    dlg.ConnectBtnClick(); // used
    QCOMPARE(m_keyring.lookup(service(), QStringLiteral("Older")), QStringLiteral("old secret"));
    QCOMPARE(storedValue(QStringLiteral("Older"), QStringLiteral("Password")).toString(),
             QString());
    QCOMPARE(storedValue(QStringLiteral("Older"), QStringLiteral("PasswordInKeyring")).toInt(), 1);
    // The move does not take the password away from the open dialog.
    QCOMPARE(dlg.sitePassword(), QStringLiteral("old secret"));

    // The host picked in the main window uses the profile as well.
    TSite other = old;
    // A copy of the old profile under a new name, so it too starts out with a scrambled password
    // in the file.
    other.Name = QStringLiteral("Older too");
    other.Password = QStringLiteral("second");
    QVERIFY(SiteStore::StoreSite(other));
    TSiteManager again;
    // No Connect here: showSiteAt() alone moves the password, where setting the current row of the
    // list above did not.
    again.showSiteAt(rowOf(again, QStringLiteral("Older too")));
    QCOMPARE(m_keyring.lookup(service(), QStringLiteral("Older too")), QStringLiteral("second"));
    QCOMPARE(storedValue(QStringLiteral("Older too"), QStringLiteral("Password")).toString(),
             QString());
}

void TestSiteKeyring::scrambledPasswordMovesOnSave()
{
    TSite old;
    old.Name = QStringLiteral("Saved later");
    old.Host = QStringLiteral("ftp.example.org");
    old.User = QStringLiteral("webmaster");
    old.Password = QStringLiteral("was scrambled");
    old.SavePw = true;
    QVERIFY(SiteStore::StoreSite(old));

    TSiteManager dlg;
    dlg.SiteListBox->setCurrentRow(rowOf(dlg, QStringLiteral("Saved later")));
    // Only the remote directory is changed. The password field is left as loaded, so the save has
    // to carry the old password over to the keyring.
    dlg.RemoteDir->setText(QStringLiteral("/www"));
    dlg.SaveBtnClick();
    QCOMPARE(m_keyring.lookup(service(), QStringLiteral("Saved later")),
             QStringLiteral("was scrambled"));
    QCOMPARE(storedValue(QStringLiteral("Saved later"), QStringLiteral("Password")).toString(),
             QString());
    QCOMPARE(storedValue(QStringLiteral("Saved later"), QStringLiteral("RemoteDir")).toString(),
             QStringLiteral("/www"));
}

void TestSiteKeyring::untickingSavePasswordForgets()
{
    TSiteManager dlg;
    fill(dlg, QStringLiteral("Forgotten"), QStringLiteral("ftp.example.org"),
         QStringLiteral("webmaster"), QStringLiteral("short-lived"));
    dlg.SaveBtnClick();
    bool found = false;
    m_keyring.lookup(service(), QStringLiteral("Forgotten"), &found);
    QVERIFY(found);

    // The profile just saved is still the current one, so this save changes it and has to remove
    // the item written a moment ago.
    dlg.savePW->setChecked(false);
    dlg.SaveBtnClick();
    m_keyring.lookup(service(), QStringLiteral("Forgotten"), &found);
    QVERIFY(!found);
    // Dropping the password must not turn into the scrambled fallback: both the value and the mark
    // are gone.
    QCOMPARE(storedValue(QStringLiteral("Forgotten"), QStringLiteral("Password")).toString(),
             QString());
    QCOMPARE(storedValue(QStringLiteral("Forgotten"), QStringLiteral("PasswordInKeyring")).toInt(),
             0);

    // A new profile of the same name without a saved password clears it too.
    fill(dlg, QStringLiteral("Forgotten"), QStringLiteral("ftp.example.org"),
         QStringLiteral("webmaster"), QStringLiteral("again"));
    // fill() does not touch the tick that was cleared above. That this save reaches the keyring
    // again shows that a new profile starts with it set.
    dlg.SaveBtnClick();
    m_keyring.lookup(service(), QStringLiteral("Forgotten"), &found);
    QVERIFY(found);
    fill(dlg, QStringLiteral("Forgotten"), QStringLiteral("ftp.example.org"),
         QStringLiteral("webmaster"), QStringLiteral("not kept"));
    // The keyring still has "again" under this name. If the save merely skipped writing, the new
    // profile would be left with the older one's password.
    dlg.savePW->setChecked(false);
    dlg.SaveBtnClick();
    m_keyring.lookup(service(), QStringLiteral("Forgotten"), &found);
    QVERIFY(!found);
}

void TestSiteKeyring::deleteForgets()
{
    TSiteManager dlg;
    fill(dlg, QStringLiteral("Deleted"), QStringLiteral("ftp.example.org"),
         QStringLiteral("webmaster"), QStringLiteral("gone soon"));
    dlg.SaveBtnClick();
    bool found = false;
    m_keyring.lookup(service(), QStringLiteral("Deleted"), &found);
    QVERIFY(found);
    // Acts on the profile just saved, which is still the current one. Its item has to go with it,
    // or a later profile of that name could find the old password.
    dlg.DeleteBtnClick();
    m_keyring.lookup(service(), QStringLiteral("Deleted"), &found);
    QVERIFY(!found);
}

void TestSiteKeyring::keyringRoundTrip()
{
    // An entry made by another program is read the same way.
    QVERIFY(m_keyring.store(service(), QStringLiteral("outside"), QStringLiteral("x y z")));
    SiteKeyring keyring;
    SiteKeyring::Result read = keyring.read(QStringLiteral("outside"));
    QCOMPARE(int(read.status), int(SiteKeyring::Status::Ok));
    QCOMPARE(read.password, QStringLiteral("x y z"));
    // A missing item has a status of its own, so it is not mistaken for an empty password or a
    // failed keyring.
    QCOMPARE(int(keyring.read(QStringLiteral("never stored")).status),
             int(SiteKeyring::Status::NotFound));
    // Removing what is not there counts as success, so a caller can forget a password without
    // looking for it first.
    QCOMPARE(int(keyring.remove(QStringLiteral("never stored")).status),
             int(SiteKeyring::Status::Ok));
}

// SFTP logins without a profile: one item per user, host and port, and
// nothing in the settings file.
void TestSiteKeyring::sftpLogins()
{
    // The port is part of the key even when it is 22, so a login on another port can't share the
    // item.
    QCOMPARE(SitePasswords::sftpLoginKey(QStringLiteral("bob"), QStringLiteral("h"), 22),
             QStringLiteral("sftp://bob@h:22"));
    // An IPv6 address is put in brackets. Without them "::1" and 2222 would run together as
    // "::1:2222", and the port could not be told from the address.
    QCOMPARE(SitePasswords::sftpLoginKey(QStringLiteral("bob"), QStringLiteral("::1"), 2222),
             QStringLiteral("sftp://bob@[::1]:2222"));
    SitePasswords passwords;
    QVERIFY(passwords.storeSftp(QStringLiteral("bob"), QStringLiteral("h"), 22,
                                QStringLiteral("pw one")));
    // Same user and host, only the port differs: this must not replace "pw one".
    QVERIFY(passwords.storeSftp(QStringLiteral("bob"), QStringLiteral("h"), 2222,
                                QStringLiteral("pw two")));
    QCOMPARE(passwords.fetchSftp(QStringLiteral("bob"), QStringLiteral("h"), 22),
             std::optional<QString>(QStringLiteral("pw one")));
    QCOMPARE(passwords.fetchSftp(QStringLiteral("bob"), QStringLiteral("h"), 2222),
             std::optional<QString>(QStringLiteral("pw two")));
    // No value at all, as opposed to an empty password, means that nothing is stored for this
    // login.
    QCOMPARE(passwords.fetchSftp(QStringLiteral("eve"), QStringLiteral("h"), 22), std::nullopt);
    QVERIFY(!settingsFileBytes().contains("pw one"));
    // forget() takes the finished key, not the three parts, so it has to be built by the same
    // function.
    passwords.forget(SitePasswords::sftpLoginKey(QStringLiteral("bob"), QStringLiteral("h"), 22));
    QCOMPARE(passwords.fetchSftp(QStringLiteral("bob"), QStringLiteral("h"), 22), std::nullopt);
}

namespace {

// The items secret-tool finds by these attributes: label -> the lines
// "attribute.<name> = <value>", "schema = <name>" and "secret = <value>"
// printed for it, sorted.
QMap<QString, QStringList> searchItems(const KeyringFixture &keyring, const QStringList &attributes)
{
    QMap<QString, QStringList> items;
    int exitCode = -1;
    const QString text = keyring.secretTool(
        QStringList{QStringLiteral("search"), QStringLiteral("--all")} + attributes, &exitCode);
    QString label;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        // A label line starts a new item, and the lines after it are filed under that label until
        // the next one. mid(8) cuts off "label = ", so "label = Harbelune: Blog" gives "Harbelune:
        // Blog". Two items with the same label end up in one list.
        if (line.startsWith(QLatin1String("label = ")))
            label = line.mid(8);
        else if (line.startsWith(QLatin1String("attribute.")) ||
                 line.startsWith(QLatin1String("schema = ")) ||
                 line.startsWith(QLatin1String("secret = ")))
            items[label] << line;
    }
    // Sorted so that comparisons don't depend on the order in which the tool prints the lines.
    for (QStringList &lines : items)
        lines.sort();
    return items;
}

// The secret-tool commands the README gives, split as the shell splits them
// (words, 'quoted words').
QList<QStringList> readmeCommands()
{
    // If the file can't be opened the list is empty, and the caller's check for two commands
    // fails.
    QFile readme(TestEnvironment::supportDir() + QStringLiteral("/../../README.md"));
    if (!readme.open(QIODevice::ReadOnly))
        return {};
    // Line breaks become spaces, so a command wrapped over two lines is still found whole.
    const QString text = QString::fromUtf8(readme.readAll()).replace(QLatin1Char('\n'), ' ');
    QList<QStringList> commands;
    static const QRegularExpression quoted(QStringLiteral("`(secret-tool [^`]*)`"));
    // The quoted form has to be tried first, or \S+ would take "'My" as a word. With this order
    // "user 'My site'" gives "user" and "My site".
    static const QRegularExpression word(QStringLiteral("'([^']*)'|(\\S+)"));
    for (const auto &match : quoted.globalMatch(text)) {
        QStringList words;
        // Group 1 is asked whether it took part in the match, not whether it is empty, so a word
        // written as '' is kept as an empty argument.
        for (const auto &w : word.globalMatch(match.captured(1).simplified()))
            words << (w.hasCaptured(1) ? w.captured(1) : w.captured(2));
        // Drops the leading "secret-tool", as the fixture's secretTool() takes only the arguments.
        commands << words.mid(1);
    }
    return commands;
}

} // namespace

void TestSiteKeyring::itemsNameTheirSite()
{
    SiteKeyring keyring;
    QCOMPARE(int(keyring.write(QStringLiteral("Blog"), QStringLiteral("one")).status),
             int(SiteKeyring::Status::Ok));
    // The name itself contains ": ", so it also checks that label and user attribute keep the name
    // whole.
    QCOMPARE(int(keyring.write(QStringLiteral("Shop: live"), QStringLiteral("two")).status),
             int(SiteKeyring::Status::Ok));
    // Written again, the item keeps its label (the keyring replaces it).
    QCOMPARE(int(keyring.write(QStringLiteral("Blog"), QStringLiteral("three")).status),
             int(SiteKeyring::Status::Ok));
    // Searching by service also finds the items of earlier cases, so the checks below pick theirs
    // by label.
    const QMap<QString, QStringList> items =
        searchItems(m_keyring, {QStringLiteral("server"), service()});
    // An exact comparison: had the second write added an item instead of replacing the first, its
    // lines would stand in the same list and the check would fail.
    QCOMPARE(items.value(QStringLiteral("Harbelune: Blog")),
             (QStringList{QStringLiteral("attribute.server = Harbelune"),
                          QStringLiteral("attribute.type = plaintext"),
                          QStringLiteral("attribute.user = Blog"),
                          QStringLiteral("schema = org.qt.keychain"),
                          QStringLiteral("secret = three")}));
    QVERIFY(items.value(QStringLiteral("Harbelune: Shop: live"))
                .contains(QStringLiteral("attribute.user = Shop: live")));
    // No item may carry the bare service name as its label, since it would not say which site it
    // belongs to.
    QVERIFY(!items.contains(QStringLiteral("Harbelune")));

    // An item stored under another label (by an earlier version) is
    // labelled for its site when it is read.
    QVERIFY(m_keyring.store(service(), QStringLiteral("Older"), QStringLiteral("old")));
    QVERIFY(searchItems(m_keyring, {QStringLiteral("user"), QStringLiteral("Older")})
                .contains(service() + QStringLiteral("/Older")));
    // The read is what changes the label, so it has to stand between the two searches.
    QCOMPARE(keyring.read(QStringLiteral("Older")).password, QStringLiteral("old"));
    QVERIFY(searchItems(m_keyring, {QStringLiteral("user"), QStringLiteral("Older")})
                .contains(QStringLiteral("Harbelune: Older")));
}

void TestSiteKeyring::readmeCommandsFindTheItems()
{
    SiteKeyring keyring;
    // The name has to be the one the README uses in its examples, as the commands are run just as
    // they are written there. The space in the password shows that it is printed whole.
    QCOMPARE(int(keyring.write(QStringLiteral("My site"), QStringLiteral("pa ss")).status),
             int(SiteKeyring::Status::Ok));
    const QList<QStringList> commands = readmeCommands();
    // A fixed number, so that a command the pattern no longer finds fails here and is not silently
    // left out of the loop.
    QCOMPARE(commands.size(), 2);
    for (const QStringList &command : commands) {
        int exitCode = -1;
        const QString output = m_keyring.secretTool(command, &exitCode);
        QVERIFY2(exitCode == 0, qPrintable(command.join(' ') + QStringLiteral(": ") + output));
        // A search prints a description of the item, so only its label is looked for. The other
        // command has to print the bare password and nothing else.
        if (command.first() == QLatin1String("search"))
            QVERIFY2(output.contains(QStringLiteral("label = Harbelune: My site")),
                     qPrintable(output));
        else
            QCOMPARE(output, QStringLiteral("pa ss"));
    }
}

HB_TEST_MAIN(TestSiteKeyring, QApplication)
#include "tst_sitekeyring.moc"
