#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

// Byte-exact conversion between a document file and the editor's text.
// Every encoding here decodes a file only when writing the text back gives
// the very same bytes, so a document saved without an edit is unchanged.
// Found on opening, in this order: UTF-16 with its BOM, UTF-8 (a BOM is
// remembered and written back), UTF-8 with stray bytes (the UTF-8 runs read
// as UTF-8, every other byte as Windows-1252), Windows-1252. The five bytes
// that 1252 leaves undefined map to the C1 code points of the same value, so
// every byte survives. Line ends are never converted: the editor works in the
// file's own dominant style and a file with mixed ends keeps every one.
enum class TextEncoding {
    Utf8,
    Utf8Bom,
    Windows1252,
    Latin1,    // ISO-8859-1
    Latin9,    // ISO-8859-15
    Utf16LE,   // with BOM
    Utf16BE,   // with BOM
    Utf8Mixed, // UTF-8 with stray bytes read as Windows-1252
};
enum class LineEndStyle { LF, CRLF, CR };

// What the user can ask for when reopening a document.
enum class EncodingChoice { Utf8, Windows1252, Latin1, Latin9, Utf16 };

// A file that is UTF-8 only in places, as text, with the byte offset where
// each UTF-16 unit of the text starts. A stretch of text that an edit left
// alone is written back with the bytes it came from; what lies between is
// written as UTF-8. Only texts made by decode() or withText() keep the map.
class MixedUtf8
{
public:
    explicit MixedUtf8(const QByteArray &bytes = QByteArray());

    const QString &text() const { return m_text; }
    const QByteArray &bytes() const { return m_bytes; }
    // The state after the editor's text became text: the bytes to write and
    // the map for the save after that.
    MixedUtf8 withText(const QString &text) const;

private:
    MixedUtf8(QByteArray bytes, QString text, QList<quint32> starts);
    bool isBoundary(qsizetype unit) const;

    QByteArray m_bytes;
    QString m_text;
    QList<quint32> m_starts; // text.size() + 1 entries, the last one = bytes.size()
};

struct DecodedDocument
{
    QString text;
    TextEncoding encoding = TextEncoding::Utf8;
    LineEndStyle lineEnds = LineEndStyle::LF;
    bool mixedLineEnds = false;
    std::shared_ptr<const MixedUtf8> mixed; // Utf8Mixed only
};

namespace DocumentCodec {

// The encoding found in the bytes (see above).
DecodedDocument decode(const QByteArray &bytes);
// The bytes read as the choice; empty when they are not in that encoding.
// UTF-8 takes a file with stray bytes as Utf8Mixed; UTF-16 needs its BOM.
std::optional<DecodedDocument> decodeAs(const QByteArray &bytes, EncodingChoice choice);
// Empty optional when the text holds a character the encoding cannot store.
// Utf8Mixed writes through mixed (nullptr: plain UTF-8).
std::optional<QByteArray> encode(const QString &text, TextEncoding encoding,
                                 const MixedUtf8 *mixed = nullptr);

bool isValidUtf8(const QByteArray &bytes);
// The most frequent line end of the text (LF when it has none).
LineEndStyle detectLineEnds(const QString &text, bool *mixed = nullptr);
// The same of UTF-8 bytes (or any code whose CR and LF are those bytes).
LineEndStyle detectLineEnds(QByteArrayView bytes, bool *mixed = nullptr);
QString decodeWindows1252(const QByteArray &bytes);
std::optional<QByteArray> encodeWindows1252(const QString &text);

QString encodingName(TextEncoding encoding);
// "LF", "CR LF", "CR"; with ", mixed" when the file has others as well.
QString lineEndName(LineEndStyle style, bool mixed = false);
QString choiceName(EncodingChoice choice);
QList<EncodingChoice> choices();
// The choice an encoding belongs to (UTF-8 with or without BOM or stray
// bytes is UTF-8; both UTF-16 orders are UTF-16).
EncodingChoice choiceOf(TextEncoding encoding);

} // namespace DocumentCodec
