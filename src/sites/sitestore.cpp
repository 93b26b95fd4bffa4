/*
 * Loads, stores and deletes site profiles, each kept as one group below "Sites" in the settings
 * file. A stored profile's group is its name passed through EncodeSiteKey, and values that are
 * absent or out of range load as defaults instead of rejecting the profile. Passwords are
 * scrambled and written as hex digits, unless the profile marks them as held in the keyring;
 * asking the keyring is then left to the callers.
 */
#include "sites/sitestore.h"

#include "settings/settingsfile.h"
#include "sites/scrambler.h"

namespace {

const QString SitesGroup = QStringLiteral("Sites");

bool readFlag(const QSettings &settings, const QString &key)
{
    // An absent value or text that is no number counts as off, and any number but 0 as on.
    bool ok = false;
    const int value = settings.value(key).toInt(&ok);
    return ok && value != 0;
}

// An absent or unknown value gives the default, so an old profile never
// ends up sending its password in the clear.
FtpEncryption readEncryption(const QSettings &settings)
{
    bool ok = false;
    const int value = settings.value(QStringLiteral("Encryption")).toInt(&ok);
    // The range check has to come before the cast and relies on ExplicitRequired and None being
    // the lowest and highest values; an encryption mode added outside them would be read as the
    // default.
    if (!ok || value < int(FtpEncryption::ExplicitRequired) || value > int(FtpEncryption::None))
        return DefaultFtpEncryption;
    return FtpEncryption(value);
}

// Profiles without these values, or with values that mean nothing, connect
// as the options say.
quint16 readPort(const QSettings &settings)
{
    bool ok = false;
    const int value = settings.value(QStringLiteral("Port")).toInt(&ok);
    // The upper bound keeps the cast from wrapping: 65557 would otherwise become port 21. The 0
    // returned for a bad value means that the profile names no port.
    return ok && value > 0 && value <= 65535 ? quint16(value) : 0;
}

SiteDataConnection readDataConnection(const QSettings &settings)
{
    bool ok = false;
    const int value = settings.value(QStringLiteral("DataConnection")).toInt(&ok);
    // Active is the upper bound here, so a mode added after it must also be allowed by this check,
    // or it loads as Default.
    if (!ok || value < int(SiteDataConnection::Default) || value > int(SiteDataConnection::Active))
        return SiteDataConnection::Default;
    return SiteDataConnection(value);
}

bool isHexText(const QString &text)
{
    // Each byte takes two digits, so an odd length cannot be a stored password. Empty text passes
    // and decodes to an empty password.
    if (text.size() % 2 != 0)
        return false;
    for (const QChar c : text) {
        const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
        const bool lower = c >= QLatin1Char('a') && c <= QLatin1Char('f');
        const bool upper = c >= QLatin1Char('A') && c <= QLatin1Char('F');
        if (!digit && !lower && !upper)
            return false;
    }
    return true;
}

} // namespace

namespace SiteStore {

QString EncodeSiteKey(const QString &name)
{
    // QSettings treats slashes as group separators, so a name holding one would otherwise be split
    // into nested groups. "%" is escaped as well to keep decoding unambiguous: "a/b" becomes
    // "a%2Fb", while a site really named "a%2Fb" becomes "a%252Fb".
    QString key;
    key.reserve(name.size());
    for (const QChar c : name) {
        if (c == QLatin1Char('%'))
            key += QLatin1String("%25");
        else if (c == QLatin1Char('/'))
            key += QLatin1String("%2F");
        else if (c == QLatin1Char('\\'))
            key += QLatin1String("%5C");
        else
            key += c;
    }
    return key;
}

QString DecodeSiteKey(const QString &key)
{
    QString name;
    name.reserve(key.size());
    for (qsizetype i = 0; i < key.size(); ++i) {
        // Two characters must follow the "%", so one at the end of the key is kept as it is.
        if (key.at(i) == QLatin1Char('%') && i + 2 < key.size()) {
            const QString code = key.mid(i + 1, 2).toUpper();
            if (code == QLatin1String("25") || code == QLatin1String("2F") ||
                code == QLatin1String("5C")) {
                name += QChar(code.toInt(nullptr, 16));
                // Skips the two code digits, and the loop's own step skips the "%". In "a%2Fb" the
                // "%" is at 1, i becomes 3 here and the next character read is the "b" at 4.
                i += 2;
                continue;
            }
        }
        // A "%" without one of our codes (a group written by hand) stays as it is.
        name += key.at(i);
    }
    return name;
}

QByteArray PasswordKey()
{
    const auto settings = OpenSettingsFile();
    const QString custom = settings->value(QStringLiteral("Misc/PasswordKey")).toString();
    return custom.isEmpty() ? DefaultPasswordKey() : custom.toUtf8();
}

QString EncodeStoredPassword(const QString &password, const QByteArray &key)
{
    // Scrambled bytes can take any value, so they are written as hex, which is plain ASCII. With
    // the one-letter key "b" (98) the amount for the first byte is 98 + 98 = 196, or 4 modulo 8,
    // so "A" (0x41) is stored as "14".
    return QString::fromLatin1(ScramblePassword(password.toUtf8(), key, true).toHex());
}

QString DecodeStoredPassword(const QString &stored, const QByteArray &key)
{
    // fromHex skips characters that are not hex digits instead of failing, so damaged text is
    // caught here and gives an empty password.
    if (!isHexText(stored))
        return QString();
    const QByteArray scrambled = QByteArray::fromHex(stored.toLatin1());
    return QString::fromUtf8(ScramblePassword(scrambled, key, false));
}

QList<TSite> LoadSites()
{
    const QByteArray key = PasswordKey();
    const auto settings = OpenSettingsFile();
    settings->beginGroup(SitesGroup);
    QList<TSite> sites;
    const QStringList groups = settings->childGroups();
    for (const QString &group : groups) {
        settings->beginGroup(group);
        TSite site;
        site.Name = settings->value(QStringLiteral("Name")).toString();
        site.Host = settings->value(QStringLiteral("Host")).toString();
        // Absent (profiles older than SFTP) or unknown: FTP.
        site.Protocol =
            RemoteProtocolFromName(settings->value(QStringLiteral("Protocol")).toString());
        // StoreSite refuses a profile without a name, so an unnamed one takes its host's.
        if (site.Name.isEmpty())
            site.Name = site.Host;
        // Marks a group filed under the host, which DeleteSite then looks up by host instead of by
        // name. It is also true when name and host are equal, where both lead to the same group.
        site.OldAccount = site.Host == DecodeSiteKey(group);
        site.User = settings->value(QStringLiteral("User")).toString();
        site.LocalDir = settings->value(QStringLiteral("LocalDir")).toString();
        site.RemoteDir = settings->value(QStringLiteral("RemoteDir")).toString();
        site.SavePw = readFlag(*settings, QStringLiteral("SavePw"));
        site.PasswordInKeyring =
            site.SavePw && readFlag(*settings, QStringLiteral("PasswordInKeyring"));
        // A password in the keyring is fetched when the profile is first shown.
        if (site.SavePw && !site.PasswordInKeyring)
            site.Password =
                DecodeStoredPassword(settings->value(QStringLiteral("Password")).toString(), key);
        site.LocalBackup = readFlag(*settings, QStringLiteral("LocalBackup"));
        site.Encryption = readEncryption(*settings);
        site.ListOnly = readFlag(*settings, QStringLiteral("UseListOnly"));
        // Profiles older than the option keep the safe default.
        site.TempUpload = !settings->contains(QStringLiteral("TempUpload")) ||
                          readFlag(*settings, QStringLiteral("TempUpload"));
        site.Port = readPort(*settings);
        site.DataConnection = readDataConnection(*settings);
        // Returns to the "Sites" level; without this the next beginGroup would look inside the
        // current profile.
        settings->endGroup();
        sites.append(site);
    }
    return sites;
}

bool StoreSite(const TSite &site)
{
    if (site.Name.isEmpty())
        return false;
    // The keyring mark counts only together with SavePw, so a profile that no longer saves its
    // password is stored with the mark cleared.
    const bool inKeyring = site.SavePw && site.PasswordInKeyring;
    const QString password =
        site.SavePw && !inKeyring ? EncodeStoredPassword(site.Password, PasswordKey()) : QString();
    const auto settings = OpenSettingsFile();
    if (!settings->isWritable())
        return false;
    settings->beginGroup(SitesGroup + QLatin1Char('/') + EncodeSiteKey(site.Name));
    settings->setValue(QStringLiteral("Name"), site.Name);
    settings->setValue(QStringLiteral("Host"), site.Host);
    settings->setValue(QStringLiteral("Protocol"), RemoteProtocolName(site.Protocol));
    settings->setValue(QStringLiteral("User"), site.User);
    // Written even when empty, so that a scrambled password left from an earlier store is
    // overwritten once the password moves to the keyring or is no longer saved.
    settings->setValue(QStringLiteral("Password"), password);
    settings->setValue(QStringLiteral("SavePw"), site.SavePw ? 1 : 0);
    settings->setValue(QStringLiteral("LocalDir"), site.LocalDir);
    settings->setValue(QStringLiteral("RemoteDir"), site.RemoteDir);
    settings->setValue(QStringLiteral("LocalBackup"), site.LocalBackup ? 1 : 0);
    settings->setValue(QStringLiteral("Encryption"), int(site.Encryption));
    settings->setValue(QStringLiteral("UseListOnly"), site.ListOnly ? 1 : 0);
    settings->setValue(QStringLiteral("TempUpload"), site.TempUpload ? 1 : 0);
    settings->setValue(QStringLiteral("PasswordInKeyring"), inKeyring ? 1 : 0);
    settings->setValue(QStringLiteral("Port"), int(site.Port));
    settings->setValue(QStringLiteral("DataConnection"), int(site.DataConnection));
    settings->endGroup();
    // QSettings may delay its writes, so the sync comes first to let status() report whether this
    // one reached the file.
    settings->sync();
    return settings->status() == QSettings::NoError;
}

bool DeleteSite(const TSite &site)
{
    const QString name = site.OldAccount ? site.Host : site.Name;
    if (name.isEmpty())
        return false;
    const auto settings = OpenSettingsFile();
    const QString group = SitesGroup + QLatin1Char('/') + EncodeSiteKey(name);
    settings->beginGroup(group);
    // remove() does not tell whether there was anything to remove, so this is found out
    // beforehand.
    const bool existed = !settings->childKeys().isEmpty() || !settings->childGroups().isEmpty();
    // The group must be closed before remove(), which takes its path relative to the open group
    // and would otherwise look for "Sites/x" inside "Sites/x".
    settings->endGroup();
    settings->remove(group);
    settings->sync();
    return existed && settings->status() == QSettings::NoError;
}

} // namespace SiteStore
