/*
 * Keeps passwords in the keyring until it once fails to answer. From then on m_missing makes
 * store, fetch and forget return at once without asking it, and callers see the failure in the
 * return value of the first two. keyringDidNotAnswer sets the flag and passes on the notice, or
 * holds it until setNotice supplies a receiver.
 */
#include "sites/sitepasswords.h"

#include <QCoreApplication>
#include <utility>

SitePasswords::SitePasswords(const SiteKeyring &keyring)
    : m_keyring(keyring)
{
}

QString SitePasswords::missingNotice(const QString &why)
{
    return QCoreApplication::translate(
               "SitePasswords", "No keyring answers (%1): site passwords stay scrambled in the "
                                "settings file")
        .arg(why);
}

void SitePasswords::setNotice(std::function<void(const QString &)> notice)
{
    m_notice = std::move(notice);
    // The pending line is emptied as it is handed over, so a receiver set later does not get it
    // again; m_noticeText still keeps it for notice().
    if (m_notice && !m_pendingNotice.isEmpty())
        m_notice(std::exchange(m_pendingNotice, QString()));
}

void SitePasswords::keyringDidNotAnswer(const QString &why)
{
    if (m_missing)
        return;
    m_missing = true;
    const QString line = missingNotice(why);
    m_noticeText = line;
    if (m_notice)
        m_notice(line);
    else
        m_pendingNotice = line;
}

bool SitePasswords::store(const QString &site, const QString &password)
{
    if (m_missing)
        return false;
    const SiteKeyring::Result result = m_keyring.write(site, password);
    if (result.status == SiteKeyring::Status::Ok)
        return true;
    // Here every status but Ok counts as no answer, while in fetch a NotFound is a proper answer
    // and leaves the keyring in use.
    keyringDidNotAnswer(result.error);
    return false;
}

std::optional<QString> SitePasswords::fetch(const QString &site)
{
    if (m_missing)
        return std::nullopt;
    const SiteKeyring::Result result = m_keyring.read(site);
    if (result.status == SiteKeyring::Status::Ok)
        return result.password;
    if (result.status == SiteKeyring::Status::Unavailable)
        keyringDidNotAnswer(result.error);
    return std::nullopt;
}

QString SitePasswords::sftpLoginKey(const QString &user, const QString &host, quint16 port)
{
    // An IPv6 address in brackets, so that the port stays apart.
    const QString name =
        host.contains(QLatin1Char(':')) ? QLatin1Char('[') + host + QLatin1Char(']') : host;
    return QStringLiteral("sftp://%1@%2:%3").arg(user, name).arg(port);
}

QString SitePasswords::sftpPassphraseKey(const QString &keyFile)
{
    return QStringLiteral("sftp-key:") + keyFile;
}

void SitePasswords::forget(const QString &site)
{
    if (m_missing)
        return;
    const SiteKeyring::Result result = m_keyring.remove(site);
    if (result.status == SiteKeyring::Status::Unavailable)
        keyringDidNotAnswer(result.error);
}
