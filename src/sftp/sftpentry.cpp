/*
 * Turns the attributes libssh reports for a remote file into the program's own records: a list row
 * with display texts, or a plain stat with typed values. Both take the kind from the same helper
 * and read size, time and permissions only when the flags say the server sent them; otherwise the
 * field keeps its initial value.
 */
#include "sftpentry.h"

#include "base/remotetext.h"

#include <QTimeZone>

namespace {

// Devices, sockets and unknown types count as files too, so callers see just three kinds.
RemoteKind kindOf(const sftp_attributes a)
{
    switch (a->type) {
    case SSH_FILEXFER_TYPE_DIRECTORY:
        return RemoteKind::folder;
    case SSH_FILEXFER_TYPE_SYMLINK:
        return RemoteKind::link;
    default:
        return RemoteKind::file;
    }
}

bool has(const sftp_attributes a, uint32_t flag)
{
    return (a->flags & flag) != 0;
}

} // namespace

// The shift walks from owner read (0400, i = 0) to others' execute (01, i = 8). A special bit
// replaces the execute letter, in lower case when execute is set as well: 04755 gives
// "-rwsr-xr-x", 04644 gives "-rwSr--r--".
QString SftpModeText(RemoteKind kind, int mode)
{
    QString text(10, QLatin1Char('-'));
    text[0] = kind == RemoteKind::folder ? QLatin1Char('d')
              : kind == RemoteKind::link ? QLatin1Char('l')
                                         : QLatin1Char('-');
    static const char letters[] = "rwxrwxrwx";
    for (int i = 0; i < 9; ++i) {
        if (mode & (0400 >> i))
            text[i + 1] = QLatin1Char(letters[i]);
    }
    // setuid, setgid and sticky as ls shows them.
    if (mode & 04000)
        text[3] = (mode & 0100) ? QLatin1Char('s') : QLatin1Char('S');
    if (mode & 02000)
        text[6] = (mode & 010) ? QLatin1Char('s') : QLatin1Char('S');
    if (mode & 01000)
        text[9] = (mode & 01) ? QLatin1Char('t') : QLatin1Char('T');
    return text;
}

RemoteEntry SftpEntryFromAttributes(const sftp_attributes a, const QByteArray &linkTarget)
{
    RemoteEntry e;
    // The raw bytes are kept beside the decoded name, since a name that is not UTF-8 could not be
    // rebuilt from its text.
    e.RawName = QByteArray(a->name);
    e.Name = DecodeRemoteName(e.RawName, &e.NameIsUtf8);
    e.Kind = kindOf(a);
    if (has(a, SSH_FILEXFER_ATTR_SIZE) && e.Kind != RemoteKind::folder) {
        e.RawSize = QString::number(a->size);
        e.SizeText = SizeToText(e.RawSize, false);
    }
    if (has(a, SSH_FILEXFER_ATTR_ACMODTIME)) {
        // The column shows local wall-clock time, held as UTC so that no zone
        // rules shift it again (as the MLSD entries do).
        const QDateTime local = QDateTime::fromSecsSinceEpoch(a->mtime).toLocalTime();
        // With a local zone of UTC+2, a file changed at 10:00 UTC gets 12:00 in Time and Modified,
        // while ExactUtc stays 10:00. Use ExactUtc to compare moments.
        e.Time = QDateTime(local.date(), local.time(), QTimeZone::utc());
        e.Modified = e.Time.toString(QStringLiteral("dd.MM.yyyy HH:mm"));
        e.ExactUtc = QDateTime::fromSecsSinceEpoch(a->mtime, QTimeZone::utc());
    }
    // The mask drops the file type bits: 0100644 becomes 0644. The first letter comes from the
    // kind instead.
    if (has(a, SSH_FILEXFER_ATTR_PERMISSIONS))
        e.Attributes = SftpModeText(e.Kind, int(a->permissions & 07777));
    // Version 3 sends names only in the long name, which libssh reads for us.
    if (a->owner && a->group) {
        e.Owner = QString::fromUtf8(a->owner);
        e.Group = QString::fromUtf8(a->group);
    } else if (a->longname) {
        // "-rw-r--r--    1 anna     www          4213 Jan  3 21:00 index.html"
        const QList<QByteArray> fields = QByteArray(a->longname).simplified().split(' ');
        // simplified() folds the runs of spaces, so in the example field 2 is "anna" and field 3
        // "www". A line with fewer than five fields leaves owner and group unset.
        if (fields.size() > 4) {
            e.Owner = QString::fromUtf8(fields.at(2));
            e.Group = QString::fromUtf8(fields.at(3));
        }
    }
    if (e.Kind == RemoteKind::link)
        e.LinkTarget = DecodeRemoteName(linkTarget);
    e.Icon = e.Kind == RemoteKind::folder ? RemoteIcon::Folder
             : e.Kind == RemoteKind::link ? RemoteIcon::Link
                                          : RemoteIcon::File;
    return e;
}

RemoteStat SftpStatFromAttributes(const sftp_attributes a, const QByteArray &linkTarget)
{
    RemoteStat s;
    s.kind = kindOf(a);
    if (has(a, SSH_FILEXFER_ATTR_SIZE) && s.kind != RemoteKind::folder)
        s.size = qint64(a->size);
    if (has(a, SSH_FILEXFER_ATTR_ACMODTIME))
        s.modifiedUtc = QDateTime::fromSecsSinceEpoch(a->mtime, QTimeZone::utc());
    if (has(a, SSH_FILEXFER_ATTR_PERMISSIONS))
        s.mode = int(a->permissions & 07777);
    // The target stays in raw bytes here, while the list row above holds it decoded.
    if (s.kind == RemoteKind::link)
        s.linkTarget = linkTarget;
    return s;
}
