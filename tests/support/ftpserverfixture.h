#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include "testcertificate.h"

// A real FTP server (pyftpdlib, tests/support/ftpserver.py) on 127.0.0.1 and
// a free port, serving a fresh temporary root folder. Several fixtures may
// run at once (each test process gets its own port and folder).
//
//     FtpServerFixture server;
//     QVERIFY2(server.start(), qPrintable(server.errorString()));
//     client.setHostName(server.host());
//     client.setPort(QString::number(server.port()));
//
// Users: "anonymous" (any password, read/write in the root) and "bob" with
// password "secret" (full permissions "elradfmwMT", home = the root). More
// users with addUser() before start(). Passive and active (PORT to
// 127.0.0.1) data connections both work.
//
// receivedCommands() returns every command line the server has received, in
// order, as raw bytes without the line end (PASS lines included), so a test
// can check what actually went over the wire.
class FtpServerFixture
{
public:
    static constexpr const char *FullPermissions = "elradfmwMT";

    FtpServerFixture();
    ~FtpServerFixture(); // stops the server

    FtpServerFixture(const FtpServerFixture &) = delete;
    FtpServerFixture &operator=(const FtpServerFixture &) = delete;

    // Before start(): an extra user. Empty home = the root folder; home may be
    // relative to the root (it is created).
    void addUser(const QString &name, const QString &password,
                 const QString &permissions = QString::fromLatin1(FullPermissions),
                 const QString &home = QString());

    // Before start(): a session silent for this long is ended with "421
    // Control connection timed out."; 0 (the default): never.
    void setIdleTimeout(double seconds) { m_idleTimeout = seconds; }
    // Before start(): control connections taken from one address at a time;
    // one more is answered 421 and closed. 0 (the default): no limit.
    void setMaxConnectionsPerAddress(int count) { m_maxPerAddress = count; }
    // Before start(): every user is refused CWD into this folder (relative to
    // the root) and below it, as a server does for a folder it may not enter.
    void denyChangeDir(const QString &relative);
    // Before start(): every user may enter and read this folder (relative to
    // the root) and below it, but not store, delete, rename, make or chmod there.
    void makeReadOnly(const QString &relative);

    // Starts the server and waits until it listens (usually ~0.2 s).
    bool start();
    void stop();
    bool isRunning() const;
    QString errorString() const { return m_error; }

    QString host() const { return m_ipv6 ? QStringLiteral("::1") : QStringLiteral("127.0.0.1"); }
    quint16 port() const { return m_port; }
    QString rootPath() const;                        // the served folder
    void clearRoot();                                // empties the served folder
    QString filePath(const QString &relative) const; // rootPath() + "/" + relative

    // ---- TLS -----------------------------------------------------------
    // Before start(): offer AUTH TLS with a throwaway self-signed certificate
    // made at start(); required refuses plain logins and data connections.
    void setTls(bool enabled, bool required = false);
    // Before start(): the only key exchange group the server takes.
    void setTlsGroup(const QString &group) { m_tlsGroup = group; }
    QByteArray certificateSha256() const { return m_certificate.sha256(); } // raw bytes
    QString certificatePath() const { return m_certificate.certificatePath(); }
    // ---- end of TLS ----------------------------------------------------

    // ---- IPv6 ----------------------------------------------------------
    // Before start(): listen on ::1 instead of 127.0.0.1 (host() follows).
    void setIPv6(bool enabled) { m_ipv6 = enabled; }
    // ---- end of IPv6 ---------------------------------------------------

    // Command lines received so far (all connections, in arrival order).
    QList<QByteArray> receivedCommands() const;
    void clearReceivedCommands();
    // The server's stderr so far (for failure messages).
    QByteArray serverOutput();

    // Scripted faults, read by the server before every command (the keys
    // are listed in ftpserver.py: "hide", "stor_drop_after", "stor_reply",
    // "rnto_existing", "chmod_refuse", "idle_421", ...). Empty: none.
    void setFaults(const QJsonObject &faults);
    void clearFaults() { setFaults(QJsonObject()); }

private:
    QTemporaryDir m_dir; // holds "root" and "commands.log"
    QProcess m_process;
    QStringList m_userArgs;
    quint16 m_port = 0;
    double m_idleTimeout = 0;
    int m_maxPerAddress = 0;
    QString m_error;
    QByteArray m_stderr;
    // TLS
    bool m_tls = false;
    bool m_tlsRequired = false;
    QString m_tlsGroup;
    TestCertificate m_certificate;
    // IPv6
    bool m_ipv6 = false;
};
