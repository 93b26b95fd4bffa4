// MLSD lines (machine listings): "fact=value;" pairs, one blank, the name.

#include "ftp/listingsupport.h"

#include <cstring>

namespace ListingParser {

namespace ListingSupport {

// Turns one line of a machine-made listing, MLSD or EPLF, into a RemoteEntry, or into nothing when
// the line does not have that shape or should not be listed. Both readers find the end of the
// facts, walk them one by one while keeping only views and numbers, and convert and decode once
// the line is known to count. IsMlsdLine is the gate for ParseFacts, which splits each fact at its
// "=" without checking again. Times, owners and groups go through the caller's LineCaches. The
// icon comes last, because setFileIcon reads the Kind and Name set before it.
void setFileIcon(RemoteEntry &e, const Options &options, bool pictures)
{
    if (e.Kind == RemoteKind::link) {
        e.Icon = RemoteIcon::Link;
        return;
    }
    if (e.Kind != RemoteKind::file)
        return;
    // The extension keeps its dot, so binaryExtensions must hold entries such as ".zip".
    // "a.tar.gz" gives ".gz", and ".profile" is all extension.
    const qsizetype dot = e.Name.lastIndexOf(QLatin1Char('.'));
    const QStringView ext = dot < 0 ? QStringView() : QStringView(e.Name).sliced(dot);
    e.Icon = RemoteIcon::File;
    if (ext.isEmpty())
        return;
    // Pictures return before the binary test, so a ".png" that is also in binaryExtensions keeps
    // the picture icon.
    if (pictures) {
        for (const char *picture : {".jpg", ".png", ".bmp", ".ico"}) {
            if (ext.compare(QLatin1String(picture), Qt::CaseInsensitive) == 0) {
                e.Icon = RemoteIcon::Picture;
                return;
            }
        }
    }
    if (!options.binaryExtensions.isEmpty() &&
        options.binaryExtensions.contains(ext, Qt::CaseInsensitive))
        e.Icon = RemoteIcon::Binary;
}

namespace {

bool isFactNameChar(char c)
{
    // Plain ranges do not depend on the locale, and they refuse bytes from 0x80 up whether char is
    // signed or not.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '-' || c == '_';
}

// name compared without case with a lower-case ASCII word.
bool is(QByteArrayView name, const char *lower)
{
    const qsizetype n = qsizetype(std::strlen(lower));
    // The equal length keeps name[i] within the view below, which need not end in a zero byte.
    if (name.size() != n)
        return false;
    for (qsizetype i = 0; i < n; ++i) {
        char c = name[i];
        // Only name is folded; a capital in lower would never match.
        if (c >= 'A' && c <= 'Z')
            c = char(c + 32);
        if (c != lower[i])
            return false;
    }
    return true;
}

bool startsWith(QByteArrayView value, const char *lower)
{
    const qsizetype n = qsizetype(std::strlen(lower));
    // first(n) needs at least n bytes, so the size is tested before it.
    return value.size() >= n && is(value.first(n), lower);
}

bool readNumber(QByteArrayView v, int base, qint64 *out)
{
    // Eighteen digits stay below 10^18, so n cannot overflow a qint64. On failure *out keeps the
    // caller's value.
    if (v.isEmpty() || v.size() > 18)
        return false;
    qint64 n = 0;
    for (const char c : v) {
        const int d = c - '0';
        if (d < 0 || d >= base)
            return false;
        // "755" in base 8 goes 7, 7*8+5 = 61, 61*8+5 = 493.
        n = n * base + d;
    }
    *out = n;
    return true;
}

// "20261221101010" or "20261221101010.123": UTC.
QDateTime readModify(QByteArrayView v)
{
    if (v.size() < 14)
        return {};
    qint64 n[6] = {};
    const int widths[6] = {4, 2, 2, 2, 2, 2};
    qsizetype at = 0;
    for (int k = 0; k < 6; ++k) {
        if (!readNumber(v.sliced(at, widths[k]), 10, &n[k]))
            return {};
        at += widths[k];
    }
    // Only a fraction may follow the 14 digits; it is dropped without being read.
    if (v.size() > 14 && v[14] != '.')
        return {};
    const QDate date{int(n[0]), int(n[1]), int(n[2])};
    // QTime takes seconds up to 59, so a leap second such as 23:59:60 is held to 23:59:59 instead
    // of losing the whole time.
    const QTime time{int(n[3]), int(n[4]), int(qMin<qint64>(n[5], 59))};
    if (!date.isValid() || !time.isValid())
        return {};
    return QDateTime(date, time, Qt::UTC);
}

// 0755 -> "rwxr-xr-x" after the type letter, with set-id and sticky bits.
QString modeText(char type, qint64 mode)
{
    char text[10];
    text[0] = type;
    const char *const letters = "rwxrwxrwx";
    // 0400 shifted right by i runs from the owner's read bit down to the execute bit of others.
    for (int i = 0; i < 9; ++i)
        text[1 + i] = (mode & (0400 >> i)) ? letters[i] : '-';
    // Set-id and sticky bits share the place of the execute letter, so this must run after the
    // loop: lower case when execute is set too, a capital when not. 04755 gives "rwsr-xr-x", 04644
    // gives "rwSr--r--".
    auto special = [&text](int at, bool set, char lower) {
        if (set)
            text[at] = text[at] == '-' ? char(lower - 32) : lower;
    };
    special(3, mode & 04000, 's');
    special(6, mode & 02000, 's');
    special(9, mode & 01000, 't');
    // text has no closing zero, hence the explicit length.
    return QString::fromLatin1(text, 10);
}

} // namespace

int LocalZone::offsetAt(const QDateTime &utc)
{
    // The system zone is fetched on the first call and kept, so a later change of the system's
    // zone is not noticed by this object.
    if (!m_ready) {
        m_zone = QTimeZone::systemTimeZone();
        m_ready = true;
    }
    if (!m_zone.isValid())
        return utc.toLocalTime().offsetFromUtc();
    const int year = utc.date().year();
    // Each UTC year is worked out once: the offset at its first moment and the changes within it.
    // Later times of that year need only the short walk below.
    auto found = m_years.constFind(year);
    if (found == m_years.constEnd()) {
        const QDateTime from(QDate(year, 1, 1), QTime(0, 0), Qt::UTC);
        const QDateTime to(QDate(year + 1, 1, 1), QTime(0, 0), Qt::UTC);
        Year y;
        y.startOffset = m_zone.offsetFromUtc(from);
        for (const QTimeZone::OffsetData &t : m_zone.transitions(from, to))
            y.changes.append({t.atUtc.toSecsSinceEpoch(), t.offsetFromUtc});
        found = m_years.insert(year, y);
    }
    const qint64 secs = utc.toSecsSinceEpoch();
    int offset = found->startOffset;
    for (const auto &change : found->changes) {
        // A change counts from its own second on. With 3600 at the start of the year, 7200 from
        // March and 3600 from October, a June time takes the first change, stops at the second and
        // gets 7200.
        if (secs < change.first)
            break;
        offset = change.second;
    }
    return offset;
}

std::optional<RemoteEntry> ParseFacts(QByteArrayView line, const Options &options,
                                      LineCaches &caches)
{
    if (!IsMlsdLine(line))
        return std::nullopt;
    const qsizetype blank = line.indexOf(' ');
    // Only the first blank separates; further blanks, leading ones included, belong to the name.
    const QByteArrayView name = line.sliced(blank + 1);
    if (isBlankName(name))
        return std::nullopt;

    RemoteEntry e;
    QByteArrayView size, sizd, modify, mode, owner, ownerId, group, groupId;
    bool typed = false;
    qsizetype at = 0;
    while (at < blank) {
        qsizetype end = line.indexOf(';', at);
        if (end < 0 || end > blank)
            end = blank;
        const QByteArrayView fact = line.sliced(at, end - at);
        at = end + 1;
        const qsizetype eq = fact.indexOf('=');
        // eq cannot be -1 here: IsMlsdLine has found a "=" inside each fact.
        const QByteArrayView key = fact.first(eq);
        const QByteArrayView value = fact.sliced(eq + 1);
        if (is(key, "type")) {
            typed = true;
            if (is(value, "cdir") || is(value, "pdir"))
                return std::nullopt; // the list shows its own ".."
            if (is(value, "dir")) {
                e.Kind = RemoteKind::folder;
            } else if (startsWith(value, "os.unix=slink") || startsWith(value, "os.unix=symlink")) {
                e.Kind = RemoteKind::link;
                // "OS.unix=slink:/data/x" gives the target "/data/x"; without a colon the entry is
                // still a link, with no target set.
                const qsizetype colon = value.indexOf(':');
                if (colon >= 0)
                    e.LinkTarget = decode(value.sliced(colon + 1));
            } else {
                // Any other type, known or not, counts as a file.
                e.Kind = RemoteKind::file;
            }
        } else if (is(key, "size")) {
            size = value;
        } else if (is(key, "sizd")) {
            sizd = value;
        } else if (is(key, "modify")) {
            modify = value;
        } else if (is(key, "unix.mode")) {
            mode = value;
        } else if (is(key, "unix.owner") || is(key, "unix.ownername")) {
            owner = value;
        } else if (is(key, "unix.uid")) {
            ownerId = value;
        } else if (is(key, "unix.group") || is(key, "unix.groupname")) {
            group = value;
        } else if (is(key, "unix.gid")) {
            groupId = value;
        }
    }
    // Without a type the Kind says nothing, so these two names are dropped by name alone.
    if (!typed && (name == QByteArrayView(".") || name == QByteArrayView("..")))
        return std::nullopt;
    if (e.Kind == RemoteKind::folder &&
        (name == QByteArrayView(".") || name == QByteArrayView("..")))
        return std::nullopt;

    e.RawName = name.toByteArray();
    e.Name = decode(name, &e.NameIsUtf8);
    qint64 bytes = 0;
    // "size" wins over "sizd". When neither is a plain number, SetSize is not called and the entry
    // stays without a size.
    const QByteArrayView sizeValue = size.isEmpty() ? sizd : size;
    if (readNumber(sizeValue, 10, &bytes))
        SetSize(e, bytes);
    if (!modify.isEmpty()) {
        caches.setExactTime(e, modify, [&] { return readModify(modify); });
    }
    qint64 bits = 0;
    if (mode.startsWith("0o") || mode.startsWith("0O"))
        mode = mode.sliced(2); // Python's spelling of octal
    if (readNumber(mode, 8, &bits)) {
        const char type = e.Kind == RemoteKind::folder ? 'd'
                          : e.Kind == RemoteKind::link ? 'l'
                                                       : '-';
        // The mask drops file type bits above the permissions: "100644" becomes 0644 and, for a
        // file, "-rw-r--r--".
        e.Attributes = modeText(type, bits & 07777);
    }
    // Names win over numeric ids, whatever the order of the facts.
    const QByteArrayView ownerValue = owner.isEmpty() ? ownerId : owner;
    const QByteArrayView groupValue = group.isEmpty() ? groupId : group;
    e.Owner = caches.owner.get(ownerValue, [&] { return decode(ownerValue); });
    e.Group = caches.group.get(groupValue, [&] { return decode(groupValue); });
    e.Icon = e.Kind == RemoteKind::folder ? RemoteIcon::Folder : RemoteIcon::File;
    setFileIcon(e, options, false);
    return e;
}

// EPLF: "+" and facts separated by commas up to a tab, then the name. "/"
// marks a folder, "r" a file that can be retrieved, "s" gives the size, "m"
// the modification time in seconds since 1970 (UTC), "up" the permission
// bits in octal.
std::optional<RemoteEntry> ParseEplf(QByteArrayView line, const Options &options,
                                     LineCaches &caches)
{
    if (line.size() < 3 || line[0] != '+')
        return std::nullopt;
    const qsizetype tab = line.indexOf('\t');
    if (tab < 1)
        return std::nullopt;
    const QByteArrayView name = line.sliced(tab + 1);
    if (isBlankName(name) || name == QByteArrayView(".") || name == QByteArrayView(".."))
        return std::nullopt;
    RemoteEntry e;
    // -1 means "not listed" for all three; readNumber cannot yield a negative number, so the tests
    // below are clear.
    qint64 size = -1;
    qint64 seconds = -1;
    qint64 bits = -1;
    bool typed = false;
    // Starts after the "+". "+r,s280,m1000," and a tab give a file of 280 bytes, changed 1000
    // seconds after the epoch.
    for (qsizetype at = 1; at < tab;) {
        qsizetype end = line.indexOf(',', at);
        if (end < 0 || end > tab)
            end = tab;
        const QByteArrayView fact = line.sliced(at, end - at);
        at = end + 1;
        if (fact.isEmpty())
            continue;
        const QByteArrayView value = fact.sliced(1);
        switch (fact[0]) {
        case '/':
            // A folder stays one even if "r" is listed too, since "r" does not touch Kind.
            e.Kind = RemoteKind::folder;
            typed = true;
            break;
        case 'r':
            typed = true;
            break;
        case 's':
            // A malformed number refuses the whole line here, while ParseFacts only leaves that
            // value out.
            if (!readNumber(value, 10, &size))
                return std::nullopt;
            break;
        case 'm':
            if (!readNumber(value, 10, &seconds))
                return std::nullopt;
            break;
        case 'u':
            if (value.startsWith('p') && !readNumber(value.sliced(1), 8, &bits))
                return std::nullopt;
            break;
        case 'i':
            break;
        default:
            break; // facts of later versions are read over
        }
    }
    if (!typed)
        return std::nullopt; // neither a folder nor a file that can be retrieved
    e.RawName = name.toByteArray();
    e.Name = decode(name, &e.NameIsUtf8);
    SetSize(e, size);
    if (seconds >= 0) {
        // The whole fact part stands for the time: equal parts hold equal seconds.
        caches.setExactTime(e, line.first(tab),
                            [&] { return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC); });
    }
    if (bits >= 0)
        e.Attributes = modeText(e.Kind == RemoteKind::folder ? 'd' : '-', bits & 07777);
    e.Icon = e.Kind == RemoteKind::folder ? RemoteIcon::Folder : RemoteIcon::File;
    setFileIcon(e, options, false);
    return e;
}

} // namespace ListingSupport

bool IsMlsdLine(QByteArrayView line)
{
    const qsizetype blank = line.indexOf(' ');
    // The shortest fact part is a one-letter name and "=". This also refuses a line with no blank
    // or with a blank in front.
    if (blank < 2)
        return false;
    qsizetype at = 0;
    while (at < blank) {
        qsizetype end = line.indexOf(';', at);
        if (end < 0 || end > blank)
            end = blank; // some servers leave out the last ";"
        const qsizetype eq = line.indexOf('=', at);
        // No "=", an empty name, or a "=" that belongs to a later fact: in "size;type=file; x" the
        // first one is at 9, past the ";" at 4.
        if (eq <= at || eq > end)
            return false;
        for (qsizetype i = at; i < eq; ++i) {
            if (!ListingSupport::isFactNameChar(line[i]))
                return false;
        }
        // After a closing ";" this equals blank and ends the loop.
        at = end + 1;
    }
    return true;
}

} // namespace ListingParser
