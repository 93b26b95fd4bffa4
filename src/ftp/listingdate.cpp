/*
 * Recognises dates and times in a listing line that is already cut into fields, and turns them
 * into a QDateTime or display text. MatchAt tries the forms of the requested shape at one field
 * and fills a Match with the parts read and the number of fields they took. A date without a year
 * keeps a negative one until Resolve picks it from today's date. DropDoubtfulYear has to run
 * before Resolve, which takes any year that is not negative as given. The small readers share
 * ReadDigits and report failure by returning false, so that the next form can be tried.
 */
#include "ftp/listingdate.h"

#include <QTime>

#include <utility>

namespace ListingDate {

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool endsWith(QByteArrayView v, const char *suffix)
{
    return v.endsWith(QByteArrayView(suffix));
}

// "29", "29.", "08,", "29日", "29일"
bool readDay(QByteArrayView f, int *day)
{
    // Each of these marks is three bytes long in UTF-8, hence chop(3).
    if (endsWith(f, "\xe6\x97\xa5") || endsWith(f, "\xec\x9d\xbc")) // 日 일
        f.chop(3);
    else if (!f.isEmpty() && (f.back() == '.' || f.back() == ','))
        f.chop(1);
    int d = 0;
    // The day is checked against 31 whatever the month; Resolve later cuts it to the month's real
    // length.
    if (!ReadDigits(f, 2, &d) || d < 1 || d > 31)
        return false;
    *day = d;
    return true;
}

// "2014", "2014.", "2014,", "2014年", "2014년"
bool readYear(QByteArrayView f, int *year)
{
    if (endsWith(f, "\xe5\xb9\xb4") || endsWith(f, "\xeb\x85\x84")) // 年 년
        f.chop(3);
    else if (!f.isEmpty() && (f.back() == '.' || f.back() == ','))
        f.chop(1);
    int y = 0;
    // Exactly four digits from 1000 up: "945", "0945" and "02014" are not years.
    if (f.size() != 4 || !ReadDigits(f, 4, &y) || y < 1000)
        return false;
    *year = y;
    return true;
}

// "9:05", "09:05", "09:05:33", "09:05:33.123456789"; 24:00 is allowed.
bool readTime(QByteArrayView f, Parts *p)
{
    // One or two digits must stand before the colon. Nothing is written to *p until every check
    // has passed, so a caller can try another form on the same Parts after a failure.
    const qsizetype colon = f.indexOf(':');
    if (colon < 1 || colon > 2)
        return false;
    int h = 0;
    int m = 0;
    int s = 0;
    if (!ReadDigits(f.first(colon), 2, &h))
        return false;
    QByteArrayView rest = f.sliced(colon + 1);
    if (rest.size() < 2 || !ReadDigits(rest.first(2), 2, &m))
        return false;
    rest = rest.sliced(2);
    if (!rest.isEmpty()) {
        if (rest.size() < 3 || rest[0] != ':' || !ReadDigits(rest.sliced(1, 2), 2, &s))
            return false;
        rest = rest.sliced(3);
        if (!rest.isEmpty()) {
            if (rest[0] != '.' || rest.size() < 2)
                return false;
            // The fraction must be digits throughout, but its value is dropped.
            for (const char c : rest.sliced(1)) {
                if (!isDigit(c))
                    return false;
            }
        }
    }
    // 24:00 passes here and becomes 00:00 of the next day in Resolve; 24:01 does not. A leap
    // second, 60, passes too.
    if (m > 59 || s > 60 || h > 24 || (h == 24 && (m != 0 || s != 0)))
        return false;
    p->hour = h;
    p->minute = m;
    // QTime has no second 60, so it is stored as 59.
    p->second = qMin(s, 59);
    return true;
}

int fullYear(int y, int digits)
{
    if (digits == 4)
        return y;
    // Two-digit years cover 1970 to 2069: 69 gives 2069 and 70 gives 1970.
    return y < 70 ? 2000 + y : 1900 + y;
}

// "10.22": a time written with a dot, as some locales do after a dotted date.
bool readDottedTime(QByteArrayView f, Parts *p)
{
    const qsizetype dot = f.indexOf('.');
    int h = 0;
    int m = 0;
    // The dot has to be third from the end, which forces two digits of minutes: "9.05" and "10.22"
    // pass, "10.2" does not.
    if (f.size() < 4 || f.size() > 5 || dot < 1 || dot != f.size() - 3 ||
        !ReadDigits(f.first(dot), 2, &h) || !ReadDigits(f.sliced(dot + 1), 2, &m) || h > 23 ||
        m > 59)
        return false;
    p->hour = h;
    p->minute = m;
    p->second = 0;
    return true;
}

// "2003-12-04", "2003/12/04", "2003.12.04", "04.12.2003", "04.12.03",
// "12-04-2003", "12/04/2003" (month first unless the first number is over 12).
bool readFullDate(QByteArrayView f, Parts *p)
{
    if (f.size() > 6 && f.back() == '.')
        f.chop(1); // "2009.05.12." as Hungarian and Korean locales write it
    // The shortest form is like "4.1.03", six characters, the longest like "2003-12-04", ten.
    if (f.size() < 6 || f.size() > 10 || !isDigit(f[0]))
        return false;
    char sep = 0;
    QByteArrayView parts[3];
    int values[3] = {};
    if (!SplitNumbers(f, &sep, parts, values))
        return false;
    const QByteArrayView a = parts[0];
    const QByteArrayView c = parts[2];
    const auto [x, y, z] = values;
    int year = 0;
    int month = 0;
    int day = 0;
    // The length of the first number tells the order, since values alone could not: "2003-12-04"
    // has four digits in front. A three-digit first number fits neither branch and is refused.
    if (a.size() == 4) { // year first
        if (c.size() > 2)
            return false;
        year = x;
        month = y;
        day = z;
    } else if (a.size() <= 2 && (c.size() == 4 || c.size() == 2)) {
        year = fullYear(z, int(c.size()));
        // "04.12.03" has dots, so it is 4 December 2003. "12-04-2003" is 4 December as well, month
        // first, while "13-04-2003" can only be 13 April.
        if (sep == '.' || x > 12) { // day first
            day = x;
            month = y;
        } else {
            month = x;
            day = y;
        }
    } else {
        return false;
    }
    if (month < 1 || month > 12 || day < 1 || day > 31 || year < 1000)
        return false;
    p->year = year;
    p->month = month;
    p->day = day;
    return true;
}

// "29-Jul-2014", "29-JUL-14", "Jul-29-2014": a month name between dashes.
bool readNamedDate(QByteArrayView f, Parts *p)
{
    const qsizetype a = f.indexOf('-');
    const qsizetype b = a < 0 ? -1 : f.indexOf('-', a + 1);
    // There must be exactly two dashes, with something before the first; a third one means this is
    // not a date but, say, a file name.
    if (a < 1 || b < 0 || f.indexOf('-', b + 1) >= 0)
        return false;
    const QByteArrayView x = f.first(a);
    const QByteArrayView y = f.sliced(a + 1, b - a - 1);
    const QByteArrayView z = f.sliced(b + 1);
    int day = 0;
    int month = 0;
    int year = 0;
    // Whichever of the first two pieces is a number is the day, and the other must be the month
    // name: "29-Jul-2014" and "Jul-29-2014" give the same date.
    if (ReadDigits(x, 2, &day))
        month = MonthFromName(y);
    else if (ReadDigits(y, 2, &day))
        month = MonthFromName(x);
    if (!month || day < 1 || day > 31 || (z.size() != 2 && z.size() != 4) ||
        !ReadDigits(z, 4, &year))
        return false;
    p->year = fullYear(year, int(z.size()));
    p->month = month;
    p->day = day;
    return true;
}

// "29.Jul", "29-Jul", "29.Jul.", "Jul-29": a day and a month name in one
// field, without the year.
bool readGluedDayMonth(QByteArrayView f, Parts *p)
{
    if (f.size() < 5 || f.size() > 16)
        return false;
    if (f.back() == '.')
        f.chop(1);
    // A dash is looked for before a dot, so the dot that may end an abbreviated month is not taken
    // for the separator when there is a dash.
    qsizetype cut = f.indexOf('-');
    if (cut < 0)
        cut = f.indexOf('.');
    if (cut < 1 || cut + 1 >= f.size())
        return false;
    const QByteArrayView a = f.first(cut);
    const QByteArrayView b = f.sliced(cut + 1);
    int day = 0;
    int month = 0;
    if (ReadDigits(a, 2, &day))
        month = MonthFromName(b);
    else if (f[cut] == '-' && ReadDigits(b, 2, &day))
        month = MonthFromName(a);
    if (!month || day < 1 || day > 31)
        return false;
    p->month = month;
    p->day = day;
    return true;
}

// "09-26", "09/26" (month first unless the first number is over 12) or
// "26.09" (day first): a date without its year.
bool readMonthAndDay(QByteArrayView f, Parts *p)
{
    if (f.size() >= 4 && f.back() == '.')
        f.chop(1); // "26.09."
    if (f.size() < 3 || f.size() > 5)
        return false;
    qsizetype cut = -1;
    for (qsizetype i = 0; i < f.size(); ++i) {
        if (f[i] == '-' || f[i] == '/' || f[i] == '.') {
            cut = i;
            break;
        }
    }
    int a = 0;
    int b = 0;
    if (cut < 1 || !ReadDigits(f.first(cut), 2, &a) || !ReadDigits(f.sliced(cut + 1), 2, &b))
        return false;
    int month = a;
    int day = b;
    // "26.09" is swapped because of the dot and "26/09" because 26 is no month; "09-26" stays as
    // it is. "13-13" is swapped too, then fails the month check below.
    if (f[cut] == '.' || a > 12)
        std::swap(month, day);
    if (month < 1 || month > 12 || day < 1 || day > 31)
        return false;
    p->month = month;
    p->day = day;
    return true;
}

// "2011年10月19日", "10月19日", "2011년10월19일": a CJK date in one field.
bool readCjkDate(QByteArrayView f, Parts *p)
{
    static const char *const yearMarks[] = {"\xe5\xb9\xb4", "\xeb\x85\x84"};  // 年 년
    static const char *const monthMarks[] = {"\xe6\x9c\x88", "\xec\x9b\x94"}; // 月 월
    static const char *const dayMarks[] = {"\xe6\x97\xa5", "\xec\x9d\xbc"};   // 日 일
    // Takes a number and its mark off the front of f. f moves on only on success, so a failed try
    // leaves the text whole for the next one. With markNeeded false the number may stand without
    // its mark.
    auto takeNumber = [&f](int maxDigits, const char *const *marks, bool markNeeded, int *n) {
        qsizetype digits = 0;
        while (digits < f.size() && isDigit(f[digits]))
            ++digits;
        if (digits == 0 || digits > maxDigits || !ReadDigits(f.first(digits), maxDigits, n))
            return false;
        QByteArrayView rest = f.sliced(digits);
        for (int k = 0; k < 2; ++k) {
            if (rest.startsWith(QByteArrayView(marks[k]))) {
                f = rest.sliced(3);
                return true;
            }
        }
        if (markNeeded)
            return false;
        f = rest;
        return true;
    };
    const QByteArrayView all = f;
    int year = -1;
    int n = 0;
    // "10月19日" fails here because 月 is no year mark; year then stays -1 and the same digits are
    // read again as the month.
    if (takeNumber(4, yearMarks, true, &n))
        year = n;
    else
        f = all; // no year in front
    int month = 0;
    int day = 0;
    // Nothing may be left after the day, or a file name that merely starts with a date would
    // match.
    if (!takeNumber(2, monthMarks, true, &month) || !takeNumber(2, dayMarks, false, &day) ||
        !f.isEmpty())
        return false;
    if (month < 1 || month > 12 || day < 1 || day > 31 ||
        (year >= 0 && (year < 1900 || year > 2999)))
        return false;
    p->year = year;
    p->month = month;
    p->day = day;
    return true;
}

// "+0100", "-0500": the zone of a full ISO time, read over and not used.
bool isZone(QByteArrayView f)
{
    int n = 0;
    return f.size() == 5 && (f[0] == '+' || f[0] == '-') && ReadDigits(f.sliced(1), 4, &n);
}

QByteArrayView fieldAt(QByteArrayView line, const Field *fields, int count, int i)
{
    // An index outside the line gives an empty view, which lets callers look at the next field
    // without checking the count first.
    if (i < 0 || i >= count)
        return {};
    return line.sliced(fields[i].begin, fields[i].end - fields[i].begin);
}

// After MONTH DAY or DAY MONTH: a time or a year, then perhaps the other one
// ("Oct 08, 2002 09:47", "Jul 29 02:27:45 2014"), taken only when a field
// (the name) still follows it.
// "AM" or "PM" after a 12-hour time ("12:00 PM"): the hour on the 24-hour
// clock. False when f is neither or the hour is not one of 1 to 12.
bool applyMeridiem(QByteArrayView f, Parts *p)
{
    if (f.size() != 2 || (f[1] != 'M' && f[1] != 'm') || p->hour < 1 || p->hour > 12)
        return false;
    const bool pm = f[0] == 'P' || f[0] == 'p';
    if (!pm && f[0] != 'A' && f[0] != 'a')
        return false;
    // The remainder turns 12 into 0 before the afternoon is added: 12:30 AM gives hour 0, 12:30 PM
    // gives 12 and 3:05 PM gives 15.
    p->hour = p->hour % 12 + (pm ? 12 : 0);
    return true;
}

// A time at field j, and "AM"/"PM" after it when a field still follows
// that; the fields used counted into *used.
bool readClockAt(QByteArrayView line, const Field *fields, int count, int j, Parts *p, int *used)
{
    if (!readTime(fieldAt(line, fields, count, j), p))
        return false;
    *used = 1;
    // A field has to follow the "PM", so that a file which is itself called "PM" keeps its name.
    if (j + 2 < count && applyMeridiem(fieldAt(line, fields, count, j + 1), p))
        *used = 2;
    return true;
}

// A time cut short by a narrow column: "12:3", "12:", "12:34:" or
// "12:34:5". The minutes are read as far as they are listed ("12:3" is
// 12:03, as hours:minutes says), none listed are 0; seconds are dropped.
bool readTruncatedTime(QByteArrayView f, Parts *p)
{
    const qsizetype colon = f.indexOf(':');
    int h = 0;
    if (colon < 1 || colon > 2 || !ReadDigits(f.first(colon), 2, &h) || h > 23)
        return false;
    const QByteArrayView rest = f.sliced(colon + 1);
    int m = 0;
    if (rest.size() == 1) {
        if (!ReadDigits(rest, 1, &m))
            return false;
    } else if (rest.size() >= 3 && rest.size() <= 4) {
        int s = 0;
        if (!ReadDigits(rest.first(2), 2, &m) || m > 59 || rest[2] != ':' ||
            (rest.size() == 4 && !ReadDigits(rest.sliced(3), 1, &s)))
            return false;
    } else if (!rest.isEmpty()) {
        // Two characters after the colon make a full time, which readTime has already been
        // offered; "12:75" failed there and must not get in here.
        return false;
    }
    p->hour = h;
    p->minute = m;
    p->second = 0;
    return true;
}

// Reads what follows a day and month, starting at field j: a time, perhaps with a year after it; a
// year, perhaps with a time after it; or a cut-off time. out.count is set to the index of the
// first field not used, counted from the start of the line, and MatchAt subtracts its own start
// from it.
bool readTimeOrYear(QByteArrayView line, const Field *fields, int count, int j, Match &out)
{
    const QByteArrayView f = fieldAt(line, fields, count, j);
    if (f.isEmpty())
        return false;
    Parts &p = out.parts;
    int used = 0;
    if (readClockAt(line, fields, count, j, &p, &used)) {
        out.count = j + used;
        int y = 0;
        // A year after the time ("02:27 2014"), not a name that is a number.
        if (j + used + 1 < count && readYear(fieldAt(line, fields, count, j + used), &y) &&
            y >= 1900 && y <= 2999) {
            p.year = y;
            out.count = j + used + 1;
            // ctime's "02:27:45 2014" is sure; after "02:27" it may be the
            // start of the name, as ls prints no year after a time.
            out.yearAfterTime = fieldAt(line, fields, count, j).count(':') < 2;
        }
        return true;
    }
    int y = 0;
    if (readYear(f, &y)) {
        p.year = y;
        out.count = j + 1;
        if (j + 2 < count && readClockAt(line, fields, count, j + 1, &p, &used))
            out.count = j + 1 + used;
        else if (j + 2 < count && readTruncatedTime(fieldAt(line, fields, count, j + 1), &p))
            out.count = j + 2;
        return true;
    }
    // A cut-off time is weak evidence, so unlike a full time it is taken only when another field
    // follows.
    if (j + 1 < count && readTruncatedTime(f, &p)) {
        out.count = j + 1;
        return true;
    }
    return false;
}

// After MONTH DAY or DAY MONTH, a time cut down to its hour ("Jul 29 02
// name") or left out ("Jul 29 name"), taken only when a name follows that
// does not start like a time or a year.
bool readBareTime(QByteArrayView line, const Field *fields, int count, int j, Match &out)
{
    const QByteArrayView f = fieldAt(line, fields, count, j);
    if (f.isEmpty())
        return false;
    int h = 0;
    // The next field must not start with a digit: "Jul 29 02 name" gives hour 2, but in "Jul 29 02
    // 10x" the 02 is not trusted as an hour and the match fails.
    if (j + 1 < count && ReadDigits(f, 2, &h) && h <= 23 &&
        !isDigit(fieldAt(line, fields, count, j + 1)[0])) {
        out.parts.hour = h;
        out.count = j + 1;
        return true;
    }
    if (isDigit(f[0]) || f[0] == ':')
        return false;
    // No time at all: the name starts at field j, so the match ends just before it.
    out.count = j;
    return true;
}

int daysIn(int year, int month)
{
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && QDate::isLeapYear(year) ? 29 : days[month - 1];
}

void appendTwoDigits(QString &out, int n)
{
    // Only the last two digits are written, so Text passes a year in two halves.
    out += QLatin1Char(char('0' + (n / 10) % 10));
    out += QLatin1Char(char('0' + n % 10));
}

} // namespace

// Tries to read a date that starts at field i. On success out.count is the number of fields used
// from i on. On failure out may hold parts of a form that was given up, so it must not be used.
bool MatchAt(QByteArrayView line, const Field *fields, int count, int i, Shapes shapes, Match &out)
{
    const QByteArrayView f = fieldAt(line, fields, count, i);
    if (f.isEmpty())
        return false;
    // Clears what an earlier call left behind, above all a year or a yearAfterTime flag that this
    // date does not set.
    out = Match();
    Parts &p = out.parts;
    if (shapes == Shapes::bare) {
        int month = MonthFromName(f);
        if (month) { // Jul 29 [02] name
            if (!readDay(fieldAt(line, fields, count, i + 1), &p.day))
                return false;
        } else if (readDay(f, &p.day)) { // 29 Jul [02] name
            month = MonthFromName(fieldAt(line, fields, count, i + 1));
        }
        if (!month)
            return false;
        p.month = month;
        if (!readBareTime(line, fields, count, i + 2, out))
            return false;
        // With i = 3, "Jul 29 02 name" ends at index 6, which makes three fields.
        out.count -= i;
        return true;
    }
    if (shapes == Shapes::strong) {
        // The T must be the eleventh character, so the date in front of it has to be written in
        // full, as in "2010-01-10". If the time after it is bad, no other form is tried.
        if (isDigit(f[0]) && f.size() > 11 && (f[10] == 'T' || f[10] == 't') &&
            readFullDate(f.first(10), &p)) { // 2010-01-10T12:00:00[Z]
            QByteArrayView time = f.sliced(11);
            if (time.endsWith('Z'))
                time.chop(1);
            if (!readTime(time, &p))
                return false;
            out.count = 1;
            return true;
        }
        if (isDigit(f[0]) && readFullDate(f, &p)) {
            out.count = 1;
            int j = i + 1;
            QByteArrayView time = fieldAt(line, fields, count, j);
            if (time.endsWith('Z'))
                time.chop(1); // UTC, as listed
            // The time is taken only if a field is left for the name. A dotted time counts only
            // after a dotted date: "04.12.2003 10.22 name" has one, while after "2003-12-04" the
            // field "10.22" is left as the name.
            if (j + 1 < count &&
                (readTime(time, &p) || (f.contains('.') && readDottedTime(time, &p)))) {
                out.count = 2;
                ++j;
                // The zone or AM/PM is again taken only when a field follows it; "2014-07-29
                // 02:27:45 +0100 name" uses three fields.
                if (j + 1 < count && isZone(fieldAt(line, fields, count, j)))
                    out.count = 3;
                else if (j + 1 < count && applyMeridiem(fieldAt(line, fields, count, j), &p))
                    out.count = 3;
            }
            return true;
        }
        if (f.size() >= 7 && readNamedDate(f, &p)) { // 29-Jul-2014 [02:27]
            out.count = 1;
            if (i + 2 < count && readTime(fieldAt(line, fields, count, i + 1), &p))
                out.count = 2;
            return true;
        }
        // A last byte of 0x80 or more means the field ends in a non-ASCII character such as 日,
        // which spares plain names the longer test.
        if (uchar(f.back()) >= 0x80 && readCjkDate(f, &p)) { // 2011年10月19日 [12:00]
            out.count = 1;
            if (i + 2 < count && readTime(fieldAt(line, fields, count, i + 1), &p)) {
                // Where the date had no year in front, a year may come in the next field instead
                // of a time, as in "10月19日 2011 name".
                out.count = 2;
            } else if (p.year < 0 && i + 2 < count) {
                int y = 0;
                if (readYear(fieldAt(line, fields, count, i + 1), &y)) {
                    p.year = y;
                    out.count = 2;
                }
            }
            return true;
        }
        if (const int month = MonthFromName(f)) { // Jan 10 12:00, 7月 29 2014
            if (!readDay(fieldAt(line, fields, count, i + 1), &p.day))
                return false;
            p.month = month;
            if (!readTimeOrYear(line, fields, count, i + 2, out))
                return false;
            out.count -= i;
            return true;
        }
        if (readGluedDayMonth(f, &p)) { // 29.Jul 02:27 [2014], Jul-29 2014
            if (!readTimeOrYear(line, fields, count, i + 1, out))
                return false;
            out.count -= i;
            // A day in front makes the year certain: in "29.Jul 02:27 2014" it is kept, while in
            // "Jul-29 02:27 2014" it stays open to DropDoubtfulYear.
            out.yearAfterTime = out.yearAfterTime && !isDigit(f[0]);
            return true;
        }
        if (readDay(f, &p.day)) { // 29 Jul 02:27, 19. Sep 2014
            const int month = MonthFromName(fieldAt(line, fields, count, i + 1));
            if (!month)
                return false;
            p.month = month;
            if (!readTimeOrYear(line, fields, count, i + 2, out))
                return false;
            out.count -= i;
            out.yearAfterTime = false; // servers that put the day first list both
            return true;
        }
        return false;
    }
    int first = 0;
    // From here on come the forms for the remaining shape, which are largely bare numbers and
    // easier to confuse with other columns.
    if (readYear(f, &first)) { // 2014. júl. 29. [12:00], 2014. 07. 29.
        const QByteArrayView m = fieldAt(line, fields, count, i + 1);
        int month = MonthFromName(m);
        // A month given as a number needs dots after both year and month: "2014. 07. 29." is a
        // date, "2014 07 29" is not. Any other number resets month to 0, which fails below.
        if (!month && f.back() == '.' && m.size() >= 2 && m.back() == '.' &&
            (!ReadDigits(m.first(m.size() - 1), 2, &month) || month > 12))
            month = 0;
        if (!month || !readDay(fieldAt(line, fields, count, i + 2), &p.day))
            return false;
        p.year = first;
        p.month = month;
        out.count = 3;
        if (i + 4 < count && readTime(fieldAt(line, fields, count, i + 3), &p))
            out.count = 4;
        return true;
    }
    if (readMonthAndDay(f, &p)) { // 09-26 2000, 09/26 13:45, 29.07. 02:27 2014
        if (!readTimeOrYear(line, fields, count, i + 1, out))
            return false;
        out.count -= i;
        int lead = 0;
        // Reads the first number again to learn which order was used. "09/26" gives 9, equal to
        // the month, so a year after the time stays doubtful; "26/09" gives 26, day first, and its
        // year is taken as sure.
        for (qsizetype k = 0; k < f.size() && isDigit(f[k]); ++k)
            lead = lead * 10 + (f[k] - '0');
        out.yearAfterTime = out.yearAfterTime && f.indexOf('.') < 0 && lead == p.month;
        return true;
    }
    if (ReadDigits(f, 2, &first) && first >= 1 && first <= 31) { // 3 29 03:26, 29 07 02:27 2014
        int second = 0;
        if (!ReadDigits(fieldAt(line, fields, count, i + 1), 2, &second) || second < 1 ||
            second > 31)
            return false;
        // Month first, as ls prints it, unless only the second number can be
        // a month.
        if (first <= 12) {
            // "3 29" is 29 March and "3 4" is 4 March; "29 07" falls to the next branch as 29
            // July, and "29 30" is refused.
            p.month = first;
            p.day = second;
        } else if (second <= 12) {
            p.month = second;
            p.day = first;
        } else {
            return false;
        }
        if (!readTimeOrYear(line, fields, count, i + 2, out))
            return false;
        out.count -= i;
        out.yearAfterTime = out.yearAfterTime && first <= 12;
        return true;
    }
    return false;
}

// Accepts plain digits only, with no sign or blank, and writes *value only on success. The calls
// here ask for four digits at most, so n cannot overflow.
bool ReadDigits(QByteArrayView v, int maxDigits, int *value)
{
    if (v.isEmpty() || v.size() > maxDigits)
        return false;
    int n = 0;
    for (const char c : v) {
        if (c < '0' || c > '9')
            return false;
        n = n * 10 + (c - '0');
    }
    *value = n;
    return true;
}

// Cuts f at two equal separators. The parts are views into f and live only as long as its bytes.
// On false, *sep and the arrays may already hold something.
bool SplitNumbers(QByteArrayView f, char *sep, QByteArrayView parts[3], int values[3])
{
    qsizetype cut[2] = {-1, -1};
    int found = 0;
    *sep = 0;
    for (qsizetype i = 0; i < f.size(); ++i) {
        const char c = f[i];
        if (c >= '0' && c <= '9')
            continue;
        // Refuses a foreign character, a third separator, or a second one that differs from the
        // first, as in "2003-12.04".
        if ((c != '-' && c != '/' && c != '.') || found == 2 || (*sep && c != *sep))
            return false;
        *sep = c;
        cut[found++] = i;
    }
    if (found != 2)
        return false;
    parts[0] = f.first(cut[0]);
    parts[1] = f.sliced(cut[0] + 1, cut[1] - cut[0] - 1);
    parts[2] = f.sliced(cut[1] + 1);
    // ReadDigits refuses an empty piece, so "2003--04" fails here.
    return ReadDigits(parts[0], 4, &values[0]) && ReadDigits(parts[1], 2, &values[1]) &&
           ReadDigits(parts[2], 4, &values[2]);
}

QDateTime Resolve(const Parts &parts, const QDate &today)
{
    int year = parts.year;
    const int month = parts.month;
    int day = parts.day;
    if (year < 0) {
        year = today.year();
        // 29 February belongs to the last leap year, not to a clamped day.
        if (month == 2 && day == 29) {
            // The day must also not lie beyond tomorrow: on 28 February 2024 it is 2024's, on 27
            // February 2024 it goes back to 2020.
            while (!QDate::isLeapYear(year) || QDate(year, 2, 29) > today.addDays(1))
                --year;
        } else {
            // The day is cut first because a date like 31 June is invalid in QDate and could not
            // be compared with today.
            day = qMin(day, daysIn(year, month));
            // Up to tomorrow the date belongs to this year, beyond that to the last one. On 29
            // July 2014, "Jul 30" is 2014 and "Jul 31" is 2013.
            if (QDate(year, month, day).toJulianDay() > today.toJulianDay() + 1)
                --year;
        }
    }
    // Needed again after the year is settled, and for years that were listed: 30 February 2014
    // becomes the 28th.
    day = qBound(1, day, daysIn(year, month));
    QDate date(year, month, day);
    int hour = parts.hour;
    // QTime cannot hold hour 24, so 31.12.2014 24:00 becomes 01.01.2015 00:00.
    if (hour == 24) {
        hour = 0;
        date = date.addDays(1);
    }
    // The listed clock time is kept as it stands and marked UTC; nothing is converted from the
    // server's zone.
    return QDateTime(date, QTime(hour, parts.minute, parts.second), Qt::UTC);
}

void DropDoubtfulYear(Match &match, const QDate &today)
{
    if (!match.yearAfterTime)
        return;
    Parts withoutYear = match.parts;
    withoutYear.year = -1;
    // This is the year the date would get if the number after the time belonged to the name.
    const int implied = Resolve(withoutYear, today).date().year();
    // In August 2014, "Jul 29 02:27 2014 x" implies 2014 and keeps its year. With 1999 in that
    // place the gap is 15 years, so 1999 goes back to the name.
    if (qAbs(match.parts.year - implied) <= 1)
        return;
    match.parts.year = -1;
    // A doubtful year is the last field counted, so one less puts it at the start of the name.
    --match.count;
    match.yearAfterTime = false;
}

// Gives "29.07.2014 02:27", sixteen characters, without the seconds; an invalid time gives an
// empty string.
QString Text(const QDateTime &time)
{
    if (!time.isValid())
        return QString();
    int year = 0;
    int month = 0;
    int day = 0;
    time.date().getDate(&year, &month, &day);
    const QTime t = time.time();
    QString out;
    out.reserve(16);
    appendTwoDigits(out, day);
    out += QLatin1Char('.');
    appendTwoDigits(out, month);
    out += QLatin1Char('.');
    appendTwoDigits(out, year / 100);
    appendTwoDigits(out, year % 100);
    out += QLatin1Char(' ');
    appendTwoDigits(out, t.hour());
    out += QLatin1Char(':');
    appendTwoDigits(out, t.minute());
    return out;
}

} // namespace ListingDate
