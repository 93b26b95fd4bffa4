#pragma once

#include <QByteArray>
#include <QSslCertificate>
#include <QString>

// The server certificates the user chose to trust although they did not
// verify against the system's CA store: one SHA-256 fingerprint per
// host:port, in the settings file under "TrustedCertificates". The key is the
// percent-encoded "host:port", so no host name can reach another key or
// group ("/", "\", "%", "=" and every other character outside letters,
// digits, "-", "." and "_" are encoded).
class CertificateTrustStore
{
public:
    enum class Verdict {
        Trusted, // this certificate was trusted for host:port
        Unknown, // nothing trusted for host:port
        Changed, // another certificate was trusted for host:port
    };

    static QString keyFor(const QString &host, quint16 port);
    static QByteArray fingerprintOf(const QSslCertificate &certificate); // raw SHA-256
    // "AB:CD:..." form for people.
    static QString fingerprintText(const QByteArray &sha256);

    Verdict judge(const QString &host, quint16 port, const QSslCertificate &certificate) const;
    QByteArray trusted(const QString &host, quint16 port) const; // raw SHA-256, or empty
    void trust(const QString &host, quint16 port, const QSslCertificate &certificate);
    void forget(const QString &host, quint16 port);
};
