#pragma once

#include "testcertificate.h"

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A real vsftpd on 127.0.0.1 and a free port, with a private configuration
// and a throwaway local user (random password) whose home is the served
// folder. vsftpd needs root: tests call available() first and QSKIP with
// its reason elsewhere.
//
//     VsftpdFixture server;
//     server.setTls(VsftpdFixture::Tls::Explicit);
//     QVERIFY2(server.start(), qPrintable(server.errorString()));
//     client.setHostName(server.host());
//     client.setPort(QString::number(server.port()));
//     client.setUserName(server.user());
//     client.setPassWord(server.password());
//
// With TLS the fixture makes its own self-signed certificate (openssl req)
// at the first start; require_ssl_reuse stays at vsftpd's default YES unless
// switched off. stop() and start() again keep the port, the user, the
// folder and the certificate, so a test can renew the certificate under the
// same host:port or change options between runs. The user and every process
// of the server go in the destructor.
class VsftpdFixture
{
public:
    enum class Tls {
        None,     // plain FTP only: AUTH is refused
        Explicit, // AUTH TLS offered (ssl_enable=YES)
        Implicit, // TLS from the first byte (implicit_ssl=YES)
    };

    // Everything lives in a fresh folder under parentFolder (a tmpfs such as
    // /dev/shm keeps the disk out of benchmarks).
    explicit VsftpdFixture(const QString &parentFolder = QStringLiteral("/tmp"));
    ~VsftpdFixture();

    VsftpdFixture(const VsftpdFixture &) = delete;
    VsftpdFixture &operator=(const VsftpdFixture &) = delete;

    // True when vsftpd can run here (root, vsftpd, useradd, openssl); else
    // false and *why says what is missing.
    static bool available(QString *why = nullptr);

    // Options, read at each start().
    void setTls(Tls tls) { m_tls = tls; }
    // force_local_logins_ssl and force_local_data_ssl: plain logins refused.
    void setForceTls(bool force) { m_forceTls = force; }
    void setRequireSslReuse(bool require) { m_requireSslReuse = require; }
    void setWriteEnable(bool enable) { m_writeEnable = enable; }
    // port_enable: NO refuses PORT and EPRT, as a server behind a strict firewall does.
    void setPortEnable(bool enable) { m_portEnable = enable; }
    // A raw configuration line ("pasv_enable=NO"), appended after ours.
    void addConfigLine(const QString &line) { m_extraLines << line; }

    bool start();
    void stop();
    bool isRunning() const;
    QString errorString() const { return m_error; }

    // A new key pair and certificate for the next start().
    bool renewCertificate();

    QString host() const { return QStringLiteral("127.0.0.1"); }
    quint16 port() const { return m_port; }
    QString user() const { return m_user; }
    QString password() const { return m_password; }
    QString rootPath() const;                        // the served folder (the user's home)
    QString filePath(const QString &relative) const; // rootPath() + "/" + relative
    // Writes a file into the served folder, owned by the user so that the
    // server may replace it.
    bool writeFile(const QString &relative, const QByteArray &bytes);
    QByteArray readFile(const QString &relative) const;

    QString certificatePath() const { return m_certificate.certificatePath(); }
    QByteArray certificateSha256() const { return m_certificate.sha256(); } // raw bytes

    // vsftpd's own log: every command and reply, and with TLS whether each
    // data connection reused the control connection's session.
    QByteArray serverLog() const;

private:
    bool createUser();
    void removeUser();
    bool writeConfig();
    bool waitUntilListening();
    void killSessions();

    QTemporaryDir m_dir;
    QProcess m_process;
    TestCertificate m_certificate;
    Tls m_tls = Tls::None;
    bool m_forceTls = false;
    bool m_requireSslReuse = true;
    bool m_writeEnable = true;
    bool m_portEnable = true;
    QStringList m_extraLines;
    QString m_user;
    QString m_password;
    uint m_uid = 0;
    uint m_gid = 0;
    quint16 m_port = 0;
    QString m_error;
};
