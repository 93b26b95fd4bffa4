/*
 * Lets further sessions log in with what the first login was told. SftpAnswerRecorder sits between
 * that login and the real prompts and notes the answers; the factory takes them by value, and
 * openAnother() hands them to a new SftpRemoteSession through ReplayedPrompts. A question without
 * a recorded answer is refused, so such a login fails instead of waiting for a user.
 */
#include "sftp/sftpsessionfactory.h"

#include "sftp/sftpremotesession.h"

namespace {

// The answers of the first login, given again; what it was not asked is
// refused, since an extra session has nobody to ask.
class ReplayedPrompts : public SftpPrompts
{
public:
    explicit ReplayedPrompts(const SftpLoginAnswers &answers)
        : m_answers(answers)
    {
    }

    HostKeyAnswer unknownHostKey(const QString &, const QString &,
                                 const QString &fingerprint) override
    {
        // With no fingerprint recorded, the first login accepted no unknown key, so there is
        // nothing to match and the key is refused.
        if (!m_answers.hostKeyFingerprint.isEmpty() && fingerprint == m_answers.hostKeyFingerprint)
            return HostKeyAnswer::TrustOnce;
        return HostKeyAnswer::Cancel;
    }
    // The account named in the question is ignored; an empty optional goes back when no password
    // was recorded.
    std::optional<QString> password(const QString &) override { return m_answers.password; }
    std::optional<QString> passphrase(const QString &) override { return m_answers.passphrase; }
    std::optional<QStringList>
    keyboardInteractive(const QString &, const QString &,
                        const QList<SftpInteractivePrompt> &prompts) override
    {
        // One masked question is a password; a one-time code cannot be given again.
        if (prompts.size() == 1 && !prompts.first().echo && m_answers.password)
            return QStringList{*m_answers.password};
        // A server may send a round without questions. The empty list answers it and lets the
        // login go on, whereas nullopt refuses.
        if (prompts.isEmpty())
            return QStringList();
        return std::nullopt;
    }

private:
    // A reference to the factory's member; this object lives only inside openAnother().
    const SftpLoginAnswers &m_answers;
};

} // namespace

SftpPrompts::HostKeyAnswer SftpAnswerRecorder::unknownHostKey(const QString &host,
                                                              const QString &keyType,
                                                              const QString &fingerprint)
{
    const HostKeyAnswer answer =
        m_inner ? m_inner->unknownHostKey(host, keyType, fingerprint) : HostKeyAnswer::Cancel;
    // Trusting once and trusting always are recorded alike, as the later sessions need only the
    // fingerprint.
    if (answer != HostKeyAnswer::Cancel)
        m_answers.hostKeyFingerprint = fingerprint;
    return answer;
}

std::optional<QString> SftpAnswerRecorder::password(const QString &userAtHost)
{
    // A later answer replaces an earlier one, so after a mistyped password the retry is what
    // remains; a cancelled question leaves the record as it was.
    std::optional<QString> answer = m_inner ? m_inner->password(userAtHost) : std::nullopt;
    if (answer)
        m_answers.password = answer;
    return answer;
}

std::optional<QString> SftpAnswerRecorder::passphrase(const QString &keyFile)
{
    std::optional<QString> answer = m_inner ? m_inner->passphrase(keyFile) : std::nullopt;
    if (answer)
        m_answers.passphrase = answer;
    return answer;
}

std::optional<QStringList>
SftpAnswerRecorder::keyboardInteractive(const QString &name, const QString &instruction,
                                        const QList<SftpInteractivePrompt> &prompts)
{
    // Unlike password(), this fills the record only while it is empty, so a masked one-time code
    // asked after the password does not overwrite it.
    std::optional<QStringList> answer =
        m_inner ? m_inner->keyboardInteractive(name, instruction, prompts) : std::nullopt;
    // A lone masked answer is kept as the password; codes are not kept.
    if (answer && prompts.size() == 1 && !prompts.first().echo && answer->size() == 1 &&
        !m_answers.password)
        m_answers.password = answer->first();
    return answer;
}

SftpSessionFactory::SftpSessionFactory(SftpConnectConfig config, SftpLoginAnswers answers)
    : m_config(std::move(config))
    , m_answers(std::move(answers))
{
}

SftpSessionFactory::~SftpSessionFactory() = default;

QString SftpSessionFactory::serverName() const
{
    // Port 0 stands for the default: user "u", host "h" and port 0 give "u@h:22".
    return m_config.user + QLatin1Char('@') + m_config.host + QLatin1Char(':') +
           QString::number(m_config.port ? m_config.port : 22);
}

RemoteResult<std::unique_ptr<RemoteSession>> SftpSessionFactory::openAnother()
{
    // A copy, because m_config is const and the typed password is meant for this login only.
    SftpConnectConfig config = m_config;
    // The password typed at the first login goes in as if configured.
    if (m_answers.password && config.password.isEmpty())
        config.password = *m_answers.password;
    auto session = std::make_unique<SftpRemoteSession>();
    ReplayedPrompts prompts(m_answers);
    const RemoteResult<void> opened = session->open(config, &prompts);
    // On this return the unique_ptr destroys the session, which also ends its worker thread.
    if (!opened.ok())
        return opened.error();
    return RemoteResult<std::unique_ptr<RemoteSession>>(
        std::unique_ptr<RemoteSession>(std::move(session)));
}
