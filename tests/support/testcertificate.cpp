/*
 * Runs openssl to write a key and a self-signed certificate, then loads the certificate back to
 * take its digest. The paths and the digest are stored together after the last check, so a failed
 * call leaves their earlier values in place.
 */
#include "testcertificate.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSslCertificate>

bool TestCertificate::make(const QString &folder, const QString &baseName, QString *error)
{
    const QDir dir(folder);
    const QString certificate = dir.filePath(baseName + QStringLiteral(".crt"));
    const QString key = dir.filePath(baseName + QStringLiteral(".key"));
    // With the old pair gone, a certificate found below can only come from this run.
    QFile::remove(certificate);
    QFile::remove(key);
    QProcess openssl;
    openssl.setProcessChannelMode(QProcess::MergedChannels);
    // -nodes leaves the key without a passphrase, so a server can load it unattended.
    openssl.start(
        QStringLiteral("openssl"),
        {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
         QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-keyout"), key,
         QStringLiteral("-out"), certificate, QStringLiteral("-days"), QStringLiteral("2"),
         QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1/O=Harbelune test server"),
         QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1,IP:::1")});
    const bool finished = openssl.waitForFinished(30000);
    const QByteArray output = openssl.readAll();
    // The exit code alone is not enough: it is also 0 when openssl never started, which shows only
    // in finished.
    if (!finished || openssl.exitStatus() != QProcess::NormalExit || openssl.exitCode() != 0) {
        if (error)
            *error = QStringLiteral("openssl req failed: ") + openssl.errorString() +
                     QLatin1Char(' ') + QString::fromLocal8Bit(output);
        return false;
    }
    const QList<QSslCertificate> loaded = QSslCertificate::fromPath(certificate);
    if (loaded.isEmpty()) {
        if (error)
            *error = QStringLiteral("openssl wrote no readable certificate");
        return false;
    }
    QFile::setPermissions(key, QFile::ReadOwner | QFile::WriteOwner);
    m_certificatePath = certificate;
    m_keyPath = key;
    m_sha256 = loaded.first().digest(QCryptographicHash::Sha256);
    return true;
}
