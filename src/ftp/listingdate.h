#pragma once

#include <QByteArrayView>
#include <QDate>
#include <QDateTime>
#include <QString>

// Dates of directory listings, found by their shape among the blank-separated
// fields of a line: "Jan 10 12:00", "DEC 3 2002", "Oct 08, 2002 09:47",
// "29 Jul 02:27 2014", "19. Sep 10:00", "7月 29 2014", "3 29 03:26",
// "29 07 02:27 2014", "09-26 2000", "2003-12-04 14:05", "04.12.2003",
// "2009.05.12 10:22", "2009. 05. 12.", "29-Jul-2014", "29.Jul 02:27 2014",
// times cut short ("Jan 10 12:3", "Jan 10 12"), with month names of many
// languages (listingmonths.cpp).
namespace ListingDate {

// One run of non-blank bytes of a line: [begin, end).
struct Field
{
    qsizetype begin = 0;
    qsizetype end = 0;
};

// The pieces a listing gives; year -1 when the line lists none.
struct Parts
{
    int year = -1;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

struct Match
{
    int count = 0; // fields the date spans
    Parts parts;
    // The year stood after a month, day and hh:mm ("Jan 10 12:00 2021"):
    // perhaps the start of a name ("2021 photos").
    bool yearAfterTime = false;
};

// 1..12 for a month name (English, German, French, Spanish, Italian,
// Portuguese, Dutch, Nordic, Finnish, Polish, Czech, Hungarian, Romanian,
// Turkish, Greek, Russian, Ukrainian, Bulgarian; any case; a trailing "." or
// "," allowed) or a CJK month such as "7月", "7월" or "十一月"; 0 otherwise.
// Bytes that are not UTF-8 are read as Windows-1251 or KOI8 Cyrillic when
// they spell a month so, else as Windows-1252.
int MonthFromName(QByteArrayView field);

// Which shapes of date MatchAt looks for: the strong ones (a month name with
// its day and time or year, an ISO or dotted date); the weaker all-number
// ones ("3 29 03:26", "09-26 2000", "2014. 07. 29."); a month name and day
// whose time is cut to the hour or missing ("Jul 29 02 name", "Jul 29
// name"). A caller looks for the weaker ones only after the stronger found
// nothing in the line.
enum class Shapes { strong, numeric, bare };

// A date beginning at fields[i], of the given shapes.
bool MatchAt(QByteArrayView line, const Field *fields, int count, int i, Shapes shapes, Match &out);

// The listed pieces as a wall-clock time: a missing year is this year, or the
// previous one when the date would lie more than a day after today; 24:00 is
// 00:00 of the next day; a day the month does not have is held to its last
// day. The value carries Qt::UTC only so that no zone rules apply to it.
QDateTime Resolve(const Parts &parts, const QDate &today);

// Exactly the digits of v (1 to maxDigits of them).
bool ReadDigits(QByteArrayView v, int maxDigits, int *value);

// Three runs of digits joined by one '-', '/' or '.' ("12-04-2003",
// "2003/05/21"), of at most 4, 2 and 4 digits: the runs, their values, and
// the separator in *sep.
bool SplitNumbers(QByteArrayView f, char *sep, QByteArrayView parts[3], int values[3]);

// A year read after "Mon DD hh:mm" that is not within one of the year ls
// would mean without it is taken as the start of the name: the date then
// ends at the time.
void DropDoubtfulYear(Match &match, const QDate &today);

// "dd.mm.yyyy hh:nn"; empty for an invalid time.
QString Text(const QDateTime &time);

} // namespace ListingDate
