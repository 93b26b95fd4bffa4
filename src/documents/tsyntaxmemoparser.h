#pragma once

#include "base/themecolours.h"

#include <QColor>
#include <QFont>
#include <QObject>
#include <QString>

class QsciLexer;
class QSettings;

// One highlighter, shared by every editor of its kind: it keeps the settings
// (font, tab width, the lexer's style colours) and gives each editor a lexer
// of its own configured from them. Plain text has no lexer; HTML and PHP
// both use the HTML lexer, which colours embedded PHP; the other kinds use
// QScintilla's lexer of their language.
class TSyntaxMemoParser : public QObject
{
    Q_OBJECT
public:
    enum Kind : quint8 {
        PlainText = 0,
        Html = 1,
        Php = 7,
        Css = 20,
        JavaScript = 21,
        Json = 22,
        Xml = 23,
        Python = 24,
        Sql = 25,
        Shell = 26,
        Markdown = 27,
        Ini = 28,
    };

    TSyntaxMemoParser(Kind kind, const QString &name, QObject *parent = nullptr);
    ~TSyntaxMemoParser() override;

    // The language a file's extension names, beyond the HTML and PHP lists of
    // the options; PlainText when none.
    static Kind kindForFileName(const QString &fileName);
    // The kinds with a highlighter of their own language, with the name of
    // each one's settings group under "Editor".
    static QList<Kind> languageKinds();
    static QString settingsName(Kind kind);

    Kind kind() const { return m_kind; }
    QString name() const { return objectName(); }

    QFont font() const { return m_font; }
    void setFont(const QFont &font);
    int tabWidth() const { return m_tabWidth; }
    void setTabWidth(int width);
    // Whether the kind's lexer can fold (a fold margin is then shown).
    bool canFold() const;

    // The settings' own lexer (null for plain text): the properties dialog
    // edits it, createLexer() copies it. It holds the light set's colours
    // where the user chose none, so that is what the settings store.
    QsciLexer *masterLexer() const { return m_master; }
    QsciLexer *createLexer(QObject *owner) const; // null for plain text
    void copyStyles(QsciLexer *target, ThemeColours::Set set = ThemeColours::Set::Light) const;
    void notifyChanged() { emit settingsChanged(); }

    // A style's colour and background in a set: the user's where chosen,
    // else the set's own.
    QColor styleColour(int style, ThemeColours::Set set) const;
    QColor stylePaper(int style, ThemeColours::Set set) const;

    // Group "Editor/<name>" of the settings file.
    void LoadFromSettings(QSettings &settings);
    void SaveToSettings(QSettings &settings) const;

signals:
    void settingsChanged();

private:
    static QsciLexer *newLexer(Kind kind, QObject *owner);

    Kind m_kind;
    QFont m_font;
    int m_tabWidth = 4;
    QsciLexer *m_master = nullptr;
    // The light set's colours, never changed: a colour of the master that
    // differs from them (and from QScintilla's own, which older settings
    // files hold) is one the user chose.
    QsciLexer *m_defaults = nullptr;
    QsciLexer *m_qscintilla = nullptr;
    bool isDefaultColour(int style) const;
    bool isDefaultPaper(int style) const;
};
