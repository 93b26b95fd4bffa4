#pragma once

#include "sites/sitekeyring.h"

#include <QString>
#include <functional>
#include <optional>

// Where the site passwords live: in the system keyring when one answers,
// else (a bare session without a Secret Service) scrambled in the settings
// file as before. The first keyring that does not answer is remembered for
// the run, so the program waits for it once and says so in one line.
class SitePasswords
{
public:
    explicit SitePasswords(const SiteKeyring &keyring = SiteKeyring());

    // Receives the one line that tells the keyring is missing; a line that
    // came before a receiver was set is handed to it when it is set.
    void setNotice(std::function<void(const QString &)> notice);

    // True when the keyring holds the password now.
    bool store(const QString &site, const QString &password);
    // The stored password; nothing when the keyring has none or does not answer.
    std::optional<QString> fetch(const QString &site);
    void forget(const QString &site);

    // SFTP: a profile's password goes under the profile's name as above; a
    // login without a profile under "sftp://user@host:port". Only the
    // keyring keeps these: without one nothing is stored, never the settings
    // file. The same holds for a key file's passphrase under
    // "sftp-key:<path>".
    static QString sftpLoginKey(const QString &user, const QString &host, quint16 port);
    static QString sftpPassphraseKey(const QString &keyFile);
    bool storeSftp(const QString &user, const QString &host, quint16 port, const QString &password)
    {
        return store(sftpLoginKey(user, host, port), password);
    }
    std::optional<QString> fetchSftp(const QString &user, const QString &host, quint16 port)
    {
        return fetch(sftpLoginKey(user, host, port));
    }

    bool keyringMissing() const { return m_missing; }
    // The line about the missing keyring; empty while none is known missing.
    QString notice() const { return m_noticeText; }
    SiteKeyring &keyring() { return m_keyring; }

    static QString missingNotice(const QString &why);

private:
    void keyringDidNotAnswer(const QString &why);

    SiteKeyring m_keyring;
    bool m_missing = false;
    std::function<void(const QString &)> m_notice;
    QString m_pendingNotice;
    QString m_noticeText;
};
