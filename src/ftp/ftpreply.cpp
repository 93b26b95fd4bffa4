#include "ftpreply.h"

#include <limits>

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The code of a line that starts with three digits, or -1.
int lineCode(const QByteArray &line)
{
    if (line.size() < 3 || !isDigit(line[0]) || !isDigit(line[1]) || !isDigit(line[2]))
        return -1;
    return (line[0] - '0') * 100 + (line[1] - '0') * 10 + (line[2] - '0');
}

// "123 text" or a bare "123" ends a reply; "123-text" opens a multi-line one.
bool isFinalLineOf(const QByteArray &line, int code)
{
    return lineCode(line) == code && (line.size() == 3 || line[3] == ' ');
}

} // namespace

// Complete lines are taken out of the buffer as they arrive and kept with the
// reply begun so far. The limits hold however the bytes are split into reads:
// a line is judged by its length, never by where a read ended. After a limit
// is hit the rest of the offending line (and of its multi-line reply) is
// skipped, and whatever follows it is read as usual.
FtpReplyParser::Status FtpReplyParser::next(FtpReply &reply)
{
    reply = FtpReply();
    qsizetype pos = 0;
    for (;;) {
        const qsizetype end = m_buffer.indexOf('\n', pos);
        if (end < 0) {
            const qsizetype rest = m_buffer.size() - pos;
            if (m_skipLine) {
                m_buffer.clear();
                return Status::Incomplete;
            }
            // Without its line end the line is already too long when even a
            // final CR would leave more than the limit.
            if (rest > MaxLineLength + 1 ||
                (rest == MaxLineLength + 1 && m_buffer.back() != '\r')) {
                if (m_skipCode < 0)
                    return refuseLongLine(reply, pos, -1);
                if (isFinalLineOf(m_buffer.mid(pos, 4), m_skipCode))
                    m_skipCode = -1;
                m_skipLine = true;
                m_buffer.clear();
                return Status::Incomplete;
            }
            m_buffer.remove(0, pos);
            return Status::Incomplete;
        }
        qsizetype length = end - pos;
        if (length > 0 && m_buffer[end - 1] == '\r')
            --length;
        if (m_skipLine) {
            m_skipLine = false; // the end of a line refused before
            pos = end + 1;
            continue;
        }
        if (length > MaxLineLength && m_skipCode < 0)
            return refuseLongLine(reply, pos, end);
        const QByteArray line = m_buffer.mid(pos, length);
        m_replyBytes += end + 1 - pos;
        pos = end + 1;
        if (m_skipCode >= 0) {
            // The rest of a reply given up before.
            if (isFinalLineOf(line, m_skipCode))
                m_skipCode = -1;
            m_replyBytes = 0;
            continue;
        }
        if (m_lines.isEmpty()) {
            m_code = lineCode(line);
            const bool valid = m_code >= 100 && m_code < 600 &&
                               (line.size() == 3 || line[3] == ' ' || line[3] == '-');
            if (!valid) {
                m_buffer.remove(0, pos);
                resetReply();
                reply.lines = {line};
                return Status::Error;
            }
        }
        if (isFinalLineOf(line, m_code)) {
            m_lines.append(line);
            m_buffer.remove(0, pos);
            reply.code = m_code;
            reply.lines.swap(m_lines);
            resetReply();
            return Status::Ok;
        }
        if (m_lines.size() + 1 >= MaxReplyLines || m_replyBytes > MaxReplyBytes) {
            reply.lines = {(m_lines.isEmpty() ? line : m_lines.constFirst()).left(80)};
            m_skipCode = m_code;
            m_buffer.remove(0, pos);
            resetReply();
            return Status::Error;
        }
        m_lines.append(line);
    }
}

// A line over the limit, starting at `pos` and ending at the LF at `end`
// (-1: its end has not arrived). Its first bytes are reported; the rest of
// it is skipped, and so is the rest of a multi-line reply it belongs to.
FtpReplyParser::Status FtpReplyParser::refuseLongLine(FtpReply &reply, qsizetype pos, qsizetype end)
{
    const QByteArray start = m_buffer.mid(pos, 80);
    reply.lines = {start};
    const int code = m_lines.isEmpty() ? lineCode(start) : m_code;
    const bool opensOrContinues =
        code >= 0 && !isFinalLineOf(start, code) && (!m_lines.isEmpty() || start[3] == '-');
    m_skipCode = opensOrContinues ? code : -1;
    if (end < 0) {
        m_skipLine = true;
        m_buffer.clear();
    } else {
        m_buffer.remove(0, end + 1);
    }
    resetReply();
    return Status::Error;
}

void FtpReplyParser::resetReply()
{
    m_lines.clear();
    m_code = -1;
    m_replyBytes = 0;
}

void FtpReplyParser::clear()
{
    m_buffer.clear();
    resetReply();
    m_skipLine = false;
    m_skipCode = -1;
}

namespace FtpReplyValues {

namespace {

// Reads the digits of text[pos..end) as a number not above `max`.
bool readNumber(const QByteArray &text, qsizetype pos, qsizetype end, qint64 max, qint64 &value)
{
    if (pos >= end || end - pos > 19)
        return false;
    value = 0;
    for (qsizetype i = pos; i < end; ++i) {
        if (!isDigit(text[i]))
            return false;
        value = value * 10 + (text[i] - '0');
        if (value > max)
            return false;
    }
    return true;
}

// The text after "213 ", trimmed; empty for any other reply.
QByteArray text213(const FtpReply &reply)
{
    if (reply.code != 213 || reply.lines.size() != 1)
        return {};
    return reply.lines.constFirst().mid(4).trimmed();
}

} // namespace

QList<QByteArray> features(const FtpReply &reply)
{
    QList<QByteArray> lines;
    if (reply.code != 211)
        return lines;
    // The first and the last line are the reply's frame ("211-Features:",
    // "211 End"); the features stand between them.
    for (qsizetype i = 1; i + 1 < reply.lines.size(); ++i) {
        const QByteArray line = reply.lines.at(i).trimmed();
        if (!line.isEmpty())
            lines.append(line);
    }
    return lines;
}

QByteArray featureName(const QByteArray &line)
{
    const QByteArray trimmed = line.trimmed();
    const qsizetype blank = trimmed.indexOf(' ');
    return (blank < 0 ? trimmed : trimmed.left(blank)).toUpper();
}

QByteArray mlstFactsToEnable(const QByteArray &featureLine)
{
    static const QList<QByteArray> wanted{"type",       "size",       "modify",   "unix.mode",
                                          "unix.owner", "unix.group", "unix.uid", "unix.gid"};
    const qsizetype blank = featureLine.indexOf(' ');
    if (blank < 0)
        return {};
    QByteArray request;
    bool change = false;
    for (QByteArray fact : featureLine.mid(blank + 1).trimmed().split(';')) {
        const bool enabled = fact.endsWith('*');
        if (enabled)
            fact.chop(1);
        if (fact.isEmpty() || !wanted.contains(fact.toLower()))
            continue;
        request += fact + ';'; // the server's own spelling
        change = change || !enabled;
    }
    return change ? request : QByteArray();
}

bool passiveAddress(const QByteArray &text, quint32 &ipv4, quint16 &port)
{
    // The first run of comma-separated numbers is the address; a field above
    // 255 makes the reply unreadable rather than giving a shorter match.
    for (qsizetype start = 0; start < text.size(); ++start) {
        if (!isDigit(text[start]))
            continue;
        qint64 fields[6] = {};
        int count = 0;
        qsizetype pos = start;
        for (;;) {
            qsizetype end = pos;
            while (end < text.size() && isDigit(text[end]))
                ++end;
            qint64 value = 0;
            if (!readNumber(text, pos, end, 999999, value))
                return false;
            if (count < 6)
                fields[count] = value;
            ++count;
            pos = end;
            if (end + 1 < text.size() && text[end] == ',' && isDigit(text[end + 1])) {
                pos = end + 1;
                continue;
            }
            break;
        }
        if (count < 2) {
            start = pos; // a lone number, such as the reply code
            continue;
        }
        if (count != 6)
            return false;
        for (const qint64 field : fields) {
            if (field > 255)
                return false;
        }
        ipv4 = quint32(fields[0] << 24 | fields[1] << 16 | fields[2] << 8 | fields[3]);
        port = quint16(fields[4] * 256 + fields[5]);
        return true;
    }
    return false;
}

bool extendedPassivePort(const QByteArray &text, quint16 &port)
{
    const qsizetype open = text.indexOf('(');
    const qsizetype close = text.indexOf(')', open + 1);
    if (open < 0 || close < 0 || close - open < 6)
        return false;
    const QByteArray inner = text.mid(open + 1, close - open - 1);
    const char d = inner[0];
    if (d < 33 || d > 126 || isDigit(d))
        return false;
    // "|||6446|": network protocol and address left empty, the port, the end.
    if (inner.size() < 5 || inner[1] != d || inner[2] != d || inner.back() != d)
        return false;
    qint64 value = 0;
    if (!readNumber(inner, 3, inner.size() - 1, 65535, value) || value == 0)
        return false;
    port = quint16(value);
    return true;
}

bool announcedSize(const QByteArray &text, qint64 &value)
{
    const qsizetype at = text.lastIndexOf(" bytes)");
    if (at < 0)
        return false;
    qsizetype start = at;
    while (start > 0 && isDigit(text[start - 1]))
        --start;
    if (start == at || start == 0 || text[start - 1] != '(')
        return false;
    return readNumber(text, start, at, std::numeric_limits<qint64>::max() / 10, value);
}

bool size(const FtpReply &reply, qint64 &value)
{
    const QByteArray text = text213(reply);
    return readNumber(text, 0, text.size(), std::numeric_limits<qint64>::max() / 10, value);
}

bool modificationTime(const FtpReply &reply, QDateTime &utc)
{
    const QByteArray text = text213(reply);
    if (text.size() < 14)
        return false;
    qint64 n[6] = {};
    const int widths[6] = {4, 2, 2, 2, 2, 2};
    qsizetype pos = 0;
    for (int i = 0; i < 6; ++i) {
        if (!readNumber(text, pos, pos + widths[i], 9999, n[i]))
            return false;
        pos += widths[i];
    }
    int ms = 0;
    if (pos < text.size()) {
        if (text[pos] != '.' || pos + 1 >= text.size())
            return false;
        qint64 fraction = 0;
        if (!readNumber(text, pos + 1, text.size(), std::numeric_limits<qint64>::max() / 10,
                        fraction))
            return false;
        // Only the first three digits count: milliseconds.
        const QByteArray digits = text.mid(pos + 1, 3).leftJustified(3, '0');
        ms = digits.toInt();
    }
    const QDate date{int(n[0]), int(n[1]), int(n[2])};
    const QTime time{int(n[3]), int(n[4]), int(n[5]), ms};
    if (!date.isValid() || !time.isValid())
        return false;
    utc = QDateTime(date, time, Qt::UTC);
    return true;
}

bool factsLine(const FtpReply &reply, QByteArray &facts)
{
    if (reply.code != 250)
        return false;
    for (qsizetype i = 1; i + 1 < reply.lines.size(); ++i) {
        const QByteArray &line = reply.lines.at(i);
        if (line.startsWith(' ') && line.size() > 1) {
            facts = line.mid(1);
            return true;
        }
    }
    return false;
}

bool quotedPath(const FtpReply &reply, QByteArray &path)
{
    if (reply.code != 257)
        return false;
    const QByteArray text = reply.text();
    qsizetype i = text.indexOf('"');
    if (i < 0)
        return false;
    QByteArray result;
    for (++i; i < text.size(); ++i) {
        if (text.at(i) != '"') {
            result += text.at(i);
        } else if (i + 1 < text.size() && text.at(i + 1) == '"') {
            result += '"'; // a quote inside the name is doubled
            ++i;
        } else {
            path = result;
            return !result.isEmpty();
        }
    }
    return false; // no closing quote
}

} // namespace FtpReplyValues
