#pragma once

#include <QString>

// The system keyring (the Secret Service of the desktop, through QtKeychain),
// asked synchronously. Each call waits in a nested event loop for at most the
// time-out, so a D-Bus peer that never answers cannot hang the program; user
// input is held back meanwhile, so no command runs in the middle of a call.
class SiteKeyring
{
public:
    enum class Status { Ok, NotFound, Unavailable };
    struct Result
    {
        Status status = Status::Unavailable;
        QString password; // read() only
        QString error;    // why the keyring did not answer
    };

    // Long enough to type the password when the desktop asks to unlock the
    // keyring; a peer that never answers costs this once a run (see
    // SitePasswords).
    static constexpr int DefaultTimeoutMs = 15000;

    explicit SiteKeyring(int timeoutMs = DefaultTimeoutMs);

    Result read(const QString &key) const;
    Result write(const QString &key, const QString &password) const;
    // An entry that does not exist counts as removed.
    Result remove(const QString &key) const;

    int timeoutMs() const { return m_timeoutMs; }
    void setTimeoutMs(int ms) { m_timeoutMs = ms; }

    // The service name the entries are filed under.
    static QString serviceName();
    // The label the keyring shows for a site's entry: "Harbelune: <site>".
    static QString itemLabel(const QString &key);

private:
    int m_timeoutMs;
};
