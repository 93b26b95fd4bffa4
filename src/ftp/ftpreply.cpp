#include "ftpreply.h"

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

FtpReplyParser::Status FtpReplyParser::next(FtpReply &reply)
{
    reply = FtpReply();
    qsizetype pos = 0;
    QList<QByteArray> lines;
    int code = -1;
    for (;;) {
        const qsizetype end = m_buffer.indexOf('\n', pos);
        if (end < 0) {
            if (m_buffer.size() - pos > MaxLineLength) {
                reply.lines = {m_buffer.mid(pos, 80)};
                m_buffer.clear();
                return Status::Error;
            }
            return Status::Incomplete;
        }
        QByteArray line = m_buffer.mid(pos, end - pos);
        if (line.endsWith('\r'))
            line.chop(1);
        pos = end + 1;
        if (lines.isEmpty()) {
            code = lineCode(line);
            const bool valid =
                code >= 100 && code < 600 && (line.size() == 3 || line[3] == ' ' || line[3] == '-');
            if (!valid) {
                m_buffer.remove(0, pos);
                reply.lines = {line};
                return Status::Error;
            }
        }
        lines.append(line);
        if (isFinalLineOf(line, code)) {
            m_buffer.remove(0, pos);
            reply.code = code;
            reply.lines = lines;
            return Status::Ok;
        }
    }
}

void FtpReplyParser::clear()
{
    m_buffer.clear();
}
