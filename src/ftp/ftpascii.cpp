/*
 * Converts line ends chunk by chunk, remembering one byte so that a CR LF split between two chunks
 * is treated like an unsplit one. Each call replaces the contents of out.
 */
#include "ftpascii.h"

void FtpAsciiDecoder::convert(const char *data, qsizetype size, QByteArray &out)
{
    out.clear();
    // An empty chunk leaves a held CR pending.
    if (size <= 0)
        return;
    // The extra byte is for a held CR: "\r" followed by "ab" puts out three bytes for a chunk of
    // two.
    out.reserve(size + 1);
    qsizetype i = 0;
    if (m_pendingCr) {
        m_pendingCr = false;
        if (size > 0 && data[0] == '\n') {
            out.append('\n');
            i = 1;
        } else {
            out.append('\r');
        }
    }
    for (; i < size; ++i) {
        const char c = data[i];
        if (c != '\r') {
            out.append(c);
            continue;
        }
        if (i + 1 == size) {
            m_pendingCr = true;
        } else if (data[i + 1] == '\n') {
            out.append('\n');
            ++i;
        } else {
            out.append('\r');
        }
    }
}

void FtpAsciiDecoder::finish(QByteArray &out)
{
    out.clear();
    if (m_pendingCr)
        out.append('\r');
    m_pendingCr = false;
}

void FtpAsciiEncoder::convert(const char *data, qsizetype size, QByteArray &out)
{
    out.clear();
    out.reserve(size + size / 16 + 1);
    for (qsizetype i = 0; i < size; ++i) {
        const char c = data[i];
        if (c == '\n' && m_last != '\r')
            out.append('\r');
        out.append(c);
        m_last = c;
    }
}
