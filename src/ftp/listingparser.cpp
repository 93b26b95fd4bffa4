#include "ftp/listingparser.h"

#include "base/remotetext.h"
#include "ftp/listingdate.h"
#include "ftp/listingsupport.h"

#include <cstring>

namespace ListingParser {

using namespace ListingSupport;

namespace ListingSupport {

void SetSize(RemoteEntry &e, qint64 size)
{
    if (size < 0)
        return;
    e.RawSize = QString::number(size);
    e.SizeText = SizeToText(size, false);
}

} // namespace ListingSupport

QList<QByteArrayView> SplitLines(QByteArrayView data)
{
    QList<QByteArrayView> lines;
    const qsizetype n = data.size();
    if (n == 0)
        return lines;
    lines.reserve(n / 48 + 1);
    const char *p = data.data();
    const void *firstLf = std::memchr(p, '\n', size_t(n));
    if (!firstLf) {
        // No LF at all: old Macintosh line ends, unless the only CR ends the
        // one line (a name's own CR is then kept).
        const void *cr = std::memchr(p, '\r', size_t(n));
        if (!cr || static_cast<const char *>(cr) == p + n - 1) {
            lines.append(data);
            return lines;
        }
        qsizetype start = 0;
        for (qsizetype i = 0; i < n; ++i) {
            if (p[i] == '\r') {
                lines.append(data.sliced(start, i - start));
                start = i + 1;
            }
        }
        if (start < n)
            lines.append(data.sliced(start));
        return lines;
    }
    bool crlf = true;
    for (const char *lf = static_cast<const char *>(firstLf); lf;) {
        if (lf == p || lf[-1] != '\r') {
            crlf = false;
            break;
        }
        const qsizetype at = lf - p + 1;
        lf =
            at < n ? static_cast<const char *>(std::memchr(lf + 1, '\n', size_t(n - at))) : nullptr;
    }
    qsizetype start = 0;
    while (start < n) {
        const void *lf = std::memchr(p + start, '\n', size_t(n - start));
        if (!lf) {
            lines.append(data.sliced(start));
            break;
        }
        const qsizetype end = static_cast<const char *>(lf) - p;
        const qsizetype cut = crlf ? end - 1 : end;
        lines.append(data.sliced(start, cut - start));
        start = end + 1;
    }
    return lines;
}

bool DetectWindowsListing(const QList<QByteArrayView> &lines)
{
    for (const QByteArrayView line : lines) {
        if (line.isEmpty())
            continue;
        if (line[0] < '0' || line[0] > '9')
            return false;
    }
    return true;
}

namespace {

Options normalised(const Options &options)
{
    Options opts = options;
    if (!opts.today.isValid())
        opts.today = QDate::currentDate();
    for (QString &ext : opts.binaryExtensions)
        ext = ext.toLower();
    return opts;
}

} // namespace

std::optional<RemoteEntry> ParseUnixLine(QByteArrayView line, const Options &options)
{
    LineCaches caches;
    return ParseUnix(line, normalised(options), caches);
}

std::optional<RemoteEntry> ParseWindowsLine(QByteArrayView line, const Options &options)
{
    LineCaches caches;
    return ParseWindows(line, normalised(options), caches);
}

std::optional<RemoteEntry> ParseMlsdLine(QByteArrayView line, const Options &options)
{
    LineCaches caches;
    return ParseFacts(line, normalised(options), caches);
}

namespace {

// A line that is neither UNIX nor Windows as the listing's lines decided:
// each other format takes only lines of its own shape.
std::optional<RemoteEntry> parseOther(QByteArrayView line, const Options &options,
                                      LineCaches &caches, bool windowsTried, bool *unixLine)
{
    if (line.front() == '+')
        return ParseEplf(line, options, caches);
    // "ls -i" and "ls -s" put the inode or the blocks before the permissions.
    Field lead[2];
    if (SplitFields(line, 0, lead, 2) == 2 && AllDigits(Slice(line, lead[0])) &&
        PermissionsLength(Slice(line, lead[1])) > 0) {
        if (std::optional<RemoteEntry> e = ParseUnix(line.sliced(lead[1].begin), options, caches)) {
            *unixLine = true;
            return e;
        }
    }
    // The lines of a STAT answer, reply code and all ("213-drwxr-xr-x ...").
    if (line.front() >= '0' && line.front() <= '9') {
        if (std::optional<RemoteEntry> e = ParseUnix(line, options, caches)) {
            *unixLine = true;
            return e;
        }
    }
    std::optional<RemoteEntry> e = ParseVms(line, options, caches);
    if (!e)
        e = ParseOs2(line, options, caches);
    if (!e)
        e = ParseOs400(line, options, caches);
    if (!e)
        e = ParseVxWorks(line, options, caches);
    if (!e)
        e = ParseCms(line, options, caches);
    if (!e && !windowsTried)
        e = ParseWindows(line, options, caches);
    return e;
}

enum class Format { lsLong, windows, facts, mvsDatasets, mvsMembers, jes };

} // namespace

Result Parse(QByteArrayView data, const Options &options)
{
    const Options opts = normalised(options);
    LineCaches caches;
    Result result;
    const QList<QByteArrayView> lines = SplitLines(data);
    Format format = Format::lsLong;
    for (const QByteArrayView line : lines) {
        if (line.isEmpty())
            continue;
        result.machineListing = IsMlsdLine(line);
        if (result.machineListing)
            format = Format::facts;
        else if (IsMvsDatasetHeader(line))
            format = Format::mvsDatasets;
        else if (IsMvsMemberHeader(line))
            format = Format::mvsMembers;
        else if (IsJesHeader(line))
            format = Format::jes;
        break;
    }
    if (format == Format::lsLong && DetectWindowsListing(lines)) {
        format = Format::windows;
        result.serverIsWindows = true;
    }
    result.entries.reserve(lines.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QByteArrayView line = lines.at(i);
        // Servers that end lines with LF CR leave the CR at the start of the
        // next line, where no format has anything of its own.
        while (!line.isEmpty() && line.front() == '\r')
            line = line.sliced(1);
        if (line.isEmpty())
            continue;
        std::optional<RemoteEntry> entry;
        switch (format) {
        case Format::facts:
            entry = ParseFacts(line, opts, caches);
            break;
        case Format::mvsDatasets:
            entry = ParseMvsDataset(line, opts, caches);
            break;
        case Format::mvsMembers:
            entry = ParseMvsMember(line, opts, caches);
            break;
        case Format::jes:
            entry = ParseJes(line, opts, caches);
            break;
        case Format::windows:
        case Format::lsLong:
            entry = format == Format::windows ? ParseWindows(line, opts, caches)
                                              : ParseUnix(line, opts, caches);
            // Only a UNIX line named ".." stands for the parent entry.
            bool unixLine = entry && format == Format::lsLong;
            if (!entry)
                entry = parseOther(line, opts, caches, format == Format::windows, &unixLine);
            if (!entry && i + 1 < lines.size() && IsVmsNameOnly(line)) {
                // A long VMS name on a line of its own, the entry's columns
                // on the next.
                const QByteArray joined = line.toByteArray() + ' ' + lines.at(i + 1).toByteArray();
                entry = ParseVms(joined, opts, caches);
                if (entry)
                    ++i;
            }
            if (entry && unixLine && entry->isParent())
                result.listedParent = true;
            break;
        }
        if (entry)
            result.entries.append(std::move(*entry));
    }
    return result;
}

} // namespace ListingParser
