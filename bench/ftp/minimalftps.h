#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

// A minimal FTP client for the small-document benchmark, written straight
// against OpenSSL with blocking sockets: one TLS context for the whole
// session, the control connection's session handed to each data
// connection in memory, the data connection's ClientHello sent the moment
// it connects. It does only what the benchmark needs (log in, EPSV, ASCII
// RETR and STOR of one file) and shows what the server itself costs for a
// document over TLS, whatever the client.
class MinimalFtps
{
public:
    enum class Security {
        Plain,
        Tls13, // explicit TLS, TLS 1.3 (as TFtpClient negotiates)
        Tls12, // explicit TLS capped at 1.2: abbreviated resumption, no key exchange
    };

    MinimalFtps();
    ~MinimalFtps();
    MinimalFtps(const MinimalFtps &) = delete;
    MinimalFtps &operator=(const MinimalFtps &) = delete;

    // Connects and logs in on 127.0.0.1:port; false with errorString() set.
    bool open(quint16 port, const QString &user, const QString &password, Security security);
    // Milliseconds of RETR of `name` then STOR of what came back; < 0 on failure.
    double openAndSave(const QByteArray &name);
    QString errorString() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};
