// Fields and sizes of listing lines.

#include "ftp/listingsupport.h"

#include <limits>

namespace ListingParser::ListingSupport {

// The blank-separated fields of line from position from on, at most max.
int SplitFields(QByteArrayView line, qsizetype from, Field *fields, int max)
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

namespace {

// "k", "KB", "MiB", "g": the power of 1024 a unit stands for; "B" and
// "bytes" are 0.
bool readUnit(QByteArrayView u, int *power)
{
    if (u.isEmpty() || u.size() > 5)
        return false;
    char lower[5];
    for (qsizetype i = 0; i < u.size(); ++i) {
        const char c = u[i];
        lower[i] = c >= 'A' && c <= 'Z' ? char(c + 32) : c;
    }
    const QByteArrayView w(lower, u.size());
    if (w == QByteArrayView("b") || w == QByteArrayView("bytes")) {
        *power = 0;
        return true;
    }
    const char *const letters = "kmgt";
    for (int p = 0; p < 4; ++p) {
        if (w[0] != letters[p])
            continue;
        const QByteArrayView rest = w.sliced(1);
        if (rest.isEmpty() || rest == QByteArrayView("b") || rest == QByteArrayView("ib")) {
            *power = p + 1;
            return true;
        }
    }
    return false;
}

// "33.5", "9,0", "12": a number with at most one decimal mark.
bool readDecimal(QByteArrayView number, double *out)
{
    if (number.isEmpty() || number.size() > 18)
        return false;
    double value = 0;
    double scale = 0;
    bool digits = false;
    for (const char c : number) {
        if (c == '.' || c == ',') {
            if (scale != 0)
                return false;
            scale = 1;
        } else if (c >= '0' && c <= '9') {
            digits = true;
            value = value * 10 + (c - '0');
            if (scale != 0)
                scale *= 10;
        } else {
            return false;
        }
    }
    if (!digits)
        return false;
    *out = scale != 0 ? value / scale : value;
    return true;
}

bool scaled(double value, int power, qint64 *bytes)
{
    for (int p = 0; p < power; ++p)
        value *= 1024;
    if (value > 9.2e18)
        return false;
    *bytes = qint64(value + 0.5);
    return true;
}

} // namespace

// A size field: "1234", "9,730", "1.234.567", "33.5k", "9.0M", "2G", "1.5KB".
// *glued is the length of a group name glued in front of the digits
// ("users1234"), 0 when there is none. Digits beyond a 64-bit number, "-"
// and "-1" give *bytes -1: the entry is real, its size unknown.
bool ReadSize(QByteArrayView f, qint64 *bytes, qsizetype *glued)
{
    *glued = 0;
    if (f.isEmpty())
        return false;
    if (AllDigits(f)) {
        if (f.size() > 30)
            return false;
        qint64 n = 0;
        for (const char c : f) {
            const int d = c - '0';
            if (n > (std::numeric_limits<qint64>::max() - d) / 10) {
                n = -1;
                break;
            }
            n = n * 10 + d;
        }
        *bytes = n;
        return true;
    }
    const char first = f[0];
    if (first == '-' && (f.size() == 1 || AllDigits(f.sliced(1)))) {
        *bytes = -1; // "-", "-1": a size the server does not know
        return true;
    }
    if (first < '0' || first > '9') {
        // A group glued to the size: letters first, then digits only.
        qsizetype d = f.size();
        while (d > 0 && f[d - 1] >= '0' && f[d - 1] <= '9')
            --d;
        if (d == f.size() || d == 0 || f.size() - d > 30)
            return false;
        bool letter = false;
        for (const char c : f.first(d))
            letter = letter || IsAsciiLetter(c) || uchar(c) >= 0x80;
        if (!letter)
            return false; // "-1", "#12": no group in front

        // Beyond 64 bits ("www18446744073709551615"): the size is unknown.
        qint64 n = 0;
        for (const char c : f.sliced(d)) {
            const int digit = c - '0';
            if (n > (std::numeric_limits<qint64>::max() - digit) / 10) {
                n = -1;
                break;
            }
            n = n * 10 + digit;
        }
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
    // A number with a unit: k, M, G, T (powers of 1024) with an optional "B",
    // or "B" alone.
    qsizetype unit = f.size();
    while (unit > 0 && IsAsciiLetter(f[unit - 1]))
        --unit;
    int power = 0;
    double value = 0;
    if (unit == f.size() || !readUnit(f.sliced(unit), &power) ||
        !readDecimal(f.first(unit), &value))
        return false;
    return scaled(value, power, bytes);
}

// "1.5 KB", "12 MB": a number and its unit in fields of their own.
bool ReadSizeWithUnit(QByteArrayView number, QByteArrayView unit, qint64 *bytes)
{
    int power = 0;
    double value = 0;
    return readUnit(unit, &power) && readDecimal(number, &value) && scaled(value, power, bytes);
}

} // namespace ListingParser::ListingSupport
