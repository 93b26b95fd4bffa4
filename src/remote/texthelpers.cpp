/*
 * Turns what a server lists (sizes, dates, raw name bytes) into display text and checks paths and
 * names typed by the user or listed. Sizes arriving as digits are parsed first and then share the
 * numeric formatter. Dates are cut into pieces, filled up from today's date where a piece is
 * unreadable, and handed to ListingDate. Names are tried as ASCII, then as strict UTF-8, and last
 * as Windows-1252, so decoding never fails. The functions keep no state between calls except
 * constant tables and the cached decimal separator.
 */
#include "remote/texthelpers.h"

#include "remote/listingdate.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>
#include <QTime>

#include <cmath>

// Compares text only: case counts and ".." is not resolved. A lone "/" survives the trimming, so
// "/a//" equals "/a" but the root never becomes an empty path.
bool SameRemotePath(QString a, QString b)
{
    while (a.size() > 1 && a.endsWith(QLatin1Char('/')))
        a.chop(1);
    while (b.size() > 1 && b.endsWith(QLatin1Char('/')))
        b.chop(1);
    return a == b;
}

// A negative size gives empty text. withBytes matters only below 1024. The unit is chosen before
// rounding, so 1048575 reads "1024 KB".
QString SizeToText(qint64 n, bool withBytes)
{
    if (n < 0)
        return QString();
    if (n < 1024)
        return withBytes ? QCoreApplication::translate("TextHelpers", "%1 bytes").arg(n)
                         : QString::number(n);
    if (n < 1048576) {
        // Halves go to the even neighbour: 1536 -> 2, 2560 -> 2.
        const double kb = std::nearbyint(double(n) / 1024.0);
        return QString::number(qint64(kb)) + QLatin1String(" KB");
    }
    const double mb = double(n) / 1048576.0;
    // The locale's decimal separator, looked up once: asking the system
    // locale for each of 100,000 sizes costs more than the rest of a row.
    static const QString point = QLocale().decimalPoint();
    QString digits;
    if (mb >= 999.5) { // general format would switch to an exponent here
        digits = QString::number(qint64(std::nearbyint(mb)));
    } else {
        // Three significant digits without trailing zeros: 1572864 bytes give "1.5", 12.34 gives
        // "12.3".
        digits = QString::number(mb, 'g', 3);
        if (point != QLatin1String("."))
            digits.replace(QLatin1Char('.'), point);
    }
    return digits + QLatin1String(" MB");
}

// Text that is no number, or one too large for 64 bits, gives an empty string rather than a size
// of 0.
QString SizeToText(const QString &digits, bool withBytes)
{
    bool ok = false;
    const qint64 n = digits.toLongLong(&ok);
    if (!ok)
        return QString();
    return SizeToText(n, withBytes);
}

// Only the first twelve entries stand in calendar order, so index + 1 is the month just for those;
// "Dez" at index 13 shows that the later spellings need their own mapping.
const QStringList &MonthNames()
{
    static const QStringList names = {
        QStringLiteral("Jan"),      QStringLiteral("Feb"), QStringLiteral("Mar"),
        QStringLiteral("Apr"),      QStringLiteral("May"), QStringLiteral("Jun"),
        QStringLiteral("Jul"),      QStringLiteral("Aug"), QStringLiteral("Sep"),
        QStringLiteral("Oct"),      QStringLiteral("Nov"), QStringLiteral("Dec"),
        QStringLiteral("Mai"),      QStringLiteral("Dez"), QStringLiteral("Okt"),
        QStringLiteral("f\u00e9v"), QStringLiteral("avr"), QStringLiteral("ao\u00fb"),
        QStringLiteral("d\u00e9c"), QStringLiteral("mars")};
    return names;
}

namespace {

// Whole text as a decimal number: an optional sign, then digits only.
bool readNumber(QStringView text, int *value)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    // Nine digits at most keep n within int: 999999999 fits. On failure *value stays untouched,
    // and callers rely on that to keep their defaults.
    if (i == text.size() || text.size() - i > 9)
        return false;
    int n = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < '0' || c > '9')
            return false;
        n = n * 10 + (c - '0');
    }
    *value = negative ? -n : n;
    return true;
}

} // namespace

// Expects three fields parted by single blanks, as in "Mar 5 14:30" or "Mar 5 2021". The third
// piece takes the whole remainder, further blanks included; a doubled blank makes an empty piece.
QString ListingDateToText(const QString &text, const QDate &today)
{
    const QStringView all(text);
    QStringView pieces[3];
    qsizetype start = 0;
    for (int k = 0; k < 3 && start <= all.size(); ++k) {
        const qsizetype blank = k < 2 ? all.indexOf(QLatin1Char(' '), start) : -1;
        const qsizetype end = blank < 0 ? all.size() : blank;
        pieces[k] = all.sliced(start, end - start);
        if (blank < 0)
            break;
        start = blank + 1;
    }
    ListingDate::Parts parts;
    parts.month = today.month();
    parts.day = today.day();
    const QByteArray month = pieces[0].toUtf8();
    if (const int m = ListingDate::MonthFromName(month))
        parts.month = m;
    // The result is ignored on purpose: an unreadable day leaves today's day in place. The clamp
    // below knows nothing of month lengths, so 31 passes for February too.
    readNumber(pieces[1], &parts.day);
    parts.day = qBound(1, parts.day, 31);
    const QStringView rest = pieces[2];
    const qsizetype colon = rest.indexOf(QLatin1Char(':'));
    if (colon >= 0) {
        int h = 0;
        int m = 0;
        // 24:00 is accepted as the end of a day, 24:01 is not. A refused time leaves hour and
        // minute as Parts set them up, and the year is not set in this branch either way.
        if (readNumber(rest.first(colon), &h) && readNumber(rest.sliced(colon + 1), &m) && h >= 0 &&
            m >= 0 && m < 60 && (h < 24 || (h == 24 && m == 0))) {
            parts.hour = h;
            parts.minute = m;
        }
    } else {
        int y = 0;
        parts.year = today.year();
        if (readNumber(rest, &y) && y >= 1 && y <= 9999)
            parts.year = y;
    }
    return ListingDate::Text(ListingDate::Resolve(parts, today));
}

QString ListingDateToText(const QString &text)
{
    return ListingDateToText(text, QDate::currentDate());
}

// -1 stands for a missing path or a folder, which keeps 0 free for an empty file.
qint64 LocalFileSize(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists() || info.isDir())
        return -1;
    return info.size();
}

// Looks for a single dot with at least two characters after it: "v1.20" and ".ab" pass, "a.c" and
// "a..bc" do not.
bool LooksLikeFileName(const QString &text)
{
    const qsizetype n = text.size();
    if (n < 3)
        return false;
    for (qsizetype i = 0; i + 2 < n; ++i) {
        if (text.at(i) != QLatin1Char('.'))
            continue;
        const bool dotBefore = i > 0 && text.at(i - 1) == QLatin1Char('.');
        const bool dotAfter = text.at(i + 1) == QLatin1Char('.');
        if (!dotBefore && !dotAfter)
            return true;
    }
    return false;
}

// The dot is part of the result: "a.tar.gz" gives ".gz", and ".profile" is returned whole.
QString FileExtension(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot);
}

namespace {

bool isValidUtf8(const unsigned char *p, qsizetype n)
{
    qsizetype i = 0;
    while (i < n) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        // The lead byte sets the length and the first bits, and each continuation byte adds six:
        // E2 82 AC grows from 0x2 over 0x82 to 0x20AC. Stray continuation bytes, C0, C1 and
        // anything above F4 cannot lead.
        int len = 0;
        unsigned int cp = 0;
        if (c >= 0xC2 && c <= 0xDF) {
            len = 2;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            len = 3;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
            cp = c & 0x07;
        } else {
            return false;
        }
        if (i + len > n)
            return false;
        for (int k = 1; k < len; ++k) {
            const unsigned char cc = p[i + k];
            if ((cc & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms, surrogates and code points past U+10FFFF.
        if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += len;
    }
    return true;
}

// Windows-1252 0x80..0x9F; the five unassigned codes keep their C1 value.
const char16_t cp1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

} // namespace

// isUtf8 may be null. True means that encoding the result as UTF-8 gives the listed bytes back,
// which holds for plain ASCII and empty names too.
QString DecodeRemoteName(const char *data, qsizetype size, bool *isUtf8)
{
    const auto *p = reinterpret_cast<const unsigned char *>(data);
    bool ascii = true;
    for (qsizetype i = 0; i < size; ++i) {
        if (p[i] >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (ascii) {
        if (isUtf8)
            *isUtf8 = true;
        return QString::fromLatin1(data, size);
    }
    if (isValidUtf8(p, size)) {
        if (isUtf8)
            *isUtf8 = true;
        return QString::fromUtf8(data, size);
    }
    if (isUtf8)
        *isUtf8 = false;
    // One byte becomes one character here, so the size is known and the loop fills every
    // uninitialized place. A lone 0xE9 becomes U+00E9, while 0x80 goes through the table to
    // U+20AC.
    QString out(size, Qt::Uninitialized);
    QChar *o = out.data();
    for (qsizetype i = 0; i < size; ++i) {
        const unsigned char c = p[i];
        o[i] = (c >= 0x80 && c < 0xA0) ? QChar(cp1252High[c - 0x80]) : QChar(c);
    }
    return out;
}

QString DecodeRemoteName(const QByteArray &bytes, bool *isUtf8)
{
    return DecodeRemoteName(bytes.constData(), bytes.size(), isUtf8);
}

// A null character is refused along with line breaks. Empty text passes, so callers that need a
// name must test for that themselves.
bool IsSingleLineText(const QString &text)
{
    for (const QChar c : text) {
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QChar(0))
            return false;
    }
    return true;
}
