/*
 * Reads and writes SettingsValues through one table that gives each key its group, type, default,
 * range and target field. load() and save() walk that table and hand each row to readKey() or
 * writeKey(), which work in whatever group is open on the QSettings object. The host list and the
 * per-server login flags do not fit the table's one-field-per-key scheme and have functions of
 * their own. Stored values are checked on reading, not on writing, and a refused number gives way
 * to its default rather than being clamped.
 */
#include "settings/settingsstore.h"

#include <QRegularExpression>
#include <QSettings>
#include <QVariant>

#include <algorithm>
#include <limits>
#include <vector>

namespace {

// Bool is stored as the number 1 or 0 and read back through the same integer check as Int.
enum class Kind { Bool, Int, Text };

// One value of the settings file: where it lives, how it is typed, its
// default and the field that holds it.
struct Key
{
    QString group; // empty: the file's top level
    QString name;
    Kind kind;
    QVariant defaultValue;
    // The pointer matching kind must be set, since readKey() and writeKey() use it unchecked. The
    // per-server row has none, so every walk over the table has to leave that row out.
    bool SettingsValues::*boolField = nullptr;
    int SettingsValues::*intField = nullptr;
    QString SettingsValues::*textField = nullptr;
    // Checked by readKey() for Int keys only; writeKey() stores the field as it is.
    int minimum = std::numeric_limits<int>::min();
    int maximum = std::numeric_limits<int>::max();
    // load() skips such a key, so the caller's value for it stands.
    bool writeOnly = false;
    // One value per server in `group`, named by ServerKey(); load and save
    // leave these to their own functions.
    bool perServer = false;
};

const QString kMisc = QStringLiteral("Misc");
const QString kTransfers = QStringLiteral("Transfers");
const QString kHistory = QStringLiteral("History");
const QString kPlainLogin = QStringLiteral("PlainLoginAllowed");

Key boolKey(const QString &group, const QString &name, bool def, bool SettingsValues::*field)
{
    // The members not named here keep their initialisers, so the other two field pointers stay
    // null.
    Key key{group, name, Kind::Bool, def};
    key.boolField = field;
    return key;
}

Key intKey(const QString &group, const QString &name, int def, int SettingsValues::*field,
           int minimum = std::numeric_limits<int>::min(),
           int maximum = std::numeric_limits<int>::max())
{
    Key key{group, name, Kind::Int, def};
    key.intField = field;
    key.minimum = minimum;
    key.maximum = maximum;
    return key;
}

Key textKey(const QString &group, const QString &name, const QString &def,
            QString SettingsValues::*field)
{
    Key key{group, name, Kind::Text, def};
    key.textField = field;
    return key;
}

// In reading order; saving walks the same table group by group.
const std::vector<Key> &keyTable()
{
    // Built once at the first call and unchanged afterwards, so references to its rows stay valid
    // for the rest of the run.
    static const std::vector<Key> table = [] {
        const QString top;
        // The time-out's upper limit keeps its millisecond value inside an int: 2147483 s gives
        // 2147483000 ms, just below 2147483647.
        std::vector<Key> keys{
            boolKey(top, QStringLiteral("TrayIcon"), false, &SettingsValues::TrayIcon),
            // Ports are 16 bits unsigned: anything else is not a port.
            intKey(top, QStringLiteral("FTPPort"), 21, &SettingsValues::FtpPort, 0, 65535),
            boolKey(top, QStringLiteral("UseProxy"), false, &SettingsValues::UseProxy),
            textKey(top, QStringLiteral("Proxy"), QString(), &SettingsValues::Proxy),
            intKey(top, QStringLiteral("ProxyPort"), 0, &SettingsValues::ProxyPort, 0, 65535),
            boolKey(top, QStringLiteral("PassiveMode"), false, &SettingsValues::PassiveMode),
            // Seconds the client turns into a millisecond timer.
            intKey(top, QStringLiteral("TimeOut"), 20, &SettingsValues::TimeOut, 1, 2147483),
            intKey(top, QStringLiteral("FTPIdle"), 60, &SettingsValues::FTPIdle),
            intKey(top, QStringLiteral("FileListWidth"), 0, &SettingsValues::FileListWidth),
            boolKey(top, QStringLiteral("ImageLinks"), true, &SettingsValues::ImageLinks),
            textKey(top, QStringLiteral("ImageFiles"), SettingsStore::DefaultImageFiles(),
                    &SettingsValues::ImageFiles),
            textKey(top, QStringLiteral("BinaryFiles"), SettingsStore::DefaultBinaryFiles(),
                    &SettingsValues::BinaryFiles),
            textKey(top, QStringLiteral("TextFiles"), SettingsStore::DefaultTextFiles(),
                    &SettingsValues::TextFiles),
            boolKey(kMisc, QStringLiteral("BatchDownload"), true, &SettingsValues::BatchDownload),
            textKey(kMisc, QStringLiteral("TemplateHotKey"), QStringLiteral("Ctrl+J"),
                    &SettingsValues::TemplateHotKey),
            boolKey(kMisc, QStringLiteral("SiteManagerAutostart"), false,
                    &SettingsValues::SiteManagerAutostart),
            textKey(kMisc, QStringLiteral("Language"), QString(), &SettingsValues::Language),
            boolKey(kMisc, QStringLiteral("WatchServerFiles"), true,
                    &SettingsValues::WatchServerFiles),
            intKey(kTransfers, QStringLiteral("Sessions"), 4, &SettingsValues::TransferSessions, 1,
                   10),
            // "Always allow for this server" of the plain-FTP question.
            boolKey(kPlainLogin, QString(), false, nullptr),
        };
        // The two special flags are derived from name and group here, as the row builders take no
        // argument for them. Renaming the key or the group means changing this test too.
        for (Key &key : keys) {
            key.writeOnly = key.name == QLatin1String("FileListWidth");
            key.perServer = key.group == kPlainLogin;
        }
        return keys;
    }();
    return table;
}

// A registry-style integer: a whole decimal number in range, nothing else.
bool readInt(const QVariant &value, int minimum, int maximum, int &result)
{
    bool ok = false;
    qlonglong number = 0;
    // Values read from an INI file arrive as strings, while those set earlier on the same object
    // can still be integers. A missing value has neither type and is refused by the default
    // branch.
    switch (value.typeId()) {
    case QMetaType::QString:
        number = value.toString().toLongLong(&ok, 10);
        break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        number = value.toLongLong(&ok);
        break;
    default:
        return false;
    }
    // The range is tested on the 64-bit number before narrowing, so a too large value cannot wrap
    // into a valid one. On failure result is left untouched.
    if (!ok || number < minimum || number > maximum)
        return false;
    result = int(number);
    return true;
}

// Sets the field from the stored value, or from the default when the value
// is missing or has the wrong type. TemplateHotKey alone keeps its current
// value on a wrong type, since the hot key then stays as it is.
void readKey(const QSettings &settings, const Key &key, SettingsValues &values)
{
    // The name is relative to the open group, so the caller must have entered key.group first.
    const QVariant value = settings.value(key.name);
    const bool missing = !value.isValid();
    switch (key.kind) {
    case Kind::Bool: {
        int number = 0;
        // Any whole number other than 0 means true. The word "true" is not a number and so gives
        // the default.
        values.*key.boolField = !missing && readInt(value, std::numeric_limits<int>::min(),
                                                    std::numeric_limits<int>::max(), number)
                                    ? number != 0
                                    : key.defaultValue.toBool();
        break;
    }
    case Kind::Int: {
        int number = 0;
        // An out-of-range number gives the default, not the nearest limit: a stored FTPPort of
        // 70000 reads as 21.
        values.*key.intField = !missing && readInt(value, key.minimum, key.maximum, number)
                                   ? number
                                   : key.defaultValue.toInt();
        break;
    }
    case Kind::Text:
        // An unquoted comma in an INI value makes QSettings return a string list, which counts as
        // a wrong type here.
        if (!missing && value.typeId() == QMetaType::QString)
            values.*key.textField = value.toString();
        else if (missing || key.name != QLatin1String("TemplateHotKey"))
            values.*key.textField = key.defaultValue.toString();
        break;
    }
}

void writeKey(QSettings &settings, const Key &key, const SettingsValues &values)
{
    // As in readKey(), the caller must have opened the key's group.
    switch (key.kind) {
    case Kind::Bool:
        settings.setValue(key.name, values.*key.boolField ? 1 : 0);
        break;
    case Kind::Int:
        settings.setValue(key.name, values.*key.intField);
        break;
    case Kind::Text:
        settings.setValue(key.name, values.*key.textField);
        break;
    }
}

// "Host" + a decimal number without leading zeros, else 0.
int hostNumber(const QString &name)
{
    if (!name.startsWith(QLatin1String("Host")))
        return 0;
    const QStringView digits = QStringView(name).mid(4);
    // At most nine digits keeps the number below the int limit. Refusing a leading zero gives each
    // number a single spelling, so "Host1" counts and "Host01" does not.
    if (digits.isEmpty() || digits.front() == u'0' || digits.size() > 9)
        return 0;
    // Checked digit by digit because toInt() would also take a sign. This also rules out
    // "HostList", which shares the prefix and lies in the same group.
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9')
            return 0;
    }
    return digits.toInt();
}

void readHosts(QSettings &settings, SettingsValues &values)
{
    settings.beginGroup(kHistory);
    int count = 0;
    // A missing, negative or non-numeric count is taken as 0, and then no entry is read.
    if (!readInt(settings.value(QStringLiteral("HostList")), 0, std::numeric_limits<int>::max(),
                 count))
        count = 0;
    // Walk the entries that exist rather than 1..count, so a huge count
    // costs nothing; the list sorts itself, so the order does not matter.
    QStringList names;
    const QStringList keys = settings.childKeys();
    for (const QString &key : keys) {
        const int number = hostNumber(key);
        // Entries beyond the count are ignored: with HostList 2, Host3 is left out even if it
        // exists.
        if (number < 1 || number > count)
            continue;
        const QVariant value = settings.value(key);
        if (value.typeId() == QMetaType::QString)
            names.append(value.toString());
    }
    settings.endGroup();
    // The names join those the caller already had in Hosts; they do not replace them.
    SettingsStore::AddHosts(values.Hosts, names);
}

// Rewritten whole, so no entry survives beyond the new count.
void writeHosts(QSettings &settings, const QStringList &hosts)
{
    // Needs to be called with no group open, since the path is relative to the current one. An
    // empty list leaves no "History" group at all, and load() then skips it.
    settings.remove(kHistory);
    if (hosts.isEmpty())
        return;
    settings.beginGroup(kHistory);
    // Entries count from 1, as readHosts() refuses 0.
    for (int i = 0; i < hosts.size(); ++i)
        settings.setValue(QStringLiteral("Host") + QString::number(i + 1), hosts.at(i));
    settings.setValue(QStringLiteral("HostList"), int(hosts.size()));
    settings.endGroup();
}

const Key &perServerKey(const QString &group)
{
    for (const Key &key : keyTable()) {
        if (key.perServer && key.group == group)
            return key;
    }
    // The group passed in must belong to a row flagged perServer; any other value is undefined
    // behaviour, not an error return.
    Q_UNREACHABLE();
}

void applyExtensionDefaults(SettingsValues &values)
{
    // Catches lists that are stored but blank, which readKey() accepts as valid text. TextFiles is
    // left out because an empty list has a meaning there.
    if (values.ImageFiles.trimmed().isEmpty())
        values.ImageFiles = SettingsStore::DefaultImageFiles();
    if (values.BinaryFiles.trimmed().isEmpty())
        values.BinaryFiles = SettingsStore::DefaultBinaryFiles();
}

} // namespace

QString SettingsStore::DefaultImageFiles()
{
    return QStringLiteral("GIF JPG");
}

QString SettingsStore::DefaultBinaryFiles()
{
    return QStringLiteral("EXE ZIP DMP RAR TAR ARJ LZH DLL MP3 JAR GIF JPG PNG CLASS ICO MDB PDF");
}

QString SettingsStore::DefaultTextFiles()
{
    return QStringLiteral("txt htm html shtml xhtml php phtml inc css js json xml svg csv ini conf "
                          "cfg log md pl py cgi sh sql tpl htaccess");
}

QStringList SettingsStore::TextExtensionsOf(const QString &text)
{
    QStringList result;
    const QStringList words =
        text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    for (const QString &word : words) {
        // The dot is added only where missing, so "TXT .Html" gives ".txt" and ".html". A lone "."
        // has no extension behind it and is dropped by the size test.
        const QString ext = word.startsWith(QLatin1Char('.')) ? word : QLatin1Char('.') + word;
        if (ext.size() > 1)
            result.append(ext.toLower());
    }
    return result;
}

SettingsValues SettingsStore::Defaults()
{
    SettingsValues values;
    for (const Key &key : keyTable()) {
        // The per-server row has no field to set; using its null pointer below would be undefined.
        if (key.perServer)
            continue;
        switch (key.kind) {
        case Kind::Bool:
            values.*key.boolField = key.defaultValue.toBool();
            break;
        case Kind::Int:
            values.*key.intField = key.defaultValue.toInt();
            break;
        case Kind::Text:
            values.*key.textField = key.defaultValue.toString();
            break;
        }
    }
    return values;
}

void SettingsStore::AddHosts(QStringList &list, const QStringList &names)
{
    for (const QString &name : names) {
        if (!name.isEmpty())
            list.append(name);
    }
    // The whole list is sorted, not just the new part. Names differing only in case keep their
    // order, with those already in the list ahead of the added ones, and duplicates stay.
    std::stable_sort(list.begin(), list.end(), [](const QString &a, const QString &b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
}

bool SettingsStore::load(QSettings &settings, SettingsValues &values) const
{
    // A file that does not exist yet is no error to QSettings, so a first start counts as readable
    // and the top-level keys take their defaults.
    const bool readable = settings.status() == QSettings::NoError;
    if (readable) {
        for (const Key &key : keyTable()) {
            if (key.group.isEmpty() && !key.writeOnly && !key.perServer)
                readKey(settings, key, values);
        }
    }
    applyExtensionDefaults(values);
    if (readable) {
        const QStringList groups = settings.childGroups();
        // Without a "Misc" group its fields keep the values the caller passed in; the table's
        // defaults apply only to keys missing from a group that exists.
        if (groups.contains(kMisc)) {
            settings.beginGroup(kMisc);
            for (const Key &key : keyTable()) {
                if (key.group == kMisc)
                    readKey(settings, key, values);
            }
            settings.endGroup();
        }
        if (groups.contains(kHistory))
            readHosts(settings, values);
    }
    // Port 0 passes the table's range check, so it is replaced here. This runs for an unreadable
    // file too, as the caller's initial value may be 0.
    if (values.FtpPort == 0)
        values.FtpPort = 21;
    // Called after every group is closed, so the hook starts at the file's top level.
    if (readable && m_editorLoad)
        m_editorLoad(settings);
    return readable;
}

bool SettingsStore::save(QSettings &settings, const SettingsValues &values) const
{
    for (const QString &group : {QString(), kMisc}) {
        if (!group.isEmpty())
            settings.beginGroup(group);
        // The per-server row matches neither of the two groups, so writeKey() never meets its null
        // field.
        for (const Key &key : keyTable()) {
            if (key.group == group)
                writeKey(settings, key, values);
        }
        if (!group.isEmpty())
            settings.endGroup();
    }
    writeHosts(settings, values.Hosts);
    if (m_editorSave)
        m_editorSave(settings);
    // setValue() only changes the copy in memory; a failed write shows in status() after this
    // call.
    settings.sync();
    return settings.status() == QSettings::NoError;
}

bool SettingsStore::SaveHosts(QSettings &settings, const QStringList &hosts)
{
    writeHosts(settings, hosts);
    settings.sync();
    return settings.status() == QSettings::NoError;
}

// The same server must always give the same key, so blanks around the host and its case are
// removed first: " Web1 " with port 21 becomes "web1:21" and then "web1%3A21". A slash in the host
// turns into "%2F" and cannot open a subgroup.
QString SettingsStore::ServerKey(const QString &host, quint16 port)
{
    // Host names are compared without case, as DNS does.
    const QByteArray text = (host.trimmed().toLower() + QLatin1Char(':') + QString::number(port))
                                .toUtf8()
                                .toPercentEncoding(QByteArray(), QByteArray("~"));
    return QString::fromLatin1(text);
}

bool SettingsStore::PlainLoginAllowed(QSettings &settings, const QString &host, quint16 port)
{
    const Key &key = perServerKey(kPlainLogin);
    // The path is given in full, so no group may be open on settings here or in AllowPlainLogin().
    const QVariant value = settings.value(key.group + QLatin1Char('/') + ServerKey(host, port));
    int number = 0;
    // A missing or unreadable flag falls back to the table's default, false, so damaged text never
    // counts as permission.
    if (!value.isValid() ||
        !readInt(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), number))
        return key.defaultValue.toBool();
    return number != 0;
}

bool SettingsStore::AllowPlainLogin(QSettings &settings, const QString &host, quint16 port)
{
    const Key &key = perServerKey(kPlainLogin);
    settings.setValue(key.group + QLatin1Char('/') + ServerKey(host, port), 1);
    // Written out at once, so the user's answer does not depend on a later save().
    settings.sync();
    return settings.status() == QSettings::NoError;
}
