/*
 * Checks the store that remembers which certificate a user accepted for a host and port, by
 * trusting, judging and forgetting two generated certificates and by opening the settings file
 * beside the store. One test feeds host names with special characters to show that they cannot
 * change the structure of the settings. The other follows a single host through the verdicts
 * Unknown, Trusted and Changed.
 */
#include "ftp/certificatetrust.h"
#include "settings/settingsfile.h"
#include "testcertificate.h"
#include "testenvironment.h"

#include <QCoreApplication>
#include <QSslCertificate>
#include <QTemporaryDir>
#include <QtTest>

// The store of trusted certificates in the settings file.
class TestCertificateTrust : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Two different certificates are made once and shared by the tests, so that one can stand for
    // a server whose certificate was replaced.
    void initTestCase();
    void keyCannotLeaveItsGroup_data();
    void keyCannotLeaveItsGroup();
    void trustJudgeForget();

private:
    QTemporaryDir m_dir;
    QSslCertificate m_first;
    QSslCertificate m_second;
};

void TestCertificateTrust::initTestCase()
{
    TestCertificate a;
    TestCertificate b;
    QVERIFY(a.make(m_dir.path(), QStringLiteral("a")));
    QVERIFY(b.make(m_dir.path(), QStringLiteral("b")));
    m_first = QSslCertificate::fromPath(a.certificatePath()).first();
    m_second = QSslCertificate::fromPath(b.certificatePath()).first();
}

// Each host holds characters with a meaning in a settings key or an ini file. "a%2Fb" is there
// because it looks like the encoded form of "a/b".
void TestCertificateTrust::keyCannotLeaveItsGroup_data()
{
    QTest::addColumn<QString>("host");
    QTest::newRow("plain") << QStringLiteral("ftp.example.com");
    QTest::newRow("slash") << QStringLiteral("../Sites/evil");
    QTest::newRow("backslash") << QStringLiteral("a\\b");
    QTest::newRow("ini syntax") << QStringLiteral("x=1\n[General]");
    QTest::newRow("percent") << QStringLiteral("a%2Fb");
    QTest::newRow("ipv6") << QStringLiteral("::1");
}

void TestCertificateTrust::keyCannotLeaveItsGroup()
{
    QFETCH(QString, host);
    const QString key = CertificateTrustStore::keyFor(host, 21);
    // The key may hold letters, digits and - . _ % alone, so the colons of "::1" must be encoded
    // as well.
    for (const QChar c : key)
        QVERIFY2(c.isLetterOrNumber() || QStringLiteral("-._%").contains(c), qPrintable(key));
    // Distinct hosts keep distinct keys; the encoded "%2F" is not a "/".
    QVERIFY(CertificateTrustStore::keyFor(QStringLiteral("a/b"), 21) !=
            CertificateTrustStore::keyFor(QStringLiteral("a%2Fb"), 21));

    CertificateTrustStore store;
    store.trust(host, 21, m_first);
    QCOMPARE(store.trusted(host, 21), CertificateTrustStore::fingerprintOf(m_first));
    const auto settings = OpenSettingsFile();
    // An unencoded slash would start a subgroup, and a name that broke out would show up as a
    // second top-level group.
    QCOMPARE(settings->childGroups(), QStringList{QStringLiteral("TrustedCertificates")});
    settings->beginGroup(QStringLiteral("TrustedCertificates"));
    QVERIFY(settings->childGroups().isEmpty());
    settings->endGroup();
    // Forgetting also leaves the settings empty for the next row, whose group check counts on
    // that.
    store.forget(host, 21);
    QVERIFY(store.trusted(host, 21).isEmpty());
}

void TestCertificateTrust::trustJudgeForget()
{
    CertificateTrustStore store;
    const QString host = QStringLiteral("files.example.org");
    QCOMPARE(store.judge(host, 990, m_first), CertificateTrustStore::Verdict::Unknown);
    store.trust(host, 990, m_first);
    QCOMPARE(store.judge(host, 990, m_first), CertificateTrustStore::Verdict::Trusted);
    // Host names are compared without regard to case.
    QCOMPARE(store.judge(QStringLiteral("FILES.example.org"), 990, m_first),
             CertificateTrustStore::Verdict::Trusted);
    // Changed needs a valid stored fingerprint that differs from the one offered; with nothing
    // stored the verdict is Unknown.
    QCOMPARE(store.judge(host, 990, m_second), CertificateTrustStore::Verdict::Changed);
    // Per port: another service on the same host is its own question.
    QCOMPARE(store.judge(host, 21, m_first), CertificateTrustStore::Verdict::Unknown);
    // A damaged value is no trust.
    OpenSettingsFile()->setValue(QStringLiteral("TrustedCertificates/") +
                                     CertificateTrustStore::keyFor(host, 990),
                                 QStringLiteral("abc"));
    // The result is Unknown and not Changed, because "abc" cannot be taken for a fingerprint to
    // compare with.
    QCOMPARE(store.judge(host, 990, m_first), CertificateTrustStore::Verdict::Unknown);
    QCOMPARE(CertificateTrustStore::fingerprintText(QByteArray::fromHex("0aff")),
             QStringLiteral("0A:FF"));
}

HB_TEST_MAIN(TestCertificateTrust, QCoreApplication)
#include "tst_certificatetrust.moc"
