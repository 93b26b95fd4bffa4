// Fields and sizes of listing lines.

#include "remote/listingsupport.h"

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

// A size field: "1234", "9,730", "1.234.567", "33.5k", "9.0M", "2G", "1.5 KB"
// written together. *glued is the length of a group name glued in front of
// the digits ("users1234"), 0 when there is none.
bool ReadSize(QByteArrayView f, qint64 *bytes, qsizetype *glued)
{
    *glued = 0;
    if (f.isEmpty())
        return false;
    if (AllDigits(f)) {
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

} // namespace ListingParser::ListingSupport
