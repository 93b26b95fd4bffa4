#include "remote/texthelpers.h"

#include "ftp/listingdate.h"

#include <QFileInfo>
#include <QTime>

bool SameRemotePath(QString a, QString b)
{
    while (a.size() > 1 && a.endsWith(QLatin1Char('/')))
        a.chop(1);
    while (b.size() > 1 && b.endsWith(QLatin1Char('/')))
        b.chop(1);
    return a == b;
}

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
    readNumber(pieces[1], &parts.day);
    parts.day = qBound(1, parts.day, 31);
    const QStringView rest = pieces[2];
    const qsizetype colon = rest.indexOf(QLatin1Char(':'));
    if (colon >= 0) {
        int h = 0;
        int m = 0;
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

qint64 LocalFileSize(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists() || info.isDir())
        return -1;
    return info.size();
}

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

QString FileExtension(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot);
}

bool IsSingleLineText(const QString &text)
{
    for (const QChar c : text) {
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QChar(0))
            return false;
    }
    return true;
}
