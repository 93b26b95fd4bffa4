#include "remote/listingparser.h"

#include "remote/listingdate.h"
#include "remote/listingsupport.h"
#include "remote/texthelpers.h"

#include <cstring>

namespace ListingParser {

using ListingDate::Field;
using namespace ListingSupport;

namespace {

constexpr int MaxFields = 48;

// The blank-separated fields of line from position from on, at most max.
int splitFields(QByteArrayView line, qsizetype from, Field *fields, int max)
{
    int count = 0;
    qsizetype i = from;
    const qsizetype n = line.size();
    while (count < max) {
        while (i < n && line[i] == ' ')
            ++i;
        if (i == n)
            break;
        const qsizetype begin = i;
        while (i < n && line[i] != ' ')
            ++i;
        fields[count++] = {begin, i};
    }
    return count;
}

QByteArrayView slice(QByteArrayView line, const Field &f)
{
    return line.sliced(f.begin, f.end - f.begin);
}

bool isAsciiLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool allDigits(QByteArrayView v)
{
    if (v.isEmpty())
        return false;
    for (const char c : v) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

// A size field: "1234", "9,730", "1.234.567", "33.5k", "9.0M", "2G", "1.5 KB"
// written together. *glued is the length of a group name glued in front of
// the digits ("users1234"), 0 when there is none.
bool readSize(QByteArrayView f, qint64 *bytes, qsizetype *glued)
{
    *glued = 0;
    if (f.isEmpty())
        return false;
    if (allDigits(f)) {
        if (f.size() > 18)
            return false;
        qint64 n = 0;
        for (const char c : f)
            n = n * 10 + (c - '0');
        *bytes = n;
        return true;
    }
    const char first = f[0];
    if (first < '0' || first > '9') {
        // A group glued to the size: letters first, then digits only.
        qsizetype d = f.size();
        while (d > 0 && f[d - 1] >= '0' && f[d - 1] <= '9')
            --d;
        if (d == f.size() || d == 0 || f.size() - d > 18)
            return false;
        qint64 n = 0;
        for (const char c : f.sliced(d))
            n = n * 10 + (c - '0');
        *bytes = n;
        *glued = d;
        return true;
    }
    // Thousands separators: groups of exactly three digits after the first.
    for (const char sep : {',', '.', '\''}) {
        if (f.indexOf(sep) < 0)
            continue;
        qint64 n = 0;
        qsizetype digitsInGroup = 0;
        bool ok = true;
        bool firstGroup = true;
        for (const char c : f) {
            if (c == sep) {
                ok = digitsInGroup > 0 && (firstGroup ? digitsInGroup <= 3 : digitsInGroup == 3);
                firstGroup = false;
                digitsInGroup = 0;
            } else if (c >= '0' && c <= '9') {
                n = n * 10 + (c - '0');
                ++digitsInGroup;
            } else {
                ok = false;
            }
            if (!ok || n > (Q_INT64_C(1) << 60))
                break;
        }
        if (ok && !firstGroup && digitsInGroup == 3) {
            *bytes = n;
            return true;
        }
    }
    // A number with a unit: k, M, G, T (powers of 1024), an optional "B".
    qsizetype end = f.size();
    if (f[end - 1] == 'B' || f[end - 1] == 'b')
        --end;
    if (end < 2)
        return false;
    int power = 0;
    switch (f[end - 1]) {
    case 'k':
    case 'K':
        power = 1;
        break;
    case 'm':
    case 'M':
        power = 2;
        break;
    case 'g':
    case 'G':
        power = 3;
        break;
    case 't':
    case 'T':
        power = 4;
        break;
    default:
        return false;
    }
    const QByteArrayView number = f.first(end - 1);
    double value = 0;
    double scale = 0;
    for (const char c : number) {
        if (c == '.' || c == ',') {
            if (scale != 0)
                return false;
            scale = 1;
        } else if (c >= '0' && c <= '9') {
            value = value * 10 + (c - '0');
            if (scale != 0)
                scale *= 10;
        } else {
            return false;
        }
    }
    if (scale != 0)
        value /= scale;
    for (int p = 0; p < power; ++p)
        value *= 1024;
    if (value > 9.2e18)
        return false;
    *bytes = qint64(value + 0.5);
    return true;
}

// Major and minor numbers of a device ("1, 3", "1,3") stand where the size
// would: *before is 1 when the major number is a field of its own.
bool readDeviceNumbers(QByteArrayView line, const Field *fields, int i, int *before)
{
    const QByteArrayView f = slice(line, fields[i]);
    const qsizetype comma = f.indexOf(',');
    if (comma > 0) {
        *before = 0;
        return allDigits(f.first(comma)) && allDigits(f.sliced(comma + 1));
    }
    if (!allDigits(f) || i < 2)
        return false;
    const QByteArrayView major = slice(line, fields[i - 1]);
    *before = 1;
    return major.size() >= 2 && major.back() == ',' && allDigits(major.first(major.size() - 1));
}

} // namespace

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
    while (start < line.size() && line[start] == ' ')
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
    const int count = splitFields(line, start, fields, MaxFields);
    if (count < 4)
        return std::nullopt;

    // The date, found by its shape; the size stands before it, the name after.
    ListingDate::Match date;
    int at = -1;
    qint64 size = -1;
    qsizetype glued = 0;
    int deviceFields = 0;
    for (const bool numericOnly : {false, true}) {
        for (int i = 2; i + 1 < count && at < 0; ++i) {
            if (!ListingDate::MatchAt(line, fields, count, i, numericOnly, date))
                continue;
            if (i + date.count >= count)
                continue; // no name after it
            if (device) {
                if (!readDeviceNumbers(line, fields, i - 1, &deviceFields))
                    continue;
            } else if (!readSize(slice(line, fields[i - 1]), &size, &glued)) {
                continue;
            }
            at = i;
        }
        if (at >= 0)
            break;
    }
    if (at < 0)
        return std::nullopt;

    const Field &lastDate = fields[at + date.count - 1];
    QByteArrayView name = line.sliced(qMin(lastDate.end + 1, line.size()));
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
    const QByteArrayView attributes = slice(line, fields[0]);
    int ownerFrom = 1;
    const QByteArrayView second = slice(line, fields[1]);
    if (second == QByteArrayView("folder")) {
        ownerFrom = at; // Macintosh servers list no owner and no group
    } else if (attributes.size() == 11 && second.size() == 1 && isAsciiLetter(second[0]) &&
               allDigits(slice(line, fields[2]))) {
        ownerFrom = 3; // Plan 9: device type and number
    } else if (allDigits(second) && at - 1 > 1) {
        ownerFrom = 2; // the link count
    }
    const int sizeField = at - 1 - deviceFields;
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
    if (!device)
        e.RawSize = QString::number(size);
    if (e.isParent()) {
        if (e.Kind != RemoteKind::file)
            e.Icon = RemoteIcon::Parent;
    } else {
        e.SizeText = device ? QString() : SizeToText(size, false);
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

// "01-15-03", "01-15-2003", "2003-01-15" (also with "/" or ".").
bool readWindowsDate(QByteArrayView f, QDate *date)
{
    int n[3] = {0, 0, 0};
    qsizetype len[3] = {0, 0, 0};
    int part = 0;
    char sep = 0;
    for (const char c : f) {
        if (c >= '0' && c <= '9') {
            if (++len[part] > 4)
                return false;
            n[part] = n[part] * 10 + (c - '0');
        } else if ((c == '-' || c == '/' || c == '.') && part < 2 && len[part] > 0 &&
                   (!sep || sep == c)) {
            sep = c;
            ++part;
        } else {
            return false;
        }
    }
    if (part != 2 || len[2] == 0)
        return false;
    int year = 0;
    int month = 0;
    int day = 0;
    if (len[0] == 4 && len[1] <= 2 && len[2] <= 2) {
        year = n[0];
        month = n[1];
        day = n[2];
    } else if (len[0] <= 2 && len[1] <= 2 && (len[2] == 2 || len[2] == 4)) {
        month = n[0];
        day = n[1];
        year = len[2] == 4 ? n[2] : (n[2] < 70 ? 2000 + n[2] : 1900 + n[2]);
    } else {
        return false;
    }
    *date = QDate(year, month, day);
    return date->isValid();
}

// "10:30AM", "10:30PM", "22:30", "10:30:15"; ampm is a separate "AM"/"PM".
bool readWindowsTime(QByteArrayView f, QByteArrayView ampm, QTime *time)
{
    int suffix = 0; // 1 AM, 2 PM
    auto readSuffix = [&suffix](QByteArrayView s) {
        if (s.size() != 2 || (s[1] != 'M' && s[1] != 'm'))
            return false;
        if (s[0] == 'A' || s[0] == 'a')
            suffix = 1;
        else if (s[0] == 'P' || s[0] == 'p')
            suffix = 2;
        return suffix != 0;
    };
    if (f.size() > 2 && !(f.back() >= '0' && f.back() <= '9')) {
        if (!readSuffix(f.last(2)))
            return false;
        f.chop(2);
    } else if (!ampm.isEmpty() && !readSuffix(ampm)) {
        return false;
    }
    int n[3] = {0, 0, 0};
    qsizetype len[3] = {0, 0, 0};
    int part = 0;
    for (const char c : f) {
        if (c >= '0' && c <= '9') {
            if (++len[part] > 2)
                return false;
            n[part] = n[part] * 10 + (c - '0');
        } else if (c == ':' && part < 2 && len[part] > 0) {
            ++part;
        } else {
            return false;
        }
    }
    if (part == 0 || len[part] != 2 || (part == 2 && len[1] != 2))
        return false;
    int hour = n[0];
    if (suffix) {
        if (hour < 1 || hour > 12)
            return false;
        hour = hour % 12 + (suffix == 2 ? 12 : 0);
    }
    *time = QTime(hour, n[1], part == 2 ? n[2] : 0);
    return time->isValid();
}

std::optional<RemoteEntry> parseWindows(QByteArrayView line, const Options &options,
                                        LineCaches &caches)
{
    Field fields[5];
    const int count = splitFields(line, 0, fields, 5);
    if (count < 4)
        return std::nullopt;
    int sizeAt = 2;
    QByteArrayView ampm;
    const QByteArrayView third = slice(line, fields[2]);
    if (third.size() == 2 && (third[1] == 'M' || third[1] == 'm') && count >= 5) {
        ampm = third;
        sizeAt = 3;
    }
    QDate date;
    QTime time;
    if (!readWindowsDate(slice(line, fields[0]), &date) ||
        !readWindowsTime(slice(line, fields[1]), ampm, &time))
        return std::nullopt;
    const QByteArrayView sizeField = slice(line, fields[sizeAt]);
    const bool dirField = sizeField == QByteArrayView("<DIR>");
    qint64 size = 0;
    qsizetype glued = 0;
    if (!dirField && (!readSize(sizeField, &size, &glued) || glued ||
                      !(sizeField.back() >= '0' && sizeField.back() <= '9')))
        return std::nullopt;
    const QByteArrayView name = line.sliced(fields[sizeAt + 1].begin);
    if (isBlankName(name))
        return std::nullopt;

    RemoteEntry e;
    e.RawName = name.toByteArray();
    e.Name = decode(name, &e.NameIsUtf8);
    e.RawSize = QString::number(size);
    e.SizeText = SizeToText(size, false);
    const qsizetype timeEnd = ampm.isEmpty() ? fields[1].end : fields[2].end;
    const QByteArrayView dateSpan = line.sliced(fields[0].begin, timeEnd - fields[0].begin);
    e.Modified = caches.modified.get(dateSpan, [&]() -> QString {
        return latin(slice(line, fields[0])) + QLatin1Char(' ') +
               latin(line.sliced(fields[1].begin, timeEnd - fields[1].begin));
    });
    e.Time = QDateTime(date, time, Qt::UTC);
    e.Kind = line.indexOf(QByteArrayView("<DIR>")) >= 0 ? RemoteKind::folder : RemoteKind::file;
    if (e.Kind == RemoteKind::folder)
        e.Icon = e.isParent() ? RemoteIcon::Parent : RemoteIcon::Folder;
    else
        setFileIcon(e, options, true);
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
    return parseWindows(line, normalised(options), caches);
}

std::optional<RemoteEntry> ParseMlsdLine(QByteArrayView line, const Options &options)
{
    LineCaches caches;
    return ParseFacts(line, normalised(options), caches);
}

Result Parse(QByteArrayView data, const Options &options)
{
    const Options opts = normalised(options);
    LineCaches caches;
    Result result;
    const QList<QByteArrayView> lines = SplitLines(data);
    for (const QByteArrayView line : lines) {
        if (!line.isEmpty()) {
            result.machineListing = IsMlsdLine(line);
            break;
        }
    }
    result.serverIsWindows = !result.machineListing && DetectWindowsListing(lines);
    result.entries.reserve(lines.size());
    for (const QByteArrayView line : lines) {
        std::optional<RemoteEntry> entry = result.machineListing ? ParseFacts(line, opts, caches)
                                           : result.serverIsWindows
                                               ? parseWindows(line, opts, caches)
                                               : parseUnix(line, opts, caches);
        if (!entry)
            continue;
        if (!result.serverIsWindows && !result.machineListing && entry->isParent())
            result.listedParent = true;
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
