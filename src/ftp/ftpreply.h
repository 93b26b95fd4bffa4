#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>

// One server reply: its three-digit code and its lines as received (line
// ends removed). A multi-line reply ("123-" ... "123 ") keeps every line.
struct FtpReply
{
    int code = 0;
    QList<QByteArray> lines;

    // The reply's text for messages: its last line ("550 No such file").
    QByteArray text() const { return lines.isEmpty() ? QByteArray() : lines.constLast(); }
    bool isPreliminary() const { return code >= 100 && code < 200; }
};

// Splits the control connection's byte stream into replies. Plain code with
// no event loop: feed bytes with addData(), take replies with next().
// Lines end with CR LF or a bare LF; a reply may arrive in any number of
// pieces.
class FtpReplyParser
{
public:
    enum class Status {
        Ok,         // one reply taken out of the buffer
        Incomplete, // more bytes needed
        Error,      // a line that cannot start a reply, or a limit hit: its first bytes are
                    // returned in reply.lines
    };

    void addData(const QByteArray &data) { m_buffer += data; }
    Status next(FtpReply &reply);
    void clear();
    bool hasPendingData() const
    {
        return !m_buffer.isEmpty() || !m_lines.isEmpty() || m_skipLine || m_skipCode >= 0;
    }

private:
    // Longest line accepted before the stream counts as garbage.
    static constexpr qsizetype MaxLineLength = 64 * 1024;
    // A multi-line reply that never ends is given up at this size, so that a
    // broken or hostile server cannot make it grow without bound.
    static constexpr qsizetype MaxReplyBytes = 1024 * 1024;
    static constexpr qsizetype MaxReplyLines = 10000;

    Status refuseLongLine(FtpReply &reply, qsizetype pos, qsizetype end);
    void resetReply();

    QByteArray m_buffer;       // bytes not yet taken into a reply line
    QList<QByteArray> m_lines; // lines of the reply begun so far
    int m_code = -1;           // its code
    qsizetype m_replyBytes = 0;
    bool m_skipLine = false; // the rest of an over-long line is still coming
    int m_skipCode = -1;     // skipping a given-up multi-line reply up to its final line
};

// The values carried by particular replies. Pure functions: a reply in, a
// value out; false (or empty) when the reply does not hold a readable value.
namespace FtpReplyValues {

// The feature lines of a 211 reply to FEAT, trimmed, as listed
// ("MLST type*;size*;", "REST STREAM", "UTF8").
QList<QByteArray> features(const FtpReply &reply);
// The feature name of one feature line: its first word, upper-cased.
QByteArray featureName(const QByteArray &line);

// The "OPTS MLST" argument that turns on the facts the program reads
// (type, size, modify, UNIX.mode, owner and group), from the MLST feature
// line ("MLST type*;size*;modify*;UNIX.mode;"); empty when every one the
// server offers is on already.
QByteArray mlstFactsToEnable(const QByteArray &featureLine);

// "227 Entering Passive Mode (h1,h2,h3,h4,p1,p2)": every field a number of
// 0..255 standing alone (no digit glued on either side).
bool passiveAddress(const QByteArray &text, quint32 &ipv4, quint16 &port);
// "229 Entering Extended Passive Mode (|||port|)", any printable delimiter.
bool extendedPassivePort(const QByteArray &text, quint16 &port);

// The size a 150 reply announces: "150 Opening ... (1000 bytes)."
bool announcedSize(const QByteArray &text, qint64 &value);
// "213 <size>"
bool size(const FtpReply &reply, qint64 &value);
// "213 YYYYMMDDhhmmss[.sss]", a UTC time.
bool modificationTime(const FtpReply &reply, QDateTime &utc);
// The facts line of a 250 reply to MLST, without its leading space.
bool factsLine(const FtpReply &reply, QByteArray &facts);
// The path of a 257 reply: '257 "/a ""b""" is current' -> /a "b".
bool quotedPath(const FtpReply &reply, QByteArray &path);

} // namespace FtpReplyValues
