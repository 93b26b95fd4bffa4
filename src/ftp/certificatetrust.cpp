/*
 * Keeps one certificate fingerprint per host and port in the settings file and compares
 * certificates with it. judge() reads the stored value through trusted(), trust() overwrites it
 * and forget() removes it. Reading and writing share settingsKey(), so a change to the key format
 * would leave saved entries unfound.
 */
#include "ftp/certificatetrust.h"

#include "settings/settingsfile.h"

#include <QCryptographicHash>

namespace {

const QString TrustGroup = QStringLiteral("TrustedCertificates");

QString settingsKey(const QString &host, quint16 port)
{
    return TrustGroup + QLatin1Char('/') + CertificateTrustStore::keyFor(host, port);
}

} // namespace

// Host " FTP.Example.org " with port 21 gives "ftp.example.org%3A21".
QString CertificateTrustStore::keyFor(const QString &host, quint16 port)
{
    // Host names are compared as typed, but without case: DNS ignores it.
    const QByteArray text = (host.trimmed().toLower() + QLatin1Char(':') + QString::number(port))
                                .toUtf8()
                                .toPercentEncoding(QByteArray(), QByteArray("~"));
    return QString::fromLatin1(text);
}

QByteArray CertificateTrustStore::fingerprintOf(const QSslCertificate &certificate)
{
    return certificate.digest(QCryptographicHash::Sha256);
}

QString CertificateTrustStore::fingerprintText(const QByteArray &sha256)
{
    return QString::fromLatin1(sha256.toHex(':').toUpper());
}

CertificateTrustStore::Verdict
CertificateTrustStore::judge(const QString &host, quint16 port,
                             const QSslCertificate &certificate) const
{
    const QByteArray stored = trusted(host, port);
    // Empty covers a missing entry and a malformed one alike, so a damaged entry is reported as
    // Unknown, not as Changed.
    if (stored.isEmpty())
        return Verdict::Unknown;
    return stored == fingerprintOf(certificate) ? Verdict::Trusted : Verdict::Changed;
}

QByteArray CertificateTrustStore::trusted(const QString &host, quint16 port) const
{
    const auto settings = OpenSettingsFile();
    const QByteArray hex = settings->value(settingsKey(host, port)).toString().toLatin1();
    // fromHex() skips characters that are not hex digits instead of failing, so the length has to
    // be checked: 64 digits give the 32 bytes expected below.
    const QByteArray raw = QByteArray::fromHex(hex);
    // Anything but a whole SHA-256 is no trust at all.
    return raw.size() == 32 ? raw : QByteArray();
}

void CertificateTrustStore::trust(const QString &host, quint16 port,
                                  const QSslCertificate &certificate)
{
    const auto settings = OpenSettingsFile();
    settings->setValue(settingsKey(host, port),
                       QString::fromLatin1(fingerprintOf(certificate).toHex()));
    settings->sync();
}

void CertificateTrustStore::forget(const QString &host, quint16 port)
{
    const auto settings = OpenSettingsFile();
    settings->remove(settingsKey(host, port));
    settings->sync();
}
