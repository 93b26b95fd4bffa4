#pragma once

#include <QByteArray>
#include <QString>

// A throwaway self-signed certificate and its key, made with `openssl req`
// for a test server on 127.0.0.1 (the name is also in subjectAltName).
// Each make() writes a fresh key pair, so a second call gives a different
// certificate under the same paths.
class TestCertificate
{
public:
    // Writes <folder>/<baseName>.crt and .key; false and *error when openssl fails.
    bool make(const QString &folder, const QString &baseName = QStringLiteral("server"),
              QString *error = nullptr);

    QString certificatePath() const { return m_certificatePath; }
    QString keyPath() const { return m_keyPath; }
    // SHA-256 of the certificate's DER form, as raw bytes.
    QByteArray sha256() const { return m_sha256; }

private:
    QString m_certificatePath;
    QString m_keyPath;
    QByteArray m_sha256;
};
