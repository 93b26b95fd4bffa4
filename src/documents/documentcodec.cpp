/*
 * Turns the bytes of a file into text and back, remembering what is needed to write the file in
 * the form it had. decode() tries the encodings from the strictest to the one that accepts any
 * bytes, while decodeAs() follows the user's choice; both pass the text through finish(), which
 * adds the encoding and the line ends. encode() goes the other way and gives nothing when a
 * character has no place in the encoding. For files mixing UTF-8 with Windows-1252 a MixedUtf8
 * travels with the document: it maps text positions to byte positions, so that unedited stretches
 * are written back byte for byte. The caller has to hand it to encode() again.
 */
#include "documents/documentcodec.h"

#include <QCoreApplication>
#include <QStringDecoder>
#include <utility>

namespace {

const QByteArray Utf8Bom("\xEF\xBB\xBF", 3);
const QByteArray Utf16LEBom("\xFF\xFE", 2);
const QByteArray Utf16BEBom("\xFE\xFF", 2);

// 0x80..0x9F of Windows-1252; the undefined bytes keep their own value.
const char16_t HighControls[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                   0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                   0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                   0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The eight places where ISO-8859-15 differs from ISO-8859-1.
struct Latin9Place
{
    // The byte in the file, and at the same time the code of the ISO-8859-1 character that
    // ISO-8859-15 gives up for the new one.
    unsigned char byte;
    char16_t code;
};
const Latin9Place Latin9Places[8] = {{0xA4, 0x20AC}, {0xA6, 0x0160}, {0xA8, 0x0161},
                                     {0xB4, 0x017D}, {0xB8, 0x017E}, {0xBC, 0x0152},
                                     {0xBD, 0x0153}, {0xBE, 0x0178}};

QChar windows1252Char(unsigned char b)
{
    // Outside 0x80..0x9F a Windows-1252 byte equals its Unicode code; inside, the table decides:
    // 0x80 gives U+20AC.
    return (b >= 0x80 && b <= 0x9F) ? QChar(HighControls[b - 0x80]) : QChar(b);
}

// Length (1 to 4) of the well-formed UTF-8 sequence at p, 0 when none starts
// there: overlong forms, encoded surrogates and code points past U+10FFFF
// are not UTF-8.
int utf8SequenceAt(const unsigned char *p, qsizetype left, char32_t *code)
{
    // The first byte is read unchecked, so left must be at least 1. *code is written only on
    // success.
    const unsigned char b = p[0];
    if (b < 0x80) {
        *code = b;
        return 1;
    }
    int length = 0;
    char32_t value = 0, lowest = 0;
    // 0xC0 and 0xC1 could only start overlong forms, and 0x80..0xBF only continue a sequence; both
    // end in the last branch with 0.
    if (b >= 0xC2 && b <= 0xDF) {
        length = 2;
        value = b & 0x1F;
        // The smallest code that needs this length; anything below it is an overlong form.
        lowest = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
        length = 3;
        value = b & 0x0F;
        lowest = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
        length = 4;
        value = b & 0x07;
        lowest = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the data does not count, and the loop below never reads
    // past it.
    if (left < length)
        return 0;
    for (int i = 1; i < length; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return 0;
        // Each continuation byte adds six bits. E2 82 AC: 0x02, then 0x82, then 0x20AC, the euro
        // sign.
        value = (value << 6) | (p[i] & 0x3F);
    }
    // E0 80 80 comes out as 0, below 0x800, and F4 90 80 80 as 0x110000; both are refused here
    // although their bytes have the right shape.
    if (value < lowest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    *code = value;
    return length;
}

// Valid as a whole, and whether some multi-byte sequence is well formed.
void scanUtf8(const QByteArray &bytes, bool *valid, bool *someMultiByte)
{
    *valid = true;
    *someMultiByte = false;
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        char32_t code = 0;
        const int length = utf8SequenceAt(p + i, n - i, &code);
        if (length == 0) {
            *valid = false;
            // One byte only, so that a good sequence starting right after a bad byte is still
            // found.
            ++i;
        } else {
            *someMultiByte = *someMultiByte || length > 1;
            i += length;
        }
    }
}

// UTF-8 to text keeping a leading U+FEFF as a character.
QString fromUtf8Exact(const QByteArray &bytes)
{
    // Without this flag the decoder would swallow a leading U+FEFF. Callers cut off the file's own
    // mark first, so one that is left belongs to the text and has to survive a save.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(bytes);
}

std::optional<QString> decodeUtf16(const QByteArray &bytes, bool littleEndian)
{
    // Half a unit at the end means this is not UTF-16; the caller then tries something else.
    if (bytes.size() % 2 != 0)
        return std::nullopt;
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    QString text(bytes.size() / 2, Qt::Uninitialized);
    QChar *out = text.data();
    for (qsizetype i = 0; i < bytes.size(); i += 2) {
        // The bytes AC 20 are U+20AC in little endian and U+AC20 in big endian.
        const char16_t unit =
            littleEndian ? char16_t(p[i] | (p[i + 1] << 8)) : char16_t((p[i] << 8) | p[i + 1]);
        *out++ = QChar(unit);
    }
    // A lone surrogate has no UTF-8 form for the editor: not UTF-16 text.
    if (!text.isValidUtf16())
        return std::nullopt;
    return text;
}

QByteArray encodeUtf16(const QString &text, bool littleEndian)
{
    // The mark is always written, since decodeUtf16Document recognises UTF-16 only by it.
    QByteArray bytes = littleEndian ? Utf16LEBom : Utf16BEBom;
    bytes.reserve(bytes.size() + text.size() * 2);
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        const char high = char(u >> 8), low = char(u & 0xFF);
        bytes.append(littleEndian ? low : high);
        bytes.append(littleEndian ? high : low);
    }
    return bytes;
}

QString decodeLatin9(const QByteArray &bytes)
{
    // Every byte first becomes the character of the same code, then the eight differing places are
    // exchanged: 0xA4 turns from U+00A4 into U+20AC.
    QString text = QString::fromLatin1(bytes);
    for (QChar &ch : text) {
        for (const Latin9Place &place : Latin9Places) {
            if (ch.unicode() == place.byte) {
                ch = QChar(place.code);
                break;
            }
        }
    }
    return text;
}

// All or nothing: a single character without a byte gives no result, so no text is written with
// substitutes in it.
std::optional<QByteArray> encodeLatin(const QString &text, bool latin9)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        bool placed = false;
        if (latin9) {
            for (const Latin9Place &place : Latin9Places) {
                // The euro sign, U+20AC, becomes the byte 0xA4. U+00A4 itself is refused below, as
                // it would come back as a euro sign.
                if (u == place.code) {
                    bytes.append(char(place.byte));
                    placed = true;
                    break;
                }
                if (u == place.byte)
                    return std::nullopt; // that byte means another character here
            }
        }
        if (placed)
            continue;
        if (u > 0xFF)
            return std::nullopt;
        bytes.append(char(u));
    }
    return bytes;
}

DecodedDocument finish(QString text, TextEncoding encoding)
{
    DecodedDocument doc;
    doc.text = std::move(text);
    doc.encoding = encoding;
    // Counted in the decoded text, not in the bytes, so that UTF-16 needs no special case.
    doc.lineEnds = DocumentCodec::detectLineEnds(doc.text, &doc.mixedLineEnds);
    return doc;
}

DecodedDocument decodeMixed(const QByteArray &bytes)
{
    // Shared and const: an edit never changes it, as withText() builds a new object.
    auto mixed = std::make_shared<const MixedUtf8>(bytes);
    DecodedDocument doc = finish(mixed->text(), TextEncoding::Utf8Mixed);
    doc.mixed = std::move(mixed);
    return doc;
}

std::optional<DecodedDocument> decodeUtf16Document(const QByteArray &bytes)
{
    // Without a mark there is no guess at UTF-16, not even when the user chose it.
    const bool le = bytes.startsWith(Utf16LEBom), be = bytes.startsWith(Utf16BEBom);
    if (!le && !be)
        return std::nullopt;
    std::optional<QString> text = decodeUtf16(bytes.mid(2), le);
    if (!text)
        return std::nullopt;
    return finish(std::move(*text), le ? TextEncoding::Utf16LE : TextEncoding::Utf16BE);
}

} // namespace

MixedUtf8::MixedUtf8(const QByteArray &bytes)
    : m_bytes(bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype n = bytes.size();
    // Never more UTF-16 units than bytes: fill in place, then trim.
    m_text.resize(n);
    // One entry more than there are units: the last holds the total byte count, so the end of the
    // text has a byte position too. The bytes 61 E9 C3 A9 give three units with the starts 0, 1, 2
    // and 4.
    m_starts.resize(n + 1);
    QChar *out = m_text.data();
    quint32 *start = m_starts.data();
    for (qsizetype i = 0; i < n;) {
        char32_t code = 0;
        const int length = utf8SequenceAt(p + i, n - i, &code);
        // No UTF-8 sequence starts here, so this one byte is read as Windows-1252.
        if (length == 0) {
            *out++ = windows1252Char(p[i]);
            *start++ = quint32(i);
            ++i;
            continue;
        }
        // Both halves of a surrogate pair get the same start, which is how isBoundary() recognises
        // them.
        if (QChar::requiresSurrogates(code)) {
            *out++ = QChar(QChar::highSurrogate(code));
            *out++ = QChar(QChar::lowSurrogate(code));
            *start++ = quint32(i);
        } else {
            *out++ = QChar(char16_t(code));
        }
        *start++ = quint32(i);
        i += length;
    }
    *start++ = quint32(n);
    m_text.resize(out - m_text.constData());
    m_starts.resize(start - m_starts.constData());
}

// Takes the three parts as they are; starts must have one entry per unit of text plus the closing
// one.
MixedUtf8::MixedUtf8(QByteArray bytes, QString text, QList<quint32> starts)
    : m_bytes(std::move(bytes))
    , m_text(std::move(text))
    , m_starts(std::move(starts))
{
}

// Units of one character (a surrogate pair) share their start; a stretch
// may only begin or end between characters.
bool MixedUtf8::isBoundary(qsizetype unit) const
{
    // Both ends of the text count as boundaries, and testing them first keeps the two indexes in
    // range.
    return unit <= 0 || unit >= m_text.size() || m_starts[unit] != m_starts[unit - 1];
}

// Finds the stretch that differs from the old text, encodes only that as UTF-8 and keeps the bytes
// before and after it. With the four bytes above, inserting x between the last two characters
// gives 61 E9 78 C3 A9: the single byte E9 stays as it was.
MixedUtf8 MixedUtf8::withText(const QString &text) const
{
    const qsizetype oldSize = m_text.size(), newSize = text.size();
    qsizetype head = 0;
    while (head < oldSize && head < newSize && m_text[head] == text[head])
        ++head;
    // Two different pairs can share their high surrogate; stepping back keeps the cut from falling
    // inside a character.
    while (!isBoundary(head))
        --head;
    qsizetype tail = 0;
    // Limited to what the head left over, or a repeated character would be counted twice: from
    // "aa" to "a" the head takes 1 and the tail 0.
    while (tail < oldSize - head && tail < newSize - head &&
           m_text[oldSize - 1 - tail] == text[newSize - 1 - tail])
        ++tail;
    // A shorter tail moves the cut to the right, again out of a pair.
    while (!isBoundary(oldSize - tail))
        --tail;

    const quint32 headBytes = m_starts[head];
    const quint32 tailStart = m_starts[oldSize - tail];
    const QString middle = text.mid(head, newSize - tail - head);

    QByteArray bytes = m_bytes.left(headBytes);
    QList<quint32> starts = m_starts.mid(0, head);
    starts.reserve(newSize + 1);
    for (qsizetype u = 0; u < middle.size();) {
        // A pair has to be encoded in one go, as its halves have no UTF-8 form of their own.
        const qsizetype unitCount = (middle[u].isHighSurrogate() && u + 1 < middle.size()) ? 2 : 1;
        const QByteArray encoded = middle.mid(u, unitCount).toUtf8();
        for (qsizetype k = 0; k < unitCount; ++k)
            starts.append(quint32(bytes.size()));
        bytes += encoded;
        u += unitCount;
    }
    // How far the kept tail moves, negative when the text got shorter, hence the signed type. In
    // the example the tail started at byte 2 and now starts at 3, so the shift is 1.
    const qint64 shift = qint64(bytes.size()) - qint64(tailStart);
    // Runs up to and including oldSize, which carries the closing entry along: 4 becomes 5.
    for (qsizetype u = oldSize - tail; u <= oldSize; ++u)
        starts.append(quint32(qint64(m_starts[u]) + shift));
    bytes += m_bytes.mid(tailStart);
    return MixedUtf8(std::move(bytes), text, std::move(starts));
}

namespace DocumentCodec {

bool isValidUtf8(const QByteArray &bytes)
{
    // Qt's check (overlong forms, surrogates and code points past U+10FFFF
    // refused as by utf8SequenceAt) runs many times faster than a walk here.
    return QByteArrayView(bytes).isValidUtf8();
}

QString decodeWindows1252(const QByteArray &bytes)
{
    // One byte is exactly one unit in this encoding, so the loop fills the whole buffer.
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (const char c : bytes)
        *out++ = windows1252Char(static_cast<unsigned char>(c));
    return text;
}

std::optional<QByteArray> encodeWindows1252(const QString &text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        // These codes are their own bytes. The rest is searched in the table, where the undefined
        // bytes stand as themselves, so that 0x81 survives reading and writing.
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            bytes.append(static_cast<char>(u));
            continue;
        }
        int found = -1;
        for (int i = 0; i < 32; ++i) {
            if (HighControls[i] == u) {
                found = i;
                break;
            }
        }
        if (found < 0)
            return std::nullopt;
        bytes.append(static_cast<char>(0x80 + found));
    }
    return bytes;
}

namespace {

LineEndStyle lineEndsOf(qsizetype lf, qsizetype crlf, qsizetype cr, bool *mixed)
{
    // mixed may be null. It is set when more than one of the three kinds occurs.
    if (mixed)
        *mixed = ((lf > 0) + (crlf > 0) + (cr > 0)) > 1;
    // CR LF wins a tie, while a lone CR needs more than LF has. A text without line ends counts as
    // LF.
    if (crlf >= lf && crlf >= cr && crlf > 0)
        return LineEndStyle::CRLF;
    if (cr > lf)
        return LineEndStyle::CR;
    return LineEndStyle::LF;
}

} // namespace

LineEndStyle detectLineEnds(const QString &text, bool *mixed)
{
    // Qt's own counts run over a 10 MB text in a few milliseconds; a loop
    // over its characters here takes ten times that. A "\r\n" is counted
    // once, neither as a lone CR nor as a lone LF.
    const qsizetype allCr = text.count(QLatin1Char('\r'));
    const qsizetype allLf = text.count(QLatin1Char('\n'));
    // Without both characters there can be no pair, which saves the third pass.
    const qsizetype crlf = allCr && allLf ? text.count(QStringLiteral("\r\n")) : 0;
    // "a\r\nb\n" has one CR, two LF and one pair: that leaves one lone LF beside one CR LF, so the
    // answer is CRLF, mixed.
    return lineEndsOf(allLf - crlf, crlf, allCr - crlf, mixed);
}

// For encodings where CR and LF are single bytes; in UTF-16 a zero byte stands between them and no
// pair would be found.
LineEndStyle detectLineEnds(QByteArrayView bytes, bool *mixed)
{
    const qsizetype allCr = bytes.count('\r');
    const qsizetype allLf = bytes.count('\n');
    const qsizetype crlf = allCr && allLf ? bytes.count(QByteArrayView("\r\n", 2)) : 0;
    return lineEndsOf(allLf - crlf, crlf, allCr - crlf, mixed);
}

DecodedDocument decode(const QByteArray &bytes)
{
    // First, because its marks are never valid UTF-8. With an odd length or a lone surrogate the
    // later steps still get their turn.
    if (std::optional<DecodedDocument> utf16 = decodeUtf16Document(bytes))
        return *utf16;
    // Before the plain test, which would accept the mark too and leave it in the text as U+FEFF.
    if (bytes.startsWith(Utf8Bom) && isValidUtf8(bytes.mid(3)))
        return finish(fromUtf8Exact(bytes.mid(3)), TextEncoding::Utf8Bom);
    // Pure ASCII and empty files end up here.
    if (isValidUtf8(bytes))
        return finish(fromUtf8Exact(bytes), TextEncoding::Utf8);
    bool valid = false, multiByte = false;
    scanUtf8(bytes, &valid, &multiByte);
    // Some UTF-8 among other bytes: the UTF-8 shows as such.
    if (multiByte)
        return decodeMixed(bytes);
    // Accepts any bytes, so decode() always has a result.
    return finish(decodeWindows1252(bytes), TextEncoding::Windows1252);
}

std::optional<DecodedDocument> decodeAs(const QByteArray &bytes, EncodingChoice choice)
{
    switch (choice) {
    case EncodingChoice::Utf8:
        if (bytes.startsWith(Utf8Bom) && isValidUtf8(bytes.mid(3)))
            return finish(fromUtf8Exact(bytes.mid(3)), TextEncoding::Utf8Bom);
        if (isValidUtf8(bytes))
            return finish(fromUtf8Exact(bytes), TextEncoding::Utf8);
        // Unlike decode(), this also takes files without any multi-byte sequence as mixed, so that
        // what the user types is written as UTF-8.
        return decodeMixed(bytes);
    case EncodingChoice::Windows1252:
        return finish(decodeWindows1252(bytes), TextEncoding::Windows1252);
    case EncodingChoice::Latin1:
        return finish(QString::fromLatin1(bytes), TextEncoding::Latin1);
    case EncodingChoice::Latin9:
        return finish(decodeLatin9(bytes), TextEncoding::Latin9);
    case EncodingChoice::Utf16:
        // The only choice that can fail: no mark, an odd length or a lone surrogate give no
        // result.
        return decodeUtf16Document(bytes);
    }
    return std::nullopt;
}

std::optional<QByteArray> encode(const QString &text, TextEncoding encoding, const MixedUtf8 *mixed)
{
    switch (encoding) {
    case TextEncoding::Utf8Bom:
        return Utf8Bom + text.toUtf8();
    case TextEncoding::Windows1252:
        return encodeWindows1252(text);
    case TextEncoding::Latin1:
        return encodeLatin(text, false);
    case TextEncoding::Latin9:
        return encodeLatin(text, true);
    case TextEncoding::Utf16LE:
        return encodeUtf16(text, true);
    case TextEncoding::Utf16BE:
        return encodeUtf16(text, false);
    case TextEncoding::Utf8Mixed:
        // Compares the text with the one first decoded, or with the object's later state, and
        // keeps the bytes of what is equal. Without the object the whole text is written as UTF-8,
        // and the Windows-1252 bytes change their form.
        if (mixed)
            return mixed->withText(text).bytes();
        break;
    case TextEncoding::Utf8:
        break;
    }
    return text.toUtf8();
}

// Plain names of standards stay as they are; only names with words in them are translated.
QString encodingName(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8Bom:
        return QCoreApplication::translate("DocumentCodec", "UTF-8 with BOM");
    case TextEncoding::Windows1252:
        return QStringLiteral("Windows-1252");
    case TextEncoding::Latin1:
        return QStringLiteral("ISO-8859-1");
    case TextEncoding::Latin9:
        return QStringLiteral("ISO-8859-15");
    case TextEncoding::Utf16LE:
        return QCoreApplication::translate("DocumentCodec", "UTF-16 LE with BOM");
    case TextEncoding::Utf16BE:
        return QCoreApplication::translate("DocumentCodec", "UTF-16 BE with BOM");
    case TextEncoding::Utf8Mixed:
        return QCoreApplication::translate("DocumentCodec", "UTF-8 and Windows-1252");
    case TextEncoding::Utf8:
        break;
    }
    return QStringLiteral("UTF-8");
}

QString lineEndName(LineEndStyle style, bool mixed)
{
    QString name;
    switch (style) {
    case LineEndStyle::CRLF:
        name = QStringLiteral("CR LF");
        break;
    case LineEndStyle::CR:
        name = QStringLiteral("CR");
        break;
    case LineEndStyle::LF:
        name = QStringLiteral("LF");
        break;
    }
    // The main style is still named for a mixed text: "CR LF, mixed".
    return mixed ? QCoreApplication::translate("DocumentCodec", "%1, mixed").arg(name) : name;
}

QString choiceName(EncodingChoice choice)
{
    switch (choice) {
    case EncodingChoice::Windows1252:
        return QStringLiteral("Windows-1252");
    case EncodingChoice::Latin1:
        return QStringLiteral("ISO-8859-1");
    case EncodingChoice::Latin9:
        return QStringLiteral("ISO-8859-15");
    case EncodingChoice::Utf16:
        return QCoreApplication::translate("DocumentCodec", "UTF-16 with BOM");
    case EncodingChoice::Utf8:
        break;
    }
    return QStringLiteral("UTF-8");
}

QList<EncodingChoice> choices()
{
    return {EncodingChoice::Utf8, EncodingChoice::Windows1252, EncodingChoice::Latin1,
            EncodingChoice::Latin9, EncodingChoice::Utf16};
}

// Several encodings share one choice, because decodeAs() tells them apart again by the mark and
// the bytes.
EncodingChoice choiceOf(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Windows1252:
        return EncodingChoice::Windows1252;
    case TextEncoding::Latin1:
        return EncodingChoice::Latin1;
    case TextEncoding::Latin9:
        return EncodingChoice::Latin9;
    case TextEncoding::Utf16LE:
    case TextEncoding::Utf16BE:
        return EncodingChoice::Utf16;
    case TextEncoding::Utf8:
    case TextEncoding::Utf8Bom:
    case TextEncoding::Utf8Mixed:
        break;
    }
    return EncodingChoice::Utf8;
}

} // namespace DocumentCodec
