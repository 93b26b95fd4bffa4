/*
 * Checks that settings survive the trip between a SettingsValues struct and an INI file, and what
 * stands in for values that are absent or unusable. A test either writes raw text or calls save(),
 * then loads into a struct and compares members; starting from current() lets it tell a stored
 * value, a default and an untouched value apart. The path from SettingsFilePath() is shared state,
 * so init() clears it before each test. load() and save() work on an open QSettings, whose
 * destruction writes pending changes to disk.
 */
#include "settings/settingsfile.h"
#include "settings/settingsstore.h"
#include "testenvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

namespace {

// Replaces the settings file with raw text, without QSettings in between, so a test can store
// values of the wrong type or out of range. A failed QVERIFY here leaves this helper alone; the
// calling test runs on.
void writeFile(const QByteArray &text)
{
    const QString path = SettingsFilePath();
    // Opening a file for writing does not create missing folders, so the parent folder has to come
    // first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The bytes are flushed when file goes out of scope, before the caller opens its QSettings.
    file.write(text);
}

// Returns the bytes on disk as they are, for checks on spelling that QSettings would hide by
// converting values. A file that cannot be opened gives an empty array, just as an empty file
// does.
QByteArray readFile()
{
    QFile file(SettingsFilePath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Values a caller holds before loading, all different from the defaults.
SettingsValues current()
{
    SettingsValues v;
    v.TrayIcon = true;
    v.FtpPort = 4021;
    v.UseProxy = true;
    v.Proxy = QStringLiteral("old-proxy");
    v.ProxyPort = 99;
    v.PassiveMode = true;
    v.TimeOut = 15;
    v.FTPIdle = 120;
    v.ImageLinks = false;
    v.ImageFiles = QStringLiteral("JPG");
    // An empty binary list is replaced by the default even when load() reads nothing, which
    // unreadableFileReadsNothing() relies on.
    v.BinaryFiles = QString();
    v.TextFiles = QStringLiteral("txt");
    v.BatchDownload = false;
    v.TemplateHotKey = QStringLiteral("Ctrl+T");
    v.SiteManagerAutostart = true;
    v.WatchServerFiles = false;
    return v;
}

// Looks a member up by name, so that a data row can say which one it checks. An unlisted name
// gives an invalid QVariant, and two of those compare equal in roundTrip(), so a new member needs
// an entry here before it can be compared.
QVariant field(const SettingsValues &v, const QString &name)
{
    // The names are those of the struct members, not of the INI keys: the key FTPPort fills the
    // member FtpPort.
    const QHash<QString, QVariant> fields{
        {QStringLiteral("TrayIcon"), v.TrayIcon},
        {QStringLiteral("FtpPort"), v.FtpPort},
        {QStringLiteral("UseProxy"), v.UseProxy},
        {QStringLiteral("Proxy"), v.Proxy},
        {QStringLiteral("ProxyPort"), v.ProxyPort},
        {QStringLiteral("PassiveMode"), v.PassiveMode},
        {QStringLiteral("TimeOut"), v.TimeOut},
        {QStringLiteral("FTPIdle"), v.FTPIdle},
        {QStringLiteral("ImageLinks"), v.ImageLinks},
        {QStringLiteral("ImageFiles"), v.ImageFiles},
        {QStringLiteral("BinaryFiles"), v.BinaryFiles},
        {QStringLiteral("TextFiles"), v.TextFiles},
        {QStringLiteral("BatchDownload"), v.BatchDownload},
        {QStringLiteral("TemplateHotKey"), v.TemplateHotKey},
        {QStringLiteral("SiteManagerAutostart"), v.SiteManagerAutostart},
        {QStringLiteral("WatchServerFiles"), v.WatchServerFiles},
        {QStringLiteral("Hosts"), v.Hosts},
    };
    return fields.value(name);
}

} // namespace

// A slot ending in _data supplies the rows for the slot of the same name, and QtTest runs init()
// again before each row, so no row sees the file of the row before.
class TestSettingsStore : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void freshFileGivesTopLevelDefaults();
    void textExtensions_data();
    void textExtensions();
    void storedValues_data();
    void storedValues();
    void eachValueStandsAlone();
    void saveWritesEveryKey();
    void roundTrip();
    void emptyHostListLeavesNoHistory();
    void fewerHostsLeaveNoStaleEntries();
    void unreadableFileReadsNothing_data();
    void unreadableFileReadsNothing();
    void fileIsOwnerOnly();
    void editorHooks();
    void plainLoginAllowedPerServer_data();
    void plainLoginAllowedPerServer();
};

void TestSettingsStore::init()
{
    const QString path = SettingsFilePath();
    QFileInfo info(path);
    // One row of unreadableFileReadsNothing() leaves a folder at this path, which QFile::remove()
    // would not delete.
    if (info.isDir())
        QDir(path).removeRecursively();
    else
        QFile::remove(path);
}

void TestSettingsStore::freshFileGivesTopLevelDefaults()
{
    // Starting from non-default values proves that load() really assigns the defaults; TimeOut,
    // for example, has to go from 15 to 20.
    SettingsValues v = current();
    // The temporary QSettings lives until the end of the full statement, long enough for load() to
    // use it.
    QVERIFY(SettingsStore().load(*OpenSettingsFile(), v));
    QCOMPARE(v.TrayIcon, false);
    QCOMPARE(v.FtpPort, 21);
    QCOMPARE(v.UseProxy, false);
    QCOMPARE(v.Proxy, QString());
    QCOMPARE(v.ProxyPort, 0);
    QCOMPARE(v.PassiveMode, false);
    QCOMPARE(v.TimeOut, 20);
    QCOMPARE(v.FTPIdle, 60);
    QCOMPARE(v.ImageLinks, true);
    QCOMPARE(v.ImageFiles, QStringLiteral("GIF JPG"));
    QCOMPARE(v.BinaryFiles, SettingsStore::DefaultBinaryFiles());
    QCOMPARE(v.TextFiles, SettingsStore::DefaultTextFiles());
    // No "Misc" and no "History": those keep what the caller holds.
    QCOMPARE(v.BatchDownload, false);
    QCOMPARE(v.TemplateHotKey, QStringLiteral("Ctrl+T"));
    QCOMPARE(v.SiteManagerAutostart, true);
    QVERIFY(v.Hosts.isEmpty());
}

void TestSettingsStore::textExtensions_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("extensions");
    // Extensions come out in lower case with one leading dot, in the order of the text.
    QTest::newRow("words") << "txt HTML" << QStringList{".txt", ".html"};
    // Runs of blanks, tabs and line breaks count as one separator, and those at the ends produce
    // no empty entry.
    QTest::newRow("blanks and lines")
        << "  txt \n\n css\tjs " << QStringList{".txt", ".css", ".js"};
    // A dot that is already there is not doubled.
    QTest::newRow("with dots") << ".htaccess .php" << QStringList{".htaccess", ".php"};
    QTest::newRow("lone dot skipped") << "txt . md" << QStringList{".txt", ".md"};
    QTest::newRow("empty") << "" << QStringList();
    // Section -2 up to the end is the last two words of the default list, so this row breaks if a
    // new extension is appended there without changing it.
    QTest::newRow("default ends with htaccess")
        << SettingsStore::DefaultTextFiles().section(QLatin1Char(' '), -2)
        << QStringList{".tpl", ".htaccess"};
}

void TestSettingsStore::textExtensions()
{
    QFETCH(QString, text);
    QFETCH(QStringList, extensions);
    QCOMPARE(SettingsStore::TextExtensionsOf(text), extensions);
}

// Each row gives the raw file, the member to look at and the value it must have after loading over
// current(). The expected values differ from those in current() unless a row is about leaving the
// member unchanged, so a load that did nothing would fail.
void TestSettingsStore::storedValues_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("expected");

    // QSettings exposes the keys of the [General] section without a group prefix, which is why
    // they are top-level values for the store.
    const QByteArray top("[General]\n");
    QTest::newRow("port") << top + "FTPPort=2121\n"
                          << "FtpPort" << QVariant(2121);
    QTest::newRow("port 0 gives 21") << top + "FTPPort=0\n"
                                     << "FtpPort" << QVariant(21);
    QTest::newRow("port not a number") << top + "FTPPort=abc\n"
                                       << "FtpPort" << QVariant(21);
    // A port has to fit in 16 bits: 70000 is above 65535, and cutting it down would give 4464
    // instead of the default 21.
    QTest::newRow("port beyond 16 bits") << top + "FTPPort=70000\n"
                                         << "FtpPort" << QVariant(21);
    QTest::newRow("proxy port") << top + "ProxyPort=3128\n"
                                << "ProxyPort" << QVariant(3128);
    QTest::newRow("time-out") << top + "TimeOut=45\n"
                              << "TimeOut" << QVariant(45);
    QTest::newRow("time-out wrong type") << top + "TimeOut=abc\n"
                                         << "TimeOut" << QVariant(20);
    QTest::newRow("time-out 0 is not a time-out") << top + "TimeOut=0\n"
                                                  << "TimeOut" << QVariant(20);
    // The number 3000000 fits in an int, but as seconds turned into milliseconds it would be
    // 3000000000, beyond the int limit of 2147483647.
    QTest::newRow("time-out beyond a timer") << top + "TimeOut=3000000\n"
                                             << "TimeOut" << QVariant(20);
    QTest::newRow("idle") << top + "FTPIdle=90\n"
                          << "FTPIdle" << QVariant(90);
    QTest::newRow("bool 1") << top + "TrayIcon=1\n"
                            << "TrayIcon" << QVariant(true);
    // A number counts as true unless it is 0, so the reader must not compare with 1.
    QTest::newRow("bool not 0 is true") << top + "TrayIcon=7\n"
                                        << "TrayIcon" << QVariant(true);
    QTest::newRow("bool 0") << top + "ImageLinks=0\n"
                            << "ImageLinks" << QVariant(false);
    QTest::newRow("bool wrong type") << top + "ImageLinks=yes\n"
                                     << "ImageLinks" << QVariant(true);
    QTest::newRow("text") << top + "Proxy=gate.example\n"
                          << "Proxy" << QVariant("gate.example");
    // QSettings splits an unquoted value at commas and returns a string list. The store takes that
    // as the wrong type and uses the default, here an empty proxy, instead of joining the parts or
    // keeping "old-proxy".
    QTest::newRow("text as a list is the wrong type") << top + "Proxy=a, b\n"
                                                      << "Proxy" << QVariant(QString());
    QTest::newRow("empty image list") << top + "ImageFiles=\n"
                                      << "ImageFiles" << QVariant("GIF JPG");
    QTest::newRow("image list") << top + "ImageFiles=PNG\n"
                                << "ImageFiles" << QVariant("PNG");
    // The quotes keep the three blanks, which QSettings would otherwise trim away. A list of
    // nothing but blanks is treated like an empty one.
    QTest::newRow("blank binary list")
        << top + "BinaryFiles=\"   \"\n"
        << "BinaryFiles" << QVariant(SettingsStore::DefaultBinaryFiles());
    QTest::newRow("binary list") << top + "BinaryFiles=EXE\n"
                                 << "BinaryFiles" << QVariant("EXE");
    QTest::newRow("text list") << top + "TextFiles=txt html\n"
                               << "TextFiles" << QVariant("txt html");
    // An empty text list is a choice: every Auto transfer goes binary.
    QTest::newRow("empty text list kept") << top + "TextFiles=\n"
                                          << "TextFiles" << QVariant(QString());
    // Only a value of the wrong type brings the default back here; compare the empty text list
    // above, which is kept.
    QTest::newRow("text list wrong type")
        << top + "TextFiles=txt, html\n"
        << "TextFiles" << QVariant(SettingsStore::DefaultTextFiles());
    QTest::newRow("misc bool") << QByteArray("[Misc]\nBatchDownload=1\n") << "BatchDownload"
                               << QVariant(true);
    // Once the Misc group exists, its absent keys take their defaults: the caller's true for
    // SiteManagerAutostart becomes false. Without the group the caller's value would stay.
    QTest::newRow("misc missing value gives its default")
        << QByteArray("[Misc]\nBatchDownload=1\n") << "SiteManagerAutostart" << QVariant(false);
    QTest::newRow("hot key") << QByteArray("[Misc]\nTemplateHotKey=Ctrl+K\n") << "TemplateHotKey"
                             << QVariant("Ctrl+K");
    QTest::newRow("hot key missing gives Ctrl+J")
        << QByteArray("[Misc]\nBatchDownload=1\n") << "TemplateHotKey" << QVariant("Ctrl+J");
    // An empty hot key is a stored choice and differs from a missing one, which gives Ctrl+J.
    QTest::newRow("hot key empty: none")
        << QByteArray("[Misc]\nTemplateHotKey=\n") << "TemplateHotKey" << QVariant(QString());
    // Unlike the other texts, a hot key of the wrong type falls back to what the caller holds,
    // Ctrl+T, not to the default Ctrl+J.
    QTest::newRow("hot key wrong type: unchanged")
        << QByteArray("[Misc]\nTemplateHotKey=a, b\n") << "TemplateHotKey" << QVariant("Ctrl+T");
    // HostList=5 bounds the entries to Host1 through Host5. Host2 is empty and Host4 reads as a
    // list, so both drop out; Host6 lies past the count, and Host05 is not the spelling of entry
    // 5. The remaining zeta, Alpha and beta are then sorted.
    QTest::newRow("hosts sorted, empty and non-text skipped")
        << QByteArray("[History]\nHostList=5\nHost1=zeta.example\nHost2=\nHost3=Alpha.example\n"
                      "Host4=a, b\nHost5=beta.example\nHost6=beyond.example\nHost05=zero\n")
        << "Hosts" << QVariant(QStringList{"Alpha.example", "beta.example", "zeta.example"});
    // Without a count the entries are ignored, even if they are there.
    QTest::newRow("host count missing reads none")
        << QByteArray("[History]\nHost1=a.example\n") << "Hosts" << QVariant(QStringList());
    // The count is an upper bound and not a promise. Looking up every number to 2147483647 would
    // take far too long, and an int counter would overflow after the last one, yet the single
    // stored host still has to be found.
    QTest::newRow("huge host count") << QByteArray("[History]\nHostList=2147483647\nHost1=a\n")
                                     << "Hosts" << QVariant(QStringList{"a"});
}

void TestSettingsStore::storedValues()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, field);
    QFETCH(QVariant, expected);
    writeFile(file);
    SettingsValues v = current();
    QVERIFY(SettingsStore().load(*OpenSettingsFile(), v));
    // The leading :: is needed because QFETCH declared a local variable named field that hides the
    // function.
    QCOMPARE(::field(v, field), expected);
}

void TestSettingsStore::eachValueStandsAlone()
{
    // Unusable values sit between good ones, so a reader that stops at the first failure, or
    // resets the whole group, would lose UseProxy, Proxy or FTPIdle.
    writeFile("[General]\nTrayIcon=1\nFTPPort=abc\nUseProxy=1\nProxy=gate\nProxyPort=x\n"
              "TimeOut=abc\nFTPIdle=75\n");
    SettingsValues v = current();
    QVERIFY(SettingsStore().load(*OpenSettingsFile(), v));
    QCOMPARE(v.TrayIcon, true);
    QCOMPARE(v.FtpPort, 21);
    QCOMPARE(v.UseProxy, true);
    QCOMPARE(v.Proxy, QStringLiteral("gate"));
    QCOMPARE(v.ProxyPort, 0);
    QCOMPARE(v.TimeOut, 20);
    QCOMPARE(v.FTPIdle, 75);
}

void TestSettingsStore::saveWritesEveryKey()
{
    SettingsValues v = SettingsStore::Defaults();
    // Set by hand so that the check below sees a width this test chose.
    v.FileListWidth = 260;
    // Deliberately out of alphabetical order: save() keeps the order of the list, while load()
    // sorts.
    v.Hosts = QStringList{"b.example", "a.example"};
    // The temporary QSettings is destroyed at the end of this statement, so the file is complete
    // before it is read back below.
    QVERIFY(SettingsStore().save(*OpenSettingsFile(), v));

    QSettings s(SettingsFilePath(), QSettings::IniFormat);
    const QStringList expected{"BinaryFiles",
                               "FTPIdle",
                               "FTPPort",
                               "FileListWidth",
                               "History/Host1",
                               "History/Host2",
                               "History/HostList",
                               "ImageFiles",
                               "ImageLinks",
                               "Misc/BatchDownload",
                               "Misc/Language",
                               "Misc/SiteManagerAutostart",
                               "Misc/TemplateHotKey",
                               "Misc/WatchServerFiles",
                               "PassiveMode",
                               "Proxy",
                               "ProxyPort",
                               "TextFiles",
                               "TimeOut",
                               "TrayIcon",
                               "UseProxy"};
    // The exact key set is compared, so a setting added to save() has to be added to the expected
    // list too. Both sides are sorted because the order of the keys does not matter.
    QStringList keys = s.allKeys();
    keys.sort();
    QStringList sorted = expected;
    sorted.sort();
    QCOMPARE(keys, sorted);
    QCOMPARE(s.value("FileListWidth").toInt(), 260);
    QCOMPARE(s.value("History/Host1").toString(), QStringLiteral("b.example")); // list order
    QCOMPARE(s.value("History/HostList").toInt(), 2);
    QCOMPARE(s.value("Misc/TemplateHotKey").toString(), QStringLiteral("Ctrl+J"));

    // Booleans go in as the integers 0 and 1.
    const QByteArray text = readFile();
    // The raw text is searched because toBool() would accept "false" and "true" as well and so
    // hide a change of format.
    QVERIFY2(text.contains("TrayIcon=0\n"), text.constData());
    QVERIFY2(text.contains("ImageLinks=1\n"), text.constData());
    QVERIFY2(text.contains("BatchDownload=1\n"), text.constData());
}

void TestSettingsStore::roundTrip()
{
    // Based on current() and loaded over Defaults(), so a member that save() or load() forgets
    // shows up as a difference.
    SettingsValues saved = current();
    // A line break and a comma both have a meaning in an INI file. Unless they are escaped or
    // quoted on saving, this text would come back cut short or as a list, and the default would
    // replace it.
    saved.BinaryFiles = QStringLiteral("EXE\nZIP, RAR");
    saved.Proxy = QStringLiteral("gate, with comma");
    // Already in sorted order, since load() sorts the hosts and the lists are compared entry by
    // entry.
    saved.Hosts = QStringList{"a.example", "b.example"};
    QVERIFY(SettingsStore().save(*OpenSettingsFile(), saved));
    SettingsValues loaded = SettingsStore::Defaults();
    QVERIFY(SettingsStore().load(*OpenSettingsFile(), loaded));
    for (const char *name :
         {"TrayIcon", "FtpPort", "UseProxy", "Proxy", "ProxyPort", "PassiveMode", "TimeOut",
          "FTPIdle", "ImageLinks", "ImageFiles", "BinaryFiles", "TextFiles", "BatchDownload",
          "TemplateHotKey", "SiteManagerAutostart", "WatchServerFiles", "Hosts"})
        QCOMPARE(field(loaded, name), field(saved, name));
}

void TestSettingsStore::emptyHostListLeavesNoHistory()
{
    SettingsValues v = SettingsStore::Defaults();
    // The first save creates the History group, so the second one has something to remove.
    v.Hosts = QStringList{"a.example"};
    QVERIFY(SettingsStore().save(*OpenSettingsFile(), v));
    v.Hosts.clear();
    QVERIFY(SettingsStore().save(*OpenSettingsFile(), v));
    QSettings s(SettingsFilePath(), QSettings::IniFormat);
    QVERIFY(!s.childGroups().contains("History"));
    // The raw text is checked as well, so that no bare section header stays in the file.
    QVERIFY(!readFile().contains("[History]"));

    SettingsValues loaded = SettingsStore::Defaults();
    QVERIFY(SettingsStore().load(*OpenSettingsFile(), loaded));
    QVERIFY(loaded.Hosts.isEmpty());
}

void TestSettingsStore::fewerHostsLeaveNoStaleEntries()
{
    SettingsValues v = SettingsStore::Defaults();
    v.Hosts = QStringList{"a.example", "b.example", "c.example"};
    QVERIFY(SettingsStore().save(*OpenSettingsFile(), v));
    // Going from three hosts to one has to delete Host2 and Host3; overwriting Host1 and the count
    // alone would leave them in the file.
    v.Hosts = QStringList{"b.example"};
    QVERIFY(SettingsStore().save(*OpenSettingsFile(), v));
    QSettings s(SettingsFilePath(), QSettings::IniFormat);
    s.beginGroup("History");
    QStringList keys = s.childKeys();
    keys.sort();
    QCOMPARE(keys, (QStringList{"Host1", "HostList"}));
    QCOMPARE(s.value("Host1").toString(), QStringLiteral("b.example"));
}

// Two ways to fail: a folder where the file should be, which cannot be opened as a file, and text
// that does not parse.
void TestSettingsStore::unreadableFileReadsNothing_data()
{
    QTest::addColumn<bool>("asFolder");
    QTest::newRow("cannot be opened") << true;
    QTest::newRow("not an INI file") << false;
}

void TestSettingsStore::unreadableFileReadsNothing()
{
    QFETCH(bool, asFolder);
    // QSettings caches parsed files by path: the broken file gets a path of
    // its own so that it is really read.
    const QString path =
        asFolder ? SettingsFilePath() : QDir::temp().filePath(QStringLiteral("broken.conf"));
    if (asFolder) {
        // The folder stays after this row; init() removes it before the next one.
        QVERIFY(QDir().mkpath(path));
    } else {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The section header "[Misc" lacks its bracket, which makes the whole file a format error.
        // The lines before it are well formed and differ from current(), so the checks below would
        // notice if they were taken over.
        file.write("[General]\nTrayIcon=0\nTimeOut=40\n[Misc\nBatchDownload=1\n");
    }
    bool hookRan = false;
    SettingsStore store;
    store.setEditorLoadHook([&](QSettings &) { hookRan = true; });
    SettingsValues v = current();
    const auto settings =
        asFolder ? OpenSettingsFile() : std::make_unique<QSettings>(path, QSettings::IniFormat);
    // Confirms that QSettings itself reports the failure, without which the rest of the test would
    // prove nothing.
    QVERIFY(settings->status() != QSettings::NoError);
    QVERIFY(!store.load(*settings, v));
    // TrayIcon and TimeOut keep the caller's true and 15, not the file's 0 and 40 and not the
    // defaults false and 20.
    QCOMPARE(v.TrayIcon, true);
    QCOMPARE(v.TimeOut, 15);
    QCOMPARE(v.FTPIdle, 120);
    QCOMPARE(v.BatchDownload, false);
    QCOMPARE(v.ImageFiles, QStringLiteral("JPG"));
    // The empty-extension rule applies whether or not anything was read.
    QCOMPARE(v.BinaryFiles, SettingsStore::DefaultBinaryFiles());
    // A load that fails must not hand the unusable QSettings to the editor.
    QVERIFY(!hookRan);
}

void TestSettingsStore::fileIsOwnerOnly()
{
    QVERIFY(SettingsStore().save(*OpenSettingsFile(), SettingsStore::Defaults()));
    // Saving again covers a file that already exists, not just one that is being created.
    QVERIFY(SettingsStore().save(*OpenSettingsFile(), SettingsStore::Defaults()));
    const QFileDevice::Permissions permissions = QFileInfo(SettingsFilePath()).permissions();
    QVERIFY(permissions & QFileDevice::ReadOwner);
    QVERIFY(permissions & QFileDevice::WriteOwner);
    // A single bit for group or others makes the result non-zero and fails the test.
    QVERIFY(!(permissions &
              (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
               QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther)));
}

void TestSettingsStore::editorHooks()
{
    // The hooks belong to this instance, so the same store has to do the saving and the loading.
    SettingsStore store;
    store.setEditorSaveHook([](QSettings &s) { s.setValue("Editor/FontSize", 11); });
    QString seen;
    // The captured string has to outlive the load() call, in which the hook runs.
    store.setEditorLoadHook([&](QSettings &s) { seen = s.value("Editor/FontSize").toString(); });
    QVERIFY(store.save(*OpenSettingsFile(), SettingsStore::Defaults()));
    SettingsValues v;
    QVERIFY(store.load(*OpenSettingsFile(), v));
    QCOMPARE(seen, QStringLiteral("11"));
}

// "Always allow for this server": one flag per host:port; a host name can
// reach no other key or group, and the close-time save leaves the flags alone.
void TestSettingsStore::plainLoginAllowedPerServer_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("key");
    QTest::newRow("name") << "ftp.example.org" << 21 << "ftp.example.org%3A21";
    // The host is put in lower case before it is encoded; doing it afterwards would also turn %3A
    // into %3a.
    QTest::newRow("case ignored") << "FTP.Example.ORG" << 2121 << "ftp.example.org%3A2121";
    QTest::newRow("IPv6") << "::1" << 21 << "%3A%3A1%3A21";
    // QSettings takes a slash in a key as a group separator, so both kinds of slash are encoded to
    // keep the host in one key.
    QTest::newRow("slash and backslash") << "a/b\\c" << 21 << "a%2Fb%5Cc%3A21";
    // The percent sign is encoded too, as %25. Otherwise the host text %41 could be mistaken for
    // an encoded letter A, and two hosts could share a key.
    QTest::newRow("equals and percent") << "x=1%41" << 21 << "x%3D1%2541%3A21";
}

void TestSettingsStore::plainLoginAllowedPerServer()
{
    QFETCH(QString, host);
    QFETCH(int, port);
    QFETCH(QString, key);
    QCOMPARE(SettingsStore::ServerKey(host, quint16(port)), key);
    {
        // The block ends the life of this QSettings, so the last check reads through a newly
        // opened one.
        const auto settings = OpenSettingsFile();
        QSettings &s = *settings;
        QVERIFY(!SettingsStore::PlainLoginAllowed(s, host, quint16(port)));
        QVERIFY(SettingsStore::AllowPlainLogin(s, host, quint16(port)));
        QVERIFY(SettingsStore::PlainLoginAllowed(s, host, quint16(port)));
        QVERIFY(SettingsStore::PlainLoginAllowed(s, host.toUpper(), quint16(port)));
        // Permission for one port says nothing about the next port on the same host.
        QVERIFY(!SettingsStore::PlainLoginAllowed(s, host, quint16(port + 1)));
        QVERIFY(!SettingsStore::PlainLoginAllowed(s, QStringLiteral("other.example"), 21));
        // init() left no file, so the one group found must come from AllowPlainLogin().
        QCOMPARE(s.childGroups(), QStringList{QStringLiteral("PlainLoginAllowed")});
        s.beginGroup(QStringLiteral("PlainLoginAllowed"));
        QCOMPARE(s.childKeys(), QStringList{key});
        // A slash that got through unencoded would appear here as a nested group.
        QVERIFY(s.childGroups().isEmpty());
        // The group has to be closed first, or save() would write its keys below
        // PlainLoginAllowed.
        s.endGroup();
        QVERIFY(SettingsStore().save(s, SettingsStore::Defaults()));
    }
    const auto settings = OpenSettingsFile();
    QVERIFY(SettingsStore::PlainLoginAllowed(*settings, host, quint16(port)));
}

// QCoreApplication is enough, as no test here creates a widget. The moc file is included after the
// class because Q_OBJECT is used in a .cpp file.
HB_TEST_MAIN(TestSettingsStore, QCoreApplication)
#include "tst_settingsstore.moc"
