#include "ftp/ftpdatachannel.h"

#include <QScopedValueRollback>
#include <QTcpServer>
#include <QTcpSocket>

#ifdef Q_OS_UNIX
#include <sys/socket.h>
#endif

namespace {

// Bytes moved per read or write call; large enough that the per-call cost
// vanishes against the copying.
constexpr qsizetype ChunkSize = 256 * 1024;
// The upload refills the socket's write buffer below this mark.
constexpr qint64 WriteHighWater = 4 * ChunkSize;
// What a download's socket may hold while the writer is behind.
constexpr qint64 ReadBufferSize = 16 * ChunkSize;

// An encrypted upload moves small blocks, each encrypted and sent at once:
// QSslSocket copies what it encrypts in one go into two buffers of its own as
// large as that (its encrypted copy and the plain socket's write buffer),
// taken from the heap and freed for every batch. With 1 MiB batches every one
// of them came fresh from the kernel, about one page fault per 4 KiB sent;
// 32 KiB ones stay inside what the allocator keeps, even in a fresh process.
constexpr qsizetype TlsChunkSize = 32 * 1024;
constexpr qint64 TlsWriteHighWater = 2 * TlsChunkSize;
// Upload blocks kept for reuse: more than fill the write buffer to its mark.
constexpr std::size_t UploadBlocks = 6;

} // namespace

FtpDataChannel::FtpDataChannel(QObject *parent)
    : QObject(parent)
{
}

FtpDataChannel::~FtpDataChannel()
{
    abort();
}

void FtpDataChannel::setDownloadFile(const QString &path, bool ascii, bool append)
{
    m_upload = false;
    m_ascii = ascii;
    m_append = append;
    m_downloadPath = path;
}

void FtpDataChannel::setDownloadBuffer(QByteArray *target)
{
    m_upload = false;
    m_ascii = false;
    m_append = false;
    m_downloadBuffer = target;
}

void FtpDataChannel::setDownloadSink(const FtpDownloadSink &sink)
{
    m_upload = false;
    m_ascii = false;
    m_append = false;
    m_downloadSink = sink;
}

void FtpDataChannel::setDownloadLimit(qint64 bytes, const QString &message)
{
    m_limit = bytes;
    m_limitMessage = message;
}

bool FtpDataChannel::openUploadFile(const QString &path, bool ascii)
{
    m_upload = true;
    m_ascii = ascii;
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        m_error = m_file.errorString();
        return false;
    }
    return true;
}

void FtpDataChannel::connectToServer(const QHostAddress &address, quint16 port)
{
    QTcpSocket *socket = newSocket();
    adoptSocket(socket);
    connect(socket, &QTcpSocket::connected, this, [this, socket] {
        if (m_tls)
            startTls(socket);
        else
            markConnected();
    });
    socket->connectToHost(address, port, socketOpenMode());
}

bool FtpDataChannel::listen(const QHostAddress &local, const QHostAddress &allowedPeer)
{
    m_allowedPeer = allowedPeer;
    m_server = newServer();
    connect(m_server, &QTcpServer::newConnection, this, &FtpDataChannel::onIncomingConnection);
    if (!m_server->listen(local, 0)) {
        m_error = m_server->errorString();
        return false;
    }
    return true;
}

quint16 FtpDataChannel::listenPort() const
{
    return m_server ? m_server->serverPort() : 0;
}

void FtpDataChannel::onIncomingConnection()
{
    while (m_server && m_server->hasPendingConnections()) {
        QTcpSocket *socket = m_server->nextPendingConnection();
        // Only the server we talk to may deliver or take the data.
        if (m_socket ||
            !socket->peerAddress().isEqual(m_allowedPeer, QHostAddress::TolerantConversion)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        adoptSocket(socket);
        m_server->close();
        if (m_tls)
            startTls(socket);
        else
            markConnected();
    }
}

void FtpDataChannel::markConnected()
{
    m_connected = true;
    // A small file's last segment leaves at once rather than waiting for the
    // server's delayed acknowledgement of the one before.
    if (!m_tls && m_socket)
        m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    Q_EMIT connected();
    if (!m_socket)
        return;
    if (m_sending)
        fillWriteBuffer();
    else
        readAvailable();
}

void FtpDataChannel::adoptSocket(QTcpSocket *socket)
{
    m_socket = socket;
    socket->setParent(this);
    // A download's bytes wait in the socket (and the kernel behind it) while
    // the writer catches up, rather than piling up in memory.
    if (!m_upload)
        socket->setReadBufferSize(ReadBufferSize);
    connect(socket, &QTcpSocket::readyRead, this, &FtpDataChannel::onReadyRead);
    connect(socket, &QTcpSocket::bytesWritten, this, &FtpDataChannel::onBytesWritten);
    connect(socket, &QTcpSocket::disconnected, this, &FtpDataChannel::onDisconnected);
    connect(socket, &QTcpSocket::errorOccurred, this, &FtpDataChannel::onSocketError);
}

void FtpDataChannel::startUpload()
{
    m_sending = true;
    if (m_connected)
        fillWriteBuffer();
}

void FtpDataChannel::onReadyRead()
{
    if (m_tls)
        queueTlsRead();
    else
        readAvailable();
}

// Receives into blocks and hands them to the writer thread; stops while the
// writer is behind and goes on when it wakes us.
void FtpDataChannel::readAvailable()
{
    if (!m_socket || m_upload || !m_connected || m_closed)
        return;
    if (m_tls) {
        readTlsAvailable();
        return;
    }
    bool any = false;
    while (m_socket->bytesAvailable() > 0) {
        if (!openDownloadFile())
            return;
        if (m_writer.failed()) {
            fail(tr("550 Cannot write local file: ") + m_writer.errorString());
            return;
        }
        if (m_writer.isFull())
            break;
        // A small file gets a block of its size, not a whole chunk.
        const qsizetype size = qsizetype(qMin<qint64>(ChunkSize, m_socket->bytesAvailable()));
        QByteArray block = m_writer.takeBlock(size);
        const qint64 n = m_socket->read(block.data(), size);
        if (n <= 0)
            break;
        block.truncate(n);
        any = true;
        m_count += n;
        if (m_limit >= 0 && m_count > m_limit) {
            fail(m_limitMessage);
            return;
        }
        m_writer.push(std::move(block));
    }
    if (any) {
        Q_EMIT progress(m_count);
        if (m_socket && !m_peerClosed && serverClosedAlready())
            m_peerClosed = true;
    }
    maybeEndDownload();
}

// Whether the server's close already waits behind the bytes just read: a
// small file then ends in this turn of the event loop instead of the next.
bool FtpDataChannel::serverClosedAlready() const
{
#ifdef Q_OS_UNIX
    if (m_tls || m_socket->bytesAvailable() > 0 || m_writer.isFull())
        return false;
    const qintptr fd = m_socket->socketDescriptor();
    if (fd < 0)
        return false;
    char next = 0;
    return ::recv(int(fd), &next, 1, MSG_PEEK | MSG_DONTWAIT) == 0;
#else
    return false;
#endif
}

// The server has closed and every byte it sent has been taken.
void FtpDataChannel::maybeEndDownload()
{
    if (!m_peerClosed || m_closed || !m_error.isEmpty())
        return;
    if (m_socket && m_socket->bytesAvailable() > 0)
        return;
    m_closed = true;
    if (m_tls && m_socket && m_socket->state() == QAbstractSocket::ConnectedState)
        m_socket->disconnectFromHost(); // the server waits for our close after its close_notify
    Q_EMIT closed();
}

void FtpDataChannel::onWriterWake()
{
    if (!m_error.isEmpty() || m_upload)
        return;
    if (m_writer.failed()) {
        fail(tr("550 Cannot write local file: ") + m_writer.errorString());
        return;
    }
    readAvailable();
}

bool FtpDataChannel::openDownloadFile()
{
    if (m_writer.isOpen())
        return true;
    const auto wake = [this] {
        // On the writer thread: continue on ours.
        QMetaObject::invokeMethod(this, &FtpDataChannel::onWriterWake, Qt::QueuedConnection);
    };
    if (m_downloadBuffer) {
        m_writer.openBuffer(m_downloadBuffer, wake);
        return true;
    }
    if (m_downloadSink.take) {
        m_writer.openSink(m_downloadSink, wake);
        return true;
    }
    QString error;
    const bool opened = m_writer.open(m_downloadPath, m_append, m_ascii, wake, &error);
    if (!opened) {
        fail(tr("550 Cannot write local file: ") + error);
        return false;
    }
    return true;
}

bool FtpDataChannel::finishDownload()
{
    if (!m_error.isEmpty() || !openDownloadFile())
        return false;
    pushTlsBlock();
    QString error;
    if (!m_writer.finish(&error)) {
        m_error = tr("550 Cannot write local file: ") + error;
        return false;
    }
    return true;
}

void FtpDataChannel::onBytesWritten()
{
    if (m_tls && m_endOfFile) {
        finishTlsUpload();
        return;
    }
    if (m_sending)
        fillWriteBuffer();
}

// A block for the next read from the file: one the socket has let go of, or
// a new one while fewer than UploadBlocks exist. Reusing them spares an
// allocation, and with it the kernel's first touch of every page, per block.
QByteArray *FtpDataChannel::freeUploadBlock(qsizetype size)
{
    for (QByteArray &block : m_uploadBlocks) {
        if (block.isDetached() && block.capacity() >= size) {
            block.resize(size);
            return &block;
        }
    }
    if (m_uploadBlocks.size() >= UploadBlocks)
        return nullptr;
    m_uploadBlocks.emplace_back(size, Qt::Uninitialized);
    return &m_uploadBlocks.back();
}

void FtpDataChannel::fillWriteBuffer()
{
    // An encrypted socket's flush reports bytes written from within: the
    // loop below goes on by itself.
    if (!m_socket || m_endOfFile || m_filling)
        return;
    const QScopedValueRollback filling(m_filling, true);
    bool any = false;
    const qsizetype chunk = m_tls ? TlsChunkSize : ChunkSize;
    const qint64 highWater = m_tls ? TlsWriteHighWater : WriteHighWater;
    while (m_socket && pendingWrite() < highWater) {
        // The socket keeps a reference to the block instead of copying it
        // into its write buffer; the block is free again once it is sent.
        QByteArray *block = freeUploadBlock(chunk);
        if (!block)
            break; // bytesWritten comes back when one is
        const qint64 n = m_file.read(block->data(), chunk);
        if (n < 0) {
            fail(tr("550 Cannot read local file: ") + m_file.errorString());
            return;
        }
        if (n == 0) {
            m_endOfFile = true;
            m_file.close();
            m_uploadBlocks.clear();
            // Shutting the connection is how the server learns the file ended.
            if (m_tls) {
                finishTlsUpload();
            } else {
                // Written now, not at the next turn of the loop, so that the
                // connection closes at once instead of waiting for the buffer.
                m_socket->flush();
                if (m_socket)
                    m_socket->disconnectFromHost();
            }
            break;
        }
        any = true;
        m_count += n;
        block->truncate(n);
        if (m_ascii) {
            m_encoder.convert(block->constData(), n, m_converted);
            m_socket->write(m_converted);
        } else {
            m_socket->write(*block);
        }
        // Encrypted and handed to the kernel at once, block by block: the
        // socket's own copies of it then stay small and are freed at once.
        if (m_tls)
            m_socket->flush();
    }
    if (any && m_error.isEmpty())
        Q_EMIT progress(m_count);
}

void FtpDataChannel::onDisconnected()
{
    if (m_closed)
        return;
    if (!m_connected) {
        // Gone before a TLS handshake ended: no data, and no end of it either.
        fail(tr("425 Data connection closed before it was ready."));
        return;
    }
    if (!m_upload) {
        // Bytes still waiting for the writer are read once it has room.
        m_peerClosed = true;
        readAvailable();
        return;
    }
    if (!m_error.isEmpty())
        return;
    if (!m_endOfFile) {
        fail(tr("426 Data connection closed before the file was sent."));
        return;
    }
    m_closed = true;
    Q_EMIT closed();
}

void FtpDataChannel::onSocketError()
{
    if (!m_socket || m_closed)
        return;
    const auto error = m_socket->error();
    if (error == QAbstractSocket::RemoteHostClosedError) {
        if (m_tls && m_connected)
            onTlsClosedByServer();
        return; // disconnected() follows
    }
    if (error == QAbstractSocket::SslHandshakeFailedError)
        fail(tr("425 TLS on the data connection failed: ") + m_socket->errorString());
    else if (!m_connected)
        fail(tr("425 Cannot open data connection: ") + m_socket->errorString());
    else
        fail(tr("426 Data connection broken: ") + m_socket->errorString());
}

void FtpDataChannel::fail(const QString &message)
{
    if (!m_error.isEmpty())
        return;
    m_error = message;
    abort();
    Q_EMIT failed(message);
}

void FtpDataChannel::abort()
{
    m_sending = false;
    m_closed = true;
    if (m_socket) {
        m_socket->disconnect(this);
        m_socket->abort();
        m_socket->deleteLater();
        m_socket = nullptr;
    }
    if (m_server) {
        m_server->disconnect(this);
        m_server->close();
        m_server->deleteLater();
        m_server = nullptr;
    }
    if (m_file.isOpen())
        m_file.close();
    // What was received is written out, so that a cut download's part file
    // holds every byte that came and can be resumed from its end.
    if (m_writer.isOpen()) {
        pushTlsBlock();
        QString ignored;
        m_writer.finish(&ignored);
    }
}
