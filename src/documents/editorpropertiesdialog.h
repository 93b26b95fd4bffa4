#pragma once

#include <QColor>
#include <QDialog>
#include <QFont>
#include <QMap>

class QLabel;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTabWidget;
class TSyntaxMemo;
class TSyntaxMemoParser;

// The editor's properties: font and tab width (page "Options") and the
// colours of the highlighter's styles (page "Highlighting"). OK applies the
// values to the editor's highlighter, so every editor of that kind follows.
class EditorPropertiesDialog : public QDialog
{
    Q_OBJECT
public:
    enum Page { OptionsPage = 0x01, HighlightingPage = 0x02 };

    EditorPropertiesDialog(TSyntaxMemo *editor, int pages, QWidget *parent = nullptr);

    void setChosenFont(const QFont &font);
    void setTabWidthValue(int width);
    void setStyleColour(int style, const QColor &fore, const QColor &back);
    void apply();

    QTabWidget *Pages = nullptr;
    QSpinBox *TabWidthBox = nullptr;
    QListWidget *StyleList = nullptr;

private:
    void chooseFont();
    void chooseColour(bool foreground);
    void showFont();

    TSyntaxMemoParser *m_parser = nullptr;
    QFont m_font;
    QLabel *m_fontLabel = nullptr;
    QMap<int, QColor> m_fore;
    QMap<int, QColor> m_back;
    // The colours as shown at the start, in the editor's colour set: only a
    // colour the user changed is stored as chosen.
    QMap<int, QColor> m_shownFore;
    QMap<int, QColor> m_shownBack;
};
