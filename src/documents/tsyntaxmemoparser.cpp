/*
 * Builds QScintilla lexers for a document kind and works out their colours for the light and the
 * dark set. m_master holds the styles in use and is what the settings are read into and written
 * from. m_defaults is the same lexer with its colours made readable, and m_qscintilla keeps the
 * library's own colours; a style that matches one of these counts as unchosen and is translated
 * for the dark set, while any other is kept as it is. copyStyles() puts the result into a lexer
 * made for an editor. Plain text has no lexers, so all three pointers are null there.
 */
#include "documents/tsyntaxmemoparser.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QHash>
#include <QSettings>
#include <Qsci/qscilexerbash.h>
#include <Qsci/qscilexercss.h>
#include <Qsci/qscilexerhtml.h>
#include <Qsci/qscilexerjavascript.h>
#include <Qsci/qscilexerjson.h>
#include <Qsci/qscilexermarkdown.h>
#include <Qsci/qscilexerproperties.h>
#include <Qsci/qscilexerpython.h>
#include <Qsci/qscilexersql.h>
#include <Qsci/qscilexerxml.h>
#include <Qsci/qsciscintillabase.h>

namespace {

// Drops the alpha byte, so opaque black, 0xFF000000, becomes 0.
quint32 rgbOf(const QColor &c)
{
    return c.rgb() & 0xFFFFFF;
}

QColor colourOf(quint32 rgb)
{
    return QColor::fromRgb(QRgb(0xFF000000u | rgb));
}

// QScintilla gives an empty description for a style number the lexer does not use, which lets the
// loops run over every number up to STYLE_MAX and skip the gaps.
bool described(const QsciLexer *lexer, int style)
{
    return !lexer->description(style).isEmpty();
}

// QScintilla takes a new lexer's default text and paper from the palette of
// the moment; the light set is black on white whatever the desktop.
void useLightBase(QsciLexer *lexer)
{
    if (!lexer)
        return;
    // Both palette colours are read before anything is set: they mark the styles left at the
    // default, and a style with a different colour or paper keeps it.
    const QColor paletteText = lexer->defaultColor();
    const QColor palettePaper = lexer->defaultPaper();
    for (int style = 0; style <= QsciScintillaBase::STYLE_MAX; ++style) {
        if (!described(lexer, style))
            continue;
        if (lexer->color(style) == paletteText)
            lexer->setColor(Qt::black, style);
        if (lexer->paper(style) == palettePaper)
            lexer->setPaper(Qt::white, style);
    }
    lexer->setDefaultColor(Qt::black);
    lexer->setDefaultPaper(Qt::white);
}

} // namespace

// The three lexers are children of this object. All get the light base, but only m_master and
// m_defaults get the readable colours.
TSyntaxMemoParser::TSyntaxMemoParser(Kind kind, const QString &name, QObject *parent)
    : QObject(parent)
    , m_kind(kind)
    , m_font(QFontDatabase::systemFont(QFontDatabase::FixedFont))
{
    setObjectName(name);
    m_master = newLexer(kind, this);
    m_defaults = newLexer(kind, this);
    m_qscintilla = newLexer(kind, this);
    if (!m_master)
        return;
    for (QsciLexer *lexer : {m_master, m_defaults, m_qscintilla})
        useLightBase(lexer);
    // The light set: QScintilla's colours, darkened where one would not read
    // on its background. The HTML lexer's, which the program has always
    // shown, are kept down to 3:1; only the few below that are darkened.
    const bool kept = kind == Html || kind == Php;
    for (int style = 0; style <= QsciScintillaBase::STYLE_MAX; ++style) {
        if (!described(m_defaults, style))
            continue;
        const quint32 colour = rgbOf(m_defaults->color(style));
        const quint32 paper = rgbOf(m_defaults->paper(style));
        // A colour at 3.5:1 stays as it is in an HTML or PHP document, but in a CSS one it goes on
        // to withContrast().
        if (kept && ThemeColours::contrastRatio(colour, paper) >= 3.0)
            continue;
        const quint32 fixed =
            ThemeColours::withContrast(colour, paper, ThemeColours::MinimumContrast);
        // Both lexers must get the same colour. If only m_master had it, isDefaultColour() would
        // take the style for a chosen one and the dark set would not translate it.
        m_defaults->setColor(colourOf(fixed), style);
        m_master->setColor(colourOf(fixed), style);
    }
    m_master->setDefaultFont(m_font);
    m_master->setFont(m_font);
}

TSyntaxMemoParser::~TSyntaxMemoParser() = default;

// The result belongs to owner. It is null for plain text, which callers have to check.
QsciLexer *TSyntaxMemoParser::newLexer(Kind kind, QObject *owner)
{
    switch (kind) {
    case PlainText:
        return nullptr;
    case Html:
    case Php:
        return new QsciLexerHTML(owner);
    case Css:
        return new QsciLexerCSS(owner);
    case JavaScript:
        return new QsciLexerJavaScript(owner);
    case Json:
        return new QsciLexerJSON(owner);
    case Xml:
        return new QsciLexerXML(owner);
    case Python:
        return new QsciLexerPython(owner);
    case Sql:
        return new QsciLexerSQL(owner);
    case Shell:
        return new QsciLexerBash(owner);
    case Markdown:
        return new QsciLexerMarkdown(owner);
    case Ini:
        return new QsciLexerProperties(owner);
    }
    return nullptr;
}

// Goes by the text after the last dot, in lower case: "site.min.CSS" gives "css" and so Css. A
// name without a dot, or with an ending not in the table, is PlainText; that includes "html" and
// "php", which have no entry here.
TSyntaxMemoParser::Kind TSyntaxMemoParser::kindForFileName(const QString &fileName)
{
    static const QHash<QString, Kind> byExtension = {
        {QStringLiteral("css"), Css},        {QStringLiteral("js"), JavaScript},
        {QStringLiteral("mjs"), JavaScript}, {QStringLiteral("cjs"), JavaScript},
        {QStringLiteral("json"), Json},      {QStringLiteral("webmanifest"), Json},
        {QStringLiteral("xml"), Xml},        {QStringLiteral("svg"), Xml},
        {QStringLiteral("xsl"), Xml},        {QStringLiteral("xslt"), Xml},
        {QStringLiteral("rss"), Xml},        {QStringLiteral("atom"), Xml},
        {QStringLiteral("py"), Python},      {QStringLiteral("sql"), Sql},
        {QStringLiteral("sh"), Shell},       {QStringLiteral("bash"), Shell},
        {QStringLiteral("md"), Markdown},    {QStringLiteral("markdown"), Markdown},
        {QStringLiteral("ini"), Ini},        {QStringLiteral("conf"), Ini},
        {QStringLiteral("cfg"), Ini},        {QStringLiteral("properties"), Ini},
        {QStringLiteral("htaccess"), Ini},   {QStringLiteral("env"), Ini},
    };
    const QString base = QFileInfo(fileName).fileName();
    const qsizetype dot = base.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return PlainText;
    // ".htaccess" names its kind by what follows the dot as well.
    return byExtension.value(base.mid(dot + 1).toLower(), PlainText);
}

// The kinds the extension table can give, apart from PlainText. A new language needs an entry in
// both places and a case in newLexer() and settingsName().
QList<TSyntaxMemoParser::Kind> TSyntaxMemoParser::languageKinds()
{
    return {Css, JavaScript, Json, Xml, Python, Sql, Shell, Markdown, Ini};
}

QString TSyntaxMemoParser::settingsName(Kind kind)
{
    switch (kind) {
    case PlainText:
        return QStringLiteral("TextParser");
    case Html:
        return QStringLiteral("HTMLSyntaxParser");
    case Php:
        return QStringLiteral("PHPSyntaxParser");
    case Css:
        return QStringLiteral("CSSSyntaxParser");
    case JavaScript:
        return QStringLiteral("JavaScriptSyntaxParser");
    case Json:
        return QStringLiteral("JSONSyntaxParser");
    case Xml:
        return QStringLiteral("XMLSyntaxParser");
    case Python:
        return QStringLiteral("PythonSyntaxParser");
    case Sql:
        return QStringLiteral("SQLSyntaxParser");
    case Shell:
        return QStringLiteral("ShellSyntaxParser");
    case Markdown:
        return QStringLiteral("MarkdownSyntaxParser");
    case Ini:
        return QStringLiteral("INISyntaxParser");
    }
    return QString();
}

bool TSyntaxMemoParser::canFold() const
{
    // Scintilla's Markdown lexer has no fold points; plain text has no lexer.
    return m_master && m_kind != Markdown;
}

// Sets one font for all styles, replacing any font a single style had. m_font is kept as well
// because plain text has no lexer to hold it.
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
    // Out-of-range widths are clamped, stored ones too: 0 becomes 1 and 40 becomes 32.
    m_tabWidth = qBound(1, width, 32);
}

QsciLexer *TSyntaxMemoParser::createLexer(QObject *owner) const
{
    QsciLexer *lexer = newLexer(m_kind, owner);
    if (lexer)
        copyStyles(lexer);
    return lexer;
}

// QScintilla's own colour counts as a default beside the darkened one, so a style set to it is
// still shown in the readable colour. Needs m_master, so it must not be called for plain text.
bool TSyntaxMemoParser::isDefaultColour(int style) const
{
    const QColor colour = m_master->color(style);
    return colour == m_defaults->color(style) || colour == m_qscintilla->color(style);
}

// One comparison is enough here, since the constructor darkens text colours only and m_qscintilla
// has the same papers as m_defaults.
bool TSyntaxMemoParser::isDefaultPaper(int style) const
{
    return m_master->paper(style) == m_defaults->paper(style);
}

// A chosen paper is returned unchanged in both sets; only a default one gets a dark counterpart.
QColor TSyntaxMemoParser::stylePaper(int style, ThemeColours::Set set) const
{
    if (!isDefaultPaper(style))
        return m_master->paper(style);
    const QColor paper = m_defaults->paper(style);
    if (set == ThemeColours::Set::Light)
        return paper;
    return colourOf(ThemeColours::darkPaperFor(rgbOf(paper)));
}

QColor TSyntaxMemoParser::styleColour(int style, ThemeColours::Set set) const
{
    if (!isDefaultColour(style))
        return m_master->color(style);
    const QColor colour = m_defaults->color(style);
    if (set == ThemeColours::Set::Light)
        return colour;
    // The contrast is worked out against the paper this style will really have, which may be a
    // chosen one even when the text colour is a default.
    return colourOf(ThemeColours::darkCounterpart(rgbOf(colour), rgbOf(stylePaper(style, set)),
                                                  ThemeColours::MinimumContrast));
}

// The target should be a lexer of the same kind, as style numbers mean different things in
// different lexers. m_master is only read, so the dark colours never get into the saved styles.
void TSyntaxMemoParser::copyStyles(QsciLexer *target, ThemeColours::Set set) const
{
    if (!m_master || !target)
        return;
    const bool dark = set == ThemeColours::Set::Dark;
    const ThemeColours::EditorColours base = ThemeColours::editorColours(set);
    target->setDefaultFont(m_master->defaultFont());
    const bool ownText = m_master->defaultColor() != m_defaults->defaultColor();
    const bool ownPaper = m_master->defaultPaper() != m_defaults->defaultPaper();
    // In the dark set the default text and paper come from the editor's base colours unless they
    // were changed in m_master; the light set takes m_master's as they are.
    target->setDefaultColor(dark && !ownText ? colourOf(base.text) : m_master->defaultColor());
    target->setDefaultPaper(dark && !ownPaper ? colourOf(base.paper) : m_master->defaultPaper());
    for (int style = 0; style <= QsciScintillaBase::STYLE_MAX; ++style) {
        if (!described(m_master, style))
            continue;
        target->setColor(styleColour(style, set), style);
        target->setPaper(stylePaper(style, set), style);
        target->setFont(m_master->font(style), style);
        target->setEolFill(m_master->eolFill(style), style);
    }
}

void TSyntaxMemoParser::LoadFromSettings(QSettings &settings)
{
    settings.beginGroup(QStringLiteral("Editor/") + name());
    // Parsed into a copy, so a font string that cannot be read leaves the present font alone.
    QFont font = m_font;
    const QString fontText = settings.value(QStringLiteral("Font")).toString();
    if (!fontText.isEmpty() && font.fromString(fontText))
        setFont(font);
    bool ok = false;
    const int tab = settings.value(QStringLiteral("TabWidth")).toInt(&ok);
    // A missing or non-numeric value leaves ok false and the width as it was.
    if (ok)
        setTabWidth(tab);
    // The group has to end before the styles are read, because their prefix is a full path and
    // would otherwise be looked up below the group a second time.
    settings.endGroup();
    if (m_master) {
        const QByteArray prefix =
            (QStringLiteral("Editor/") + name() + QStringLiteral("/Styles")).toUtf8();
        // Comes after setFont(), which would overwrite the fonts of single styles read here.
        m_master->readSettings(settings, prefix.constData());
    }
    emit settingsChanged();
}

// Uses the same keys as LoadFromSettings(), and again closes the group before the styles go out
// under their full prefix.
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
