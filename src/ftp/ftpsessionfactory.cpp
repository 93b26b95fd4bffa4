#include "ftp/ftpsessionfactory.h"

#include "ftp/certificatetrust.h"
#include "ftp/ftpclient.h"
#include "ftp/ftpremotesession.h"

#include <QCoreApplication>

FtpSessionFactory::FtpSessionFactory(FtpLoginSettings settings)
    : m_settings(std::move(settings))
{
}

FtpSessionFactory::~FtpSessionFactory() = default;

FtpLoginSettings FtpSessionFactory::settingsOf(const TFtpClient &client)
{
    FtpLoginSettings s;
    s.host = client.hostName();
    s.port = client.port();
    s.user = client.userName();
    s.password = client.passWord();
    // A connect that went on in plain FTP after a refused AUTH was allowed
    // to: the extra sessions follow the one that is open.
    s.encryption = client.isEncrypted() ? client.encryption() : FtpEncryption::None;
    if (s.encryption == FtpEncryption::ExplicitIfOffered)
        s.encryption = FtpEncryption::ExplicitRequired;
    // Passive whatever the window's session does: several sessions each
    // waiting for the server to connect back stalled on some servers (an
    // EPRT left unanswered), and a passive connection goes through most
    // networks anyway.
    s.passive = true;
    s.listOnly = client.listOnly();
    s.timeoutSeconds = client.timeout();
    if (client.isEncrypted()) {
        s.acceptedCertificate = CertificateTrustStore::fingerprintOf(client.peerCertificate());
        s.tlsTicket = client.tlsSessionTicket();
    }
    return s;
}

QString FtpSessionFactory::serverName() const
{
    return m_settings.user + QLatin1Char('@') + m_settings.host + QLatin1Char(':') +
           m_settings.port;
}

RemoteResult<std::unique_ptr<RemoteSession>> FtpSessionFactory::openAnother()
{
    auto *client = new TFtpClient;
    client->setHostName(m_settings.host);
    client->setPort(m_settings.port);
    client->setUserName(m_settings.user);
    client->setPassWord(m_settings.password);
    client->setEncryption(m_settings.encryption);
    client->SetPassive(m_settings.passive);
    client->setListOnly(m_settings.listOnly);
    client->setTimeout(m_settings.timeoutSeconds);
    client->setResumeTicket(m_settings.tlsTicket);
    const QByteArray accepted = m_settings.acceptedCertificate;
    // Called on this thread while the login waits; nobody is asked.
    client->setCertificateCheck(
        [accepted](const QList<QSslCertificate> &chain, const QList<QSslError> &) {
            return !accepted.isEmpty() && !chain.isEmpty() &&
                   CertificateTrustStore::fingerprintOf(chain.first()) == accepted;
        });
    auto session = std::make_unique<FtpRemoteSession>(client);
    client->setParent(session.get()); // goes with the session
    const RemoteResult<void> opened = session->open();
    if (!opened.ok())
        return opened.error();
    return RemoteResult<std::unique_ptr<RemoteSession>>(
        std::unique_ptr<RemoteSession>(std::move(session)));
}
