#include "ftp/listingparser.h"

#include "base/remotetext.h"
#include "ftp/listingdate.h"
#include "ftp/listingsupport.h"

#include <array>
#include <cstring>

namespace ListingParser {

using namespace ListingSupport;

namespace ListingSupport {

SizeTexts TextsOfSize(qint64 size)
{
    // Small sizes repeat (a folder of a million empty files); below 1 KB the
    // shown size is the number itself. Per thread: parsers run on several
    // at once. Larger sizes seldom repeat and are made each time.
    if (size >= 1024)
        return {QString::number(size), SizeToText(size, false)};
    static thread_local std::array<QString, 1024> small;
    QString &text = small[size_t(size)];
    if (text.isNull())
        text = QString::number(size);
    return {text, text};
}

void SetSize(RemoteEntry &e, qint64 size)
{
    if (size < 0)
        return;
    SizeTexts texts = TextsOfSize(size);
    e.RawSize = std::move(texts.raw);
    e.SizeText = std::move(texts.shown);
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

namespace ListingParser {

// The line ends, format and Windows reading decided by the first lines seen,
// and what fell out of them so far.
struct Stream::State
{
    explicit State(const Options &options)
        : opts(normalised(options))
    {
    }

    enum class Ends { unknown, crlf, lf };

    Options opts;
    LineCaches caches;
    Result result;
    std::vector<QByteArray> pieces; // every byte so far, compressed, for a second reading
    QByteArray partial;             // after the last LF
    Ends ends = Ends::unknown;
    bool lastWasCr = false; // the byte before the next piece
    bool again = false;     // the first lines misled: finish() reads all bytes again
    bool formatKnown = false;
    Format format = Format::lsLong;
    bool allDigits = true;  // every non-empty line so far starts with a digit
    bool parsedAny = false; // a non-empty line went through the reader
    QByteArray vmsName;     // a VMS name alone on its line, waiting for the next
    bool holdingVms = false;

    void line(QByteArrayView raw);
    void parse(QByteArrayView raw);
};

void Stream::State::line(QByteArrayView raw)
{
    if (!raw.isEmpty()) {
        if (!formatKnown) {
            formatKnown = true;
            result.machineListing = IsMlsdLine(raw);
            if (result.machineListing)
                format = Format::facts;
            else if (IsMvsDatasetHeader(raw))
                format = Format::mvsDatasets;
            else if (IsMvsMemberHeader(raw))
                format = Format::mvsMembers;
            else if (IsJesHeader(raw))
                format = Format::jes;
        }
        if (allDigits && (raw[0] < '0' || raw[0] > '9')) {
            allDigits = false;
            // Lines already read as Windows ones are UNIX lines after all.
            if (format == Format::lsLong && parsedAny) {
                again = true;
                return;
            }
        }
    }
    parse(raw);
}

void Stream::State::parse(QByteArrayView raw)
{
    const Format as = format == Format::lsLong && allDigits ? Format::windows : format;
    if (holdingVms) {
        holdingVms = false;
        const QByteArray joined = vmsName + ' ' + raw.toByteArray();
        std::optional<RemoteEntry> entry = ParseVms(joined, opts, caches);
        if (entry) {
            result.entries.append(std::move(*entry));
            return;
        }
    }
    QByteArrayView line = raw;
    while (!line.isEmpty() && line.front() == '\r')
        line = line.sliced(1);
    if (line.isEmpty())
        return;
    parsedAny = true;
    std::optional<RemoteEntry> entry;
    switch (as) {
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
        entry = as == Format::windows ? ParseWindows(line, opts, caches)
                                      : ParseUnix(line, opts, caches);
        bool unixLine = entry && as == Format::lsLong;
        if (!entry)
            entry = parseOther(line, opts, caches, as == Format::windows, &unixLine);
        if (!entry && IsVmsNameOnly(line)) {
            vmsName = line.toByteArray();
            holdingVms = true;
            return;
        }
        if (entry && unixLine && entry->isParent())
            result.listedParent = true;
        break;
    }
    if (entry)
        result.entries.append(std::move(*entry));
}

Stream::Stream(const Options &options)
    : d(std::make_unique<State>(options))
{
}

Stream::~Stream() = default;

void Stream::feed(QByteArrayView piece)
{
    if (piece.isEmpty())
        return;
    // Kept while a later line could still change how the earlier ones read.
    const bool settled = d->ends == State::Ends::lf &&
                         (d->format != Format::lsLong || !d->allDigits) && d->formatKnown;
    if (settled)
        d->pieces = {};
    else // compressed: a listing's text shrinks to a tenth or less
        d->pieces.emplace_back(
            qCompress(reinterpret_cast<const uchar *>(piece.data()), piece.size(), 1));
    if (d->again)
        return;
    const char *p = piece.data();
    const qsizetype n = piece.size();
    qsizetype start = 0;
    for (;;) {
        const void *found = std::memchr(p + start, '\n', size_t(n - start));
        if (!found)
            break;
        const qsizetype lf = static_cast<const char *>(found) - p;
        const bool cr = lf > 0                 ? p[lf - 1] == '\r'
                        : d->partial.isEmpty() ? d->lastWasCr
                                               : d->partial.back() == '\r';
        const bool atStart = lf == 0 && d->partial.isEmpty() && d->pieces.size() == 1;
        if (d->ends == State::Ends::unknown)
            d->ends = cr && !atStart ? State::Ends::crlf : State::Ends::lf;
        else if (d->ends == State::Ends::crlf && !cr) {
            // A lone LF: every line keeps its CR after all.
            d->again = true;
            return;
        }
        const qsizetype cut = d->ends == State::Ends::crlf ? 1 : 0;
        if (d->partial.isEmpty()) {
            d->line(piece.sliced(start, lf - start - (lf - start >= cut ? cut : 0)));
        } else {
            d->partial.append(p + start, lf - start);
            d->partial.chop(qMin<qsizetype>(cut, d->partial.size()));
            d->line(d->partial);
            d->partial.clear();
        }
        if (d->again)
            return;
        start = lf + 1;
    }
    d->partial.append(p + start, n - start);
    d->lastWasCr = p[n - 1] == '\r';
}

Result Stream::finish()
{
    std::unique_ptr<State> s = std::exchange(d, std::make_unique<State>(d->opts));
    if (!s->again && s->ends != State::Ends::unknown && !s->partial.isEmpty())
        s->line(s->partial);
    if (s->again || s->ends == State::Ends::unknown) {
        QByteArray all;
        for (QByteArray &piece : s->pieces)
            all.append(qUncompress(std::exchange(piece, QByteArray())));
        s->pieces = {};
        s->result = {};
        return Parse(all, s->opts);
    }
    s->result.serverIsWindows = s->format == Format::lsLong && s->allDigits;
    return std::move(s->result);
}

} // namespace ListingParser
