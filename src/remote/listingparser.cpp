#include "remote/listingparser.h"

#include "remote/listingdate.h"
#include "remote/listingsupport.h"
#include "remote/texthelpers.h"

#include <cstring>

namespace ListingParser {

using namespace ListingSupport;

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

// The type letter and nine permission letters, perhaps more after them.
bool isPermissions(QByteArrayView f)
{
    if (f.size() < 10)
        return false;
    for (qsizetype i = 1; i < 10; ++i) {
        switch (f[i]) {
        case 'r':
        case 'w':
        case 'x':
        case 's':
        case 'S':
        case 't':
        case 'T':
        case 'l':
        case 'L':
        case '-':
        case '?':
            break;
        default:
            return false;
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

} // namespace

namespace ListingSupport {

void SetSize(RemoteEntry &e, qint64 size)
{
    if (size < 0)
        return;
    e.RawSize = QString::number(size);
    e.SizeText = SizeToText(size, false);
}

} // namespace ListingSupport

QList<QByteArrayView> SplitLines(QByteArrayView data)
{
    QList<QByteArrayView> lines;
    const qsizetype n = data.size();
    if (n == 0)
        return lines;
    lines.reserve(n / 48 + 1);
    const char *p = data.data();
    const void *firstLf = std::memchr(p, '\n', size_t(n));
    if (!firstLf) {
        // No LF at all: old Macintosh line ends, unless the only CR ends the
        // one line (a name's own CR is then kept).
        const void *cr = std::memchr(p, '\r', size_t(n));
        if (!cr || static_cast<const char *>(cr) == p + n - 1) {
            lines.append(data);
            return lines;
        }
        qsizetype start = 0;
        for (qsizetype i = 0; i < n; ++i) {
            if (p[i] == '\r') {
                lines.append(data.sliced(start, i - start));
                start = i + 1;
            }
        }
        if (start < n)
            lines.append(data.sliced(start));
        return lines;
    }
    bool crlf = true;
    for (const char *lf = static_cast<const char *>(firstLf); lf;) {
        if (lf == p || lf[-1] != '\r') {
            crlf = false;
            break;
        }
        const qsizetype at = lf - p + 1;
        lf =
            at < n ? static_cast<const char *>(std::memchr(lf + 1, '\n', size_t(n - at))) : nullptr;
    }
    qsizetype start = 0;
    while (start < n) {
        const void *lf = std::memchr(p + start, '\n', size_t(n - start));
        if (!lf) {
            lines.append(data.sliced(start));
            break;
        }
        const qsizetype end = static_cast<const char *>(lf) - p;
        const qsizetype cut = crlf ? end - 1 : end;
        lines.append(data.sliced(start, cut - start));
        start = end + 1;
    }
    return lines;
}

bool DetectWindowsListing(const QList<QByteArrayView> &lines)
{
    for (const QByteArrayView line : lines) {
        if (line.isEmpty())
            continue;
        if (line[0] < '0' || line[0] > '9')
            return false;
    }
    return true;
}

namespace {

std::optional<RemoteEntry> parseUnix(QByteArrayView line, const Options &options,
                                     LineCaches &caches)
{
    qsizetype start = 0;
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
    const QByteArrayView second = Slice(line, fields[1]);
    const bool netWare = fields[0].end - fields[0].begin == 1 && second.size() >= 2 &&
                         second.front() == '[' && second.back() == ']';
    if (!netWare && !isPermissions(Slice(line, fields[0])))
        return std::nullopt;

    // The date, found by its shape; the size stands before it, the name after.
    ListingDate::Match date;
    int at = -1;
    SizeSpot spot;
    for (const bool numericOnly : {false, true}) {
        for (int i = 2; i + 1 < count && at < 0; ++i) {
            if (!ListingDate::MatchAt(line, fields, count, i, numericOnly, date))
                continue;
            if (i + date.count >= count)
                continue; // no name after it
            if (!readSizeBefore(line, fields, i, device, &spot))
                continue;
            at = i;
        }
        if (at >= 0)
            break;
    }
    if (at < 0)
        return std::nullopt;
    const qint64 size = spot.bytes;
    const qsizetype glued = spot.glued;

    // NetWare: "d [RWCEAFMS] owner 512 Jan 16 18:53    login", the name in a
    // column of its own.
    const Field &lastDate = fields[at + date.count - 1];
    QByteArrayView name = line.sliced(qMin(lastDate.end + 1, line.size()));
    if (netWare) {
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
                : Slice(line, fields[0]);
    int ownerFrom = 1;
    if (netWare) {
        ownerFrom = 2;
    } else if (second == QByteArrayView("folder")) {
        ownerFrom = at; // Macintosh servers list no owner and no group
    } else if (attributes.size() == 11 && second.size() == 1 && IsAsciiLetter(second[0]) &&
               AllDigits(Slice(line, fields[2]))) {
        ownerFrom = 3; // Plan 9: device type and number
    } else if (AllDigits(second) && spot.first > 1) {
        ownerFrom = 2; // the link count
    }
    const int sizeField = spot.first;
    const qsizetype identityEnd =
        glued ? fields[sizeField].begin + glued : fields[qMax(sizeField - 1, 0)].end;
    const int lastIdentity = glued ? sizeField : sizeField - 1;
    if (ownerFrom <= lastIdentity) {
        const Field &ownerField = fields[ownerFrom];
        const qsizetype ownerEnd = ownerFrom == sizeField ? identityEnd : ownerField.end;
        const QByteArrayView owner = line.sliced(ownerField.begin, ownerEnd - ownerField.begin);
        e.Owner = caches.owner.get(owner, [&] { return decode(owner); });
        if (ownerFrom < lastIdentity) {
            const qsizetype groupBegin = fields[ownerFrom + 1].begin;
            const QByteArrayView group = line.sliced(groupBegin, identityEnd - groupBegin);
            e.Group = caches.group.get(group, [&] { return decode(group); });
        }
    }

    e.RawName = name.toByteArray();
    e.Name = decode(name, &e.NameIsUtf8);
    if (size >= 0)
        e.RawSize = QString::number(size);
    if (e.isParent()) {
        if (e.Kind != RemoteKind::file)
            e.Icon = RemoteIcon::Parent;
    } else {
        e.SizeText = size >= 0 ? SizeToText(size, false) : QString();
        const Field &firstDate = fields[at];
        const QByteArrayView span = line.sliced(firstDate.begin, lastDate.end - firstDate.begin);
        caches.setTime(e, span, [&] { return ListingDate::Resolve(date.parts, options.today); });
        e.Attributes = caches.attributes.get(attributes, [&] { return latin(attributes); });
        if (e.Kind != RemoteKind::file)
            e.Icon = RemoteIcon::Folder;
    }
    setFileIcon(e, options, false);
    return e;
}

Options normalised(const Options &options)
{
    Options opts = options;
    if (!opts.today.isValid())
        opts.today = QDate::currentDate();
    for (QString &ext : opts.binaryExtensions)
        ext = ext.toLower();
    return opts;
}

} // namespace

std::optional<RemoteEntry> ParseUnixLine(QByteArrayView line, const Options &options)
{
    LineCaches caches;
    return parseUnix(line, normalised(options), caches);
}

std::optional<RemoteEntry> ParseWindowsLine(QByteArrayView line, const Options &options)
{
    LineCaches caches;
    return ParseWindows(line, normalised(options), caches);
}

std::optional<RemoteEntry> ParseMlsdLine(QByteArrayView line, const Options &options)
{
    LineCaches caches;
    return ParseFacts(line, normalised(options), caches);
}

namespace {

// A line that is neither UNIX nor Windows as the listing's lines decided:
// each other format takes only lines of its own shape.
std::optional<RemoteEntry> parseOther(QByteArrayView line, const Options &options,
                                      LineCaches &caches, bool windowsTried, bool *unixLine)
{
    if (line.front() == '+')
        return ParseEplf(line, options, caches);
    // "ls -i" and "ls -s" put the inode or the blocks before the permissions.
    Field lead[2];
    if (SplitFields(line, 0, lead, 2) == 2 && AllDigits(Slice(line, lead[0])) &&
        isPermissions(Slice(line, lead[1]))) {
        if (std::optional<RemoteEntry> e = parseUnix(line.sliced(lead[1].begin), options, caches)) {
            *unixLine = true;
            return e;
        }
    }
    std::optional<RemoteEntry> e = ParseVms(line, options, caches);
    if (!e)
        e = ParseOs2(line, options, caches);
    if (!e)
        e = ParseOs400(line, options, caches);
    if (!e)
        e = ParseVxWorks(line, options, caches);
    if (!e)
        e = ParseCms(line, options, caches);
    if (!e && !windowsTried)
        e = ParseWindows(line, options, caches);
    return e;
}

enum class Format { lsLong, windows, facts, mvsDatasets, mvsMembers, jes };

} // namespace

Result Parse(QByteArrayView data, const Options &options)
{
    const Options opts = normalised(options);
    LineCaches caches;
    Result result;
    const QList<QByteArrayView> lines = SplitLines(data);
    Format format = Format::lsLong;
    for (const QByteArrayView line : lines) {
        if (line.isEmpty())
            continue;
        result.machineListing = IsMlsdLine(line);
        if (result.machineListing)
            format = Format::facts;
        else if (IsMvsDatasetHeader(line))
            format = Format::mvsDatasets;
        else if (IsMvsMemberHeader(line))
            format = Format::mvsMembers;
        else if (IsJesHeader(line))
            format = Format::jes;
        break;
    }
    if (format == Format::lsLong && DetectWindowsListing(lines)) {
        format = Format::windows;
        result.serverIsWindows = true;
    }
    result.entries.reserve(lines.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QByteArrayView line = lines.at(i);
        // Servers that end lines with LF CR leave the CR at the start of the
        // next line, where no format has anything of its own.
        while (!line.isEmpty() && line.front() == '\r')
            line = line.sliced(1);
        if (line.isEmpty())
            continue;
        std::optional<RemoteEntry> entry;
        switch (format) {
        case Format::facts:
            entry = ParseFacts(line, opts, caches);
            break;
        case Format::mvsDatasets:
            entry = ParseMvsDataset(line, opts, caches);
            break;
        case Format::mvsMembers:
            entry = ParseMvsMember(line, opts, caches);
            break;
        case Format::jes:
            entry = ParseJes(line, opts, caches);
            break;
        case Format::windows:
        case Format::lsLong:
            entry = format == Format::windows ? ParseWindows(line, opts, caches)
                                              : parseUnix(line, opts, caches);
            // Only a UNIX line named ".." stands for the parent entry.
            bool unixLine = entry && format == Format::lsLong;
            if (!entry)
                entry = parseOther(line, opts, caches, format == Format::windows, &unixLine);
            if (!entry && i + 1 < lines.size() && IsVmsNameOnly(line)) {
                // A long VMS name on a line of its own, the entry's columns
                // on the next.
                const QByteArray joined = line.toByteArray() + ' ' + lines.at(i + 1).toByteArray();
                entry = ParseVms(joined, opts, caches);
                if (entry)
                    ++i;
            }
            if (entry && unixLine && entry->isParent())
                result.listedParent = true;
            break;
        }
        if (entry)
            result.entries.append(std::move(*entry));
    }
    return result;
}

RemoteEntry ParentEntry()
{
    RemoteEntry e;
    e.Name = QStringLiteral("..");
    e.RawName = QByteArrayLiteral("..");
    e.Kind = RemoteKind::folder;
    e.Icon = RemoteIcon::Parent;
    return e;
}

} // namespace ListingParser

QString RemoteKindText(RemoteKind kind)
{
    switch (kind) {
    case RemoteKind::folder:
        return QStringLiteral("folder");
    case RemoteKind::link:
        return QStringLiteral("link");
    case RemoteKind::file:
        break;
    }
    return QStringLiteral("file");
}
