#include "ftp/ftpdatachannel.h"

#include <QSslSocket>
#include <QTcpServer>
#include <QTimer>

#include <linux/sockios.h>
#include <sys/ioctl.h>

// The TLS side of the data connection.

namespace {

// A server that acknowledges nothing for this long is not waited for.
constexpr qint64 MaxCloseWaitMs = 10000;

// Accepts the server's data connection (active mode) as a QSslSocket, on
// which we then play the TLS client, as RFC 4217 has it.
class TlsDataServer : public QTcpServer
{
public:
    using QTcpServer::QTcpServer;

protected:
    void incomingConnection(qintptr descriptor) override
    {
        auto *socket = new QSslSocket(this);
        if (socket->setSocketDescriptor(descriptor))
            addPendingConnection(socket);
        else
            delete socket;
    }
};

} // namespace

void FtpDataChannel::setTls(const QSslConfiguration &configuration,
                            const QSslCertificate &certificate, const QString &peerName)
{
    m_tls = true;
    m_tlsConfiguration = configuration;
    m_tlsCertificate = certificate;
    m_tlsPeerName = peerName;
}

QTcpSocket *FtpDataChannel::newSocket()
{
    if (m_tls)
        return new QSslSocket(this);
    return new QTcpSocket(this);
}

QTcpServer *FtpDataChannel::newServer()
{
    if (m_tls)
        return new TlsDataServer(this);
    return new QTcpServer(this);
}

void FtpDataChannel::startTls(QTcpSocket *socket)
{
    auto *ssl = qobject_cast<QSslSocket *>(socket);
    if (!ssl) {
        fail(QStringLiteral("425 Cannot encrypt the data connection."));
        return;
    }
    // The control connection's configuration holds its session: the server
    // sees the same TLS session resumed (vsftpd insists on it by default)
    // and the handshake skips the certificate exchange and key agreement.
    ssl->setSslConfiguration(m_tlsConfiguration);
    ssl->setPeerVerifyName(m_tlsPeerName);
    connect(ssl, &QSslSocket::encrypted, this, &FtpDataChannel::onEncrypted);
    connect(ssl, &QSslSocket::sslErrors, this, &FtpDataChannel::onSslErrors);
    connect(ssl, &QSslSocket::encryptedBytesWritten, this, &FtpDataChannel::onBytesWritten);
    ssl->startClientEncryption();
}

void FtpDataChannel::onSslErrors(const QList<QSslError> &errors)
{
    auto *ssl = qobject_cast<QSslSocket *>(m_socket.data());
    // The user has already judged this certificate on the control connection;
    // any other one fails the handshake.
    if (ssl && !m_tlsCertificate.isNull() && ssl->peerCertificate() == m_tlsCertificate)
        ssl->ignoreSslErrors(errors);
}

void FtpDataChannel::onEncrypted()
{
    auto *ssl = qobject_cast<QSslSocket *>(m_socket.data());
    if (!ssl)
        return;
    if (ssl->peerCertificate() != m_tlsCertificate) {
        fail(QStringLiteral("425 The data connection shows another certificate than the control "
                            "connection."));
        return;
    }
    markConnected();
}

// The server's close_notify: it has sent everything. The TCP connection
// stays open until we close it (the server waits for that), so end here,
// from the event loop rather than inside the socket's own error report.
void FtpDataChannel::onTlsClosedByServer()
{
    QMetaObject::invokeMethod(
        this,
        [this, socket = m_socket] {
            if (!socket || socket != m_socket || m_closed)
                return;
            onDisconnected();
            // A download still being taken closes once it is (maybeEndDownload).
            if (m_socket && (m_upload || m_closed))
                m_socket->disconnectFromHost();
        },
        Qt::QueuedConnection);
}

// The end of an encrypted upload. Our close_notify and the socket's close
// wait until the kernel has every byte of the file acknowledged: the server
// sends its session tickets of the data connection late, while it reads, and
// closing a socket over unread bytes makes the kernel answer with a reset
// that drops whatever is still in flight. Meanwhile the event loop reads
// those bytes.
void FtpDataChannel::finishTlsUpload()
{
    if (!m_socket || m_closingTls || pendingWrite() > 0)
        return;
    m_closingTls = true;
    m_closingClock.start();
    closeTlsWhenSent();
}

void FtpDataChannel::closeTlsWhenSent()
{
    if (!m_socket || m_closed)
        return;
    const int descriptor = int(m_socket->socketDescriptor());
    int queued = 0;
    int unread = 0;
    if (descriptor >= 0) {
        ::ioctl(descriptor, SIOCOUTQ, &queued);
        ::ioctl(descriptor, FIONREAD, &unread);
    }
    if ((queued > 0 || unread > 0) && m_closingClock.elapsed() < MaxCloseWaitMs) {
        QTimer::singleShot(1, this, &FtpDataChannel::closeTlsWhenSent);
        return;
    }
    m_socket->disconnectFromHost();
}

qint64 FtpDataChannel::pendingWrite() const
{
    if (!m_socket)
        return 0;
    qint64 pending = m_socket->bytesToWrite();
    if (auto *ssl = qobject_cast<QSslSocket *>(m_socket.data()))
        pending += ssl->encryptedBytesToWrite();
    return pending;
}
