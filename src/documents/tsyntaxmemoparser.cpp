/*
 * Keeps one set of highlighting settings, with the styles in a master lexer, and copies them to
 * the lexers that editors own. A change is made here first and reaches an editor's lexer through
 * copyStyles. The setters are silent; LoadFromSettings emits settingsChanged once, when everything
 * is in place. Plain text has no master, so the style steps are skipped for it.
 */
#include "documents/tsyntaxmemoparser.h"

#include <QFontDatabase>
#include <QSettings>
#include <Qsci/qscilexerhtml.h>
#include <Qsci/qsciscintillabase.h>

TSyntaxMemoParser::TSyntaxMemoParser(Kind kind, const QString &name, QObject *parent)
    : QObject(parent)
    , m_kind(kind)
    , m_font(QFontDatabase::systemFont(QFontDatabase::FixedFont))
{
    setObjectName(name);
    if (kind != PlainText) {
        m_master = new QsciLexerHTML(this);
        m_master->setDefaultFont(m_font);
        m_master->setFont(m_font);
    }
}

TSyntaxMemoParser::~TSyntaxMemoParser() = default;

// Without a style number the lexer's setFont covers every style, so fonts chosen for single styles
// are overwritten.
void TSyntaxMemoParser::setFont(const QFont &font)
{
    m_font = font;
    if (m_master) {
        m_master->setDefaultFont(font);
        m_master->setFont(font);
    }
}

void TSyntaxMemoParser::setTabWidth(int width)
{
    // Widths out of range are clamped, not refused: 0 becomes 1 and 50 becomes 32.
    m_tabWidth = qBound(1, width, 32);
}

QsciLexer *TSyntaxMemoParser::createLexer(QObject *owner) const
{
    if (!m_master)
        return nullptr;
    auto *lexer = new QsciLexerHTML(owner);
    copyStyles(lexer);
    return lexer;
}

void TSyntaxMemoParser::copyStyles(QsciLexer *target) const
{
    if (!m_master || !target)
        return;
    target->setDefaultFont(m_master->defaultFont());
    target->setDefaultColor(m_master->defaultColor());
    target->setDefaultPaper(m_master->defaultPaper());
    for (int style = 0; style <= QsciScintillaBase::STYLE_MAX; ++style) {
        // An empty description marks a style number the lexer does not use.
        if (m_master->description(style).isEmpty())
            continue;
        target->setColor(m_master->color(style), style);
        target->setPaper(m_master->paper(style), style);
        target->setFont(m_master->font(style), style);
        target->setEolFill(m_master->eolFill(style), style);
    }
}

void TSyntaxMemoParser::LoadFromSettings(QSettings &settings)
{
    settings.beginGroup(QStringLiteral("Editor/") + name());
    QFont font = m_font;
    const QString fontText = settings.value(QStringLiteral("Font")).toString();
    if (!fontText.isEmpty() && font.fromString(fontText))
        setFont(font);
    // A missing or non-numeric value leaves ok false and the present width in place.
    bool ok = false;
    const int tab = settings.value(QStringLiteral("TabWidth")).toInt(&ok);
    if (ok)
        setTabWidth(tab);
    settings.endGroup();
    // The group is closed by now because prefix is a full path and would otherwise nest inside it.
    // Styles are read after the font, since setFont would overwrite their fonts.
    if (m_master) {
        const QByteArray prefix =
            (QStringLiteral("Editor/") + name() + QStringLiteral("/Styles")).toUtf8();
        m_master->readSettings(settings, prefix.constData());
    }
    emit settingsChanged();
}

void TSyntaxMemoParser::SaveToSettings(QSettings &settings) const
{
    settings.beginGroup(QStringLiteral("Editor/") + name());
    settings.setValue(QStringLiteral("Font"), m_font.toString());
    settings.setValue(QStringLiteral("TabWidth"), m_tabWidth);
    settings.endGroup();
    if (m_master) {
        const QByteArray prefix =
            (QStringLiteral("Editor/") + name() + QStringLiteral("/Styles")).toUtf8();
        m_master->writeSettings(settings, prefix.constData());
    }
}
