/*
 * Checks how site profiles are written to the settings file and read back, without any window.
 * Some tests store a TSite with StoreSite() and look at the raw values; others write raw values by
 * hand, as an older or damaged file would hold them, and look at what LoadSites() makes of them.
 * Several do both, to show that odd input is tidied when it is written back. Group names go
 * through EncodeSiteKey(), passwords through EncodeStoredPassword() with the key from
 * PasswordKey(). The tests share one settings file, which init() empties before each of them and
 * before each data row.
 */
#include "settings/settingsfile.h"
#include "sites/scrambler.h"
#include "sites/sitestore.h"
#include "testenvironment.h"

#include <QTest>

class TestSiteStore : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void keyEncoding_data();
    void keyEncoding();
    void decodeLeavesForeignPercent();
    void roundTrip();
    void booleansAreIntegers();
    void oddBooleansReadFalse_data();
    void oddBooleansReadFalse();
    void passwordNotSaved();
    void nameWithSeparatorsIsOneGroup();
    void oldAccount();
    void passwordKeySetting();
    void keyringMarkKeepsNoPassword();
    void portAndDataConnection_data();
    void portAndDataConnection();
    void protocol_data();
    void protocol();
};

namespace {

// Builds a profile whose options differ from what a missing key reads as: Implicit instead of
// ExplicitIfOffered, ListOnly on, TempUpload off, port 2121 instead of 0, Passive instead of
// Default. A field that is forgotten when storing or loading therefore shows up in roundTrip(). A
// new field should get such a value here too.
TSite sampleSite(const QString &name)
{
    TSite site;
    site.Name = name;
    site.Host = QStringLiteral("ftp.example.org");
    site.User = QStringLiteral("webmaster");
    site.Password = QStringLiteral("p4ss wörd");
    site.LocalDir = QStringLiteral("/srv/web/");
    site.RemoteDir = QStringLiteral("/htdocs/$");
    site.SavePw = true;
    site.LocalBackup = true;
    site.Encryption = FtpEncryption::Implicit;
    site.ListOnly = true;
    site.TempUpload = false;
    site.Port = 2121;
    site.DataConnection = SiteDataConnection::Passive;
    return site;
}

// Returns the names as stored, still encoded, and only the level directly below Sites.
QStringList storedGroups()
{
    const auto settings = OpenSettingsFile();
    settings->beginGroup(QStringLiteral("Sites"));
    return settings->childGroups();
}

} // namespace

// Clears the Misc settings along with the profiles. Otherwise the password key set by
// passwordKeySetting() would still apply in later tests.
void TestSiteStore::init()
{
    const auto settings = OpenSettingsFile();
    settings->clear();
    settings->sync();
}

// Slash and backslash are encoded because they would split or alter a settings key. The percent
// sign is encoded because it introduces the codes; all other characters, Cyrillic included, stay
// as they are.
void TestSiteStore::keyEncoding_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("key");
    QTest::newRow("plain") << QStringLiteral("My site") << QStringLiteral("My site");
    QTest::newRow("slash") << QStringLiteral("a/b") << QStringLiteral("a%2Fb");
    QTest::newRow("backslash") << QStringLiteral("a\\b") << QStringLiteral("a%5Cb");
    QTest::newRow("percent") << QStringLiteral("100%") << QStringLiteral("100%25");
    // Without encoding the percent sign, this name and "a/b" would share the key "a%2Fb" and
    // overwrite each other. Decoding has to give back "a%2Fb" and stop there, not go on to turn
    // the result into "a/b".
    QTest::newRow("looks encoded") << QStringLiteral("a%2Fb") << QStringLiteral("a%252Fb");
    QTest::newRow("all three") << QStringLiteral("/\\%") << QStringLiteral("%2F%5C%25");
    QTest::newRow("non-latin") << QStringLiteral("сайт") << QStringLiteral("сайт");
}

void TestSiteStore::keyEncoding()
{
    QFETCH(QString, name);
    QFETCH(QString, key);
    QCOMPARE(SiteStore::EncodeSiteKey(name), key);
    QCOMPARE(SiteStore::DecodeSiteKey(key), name);
}

// Decoding touches only the three codes that encoding produces. "%41" is not one of them and the
// last percent sign has no digits after it, so the text comes back unchanged.
void TestSiteStore::decodeLeavesForeignPercent()
{
    QCOMPARE(SiteStore::DecodeSiteKey(QStringLiteral("a%41%")), QStringLiteral("a%41%"));
}

void TestSiteStore::roundTrip()
{
    const TSite site = sampleSite(QStringLiteral("Work"));
    QVERIFY(SiteStore::StoreSite(site));
    const QList<TSite> sites = SiteStore::LoadSites();
    QCOMPARE(sites.size(), 1);
    const TSite &back = sites.first();
    QCOMPARE(back.Name, site.Name);
    QCOMPARE(back.Host, site.Host);
    QCOMPARE(back.User, site.User);
    QCOMPARE(back.Password, site.Password);
    QCOMPARE(back.LocalDir, site.LocalDir);
    QCOMPARE(back.RemoteDir, site.RemoteDir);
    QCOMPARE(back.SavePw, true);
    QCOMPARE(back.LocalBackup, true);
    QCOMPARE(back.OldAccount, false);
    QCOMPARE(back.Encryption, FtpEncryption::Implicit);
    QCOMPARE(back.ListOnly, true);
    QCOMPARE(back.TempUpload, false);
    QCOMPARE(back.Port, quint16(2121));
    QCOMPARE(back.DataConnection, SiteDataConnection::Passive);

    // The file never holds the password in the clear.
    QFile file(SettingsFilePath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray content = file.readAll();
    QVERIFY(!content.contains("p4ss"));
    QVERIFY(content.contains("Host=ftp.example.org"));
}

// QSettings would write a bool as "true" or "false". The store uses 1 and 0, and the reading side
// relies on it: oddBooleansReadFalse() shows that the word "true" counts as false.
void TestSiteStore::booleansAreIntegers()
{
    TSite site = sampleSite(QStringLiteral("Flags"));
    site.LocalBackup = false;
    QVERIFY(SiteStore::StoreSite(site));
    const auto settings = OpenSettingsFile();
    QCOMPARE(settings->value(QStringLiteral("Sites/Flags/SavePw")).toString(), QStringLiteral("1"));
    QCOMPARE(settings->value(QStringLiteral("Sites/Flags/LocalBackup")).toString(),
             QStringLiteral("0"));
}

void TestSiteStore::oddBooleansReadFalse_data()
{
    QTest::addColumn<QVariant>("value");
    // An invalid variant stands for a key that is not written at all; the test asks isValid()
    // before it sets anything.
    QTest::newRow("missing") << QVariant();
    QTest::newRow("word") << QVariant(QStringLiteral("true"));
    QTest::newRow("empty") << QVariant(QString());
    QTest::newRow("zero") << QVariant(0);
}

void TestSiteStore::oddBooleansReadFalse()
{
    QFETCH(QVariant, value);
    {
        const auto settings = OpenSettingsFile();
        settings->setValue(QStringLiteral("Sites/Odd/Name"), QStringLiteral("Odd"));
        // There is a stored password, but SavePw reads as false in all rows, so it must be ignored
        // and come back empty.
        settings->setValue(QStringLiteral("Sites/Odd/Password"), QStringLiteral("00ff"));
        if (value.isValid()) {
            settings->setValue(QStringLiteral("Sites/Odd/SavePw"), value);
            settings->setValue(QStringLiteral("Sites/Odd/LocalBackup"), value);
        }
    }
    const QList<TSite> sites = SiteStore::LoadSites();
    QCOMPARE(sites.size(), 1);
    QCOMPARE(sites.first().SavePw, false);
    QCOMPARE(sites.first().LocalBackup, false);
    QCOMPARE(sites.first().Password, QString());
    QCOMPARE(sites.first().User, QString());
    // A profile from before the connection options gets the safe defaults.
    if (!value.isValid()) {
        QCOMPARE(sites.first().Encryption, FtpEncryption::ExplicitIfOffered);
        QCOMPARE(sites.first().ListOnly, false);
        QCOMPARE(sites.first().TempUpload, true);
    }
}

// The Password key is written even when nothing is to be kept, so an older password under the same
// name is replaced by an empty one. contains() is needed as well, because value() gives an empty
// string for a missing key too.
void TestSiteStore::passwordNotSaved()
{
    TSite site = sampleSite(QStringLiteral("NoPw"));
    site.SavePw = false;
    QVERIFY(SiteStore::StoreSite(site));
    const auto settings = OpenSettingsFile();
    QVERIFY(settings->contains(QStringLiteral("Sites/NoPw/Password")));
    QCOMPARE(settings->value(QStringLiteral("Sites/NoPw/Password")).toString(), QString());
    QCOMPARE(SiteStore::LoadSites().first().Password, QString());
}

// The name mixes real separators with text that looks like a code; its key is "a%2Fb%5Cc %252F".
// Storing, loading and deleting must all arrive at this same key, or the profile would be lost or
// left behind.
void TestSiteStore::nameWithSeparatorsIsOneGroup()
{
    const QString name = QStringLiteral("a/b\\c %2F");
    QVERIFY(SiteStore::StoreSite(sampleSite(name)));
    QCOMPARE(storedGroups().size(), 1);
    const QList<TSite> sites = SiteStore::LoadSites();
    QCOMPARE(sites.size(), 1);
    QCOMPARE(sites.first().Name, name);
    QCOMPARE(sites.first().Password, QStringLiteral("p4ss wörd"));

    QVERIFY(SiteStore::DeleteSite(sites.first()));
    QVERIFY(storedGroups().isEmpty());
}

// A group without a Name entry is taken as an old account and named after its host, which here is
// also the group name.
void TestSiteStore::oldAccount()
{
    {
        const auto settings = OpenSettingsFile();
        settings->setValue(QStringLiteral("Sites/ftp.old.example/Host"),
                           QStringLiteral("ftp.old.example"));
        settings->setValue(QStringLiteral("Sites/ftp.old.example/User"), QStringLiteral("bob"));
    }
    const QList<TSite> sites = SiteStore::LoadSites();
    QCOMPARE(sites.size(), 1);
    QCOMPARE(sites.first().Name, QStringLiteral("ftp.old.example"));
    QVERIFY(sites.first().OldAccount);
    QCOMPARE(sites.first().User, QStringLiteral("bob"));

    // An old-layout profile is found by its host, whatever its name says.
    TSite renamed = sites.first();
    renamed.Name = QStringLiteral("Something else");
    // Had the group been looked up by the name, nothing would match "Something else" and the
    // profile would remain in the file.
    QVERIFY(SiteStore::DeleteSite(renamed));
    QVERIFY(storedGroups().isEmpty());
}

// The key is looked up at the time of use, so a changed setting applies to the next store and
// load.
void TestSiteStore::passwordKeySetting()
{
    OpenSettingsFile()->setValue(QStringLiteral("Misc/PasswordKey"), QStringLiteral("other key"));
    QCOMPARE(SiteStore::PasswordKey(), QByteArray("other key"));
    QVERIFY(SiteStore::StoreSite(sampleSite(QStringLiteral("Keyed"))));
    // This would also pass if the setting were ignored on both sides, so the stored text is
    // compared with both keys below.
    QCOMPARE(SiteStore::LoadSites().first().Password, QStringLiteral("p4ss wörd"));

    const QString stored =
        OpenSettingsFile()->value(QStringLiteral("Sites/Keyed/Password")).toString();
    // Comparing with a second encoding works only while the same password and key give the same
    // text each time.
    QCOMPARE(stored, SiteStore::EncodeStoredPassword(QStringLiteral("p4ss wörd"), "other key"));
    QVERIFY(stored !=
            SiteStore::EncodeStoredPassword(QStringLiteral("p4ss wörd"), DefaultPasswordKey()));

    // A key that is set but empty counts as not set, and the default key applies again.
    OpenSettingsFile()->setValue(QStringLiteral("Misc/PasswordKey"), QString());
    QCOMPARE(SiteStore::PasswordKey(), DefaultPasswordKey());
}

// The site still carries its password when it is stored, but the mark keeps it out of the file:
// Password is written empty and the mark as 1.
void TestSiteStore::keyringMarkKeepsNoPassword()
{
    TSite site = sampleSite(QStringLiteral("In keyring"));
    site.PasswordInKeyring = true;
    QVERIFY(SiteStore::StoreSite(site));
    const auto settings = OpenSettingsFile();
    settings->beginGroup(QStringLiteral("Sites/In keyring"));
    QCOMPARE(settings->value(QStringLiteral("Password")).toString(), QString());
    QCOMPARE(settings->value(QStringLiteral("PasswordInKeyring")).toString(), QStringLiteral("1"));
    settings->endGroup();

    const QList<TSite> loaded = SiteStore::LoadSites();
    QCOMPARE(loaded.size(), 1);
    QVERIFY(loaded.first().PasswordInKeyring);
    QCOMPARE(loaded.first().Password, QString()); // the keyring is asked when it is shown

    // Without a saved password the mark means nothing.
    site.SavePw = false;
    QVERIFY(SiteStore::StoreSite(site));
    QVERIFY(!SiteStore::LoadSites().first().PasswordInKeyring);
}

// What the file holds for "Port" and "DataConnection", and what a profile
// reads from it: a value that is missing or means nothing connects as the
// options say, as profiles did before these fields.
void TestSiteStore::portAndDataConnection_data()
{
    // Invalid variants again mean a key that is not written. The data connection is a number: 0
    // default, 1 passive, 2 active.
    QTest::addColumn<QVariant>("port");
    QTest::addColumn<QVariant>("dataConnection");
    QTest::addColumn<int>("expectedPort");
    QTest::addColumn<SiteDataConnection>("expectedConnection");
    QTest::newRow("old profile") << QVariant() << QVariant() << 0 << SiteDataConnection::Default;
    QTest::newRow("port and passive")
        << QVariant(2121) << QVariant(1) << 2121 << SiteDataConnection::Passive;
    QTest::newRow("active") << QVariant(21) << QVariant(2) << 21 << SiteDataConnection::Active;
    QTest::newRow("default written")
        << QVariant(0) << QVariant(0) << 0 << SiteDataConnection::Default;
    // 70000 has to become 0, not the 4464 that is left when it is cut to 16 bits. 3 is one past
    // the last data connection.
    QTest::newRow("port out of range")
        << QVariant(70000) << QVariant(3) << 0 << SiteDataConnection::Default;
    QTest::newRow("words") << QVariant(QStringLiteral("ftp")) << QVariant(QStringLiteral("active"))
                           << 0 << SiteDataConnection::Default;
    // Cut to 16 bits, -21 would turn into port 65515; it must read as 0 instead.
    QTest::newRow("negative") << QVariant(-21) << QVariant(-1) << 0 << SiteDataConnection::Default;
}

void TestSiteStore::portAndDataConnection()
{
    QFETCH(QVariant, port);
    QFETCH(QVariant, dataConnection);
    QFETCH(int, expectedPort);
    QFETCH(SiteDataConnection, expectedConnection);
    {
        const auto settings = OpenSettingsFile();
        settings->setValue(QStringLiteral("Sites/Web/Name"), QStringLiteral("Web"));
        settings->setValue(QStringLiteral("Sites/Web/Host"), QStringLiteral("ftp.example.org"));
        if (port.isValid())
            settings->setValue(QStringLiteral("Sites/Web/Port"), port);
        if (dataConnection.isValid())
            settings->setValue(QStringLiteral("Sites/Web/DataConnection"), dataConnection);
    }
    QList<TSite> sites = SiteStore::LoadSites();
    QCOMPARE(sites.size(), 1);
    QCOMPARE(sites.first().Port, quint16(expectedPort));
    QCOMPARE(sites.first().DataConnection, expectedConnection);

    // Written back, the values read as integers again.
    QVERIFY(SiteStore::StoreSite(sites.first()));
    const auto settings = OpenSettingsFile();
    QCOMPARE(settings->value(QStringLiteral("Sites/Web/Port")).toString(),
             QString::number(expectedPort));
    QCOMPARE(settings->value(QStringLiteral("Sites/Web/DataConnection")).toString(),
             QString::number(int(expectedConnection)));
}

// Profiles older than the choice, and values that name nothing, are FTP.
void TestSiteStore::protocol_data()
{
    // The third column is what the file holds after the profile has been loaded and stored once.
    // Reading ignores case, but writing always uses capitals, so "sftp" becomes "SFTP".
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<RemoteProtocol>("expected");
    QTest::addColumn<QString>("written");
    QTest::newRow("old profile") << QVariant() << RemoteProtocol::Ftp << "FTP";
    QTest::newRow("FTP") << QVariant(QStringLiteral("FTP")) << RemoteProtocol::Ftp << "FTP";
    QTest::newRow("SFTP") << QVariant(QStringLiteral("SFTP")) << RemoteProtocol::Sftp << "SFTP";
    QTest::newRow("lower case") << QVariant(QStringLiteral("sftp")) << RemoteProtocol::Sftp
                                << "SFTP";
    QTest::newRow("unknown") << QVariant(QStringLiteral("SCP")) << RemoteProtocol::Ftp << "FTP";
    // 1 is the position of SFTP in the dialog's combo box, but the file holds words, so the number
    // names nothing and reads as FTP.
    QTest::newRow("a number") << QVariant(1) << RemoteProtocol::Ftp << "FTP";
}

void TestSiteStore::protocol()
{
    QFETCH(QVariant, stored);
    QFETCH(RemoteProtocol, expected);
    QFETCH(QString, written);
    {
        const auto settings = OpenSettingsFile();
        settings->setValue(QStringLiteral("Sites/Web/Name"), QStringLiteral("Web"));
        settings->setValue(QStringLiteral("Sites/Web/Host"), QStringLiteral("example.org"));
        if (stored.isValid())
            settings->setValue(QStringLiteral("Sites/Web/Protocol"), stored);
    }
    QList<TSite> sites = SiteStore::LoadSites();
    QCOMPARE(sites.size(), 1);
    QCOMPARE(sites.first().Protocol, expected);
    // Writes over the value set by hand, so an unknown "SCP" is now "FTP" in the file. The last
    // line loads once more to show that the written word gives the same protocol.
    QVERIFY(SiteStore::StoreSite(sites.first()));
    const auto settings = OpenSettingsFile();
    QCOMPARE(settings->value(QStringLiteral("Sites/Web/Protocol")).toString(), written);
    QCOMPARE(SiteStore::LoadSites().first().Protocol, expected);
}

// Nothing here opens a window, so a QCoreApplication is enough and the test needs no display.
HB_TEST_MAIN(TestSiteStore, QCoreApplication)
#include "tst_sitestore.moc"
