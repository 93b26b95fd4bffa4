/*
 * Pins down the password scrambling in three layers: the rotation of one byte, the scrambling of
 * whole byte strings under a key, and the hex text that the settings file stores. Each slot with a
 * _data partner runs once per table row, with QFETCH picking up that row's columns. Fixed results
 * guard the exact output, while round trips check that decoding undoes encoding. The slots share
 * no state.
 */
#include "sites/scrambler.h"
#include "sites/sitestore.h"
#include "testenvironment.h"

#include <QRandomGenerator>
#include <QTest>

class TestScrambler : public QObject
{
    Q_OBJECT

private slots:
    void rotateByte_data();
    void rotateByte();
    void emptyKeyAbc();
    void builtInKey();
    void roundTrip_data();
    void roundTrip();
    void pinnedEncoding();
    void storedForm_data();
    void storedForm();
    void storedFormRejectsNonHex();
};

void TestScrambler::rotateByte_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("amount");
    QTest::addColumn<int>("expected");

    QTest::newRow("zero amount") << 0xAB << 0 << 0xAB;
    // A positive amount turns right: 0x01 loses its lowest bit to the top and becomes 0x80. A
    // negative amount turns left.
    QTest::newRow("right 1") << 0x01 << 1 << 0x80;
    QTest::newRow("left 1") << 0x80 << -1 << 0x01;
    QTest::newRow("right 1 two bits") << 0x81 << 1 << 0xC0;
    QTest::newRow("left 1 two bits") << 0x81 << -1 << 0x03;
    QTest::newRow("right 4 swaps nibbles") << 0x0F << 4 << 0xF0;
    QTest::newRow("left 4 swaps nibbles") << 0x1E << -4 << 0xE1;
    QTest::newRow("right 7") << 0x01 << 7 << 0x02;
    QTest::newRow("left 7") << 0x01 << -7 << 0x80;
    QTest::newRow("right 8 is none") << 0xAB << 8 << 0xAB;
    QTest::newRow("left 8 is none") << 0xAB << -8 << 0xAB;
    QTest::newRow("right 9 is right 1") << 0x01 << 9 << 0x80;
    QTest::newRow("left 9 is left 1") << 0x01 << -9 << 0x02;
    QTest::newRow("right 15 is right 7") << 0x01 << 15 << 0x02;
    QTest::newRow("left 15 is left 7") << 0x01 << -15 << 0x80;
    // Only the remainder by 8 counts: 1001 is 125 * 8 + 1, so 0x02 turns right once to 0x01. In
    // the next row 1003 leaves 3, and 0x21 turned left three times is 0x09.
    QTest::newRow("right 1001 is right 1") << 0x02 << 1001 << 0x01;
    QTest::newRow("left 1003 is left 3") << 0x21 << -1003 << 0x09;
    QTest::newRow("zero stays zero") << 0x00 << 3 << 0x00;
    QTest::newRow("all ones stay") << 0xFF << -5 << 0xFF;
    QTest::newRow("a right 1") << 0x61 << 1 << 0xB0;
    QTest::newRow("b left 2") << 0x62 << -2 << 0x89;
    QTest::newRow("c right 3") << 0x63 << 3 << 0x6C;
}

void TestScrambler::rotateByte()
{
    QFETCH(int, value);
    QFETCH(int, amount);
    QFETCH(int, expected);
    QCOMPARE(int(RotateByte(quint8(value), amount)), expected);
}

void TestScrambler::emptyKeyAbc()
{
    // With an empty key the first three bytes turn right 1, left 2 and right 3, as in the last
    // three rows of the rotation table: 61, 62, 63 become B0, 89, 6C.
    const QByteArray encoded = ScramblePassword("abc", QByteArray(), true);
    QCOMPARE(encoded, QByteArray::fromHex("B0896C"));
    QCOMPARE(ScramblePassword(encoded, QByteArray(), false), QByteArray("abc"));
}

void TestScrambler::builtInKey()
{
    QCOMPARE(DefaultPasswordKey().size(), 13);
}

void TestScrambler::roundTrip_data()
{
    QTest::addColumn<QByteArray>("key");
    QTest::newRow("built-in key") << DefaultPasswordKey();
    QTest::newRow("empty key") << QByteArray();
    QTest::newRow("one character") << QByteArray("k");
    QTest::newRow("high bytes") << QByteArray("\xff\xfe\x80 long key with more than 13");
}

void TestScrambler::roundTrip()
{
    QFETCH(QByteArray, key);
    // A fixed seed repeats the same texts on every run, so a failure can be reproduced.
    QRandomGenerator random(4711);
    for (int n = 0; n < 500; ++n) {
        // The upper bounds are exclusive: lengths run from 0 to 40 and bytes from 1 to 255. Zero
        // bytes stay out because the encoded text is checked for having none.
        QByteArray text(random.bounded(0, 41), Qt::Uninitialized);
        for (char &c : text)
            c = char(random.bounded(1, 256));
        const QByteArray encoded = ScramblePassword(text, key, true);
        QCOMPARE(encoded.size(), text.size());
        QVERIFY2(!encoded.contains('\0'), text.toHex().constData());
        QCOMPARE(ScramblePassword(encoded, key, false), text);
    }
}

// Passwords already stored must stay readable: the built-in key and the
// algorithm may not change unnoticed.
void TestScrambler::pinnedEncoding()
{
    const QByteArray encoded = ScramblePassword("secret", DefaultPasswordKey(), true);
    QCOMPARE(encoded.toHex(), QByteArray("dc56b14eac3a"));
}

void TestScrambler::storedForm_data()
{
    QTest::addColumn<QString>("password");
    QTest::newRow("ascii") << QStringLiteral("s3cr3t!");
    QTest::newRow("empty") << QString();
    QTest::newRow("latin-1") << QStringLiteral("pässwörd");
    QTest::newRow("beyond latin-1") << QStringLiteral("пароль €");
    QTest::newRow("emoji") << QString::fromUtf8("key \xF0\x9F\x94\x91");
    QTest::newRow("ini specials") << QStringLiteral("a=b;c,d \"e\" [f] \\g %h");
}

void TestScrambler::storedForm()
{
    QFETCH(QString, password);
    const QByteArray key = DefaultPasswordKey();
    const QString stored = SiteStore::EncodeStoredPassword(password, key);
    // Two hex digits stand for each UTF-8 byte, not for each QChar: the emoji row has 4 + 4 bytes
    // and so gives 16 digits.
    QCOMPARE(stored.size(), password.toUtf8().size() * 2);
    for (const QChar c : stored)
        QVERIFY(c.isDigit() || (c >= QLatin1Char('a') && c <= QLatin1Char('f')));
    QCOMPARE(SiteStore::DecodeStoredPassword(stored, key), password);
}

void TestScrambler::storedFormRejectsNonHex()
{
    const QByteArray key = DefaultPasswordKey();
    QCOMPARE(SiteStore::DecodeStoredPassword(QStringLiteral("clear text"), key), QString());
    // All three characters are hex digits, but an odd count cannot form whole bytes.
    QCOMPARE(SiteStore::DecodeStoredPassword(QStringLiteral("abc"), key), QString());
}

HB_TEST_MAIN(TestScrambler, QCoreApplication)
#include "tst_scrambler.moc"
