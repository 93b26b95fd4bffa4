#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A real OpenSSH sshd on 127.0.0.1 and a free port, with a throwaway
// configuration and host key, and a throwaway local user (a random password
// and a key pair) whose home is the served folder; SFTP is sshd's
// internal-sftp. sshd needs root: tests call available() first and QSKIP
// with its reason elsewhere.
//
//     SshdFixture server;
//     QVERIFY2(server.start(), qPrintable(server.errorString()));
//     config.host = server.host();
//     config.port = server.port();
//     config.user = server.user();
//     config.sshDir = server.clientSshDir(); // holds the user's key
//
// stop() and start() again keep the port, the user, the folder and the host
// key; renewHostKey() makes a new one for the next start. The user and every
// process of the server go in the destructor.
class SshdFixture
{
public:
    explicit SshdFixture(const QString &parentFolder = QStringLiteral("/tmp"));
    ~SshdFixture();

    SshdFixture(const SshdFixture &) = delete;
    SshdFixture &operator=(const SshdFixture &) = delete;

    // True when sshd can run here (root, sshd, ssh-keygen, useradd, openssl);
    // else false and *why says what is missing.
    static bool available(QString *why = nullptr);

    bool start();
    void stop();
    bool isRunning() const;
    QString errorString() const { return m_error; }

    // A new host key ("ed25519", "ecdsa", "rsa") for the next start().
    bool renewHostKey(const QString &type = QStringLiteral("ed25519"));
    // Options, read at each start().
    void setPasswordAuthentication(bool on) { m_passwordAuthentication = on; }
    // Channels per connection; 1 refuses a second SFTP channel.
    void setMaxSessions(int count) { m_maxSessions = count; }
    // Keyboard-interactive through PAM (the system's "sshd" service, which
    // asks "Password: " without echo) instead of the password method.
    void setKeyboardInteractive(bool on) { m_keyboardInteractive = on; }
    // ClientAliveInterval and ClientAliveCountMax: a client that answers
    // none of the server's keep-alives and sends nothing for
    // seconds * (count + 1) is dropped. 0: never.
    void setClientAlive(int seconds, int count)
    {
        m_clientAliveSeconds = seconds;
        m_clientAliveCount = count;
    }

    QString host() const { return QStringLiteral("127.0.0.1"); }
    quint16 port() const { return m_port; }
    QString user() const { return m_user; }
    QString password() const { return m_password; }
    QString rootPath() const; // the served folder (the user's home)
    QString filePath(const QString &relative) const;
    // Writes a file (and the folders to it) owned by the user.
    bool writeFile(const QString &relative, const QByteArray &bytes);
    bool makeFolder(const QString &relative);
    QByteArray readFile(const QString &relative) const;

    // A folder laid out as ~/.ssh with the user's key pair as id_ed25519.
    QString clientSshDir() const;
    // "[127.0.0.1]:port ssh-ed25519 AAAA..." for a known_hosts file.
    QByteArray knownHostsLine() const;
    // "SHA256:..." of the current host key, as ssh-keygen shows it.
    QString hostKeyFingerprint() const;
    QString hostKeyType() const; // "ssh-ed25519"
    // sshd's own log (LogLevel VERBOSE).
    QByteArray serverLog() const;

private:
    bool createUser();
    void removeUser();
    bool makeClientKey();
    bool writeConfig();
    bool waitUntilListening();
    bool chownToUser(const QString &path) const;

    QTemporaryDir m_dir;
    QProcess m_process;
    QString m_user;
    QString m_password;
    uint m_uid = 0;
    uint m_gid = 0;
    quint16 m_port = 0;
    bool m_passwordAuthentication = true;
    int m_maxSessions = 10;
    bool m_keyboardInteractive = false;
    int m_clientAliveSeconds = 0;
    int m_clientAliveCount = 3;
    QString m_error;
};
