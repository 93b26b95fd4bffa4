#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// Byte-exact conversion between a document file and the editor's text.
// A file is UTF-8 when its bytes are valid UTF-8 (a BOM is remembered and
// written back), otherwise Windows-1252; the five bytes that 1252 leaves
// undefined map to the C1 code points of the same value so that every byte
// survives. Line ends are never converted: the editor works in the file's own
// dominant style and a file with mixed ends keeps every one of them.
enum class TextEncoding { Utf8, Utf8Bom, Windows1252 };
enum class LineEndStyle { LF, CRLF, CR };

struct DecodedDocument
{
    QString text;
    TextEncoding encoding = TextEncoding::Utf8;
    LineEndStyle lineEnds = LineEndStyle::LF;
    bool mixedLineEnds = false;
};

namespace DocumentCodec {

DecodedDocument decode(const QByteArray &bytes);
// Empty optional when the text holds a character the encoding cannot store.
std::optional<QByteArray> encode(const QString &text, TextEncoding encoding);

bool isValidUtf8(const QByteArray &bytes);
// The most frequent line end of the text (LF when it has none).
LineEndStyle detectLineEnds(const QString &text, bool *mixed = nullptr);
QString decodeWindows1252(const QByteArray &bytes);
std::optional<QByteArray> encodeWindows1252(const QString &text);
QString encodingName(TextEncoding encoding);

} // namespace DocumentCodec
