/*
 * Keeps each undelivered document as two files named after its id, the bytes and a JSON record of
 * where they belong. write() stores the pair, list() rebuilds the records through read(), and
 * remove() deletes both. Ids are checked before they become part of a path, and both files are
 * replaced whole, readable by their owner alone. There is no state in memory: each call looks at
 * the folder again.
 */
#include "documents/unsentstore.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QStandardPaths>
#include <algorithm>

namespace {

// The id is put straight into a file name, so only a-z and 0-9 may pass: a slash or a dot could
// lead out of the folder. Upper case is refused as well.
bool isSafeId(const QString &id)
{
    if (id.isEmpty() || id.size() > 40)
        return false;
    return std::all_of(id.cbegin(), id.cend(), [](QChar c) {
        return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
               (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
    });
}

// QSaveFile collects the bytes in a temporary file and puts it in place of path on commit(). After
// a failed or short write an existing file at path keeps its old content.
bool writePrivately(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Set before the bytes are written, so the text does not lie in a file with wider permissions
    // meanwhile.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return file.write(bytes) == bytes.size() && file.commit();
}

// Names and hashes held as raw bytes go in as base64 or hex, since JSON strings are Unicode and
// could not carry arbitrary bytes. The id is left out: the file name holds it.
QJsonObject toJson(const UnsentRecord &r)
{
    return QJsonObject{
        {QStringLiteral("server"), r.server},
        {QStringLiteral("port"), r.port},
        {QStringLiteral("user"), r.user},
        {QStringLiteral("folder"), r.folder},
        {QStringLiteral("name"), r.name},
        {QStringLiteral("remoteName"), QString::fromLatin1(r.remoteName.toBase64())},
        {QStringLiteral("fingerprint"), r.fingerprint.toJson()},
        {QStringLiteral("serverHash"), QString::fromLatin1(r.serverHash.toHex())},
        {QStringLiteral("mode"), r.mode},
        {QStringLiteral("throughLink"), r.throughLink},
        {QStringLiteral("linkTarget"), QString::fromLatin1(r.linkTarget.toBase64())},
        {QStringLiteral("uploadFailed"), r.uploadFailed},
        {QStringLiteral("written"), r.written.toString(Qt::ISODate)},
    };
}

// The reverse of toJson(); a key added there must be read here. Missing keys give empty or false
// values rather than an error.
UnsentRecord fromJson(const QString &id, const QJsonObject &o)
{
    UnsentRecord r;
    r.id = id;
    r.server = o.value(QStringLiteral("server")).toString();
    r.port = o.value(QStringLiteral("port")).toString();
    r.user = o.value(QStringLiteral("user")).toString();
    r.folder = o.value(QStringLiteral("folder")).toString();
    r.name = o.value(QStringLiteral("name")).toString();
    r.remoteName =
        QByteArray::fromBase64(o.value(QStringLiteral("remoteName")).toString().toLatin1());
    r.fingerprint = RemoteFingerprint::fromJson(o.value(QStringLiteral("fingerprint")).toObject());
    r.serverHash = QByteArray::fromHex(o.value(QStringLiteral("serverHash")).toString().toLatin1());
    // The default must be -1, the mark for an unknown mode, because 0 would pass for a real one.
    r.mode = o.value(QStringLiteral("mode")).toInt(-1);
    r.throughLink = o.value(QStringLiteral("throughLink")).toBool();
    r.linkTarget =
        QByteArray::fromBase64(o.value(QStringLiteral("linkTarget")).toString().toLatin1());
    r.uploadFailed = o.value(QStringLiteral("uploadFailed")).toBool();
    r.written = QDateTime::fromString(o.value(QStringLiteral("written")).toString(), Qt::ISODate);
    return r;
}

} // namespace

namespace UnsentStore {

QString folder()
{
    // The generic data location has no application folder in it, so the path adds its own.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Harbelune/unsent/");
}

QString newId()
{
    static const char alphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QString id;
    // The size less one leaves out the terminating zero: bounded(36) gives 0 to 35, an index into
    // the alphabet. Twelve such characters satisfy isSafeId(); whether the id is already in use is
    // not checked.
    for (int i = 0; i < 12; ++i)
        id += QLatin1Char(alphabet[QRandomGenerator::global()->bounded(int(sizeof alphabet - 1))]);
    return id;
}

// False means that the pair was not stored completely; the caller still has the only sure copy of
// the text.
bool write(const UnsentRecord &record, const QByteArray &bytes)
{
    if (!isSafeId(record.id))
        return false;
    const QString dir = folder();
    if (!QDir().mkpath(dir))
        return false;
    // A folder needs the execute bit to be entered; without it the owner could not open the files
    // inside.
    QFile::setPermissions(dir,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (!writePrivately(dir + record.id + QStringLiteral(".doc"), bytes))
        return false;
    return writePrivately(dir + record.id + QStringLiteral(".json"),
                          QJsonDocument(toJson(record)).toJson());
}

// Either pointer may be null when the caller doesn't want that part. Both files must open all the
// same, so a record whose bytes are gone counts as unreadable.
bool read(const QString &id, UnsentRecord *record, QByteArray *bytes)
{
    if (!isSafeId(id))
        return false;
    QFile json(folder() + id + QStringLiteral(".json"));
    QFile doc(folder() + id + QStringLiteral(".doc"));
    if (!json.open(QIODevice::ReadOnly) || !doc.open(QIODevice::ReadOnly))
        return false;
    const QJsonDocument parsed = QJsonDocument::fromJson(json.readAll());
    if (!parsed.isObject())
        return false;
    if (record)
        *record = fromJson(id, parsed.object());
    if (bytes)
        *bytes = doc.readAll();
    return true;
}

QList<UnsentRecord> list()
{
    QList<UnsentRecord> records;
    const QDir dir(folder());
    for (const QString &file : dir.entryList({QStringLiteral("*.json")}, QDir::Files)) {
        // Cuts off the five characters of ".json": "ab12.json" gives "ab12".
        const QString id = file.chopped(5);
        UnsentRecord record;
        // Records that can't be read are left out without a message. The null pointer spares
        // loading each document's bytes just to list it.
        if (read(id, &record, nullptr))
            records << record;
    }
    std::sort(records.begin(), records.end(),
              [](const UnsentRecord &a, const UnsentRecord &b) { return a.written < b.written; });
    return records;
}

// Failures to delete are not reported, and an id with no files is no error.
void remove(const QString &id)
{
    if (!isSafeId(id))
        return;
    // The record goes first: bytes without a record are never offered.
    QFile::remove(folder() + id + QStringLiteral(".json"));
    QFile::remove(folder() + id + QStringLiteral(".doc"));
}

} // namespace UnsentStore
