/*
 * Turns remote sizes into short texts and the bytes of remote names into QStrings. The overloads
 * for digits and for byte arrays hand over to the ones that do the work. A name is tried as ASCII,
 * then as UTF-8, and is otherwise read byte by byte as Windows-1252, so decoding always gives a
 * text.
 */
#include "base/remotetext.h"

#include <QCoreApplication>
#include <QLocale>

#include <cmath>

QString SizeToText(qint64 n, bool withBytes)
{
    if (n < 0)
        return QString();
    if (n < 1024)
        return withBytes ? QCoreApplication::translate("TextHelpers", "%1 bytes").arg(n)
                         : QString::number(n);
    // The unit is chosen before rounding: 1048575 bytes gives "1024 KB", one byte more gives "1
    // MB".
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
        // Three significant digits without trailing zeros: 1572864 bytes gives "1.5". number()
        // always writes ".", hence the replacement after it.
        digits = QString::number(mb, 'g', 3);
        if (point != QLatin1String("."))
            digits.replace(QLatin1Char('.'), point);
    }
    return digits + QLatin1String(" MB");
}

QString SizeToText(const QString &digits, bool withBytes)
{
    bool ok = false;
    // Fails for empty text, stray characters and values beyond 64 bits. A negative number parses,
    // and the other overload makes it empty.
    const qint64 n = digits.toLongLong(&ok);
    if (!ok)
        return QString();
    return SizeToText(n, withBytes);
}

namespace {

// The lead byte gives the length and the first bits, and each following byte adds six more. For
// 0xC3 0xA4, cp starts as 3 and becomes 3 * 64 + 0x24 = 0xE4.
bool isValidUtf8(const unsigned char *p, qsizetype n)
{
    qsizetype i = 0;
    while (i < n) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int len = 0;
        unsigned int cp = 0;
        // 0xC0 and 0xC1 could only begin overlong forms, so leaving them out here spares the check
        // below a two-byte case.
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
        // A sequence cut off by the end of the data is invalid; this also keeps the loop below
        // inside the buffer.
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
    // An empty name comes this way too and is reported as UTF-8.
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
    QString out(size, Qt::Uninitialized);
    QChar *o = out.data();
    for (qsizetype i = 0; i < size; ++i) {
        const unsigned char c = p[i];
        // From 0xA0 up the byte value is already the code point; below that the table decides, so
        // 0x80 becomes 0x20AC.
        o[i] = (c >= 0x80 && c < 0xA0) ? QChar(cp1252High[c - 0x80]) : QChar(c);
    }
    return out;
}

QString DecodeRemoteName(const QByteArray &bytes, bool *isUtf8)
{
    return DecodeRemoteName(bytes.constData(), bytes.size(), isUtf8);
}
