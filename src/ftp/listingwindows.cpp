// Windows (DOS) listing lines: "01-15-03  10:30AM       <DIR>          images".

#include "ftp/listingsupport.h"

#include <utility>

namespace ListingParser::ListingSupport {

namespace {

// "01-15-03", "01-15-2003", "2003-01-15", "01/15/2003", "15/01/2003",
// "15.01.2003"; the year may have three digits ("01-15-103" is 2003).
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
    } else if (len[0] <= 2 && len[1] <= 2 && len[2] >= 2) {
        // Month first, as IIS prints it (a first number over 12 is garbage
        // there), day first where the dots of a European locale or the
        // slashes of a day-first one separate them.
        month = n[0];
        day = n[1];
        if (sep == '.' || (sep == '/' && month > 12))
            std::swap(month, day);
        // Two digits: 1970-2069; three: years since 1900 ("04-23-103").
        year = len[2] == 4   ? n[2]
               : len[2] == 3 ? 1900 + n[2]
                             : (n[2] < 70 ? 2000 + n[2] : 1900 + n[2]);
    } else {
        return false;
    }
    *date = QDate(year, month, day);
    return date->isValid();
}

// "10:30AM", "10:30PM", "22:30", "10:30:15"; ampm is a separate "AM"/"PM".
// "24:00" is 00:00 with *nextDay set.
bool readWindowsTime(QByteArrayView f, QByteArrayView ampm, QTime *time, bool *nextDay)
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
    *nextDay = hour == 24 && n[1] == 0 && (part < 2 || n[2] == 0);
    *time = QTime(*nextDay ? 0 : hour, n[1], part == 2 ? n[2] : 0);
    return time->isValid();
}

} // namespace

std::optional<RemoteEntry> ParseWindows(QByteArrayView line, const Options &options,
                                        LineCaches &caches)
{
    Field fields[5];
    const int count = SplitFields(line, 0, fields, 5);
    if (count < 4)
        return std::nullopt;
    int sizeAt = 2;
    QByteArrayView ampm;
    const QByteArrayView third = Slice(line, fields[2]);
    if (third.size() == 2 && (third[1] == 'M' || third[1] == 'm') && count >= 5) {
        ampm = third;
        sizeAt = 3;
    }
    QDate date;
    QTime time;
    bool nextDay = false;
    if (!readWindowsDate(Slice(line, fields[0]), &date) ||
        !readWindowsTime(Slice(line, fields[1]), ampm, &time, &nextDay))
        return std::nullopt;
    const QByteArrayView sizeField = Slice(line, fields[sizeAt]);
    // <DIR>; the junctions and links of NTFS are listed as "<JUNCTION>",
    // "<SYMLINKD>" (to a folder) and "<SYMLINK>" (to a file).
    const bool dirField = sizeField == QByteArrayView("<DIR>");
    const bool folderLink =
        sizeField == QByteArrayView("<JUNCTION>") || sizeField == QByteArrayView("<SYMLINKD>");
    const bool fileLink = sizeField == QByteArrayView("<SYMLINK>");
    qint64 size = 0;
    qsizetype glued = 0;
    if (!dirField && !folderLink && !fileLink &&
        (!ReadSize(sizeField, &size, &glued) || glued ||
         !(sizeField.back() >= '0' && sizeField.back() <= '9')))
        return std::nullopt;
    // The name begins one blank after the size. IIS puts "<DIR>" seven
    // places after the time and the names 22 places after it, where the
    // right-aligned sizes end plus one blank: blanks in front of a name in
    // that column are the name's own. Other layouts of "<DIR>" lines start
    // the name at its first non-blank byte.
    const qsizetype timeEnd = ampm.isEmpty() ? fields[1].end : fields[2].end;
    qsizetype nameAt = fields[sizeAt + 1].begin;
    if (!dirField && !folderLink && !fileLink) {
        nameAt = qMin(nameAt, fields[sizeAt].end + 1);
    } else if (dirField && ampm.isEmpty() && fields[sizeAt].begin == timeEnd + 7 &&
               timeEnd + 22 <= nameAt) {
        nameAt = timeEnd + 22;
    }
    QByteArrayView name = line.sliced(nameAt);
    QByteArrayView target;
    if (folderLink || fileLink) {
        const qsizetype open = name.lastIndexOf(QByteArrayView(" ["));
        if (open > 0 && name.endsWith(']')) {
            target = name.sliced(open + 2, name.size() - open - 3);
            name = name.first(open);
        }
    }
    if (isBlankName(name) || name == QByteArrayView("."))
        return std::nullopt; // "." is the listed folder itself

    RemoteEntry e;
    e.RawName = name.toByteArray();
    e.Name = decode(name, &e.NameIsUtf8);
    if (size < 0) {
        e.RawSize.clear();
    } else {
        SetSize(e, size);
    }
    const QByteArrayView dateSpan = line.sliced(fields[0].begin, timeEnd - fields[0].begin);
    e.Modified = caches.modified.get(dateSpan, [&]() -> QString {
        return latin(Slice(line, fields[0])) + QLatin1Char(' ') +
               latin(line.sliced(fields[1].begin, timeEnd - fields[1].begin));
    });
    e.Time = QDateTime(nextDay ? date.addDays(1) : date, time, Qt::UTC);
    if (fileLink) {
        e.Kind = RemoteKind::link;
        e.LinkTarget = decode(target);
    } else if (folderLink || line.indexOf(QByteArrayView("<DIR>")) >= 0) {
        e.Kind = RemoteKind::folder;
        e.LinkTarget = decode(target);
    } else {
        e.Kind = RemoteKind::file;
    }
    if (e.Kind == RemoteKind::folder)
        e.Icon = e.isParent() ? RemoteIcon::Parent : RemoteIcon::Folder;
    else
        setFileIcon(e, options, true);
    return e;
}

} // namespace ListingParser::ListingSupport
