#include "ftp/ftpdatachannel.h"

#include <QSocketNotifier>
#include <QSslSocket>
#include <QTcpServer>
#include <QTimer>

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

// The TLS side of the data connection.

namespace {

// A server that never closes its side is not waited for longer.
constexpr int MaxLingerMs = 10000;
// What a download hands its writer at a time: small blocks while it may be
// a small document, large ones once it is a bulk download.
constexpr qsizetype TlsSmallBlockSize = 64 * 1024;
constexpr qsizetype TlsBlockSize = 1024 * 1024;
// A download that has brought this much is a bulk one: the kernel wakes us
// only once it holds BatchBytes, instead of for every few dozen KiB.
constexpr qint64 BatchAfterBytes = 1024 * 1024;
constexpr qint64 BatchBytes = 512 * 1024;
constexpr int TickMs = 5;
// More than one TLS record: what the socket may hold of the stream that is
// not decrypted yet.
constexpr qint64 TlsRecordSlack = 64 * 1024;

// Holds a data connection's socket after the QSslSocket let go of it: shuts
// the sending side, reads and discards until the server closes, then closes.
class TlsLinger : public QObject
{
public:
    static void start(int descriptor)
    {
        ::shutdown(descriptor, SHUT_WR);
        new TlsLinger(descriptor);
    }

private:
    explicit TlsLinger(int descriptor)
        : m_descriptor(descriptor)
        , m_notifier(descriptor, QSocketNotifier::Read)
    {
        connect(&m_notifier, &QSocketNotifier::activated, this, &TlsLinger::onReadable);
        QTimer::singleShot(MaxLingerMs, this, &TlsLinger::end);
    }
    ~TlsLinger() override { ::close(m_descriptor); }

    void onReadable()
    {
        char buffer[4096];
        const ssize_t n = ::recv(m_descriptor, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n > 0 || (n < 0 && (errno == EAGAIN || errno == EINTR)))
            return;
        end(); // the server's end, or an error
    }
    void end()
    {
        m_notifier.setEnabled(false);
        deleteLater();
    }

    int m_descriptor;
    QSocketNotifier m_notifier;
};

// Accepts the server's data connection (active mode) as a QSslSocket, on
// which we then play the TLS client, as RFC 4217 has it.
class TlsDataServer : public QTcpServer
{
public:
    TlsDataServer(QIODevice::OpenMode openMode, QObject *parent)
        : QTcpServer(parent)
        , m_openMode(openMode)
    {
    }

protected:
    void incomingConnection(qintptr descriptor) override
    {
        auto *socket = new QSslSocket(this);
        if (socket->setSocketDescriptor(descriptor, QAbstractSocket::ConnectedState, m_openMode))
            addPendingConnection(socket);
        else
            delete socket;
    }

private:
    QIODevice::OpenMode m_openMode;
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
        return new TlsDataServer(socketOpenMode(), this);
    return new QTcpServer(this);
}

// An encrypted upload's socket is opened unbuffered, which QSslSocket passes
// on to the plain socket beneath it: what it encrypted then goes from its own
// copy straight to the kernel, instead of through one more copy in the plain
// socket's write buffer (which keeps only what the kernel does not take).
QIODevice::OpenMode FtpDataChannel::socketOpenMode() const
{
    if (m_tls && m_upload)
        return QIODevice::ReadWrite | QIODevice::Unbuffered;
    return QIODevice::ReadWrite;
}

void FtpDataChannel::startTls(QTcpSocket *socket)
{
    auto *ssl = qobject_cast<QSslSocket *>(socket);
    if (!ssl) {
        fail(tr("425 Cannot encrypt the data connection."));
        return;
    }
    // The control connection's configuration holds its session: the server
    // sees the same TLS session resumed (vsftpd insists on it by default)
    // and the handshake skips the certificate exchange and key agreement.
    QSslConfiguration configuration = m_tlsConfiguration;
    // The certificate is compared with the control connection's in
    // onEncrypted(): the system's CA store would only be parsed again for
    // every transfer.
    configuration.setCaCertificates({});
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
    ssl->setSslConfiguration(configuration);
    ssl->setPeerVerifyName(m_tlsPeerName);
    connect(ssl, &QSslSocket::encrypted, this, &FtpDataChannel::onEncrypted);
    connect(ssl, &QSslSocket::sslErrors, this, &FtpDataChannel::onSslErrors);
    connect(ssl, &QSslSocket::encryptedBytesWritten, this, &FtpDataChannel::onBytesWritten);
    // The handshake and the close are a few small records each way: sent at
    // once instead of waiting for the peer's delayed acknowledgements.
    ssl->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    // Building the TLS context takes a millisecond or more: it waits for the
    // event loop, so that the transfer command written in this same turn
    // (queued by the control connection before us) leaves first and the
    // server works on it meanwhile.
    QMetaObject::invokeMethod(
        this,
        [this, ssl = QPointer<QSslSocket>(ssl)] {
            if (ssl && ssl == m_socket && !m_closed &&
                ssl->state() == QAbstractSocket::ConnectedState)
                ssl->startClientEncryption();
        },
        Qt::QueuedConnection);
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
        fail(tr("425 The data connection shows another certificate than the control "
                "connection."));
        return;
    }
    markConnected();
}

// QSslSocket reports readyRead for every few KiB it decrypts, in the middle
// of decrypting all that the socket has just received. Taking each piece as
// it comes would hand the writer one small block (and one write call) per
// piece; the whole batch is taken at once after the socket is done with it.
void FtpDataChannel::queueTlsRead()
{
    if (m_tlsReadQueued)
        return;
    m_tlsReadQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_tlsReadQueued = false;
            readAvailable();
        },
        Qt::QueuedConnection);
}

// Fills whole blocks for the writer from the decrypted stream: one socket
// read brings a few dozen to a few hundred KiB, and each block handed over
// costs the writer a wake-up and a write call. A block that is not full yet
// waits for the next bytes, or goes when the stream ends.
void FtpDataChannel::readTlsAvailable()
{
    bool any = false;
    while (m_socket && m_socket->bytesAvailable() > 0) {
        if (!openDownloadFile())
            return;
        if (m_writer.failed()) {
            fail(tr("550 Cannot write local file: ") + m_writer.errorString());
            return;
        }
        if (m_tlsFill == 0) {
            if (m_writer.isFull())
                break; // the writer wakes us when it has room
            m_tlsBlock =
                m_writer.takeBlock(m_count < BatchAfterBytes ? TlsSmallBlockSize : TlsBlockSize);
        }
        const qint64 n =
            m_socket->read(m_tlsBlock.data() + m_tlsFill, m_tlsBlock.size() - m_tlsFill);
        if (n <= 0)
            break;
        any = true;
        m_tlsFill += n;
        m_count += n;
        if (m_limit >= 0 && m_count > m_limit) {
            m_tlsFill = 0; // the block that went past the limit is not written
            fail(m_limitMessage);
            return;
        }
        if (m_tlsFill == m_tlsBlock.size())
            pushTlsBlock();
    }
    if (any)
        Q_EMIT progress(m_count);
    if (m_peerClosed && m_socket && m_socket->bytesAvailable() == 0)
        pushTlsBlock();
    if (m_tlsBatching && tlsTailNear())
        batchTlsReads(false);
    if (!m_tlsTick && m_count >= BatchAfterBytes && !m_closed && !m_peerClosed && !tlsTailNear()) {
        m_tlsTick = new QTimer(this);
        connect(m_tlsTick, &QTimer::timeout, this, &FtpDataChannel::onTlsTick);
        m_tlsTick->start(TickMs);
        m_tlsTickCount = m_count;
        batchTlsReads(true);
    }
    maybeEndDownload();
}

void FtpDataChannel::batchTlsReads(bool on)
{
    if (!m_socket || on == m_tlsBatching)
        return;
    const int descriptor = int(m_socket->socketDescriptor());
    const int lowMark = on ? int(BatchBytes) : 1;
    if (descriptor >= 0 &&
        ::setsockopt(descriptor, SOL_SOCKET, SO_RCVLOWAT, &lowMark, sizeof lowMark) == 0)
        m_tlsBatching = on;
}

// Nothing came during a whole tick: the rest may be less than a batch (the
// end of the file, the server's close_notify, or a slow server), so every
// byte wakes us again; and batches again once the bytes flow.
void FtpDataChannel::onTlsTick()
{
    if (m_closed || m_peerClosed) {
        batchTlsReads(false);
        m_tlsTick->stop();
        return;
    }
    batchTlsReads(m_count != m_tlsTickCount && !tlsTailNear());
    m_tlsTickCount = m_count;
}

// The expected rest of the download, less what the socket holds decrypted
// and a record or so it may hold undecrypted, is all that must still come
// through the kernel: once that is less than a batch, every byte wakes us.
bool FtpDataChannel::tlsTailNear() const
{
    if (m_tlsExpected < 0 || !m_socket)
        return false;
    const qint64 left = m_tlsExpected - m_count - m_socket->bytesAvailable();
    return left < BatchBytes + TlsRecordSlack;
}

void FtpDataChannel::pushTlsBlock()
{
    if (m_tlsFill == 0)
        return;
    m_tlsBlock.truncate(m_tlsFill);
    m_writer.push(std::move(m_tlsBlock));
    m_tlsBlock = QByteArray();
    m_tlsFill = 0;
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

// The end of an encrypted upload, once every byte is with the kernel: our
// close_notify, then the end of the stream, and the socket kept open until
// the server has closed its side. The server sends the data connection's
// session tickets late, while it reads; arriving at a closed socket, they
// would draw a reset from our kernel, and a reset makes the server's kernel
// drop the file's last bytes that it holds unread. So the socket outlives
// the QSslSocket's close on a second descriptor that reads and discards
// until the server's end (TlsLinger).
void FtpDataChannel::finishTlsUpload()
{
    if (!m_socket || m_closingTls || pendingWrite() > 0)
        return;
    m_closingTls = true;
    const int descriptor = int(m_socket->socketDescriptor());
    const int kept = descriptor >= 0 ? ::dup(descriptor) : -1;
    if (kept >= 0) {
        // Shut our sending side once the close_notify is out: at the
        // QSslSocket's own close, which follows its last write.
        connect(
            m_socket, &QTcpSocket::disconnected, this, [kept] { TlsLinger::start(kept); },
            Qt::DirectConnection);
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
