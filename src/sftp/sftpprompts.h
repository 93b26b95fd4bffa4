#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// One question a server asks during keyboard-interactive authentication.
struct SftpInteractivePrompt
{
    QString text; // as the server words it ("Verification code: ")
    bool echo = false;
};

// The questions an SFTP connect may have to ask its user. Called on the
// session's thread while open() waits; a window answers with its dialogs, a
// test with prepared answers. Every method may answer "no answer" (cancel).
class SftpPrompts
{
public:
    enum class HostKeyAnswer { TrustOnce, AlwaysTrust, Cancel };

    virtual ~SftpPrompts() = default;

    // A host key that no known-hosts file has for this host. keyType is
    // "ssh-ed25519" and the like, fingerprint "SHA256:..." as OpenSSH shows it.
    virtual HostKeyAnswer unknownHostKey(const QString &host, const QString &keyType,
                                         const QString &fingerprint) = 0;
    virtual std::optional<QString> password(const QString &userAtHost) = 0;
    virtual std::optional<QString> passphrase(const QString &keyFile) = 0;
    // One round of keyboard-interactive: one answer per prompt, in order.
    virtual std::optional<QStringList>
    keyboardInteractive(const QString &name, const QString &instruction,
                        const QList<SftpInteractivePrompt> &prompts) = 0;
};
