// Pure parts of the update check: the version compare, the proxy value and
// which addresses count as web addresses.
#include "testenvironment.h"
#include "update/httpproxy.h"
#include "update/updateurls.h"
#include "update/versioncompare.h"

#include <QtTest>

// Table driven: QtTest runs each test slot once for every row of the _data slot with the same
// name. No server or settings file is involved, so a failing row points at the function under test
// alone.
class TestVersionCompare : public QObject
{
    Q_OBJECT

private slots:
    void compare_data();
    void compare();
    void proxyFromText_data();
    void proxyFromText();
    void webUrl_data();
    void webUrl();
};

void TestVersionCompare::compare_data()
{
    QTest::addColumn<QByteArray>("fetched");
    QTest::addColumn<QByteArray>("current");
    QTest::addColumn<bool>("newer");

    // The order is by bytes from the left, and where one text is the start of the other, the
    // longer one is greater. Equal texts are not newer.
    QTest::newRow("equal") << QByteArray("2.5") << QByteArray("2.5") << false;
    QTest::newRow("letter after") << QByteArray("2.5a") << QByteArray("2.5") << true;
    // The line break is not trimmed, so a version file that ends with one announces an update even
    // to users of that same version.
    QTest::newRow("line break after") << QByteArray("2.5\n") << QByteArray("2.5") << true;
    // Digits are not read as numbers. The texts first differ at the third byte, where '1' is less
    // than '5', so 2.10 counts as older.
    QTest::newRow("2.10 is not after 2.5") << QByteArray("2.10") << QByteArray("2.5") << false;
    QTest::newRow("2.6") << QByteArray("2.6") << QByteArray("2.5") << true;
    // The third byte decides, '4' before '5'; the extra letter no longer matters.
    QTest::newRow("older") << QByteArray("2.4b") << QByteArray("2.5") << false;
    QTest::newRow("next letter") << QByteArray("2.5b") << QByteArray("2.5a") << true;
    QTest::newRow("shorter is smaller") << QByteArray("2.5") << QByteArray("2.5a") << false;
    // An empty text is less than any other, so an empty version file never announces an update.
    QTest::newRow("empty file") << QByteArray() << QByteArray("2.5") << false;
    QTest::newRow("both empty") << QByteArray() << QByteArray() << false;
    QTest::newRow("anything beats empty") << QByteArray("0") << QByteArray() << true;
    // Bytes above 127 must count as large, not as negative chars.
    QTest::newRow("high byte") << QByteArray("2.\xe9") << QByteArray("2.5") << true;
    // The same pair swapped: 0xE9 is 233 as an unsigned byte and beats '5', which is 53. As a
    // signed char it would be -23 and lose.
    QTest::newRow("high byte current") << QByteArray("2.5") << QByteArray("2.\xe9") << false;
    // The compare does not ask whether the text looks like a version: '<' is 60 and '2' is 50, so
    // a page wins. Failed answers must be sorted out before this point.
    QTest::newRow("html error page") << QByteArray("<html>") << QByteArray("2.5") << true;
}

void TestVersionCompare::compare()
{
    QFETCH(QByteArray, fetched);
    QFETCH(QByteArray, current);
    QFETCH(bool, newer);
    QCOMPARE(IsNewerVersion(fetched, current), newer);
}

void TestVersionCompare::proxyFromText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("used");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");

    // Both a host and a valid port are required; the scheme and the final slash are optional. In
    // rows with used set to false, host and port are fillers that are not compared.
    QTest::newRow("host:port") << "proxy.example:8080" << true << "proxy.example" << 8080;
    QTest::newRow("with scheme") << "http://proxy.example:3128/" << true << "proxy.example" << 3128;
    QTest::newRow("scheme, no slash") << "http://10.0.0.1:3128" << true << "10.0.0.1" << 3128;
    QTest::newRow("spaces") << "  proxy:81 " << true << "proxy" << 81;
    QTest::newRow("no port") << "proxy.example" << false << "" << 0;
    QTest::newRow("no port, scheme") << "http://proxy.example/" << false << "" << 0;
    QTest::newRow("empty port") << "proxy.example:" << false << "" << 0;
    QTest::newRow("port not a number") << "proxy.example:http" << false << "" << 0;
    // Ports end at 65535. Cut to 16 bits, 70000 would turn into 4464, so the range has to be
    // checked before the value is narrowed.
    QTest::newRow("port too large") << "proxy.example:70000" << false << "" << 0;
    QTest::newRow("no host") << ":8080" << false << "" << 0;
    QTest::newRow("empty") << "" << false << "" << 0;
}

void TestVersionCompare::proxyFromText()
{
    QFETCH(QString, text);
    QFETCH(bool, used);
    QFETCH(QString, host);
    QFETCH(int, port);

    const QNetworkProxy proxy = ProxyFromText(text);
    if (!used) {
        // NoProxy means a direct connection. A default-constructed QNetworkProxy has the type
        // DefaultProxy, which follows the application's proxy setting and would fail here.
        QCOMPARE(proxy.type(), QNetworkProxy::NoProxy);
        return;
    }
    QCOMPARE(proxy.type(), QNetworkProxy::HttpProxy);
    QCOMPARE(proxy.hostName(), host);
    QCOMPARE(int(proxy.port()), port);
}

void TestVersionCompare::webUrl_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("web");

    // An address counts when its scheme is http or https, in either case, and it names a host.
    QTest::newRow("http") << "http://www.example.org/update/std_version.txt" << true;
    QTest::newRow("https") << "https://www.example.org/update/std_version.txt" << true;
    QTest::newRow("upper-case scheme") << "HTTP://www.example.org/" << true;
    QTest::newRow("with port") << "http://127.0.0.1:8080/x" << true;
    QTest::newRow("local file") << "file:///etc/passwd" << false;
    QTest::newRow("ftp") << "ftp://www.example.org/x" << false;
    // A missing scheme is not filled in; the address is refused.
    QTest::newRow("no scheme") << "www.example.org/x" << false;
    // Nothing stands between the second and third slash, so the host is empty although the scheme
    // is right.
    QTest::newRow("no host") << "http:///x" << false;
    QTest::newRow("empty") << "" << false;
}

void TestVersionCompare::webUrl()
{
    QFETCH(QString, url);
    QFETCH(bool, web);
    QCOMPARE(IsWebUrl(url), web);
}

HB_TEST_MAIN(TestVersionCompare, QCoreApplication)
#include "tst_versioncompare.moc"
