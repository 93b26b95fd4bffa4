#include "ftp/ftpclient.h"

#include "ftp/ftpdatachannel.h"

#include <QSslCipher>
#include <QSslConfiguration>
#include <QSslEllipticCurve>
#include <QSslKey>
#include <QSslSocket>

// FTPS of TFtpClient: AUTH TLS, PBSZ and PROT before USER (explicit), TLS
// from the first byte (implicit), the certificate question, and the TLS
// settings each data connection takes from the control connection.

namespace {

constexpr quint16 PlainPort = 21;
constexpr quint16 ImplicitPort = 990;

QString errorsText(const QList<QSslError> &errors)
{
    QStringList texts;
    for (const QSslError &error : errors)
        texts << error.errorString();
    texts.removeDuplicates();
    return texts.join(QStringLiteral("; "));
}

// A TLS 1.3 client sends a key share for the first group it lists. When
// the server wants another one it asks again (HelloRetryRequest), costing
// every data connection a round trip and a second key: so the group the
// server chose for the control connection comes first, the usual ones after
// it. Empty (the library's own list) when that group is not a known curve.
QList<QSslEllipticCurve> dataKeyShareGroups(const QSslKey &serverKey)
{
    if (serverKey.isNull() || serverKey.algorithm() != QSsl::Ec)
        return {};
    QString chosen;
    switch (serverKey.length()) {
    case 256:
        chosen = QStringLiteral("prime256v1");
        break;
    case 384:
        chosen = QStringLiteral("secp384r1");
        break;
    case 521:
        chosen = QStringLiteral("secp521r1");
        break;
    default:
        return {};
    }
    QList<QSslEllipticCurve> groups;
    for (const QString &name :
         {chosen, QStringLiteral("X25519"), QStringLiteral("prime256v1"), QStringLiteral("X448"),
          QStringLiteral("secp521r1"), QStringLiteral("secp384r1")}) {
        const QSslEllipticCurve group = QSslEllipticCurve::fromShortName(name);
        if (group.isValid() && !groups.contains(group))
            groups.append(group);
    }
    return groups;
}

} // namespace

void TFtpClient::setEncryption(FtpEncryption encryption)
{
    m_encryption = encryption;
}

FtpEncryption TFtpClient::encryption() const
{
    return m_encryption;
}

bool TFtpClient::isEncrypted() const
{
    return isControlOpen() && m_control->isEncrypted();
}

QSslCertificate TFtpClient::peerCertificate() const
{
    return m_control->peerCertificate();
}

QByteArray TFtpClient::tlsSessionTicket() const
{
    return isEncrypted() ? m_control->sslConfiguration().sessionTicket() : QByteArray();
}

QList<TFtpClient::Command> TFtpClient::tlsCommands() const
{
    if (m_encryption == FtpEncryption::None)
        return {};
    // RFC 4217: a zero buffer size, and a protected (encrypted) data channel;
    // implicit servers too leave data connections in the clear without them.
    QList<Command> commands{command(Step::Protection, "PBSZ 0", {200}),
                            command(Step::Protection, "PROT P", {200})};
    if (m_encryption != FtpEncryption::Implicit)
        commands.prepend(command(Step::Auth, "AUTH TLS", {234}));
    return commands;
}

quint16 TFtpClient::defaultPort() const
{
    return m_encryption == FtpEncryption::Implicit ? ImplicitPort : PlainPort;
}

void TFtpClient::connectControl(quint16 port)
{
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setPeerVerifyMode(QSslSocket::VerifyPeer);
    // Keeps the session ticket, so data connections resume the control
    // connection's session instead of a full handshake each.
    configuration.setSslOption(QSsl::SslOptionDisableSessionPersistence, false);
    if (!m_resumeTicket.isEmpty())
        configuration.setSessionTicket(m_resumeTicket);
    m_control->setSslConfiguration(configuration);
    connect(m_control, &QSslSocket::newSessionTicketReceived, this,
            &TFtpClient::onControlSessionTicket, Qt::UniqueConnection);
    m_dataTlsStale = true;
    m_certificateRefused = false;
    m_certificateErrors.clear();
    if (m_encryption == FtpEncryption::Implicit)
        m_control->connectToHostEncrypted(m_hostName, port);
    else
        m_control->connectToHost(m_hostName, port);
}

bool TFtpClient::handleAuthReply(const FtpReply &reply)
{
    if (reply.code == 234) {
        m_awaitingHandshake = true;
        m_control->startClientEncryption();
        return true;
    }
    if (m_encryption == FtpEncryption::ExplicitRequired) {
        // Nothing more goes out, the user name and password least of all.
        // (The server's own words are in the log just above.)
        cut(534, tr("534 The server refused AUTH TLS; the site requires TLS, so the "
                    "connection was closed before the login."));
        return false;
    }
    // Plain FTP from here: the protection commands only follow a successful AUTH.
    while (m_request.next < m_request.commands.size() &&
           m_request.commands.at(m_request.next).step == Step::Protection)
        ++m_request.next;
    const quint64 generation = m_generation;
    Q_EMIT OnDisplay(tr("! The server does not offer TLS: going on without encryption"));
    if (generation != m_generation)
        return false;
    advance();
    return true;
}

void TFtpClient::onControlEncrypted()
{
    touch();
    m_dataTlsStale = true;
    const QSslCipher cipher = m_control->sessionCipher();
    const quint64 generation = m_generation;
    Q_EMIT OnDisplay(tr("! TLS session: %1, %2").arg(cipher.protocolString(), cipher.name()));
    if (generation != m_generation)
        return;
    Q_EMIT OnEncrypted();
    if (generation != m_generation)
        return;
    if (m_awaitingHandshake) {
        m_awaitingHandshake = false;
        advance();
    }
}

void TFtpClient::onControlSslErrors(const QList<QSslError> &errors)
{
    const quint64 generation = m_generation;
    QPointer<TFtpClient> self(this);
    m_askingCertificate = true;
    const bool accept =
        m_certificateCheck && m_certificateCheck(m_control->peerCertificateChain(), errors);
    if (!self)
        return;
    m_askingCertificate = false;
    touch();
    if (generation != m_generation)
        return; // cut while the question was open
    if (accept) {
        m_control->ignoreSslErrors(errors);
        return;
    }
    m_certificateRefused = true;
    m_certificateErrors = errorsText(errors);
}

QString TFtpClient::tlsErrorText() const
{
    if (m_certificateRefused)
        return tr("426 Certificate refused: ") + m_certificateErrors;
    return tr("426 TLS handshake failed: ") + m_control->errorString();
}

void TFtpClient::prepareDataTls()
{
    if (!m_data || !isEncrypted())
        return;
    if (m_dataTlsStale) {
        // The control connection's configuration carries its session ticket.
        m_dataTls = m_control->sslConfiguration();
        m_dataTls.setEllipticCurves(dataKeyShareGroups(m_dataTls.ephemeralServerKey()));
        m_dataTlsCertificate = m_control->peerCertificate();
        m_dataTlsStale = false;
    }
    m_data->setTls(m_dataTls, m_dataTlsCertificate, m_hostName);
}

// TLS 1.3 servers send tickets after the handshake, often later than the
// first command's reply: data connections resume the newest session.
void TFtpClient::onControlSessionTicket()
{
    m_dataTlsStale = true;
}
