#pragma once

#include "base/themecolours.h"
#include "documents/codetemplates.h"
#include "documents/documentcodec.h"

#include <QKeySequence>
#include <Qsci/qsciscintilla.h>

class QPrinter;
class TSyntaxMemoParser;

// The document editor: QScintilla with the operations the document code
// needs. Offsets count UTF-16 characters of the text from 0 (so they index
// text() directly); lines and columns shown to the user count from 1. The
// file's bytes go through DocumentCodec, so a file saved without an edit is
// written back byte for byte.
class TSyntaxMemo : public QsciScintilla
{
    Q_OBJECT
public:
    enum SearchOption : quint16 {
        soSearchAtOnce = 0x08,
        soMatchCase = 0x10,
        soRegEx = 0x20,
        soWholeWords = 0x40,
        soBackwards = 0x80,
    };

    explicit TSyntaxMemo(QWidget *parent = nullptr);
    ~TSyntaxMemo() override;

    // Highlighter: Parser1 is the only one, so the active parser is 1.
    void setParser1(TSyntaxMemoParser *parser);
    TSyntaxMemoParser *Parser1() const { return m_parser; }
    int ActiveParser() const { return m_parser ? 1 : 0; }
    void setPopupMenu(QMenu *menu) { m_popup = menu; }
    QMenu *PopupMenu() const { return m_popup; }

    // Text and file.
    bool LoadFromFile(const QString &path, QString *error = nullptr);
    // The file read as choice; false (and *error) when its bytes are not in
    // that encoding, and the editor keeps what it had.
    bool LoadFromFileAs(const QString &path, EncodingChoice choice, QString *error = nullptr);
    // Writes the text; the undo history stays and this becomes the saved state.
    bool SaveKeepingUndo(const QString &path, QString *error = nullptr);
    // The bytes a save would write now; the editor stays as it is.
    QByteArray EncodedText() const;
    TextEncoding encoding() const { return m_encoding; }
    void setEncoding(TextEncoding e);
    // The line ends found at the last load or save.
    LineEndStyle lineEnds() const { return m_lineEnds; }
    bool mixedLineEnds() const { return m_mixedLineEnds; }
    bool Modified() const { return isModified(); }
    void setModifiedFlag(bool modified) { setModified(modified); }
    int LineCount() const { return lines(); }
    // The whole text, exactly (a leading U+FEFF stays a character).
    QString DocumentText() const;
    QString LineText(int line) const; // line from 1, without its line end

    // Caret and selection.
    void CaretPosition(int *line, int *column) const; // both from 1, display column
    int SelStart() const;
    int SelLength() const;
    void setSelStart(int offset); // caret there, nothing selected
    void SetSelection(int start, int end);
    QString SelectedText() const { return selectedText(); }
    void ReplaceSelection(const QString &text);
    void DeleteSelection();
    void SelectAll() { selectAll(true); }
    // The colour of the caret's line: the colour set's tint of the paper.
    static constexpr int CurrentLineTint = -2;
    void SetLineColour(int line, int bgr); // line from 1; -1 = normal; or CurrentLineTint
    bool HideSelection() const { return m_hideSelection; }
    void setHideSelection(bool hide);

    int offsetFromPosition(int pos) const;
    int positionFromOffset(int offset) const;
    QChar charAt(int offset) const;
    int textLength() const; // in offsets

    // Display lines (word wrap) and scrolling.
    int DisplayLineOf(int line) const;           // display line (from 1) where logical line starts
    int DisplayLineStart(int displayLine) const; // offset of a display line (from 0)
    void ScrollToLine(int top);                  // display line (from 1) to the top
    int LineHeight() const;

    // Undo history.
    void Undo() { undo(); }
    void Redo() { redo(); }
    bool CanUndo() const { return isUndoAvailable(); }
    bool CanRedo() const { return isRedoAvailable(); }
    int UndoDepth() const { return m_undoDepth; }
    int UndoTopId() const { return m_undoDepth > 0 ? m_undoIds.last() : 0; }
    void clearUndoHistory();

    void IndentBlock();
    void UnindentBlock();

    // Search. FindText searches from the selection: its end forward, its
    // start backward (options bit 0x80); FindNext repeats the last search
    // after the selection and selects the match.
    bool FindText(const QString &text, quint16 options, int *offset);
    bool FindNext(int *offset = nullptr);
    int MatchStart() const { return m_matchStart; }
    int MatchEnd() const { return m_matchEnd; }

    // The line-number margin, on unless turned off; the fold margin shows
    // where the highlighter can fold.
    void setLineNumbersVisible(bool visible);
    bool lineNumbersVisible() const { return m_lineNumbers; }
    bool foldMarginVisible() const;
    // The colour set in use: the window background's, followed at run time.
    ThemeColours::Set colourSet() const { return m_set; }

    void Print(QPrinter *printer);
    int ShowPropertiesDialog();
    int VisiblePropEdPages = 0x03; // Options | Highlighting

    // Code templates: the hot key replaces the word before the caret by the
    // body of the template of that name.
    TCodeTemplates CodeTemplates;
    bool ExpandTemplate();

signals:
    void OnChange();
    void OnKeyDown(QKeyEvent *event, bool *handled);
    void OnKeyPress(QChar *key);
    void OnEnter();
    void OnDragOver(QDragMoveEvent *event, bool *accept);
    void OnDragDrop(QDropEvent *event);
    void OnFilesDropped(const QStringList &paths);

protected:
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    // The marker of the line a search or a jump shows.
    static constexpr int CaretLineMarker = 1;
    void shiftSelectedLines(bool right);
    void applyParser();
    void applyColourSet();
    void printInColours(QPrinter *printer);
    void fitLineNumberMargin();
    void trackUndo(int modificationType);
    bool search(const QString &text, quint16 options, int from, int *offset);

    TSyntaxMemoParser *m_parser = nullptr;
    QsciLexer *m_lexer = nullptr;
    QMenu *m_popup = nullptr;
    bool readFile(const QString &path, QByteArray *bytes, QString *error) const;
    void showDecoded(const DecodedDocument &doc);
    // The editor's text from UTF-8 bytes, with their line ends.
    void showUtf8(QByteArrayView utf8, LineEndStyle lineEnds, bool mixedLineEnds);
    bool writeSaved(const QString &path, const QByteArray &bytes, QString *error) const;

    TextEncoding m_encoding = TextEncoding::Utf8;
    // Where the text of a file with stray bytes came from (Utf8Mixed only).
    std::shared_ptr<const MixedUtf8> m_mixed;
    LineEndStyle m_lineEnds = LineEndStyle::LF;
    bool m_mixedLineEnds = false;
    bool m_hideSelection = true;
    bool m_lineNumbers = true;
    int m_lineNumberDigits = 0;
    ThemeColours::Set m_set = ThemeColours::Set::Light;
    QString m_lastFind;
    quint16 m_lastOptions = 0;
    int m_matchStart = 0;
    int m_matchEnd = 0;
    int m_undoDepth = 0;
    QList<int> m_undoIds;
    QList<int> m_redoIds;
    int m_nextUndoId = 1;
};
