#include "documents/documentcodec.h"
#include "testenvironment.h"

#include <QtTest>

class TestDocumentCodec : public QObject
{
    Q_OBJECT
private slots:
    void roundTrip_data();
    void roundTrip();
    void every1252ByteSurvives();
    void unencodableTextIsRefused();
};

void TestDocumentCodec::roundTrip_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("encoding");
    QTest::addColumn<int>("lineEnds");
    QTest::addColumn<bool>("mixed");
    QTest::addColumn<QString>("text");

    const int u8 = int(TextEncoding::Utf8), bom = int(TextEncoding::Utf8Bom),
              w = int(TextEncoding::Windows1252);
    const int lf = int(LineEndStyle::LF), crlf = int(LineEndStyle::CRLF),
              cr = int(LineEndStyle::CR);
    QTest::newRow("empty") << QByteArray() << u8 << lf << false << QString();
    QTest::newRow("LF") << QByteArray("a\nb\n") << u8 << lf << false << QStringLiteral("a\nb\n");
    QTest::newRow("CRLF") << QByteArray("a\r\nb\r\n") << u8 << crlf << false
                          << QStringLiteral("a\r\nb\r\n");
    QTest::newRow("CR") << QByteArray("a\rb\rc") << u8 << cr << false << QStringLiteral("a\rb\rc");
    QTest::newRow("mixed") << QByteArray("a\r\nb\nc\r\nd\r") << u8 << crlf << true
                           << QStringLiteral("a\r\nb\nc\r\nd\r");
    QTest::newRow("utf8") << QByteArray("caf\xC3\xA9 \xE2\x82\xAC\n") << u8 << lf << false
                          << QStringLiteral("caf\u00E9 \u20AC\n");
    QTest::newRow("utf8 4-byte") << QByteArray("\xF0\x9F\x98\x80") << u8 << lf << false
                                 << QString::fromUtf8("\xF0\x9F\x98\x80");
    QTest::newRow("utf8 BOM") << QByteArray("\xEF\xBB\xBFhi\r\n") << bom << crlf << false
                              << QStringLiteral("hi\r\n");
    QTest::newRow("utf8 two BOMs") << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBFx") << bom << lf << false
                                   << QStringLiteral("\uFEFFx");
    QTest::newRow("1252") << QByteArray("caf\xE9 \x80\r\n") << w << crlf << false
                          << QStringLiteral("caf\u00E9 \u20AC\r\n");
    QTest::newRow("1252 undefined") << QByteArray("\x81\x8D\x8F\x90\x9D") << w << lf << false
                                    << QStringLiteral("\u0081\u008D\u008F\u0090\u009D");
    QTest::newRow("BOM then invalid") << QByteArray("\xEF\xBB\xBF\xE9") << w << lf << false
                                      << QStringLiteral("\u00EF\u00BB\u00BF\u00E9");
    QTest::newRow("overlong") << QByteArray("\xC0\xAF") << w << lf << false
                              << QStringLiteral("\u00C0\u00AF");
    QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80") << w << lf << false
                               << QStringLiteral("\u00ED\u00A0\u20AC");
    QTest::newRow("truncated") << QByteArray("ab\xE2\x82") << w << lf << false
                               << QStringLiteral("ab\u00E2\u201A");
}

void TestDocumentCodec::roundTrip()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, encoding);
    QFETCH(int, lineEnds);
    QFETCH(bool, mixed);
    QFETCH(QString, text);

    const DecodedDocument doc = DocumentCodec::decode(bytes);
    QCOMPARE(int(doc.encoding), encoding);
    QCOMPARE(int(doc.lineEnds), lineEnds);
    QCOMPARE(doc.mixedLineEnds, mixed);
    QCOMPARE(doc.text, text);
    const auto back = DocumentCodec::encode(doc.text, doc.encoding);
    QVERIFY(back.has_value());
    QCOMPARE(*back, bytes);
}

void TestDocumentCodec::every1252ByteSurvives()
{
    QByteArray all;
    for (int i = 0; i < 256; ++i)
        all.append(char(i));
    const DecodedDocument doc = DocumentCodec::decode(all);
    QCOMPARE(doc.encoding, TextEncoding::Windows1252);
    QVERIFY(!doc.text.contains(QChar(0xFFFD)));
    QCOMPARE(*DocumentCodec::encode(doc.text, doc.encoding), all);
}

void TestDocumentCodec::unencodableTextIsRefused()
{
    QVERIFY(!DocumentCodec::encode(QStringLiteral("\u0151"), TextEncoding::Windows1252));
    QVERIFY(!DocumentCodec::encode(QStringLiteral("\u0080"), TextEncoding::Windows1252));
    QCOMPARE(*DocumentCodec::encode(QStringLiteral("\u0151"), TextEncoding::Utf8),
             QByteArray("\xC5\x91"));
}

HB_TEST_MAIN(TestDocumentCodec, QCoreApplication)
#include "tst_documentcodec.moc"
