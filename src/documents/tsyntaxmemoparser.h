#pragma once

#include <QFont>
#include <QObject>
#include <QString>

class QsciLexer;
class QSettings;

// One highlighter, shared by every editor of its kind: it keeps the settings
// (font, tab width, the lexer's style colours) and gives each editor a lexer
// of its own configured from them. Plain text has no lexer; HTML and PHP
// both use the HTML lexer, which colours embedded PHP.
class TSyntaxMemoParser : public QObject
{
    Q_OBJECT
public:
    enum Kind : quint8 { PlainText = 0, Html = 1, Php = 7 };

    TSyntaxMemoParser(Kind kind, const QString &name, QObject *parent = nullptr);
    ~TSyntaxMemoParser() override;

    Kind kind() const { return m_kind; }
    QString name() const { return objectName(); }

    QFont font() const { return m_font; }
    void setFont(const QFont &font);
    int tabWidth() const { return m_tabWidth; }
    void setTabWidth(int width);

    // The settings' own lexer (null for plain text): the properties dialog
    // edits it, createLexer() copies it.
    QsciLexer *masterLexer() const { return m_master; }
    QsciLexer *createLexer(QObject *owner) const; // null for plain text
    void copyStyles(QsciLexer *target) const;
    void notifyChanged() { emit settingsChanged(); }

    // Group "Editor/<name>" of the settings file.
    void LoadFromSettings(QSettings &settings);
    void SaveToSettings(QSettings &settings) const;

signals:
    void settingsChanged();

private:
    Kind m_kind;
    QFont m_font;
    int m_tabWidth = 4;
    QsciLexer *m_master = nullptr;
};
