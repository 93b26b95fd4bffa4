/*
 * Speaks SFTP version 3 directly over a libssh channel, so that uploads and downloads can keep
 * many requests in flight. After open() has done the handshake, each operation builds a payload,
 * send() frames it and receive() reads the next reply, which is matched by its id. Operations
 * share the channel and its read buffer, so they must run one after another. A RemoteError with an
 * empty message means success. When the stream breaks or a reply does not match, lost() drops the
 * channel, and later operations fail until open() succeeds again.
 */
#include "sftprawchannel.h"

#include "sftperror.h"

#include <libssh/sftp.h>

#include <QMap>
#include <QQueue>
#include <QSet>
#include <QtEndian>

#include <cstring>

namespace {

// Packet types and flags of SFTP version 3.
constexpr quint8 FxpInit = 1;
constexpr quint8 FxpVersion = 2;
constexpr quint8 FxpOpen = 3;
constexpr quint8 FxpClose = 4;
constexpr quint8 FxpRead = 5;
constexpr quint8 FxpWrite = 6;
constexpr quint8 FxpData = 103;
constexpr quint32 PflagsRead = 0x01;
constexpr quint8 FxpStatus = 101;
constexpr quint8 FxpHandle = 102;
constexpr quint8 FxpExtended = 200;
constexpr quint32 PflagsWrite = 0x02;
constexpr quint32 PflagsCreate = 0x08;
constexpr quint32 PflagsTruncate = 0x10;
constexpr quint32 AttrPermissions = 0x04;

// As OpenSSH's client: many writes in flight hide the round trips.
constexpr qint64 WriteBlock = 64 * 1024;
// 64 blocks of 64 KiB allow up to 4 MiB of unanswered data.
constexpr int WritesInFlight = 64;
// OpenSSH answers reads of up to 255 KiB; a server that answers less sets
// the block for the rest.
constexpr quint32 ReadBlock = 252 * 1024;
constexpr int ReadsInFlight = 64;
// libssh 0.10 keeps a channel's window at 1.28 MB unless a read asks for more
// than is buffered and still allowed: then it opens the window to the size
// asked. Reading in chunks this large keeps about as much in flight (80 MB/s
// at 100 ms round trips); 1.28 MB held a download to a third of OpenSSH's.
constexpr qint64 ReceiveChunk = 8 * 1024 * 1024;

// SFTP numbers are big-endian: 3 goes out as 00 00 00 03.
void putU32(QByteArray &out, quint32 v)
{
    char b[4];
    qToBigEndian(v, b);
    out.append(b, 4);
}

void putU64(QByteArray &out, quint64 v)
{
    char b[8];
    qToBigEndian(v, b);
    out.append(b, 8);
}

// A string is its byte count followed by its bytes, without a terminator, so paths and handles may
// hold any byte.
void putString(QByteArray &out, const QByteArray &s)
{
    putU32(out, quint32(s.size()));
    out.append(s);
}

// Reads from a reply's body; false once it runs short.
class Reader
{
public:
    explicit Reader(const QByteArray &data)
        : m_data(data)
    {
    }
    // When too few bytes are left, neither *v nor the position changes, so the caller's initial
    // value stands.
    bool u32(quint32 *v)
    {
        if (m_pos + 4 > m_data.size())
            return false;
        *v = qFromBigEndian<quint32>(m_data.constData() + m_pos);
        m_pos += 4;
        return true;
    }
    bool string(QByteArray *s)
    {
        quint32 n = 0;
        if (!u32(&n) || m_pos + qsizetype(n) > m_data.size())
            return false;
        *s = m_data.mid(m_pos, n);
        m_pos += n;
        return true;
    }
    bool atEnd() const { return m_pos >= m_data.size(); }

private:
    // A reference, not a copy: the byte array must outlive the Reader and stay unchanged
    // meanwhile.
    const QByteArray &m_data;
    qsizetype m_pos = 0;
};

} // namespace

SftpRawChannel::SftpRawChannel(ssh_session session)
    : m_session(session)
{
}

// The session is the caller's and is not freed, but it must still exist here, because it is asked
// whether it is connected. Closing sends a message and so is tried only on a live connection; the
// channel is freed either way.
SftpRawChannel::~SftpRawChannel()
{
    if (m_channel) {
        if (ssh_is_connected(m_session))
            ssh_channel_close(m_channel);
        ssh_channel_free(m_channel);
    }
}

// Call it only while no channel is held, since m_channel is overwritten. If the subsystem is
// refused or the handshake fails, m_channel is null again.
bool SftpRawChannel::open()
{
    m_channel = ssh_channel_new(m_session);
    if (!m_channel)
        return false;
    if (ssh_channel_open_session(m_channel) != SSH_OK ||
        ssh_channel_request_subsystem(m_channel, "sftp") != SSH_OK) {
        ssh_channel_free(m_channel);
        m_channel = nullptr;
        return false;
    }
    QByteArray init;
    putU32(init, 3);
    // The version packet has no id: read it by hand.
    QByteArray packet;
    // The length counts the type byte but not itself: with the four-byte version the packet is 00
    // 00 00 05 01 00 00 00 03.
    putU32(packet, quint32(init.size() + 1));
    packet.append(char(FxpInit));
    packet.append(init);
    char head[5];
    quint32 length = 0;
    if (ssh_channel_write(m_channel, packet.constData(), uint32_t(packet.size())) !=
            int(packet.size()) ||
        !readExactly(head, 5) || quint8(head[4]) != FxpVersion ||
        (length = qFromBigEndian<quint32>(head)) < 5 || length > 256 * 1024) {
        lost();
        return false;
    }
    // The type byte was already read as the fifth byte of head, hence one less than length. At
    // least the four bytes of the version remain.
    QByteArray body(length - 1, Qt::Uninitialized);
    if (!readExactly(body.data(), body.size())) {
        lost();
        return false;
    }
    Reader r(body);
    quint32 version = 0;
    r.u32(&version);
    QByteArray name, data;
    // The rest of the body is pairs of extension name and data; a pair that is cut short ends the
    // loop and is not stored.
    while (!r.atEnd() && r.string(&name) && r.string(&data))
        m_extensions.insert(name, data);
    return true;
}

// Serves small reads from m_in, where m_inPos to m_inEnd marks the bytes not yet used, and refills
// it only when it is empty. If nine bytes are wanted and four are left, it copies four, reads from
// the channel and copies five more. After false, part of data may already be overwritten.
bool SftpRawChannel::readExactly(char *data, qint64 size)
{
    qint64 done = 0;
    while (done < size) {
        if (m_inPos == m_inEnd) {
            if (m_in.size() < ReceiveChunk)
                m_in.resize(ReceiveChunk);
            // Returns what has arrived, at least a byte; only the size asked
            // moves the window.
            const int n = ssh_channel_read(m_channel, m_in.data(), uint32_t(ReceiveChunk), 0);
            if (n <= 0)
                return false;
            m_inPos = 0;
            m_inEnd = n;
        }
        const qint64 take = qMin(size - done, qint64(m_inEnd - m_inPos));
        std::memcpy(data + done, m_in.constData() + m_inPos, size_t(take));
        m_inPos += take;
        done += take;
    }
    return true;
}

bool SftpRawChannel::send(quint8 type, const QByteArray &payload)
{
    QByteArray packet;
    packet.reserve(payload.size() + 5);
    putU32(packet, quint32(payload.size() + 1));
    packet.append(char(type));
    packet.append(payload);
    // A short write counts as failure, as the server would take the next packet for the rest of
    // this one.
    return m_channel && ssh_channel_write(m_channel, packet.constData(), uint32_t(packet.size())) ==
                            int(packet.size());
}

// The nine bytes are length, type and id. The length covers type and id, so it is at least 5 and
// the body is 5 shorter: a full 258048-byte data reply has length 258057 and a body of 258052, its
// own byte count included. The upper limit bounds what resize() allocates. After false the
// position in the stream is unknown, so callers go on to lost().
bool SftpRawChannel::receive(Reply *reply)
{
    char head[9];
    if (!m_channel || !readExactly(head, 9))
        return false;
    const quint32 length = qFromBigEndian<quint32>(head);
    if (length < 5 || length > 1024 * 1024)
        return false;
    reply->type = quint8(head[4]);
    reply->id = qFromBigEndian<quint32>(head + 5);
    reply->body.resize(length - 5);
    return readExactly(reply->body.data(), reply->body.size());
}

RemoteError SftpRawChannel::statusError(const Reply &reply) const
{
    if (reply.type != FxpStatus)
        return RemoteError(RemoteError::Kind::Other, QStringLiteral("Unexpected SFTP answer."));
    Reader r(reply.body);
    quint32 code = 0;
    QByteArray message;
    r.u32(&code);
    r.string(&message);
    if (code == SSH_FX_OK)
        return RemoteError(RemoteError::Kind::Other, QString());
    // Both texts are non-empty even if the server sends no words, since callers tell failure from
    // success by the message alone.
    return RemoteError(SftpStatusKind(int(code)),
                       message.isEmpty()
                           ? QStringLiteral("SFTP status %1").arg(code)
                           : QStringLiteral("SFTP server: ") + QString::fromUtf8(message));
}

RemoteError SftpRawChannel::lost()
{
    // Fetched before the channel is freed, so that the cleanup cannot change the session's error
    // text.
    const QString words = QString::fromUtf8(ssh_get_error(m_session));
    if (m_channel) {
        ssh_channel_free(m_channel);
        m_channel = nullptr;
    }
    // Bytes left from the old channel must not be parsed as replies on a new one.
    m_inPos = m_inEnd = 0;
    return RemoteError(RemoteError::Kind::Lost,
                       words.isEmpty() ? QStringLiteral("The connection to the server was lost.")
                                       : words);
}

RemoteError SftpRawChannel::posixRename(const QByteArray &from, const QByteArray &to)
{
    QByteArray payload;
    const quint32 id = nextId();
    putU32(payload, id);
    // A server without this extension answers with an "unsupported" status, which comes back as an
    // error of kind Other while the channel stays usable.
    putString(payload, "posix-rename@openssh.com");
    putString(payload, from);
    putString(payload, to);
    Reply reply;
    if (!send(FxpExtended, payload) || !receive(&reply) || reply.id != id)
        return lost();
    return statusError(reply);
}

// Uploads by topping up the window of unanswered writes and then taking one answer at a time. The
// read callback returns the bytes it supplied, 0 at the end or a negative number on error. The
// remote file is created or emptied on opening, so a failed or aborted upload leaves it changed.
RemoteError SftpRawChannel::write(const QByteArray &path, int mode,
                                  const std::function<qint64(char *, qint64)> &read,
                                  const std::function<void(qint64)> &progress,
                                  const std::atomic_bool *abortFlag)
{
    QByteArray payload;
    quint32 id = nextId();
    putU32(payload, id);
    putString(payload, path);
    putU32(payload, PflagsWrite | PflagsCreate | PflagsTruncate);
    putU32(payload, AttrPermissions);
    putU32(payload, quint32(mode));
    Reply reply;
    if (!send(FxpOpen, payload) || !receive(&reply) || reply.id != id)
        return lost();
    if (reply.type != FxpHandle)
        return statusError(reply);
    QByteArray handle;
    Reader(reply.body).string(&handle);

    QSet<quint32> pending;
    // Answers carry only an id, so the size of each write is kept here to count progress.
    QHash<quint32, qint64> sizes;
    RemoteError failure(RemoteError::Kind::Other, QString());
    QByteArray buffer(WriteBlock, Qt::Uninitialized);
    quint64 offset = 0;
    qint64 acknowledged = 0;
    bool end = false;
    auto takeAnswer = [&]() -> bool {
        if (!receive(&reply) || !pending.remove(reply.id)) {
            failure = lost();
            return false;
        }
        const RemoteError status = statusError(reply);
        // The first failure is the one reported; later ones are often just its consequences.
        if (!status.message.isEmpty() && failure.message.isEmpty())
            failure = status;
        acknowledged += sizes.take(reply.id);
        progress(acknowledged);
        return true;
    };
    while (m_channel) {
        if (!end && failure.message.isEmpty() && abortFlag->load()) {
            failure = RemoteError(RemoteError::Kind::Aborted, QStringLiteral("Transfer aborted."));
        }
        if (!end && failure.message.isEmpty() && pending.size() < WritesInFlight) {
            // A file of 150000 bytes is read as 65536, 65536 and 18928 bytes, written at offsets
            // 0, 65536 and 131072; the next read gives 0 and sets end.
            const qint64 n = read(buffer.data(), WriteBlock);
            if (n < 0) {
                failure =
                    RemoteError(RemoteError::Kind::Other, QStringLiteral("Local read failed."));
            } else if (n == 0) {
                end = true;
            } else {
                payload.clear();
                id = nextId();
                putU32(payload, id);
                putString(payload, handle);
                putU64(payload, offset);
                // Wraps the buffer without copying; putString then copies it into payload, so the
                // next read may reuse the buffer.
                putString(payload, QByteArray::fromRawData(buffer.constData(), n));
                if (!send(FxpWrite, payload))
                    return lost();
                pending.insert(id);
                sizes.insert(id, n);
                offset += quint64(n);
            }
            // Goes back to fill the window before waiting. After the end or a failure this branch
            // is skipped, and the loop only collects outstanding answers, so that none is mistaken
            // for the reply to the close.
            continue;
        }
        if (pending.isEmpty())
            break;
        if (!takeAnswer())
            return failure;
    }
    if (!m_channel)
        return lost();
    payload.clear();
    id = nextId();
    putU32(payload, id);
    putString(payload, handle);
    if (!send(FxpClose, payload) || !receive(&reply) || reply.id != id)
        return lost();
    // The handle is closed even after a failure, but the earlier error takes precedence over the
    // status of the close.
    if (!failure.message.isEmpty())
        return failure;
    return statusError(reply);
}

// Downloads with many reads in flight and hands the bytes to the write callback strictly in file
// order, whatever the order of the answers. A negative expected means the size is unknown:
// requests then go on until the server reports the end of the file.
RemoteError SftpRawChannel::read(const QByteArray &path, qint64 expected,
                                 const std::function<bool(const char *, qint64)> &write,
                                 const std::function<void(qint64)> &progress,
                                 const std::atomic_bool *abortFlag)
{
    QByteArray payload;
    quint32 id = nextId();
    putU32(payload, id);
    putString(payload, path);
    putU32(payload, PflagsRead);
    putU32(payload, 0); // no attributes
    Reply reply;
    if (!send(FxpOpen, payload) || !receive(&reply) || reply.id != id)
        return lost();
    if (reply.type != FxpHandle)
        return statusError(reply);
    QByteArray handle;
    Reader(reply.body).string(&handle);

    struct Request
    {
        quint64 offset;
        quint32 length;
    };
    QHash<quint32, Request> pending;
    // Keyed by offset, so the first key is always the next candidate for writing.
    QMap<quint64, QByteArray> arrived; // answers ahead of the bytes written
    quint32 block = ReadBlock;
    quint64 next = 0;    // offset of the next new request
    quint64 written = 0; // bytes handed to write, in order
    bool eof = false;
    RemoteError failure(RemoteError::Kind::Other, QString());
    auto request = [&](quint64 offset, quint32 length) {
        payload.clear();
        id = nextId();
        putU32(payload, id);
        putString(payload, handle);
        putU64(payload, offset);
        putU32(payload, length);
        if (!send(FxpRead, payload))
            return false;
        pending.insert(id, Request{offset, length});
        return true;
    };
    for (;;) {
        if (failure.message.isEmpty() && abortFlag->load())
            failure = RemoteError(RemoteError::Kind::Aborted, QStringLiteral("Transfer aborted."));
        while (failure.message.isEmpty() && !eof && pending.size() < ReadsInFlight &&
               (expected < 0 || next <= quint64(expected))) {
            // The test above includes next == expected, so a file of exactly 516096 bytes is asked
            // for at 0, 258048 and 516096; the last one meets the end, or finds data if the file
            // has grown.
            if (!request(next, block))
                return lost();
            next += block;
        }
        if (pending.isEmpty())
            break;
        if (!receive(&reply) || !pending.contains(reply.id))
            return lost();
        const Request asked = pending.take(reply.id);
        if (reply.type == FxpData) {
            quint32 n = 0;
            // The smaller of the count the server states and the bytes really present, so nothing
            // past the packet is read.
            if (reply.body.size() >= 4)
                n = qMin(qFromBigEndian<quint32>(reply.body.constData()),
                         quint32(reply.body.size() - 4));
            if (n > 0 && asked.offset == written && arrived.isEmpty()) {
                // In order, as OpenSSH answers: straight from the packet.
                if (failure.message.isEmpty() && !write(reply.body.constData() + 4, n))
                    failure = RemoteError(RemoteError::Kind::Other,
                                          QStringLiteral("Local write failed."));
                written += n;
                progress(qint64(written));
            } else if (n > 0) {
                // If the block at 258048 arrives before the one at 0, it waits here. The block at
                // 0 then joins it, as arrived is not empty, and the loop below writes both in
                // order.
                arrived.insert(asked.offset, reply.body.mid(4, n));
            }
            if (n < asked.length && failure.message.isEmpty()) {
                // A short answer: the rest of this request is asked again.
                if (n > 0 && n < block)
                    block = n;
                // If 100000 of 258048 bytes come back for offset 0, block drops to 100000 for new
                // requests and the missing 158048 are asked for at offset 100000. Without this the
                // file would have a gap that holds up all later blocks.
                if (n > 0 && !request(asked.offset + n, asked.length - n))
                    return lost();
            }
        } else {
            const RemoteError status = statusError(reply);
            Reader r(reply.body);
            quint32 code = 0;
            r.u32(&code);
            // End of file is no failure: it only stops new requests, while those in flight are
            // still collected. A status of OK carries no data and has an empty message, so it gets
            // a text of its own below, or it would pass for success.
            if (code == SSH_FX_EOF)
                eof = true;
            else if (failure.message.isEmpty())
                failure = status.message.isEmpty()
                              ? RemoteError(RemoteError::Kind::Other,
                                            QStringLiteral("Unexpected SFTP answer."))
                              : status;
        }
        bool moved = false;
        while (!arrived.isEmpty() && arrived.firstKey() == written) {
            const QByteArray data = arrived.take(written);
            if (failure.message.isEmpty() && !write(data.constData(), data.size()))
                failure =
                    RemoteError(RemoteError::Kind::Other, QStringLiteral("Local write failed."));
            // Counted even when a failure kept the data from being written, so that the blocks
            // still waiting leave the map in turn.
            written += quint64(data.size());
            moved = true;
        }
        if (moved)
            progress(qint64(written));
    }
    // Reached only with no read outstanding, so the next reply has to be the one to this close.
    payload.clear();
    id = nextId();
    putU32(payload, id);
    putString(payload, handle);
    if (!send(FxpClose, payload) || !receive(&reply) || reply.id != id)
        return lost();
    return failure;
}
