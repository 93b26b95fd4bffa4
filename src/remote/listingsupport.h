#pragma once

// Pieces shared by the line parsers of listingparser.cpp and listingfacts.cpp.

#include "remote/listingdate.h"
#include "remote/listingparser.h"
#include "remote/texthelpers.h"

#include <QHash>

#include <optional>

namespace ListingParser::ListingSupport {

inline bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r' || c == '\n';
}

inline QByteArrayView trimmed(QByteArrayView v)
{
    qsizetype b = 0;
    qsizetype e = v.size();
    while (b < e && isSpace(v[b]))
        ++b;
    while (e > b && isSpace(v[e - 1]))
        --e;
    return v.sliced(b, e - b);
}

// Empty, or only blanks, tabs and other white space: no name to show or send.
inline bool isBlankName(QByteArrayView name)
{
    for (const char c : name) {
        if (!isSpace(c))
            return false;
    }
    return true;
}

inline QString latin(QByteArrayView v)
{
    return QString::fromLatin1(v.data(), v.size());
}

inline QString decode(QByteArrayView v, bool *isUtf8 = nullptr)
{
    return DecodeRemoteName(v.data(), v.size(), isUtf8);
}

// Repeated columns (attributes, owner, group, dates) share one string.
class TextCache
{
public:
    template<typename Make> QString get(QByteArrayView key, Make make)
    {
        if (!m_valid || key != QByteArrayView(m_key)) {
            m_key = key.toByteArray();
            m_text = make();
            m_valid = true;
        }
        return m_text;
    }

private:
    QByteArray m_key;
    QString m_text;
    bool m_valid = false;
};

struct LineCaches
{
    TextCache attributes, owner, group, modified;
    QByteArray timeKey;
    QDateTime time;
    QString timeText;
    bool timeValid = false;
    // MLSD: the local zone's offset from UTC by quarter hour of the UTC time.
    QHash<qint64, int> utcOffsets;

    // Time and Modified of e from the date bytes span, made by make() once
    // for a run of equal dates.
    template<typename Make> void setTime(RemoteEntry &e, QByteArrayView span, Make make)
    {
        if (!timeValid || span != QByteArrayView(timeKey)) {
            timeKey = span.toByteArray();
            time = make();
            timeText = ListingDate::Text(time);
            timeValid = true;
        }
        e.Time = time;
        e.Modified = timeText;
    }
};

// The file icon by extension; pictures only in Windows listings.
void setFileIcon(RemoteEntry &e, const Options &options, bool pictures);

// One MLSD line (options already normalised).
std::optional<RemoteEntry> ParseFacts(QByteArrayView line, const Options &options,
                                      LineCaches &caches);

} // namespace ListingParser::ListingSupport
