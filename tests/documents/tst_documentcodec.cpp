/*
 * Checks that DocumentCodec turns bytes into text and back without changing any of them. decode
 * works out the encoding itself, decodeAs applies a chosen one, and encode takes the text, the
 * encoding and, for Utf8Mixed, the state that decoding left in doc.mixed. That state is needed
 * because the text alone cannot tell a euro sign stored as three UTF-8 bytes from one stored as
 * the single byte 0x80. Later tests edit such a text through withText and follow which bytes
 * survive. The data rows spell out the decoding rules, so a changed rule shows up as a failing
 * row.
 */
#include "documents/documentcodec.h"
#include "testenvironment.h"

#include <QtTest>

// Qt Test runs the private slots in order of declaration. A slot ending in _data fills the table
// for the slot with the same stem, which then runs once per row. The class has no fields, so no
// test depends on what another one left behind.
class TestDocumentCodec : public QObject
{
    Q_OBJECT
private slots:
    void roundTrip_data();
    void roundTrip();
    void every1252ByteSurvives();
    void unencodableTextIsRefused();
    void decodeAs_data();
    void decodeAs();
    void everyChoiceWritesSameBytes_data();
    void everyChoiceWritesSameBytes();
    void mixedEditKeepsStrayBytes_data();
    void mixedEditKeepsStrayBytes();
    void mixedEditsInARow();
    void names();
};

void TestDocumentCodec::roundTrip_data()
{
    // Rows must stream their values in this column order and with exactly these types. The enums
    // travel as int, which spares a metatype declaration, and roundTrip casts the decoded values
    // to int to compare them.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("encoding");
    QTest::addColumn<int>("lineEnds");
    QTest::addColumn<bool>("mixed");
    QTest::addColumn<QString>("text");

    const int u8 = int(TextEncoding::Utf8), bom = int(TextEncoding::Utf8Bom),
              w = int(TextEncoding::Windows1252), mx = int(TextEncoding::Utf8Mixed),
              le = int(TextEncoding::Utf16LE), be = int(TextEncoding::Utf16BE);
    const int lf = int(LineEndStyle::LF), crlf = int(LineEndStyle::CRLF),
              cr = int(LineEndStyle::CR);
    QTest::newRow("empty") << QByteArray() << u8 << lf << false << QString();
    QTest::newRow("LF") << QByteArray("a\nb\n") << u8 << lf << false << QStringLiteral("a\nb\n");
    QTest::newRow("CRLF") << QByteArray("a\r\nb\r\n") << u8 << crlf << false
                          << QStringLiteral("a\r\nb\r\n");
    QTest::newRow("CR") << QByteArray("a\rb\rc") << u8 << cr << false << QStringLiteral("a\rb\rc");
    // Two CRLF, one LF and one lone CR give CRLF as the style and set the mixed flag. The text
    // keeps all four line ends as they were, so encode has nothing to restore.
    QTest::newRow("mixed") << QByteArray("a\r\nb\nc\r\nd\r") << u8 << crlf << true
                           << QStringLiteral("a\r\nb\nc\r\nd\r");
    QTest::newRow("utf8") << QByteArray("caf\xC3\xA9 \xE2\x82\xAC\n") << u8 << lf << false
                          << QStringLiteral("caf\u00E9 \u20AC\n");
    QTest::newRow("utf8 4-byte") << QByteArray("\xF0\x9F\x98\x80") << u8 << lf << false
                                 << QString::fromUtf8("\xF0\x9F\x98\x80");
    QTest::newRow("utf8 BOM") << QByteArray("\xEF\xBB\xBFhi\r\n") << bom << crlf << false
                              << QStringLiteral("hi\r\n");
    // Only the first BOM is taken off as a marker. The second stays in the text as U+FEFF,
    // otherwise encode would write one BOM where the file had two.
    QTest::newRow("utf8 two BOMs") << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBFx") << bom << lf << false
                                   << QStringLiteral("\uFEFFx");
    QTest::newRow("1252") << QByteArray("caf\xE9 \x80\r\n") << w << crlf << false
                          << QStringLiteral("caf\u00E9 \u20AC\r\n");
    // Windows-1252 assigns no character to these five bytes. They map to the control characters of
    // the same number, 0x81 to U+0081 and so on, which keeps them reversible.
    QTest::newRow("1252 undefined") << QByteArray("\x81\x8D\x8F\x90\x9D") << w << lf << false
                                    << QStringLiteral("\u0081\u008D\u008F\u0090\u009D");
    // One invalid byte after the BOM rules out Utf8Bom. The BOM is itself a valid three-byte
    // sequence, so it counts as UTF-8 text, U+FEFF, while 0xE9 is read as Windows-1252; together
    // they make the file mixed.
    QTest::newRow("BOM then invalid")
        << QByteArray("\xEF\xBB\xBF\xE9") << mx << lf << false << QStringLiteral("\uFEFF\u00E9");
    // C0 AF has the shape of a two-byte sequence but is an overlong form, which UTF-8 forbids.
    // With no valid multi-byte sequence in the file the result is plain Windows-1252, not mixed.
    QTest::newRow("overlong") << QByteArray("\xC0\xAF") << w << lf << false
                              << QStringLiteral("\u00C0\u00AF");
    // ED A0 80 would be U+D800, a surrogate, which UTF-8 may not encode. The three bytes are read
    // one by one instead: 0xED, 0xA0 and 0x80, the last being the euro sign.
    QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80") << w << lf << false
                               << QStringLiteral("\u00ED\u00A0\u20AC");
    QTest::newRow("truncated") << QByteArray("ab\xE2\x82") << w << lf << false
                               << QStringLiteral("ab\u00E2\u201A");
    QTest::newRow("ascii") << QByteArray("plain <b>text</b>\n") << u8 << lf << false
                           << QStringLiteral("plain <b>text</b>\n");
    // C3 BC is a valid pair, but DF followed by an 'e' is not, so DF alone becomes U+00DF. The 'e'
    // is written as \x65 because a hex escape in C++ swallows any hex digits that follow it.
    QTest::newRow("utf8 with a 1252 byte") << QByteArray("Gr\xC3\xBC\xDF\x65\r\n") << mx << crlf
                                           << false << QStringLiteral("Gr\u00FC\u00DFe\r\n");
    // The two euro signs are the same character in the text but come from E2 82 AC and from 80.
    // Encoding gives both forms back only with the help of doc.mixed.
    QTest::newRow("1252 then utf8") << QByteArray("caf\xE9 \xE2\x82\xAC \x80\n") << mx << lf
                                    << false << QStringLiteral("caf\u00E9 \u20AC \u20AC\n");
    // C3 is valid before A9 and stray before '('. E2 82 lacks its third byte because F0 starts a
    // new sequence, so both are read singly, and decoding picks up again at F0 with the four-byte
    // character.
    QTest::newRow("mixed, stray lead bytes")
        << QByteArray("\xC3\xA9\xC3(\xE2\x82\xF0\x9F\x98\x80\r") << mx << cr << false
        << QStringLiteral("\u00E9\u00C3(\u00E2\u201A") + QString::fromUtf8("\xF0\x9F\x98\x80") +
               QStringLiteral("\r");
    QTest::newRow("mixed ends, mixed bytes") << QByteArray("\xC3\xA9\r\n\xE9\n\r") << mx << crlf
                                             << true << QStringLiteral("\u00E9\r\n\u00E9\n\r");
    // The length is passed explicitly because the literal contains NUL bytes, and QByteArray would
    // otherwise stop at the first one.
    QTest::newRow("utf16le") << QByteArray("\xFF\xFEh\0i\0\r\0\n\0", 10) << le << crlf << false
                             << QStringLiteral("hi\r\n");
    QTest::newRow("utf16be") << QByteArray("\xFE\xFF\0h\0\xE9\0\r", 8) << be << cr << false
                             << QStringLiteral("h\u00E9\r");
    // The units are 0xD83D and 0xDE00, a surrogate pair for U+1F600, stored low byte first.
    QTest::newRow("utf16le pair") << QByteArray("\xFF\xFE\x3D\xD8\x00\xDE", 6) << le << lf << false
                                  << QString::fromUtf8("\xF0\x9F\x98\x80");
    QTest::newRow("utf16le BOM only") << QByteArray("\xFF\xFE") << le << lf << false << QString();
    // Three bytes cannot be whole UTF-16 units, so the BOM is not believed and FF FE 41 becomes
    // three Windows-1252 characters.
    QTest::newRow("utf16 odd length")
        << QByteArray("\xFF\xFE\x41") << w << lf << false << QStringLiteral("\u00FF\u00FE\u0041");
    // The unit after the BOM is 0xD800, half a pair with no partner. Such text could not be passed
    // on faithfully, so the file falls back to Windows-1252, where the NUL byte is kept as U+0000.
    QTest::newRow("utf16 lone surrogate")
        << QByteArray("\xFF\xFE\x00\xD8", 4) << w << lf << false
        << QStringLiteral("\u00FF\u00FE") + QChar(0) + QStringLiteral("\u00D8");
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
    // The mixed state exists exactly when the encoding is Utf8Mixed. For other encodings get()
    // below hands encode a null pointer.
    QCOMPARE(bool(doc.mixed), doc.encoding == TextEncoding::Utf8Mixed);
    const auto back = DocumentCodec::encode(doc.text, doc.encoding, doc.mixed.get());
    QVERIFY(back.has_value());
    QCOMPARE(*back, bytes);
}

void TestDocumentCodec::every1252ByteSurvives()
{
    QByteArray all;
    for (int i = 0; i < 256; ++i)
        all.append(char(i));
    const DecodedDocument doc = DocumentCodec::decode(all);
    // The ascending order matters: a lead byte such as C3 is followed by C4, never by a
    // continuation byte from 80 to BF, so no valid multi-byte sequence arises and the result is
    // not Utf8Mixed.
    QCOMPARE(doc.encoding, TextEncoding::Windows1252);
    QVERIFY(!doc.text.contains(QChar(0xFFFD)));
    QCOMPARE(*DocumentCodec::encode(doc.text, doc.encoding), all);
}

void TestDocumentCodec::unencodableTextIsRefused()
{
    QVERIFY(!DocumentCodec::encode(QStringLiteral("\u0151"), TextEncoding::Windows1252));
    // Byte 0x80 already stands for the euro sign in Windows-1252, so U+0080 has no byte of its
    // own. U+0081 differs: its byte is unassigned and maps straight through, as the "1252
    // undefined" row shows.
    QVERIFY(!DocumentCodec::encode(QStringLiteral("\u0080"), TextEncoding::Windows1252));
    QCOMPARE(*DocumentCodec::encode(QStringLiteral("\u0151"), TextEncoding::Utf8),
             QByteArray("\xC5\x91"));
}

void TestDocumentCodec::decodeAs_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("choice");
    QTest::addColumn<int>("encoding"); // -1: the choice does not decode the bytes
    QTest::addColumn<QString>("text");

    const int c8 = int(EncodingChoice::Utf8), c1252 = int(EncodingChoice::Windows1252),
              cl1 = int(EncodingChoice::Latin1), cl9 = int(EncodingChoice::Latin9),
              c16 = int(EncodingChoice::Utf16);
    // These two bytes tell the single-byte encodings apart: A4 is the euro sign only in Latin-9,
    // and 80 is the euro sign only in Windows-1252. As UTF-8 both are stray, which gives Utf8Mixed
    // rather than a refusal.
    const QByteArray euro("\xA4\x80");
    QTest::newRow("A4 80 as 1252")
        << euro << c1252 << int(TextEncoding::Windows1252) << QStringLiteral("\u00A4\u20AC");
    QTest::newRow("A4 80 as latin1")
        << euro << cl1 << int(TextEncoding::Latin1) << QStringLiteral("\u00A4\u0080");
    QTest::newRow("A4 80 as latin9")
        << euro << cl9 << int(TextEncoding::Latin9) << QStringLiteral("\u20AC\u0080");
    QTest::newRow("A4 80 as utf8")
        << euro << c8 << int(TextEncoding::Utf8Mixed) << QStringLiteral("\u00A4\u20AC");
    QTest::newRow("A4 80 as utf16") << euro << c16 << -1 << QString();
    // Besides A4, the first seven bytes are the places where Latin-9 differs from Latin-1. E9 is
    // the control: it has the same meaning in both.
    QTest::newRow("latin9 letters")
        << QByteArray("\xA6\xA8\xB4\xB8\xBC\xBD\xBE\xE9") << cl9 << int(TextEncoding::Latin9)
        << QStringLiteral("\u0160\u0161\u017D\u017E\u0152\u0153\u0178\u00E9");
    QTest::newRow("utf8 as utf8") << QByteArray("\xC3\xA9") << c8 << int(TextEncoding::Utf8)
                                  << QStringLiteral("\u00E9");
    QTest::newRow("utf8 as 1252") << QByteArray("\xC3\xA9") << c1252
                                  << int(TextEncoding::Windows1252)
                                  << QStringLiteral("\u00C3\u00A9");
    QTest::newRow("utf8 BOM as utf8")
        << QByteArray("\xEF\xBB\xBFx") << c8 << int(TextEncoding::Utf8Bom) << QStringLiteral("x");
    // Four bytes with zero high halves look like UTF-16, but the choice insists on a BOM and
    // refuses without one.
    QTest::newRow("utf16 without BOM") << QByteArray("h\0i\0", 4) << c16 << -1 << QString();
    QTest::newRow("utf16le as utf16")
        << QByteArray("\xFF\xFEh\0", 4) << c16 << int(TextEncoding::Utf16LE) << QStringLiteral("h");
    // A single-byte choice takes any bytes, so the BOM turns into two ordinary characters and is
    // written back as such.
    QTest::newRow("utf16be as latin1")
        << QByteArray("\xFE\xFF\0h", 4) << cl1 << int(TextEncoding::Latin1)
        << QStringLiteral("\u00FE\u00FF") + QChar(0) + QStringLiteral("h");
}

void TestDocumentCodec::decodeAs()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, choice);
    QFETCH(int, encoding);
    QFETCH(QString, text);

    const std::optional<DecodedDocument> doc =
        DocumentCodec::decodeAs(bytes, EncodingChoice(choice));
    QCOMPARE(doc.has_value(), encoding >= 0);
    if (!doc)
        return;
    QCOMPARE(int(doc->encoding), encoding);
    QCOMPARE(doc->text, text);
    // Several encodings can share one choice: Utf8, Utf8Bom and Utf8Mixed all lead back to
    // EncodingChoice::Utf8, which the rows for that choice rely on.
    QCOMPARE(int(DocumentCodec::choiceOf(doc->encoding)), choice);
}

// Every sample file under every choice that decodes it: the text written
// back without an edit is the file, byte for byte.
void TestDocumentCodec::everyChoiceWritesSameBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("decoding"); // how many of the five choices decode it

    QByteArray all;
    for (int i = 0; i < 256; ++i)
        all.append(char(i));
    // Four means that all choices but UTF-16 accept the bytes. Only the two rows that start with a
    // UTF-16 BOM expect five.
    QTest::newRow("empty") << QByteArray() << 4;
    QTest::newRow("ascii LF") << QByteArray("<p>\n</p>\n") << 4;
    QTest::newRow("ascii CR LF") << QByteArray("<p>\r\n</p>\r\n") << 4;
    QTest::newRow("ascii CR") << QByteArray("a\rb\r") << 4;
    QTest::newRow("ascii mixed ends") << QByteArray("a\r\nb\nc\rd") << 4;
    QTest::newRow("utf8") << QByteArray("Gr\xC3\xBC\xC3\x9F\x65 \xE2\x82\xAC\n") << 4;
    QTest::newRow("utf8 BOM") << QByteArray("\xEF\xBB\xBFGr\xC3\xBC\xC3\x9F\x65\r\n") << 4;
    QTest::newRow("1252") << QByteArray("Gr\xFC\xDF\x65 \x80\x81\r\n") << 4;
    QTest::newRow("mixed") << QByteArray("Gr\xC3\xBC\xDF\x65 \x80\xE2\x82\xAC\r") << 4;
    QTest::newRow("utf16le") << QByteArray("\xFF\xFEG\0\xFC\0\r\0\n\0", 10) << 5;
    QTest::newRow("utf16be") << QByteArray("\xFE\xFF\0G\0\xFC\0\n", 8) << 5;
    QTest::newRow("every byte") << all << 4;
    QTest::newRow("NUL bytes") << QByteArray("a\0b\0", 4) << 4;
}

void TestDocumentCodec::everyChoiceWritesSameBytes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, decoding);

    int decoded = 0;
    for (const EncodingChoice choice : DocumentCodec::choices()) {
        const std::optional<DecodedDocument> doc = DocumentCodec::decodeAs(bytes, choice);
        if (!doc)
            continue;
        ++decoded;
        // The editor holds the text as UTF-8: what it gives back is what it got.
        const QString inEditor = QString::fromUtf8(doc->text.toUtf8());
        // A lone surrogate would come back from UTF-8 as a replacement character. This comparison
        // catches it before encode is blamed for the loss.
        QCOMPARE(inEditor, doc->text);
        const auto back = DocumentCodec::encode(inEditor, doc->encoding, doc->mixed.get());
        QVERIFY2(back.has_value(), qPrintable(DocumentCodec::choiceName(choice)));
        QVERIFY2(*back == bytes, qPrintable(DocumentCodec::choiceName(choice)));
    }
    QCOMPARE(decoded, decoding);
    // The bytes must also survive the encoding that decode finds by itself, not just the ones
    // chosen by hand.
    const DecodedDocument found = DocumentCodec::decode(bytes);
    QCOMPARE(*DocumentCodec::encode(found.text, found.encoding, found.mixed.get()), bytes);
}

void TestDocumentCodec::mixedEditKeepsStrayBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("edited");
    QTest::addColumn<QByteArray>("written");

    // The u-umlaut is stored as UTF-8, while DF and 80 are single Windows-1252 bytes. The rows
    // below change the text around them and expect both to stay single unless they are themselves
    // edited.
    const QByteArray file("Gr\xC3\xBC\xDF\x65 \x80\n");
    QTest::newRow("unchanged") << file << QStringLiteral("Gr\u00FC\u00DFe \u20AC\n") << file;
    QTest::newRow("appended") << file << QStringLiteral("Gr\u00FC\u00DFe \u20AC\n!")
                              << QByteArray("Gr\xC3\xBC\xDF\x65 \x80\n!");
    QTest::newRow("inserted at start") << file << QStringLiteral("\u00E9Gr\u00FC\u00DFe \u20AC\n")
                                       << QByteArray("\xC3\xA9Gr\xC3\xBC\xDF\x65 \x80\n");
    // A euro sign typed before the space is new text and gets three UTF-8 bytes, while the old one
    // behind the space keeps its byte 80. Matching by character alone would confuse the two.
    QTest::newRow("inserted between") << file << QStringLiteral("Gr\u00FC\u00DFe\u20AC \u20AC\n")
                                      << QByteArray("Gr\xC3\xBC\xDF\x65\xE2\x82\xAC \x80\n");
    QTest::newRow("stray byte replaced")
        << file << QStringLiteral("Gr\u00FCsse \u20AC\n") << QByteArray("Gr\xC3\xBCsse \x80\n");
    QTest::newRow("all gone") << file << QString() << QByteArray();
    // U+1F600 and U+1F601 share the high surrogate 0xD83D and differ only in the low one. A
    // comparison by UTF-16 units must not stop inside the pair, or half a character would be left
    // to encode.
    QTest::newRow("pair changed") << QByteArray("\xF0\x9F\x98\x80\xFF")
                                  << QString::fromUtf8("\xF0\x9F\x98\x81") + QChar(0xFF)
                                  << QByteArray("\xF0\x9F\x98\x81\xFF");
    QTest::newRow("pair after pair")
        << QByteArray("\xF0\x9F\x98\x80\xFF")
        << QString::fromUtf8("\xF0\x9F\x98\x80\xF0\x9F\x98\x81") + QChar(0xFF)
        << QByteArray("\xF0\x9F\x98\x80\xF0\x9F\x98\x81\xFF");
}

void TestDocumentCodec::mixedEditKeepsStrayBytes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, edited);
    QFETCH(QByteArray, written);

    const DecodedDocument doc = DocumentCodec::decode(bytes);
    QCOMPARE(doc.encoding, TextEncoding::Utf8Mixed);
    const MixedUtf8 after = doc.mixed->withText(edited);
    QCOMPARE(after.bytes(), written);
    QCOMPARE(after.text(), edited);
    // The next unedited save keeps what this one wrote.
    QCOMPARE(after.withText(edited).bytes(), written);
}

void TestDocumentCodec::mixedEditsInARow()
{
    // Each result becomes the base of the next edit, so errors in tracking stored bytes would add
    // up. The start has three é: a single byte, a UTF-8 pair and another single byte.
    MixedUtf8 state(QByteArray("a\xE9\x62\xC3\xA9\x63\xE9\x64"));
    QCOMPARE(state.text(), QStringLiteral("a\u00E9b\u00E9c\u00E9d"));
    // Replacing the middle é drops its two bytes and leaves the single E9 on either side alone.
    state = state.withText(QStringLiteral("a\u00E9bXc\u00E9d"));
    QCOMPARE(state.bytes(), QByteArray("a\xE9\x62Xc\xE9\x64"));
    // The appended é is new, so it is stored as C3 A9 although older ones in the same text are
    // single bytes.
    state = state.withText(QStringLiteral("a\u00E9bXc\u00E9d\u00E9"));
    QCOMPARE(state.bytes(), QByteArray("a\xE9\x62Xc\xE9\x64\xC3\xA9"));
    // Deleting the first character shifts all the others by one place, and both storage forms must
    // move along with them.
    state = state.withText(QStringLiteral("\u00E9bXc\u00E9d\u00E9"));
    QCOMPARE(state.bytes(), QByteArray("\xE9\x62Xc\xE9\x64\xC3\xA9"));
}

void TestDocumentCodec::names()
{
    QCOMPARE(DocumentCodec::encodingName(TextEncoding::Utf8Bom), QStringLiteral("UTF-8 with BOM"));
    QCOMPARE(DocumentCodec::encodingName(TextEncoding::Utf16BE),
             QStringLiteral("UTF-16 BE with BOM"));
    QCOMPARE(DocumentCodec::lineEndName(LineEndStyle::CRLF), QStringLiteral("CR LF"));
    QCOMPARE(DocumentCodec::lineEndName(LineEndStyle::LF, true), QStringLiteral("LF, mixed"));
    QCOMPARE(DocumentCodec::choices().size(), 5);
}

HB_TEST_MAIN(TestDocumentCodec, QCoreApplication)
#include "tst_documentcodec.moc"
