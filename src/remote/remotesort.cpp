#include "remote/remotesort.h"

#include <QDate>

namespace RemoteSort {

namespace {

template<typename T> int sign(const T &a, const T &b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

int signOf(int v)
{
    return v < 0 ? -1 : (v > 0 ? 1 : 0);
}

// Folders and links stand above files in the Name and Modified sorts, in
// both directions; among themselves they sort by the column like files do.
int kindGroup(RemoteKind kind)
{
    return kind == RemoteKind::file ? 1 : 0;
}

int kindRank(RemoteKind kind)
{
    switch (kind) {
    case RemoteKind::folder:
        return 0;
    case RemoteKind::link:
        return 1;
    case RemoteKind::file:
        break;
    }
    return 2;
}

// Fixed tie-breaks after the column's own rule: name without case, name,
// kind, the listed bytes, then every other field, so that only rows equal in
// everything compare equal.
int tieBreak(const RemoteEntry &a, const Keys &ka, const RemoteEntry &b, const Keys &kb)
{
    int r = signOf(QString::compare(ka.lowerName, kb.lowerName, Qt::CaseSensitive));
    if (r == 0)
        r = signOf(QString::compare(a.Name, b.Name, Qt::CaseSensitive));
    if (r == 0)
        r = sign(kindRank(a.Kind), kindRank(b.Kind));
    if (r == 0)
        r = sign(a.RawName, b.RawName);
    for (const auto field :
         {&RemoteEntry::RawSize, &RemoteEntry::Modified, &RemoteEntry::Attributes,
          &RemoteEntry::LinkTarget, &RemoteEntry::Owner, &RemoteEntry::Group}) {
        if (r != 0)
            break;
        r = signOf(QString::compare(a.*field, b.*field, Qt::CaseSensitive));
    }
    return r;
}

int twoDigits(const QChar *p, bool *ok)
{
    if (!p[0].isDigit() || !p[1].isDigit() || p[0].unicode() > '9' || p[1].unicode() > '9') {
        *ok = false;
        return 0;
    }
    return (p[0].unicode() - '0') * 10 + (p[1].unicode() - '0');
}

} // namespace

qint64 ModifiedKey(const QString &text)
{
    // dd.mm.yyyy hh:nn
    if (text.size() != 16 || text.at(2) != QLatin1Char('.') || text.at(5) != QLatin1Char('.') ||
        text.at(10) != QLatin1Char(' ') || text.at(13) != QLatin1Char(':'))
        return -1;
    const QChar *p = text.constData();
    bool ok = true;
    const int day = twoDigits(p, &ok);
    const int month = twoDigits(p + 3, &ok);
    const int year = twoDigits(p + 6, &ok) * 100 + twoDigits(p + 8, &ok);
    const int hour = twoDigits(p + 11, &ok);
    const int minute = twoDigits(p + 14, &ok);
    if (!ok || !QDate::isValid(year, month, day) || hour > 23 || minute > 59)
        return -1;
    return (((((qint64(year) * 100 + month) * 100 + day) * 100 + hour) * 100) + minute) * 100;
}

Keys MakeKeys(const RemoteEntry &entry)
{
    Keys k;
    k.lowerName = entry.Name.toLower();
    bool ok = false;
    k.size = entry.RawSize.toLongLong(&ok);
    if (!ok)
        k.size = 0;
    if (entry.Time.isValid()) {
        const QDate d = entry.Time.date();
        const QTime t = entry.Time.time();
        k.modified =
            (((((qint64(d.year()) * 100 + d.month()) * 100 + d.day()) * 100 + t.hour()) * 100 +
              t.minute()) *
             100) +
            t.second();
    } else {
        k.modified = ModifiedKey(entry.Modified);
    }
    k.parent = entry.isParent();
    return k;
}

int Compare(const RemoteEntry &a, const Keys &ka, const RemoteEntry &b, const Keys &kb, int column,
            bool descending)
{
    const bool parentA = ka.parent;
    const bool parentB = kb.parent;
    if (parentA != parentB)
        return parentA ? -1 : 1;

    int r = 0;
    switch (column) {
    case Size:
        r = sign(ka.size, kb.size);
        break;
    case Attributes:
        r = signOf(QString::compare(a.Attributes, b.Attributes, Qt::CaseSensitive));
        break;
    case Modified:
        if (const int g = sign(kindGroup(a.Kind), kindGroup(b.Kind)))
            return g;
        // An unreadable date (the server's own text) sorts before every date.
        r = sign(ka.modified, kb.modified);
        break;
    default: // Name, or no sort column yet
        if (const int g = sign(kindGroup(a.Kind), kindGroup(b.Kind)))
            return g;
        break;
    }
    if (r == 0)
        r = tieBreak(a, ka, b, kb);
    return descending ? -r : r;
}

} // namespace RemoteSort
