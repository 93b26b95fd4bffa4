#pragma once

#include "session/sessionfactory.h"
#include "sftp/sftpconnectconfig.h"
#include "sftp/sftpprompts.h"

#include <QString>

#include <optional>

// The answers an SFTP login got, kept (in memory only) so that more
// sessions to the same server log in without asking again.
struct SftpLoginAnswers
{
    QString hostKeyFingerprint; // "SHA256:...": the unknown key the user trusted (once or always)
    std::optional<QString> password;
    std::optional<QString> passphrase;
};

// Passes a login's questions on to the prompts it wraps and keeps what they
// answered. Made for one open():
//
//     SftpAnswerRecorder recorder(&windowPrompts);
//     if (session.open(config, &recorder).ok())
//         factory = std::make_unique<SftpSessionFactory>(config, recorder.answers());
class SftpAnswerRecorder : public SftpPrompts
{
public:
    explicit SftpAnswerRecorder(SftpPrompts *inner)
        : m_inner(inner)
    {
    }

    const SftpLoginAnswers &answers() const { return m_answers; }

    HostKeyAnswer unknownHostKey(const QString &host, const QString &keyType,
                                 const QString &fingerprint) override;
    std::optional<QString> password(const QString &userAtHost) override;
    std::optional<QString> passphrase(const QString &keyFile) override;
    std::optional<QStringList>
    keyboardInteractive(const QString &name, const QString &instruction,
                        const QList<SftpInteractivePrompt> &prompts) override;

private:
    SftpPrompts *m_inner;
    SftpLoginAnswers m_answers;
};

// Opens more SFTP sessions with the configuration of an open one. The
// host key the first login accepted is accepted again without a question
// (any other unknown key is refused), and a password or passphrase typed
// for it is given again; nothing is ever asked.
class SftpSessionFactory : public SessionFactory
{
public:
    SftpSessionFactory(SftpConnectConfig config, SftpLoginAnswers answers);
    ~SftpSessionFactory() override;

    RemoteResult<std::unique_ptr<RemoteSession>> openAnother() override;
    QString serverName() const override;

private:
    const SftpConnectConfig m_config;
    const SftpLoginAnswers m_answers;
};
