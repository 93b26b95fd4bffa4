#pragma once

#include "session/remoteentry.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QList>
#include <QStringList>

#include <memory>
#include <optional>

// The listing parser: bytes of a LIST or MLSD answer in, RemoteEntry rows
// out. Plain code without an event loop or shared state, so it may run on any
// thread; every line is read only up to its own end.
namespace ListingParser {

struct Options
{
    QStringList binaryExtensions; // ".exe", ".zip": lower case, with the dot
    QDate today;                  // decides the missing year of UNIX dates; invalid: today
};

struct Result
{
    QList<RemoteEntry> entries; // in listing order, without an inserted parent entry
    bool serverIsWindows = false;
    bool listedParent = false;   // a UNIX line named ".." gave an entry
    bool machineListing = false; // the lines were MLSD facts
};

// Lines of the listing file. Listings end their lines with CR LF; when every
// LF has a CR before it, that CR belongs to the line end and any CR before it
// to the name (a Mac "Icon\r" is listed as "Icon\r\r\n"). When some LF stands
// alone, LF ends the lines and a CR before it is part of the name. Without any
// LF, CRs between lines end them (a trailing CR of a single line stays).
QList<QByteArrayView> SplitLines(QByteArrayView data);

// True when there are no lines, or every non-empty line starts with a digit.
bool DetectWindowsListing(const QList<QByteArrayView> &lines);

std::optional<RemoteEntry> ParseUnixLine(QByteArrayView line, const Options &options);
std::optional<RemoteEntry> ParseWindowsLine(QByteArrayView line, const Options &options);

// An MLSD line: facts ("type=file;size=12;modify=20261221101010;"), one blank,
// the name.
bool IsMlsdLine(QByteArrayView line);
std::optional<RemoteEntry> ParseMlsdLine(QByteArrayView line, const Options &options);

// Detects the format from the lines themselves (MLSD facts when the first
// non-empty line has their shape, else Windows or UNIX) and parses every line.
Result Parse(QByteArrayView data, const Options &options);

// Parse() over a listing that arrives in pieces: the whole lines of each
// piece are parsed at once, the last partial line waits for the next piece.
// finish() gives what Parse() gives for all the bytes. A listing that goes
// back on what its first lines told (a lone LF after CR LF line ends, a
// line not starting with a digit after Windows lines) is parsed once more
// from its bytes, which are kept (compressed) while that may still happen.
class Stream
{
public:
    explicit Stream(const Options &options);
    ~Stream();
    Stream(const Stream &) = delete;
    Stream &operator=(const Stream &) = delete;

    void feed(QByteArrayView piece);
    Result finish(); // the stream is empty afterwards and may be fed again

private:
    struct State;
    std::unique_ptr<State> d;
};

} // namespace ListingParser
