// Listing lines of systems other than UNIX and Windows: VMS, OS/2, OS/400,
// VxWorks, z/VM, and the data sets, members and jobs of MVS. Each reader takes
// only lines of its own unmistakable shape, so that it never claims a line
// of another format.

#include "ftp/listingsupport.h"

#include <utility>

namespace ListingParser::ListingSupport {

namespace {

bool readBigNumber(QByteArrayView v, qint64 *out)
{
    if (v.isEmpty() || v.size() > 18 || !AllDigits(v))
        return false;
    qint64 n = 0;
    for (const char c : v)
        n = n * 10 + (c - '0');
    *out = n;
    return true;
}

// "16:44", "03:33:12", "03:33:12.55": hours, minutes and seconds.
bool readClock(QByteArrayView f, ListingDate::Parts *p)
{
    qsizetype a = f.indexOf(':');
    if (a < 1 || a > 2)
        return false;
    int h = 0;
    int m = 0;
    int s = 0;
    if (!ListingDate::ReadDigits(f.first(a), 2, &h) || f.size() < a + 3 ||
        !ListingDate::ReadDigits(f.sliced(a + 1, 2), 2, &m))
        return false;
    QByteArrayView rest = f.sliced(a + 3);
    if (!rest.isEmpty()) {
        if (rest.size() < 3 || rest[0] != ':' || !ListingDate::ReadDigits(rest.sliced(1, 2), 2, &s))
            return false;
        rest = rest.sliced(3);
        if (!rest.isEmpty() && (rest[0] != '.' || !AllDigits(rest.sliced(1))))
            return false;
    }
    if (h > 24 || m > 59 || s > 60 || (h == 24 && (m || s)))
        return false;
    p->hour = h;
    p->minute = m;
    p->second = qMin(s, 59);
    return true;
}

// Three numbers joined by one separator: "05-12-97", "04-23-103", "02/23/00",
// "2003/05/21", "23.02.00". Month first unless the year leads, dots
// separate them, or the first of slash-separated numbers cannot be a month.
bool readNumericDate(QByteArrayView f, ListingDate::Parts *p)
{
    char sep = 0;
    QByteArrayView parts[3];
    int values[3] = {};
    if (!ListingDate::SplitNumbers(f, &sep, parts, values))
        return false;
    const QByteArrayView a = parts[0];
    const QByteArrayView c = parts[2];
    const auto [x, y, z] = values;
    int year = 0;
    int month = 0;
    int day = 0;
    if (a.size() == 4) {
        year = x;
        month = y;
        day = z;
    } else {
        if (a.size() > 2 || c.size() < 2)
            return false;
        month = x;
        day = y;
        if (sep == '.' || (sep == '/' && month > 12))
            std::swap(month, day);
        year = c.size() == 4 ? z : c.size() == 3 ? 1900 + z : (z < 70 ? 2000 + z : 1900 + z);
    }
    if (month < 1 || month > 12 || day < 1 || day > 31 || year < 1000)
        return false;
    p->year = year;
    p->month = month;
    p->day = day;
    return true;
}

// "29-JAN-1996", "8-Sep-96": the date of VMS listings.
bool readVmsDate(QByteArrayView f, ListingDate::Parts *p)
{
    const qsizetype a = f.indexOf('-');
    const qsizetype b = a < 0 ? -1 : f.indexOf('-', a + 1);
    if (a < 1 || b < 0)
        return false;
    int day = 0;
    int year = 0;
    const QByteArrayView y = f.sliced(b + 1);
    if (!ListingDate::ReadDigits(f.first(a), 2, &day) || !ListingDate::ReadDigits(y, 4, &year) ||
        (y.size() != 2 && y.size() != 4))
        return false;
    const int month = ListingDate::MonthFromName(f.sliced(a + 1, b - a - 1));
    if (!month || day < 1 || day > 31)
        return false;
    p->year = y.size() == 2 ? (year < 70 ? 2000 + year : 1900 + year) : year;
    p->month = month;
    p->day = day;
    return true;
}

// The ";version" at the end of a VMS file name; -1 when there is none.
qsizetype vmsVersionAt(QByteArrayView name)
{
    const qsizetype semi = name.lastIndexOf(';');
    if (semi < 1 || semi + 1 >= name.size() || !AllDigits(name.sliced(semi + 1)))
        return -1;
    return semi;
}

bool endsWithNoCase(QByteArrayView v, const char *upper)
{
    const QByteArrayView u(upper);
    if (v.size() < u.size())
        return false;
    const QByteArrayView tail = v.last(u.size());
    for (qsizetype i = 0; i < u.size(); ++i) {
        char c = tail[i];
        if (c >= 'a' && c <= 'z')
            c = char(c - 32);
        if (c != u[i])
            return false;
    }
    return true;
}

// A name of a system whose names hold no blanks nor control characters.
bool isPlainWord(QByteArrayView name)
{
    if (name.isEmpty())
        return false;
    for (const char c : name) {
        if (uchar(c) <= ' ' || c == '\x7f')
            return false;
    }
    return true;
}

void setName(RemoteEntry &e, QByteArrayView listed, QByteArrayView shown)
{
    e.RawName = listed.toByteArray();
    e.Name = decode(shown, &e.NameIsUtf8);
}

void finish(RemoteEntry &e, const Options &options)
{
    e.Icon = e.Kind == RemoteKind::folder ? RemoteIcon::Folder : RemoteIcon::File;
    setFileIcon(e, options, false);
}

} // namespace

bool IsVmsNameOnly(QByteArrayView line)
{
    const QByteArrayView t = trimmed(line);
    if (t.isEmpty() || t.size() != line.size() || t.indexOf(' ') >= 0)
        return false;
    return vmsVersionAt(t) > 0;
}

// "CII-MANUAL.TEX;1  213/216  29-JAN-1996 03:33:12  [ANONYMOU,ANONYMOUS]  (RWED,RWED,,)".
// The size is in blocks of 512 bytes; folders are "NAME.DIR;1". The name is
// shown without its version and a folder without ".DIR"; commands name the
// entry as listed.
std::optional<RemoteEntry> ParseVms(QByteArrayView line, const Options &options, LineCaches &caches)
{
    Field fields[8];
    const int count = SplitFields(line, 0, fields, 8);
    if (count < 3 || fields[0].begin != 0)
        return std::nullopt;
    const QByteArrayView listed = Slice(line, fields[0]);
    const qsizetype version = vmsVersionAt(listed);
    if (version < 1)
        return std::nullopt;
    // The size: "12" or "12/16" blocks.
    const QByteArrayView sizeField = Slice(line, fields[1]);
    const qsizetype slash = sizeField.indexOf('/');
    qint64 blocks = 0;
    qint64 allocated = 0;
    if (!readBigNumber(slash < 0 ? sizeField : sizeField.first(slash), &blocks) ||
        (slash >= 0 && !readBigNumber(sizeField.sliced(slash + 1), &allocated)))
        return std::nullopt;
    ListingDate::Parts parts;
    if (!readVmsDate(Slice(line, fields[2]), &parts))
        return std::nullopt;
    int next = 3;
    if (count > 3 && readClock(Slice(line, fields[3]), &parts))
        next = 4;
    // Whatever follows must be the owner in brackets and the protection in
    // parentheses; an error text ("%RMS-E-PRV, ...") is no entry.
    for (int i = next; i < count; ++i) {
        const char c = line[fields[i].begin];
        if (c != '[' && c != '(' && line[fields[i].end - 1] != ']' &&
            line[fields[i].end - 1] != ')')
            return std::nullopt;
    }

    RemoteEntry e;
    QByteArrayView shown = listed.first(version);
    if (endsWithNoCase(shown, ".DIR")) {
        e.Kind = RemoteKind::folder;
        shown.chop(4);
    }
    if (!isPlainWord(shown))
        return std::nullopt;
    setName(e, listed, shown);
    SetSize(e, blocks * 512);
    const Field &last = fields[next - 1];
    caches.setTime(e, line.sliced(fields[2].begin, last.end - fields[2].begin),
                   [&] { return ListingDate::Resolve(parts, options.today); });
    if (next < count) {
        const QByteArrayView owner = trimmed(line.sliced(fields[next].begin));
        const qsizetype open = owner.indexOf('[');
        const qsizetype close = owner.indexOf(']');
        if (open == 0 && close > 1) {
            const QByteArrayView ids = owner.sliced(1, close - 1);
            const qsizetype comma = ids.indexOf(',');
            const QByteArrayView group = comma < 0 ? QByteArrayView() : trimmed(ids.first(comma));
            const QByteArrayView user = comma < 0 ? ids : trimmed(ids.sliced(comma + 1));
            e.Owner = caches.owner.get(user, [&] { return decode(user); });
            e.Group = caches.group.get(group, [&] { return decode(group); });
        }
    }
    finish(e, options);
    return e;
}

// "     0           DIR   05-12-97   16:44  PSFONTS",
// " 36611      A    04-23-103   10:57  OS2 test1.file": the size, attribute
// letters, the date, the time and the name.
std::optional<RemoteEntry> ParseOs2(QByteArrayView line, const Options &options, LineCaches &caches)
{
    Field fields[8];
    const int count = SplitFields(line, 0, fields, 8);
    if (count < 4)
        return std::nullopt;
    qint64 size = 0;
    if (!readBigNumber(Slice(line, fields[0]), &size))
        return std::nullopt;
    bool folder = false;
    int i = 1;
    for (; i < count; ++i) {
        const QByteArrayView f = Slice(line, fields[i]);
        if (f == QByteArrayView("DIR")) {
            folder = true;
            continue;
        }
        bool letters = f.size() <= 5;
        for (const char c : f)
            letters = letters && (c == 'A' || c == 'R' || c == 'H' || c == 'S');
        if (!letters)
            break;
    }
    if (i + 2 >= count)
        return std::nullopt;
    ListingDate::Parts parts;
    if (!readNumericDate(Slice(line, fields[i]), &parts) ||
        !readClock(Slice(line, fields[i + 1]), &parts))
        return std::nullopt;
    // Two blanks stand between the time and the name; more are the name's.
    qsizetype nameAt = fields[i + 2].begin;
    const qsizetype timeEnd = fields[i + 1].end;
    if (nameAt > timeEnd + 2)
        nameAt = timeEnd + 2;
    const QByteArrayView name = line.sliced(nameAt);
    if (isBlankName(name) || name == QByteArrayView(".") || name == QByteArrayView(".."))
        return std::nullopt;

    RemoteEntry e;
    e.Kind = folder ? RemoteKind::folder : RemoteKind::file;
    setName(e, name, name);
    SetSize(e, size);
    caches.setTime(e, line.sliced(fields[i].begin, fields[i + 1].end - fields[i].begin),
                   [&] { return ListingDate::Resolve(parts, options.today); });
    finish(e, options);
    return e;
}

// "QSYS            77824 02/23/00 15:09:55 *DIR       QSYS/": the owner,
// the size, the date, the time, the object type and the name. Members
// ("*MEM") come without owner, size and date.
std::optional<RemoteEntry> ParseOs400(QByteArrayView line, const Options &options,
                                      LineCaches &caches)
{
    Field fields[8];
    const int count = SplitFields(line, 0, fields, 8);
    if (count < 2)
        return std::nullopt;
    int typeAt = -1;
    ListingDate::Parts parts;
    qint64 size = -1;
    if (Slice(line, fields[0]) == QByteArrayView("*MEM")) {
        typeAt = 0;
    } else if (count >= 3 && Slice(line, fields[1]) == QByteArrayView("*MEM")) {
        typeAt = 1; // a member with its owner
    } else {
        if (count < 6 || !readBigNumber(Slice(line, fields[1]), &size) ||
            !readNumericDate(Slice(line, fields[2]), &parts) ||
            !readClock(Slice(line, fields[3]), &parts))
            return std::nullopt;
        typeAt = 4;
    }
    const QByteArrayView type = Slice(line, fields[typeAt]);
    if (type.size() < 2 || type[0] != '*' || typeAt + 1 >= count)
        return std::nullopt;
    for (const char c : type.sliced(1)) {
        if (!(c >= 'A' && c <= 'Z'))
            return std::nullopt;
    }
    const QByteArrayView listed = line.sliced(fields[typeAt + 1].begin);
    QByteArrayView shown = listed;
    RemoteEntry e;
    if (type == QByteArrayView("*DIR") || type == QByteArrayView("*LIB") ||
        type == QByteArrayView("*FLR") || type == QByteArrayView("*DDIR") ||
        (shown.endsWith('/') && type != QByteArrayView("*MEM"))) {
        e.Kind = RemoteKind::folder;
    }
    while (shown.endsWith('/'))
        shown.chop(1);
    if (isBlankName(shown))
        return std::nullopt;
    setName(e, listed, shown);
    SetSize(e, size);
    if (typeAt > 0) {
        const QByteArrayView owner = Slice(line, fields[0]);
        e.Owner = caches.owner.get(owner, [&] { return decode(owner); });
    }
    if (typeAt == 4) {
        caches.setTime(e, line.sliced(fields[2].begin, fields[3].end - fields[2].begin),
                       [&] { return ListingDate::Resolve(parts, options.today); });
    }
    finish(e, options);
    return e;
}

bool IsMvsDatasetHeader(QByteArrayView line)
{
    return line.startsWith(QByteArrayView("Volume Unit"));
}

bool IsMvsMemberHeader(QByteArrayView line)
{
    const QByteArrayView t = trimmed(line);
    if (!t.startsWith(QByteArrayView("Name ")))
        return false;
    return t.indexOf(QByteArrayView(" VV.MM ")) > 0 || t.indexOf(QByteArrayView(" Size ")) > 0 ||
           t.indexOf(QByteArrayView(" TTR ")) > 0;
}

// "WYOSPT 3420   2003/05/21  1  200  FB      80  8053  PS  USER.DATA": the
// data set name last, its organisation ("PO": partitioned, a folder of
// members) before it. "Migrated" and "Pseudo Directory" lines name only the
// data set.
std::optional<RemoteEntry> ParseMvsDataset(QByteArrayView line, const Options &options,
                                           LineCaches &caches)
{
    Field fields[12];
    const int count = SplitFields(line, 0, fields, 12);
    if (count < 2 || IsMvsDatasetHeader(line))
        return std::nullopt;
    const QByteArrayView name = Slice(line, fields[count - 1]);
    if (!isPlainWord(name))
        return std::nullopt;
    RemoteEntry e;
    const QByteArrayView first = Slice(line, fields[0]);
    if (first == QByteArrayView("Pseudo") &&
        Slice(line, fields[1]) == QByteArrayView("Directory")) {
        e.Kind = RemoteKind::folder;
    } else if (count >= 3) {
        const QByteArrayView dsorg = Slice(line, fields[count - 2]);
        if (dsorg == QByteArrayView("PO") || dsorg == QByteArrayView("PO-E"))
            e.Kind = RemoteKind::folder;
        ListingDate::Parts parts;
        if (count >= 4 && readNumericDate(Slice(line, fields[2]), &parts)) {
            caches.setTime(e, Slice(line, fields[2]),
                           [&] { return ListingDate::Resolve(parts, options.today); });
        }
    } else if (first != QByteArrayView("Migrated")) {
        return std::nullopt;
    }
    setName(e, name, name);
    finish(e, options);
    return e;
}

// "ADDMSG    01.03 2002/09/12 2002/10/11 09:37    80    56     0 USER": a
// member, its version, created and changed dates; a line of a member
// without statistics holds only its name.
std::optional<RemoteEntry> ParseMvsMember(QByteArrayView line, const Options &options,
                                          LineCaches &caches)
{
    Field fields[12];
    const int count = SplitFields(line, 0, fields, 12);
    if (count < 1 || IsMvsMemberHeader(line))
        return std::nullopt;
    const QByteArrayView name = Slice(line, fields[0]);
    if (name.size() > 8 || !isPlainWord(name))
        return std::nullopt;
    RemoteEntry e;
    setName(e, name, name);
    ListingDate::Parts parts;
    if (count >= 5 && readNumericDate(Slice(line, fields[3]), &parts) &&
        readClock(Slice(line, fields[4]), &parts)) {
        caches.setTime(e, line.sliced(fields[3].begin, fields[4].end - fields[3].begin),
                       [&] { return ListingDate::Resolve(parts, options.today); });
        if (count >= 9) {
            const QByteArrayView owner = Slice(line, fields[8]);
            e.Owner = caches.owner.get(owner, [&] { return decode(owner); });
        }
    }
    finish(e, options);
    return e;
}

// "   4096    JAN-01-1980  00:00:00   logs            <DIR>": VxWorks, the
// size, a date of month name, day and year, the time, the name, and
// "<DIR>" after the names of folders.
std::optional<RemoteEntry> ParseVxWorks(QByteArrayView line, const Options &options,
                                        LineCaches &caches)
{
    Field fields[4];
    const int count = SplitFields(line, 0, fields, 4);
    if (count < 4)
        return std::nullopt;
    qint64 size = 0;
    if (!readBigNumber(Slice(line, fields[0]), &size))
        return std::nullopt;
    const QByteArrayView date = Slice(line, fields[1]);
    const qsizetype a = date.indexOf('-');
    const qsizetype b = a < 0 ? -1 : date.indexOf('-', a + 1);
    ListingDate::Parts parts;
    int day = 0;
    int year = 0;
    if (a < 3 || b < 0 || !ListingDate::ReadDigits(date.sliced(a + 1, b - a - 1), 2, &day) ||
        date.size() - b - 1 != 4 || !ListingDate::ReadDigits(date.sliced(b + 1), 4, &year) ||
        day < 1 || day > 31)
        return std::nullopt;
    parts.month = ListingDate::MonthFromName(date.first(a));
    parts.day = day;
    parts.year = year;
    if (!parts.month || !readClock(Slice(line, fields[2]), &parts))
        return std::nullopt;
    QByteArrayView name = line.sliced(fields[3].begin);
    RemoteEntry e;
    if (name.endsWith(QByteArrayView("<DIR>"))) {
        e.Kind = RemoteKind::folder;
        name.chop(5);
        while (!name.isEmpty() && name.back() == ' ')
            name.chop(1);
    }
    if (isBlankName(name) || name == QByteArrayView(".") || name == QByteArrayView(".."))
        return std::nullopt;
    setName(e, name, name);
    SetSize(e, size);
    caches.setTime(e, line.sliced(fields[1].begin, fields[2].end - fields[1].begin),
                   [&] { return ListingDate::Resolve(parts, options.today); });
    finish(e, options);
    return e;
}

// "PROFILE  EXEC     V         65         10          1 2004-07-26 10:50:20 TCM191":
// a z/VM (CMS) file, its name and type in two columns, record format,
// record length, records, blocks, date, time and the disk's label. A folder
// of the shared file system has the type "DIR". Commands name a file
// "NAME.TYPE", as CMS does over FTP.
std::optional<RemoteEntry> ParseCms(QByteArrayView line, const Options &options, LineCaches &caches)
{
    Field fields[10];
    const int count = SplitFields(line, 0, fields, 10);
    if (count < 8 || count > 9 || fields[0].begin != 0)
        return std::nullopt;
    const QByteArrayView name = Slice(line, fields[0]);
    const QByteArrayView type = Slice(line, fields[1]);
    if (name.size() > 8 || type.size() > 8 || !isPlainWord(name) || !isPlainWord(type))
        return std::nullopt;
    const QByteArrayView format = Slice(line, fields[2]);
    if (format != QByteArrayView("F") && format != QByteArrayView("V") &&
        format != QByteArrayView("-"))
        return std::nullopt;
    for (int i = 3; i < 6; ++i) {
        const QByteArrayView n = Slice(line, fields[i]);
        if (n != QByteArrayView("-") && !AllDigits(n))
            return std::nullopt;
    }
    ListingDate::Parts parts;
    if (!readNumericDate(Slice(line, fields[6]), &parts) ||
        !readClock(Slice(line, fields[7]), &parts))
        return std::nullopt;
    RemoteEntry e;
    if (type == QByteArrayView("DIR")) {
        e.Kind = RemoteKind::folder;
        setName(e, name, name);
    } else {
        const QByteArray full = name.toByteArray() + '.' + type.toByteArray();
        setName(e, full, full);
    }
    caches.setTime(e, line.sliced(fields[6].begin, fields[7].end - fields[6].begin),
                   [&] { return ListingDate::Resolve(parts, options.today); });
    finish(e, options);
    return e;
}

bool IsJesHeader(QByteArrayView line)
{
    Field fields[3];
    return SplitFields(line, 0, fields, 3) >= 3 &&
           Slice(line, fields[0]) == QByteArrayView("JOBNAME") &&
           Slice(line, fields[1]) == QByteArrayView("JOBID");
}

// "ANNA1    JOB01906 ANNA     OUTPUT A        RC=0000 3 spool files": a job
// of the MVS spool, retrieved by its id ("JOB01906", "TSU01830", "J0012345").
std::optional<RemoteEntry> ParseJes(QByteArrayView line, const Options &options, LineCaches &caches)
{
    Field fields[4];
    const int count = SplitFields(line, 0, fields, 4);
    if (count < 4 || IsJesHeader(line))
        return std::nullopt;
    const QByteArrayView id = Slice(line, fields[1]);
    qsizetype letters = 0;
    while (letters < id.size() && id[letters] >= 'A' && id[letters] <= 'Z')
        ++letters;
    if (letters < 1 || letters > 3 || letters == id.size() || !AllDigits(id.sliced(letters)))
        return std::nullopt;
    RemoteEntry e;
    setName(e, id, id);
    const QByteArrayView owner = Slice(line, fields[2]);
    e.Owner = caches.owner.get(owner, [&] { return decode(owner); });
    finish(e, options);
    return e;
}

} // namespace ListingParser::ListingSupport
