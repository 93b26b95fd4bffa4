// The session's side of FTPS: which encryption a connect asks for, the
// certificate question and what the log and status bar say about it.
#include "ftp/ftpsession.h"

#include "ftp/certificatedialog.h"
#include "ftp/certificatetrust.h"
#include "ftp/connectpanel.h"
#include "ftp/ftpclient.h"
#include "ftp/plainlogindialog.h"
#include "session/sessionstate.h"
#include "settings/runtimesettings.h"
#include "settings/settingsfile.h"
#include "settings/settingsstore.h"
#include "sites/currentsiteprofile.h"
#include "ui/statuspanels.h"

#include <QComboBox>

namespace {
constexpr quint16 PlainFtpPort = 21;
constexpr quint16 ImplicitFtpsPort = 990;
} // namespace

void FtpSession::requireEncryption(const QString &host, FtpEncryption encryption)
{
    m_requiredEncryptionHost = host;
    m_requiredEncryption = encryption;
}

// What an address asked for (by host, without the field's port); else the
// profile's choice when the field names the profile's host; otherwise (the
// toolbar's quick connect) explicit TLS when the server offers it.
FtpEncryption FtpSession::connectEncryption(const QString &fieldText, const QString &host) const
{
    if (m_hooks.encryptionFor) {
        if (const std::optional<FtpEncryption> demanded = m_hooks.encryptionFor(host))
            return *demanded;
    }
    if (!m_requiredEncryptionHost.isEmpty() &&
        (m_requiredEncryptionHost == fieldText || m_requiredEncryptionHost == host))
        return m_requiredEncryption;
    if (m_site && !m_site->siteHost().isEmpty() && m_site->siteHost() == fieldText)
        return m_site->siteEncryption();
    return DefaultFtpEncryption;
}

void FtpSession::applyEncryption(const QString &fieldText, const QString &host, quint16 port,
                                 bool portGiven)
{
    FtpEncryption encryption = connectEncryption(fieldText, host);
    m_plainCheck = false;
    if (encryption == FtpEncryption::ExplicitIfOffered) {
        const auto settings = OpenSettingsFile();
        if (!SettingsStore::PlainLoginAllowed(*settings, host, port)) {
            // Nothing of the login goes out before the user has answered:
            // a refused AUTH TLS ends this first connect, and the question
            // follows (askPlainLogin).
            encryption = FtpEncryption::ExplicitRequired;
            m_plainCheck = true;
            m_plainCheckHost = host;
            m_plainCheckPort = port;
        }
    }
    m_ftp->setEncryption(encryption);
    m_panel->setEncrypted(false);
    // Implicit TLS has its own well-known port; a port set on purpose stays.
    if (encryption == FtpEncryption::Implicit && !m_settings->UseProxy && !portGiven &&
        m_settings->FtpPort == PlainFtpPort)
        m_ftp->setPort(QString::number(ImplicitFtpsPort));
}

// The server refused AUTH TLS before any of the login went out: ask whether
// the password may go in the clear, and connect again without TLS if so.
void FtpSession::askPlainLogin()
{
    m_plainCheck = false;
    // Still connecting while the question is up: nothing else may start one.
    m_state->setBusyState(BusyState::Connecting);
    TPlainLoginDialog dialog(m_plainCheckHost, m_window);
    const TPlainLoginDialog::Answer answer = dialog.ask();
    if (answer == TPlainLoginDialog::Refuse) {
        m_state->setBusyState(BusyState::NotBusy);
        LogStatus(tr("Not connected: %1 offers no encryption, and the password was not sent.")
                      .arg(m_plainCheckHost));
        m_hooks.updateCommandState();
        return;
    }
    if (answer == TPlainLoginDialog::SendAlways) {
        const auto settings = OpenSettingsFile();
        if (!SettingsStore::AllowPlainLogin(*settings, m_plainCheckHost, m_plainCheckPort))
            LogError(tr("The settings file could not be written: the choice for %1 is not kept.")
                         .arg(m_plainCheckHost));
    }
    m_ftp->setEncryption(FtpEncryption::None);
    LogError(tr("%1 offers no encryption: the password goes unencrypted, as allowed, and so will "
                "every file.")
                 .arg(m_plainCheckHost));
    startConnectRequest();
}

quint16 FtpSession::connectedPort() const
{
    bool ok = false;
    const quint16 port = m_ftp->port().trimmed().toUShort(&ok);
    if (ok)
        return port;
    return m_ftp->encryption() == FtpEncryption::Implicit ? ImplicitFtpsPort : PlainFtpPort;
}

void FtpSession::reportEncryption()
{
    if (m_ftp->isEncrypted()) {
        m_panel->setEncrypted(true);
        m_status->setSessionSecurity(SessionSecurity::Encrypted);
        return;
    }
    // The connect panel hides after the login: the status bar keeps saying
    // how the session goes for as long as it lasts.
    m_status->setSessionSecurity(SessionSecurity::Unencrypted);
    if (m_ftp->encryption() != FtpEncryption::ExplicitIfOffered)
        return;
    const QString text = tr("The server does not offer TLS: the password went unencrypted, and "
                            "so will every file.");
    LogError(text);
    m_status->setPanelText(2, text);
}

void FtpSession::FTPCertificateCheck(const QList<QSslCertificate> &chain,
                                     const QList<QSslError> &errors, bool &accept)
{
    accept = false;
    if (chain.isEmpty())
        return;
    const QSslCertificate &certificate = chain.first();
    const QString host = m_ftp->hostName();
    const quint16 port = connectedPort();
    const QString hostPort = host + QLatin1Char(':') + QString::number(port);
    CertificateTrustStore store;
    const QByteArray previous = store.trusted(host, port);
    switch (store.judge(host, port, certificate)) {
    case CertificateTrustStore::Verdict::Trusted:
        accept = true;
        LogStatus(tr("Certificate of %1 trusted earlier: %2")
                      .arg(hostPort, CertificateTrustStore::fingerprintText(previous)));
        return;
    case CertificateTrustStore::Verdict::Changed:
        // What became of it is said after the answer.
        LogError(tr("!!! THE CERTIFICATE OF %1 HAS CHANGED since you trusted it. Now %2, "
                    "trusted was %3. Someone may be intercepting the connection.")
                     .arg(hostPort,
                          CertificateTrustStore::fingerprintText(
                              CertificateTrustStore::fingerprintOf(certificate)),
                          CertificateTrustStore::fingerprintText(previous)));
        break;
    case CertificateTrustStore::Verdict::Unknown:
        break;
    }

    // The busy cursor would sit over the question.
    const bool busy = m_state->isBusy();
    if (busy)
        SetBusy(false);
    TCertificateDialog dialog(hostPort, certificate, errors, previous, m_window);
    const TCertificateDialog::Answer answer = dialog.ask();
    if (busy)
        SetBusy(true);
    const bool changed = !previous.isEmpty();
    switch (answer) {
    case TCertificateDialog::TrustAlways:
        store.trust(host, port, certificate);
        accept = true;
        if (changed)
            LogStatus(tr("The new certificate of %1 is trusted from now on.").arg(hostPort));
        break;
    case TCertificateDialog::TrustOnce:
        accept = true;
        if (changed)
            LogStatus(tr("The new certificate of %1 is trusted for this session.").arg(hostPort));
        break;
    case TCertificateDialog::Cancel:
        if (changed)
            LogError(tr("The changed certificate of %1 was refused.").arg(hostPort));
        break;
    }
}
