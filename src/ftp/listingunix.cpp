// UNIX "ls -l" listing lines, and the shapes servers print in their place:
// the date found by its shape, the size before it, the name after it.

#include "ftp/listingsupport.h"

namespace ListingParser::ListingSupport {

namespace {

// Major and minor numbers of a device ("1, 3", "1,3") stand where the size
// would: *before is 1 when the major number is a field of its own.
bool readDeviceNumbers(QByteArrayView line, const Field *fields, int i, int *before)
{
    const QByteArrayView f = Slice(line, fields[i]);
    const qsizetype comma = f.indexOf(',');
    if (comma > 0) {
        *before = 0;
        return AllDigits(f.first(comma)) && AllDigits(f.sliced(comma + 1));
    }
    if (!AllDigits(f) || i < 2)
        return false;
    const QByteArrayView major = Slice(line, fields[i - 1]);
    *before = 1;
    return major.size() >= 2 && major.back() == ',' && AllDigits(major.first(major.size() - 1));
}

// Nine permission letters from f[at] on, each in its own place: read, write,
// execute (or set-id, sticky, locking) for owner, group and others.
bool isModeAt(QByteArrayView f, qsizetype at)
{
    for (qsizetype i = 0; i < 9; ++i) {
        const char c = f[at + i];
        if (c == '-' || c == '?')
            continue;
        switch (i % 3) {
        case 0:
            if (c != 'r')
                return false;
            break;
        case 1:
            if (c != 'w')
                return false;
            break;
        default:
            if (c != 'x' && c != 's' && c != 'S' && c != 't' && c != 'T' && c != 'l' && c != 'L')
                return false;
            break;
        }
    }
    return true;
}

// "Thu", "Thu,", "Thursday": a weekday some servers print before the date.
bool isWeekday(QByteArrayView f)
{
    if (f.size() >= 4 && f.back() == ',')
        f.chop(1);
    if (f.size() < 3 || f.size() > 9)
        return false;
    static const char *const days[] = {"mon", "tue", "wed", "thu", "fri", "sat", "sun"};
    static const char *const rest[] = {"day", "sday", "nesday", "rsday", "day", "urday", "day"};
    char lower[9];
    for (qsizetype i = 0; i < f.size(); ++i) {
        const char c = f[i];
        lower[i] = c >= 'A' && c <= 'Z' ? char(c + 32) : c;
    }
    const QByteArrayView w(lower, f.size());
    for (int d = 0; d < 7; ++d) {
        if (w.first(3) != QByteArrayView(days[d]))
            continue;
        return w.size() == 3 || w.sliced(3) == QByteArrayView(rest[d]);
    }
    return false;
}

// "12", "-1": a count some servers print as -1 when they do not know it.
bool isCount(QByteArrayView f)
{
    if (!f.isEmpty() && f.front() == '-')
        f = f.sliced(1);
    return AllDigits(f);
}

// Where the size stands before the date at field i: the field before it
// (after a weekday, when one is there), or a number and its unit ("1.5 KB").
struct SizeSpot
{
    int first = 0;       // its first field
    qint64 bytes = -1;   // -1: unknown
    qsizetype glued = 0; // a group glued in front of the digits
};

bool readSizeBefore(QByteArrayView line, const Field *fields, int i, bool device, SizeSpot *spot)
{
    int last = i - 1;
    if (last >= 2 && isWeekday(Slice(line, fields[last])))
        --last;
    if (last < 1)
        return false;
    if (device) {
        int before = 0;
        if (!readDeviceNumbers(line, fields, last, &before))
            return false;
        spot->first = last - before;
        spot->bytes = -1;
        return true;
    }
    if (ReadSize(Slice(line, fields[last]), &spot->bytes, &spot->glued)) {
        spot->first = last;
        return true;
    }
    if (last >= 2 && IsAsciiLetter(line[fields[last].begin]) &&
        ReadSizeWithUnit(Slice(line, fields[last - 1]), Slice(line, fields[last]), &spot->bytes)) {
        spot->first = last - 1;
        spot->glued = 0;
        return true;
    }
    return false;
}

// "29", "2014", "03:26", "09-26", "2003.12.04": digits and the marks
// between the parts of a date or a time, no letter ("404.html" is a name).
bool looksLikeDatePart(QByteArrayView f)
{
    if (f.front() < '0' || f.front() > '9')
        return false;
    for (const char c : f) {
        if ((c < '0' || c > '9') && c != ':' && c != '.' && c != '-' && c != '/' && c != ',')
            return false;
    }
    return true;
}

// A line that lists no date at all ("-rw-r--r-- 1 anna staff 300 a.txt"):
// the size in the place of the usual columns, with or without the group,
// and a name after it that does not start like a date or a broken one.
bool readSizeWithoutDate(QByteArrayView line, const Field *fields, int count, SizeSpot *spot)
{
    const int from = isCount(Slice(line, fields[1])) ? 2 : 1;
    for (int at = qMin(from + 2, count - 2); at >= from; --at) {
        qint64 bytes = -1;
        qsizetype glued = 0;
        const QByteArrayView size = Slice(line, fields[at]);
        if (!ReadSize(size, &bytes, &glued) || glued)
            continue;
        const QByteArrayView next = Slice(line, fields[at + 1]);
        if (looksLikeDatePart(next) || ListingDate::MonthFromName(next) || isWeekday(next))
            return false; // a date this parser cannot read: no guess at the name
        spot->first = at;
        spot->bytes = bytes;
        spot->glued = 0;
        return true;
    }
    return false;
}

} // namespace

qsizetype PermissionsLength(QByteArrayView f)
{
    if (f.size() < 10)
        return 0;
    qsizetype length = 0;
    if (isModeAt(f, 1))
        length = 10;
    else if (f.size() >= 11 && (f[1] == '-' || f[1] == 'l') && isModeAt(f, 2))
        length = 11; // Plan 9: "--rw-rw-r--", "a-rw-rw-rw-", "d-rwxrwxr-x"
    else
        return 0;
    // One mark may follow: an access list "+", extended attributes "@", a
    // security context ".", or the "*" some servers put there.
    if (length == 10 && f.size() > 10 &&
        (f[10] == '+' || f[10] == '@' || f[10] == '.' || f[10] == '*'))
        length = 11;
    const QByteArrayView rest = f.sliced(length);
    if (!rest.isEmpty() && !AllDigits(rest))
        return 0; // "-rw-r--r--xyz" is no permission field
    return length;
}

std::optional<RemoteEntry> ParseUnix(QByteArrayView line, const Options &options,
                                     LineCaches &caches)
{
    qsizetype start = 0;
    // A line of a STAT answer still carries the reply code and its dash
    // ("213-drwxr-xr-x ..."), or a blank after the code.
    if (line.size() > 4 && AllDigits(line.first(3)) && (line[3] == '-' || line[3] == ' '))
        start = 4;
    while (start < line.size() && (line[start] == ' ' || line[start] == '\t'))
        ++start;
    if (start == line.size())
        return std::nullopt;
    RemoteEntry e;
    bool device = false;
    switch (line[start]) {
    case '-':
    case 'a': // Plan 9: append-only file
        e.Kind = RemoteKind::file;
        break;
    case 'd':
        e.Kind = RemoteKind::folder;
        break;
    case 'l':
        e.Kind = RemoteKind::link;
        break;
    case 'c':
    case 'b':
        e.Kind = RemoteKind::file;
        device = true;
        break;
    default:
        return std::nullopt; // "total", pipes, sockets
    }

    Field fields[MaxFields];
    const int count = SplitFields(line, start, fields, MaxFields);
    if (count < 4)
        return std::nullopt;
    // The permissions ("drwxr-xr-x", "-rw-r--r--+", Plan 9's "--rw-rw-r--"),
    // or NetWare's type letter before its rights in brackets: a word that
    // merely starts with a type letter ("dave 1024 ...") is no UNIX line.
    const QByteArrayView first = Slice(line, fields[0]);
    const QByteArrayView second = Slice(line, fields[1]);
    const bool netWare =
        first.size() == 1 && second.size() >= 2 && second.front() == '[' && second.back() == ']';
    const qsizetype permissions = netWare ? 0 : PermissionsLength(first);
    if (!netWare && permissions == 0)
        return std::nullopt;
    // A wide link count runs into the permissions ("drwxr-xr-x123") or into
    // the owner ("12anna").
    const bool countInFirst = permissions > 0 && permissions < first.size();
    qsizetype countInOwner = 0;
    if (!netWare && !countInFirst && second.front() >= '0' && second.front() <= '9') {
        while (countInOwner < second.size() && second[countInOwner] >= '0' &&
               second[countInOwner] <= '9')
            ++countInOwner;
        const char after = countInOwner < second.size() ? second[countInOwner] : '0';
        if (!IsAsciiLetter(after) && after != '_' && uchar(after) < 0x80)
            countInOwner = 0;
    }

    // The date, found by its shape; the size stands before it, the name after.
    ListingDate::Match date;
    int at = -1;
    SizeSpot spot;
    using ListingDate::Shapes;
    for (const Shapes shapes : {Shapes::strong, Shapes::numeric, Shapes::bare}) {
        for (int i = 2; i + 1 < count && at < 0; ++i) {
            if (!ListingDate::MatchAt(line, fields, count, i, shapes, date))
                continue;
            if (i + date.count >= count)
                continue; // no name after it
            if (!readSizeBefore(line, fields, i, device, &spot))
                continue;
            ListingDate::DropDoubtfulYear(date, options.today);
            at = i;
        }
        if (at >= 0)
            break;
    }
    const bool dated = at >= 0;
    if (!dated && (device || netWare || !readSizeWithoutDate(line, fields, count, &spot)))
        return std::nullopt;
    const qint64 size = spot.bytes;
    const qsizetype glued = spot.glued;

    // NetWare: "d [RWCEAFMS] owner 512 Jan 16 18:53    login", the name in a
    // column of its own.
    const Field &lastDate = dated ? fields[at + date.count - 1] : fields[spot.first];
    QByteArrayView name = line.sliced(qMin(lastDate.end + 1, line.size()));
    // Without a date the blanks after the size may hold an empty date
    // column; the name starts at its first non-blank byte.
    if (netWare || !dated) {
        while (!name.isEmpty() && name.front() == ' ')
            name = name.sliced(1);
    }
    if (e.Kind == RemoteKind::link) {
        const qsizetype arrow = name.indexOf(QByteArrayView(" -> "));
        if (arrow >= 0) {
            e.LinkTarget = decode(trimmed(name.sliced(arrow + 4)));
            name = name.first(arrow);
        } else if (name.startsWith(QByteArrayView("-> "))) {
            return std::nullopt; // a link without a name
        }
    }
    if (isBlankName(name) || name == QByteArrayView("."))
        return std::nullopt;

    // Owner and group: the fields between the link count and the size.
    const QByteArrayView attributes =
        netWare ? line.sliced(fields[0].begin, fields[1].end - fields[0].begin)
                : first.first(permissions);
    int ownerFrom = 1;
    qsizetype ownerSkip = 0; // a link count glued to the front of the owner
    if (netWare) {
        ownerFrom = 2;
    } else if (second == QByteArrayView("folder")) {
        ownerFrom = count; // Macintosh servers list no owner and no group
    } else if (attributes.size() == 11 && second.size() == 1 && IsAsciiLetter(second[0]) &&
               AllDigits(Slice(line, fields[2]))) {
        ownerFrom = 3; // Plan 9: device type and number
    } else if (countInFirst) {
        ownerFrom = 1;
    } else if (countInOwner > 0 && spot.first > 1) {
        ownerSkip = countInOwner;
    } else if (isCount(second) && spot.first > 1) {
        ownerFrom = 2; // the link count
    }
    const int sizeField = spot.first;
    int lastIdentity = glued ? sizeField : sizeField - 1;
    // A second number before the size ("user group 18446744073709551615
    // 18446744073709551615") belongs to neither owner nor group.
    while (!glued && lastIdentity >= ownerFrom + 2 && isCount(Slice(line, fields[lastIdentity])))
        --lastIdentity;
    const qsizetype identityEnd = glued && lastIdentity == sizeField
                                      ? fields[sizeField].begin + glued
                                      : fields[qMax(lastIdentity, 0)].end;
    if (ownerFrom <= lastIdentity) {
        const Field &ownerField = fields[ownerFrom];
        const qsizetype ownerBegin = ownerField.begin + ownerSkip;
        const qsizetype ownerEnd = ownerFrom == lastIdentity ? identityEnd : ownerField.end;
        const QByteArrayView owner = line.sliced(ownerBegin, ownerEnd - ownerBegin);
        e.Owner = caches.owner.get(owner, [&] { return decode(owner); });
        if (ownerFrom < lastIdentity) {
            const qsizetype groupBegin = fields[ownerFrom + 1].begin;
            const QByteArrayView group = line.sliced(groupBegin, identityEnd - groupBegin);
            e.Group = caches.group.get(group, [&] { return decode(group); });
        }
    }

    e.RawName = name.toByteArray();
    e.Name = decode(name, &e.NameIsUtf8);
    SizeTexts sizeTexts;
    if (size >= 0) {
        sizeTexts = TextsOfSize(size);
        e.RawSize = sizeTexts.raw;
    }
    if (e.isParent()) {
        if (e.Kind != RemoteKind::file)
            e.Icon = RemoteIcon::Parent;
    } else {
        e.SizeText = std::move(sizeTexts.shown);
        if (dated) {
            const Field &firstDate = fields[at];
            const QByteArrayView span =
                line.sliced(firstDate.begin, lastDate.end - firstDate.begin);
            caches.setTime(e, span,
                           [&] { return ListingDate::Resolve(date.parts, options.today); });
        }
        e.Attributes = caches.attributes.get(attributes, [&] { return latin(attributes); });
        if (e.Kind != RemoteKind::file)
            e.Icon = RemoteIcon::Folder;
    }
    setFileIcon(e, options, false);
    return e;
}

} // namespace ListingParser::ListingSupport
