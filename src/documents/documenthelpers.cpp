/*
 * Works out names, folders and times for document files by plain string and bit operations. The
 * functions keep no state between calls, and the disk is read for the file time alone. The folder
 * and name rules decide where a remote document's copy lands locally.
 */
#include "documents/documenthelpers.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

QString ExtensionOf(const QString &fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    // The dot stays in the result: "a.tar.gz" gives ".gz".
    return dot < 0 ? QString() : fileName.mid(dot);
}

bool ExtensionInList(const QString &fileName, const QString &list)
{
    const QString ext = ExtensionOf(fileName);
    if (ext.isEmpty())
        return false;
    // Just the extension is lower-cased, so the list has to be in lower case to match.
    return list.contains(ext.mid(1).toLower());
}

bool IsPictureExtension(const QString &ext)
{
    const QString e = ext.toLower();
    return e == QLatin1String(".jpg") || e == QLatin1String(".png") || e == QLatin1String(".bmp") ||
           e == QLatin1String(".ico");
}

QString BackupFolder(const QString &localDir, const QString &siteRemoteDir,
                     const QString &currentRemoteDir)
{
    QString rel = currentRemoteDir;
    // Strips a drive and then the leading backslashes, so "C:\www\docs" goes on as "www\docs".
    if (rel.size() >= 2 && rel.at(1) == QLatin1Char(':') && rel.at(0).isLetter())
        rel.remove(0, 2);
    while (rel.startsWith(QLatin1Char('\\')))
        rel.remove(0, 1);

    const qsizetype dollar = siteRemoteDir.indexOf(QLatin1Char('$'));
    // The root is what stands before the "$". With "/www/$user" it is "/www/", so "/www/docs/a"
    // shrinks to "docs/a", and the local folder "/home/me" yields "/home/me/docs/a/".
    const QString root = dollar < 0 ? QString() : siteRemoteDir.left(dollar);
    if (!root.isEmpty()) {
        const qsizetype at = rel.indexOf(root);
        // Without the root in the path the whole directory is kept below the
        // local folder, rather than cutting an arbitrary number of characters.
        if (at >= 0)
            rel.remove(0, at + root.size());
    }

    // Both separators become the local one; ".." steps could climb out of the
    // site's local folder, so they are dropped.
    rel.replace(QLatin1Char('\\'), QLatin1Char('/'));
    QStringList parts;
    for (const QString &part : rel.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part != QLatin1String("..") && part != QLatin1String("."))
            parts << part;
    }
    QString folder = localDir;
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    folder += parts.join(QLatin1Char('/'));
    // One pass can leave a pair behind, as "///" becomes "//", hence the loop.
    while (folder.contains(QLatin1String("//")))
        folder.replace(QLatin1String("//"), QLatin1String("/"));
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

bool IsSafeLocalName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
           !name.contains(QChar(0));
}

qint32 PackedFileTime(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return -1;
    const QDateTime t = info.lastModified();
    const QDate d = t.date();
    const QTime h = t.time();
    // The year has seven bits, so it is held within 0 to 127, that is 1980 to 2107.
    const int year = qBound(0, d.year() - 1980, 127);
    // 10:30:45 packs as 10 << 11 | 30 << 5 | 22 = 21462. Halving the seconds means two changes
    // within the same two-second step compare equal.
    const quint32 packed = (quint32(year) << 25) | (quint32(d.month()) << 21) |
                           (quint32(d.day()) << 16) | (quint32(h.hour()) << 11) |
                           (quint32(h.minute()) << 5) | quint32(h.second() / 2);
    // Years past 2043 set the sign bit; keep the order by saturating instead.
    return packed > 0x7FFFFFFFu ? 0x7FFFFFFF : qint32(packed);
}

QString UploadNameFor(const QString &localPath)
{
    QString path = localPath;
    // Blanks in the folders change too, but that part is cut off in the next step.
    path.replace(QLatin1Char(' '), QLatin1Char('_'));
    return QFileInfo(path).fileName();
}

QString CaretText(int line, int column)
{
    return QString::number(line) + QStringLiteral(": ") + QString::number(column) +
           QStringLiteral("  ");
}
