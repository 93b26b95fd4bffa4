#include "remote/listingparser.h"

#include "remote/texthelpers.h"

namespace ListingParser {

namespace {

constexpr char Blank = ' ';

// Cursor over one line: fields are runs of non-blanks between runs of blanks.
class FieldReader
{
public:
    explicit FieldReader(QByteArrayView line)
        : m_line(line)
    {
    }

    // The next field; empty when the line has no more.
    QByteArrayView next()
    {
        skipBlanks();
        const qsizetype start = m_pos;
        while (m_pos < m_line.size() && m_line[m_pos] != Blank)
            ++m_pos;
        return m_line.sliced(start, m_pos - start);
    }

    // Everything from the first non-blank on.
    QByteArrayView rest()
    {
        skipBlanks();
        return m_line.sliced(m_pos);
    }

private:
    void skipBlanks()
    {
        while (m_pos < m_line.size() && m_line[m_pos] == Blank)
            ++m_pos;
    }

    QByteArrayView m_line;
    qsizetype m_pos = 0;
};

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r' || c == '\n';
}

QByteArrayView trimmed(QByteArrayView v)
{
    qsizetype b = 0;
    qsizetype e = v.size();
    while (b < e && isSpace(v[b]))
        ++b;
    while (e > b && isSpace(v[e - 1]))
        --e;
    return v.sliced(b, e - b);
}

QString latin(QByteArrayView v)
{
    return QString::fromLatin1(v.data(), v.size());
}

QString decode(QByteArrayView v, bool *isUtf8 = nullptr)
{
    return DecodeRemoteName(v.data(), v.size(), isUtf8);
}

char foldAsciiLetter(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c + 32) : c;
}

// The twenty month names as bytes, in UTF-8 and in Windows-1252 (the same
// for ASCII names): a field matches when it is one of them letter for letter,
// A-Z in any case.
const QList<QByteArray> &monthNameBytes()
{
    static const QList<QByteArray> forms = [] {
        QList<QByteArray> out;
        for (const QString &name : MonthNames()) {
            out.append(name.toUtf8());
            const QByteArray latin = name.toLatin1();
            if (latin != out.constLast())
                out.append(latin);
        }
        return out;
    }();
    return forms;
}

bool isMonthName(QByteArrayView field)
{
    if (field.size() < 3 || field.size() > 6)
        return false;
    for (const QByteArray &name : monthNameBytes()) {
        if (name.size() != field.size())
            continue;
        qsizetype i = 0;
        while (i < field.size() && foldAsciiLetter(field[i]) == foldAsciiLetter(name[i]))
            ++i;
        if (i == field.size())
            return true;
    }
    return false;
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

} // namespace

struct LineCaches
{
    TextCache attributes, owner, group, modified;
};

namespace {

// From the last "." on, dot included; empty without a ".".
QStringView extensionOf(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QStringView() : QStringView(name).sliced(dot);
}

// The list holds lower-case extensions with their dot.
bool hasExtensionIn(QStringView ext, const QStringList &list)
{
    return !ext.isEmpty() && !list.isEmpty() && list.contains(ext, Qt::CaseInsensitive);
}

bool isPictureExtension(QStringView ext)
{
    for (const char *picture : {".jpg", ".png", ".bmp", ".ico"}) {
        if (ext.compare(QLatin1String(picture), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QDate effectiveToday(const Options &options)
{
    return options.today.isValid() ? options.today : QDate::currentDate();
}

} // namespace

QList<QByteArrayView> SplitLines(QByteArrayView data)
{
    QList<QByteArrayView> lines;
    lines.reserve(data.size() / 48 + 1);
    qsizetype start = 0;
    const qsizetype n = data.size();
    qsizetype i = 0;
    while (i < n) {
        const char c = data[i];
        if (c == '\r' || c == '\n') {
            lines.append(data.sliced(start, i - start));
            if (c == '\r' && i + 1 < n && data[i + 1] == '\n')
                ++i;
            start = i + 1;
        }
        ++i;
    }
    if (start < n)
        lines.append(data.sliced(start));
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

// Both parsers expect lower-case binary extensions and a valid today.
std::optional<RemoteEntry> parseUnix(QByteArrayView line, const Options &options,
                                     LineCaches &caches)
{
    if (line.isEmpty())
        return std::nullopt;
    RemoteEntry e;
    switch (line[0]) {
    case '-':
        e.Kind = RemoteKind::file;
        break;
    case 'd':
        e.Kind = RemoteKind::folder;
        break;
    case 'l':
        e.Kind = RemoteKind::link;
        break;
    default:
        return std::nullopt; // "total", devices, pipes, sockets
    }

    FieldReader fields(line);
    const QByteArrayView attributes = fields.next();
    const QByteArrayView linkCount = fields.next();
    QByteArrayView owner;
    if (linkCount != QByteArrayView("folder"))
        owner = fields.next();
    QByteArrayView group = fields.next();
    QByteArrayView size = fields.next();
    QByteArrayView candidate = fields.next();

    QByteArrayView month;
    QByteArrayView day;
    if (isMonthName(candidate)) {
        month = candidate;
        day = fields.next();
    } else {
        // No group column: everything read so far sits one column early.
        month = size;
        size = group;
        group = QByteArrayView();
        day = candidate;
    }
    const QByteArrayView timeOrYear = fields.next();
    QByteArrayView namePart = fields.rest();
    if (timeOrYear.isEmpty() || namePart.isEmpty())
        return std::nullopt; // a line too short to hold a name
    if (namePart == QByteArrayView("."))
        return std::nullopt;

    const qsizetype arrow = namePart.indexOf(QByteArrayView("->"));
    if (arrow >= 0) {
        if (e.Kind == RemoteKind::link)
            e.LinkTarget = decode(trimmed(namePart.sliced(arrow + 2)));
        namePart = namePart.first(arrow);
    }
    const QByteArrayView rawName = trimmed(namePart);
    e.RawName = rawName.toByteArray();
    e.Name = decode(rawName, &e.NameIsUtf8);
    e.RawSize = latin(size);
    e.Group = caches.group.get(group, [&] { return decode(group); });
    e.Owner = caches.owner.get(owner, [&] { return decode(owner); });

    if (e.isParent()) {
        if (e.Kind != RemoteKind::file)
            e.Icon = RemoteIcon::Parent;
    } else {
        e.SizeText = SizeToText(e.RawSize, false);
        const QByteArrayView dateSpan(month.data(),
                                      timeOrYear.data() + timeOrYear.size() - month.data());
        e.Modified = caches.modified.get(
            dateSpan, [&] { return ListingDateToText(month, day, timeOrYear, options.today); });
        e.Attributes = caches.attributes.get(attributes, [&] { return latin(attributes); });
        if (e.Kind != RemoteKind::file)
            e.Icon = RemoteIcon::Folder;
    }
    if (e.Kind == RemoteKind::file)
        e.Icon = hasExtensionIn(extensionOf(e.Name), options.binaryExtensions) ? RemoteIcon::Binary
                                                                               : RemoteIcon::File;
    if (e.Kind == RemoteKind::link)
        e.Icon = RemoteIcon::Link;
    return e;
}

std::optional<RemoteEntry> parseWindows(QByteArrayView line, const Options &options,
                                        LineCaches &caches)
{
    FieldReader fields(line);
    const QByteArrayView date = fields.next();
    const QByteArrayView time = fields.next();
    const QByteArrayView sizeField = fields.next();
    const QByteArrayView name = fields.rest();
    if (name.isEmpty())
        return std::nullopt; // empty, or too short to hold a name

    RemoteEntry e;
    e.RawName = name.toByteArray();
    e.Name = decode(name, &e.NameIsUtf8);
    e.RawSize = sizeField == QByteArrayView("<DIR>") ? QStringLiteral("0") : latin(sizeField);
    e.SizeText = SizeToText(e.RawSize, false);
    const QByteArrayView dateSpan(date.data(), time.data() + time.size() - date.data());
    e.Modified = caches.modified.get(
        dateSpan, [&]() -> QString { return latin(date) + QLatin1Char(' ') + latin(time); });
    e.Kind = line.indexOf(QByteArrayView("<DIR>")) >= 0 ? RemoteKind::folder : RemoteKind::file;
    if (e.Kind == RemoteKind::folder) {
        e.Icon = e.isParent() ? RemoteIcon::Parent : RemoteIcon::Folder;
        return e;
    }
    const QStringView ext = extensionOf(e.Name);
    if (isPictureExtension(ext))
        e.Icon = RemoteIcon::Picture;
    else if (hasExtensionIn(ext, options.binaryExtensions))
        e.Icon = RemoteIcon::Binary;
    else
        e.Icon = RemoteIcon::File;
    return e;
}

Options normalised(const Options &options)
{
    Options opts = options;
    opts.today = effectiveToday(options);
    for (QString &ext : opts.binaryExtensions)
        ext = ext.toLower();
    return opts;
}

} // namespace

std::optional<RemoteEntry> ParseUnixLine(QByteArrayView line, const Options &options)
{
    LineCaches caches;
    return parseUnix(line, normalised(options), caches);
}

std::optional<RemoteEntry> ParseWindowsLine(QByteArrayView line, const Options &options)
{
    LineCaches caches;
    return parseWindows(line, normalised(options), caches);
}

Result Parse(QByteArrayView data, const Options &options)
{
    const Options opts = normalised(options);
    LineCaches caches;
    Result result;
    const QList<QByteArrayView> lines = SplitLines(data);
    result.serverIsWindows = DetectWindowsListing(lines);
    result.entries.reserve(lines.size());
    for (const QByteArrayView line : lines) {
        std::optional<RemoteEntry> entry = result.serverIsWindows ? parseWindows(line, opts, caches)
                                                                  : parseUnix(line, opts, caches);
        if (!entry)
            continue;
        if (!result.serverIsWindows && entry->isParent())
            result.listedParent = true;
        result.entries.append(std::move(*entry));
    }
    return result;
}

RemoteEntry ParentEntry()
{
    RemoteEntry e;
    e.Name = QStringLiteral("..");
    e.RawName = QByteArrayLiteral("..");
    e.Kind = RemoteKind::folder;
    e.Icon = RemoteIcon::Parent;
    return e;
}

} // namespace ListingParser

QString RemoteKindText(RemoteKind kind)
{
    switch (kind) {
    case RemoteKind::folder:
        return QStringLiteral("folder");
    case RemoteKind::link:
        return QStringLiteral("link");
    case RemoteKind::file:
        break;
    }
    return QStringLiteral("file");
}
