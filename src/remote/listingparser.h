#pragma once

#include "remote/remoteentry.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QList>
#include <QStringList>

#include <optional>

// The listing parser: bytes of a LIST answer in, RemoteEntry rows out. Plain
// code without an event loop; every line is read only up to its own end.
namespace ListingParser {

struct Options
{
    QStringList binaryExtensions; // ".exe", ".zip": lower case, with the dot
    QDate today;                  // fills the missing parts of UNIX dates; invalid: today
};

struct Result
{
    QList<RemoteEntry> entries; // in listing order, without an inserted parent entry
    bool serverIsWindows = false;
    bool listedParent = false; // a UNIX line named ".." gave an entry
};

// Lines of the listing file: CR, LF and CR LF each end a line.
QList<QByteArrayView> SplitLines(QByteArrayView data);

// True when there are no lines, or every non-empty line starts with a digit.
bool DetectWindowsListing(const QList<QByteArrayView> &lines);

std::optional<RemoteEntry> ParseUnixLine(QByteArrayView line, const Options &options);
std::optional<RemoteEntry> ParseWindowsLine(QByteArrayView line, const Options &options);

// Detects the format from the lines themselves and parses every line.
Result Parse(QByteArrayView data, const Options &options);

// The entry put at the top of a listing that has no ".." of its own.
RemoteEntry ParentEntry();

} // namespace ListingParser
