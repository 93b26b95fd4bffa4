#pragma once

#include <QByteArray>

// Line-end conversion of ASCII-mode transfers, chunk by chunk. The network
// form has CR LF; the local file has LF. Each converter keeps the one byte
// of state it needs across chunk boundaries.

// Download: CR LF becomes LF. A CR at the end of a chunk is held back until
// the next chunk shows whether an LF follows; finish() releases it.
class FtpAsciiDecoder
{
public:
    void convert(const char *data, qsizetype size, QByteArray &out);
    void finish(QByteArray &out);

private:
    bool m_pendingCr = false;
};

// Upload: LF becomes CR LF, except where a CR already stands before the LF
// (also when that CR ended the previous chunk), so CR LF is never doubled.
class FtpAsciiEncoder
{
public:
    void convert(const char *data, qsizetype size, QByteArray &out);

private:
    char m_last = 0;
};
