#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A private D-Bus session of its own and, unless told otherwise, a real
// Secret Service in it: gnome-keyring-daemon with an unlocked login keyring
// whose files live in a temporary HOME and XDG_DATA_HOME, so the user's own
// keyring is never touched. start() points DBUS_SESSION_BUS_ADDRESS of the
// test process at that session; call it before the first keyring request,
// since the process keeps its first session bus connection.
//
//     KeyringFixture keyring;
//     QVERIFY2(keyring.start(), qPrintable(keyring.errorString()));
//
// start(false) gives a bare session: a bus without any keyring on it.
class KeyringFixture
{
public:
    KeyringFixture();
    ~KeyringFixture(); // stops the daemons

    KeyringFixture(const KeyringFixture &) = delete;
    KeyringFixture &operator=(const KeyringFixture &) = delete;

    bool start(bool withKeyring = true);
    void stop();
    QString errorString() const { return m_error; }
    QString busAddress() const { return m_address; }

    // Looks the secret up as any other program would (secret-tool, by the
    // attributes QtKeychain files it under); found tells whether it exists.
    QString lookup(const QString &service, const QString &key, bool *found = nullptr) const;
    // Runs secret-tool with these arguments against the private keyring;
    // what it printed, standard output and error as they came.
    QString secretTool(const QStringList &arguments, int *exitCode = nullptr) const;
    // Stores a secret the same way, for entries made outside the program.
    bool store(const QString &service, const QString &key, const QString &secret) const;

private:
    QProcessEnvironment environment() const;
    bool waitForSecretService();

    QTemporaryDir m_dir;
    QProcess m_bus;
    QProcess m_keyring;
    QString m_address;
    QString m_error;
};
