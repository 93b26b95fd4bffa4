#pragma once

#include "base/ftpencryption.h"
#include "session/sessionfactory.h"

#include <QByteArray>
#include <QString>

class TFtpClient;

// What a login of the window's FTP client was made with: enough to log in
// again from another thread. The password stays in memory only.
struct FtpLoginSettings
{
    QString host; // the proxy's, where one is used (the user is then "user@server")
    QString port;
    QString user;
    QString password;
    FtpEncryption encryption = FtpEncryption::None;
    bool passive = true; // settingsOf() always gives passive
    bool listOnly = false;
    int timeoutSeconds = 15;
    // SHA-256 of the certificate the window's session accepted (the CA
    // store's verdict or the user's trust, once or always): the extra
    // sessions take this one without asking and refuse any other that
    // does not verify. Empty: only certificates that verify.
    QByteArray acceptedCertificate;
    // The window's TLS session ticket: the extra sessions offer it, to
    // resume that session instead of a full handshake where the server lets them.
    QByteArray tlsTicket;
};

// Opens more FTP and FTPS sessions to the server of a logged-in TFtpClient,
// each over a TFtpClient of its own owned by the session it returns.
class FtpSessionFactory : public SessionFactory
{
public:
    explicit FtpSessionFactory(FtpLoginSettings settings);
    ~FtpSessionFactory() override;

    // The settings of a client that is logged in; its certificate (where
    // the session is encrypted) as the accepted one. Call on the client's thread.
    static FtpLoginSettings settingsOf(const TFtpClient &client);

    RemoteResult<std::unique_ptr<RemoteSession>> openAnother() override;
    QString serverName() const override;

    FtpLoginSettings settings() const { return m_settings; }

private:
    const FtpLoginSettings m_settings;
};
