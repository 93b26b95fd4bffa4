/*
 * Logs in to an FTP server on the loopback address, then times fetching a document and storing it
 * back, in plain text or over TLS. open() has to succeed before openAndSave(), because it leaves
 * behind the security mode, context, session, certificate and key exchange group that the data
 * connections are set up with. Each transfer gets a port through EPSV, connects to it, sends its
 * command and only then makes the TLS handshake and reads the 150. Connection hides whether bytes
 * pass through OpenSSL or straight through the socket, and keeps control bytes that were read
 * ahead.
 */
#include "minimalftps.h"

#include <QElapsedTimer>
#include <QList>

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// One socket, with TLS on it or not, and the bytes read past the last reply.
struct Connection
{
    int fd = -1;
    SSL *ssl = nullptr;
    // Used by reply() alone: one read can bring several replies, and what follows the first line
    // feed waits here for the next call.
    QByteArray pending;

    ~Connection() { close(); }
    // Both handles are reset, so the destructor's call after an explicit close() does nothing.
    // SSL_set_fd leaves the descriptor with its caller, so SSL_free does not close it and it is
    // closed separately.
    void close()
    {
        if (ssl)
            SSL_free(ssl);
        ssl = nullptr;
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
    // A signal (a child process of the benchmark ending) may interrupt a
    // blocking call, and TLS may need another pass: both are tried again.
    bool again(int result) const
    {
        // A plain read of 0 is the end of the stream, where errno says nothing, so only negative
        // results are retried.
        if (!ssl)
            return result < 0 && errno == EINTR;
        const int error = SSL_get_error(ssl, result);
        return error == SSL_ERROR_WANT_READ || error == SSL_ERROR_WANT_WRITE ||
               (error == SSL_ERROR_SYSCALL && errno == EINTR);
    }
    int read(char *buffer, int size)
    {
        int n = 0;
        do
            n = ssl ? SSL_read(ssl, buffer, size) : int(::read(fd, buffer, size_t(size)));
        while (n <= 0 && again(n));
        return n;
    }
    bool write(const QByteArray &bytes)
    {
        // A plain write may take only part: if 60 of 100 bytes go out, the next pass offers 40
        // from offset 60. A retry leaves `done` alone, so SSL_write gets the same pointer and
        // length again, as it requires.
        qsizetype done = 0;
        while (done < bytes.size()) {
            const int left = int(bytes.size() - done);
            const int n = ssl ? SSL_write(ssl, bytes.constData() + done, left)
                              : int(::write(fd, bytes.constData() + done, size_t(left)));
            if (n <= 0 && again(n))
                continue;
            if (n <= 0)
                return false;
            done += n;
        }
        return true;
    }
};

// Returns a connected descriptor that the caller must close, or -1.
int connectLocal(quint16 port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int result = 0;
    do
        result = ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address);
    while (result != 0 && errno == EINTR);
    if (result != 0) {
        ::close(fd);
        return -1;
    }
    // Without this, a small command or TLS record could be held back until earlier data is
    // acknowledged, which would distort the timing.
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return fd;
}

// Empties the thread's OpenSSL error queue, so that old entries do not turn up in the message of a
// later failure.
QString openSslErrors()
{
    QString text;
    while (const unsigned long code = ERR_get_error()) {
        char buffer[256];
        ERR_error_string_n(code, buffer, sizeof buffer);
        text += QString::fromLatin1(buffer) + QLatin1Char(' ');
    }
    return text;
}

} // namespace

// Holds one reference to each OpenSSL object, released in the destructor. In plain mode all of
// them stay null.
struct MinimalFtps::Private
{
    Security security = Security::Plain;
    SSL_CTX *context = nullptr;
    SSL_SESSION *session = nullptr; // the control connection's
    X509 *certificate = nullptr;    // the control connection's peer
    int group = 0;                  // the key exchange group of the control connection
    Connection control;
    QString error;

    ~Private()
    {
        control.close();
        if (session)
            SSL_SESSION_free(session);
        if (certificate)
            X509_free(certificate);
        if (context)
            SSL_CTX_free(context);
    }

    // Returns false so that callers can write `return fail(...)` or `condition || fail(...)`. The
    // message is built before the call, so it may still include the old `error`.
    bool fail(const QString &message)
    {
        error = message;
        return false;
    }

    // The code of the next complete reply (multi-line replies included), 0 when the
    // connection ended.
    int reply(QByteArray *text = nullptr)
    {
        for (;;) {
            const qsizetype end = control.pending.indexOf('\n');
            if (end < 0) {
                char buffer[4096];
                const int n = control.read(buffer, sizeof buffer);
                if (n <= 0) {
                    error = QStringLiteral("control connection ended (%1) %2")
                                .arg(QString::fromLocal8Bit(std::strerror(errno)), openSslErrors());
                    return 0;
                }
                control.pending.append(buffer, n);
                continue;
            }
            const QByteArray line = control.pending.left(end + 1);
            control.pending.remove(0, end + 1);
            // Only a line with a blank after three characters ends a reply: "220-Welcome" is
            // dropped, and "220 Ready" returns 220.
            if (line.size() >= 4 && line.at(3) == ' ') {
                if (text)
                    *text = line;
                return line.left(3).toInt();
            }
        }
    }

    // A failed write gives 0, which matches no expected code, so callers need only one comparison.
    int command(const QByteArray &line, QByteArray *text = nullptr)
    {
        if (!control.write(line + "\r\n"))
            return 0;
        return reply(text);
    }

    bool startTls(Connection &connection, bool data)
    {
        connection.ssl = SSL_new(context);
        if (!connection.ssl)
            return fail(openSslErrors());
        SSL_set_fd(connection.ssl, connection.fd);
        if (data) {
            // The group the server chose first, so it needs no second ClientHello.
            if (group != 0)
                SSL_set1_groups(connection.ssl, &group, 1);
            // Each data connection gets its own copy, leaving the kept session untouched for the
            // next one. SSL_set_session takes its own reference, so the free drops only ours.
            SSL_SESSION *copy = SSL_SESSION_dup(session);
            SSL_set_session(connection.ssl, copy);
            SSL_SESSION_free(copy);
        }
        int result = 0;
        do
            result = SSL_connect(connection.ssl);
        while (result != 1 && connection.again(result));
        if (result != 1)
            return fail(QStringLiteral("TLS handshake failed: ") + openSslErrors());
        if (!data) {
            certificate = SSL_get1_peer_certificate(connection.ssl);
            group = SSL_get_negotiated_group(connection.ssl);
            return certificate != nullptr || fail(QStringLiteral("no server certificate"));
        }
        X509 *peer = SSL_get1_peer_certificate(connection.ssl);
        // The result is stored so that `peer` can be freed ahead of both error returns.
        const bool same = peer && X509_cmp(peer, certificate) == 0;
        X509_free(peer);
        if (!SSL_session_reused(connection.ssl))
            return fail(QStringLiteral("the data connection did not resume the session"));
        return same || fail(QStringLiteral("the data connection shows another certificate"));
    }

    // EPSV and a connection to the port it names.
    bool openData(Connection &data)
    {
        QByteArray text;
        if (command("EPSV", &text) != 229)
            return fail(QStringLiteral("EPSV: ") + QString::fromLatin1(text) + error);
        const qsizetype at = text.indexOf("|||");
        // For "229 Entering Extended Passive Mode (|||50021|)" the part after the bars is
        // "50021|)", and its first field gives 50021. A missing or unreadable number becomes 0,
        // and no connection is tried.
        const quint16 port = at < 0 ? 0 : text.mid(at + 3).split('|').value(0).toUShort();
        data.fd = port == 0 ? -1 : connectLocal(port);
        return data.fd >= 0 || fail(QStringLiteral("cannot connect the data connection"));
    }
};

MinimalFtps::MinimalFtps()
    : d(std::make_unique<Private>())
{
}

MinimalFtps::~MinimalFtps() = default;

QString MinimalFtps::errorString() const
{
    return d->error;
}

// The order matters: TLS starts before USER, so that the password travels encrypted, and PBSZ must
// precede PROT.
bool MinimalFtps::open(quint16 port, const QString &user, const QString &password,
                       Security security)
{
    d->security = security;
    d->control.fd = connectLocal(port);
    if (d->control.fd < 0)
        return d->fail(QStringLiteral("cannot connect"));
    if (d->reply() != 220)
        return d->fail(QStringLiteral("no greeting"));
    if (security != Security::Plain) {
        d->context = SSL_CTX_new(TLS_client_method());
        if (!d->context)
            return d->fail(openSslErrors());
        if (security == Security::Tls12)
            SSL_CTX_set_max_proto_version(d->context, TLS1_2_VERSION);
        // The benchmark's server shows a throwaway certificate; the data
        // connections are held to the control connection's one below.
        SSL_CTX_set_verify(d->context, SSL_VERIFY_NONE, nullptr);
        if (d->command("AUTH TLS") != 234)
            return d->fail(QStringLiteral("AUTH TLS refused"));
        if (!d->startTls(d->control, false))
            return false;
        if (d->command("PBSZ 0") != 200 || d->command("PROT P") != 200)
            return d->fail(QStringLiteral("PBSZ/PROT refused"));
    }
    if (d->command("USER " + user.toUtf8()) != 331 ||
        d->command("PASS " + password.toUtf8()) != 230)
        return d->fail(QStringLiteral("login failed"));
    // Set once here for both transfers, so no TYPE command falls within the measured time.
    if (d->command("TYPE A") != 200)
        return d->fail(QStringLiteral("TYPE A refused"));
    if (security != Security::Plain) {
        // TLS 1.3 tickets have arrived with the replies since the handshake.
        d->session = SSL_get1_session(d->control.ssl);
        if (!d->session)
            return d->fail(QStringLiteral("no TLS session to resume"));
    }
    return true;
}

// The clock runs from the first EPSV to the 226 of STOR; the login is not counted.
double MinimalFtps::openAndSave(const QByteArray &name)
{
    const bool tls = d->security != Security::Plain;
    const auto failed = [this](const char *message) {
        d->error = QString::fromLatin1(message);
        return -1.0;
    };
    QElapsedTimer clock;
    clock.start();

    QByteArray document;
    {
        Connection data;
        // The command is written without command(), which would wait for the reply before the
        // handshake could begin. The 150 is read once the handshake is done.
        if (!d->openData(data) || !d->control.write("RETR " + name + "\r\n") ||
            (tls && !d->startTls(data, true)))
            return -1;
        if (d->reply() != 150)
            return failed("RETR refused");
        char buffer[16384];
        int n = 0;
        // End of data and a read error both end the loop; the 226 below decides whether the
        // transfer counts.
        while ((n = data.read(buffer, sizeof buffer)) > 0)
            document.append(buffer, n);
        data.close(); // the server's close_notify needs no answer but the close
        if (d->reply() != 226)
            return failed("RETR failed");
    }
    {
        Connection data;
        if (!d->openData(data) || !d->control.write("STOR " + name + "\r\n") ||
            (tls && !d->startTls(data, true)))
            return -1;
        if (d->reply() != 150)
            return failed("STOR refused");
        if (!data.write(document))
            return failed("STOR write failed");
        // The close_notify must go out before the write side is shut. The plain read below is
        // enough, since what arrives is thrown away.
        if (data.ssl)
            SSL_shutdown(data.ssl);
        // Read until the server's end, so that nothing of ours is cut short.
        ::shutdown(data.fd, SHUT_WR);
        char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(data.fd, buffer, sizeof buffer);
            if (n == 0 || (n < 0 && errno != EINTR))
                break;
        }
        data.close();
        if (d->reply() != 226)
            return failed("STOR failed");
    }
    return clock.nsecsElapsed() / 1e6;
}
