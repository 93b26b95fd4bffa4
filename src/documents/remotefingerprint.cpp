/*
 * Compares, words and stores what is known of a server's file, and builds the names and paths
 * needed around a save. Unknown values (size -1, empty time) are carried along: sameAs passes over
 * them, VersionText names them and the JSON form keeps them. The upload names are put together
 * from RemoteFolderPart and RemoteNamePart, and remote names are handled as raw bytes without
 * decoding.
 */
#include "documents/remotefingerprint.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QRandomGenerator>

// A value unknown on one side makes no difference, so 12 bytes without a time matches 12 bytes
// with one. Two fingerprints that know nothing match as well; isKnown tells that case apart.
bool RemoteFingerprint::sameAs(const RemoteFingerprint &other) const
{
    if (gone != other.gone)
        return false;
    if (gone)
        return true;
    if (size >= 0 && other.size >= 0 && size != other.size)
        return false;
    if (!modified.isEmpty() && !other.modified.isEmpty() && modified != other.modified)
        return false;
    return true;
}

QString RemoteFingerprint::describe() const
{
    if (gone)
        return QCoreApplication::translate("RemoteFingerprint", "no such file");
    QStringList parts;
    if (size >= 0)
        parts << QCoreApplication::translate("RemoteFingerprint", "%1 bytes").arg(size);
    if (!modified.isEmpty())
        parts << modified;
    return parts.join(QStringLiteral(", "));
}

QString RemoteFingerprint::userText() const
{
    if (gone)
        return QCoreApplication::translate("RemoteFingerprint", "deleted");
    QString time = modified;
    // A listing's date text could also be 14 characters long, so the source is tested too. Digits
    // that form no valid date are shown as they came.
    if (source != Source::Listing && modified.size() == 14) {
        QDateTime utc = QDateTime::fromString(modified, QStringLiteral("yyyyMMddHHmmss"));
        if (utc.isValid()) {
            // Parsing gives a local time; this keeps the digits and marks them as UTC, so that
            // toLocalTime does the real shift.
            utc.setTimeSpec(Qt::UTC);
            time = utc.toLocalTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
        }
    }
    return VersionText(size, time);
}

QString VersionText(qint64 size, const QString &time)
{
    return (size >= 0 ? QCoreApplication::translate("RemoteFingerprint", "%1 bytes").arg(size)
                      : QCoreApplication::translate("RemoteFingerprint", "size not known")) +
           QStringLiteral(", ") +
           (time.isEmpty() ? QCoreApplication::translate("RemoteFingerprint", "time not known")
                           : time);
}

QJsonObject RemoteFingerprint::toJson() const
{
    // The size goes out as text because a JSON number is read as a double, which is exact only up
    // to 2^53.
    return QJsonObject{{QStringLiteral("source"), int(source)},
                       {QStringLiteral("size"), QString::number(size)},
                       {QStringLiteral("modified"), modified},
                       {QStringLiteral("gone"), gone}};
}

RemoteFingerprint RemoteFingerprint::fromJson(const QJsonObject &json)
{
    RemoteFingerprint f;
    // A missing or out-of-range source stays None, and a size that is no number becomes -1, so
    // incomplete JSON reads as not known.
    const int source = json.value(QStringLiteral("source")).toInt();
    if (source >= int(Source::None) && source <= int(Source::Listing))
        f.source = Source(source);
    bool ok = false;
    const qint64 size = json.value(QStringLiteral("size")).toString().toLongLong(&ok);
    f.size = ok ? size : -1;
    f.modified = json.value(QStringLiteral("modified")).toString();
    f.gone = json.value(QStringLiteral("gone")).toBool();
    return f;
}

// Worked through for "-rwsr-x---": the owner's triple gives 0600, and its s adds 04000 and 0100;
// the group's gives 050 and the last nothing, together 04750.
int ModeFromAttributes(const QString &attributes)
{
    // A link's bits are always rwxrwxrwx and say nothing of its file.
    if (attributes.size() != 10 || attributes.at(0) == QLatin1Char('l'))
        return -1;
    int mode = 0;
    // Each triple: read, write, and execute (or its special forms).
    const char special[3] = {'s', 's', 't'};
    const int specialBit[3] = {04000, 02000, 01000};
    for (int triple = 0; triple < 3; ++triple) {
        const QChar r = attributes.at(1 + triple * 3);
        const QChar w = attributes.at(2 + triple * 3);
        const QChar x = attributes.at(3 + triple * 3);
        const int shift = (2 - triple) * 3;
        if (r == QLatin1Char('r'))
            mode |= 4 << shift;
        else if (r != QLatin1Char('-'))
            return -1;
        if (w == QLatin1Char('w'))
            mode |= 2 << shift;
        else if (w != QLatin1Char('-'))
            return -1;
        const QChar lower = x.toLower();
        if (x == QLatin1Char('x')) {
            mode |= 1 << shift;
        } else if (lower == QLatin1Char(special[triple])) {
            mode |= specialBit[triple];
            // Lower case means the special bit and execute, upper case the special bit alone: s
            // for the owner gives 04100, S gives 04000.
            if (x == QLatin1Char(special[triple]))
                mode |= 1 << shift;
        } else if (x != QLatin1Char('-')) {
            return -1;
        }
    }
    return mode;
}

QByteArray TemporaryUploadName(const QByteArray &name, const QByteArray &tag)
{
    // The dot goes after the folder part; put before the whole path it would change the folder's
    // name instead of the file's.
    return RemoteFolderPart(name) + '.' + RemoteNamePart(name) + ".hbpart-" + tag;
}

QByteArray BackupUploadName(const QByteArray &name, const QByteArray &tag)
{
    return RemoteFolderPart(name) + '.' + RemoteNamePart(name) + ".hbold-" + tag;
}

QByteArray ResolveLinkTarget(const QByteArray &linkFolder, const QByteArray &target)
{
    // A target ending in a slash names a folder, and NUL, CR or LF are refused in a path that is
    // to be sent.
    if (target.isEmpty() || target.endsWith('/') || target.contains('\0') ||
        target.contains('\r') || target.contains('\n'))
        return QByteArray();
    const bool absolute = target.startsWith('/');
    QByteArray joined = target;
    if (!absolute && !linkFolder.isEmpty())
        joined = linkFolder + (linkFolder.endsWith('/') ? "" : "/") + target;
    // From folder /www/real the target ../a/./b.html gives the steps www, real, .., a, b.html and
    // so /www/real/../a/b.html.
    QList<QByteArray> steps;
    for (const QByteArray &step : joined.split('/')) {
        if (!step.isEmpty() && step != ".")
            steps << step;
    }
    if (steps.isEmpty() || steps.last() == "..")
        return QByteArray();
    const QByteArray path = steps.join('/');
    // Splitting dropped the empty step before a leading slash, so the slash is put back.
    return joined.startsWith('/') ? '/' + path : path;
}

QByteArray RemoteFolderPart(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return slash < 0 ? QByteArray() : path.left(slash + 1);
}

QByteArray RemoteNamePart(const QByteArray &path)
{
    // Without a slash lastIndexOf gives -1, and the whole path is the name.
    return path.mid(path.lastIndexOf('/') + 1);
}

QByteArray RandomNameTag()
{
    static const char alphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray tag;
    // The size less one leaves out the closing NUL, so the index runs from 0 to 35.
    for (int i = 0; i < 4; ++i)
        tag += alphabet[QRandomGenerator::global()->bounded(int(sizeof alphabet - 1))];
    return tag;
}

QByteArray ContentHash(const QByteArray &bytes)
{
    // The raw 32 bytes, not hex text. Empty content has a hash too, so an empty array remains free
    // to mean not known.
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}
