/*
 * Puts each login question to the user in a dialog and translates the result into the answer types
 * of SftpPrompts. The only state carried between calls is m_toSave: password() sets or clears it,
 * and keepPassword() uses it up after the login.
 */
#include "sftp/sftpwindowprompts.h"

#include "sftp/credentialdialogs.h"
#include "sftp/hostkeydialog.h"
#include "sites/sitepasswords.h"

#include <QRegularExpression>

// Port 0 becomes 22 here, so later comparisons with 22 cover the default too.
SftpWindowPrompts::SftpWindowPrompts(const QString &host, quint16 port, QWidget *parent)
    : m_host(host)
    , m_port(port == 0 ? 22 : port)
    , m_parent(parent)
{
}

bool SftpWindowPrompts::keepPassword(SitePasswords &passwords, const QString &key)
{
    if (!m_toSave)
        return false;
    const bool kept = passwords.store(key, *m_toSave);
    // Cleared even if the store failed, so a second call returns false.
    m_toSave.reset();
    return kept;
}

SftpPrompts::HostKeyAnswer SftpWindowPrompts::unknownHostKey(const QString &host,
                                                             const QString &keyType,
                                                             const QString &fingerprint)
{
    THostKeyDialog dialog(host.isEmpty() ? m_host : host, m_port, keyType, fingerprint, m_parent);
    switch (dialog.ask()) {
    case THostKeyDialog::TrustOnce:
        return HostKeyAnswer::TrustOnce;
    case THostKeyDialog::AlwaysTrust:
        return HostKeyAnswer::AlwaysTrust;
    case THostKeyDialog::Cancel:
        break;
    }
    return HostKeyAnswer::Cancel;
}

std::optional<QString> SftpWindowPrompts::password(const QString &userAtHost)
{
    // The session names "user@host:port"; the port is left out where it is 22.
    QString who = userAtHost;
    // The anchor limits this to the whole port: "u@h:22" becomes "u@h", while "u@h:2222" stays.
    static const QRegularExpression port22(QStringLiteral(":22$"));
    who.remove(port22);
    TSftpPasswordDialog dialog(who, m_offerSave, m_parent);
    const std::optional<QString> answer = dialog.ask();
    // Each question decides afresh: a retry without the tick drops the password an earlier try had
    // marked.
    if (answer && dialog.saveChosen())
        m_toSave = answer;
    else
        m_toSave.reset();
    return answer;
}

std::optional<QString> SftpWindowPrompts::passphrase(const QString &keyFile)
{
    TSftpPassphraseDialog dialog(keyFile, m_parent);
    return dialog.ask();
}

std::optional<QStringList>
SftpWindowPrompts::keyboardInteractive(const QString &name, const QString &instruction,
                                       const QList<SftpInteractivePrompt> &prompts)
{
    const QString server =
        m_port == 22 ? m_host : m_host + QLatin1Char(':') + QString::number(m_port);
    TSftpInteractiveDialog dialog(server, name, instruction, prompts, m_parent);
    std::optional<QStringList> answers = dialog.ask();
    // One answer per prompt, or none at all.
    if (answers && answers->size() != prompts.size())
        return std::nullopt;
    return answers;
}
