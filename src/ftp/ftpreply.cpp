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

// Complete lines are taken out of the buffer as they arrive and kept with the
// reply begun so far, so each byte is looked at once however many reads a
// long reply takes.
FtpReplyParser::Status FtpReplyParser::next(FtpReply &reply)
{
    reply = FtpReply();
    qsizetype pos = 0;
    for (;;) {
        const qsizetype end = m_buffer.indexOf('\n', pos);
        if (end < 0) {
            if (m_buffer.size() - pos > MaxLineLength) {
                reply.lines = {m_buffer.mid(pos, 80)};
                clear();
                return Status::Error;
            }
            m_buffer.remove(0, pos);
            return Status::Incomplete;
        }
        QByteArray line = m_buffer.mid(pos, end - pos);
        if (line.endsWith('\r'))
            line.chop(1);
        m_replyBytes += end + 1 - pos;
        pos = end + 1;
        if (m_lines.isEmpty()) {
            m_code = lineCode(line);
            const bool valid = m_code >= 100 && m_code < 600 &&
                               (line.size() == 3 || line[3] == ' ' || line[3] == '-');
            if (!valid) {
                m_buffer.remove(0, pos);
                m_replyBytes = 0;
                reply.lines = {line};
                return Status::Error;
            }
        }
        if (isFinalLineOf(line, m_code)) {
            m_lines.append(line);
            m_buffer.remove(0, pos);
            reply.code = m_code;
            reply.lines.swap(m_lines);
            m_code = -1;
            m_replyBytes = 0;
            return Status::Ok;
        }
        if (m_lines.size() + 1 >= MaxReplyLines || m_replyBytes > MaxReplyBytes) {
            reply.lines = {(m_lines.isEmpty() ? line : m_lines.constFirst()).left(80)};
            clear();
            return Status::Error;
        }
        m_lines.append(line);
    }
}

void FtpReplyParser::clear()
{
    m_buffer.clear();
    m_lines.clear();
    m_code = -1;
    m_replyBytes = 0;
}
