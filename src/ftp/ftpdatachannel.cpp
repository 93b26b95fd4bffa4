#include "ftp/ftpdatachannel.h"

#include <QTcpServer>
#include <QTcpSocket>

namespace {

// Bytes moved per read or write call; large enough that the per-call cost
// vanishes against the copying.
constexpr qsizetype ChunkSize = 256 * 1024;
// The upload refills the socket's write buffer below this mark.
constexpr qint64 WriteHighWater = 4 * ChunkSize;

} // namespace

FtpDataChannel::FtpDataChannel(QObject *parent)
    : QObject(parent)
{
}

FtpDataChannel::~FtpDataChannel()
{
    abort();
}

void FtpDataChannel::setDownloadFile(const QString &path, bool ascii)
{
    m_upload = false;
    m_ascii = ascii;
    m_downloadPath = path;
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
    socket->connectToHost(address, port);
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
    readAvailable();
}

void FtpDataChannel::readAvailable()
{
    if (!m_socket || m_upload || !m_connected)
        return;
    if (m_buffer.size() != ChunkSize)
        m_buffer.resize(ChunkSize);
    bool any = false;
    for (;;) {
        const qint64 n = m_socket->read(m_buffer.data(), ChunkSize);
        if (n <= 0)
            break;
        any = true;
        m_count += n;
        if (!writeLocal(m_buffer.constData(), n))
            return;
    }
    if (any)
        Q_EMIT progress(m_count);
}

bool FtpDataChannel::openDownloadFile()
{
    if (m_file.isOpen())
        return true;
    m_file.setFileName(m_downloadPath);
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
        fail(QStringLiteral("550 Cannot write local file: ") + m_file.errorString());
        return false;
    }
    return true;
}

bool FtpDataChannel::writeLocal(const char *data, qsizetype size)
{
    if (!openDownloadFile())
        return false;
    if (m_ascii) {
        m_decoder.convert(data, size, m_converted);
        data = m_converted.constData();
        size = m_converted.size();
    }
    if (size > 0 && m_file.write(data, size) != size) {
        fail(QStringLiteral("550 Cannot write local file: ") + m_file.errorString());
        return false;
    }
    return true;
}

bool FtpDataChannel::finishDownload()
{
    if (!m_error.isEmpty() || !openDownloadFile())
        return false;
    if (m_ascii) {
        m_decoder.finish(m_converted);
        if (!m_converted.isEmpty() && m_file.write(m_converted) != m_converted.size()) {
            m_error = QStringLiteral("550 Cannot write local file: ") + m_file.errorString();
            return false;
        }
    }
    m_file.close();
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

void FtpDataChannel::fillWriteBuffer()
{
    if (!m_socket || m_endOfFile)
        return;
    bool any = false;
    while (m_socket && pendingWrite() < WriteHighWater) {
        // A fresh block each time: the socket keeps a reference to it
        // instead of copying it into its write buffer.
        QByteArray block(ChunkSize, Qt::Uninitialized);
        const qint64 n = m_file.read(block.data(), ChunkSize);
        if (n < 0) {
            fail(QStringLiteral("550 Cannot read local file: ") + m_file.errorString());
            return;
        }
        if (n == 0) {
            m_endOfFile = true;
            m_file.close();
            // Shutting the connection is how the server learns the file ended.
            if (m_tls)
                finishTlsUpload();
            else
                m_socket->disconnectFromHost();
            break;
        }
        any = true;
        m_count += n;
        block.truncate(n);
        if (m_ascii) {
            m_encoder.convert(block.constData(), n, m_converted);
            m_socket->write(m_converted);
        } else {
            m_socket->write(block);
        }
    }
    if (any)
        Q_EMIT progress(m_count);
}

void FtpDataChannel::onDisconnected()
{
    if (m_closed)
        return;
    if (!m_connected) {
        // Gone before a TLS handshake ended: no data, and no end of it either.
        fail(QStringLiteral("425 Data connection closed before it was ready."));
        return;
    }
    readAvailable();
    if (!m_error.isEmpty())
        return;
    if (m_upload && !m_endOfFile) {
        fail(QStringLiteral("426 Data connection closed before the file was sent."));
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
        fail(QStringLiteral("425 TLS on the data connection failed: ") + m_socket->errorString());
    else if (!m_connected)
        fail(QStringLiteral("425 Cannot open data connection: ") + m_socket->errorString());
    else
        fail(QStringLiteral("426 Data connection broken: ") + m_socket->errorString());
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
}
