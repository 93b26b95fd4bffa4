// The editor's file: reading and decoding a document into the editor,
// writing it back in its own encoding and line ends.
#include "documents/tsyntaxmemo.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

bool TSyntaxMemo::readFile(const QString &path, QByteArray *bytes, QString *error) const
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = tr("Cannot open file \"%1\". %2").arg(path, file.errorString());
        return false;
    }
    *bytes = file.readAll();
    return true;
}

void TSyntaxMemo::showDecoded(const DecodedDocument &doc)
{
    m_encoding = doc.encoding;
    m_mixed = doc.mixed;
    showUtf8(doc.text.toUtf8(), doc.lineEnds, doc.mixedLineEnds);
}

void TSyntaxMemo::showUtf8(QByteArrayView utf8, LineEndStyle lineEnds, bool mixedLineEnds)
{
    m_lineEnds = lineEnds;
    m_mixedLineEnds = mixedLineEnds;
    switch (lineEnds) {
    case LineEndStyle::CRLF:
        setEolMode(EolWindows);
        break;
    case LineEndStyle::CR:
        setEolMode(EolMac);
        break;
    case LineEndStyle::LF:
        setEolMode(EolUnix);
        break;
    }
    SendScintilla(SCI_CLEARALL);
    SendScintilla(SCI_APPENDTEXT, static_cast<unsigned long>(utf8.size()), utf8.constData());
    SendScintilla(SCI_GOTOPOS, 0L);
    // The caret-line mark moved with the appended text; the tab sets it anew.
    markerDeleteAll(CaretLineMarker);
    clearUndoHistory();
    setModified(false);
}

bool TSyntaxMemo::LoadFromFile(const QString &path, QString *error)
{
    QByteArray bytes;
    if (!readFile(path, &bytes, error))
        return false;
    // UTF-8 (with or without its BOM) is what the editor holds: the bytes go
    // in as they are, without a round trip through a QString. The choice is
    // decode()'s: a UTF-16 BOM is never UTF-8.
    static const QByteArray bom("\xEF\xBB\xBF", 3);
    const bool withBom = bytes.startsWith(bom);
    const QByteArrayView body = withBom ? QByteArrayView(bytes).sliced(3) : QByteArrayView(bytes);
    if (body.isValidUtf8()) {
        m_encoding = withBom ? TextEncoding::Utf8Bom : TextEncoding::Utf8;
        m_mixed.reset();
        bool mixedEnds = false;
        const LineEndStyle ends = DocumentCodec::detectLineEnds(body, &mixedEnds);
        showUtf8(body, ends, mixedEnds);
        return true;
    }
    showDecoded(DocumentCodec::decode(bytes));
    return true;
}

bool TSyntaxMemo::LoadFromFileAs(const QString &path, EncodingChoice choice, QString *error)
{
    QByteArray bytes;
    if (!readFile(path, &bytes, error))
        return false;
    const std::optional<DecodedDocument> doc = DocumentCodec::decodeAs(bytes, choice);
    if (!doc) {
        if (error)
            *error = tr("\"%1\" is not %2 text.").arg(path, DocumentCodec::choiceName(choice));
        return false;
    }
    showDecoded(*doc);
    return true;
}

void TSyntaxMemo::setEncoding(TextEncoding e)
{
    m_encoding = e;
    m_mixed.reset(); // text set from outside has no bytes of its own yet
}

bool TSyntaxMemo::writeSaved(const QString &path, const QByteArray &bytes, QString *error) const
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = tr("Cannot create file \"%1\". %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

bool TSyntaxMemo::SaveKeepingUndo(const QString &path, QString *error)
{
    if (m_encoding == TextEncoding::Utf8 || m_encoding == TextEncoding::Utf8Bom) {
        // The editor's own bytes are UTF-8 already.
        const long length = SendScintilla(SCI_GETLENGTH);
        const auto *data = reinterpret_cast<const char *>(SendScintilla(SCI_GETCHARACTERPOINTER));
        const QByteArrayView text(data, length);
        QByteArray bytes;
        bytes.reserve(length + 3);
        if (m_encoding == TextEncoding::Utf8Bom)
            bytes.append("\xEF\xBB\xBF", 3);
        bytes.append(text);
        if (!writeSaved(path, bytes, error))
            return false;
        m_lineEnds = DocumentCodec::detectLineEnds(text, &m_mixedLineEnds);
        setModified(false);
        return true;
    }
    const QString content = DocumentText();
    std::optional<QByteArray> bytes;
    std::shared_ptr<const MixedUtf8> mixed;
    if (m_encoding == TextEncoding::Utf8Mixed && m_mixed) {
        mixed = std::make_shared<const MixedUtf8>(m_mixed->withText(content));
        bytes = mixed->bytes();
    } else {
        bytes = DocumentCodec::encode(content, m_encoding);
    }
    if (!bytes) {
        // A character the file's single-byte code page cannot hold: the file
        // becomes UTF-8 rather than losing it.
        m_encoding = TextEncoding::Utf8;
        bytes = DocumentCodec::encode(content, m_encoding);
    }
    if (!writeSaved(path, *bytes, error))
        return false;
    if (mixed)
        m_mixed = std::move(mixed);
    m_lineEnds = DocumentCodec::detectLineEnds(content, &m_mixedLineEnds);
    setModified(false);
    return true;
}

QByteArray TSyntaxMemo::EncodedText() const
{
    const QString content = DocumentText();
    std::optional<QByteArray> bytes = DocumentCodec::encode(content, m_encoding);
    if (!bytes)
        bytes = DocumentCodec::encode(content, TextEncoding::Utf8);
    return bytes.value_or(QByteArray());
}

QString TSyntaxMemo::DocumentText() const
{
    const long length = SendScintilla(SCI_GETLENGTH);
    const auto *data = reinterpret_cast<const char *>(SendScintilla(SCI_GETCHARACTERPOINTER));
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(QByteArrayView(data, length));
}
