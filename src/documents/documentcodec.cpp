#include "documents/documentcodec.h"

#include <QStringDecoder>

namespace {

const QByteArray Utf8Bom("\xEF\xBB\xBF", 3);

// 0x80..0x9F of Windows-1252; the undefined bytes keep their own value.
const char16_t HighControls[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                   0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                   0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                   0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

} // namespace

namespace DocumentCodec {

namespace {

// UTF-8 to text keeping a leading U+FEFF as a character.
QString fromUtf8Exact(const QByteArray &bytes, bool *error = nullptr)
{
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    QString text = decoder.decode(bytes);
    if (error)
        *error = decoder.hasError();
    return text;
}

} // namespace

bool isValidUtf8(const QByteArray &bytes)
{
    bool error = false;
    const QString text = fromUtf8Exact(bytes, &error);
    if (error)
        return false;
    // Anything the decoder let through but would not write back the same way
    // (overlong forms, encoded surrogates) is not UTF-8 for our purpose.
    return text.toUtf8() == bytes;
}

QString decodeWindows1252(const QByteArray &bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        *out++ = (b >= 0x80 && b <= 0x9F) ? QChar(HighControls[b - 0x80]) : QChar(b);
    }
    return text;
}

std::optional<QByteArray> encodeWindows1252(const QString &text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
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

LineEndStyle detectLineEnds(const QString &text, bool *mixed)
{
    qsizetype lf = 0, crlf = 0, cr = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r')) {
            if (i + 1 < n && text.at(i + 1) == QLatin1Char('\n')) {
                ++crlf;
                ++i;
            } else {
                ++cr;
            }
        } else if (c == QLatin1Char('\n')) {
            ++lf;
        }
    }
    if (mixed)
        *mixed = ((lf > 0) + (crlf > 0) + (cr > 0)) > 1;
    if (crlf >= lf && crlf >= cr && crlf > 0)
        return LineEndStyle::CRLF;
    if (cr > lf)
        return LineEndStyle::CR;
    return LineEndStyle::LF;
}

DecodedDocument decode(const QByteArray &bytes)
{
    DecodedDocument doc;
    if (bytes.startsWith(Utf8Bom) && isValidUtf8(bytes.mid(3))) {
        doc.encoding = TextEncoding::Utf8Bom;
        doc.text = fromUtf8Exact(bytes.mid(3));
    } else if (isValidUtf8(bytes)) {
        doc.encoding = TextEncoding::Utf8;
        doc.text = fromUtf8Exact(bytes);
    } else {
        doc.encoding = TextEncoding::Windows1252;
        doc.text = decodeWindows1252(bytes);
    }
    doc.lineEnds = detectLineEnds(doc.text, &doc.mixedLineEnds);
    return doc;
}

std::optional<QByteArray> encode(const QString &text, TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8Bom:
        return Utf8Bom + text.toUtf8();
    case TextEncoding::Windows1252:
        return encodeWindows1252(text);
    case TextEncoding::Utf8:
        break;
    }
    return text.toUtf8();
}

QString encodingName(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8Bom:
        return QStringLiteral("UTF-8 with BOM");
    case TextEncoding::Windows1252:
        return QStringLiteral("Windows-1252");
    case TextEncoding::Utf8:
        break;
    }
    return QStringLiteral("UTF-8");
}

} // namespace DocumentCodec
