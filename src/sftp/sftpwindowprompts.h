#pragma once

#include "sftp/sftpprompts.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class SitePasswords;

// The questions of an SFTP connect asked with the window's dialogs:
// THostKeyDialog, TSftpPasswordDialog, TSftpPassphraseDialog and
// TSftpInteractiveDialog (their seams answer them in tests). Made per
// connect with the host and port the connect goes to:
//
//     SftpWindowPrompts prompts(config.host, config.port, window);
//     prompts.setOfferSavePassword(profileInUse);
//     if (session.open(config, &prompts).ok())
//         prompts.keepPassword(passwords, profileName); // when "Save password" was ticked
class SftpWindowPrompts : public SftpPrompts
{
public:
    SftpWindowPrompts(const QString &host, quint16 port, QWidget *parent = nullptr);

    // The password dialog shows "Save password" (the caller knows whether
    // a profile is in use).
    void setOfferSavePassword(bool offer) { m_offerSave = offer; }
    // The password typed with "Save password" ticked; nothing otherwise.
    // Held in memory only, until keepPassword() or the end of this object.
    const std::optional<QString> &passwordToSave() const { return m_toSave; }
    // Puts passwordToSave() into the keyring under key (a profile's name or
    // SitePasswords::sftpLoginKey); false when there is none or no keyring
    // answers. Call it after the login succeeded.
    bool keepPassword(SitePasswords &passwords, const QString &key);

    HostKeyAnswer unknownHostKey(const QString &host, const QString &keyType,
                                 const QString &fingerprint) override;
    std::optional<QString> password(const QString &userAtHost) override;
    std::optional<QString> passphrase(const QString &keyFile) override;
    std::optional<QStringList>
    keyboardInteractive(const QString &name, const QString &instruction,
                        const QList<SftpInteractivePrompt> &prompts) override;

private:
    QString m_host;
    quint16 m_port;
    QPointer<QWidget> m_parent;
    bool m_offerSave = false;
    std::optional<QString> m_toSave;
};
