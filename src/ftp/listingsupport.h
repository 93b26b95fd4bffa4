#pragma once

// Pieces shared by the line parsers of listingparser.cpp and listingfacts.cpp.

#include "base/remotetext.h"
#include "ftp/listingdate.h"
#include "ftp/listingparser.h"

#include <QHash>
#include <QTimeZone>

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

// Empty, or only blanks, tabs and other white space (no-break spaces and
// ideographic spaces included): no name to show or send.
inline bool isBlankName(QByteArrayView name)
{
    for (const char c : name) {
        if (uchar(c) >= 0x80)
            return DecodeRemoteName(name.data(), name.size()).trimmed().isEmpty();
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

// Offsets of the local time zone from UTC, looked up once per year from
// the zone's transitions: asking for each of 100,000 times costs seconds.
class LocalZone
{
public:
    int offsetAt(const QDateTime &utc);

private:
    struct Year
    {
        int startOffset = 0;
        QList<QPair<qint64, int>> changes; // UTC seconds, offset from then on
    };
    QHash<int, Year> m_years;
    QTimeZone m_zone;
    bool m_ready = false;
};

struct LineCaches
{
    TextCache attributes, owner, group, modified;
    QByteArray timeKey;
    QDateTime time;
    QDateTime exactUtc;
    QString timeText;
    bool timeValid = false;
    // MLSD: the local zone's offsets from UTC, one year at a time.
    LocalZone zone;

    // Time and Modified of e from the date bytes span, made by make() once
    // for a run of equal dates.
    template<typename Make> void setTime(RemoteEntry &e, QByteArrayView span, Make make)
    {
        if (!timeValid || span != QByteArrayView(timeKey)) {
            timeKey = span.toByteArray();
            time = make();
            timeText = ListingDate::Text(time);
            exactUtc = QDateTime();
            timeValid = true;
        }
        e.Time = time;
        e.Modified = timeText;
    }
    // As setTime, for a fact that is the exact UTC time: the entry keeps
    // both it and the wall-clock time shown.
    template<typename Make> void setExactTime(RemoteEntry &e, QByteArrayView span, Make makeUtc)
    {
        if (!timeValid || span != QByteArrayView(timeKey)) {
            timeKey = span.toByteArray();
            exactUtc = makeUtc();
            time = exactUtc.isValid() ? exactUtc.addSecs(zone.offsetAt(exactUtc)) : QDateTime();
            timeText = ListingDate::Text(time);
            timeValid = true;
        }
        e.Time = time;
        e.Modified = timeText;
        e.ExactUtc = exactUtc;
    }
};

using ListingDate::Field;

// Fields beyond this many are not looked at for a date.
constexpr int MaxFields = 48;

// The blank-separated fields of line from position from on, at most max.
int SplitFields(QByteArrayView line, qsizetype from, Field *fields, int max);
inline QByteArrayView Slice(QByteArrayView line, const Field &f)
{
    return line.sliced(f.begin, f.end - f.begin);
}

inline bool IsAsciiLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

inline bool AllDigits(QByteArrayView v)
{
    if (v.isEmpty())
        return false;
    for (const char c : v) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}
// A size field: "1234", "9,730", "1.234.567", "33.5k", "9.0M", "2GB".
// *glued is the length of a group name glued in front of the digits
// ("users1234"), 0 when there is none. *bytes is -1 (unknown) for digits
// beyond a 64-bit number and for "-" or "-1".
bool ReadSize(QByteArrayView f, qint64 *bytes, qsizetype *glued);
// "1.5" and "KB" in fields of their own.
bool ReadSizeWithUnit(QByteArrayView number, QByteArrayView unit, qint64 *bytes);

// RawSize and SizeText of e; a size of -1 leaves both empty.
void SetSize(RemoteEntry &e, qint64 size);
// RawSize's and SizeText's strings for a size of at least 0: equal sizes
// below 1 KB share one string, as a folder of a million empty files has.
struct SizeTexts
{
    QString raw;
    QString shown;
};
SizeTexts TextsOfSize(qint64 size);

// The length of the type letter and permissions at the start of f
// ("drwxr-xr-x", "-rw-r--r--+", Plan 9's "--rw-rw-r--"), digits of a link
// count glued to them not counted; 0 when f is no permission field.
qsizetype PermissionsLength(QByteArrayView f);

// One UNIX line (options already normalised); garbage gives no entry.
std::optional<RemoteEntry> ParseUnix(QByteArrayView line, const Options &options,
                                     LineCaches &caches);

// One Windows line (options already normalised); garbage gives no entry.
std::optional<RemoteEntry> ParseWindows(QByteArrayView line, const Options &options,
                                        LineCaches &caches);

// The file icon by extension; pictures only in Windows listings.
void setFileIcon(RemoteEntry &e, const Options &options, bool pictures);

// One MLSD line (options already normalised).
std::optional<RemoteEntry> ParseFacts(QByteArrayView line, const Options &options,
                                      LineCaches &caches);

// "+i8388621.29609,m824255902,/,\tdev": facts after a "+", a tab, the name.
std::optional<RemoteEntry> ParseEplf(QByteArrayView line, const Options &options,
                                     LineCaches &caches);

// Lines of other systems (listingsystems.cpp).
std::optional<RemoteEntry> ParseVms(QByteArrayView line, const Options &options,
                                    LineCaches &caches);
// A VMS name that is too long for its column: the rest of the entry follows
// on the next line.
bool IsVmsNameOnly(QByteArrayView line);
std::optional<RemoteEntry> ParseOs2(QByteArrayView line, const Options &options,
                                    LineCaches &caches);
std::optional<RemoteEntry> ParseOs400(QByteArrayView line, const Options &options,
                                      LineCaches &caches);
std::optional<RemoteEntry> ParseCms(QByteArrayView line, const Options &options,
                                    LineCaches &caches);
std::optional<RemoteEntry> ParseVxWorks(QByteArrayView line, const Options &options,
                                        LineCaches &caches);
// MVS: the headers that start a listing of data sets or of the members of a
// partitioned data set, and the lines after them.
bool IsMvsDatasetHeader(QByteArrayView line);
bool IsMvsMemberHeader(QByteArrayView line);
std::optional<RemoteEntry> ParseMvsDataset(QByteArrayView line, const Options &options,
                                           LineCaches &caches);
std::optional<RemoteEntry> ParseMvsMember(QByteArrayView line, const Options &options,
                                          LineCaches &caches);
// The jobs of the MVS spool, under a "JOBNAME JOBID ..." header.
bool IsJesHeader(QByteArrayView line);
std::optional<RemoteEntry> ParseJes(QByteArrayView line, const Options &options,
                                    LineCaches &caches);

} // namespace ListingParser::ListingSupport
