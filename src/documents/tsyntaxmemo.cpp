/*
 * Wraps the Scintilla editor for document pages. Text offsets in its methods count UTF-16 units,
 * as QString does, while Scintilla counts UTF-8 bytes; offsetFromPosition and positionFromOffset
 * convert between the two. Colours and highlighting come from the parser and the colour set in
 * m_set, and a change to either goes through applyParser, which ends in applyColourSet. Text,
 * caret and selection changes all leave as OnChange, and keys are offered to OnKeyDown and
 * OnKeyPress before the editor handles them. Text changes also feed trackUndo, which mirrors
 * Scintilla's undo stack.
 */
#include "documents/tsyntaxmemo.h"

#include "documents/tsyntaxmemoparser.h"
#include "ui/messagebox.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <Qsci/qscilexer.h>
#include <Qsci/qsciprinter.h>

namespace {
constexpr int LineNumberMargin = 0;
constexpr int FoldMargin = 2;

QColor colourOf(quint32 rgb)
{
    return QColor::fromRgb(QRgb(0xFF000000u | rgb));
}
} // namespace

TSyntaxMemo::TSyntaxMemo(QWidget *parent)
    : QsciScintilla(parent)
{
    setUtf8(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setBraceMatching(QsciScintilla::NoBraceMatch);
    setAutoIndent(true);
    setMarginWidth(1, 0);
    setMarginLineNumbers(LineNumberMargin, true);
    markerDefine(QsciScintilla::Background, CaretLineMarker);
    // The selection is hidden while the editor has no focus, unless the find
    // dialog turns that off.
    SendScintilla(SCI_HIDESELECTION, 0L);
    // One key press may raise several of these signals, so a slot on OnChange has to bear repeated
    // calls.
    connect(this, &QsciScintilla::textChanged, this, &TSyntaxMemo::OnChange);
    connect(this, &QsciScintilla::cursorPositionChanged, this, [this] { emit OnChange(); });
    connect(this, &QsciScintilla::selectionChanged, this, &TSyntaxMemo::OnChange);
    connect(this, &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int, int type, const char *, int, int, int, int, int, int, int) {
                trackUndo(type);
            });
    connect(this, &QsciScintilla::linesChanged, this, &TSyntaxMemo::fitLineNumberMargin);
    setContextMenuPolicy(Qt::DefaultContextMenu);
    // The mask drops the alpha byte and leaves 0xRRGGBB. No parser is set yet, so applyParser
    // gives plain text in the colours of this set.
    m_set = ThemeColours::setForWindow(palette().color(QPalette::Window).rgb() & 0xFFFFFF);
    applyParser();
}

TSyntaxMemo::~TSyntaxMemo() = default;

void TSyntaxMemo::setParser1(TSyntaxMemoParser *parser)
{
    // The old parser must be cut off first, or its settingsChanged would go on restyling this
    // editor.
    if (m_parser)
        disconnect(m_parser, nullptr, this, nullptr);
    m_parser = parser;
    if (m_parser)
        connect(m_parser, &TSyntaxMemoParser::settingsChanged, this, &TSyntaxMemo::applyParser);
    applyParser();
}

void TSyntaxMemo::applyParser()
{
    if (m_parser && m_parser->masterLexer()) {
        if (!m_lexer) {
            m_lexer = m_parser->createLexer(this);
            m_parser->copyStyles(m_lexer, m_set);
            setLexer(m_lexer);
        } else {
            m_parser->copyStyles(m_lexer, m_set);
            setLexer(m_lexer); // re-applies the styles
        }
    } else {
        // The lexer is taken off the editor before it is deleted. Without a parser, or with one
        // that has no master lexer, the text is plain in the set's colours.
        setLexer(nullptr);
        delete m_lexer;
        m_lexer = nullptr;
        const ThemeColours::EditorColours c = ThemeColours::editorColours(m_set);
        setPaper(colourOf(c.paper));
        setColor(colourOf(c.text));
        if (m_parser)
            setFont(m_parser->font());
    }
    if (m_parser)
        setTabWidth(m_parser->tabWidth());
    // Comes last because the fold margin depends on m_lexer, which is settled above.
    applyColourSet();
}

void TSyntaxMemo::applyColourSet()
{
    const ThemeColours::EditorColours c = ThemeColours::editorColours(m_set);
    setMarkerBackgroundColor(colourOf(c.currentLine), CaretLineMarker);
    setCaretForegroundColor(colourOf(c.text));
    setSelectionBackgroundColor(colourOf(c.selectionPaper));
    setSelectionForegroundColor(colourOf(c.selectionText));
    setMarginsBackgroundColor(colourOf(c.marginPaper));
    setMarginsForegroundColor(colourOf(c.marginText));
    setMarginsFont(m_parser ? m_parser->font() : font());
    if (foldMarginVisible()) {
        // setFolding gives the fold markers colours of its own, so they are coloured after it.
        setFolding(QsciScintilla::BoxedTreeFoldStyle, FoldMargin);
        setFoldMarginColors(colourOf(c.foldMargin), colourOf(c.foldMargin));
        // The boxes and lines of the fold markers: the line numbers' colour
        // on the fold margin.
        for (int marker = int(SC_MARKNUM_FOLDEREND); marker <= int(SC_MARKNUM_FOLDEROPEN);
             ++marker) {
            SendScintilla(SCI_MARKERSETFORE, marker, colourOf(c.foldMargin));
            SendScintilla(SCI_MARKERSETBACK, marker, colourOf(c.marginText));
        }
    } else {
        setFolding(QsciScintilla::NoFoldStyle, FoldMargin);
    }
    // The margin font may have changed, so the stored digit count is dropped to force a new
    // measurement.
    m_lineNumberDigits = 0;
    fitLineNumberMargin();
}

bool TSyntaxMemo::foldMarginVisible() const
{
    return m_parser && m_parser->canFold() && m_lexer;
}

void TSyntaxMemo::setLineNumbersVisible(bool visible)
{
    if (visible == m_lineNumbers)
        return;
    m_lineNumbers = visible;
    m_lineNumberDigits = 0;
    fitLineNumberMargin();
}

void TSyntaxMemo::fitLineNumberMargin()
{
    if (!m_lineNumbers) {
        setMarginWidth(LineNumberMargin, 0);
        return;
    }
    // Room for the digits of the last line (at least four), plus a little.
    const int digits = qMax(4, int(QString::number(qMax(1, lines())).size()));
    if (digits == m_lineNumberDigits)
        return;
    m_lineNumberDigits = digits;
    // One digit more than needed leaves the gap: 12345 lines give a width of six nines, 200 lines
    // the minimum of four digits and so five nines.
    setMarginWidth(LineNumberMargin, QString(digits + 1, QLatin1Char('9')));
}

void TSyntaxMemo::changeEvent(QEvent *event)
{
    QsciScintilla::changeEvent(event);
    if (event->type() != QEvent::PaletteChange)
        return;
    const ThemeColours::Set set =
        ThemeColours::setForWindow(palette().color(QPalette::Window).rgb() & 0xFFFFFF);
    if (set == m_set)
        return;
    m_set = set;
    applyParser();
}

QString TSyntaxMemo::LineText(int line) const
{
    // Lines count from 1 here and from 0 in QScintilla. The line end, be it one character or two,
    // is cut off.
    QString t = text(line - 1);
    while (t.endsWith(QLatin1Char('\n')) || t.endsWith(QLatin1Char('\r')))
        t.chop(1);
    return t;
}

void TSyntaxMemo::CaretPosition(int *line, int *column) const
{
    // Both results start at 1, and the column counts a tab up to its tab stop: behind one leading
    // tab of width 4 it is 5.
    const long pos = SendScintilla(SCI_GETCURRENTPOS);
    *line = int(SendScintilla(SCI_LINEFROMPOSITION, pos)) + 1;
    *column = int(SendScintilla(SCI_GETCOLUMN, pos)) + 1;
}

int TSyntaxMemo::offsetFromPosition(int pos) const
{
    // Counts from the start of the document: in "éa" the position 2, behind the two bytes of é, is
    // offset 1.
    return int(SendScintilla(SCI_COUNTCODEUNITS, 0L, long(pos)));
}

int TSyntaxMemo::positionFromOffset(int offset) const
{
    if (offset <= 0)
        return 0;
    const long pos = SendScintilla(SCI_POSITIONRELATIVECODEUNITS, 0L, long(offset));
    // Past the end Scintilla answers 0.
    return pos == 0 ? int(SendScintilla(SCI_GETLENGTH)) : int(pos);
}

int TSyntaxMemo::textLength() const
{
    return offsetFromPosition(int(SendScintilla(SCI_GETLENGTH)));
}

QChar TSyntaxMemo::charAt(int offset) const
{
    const int from = positionFromOffset(offset);
    const int to = positionFromOffset(offset + 1);
    // At the end of the text both positions are the document's length, so nothing lies between
    // them and a null QChar is returned.
    if (offset < 0 || to <= from)
        return QChar();
    return text(from, to).at(0);
}

int TSyntaxMemo::SelStart() const
{
    return offsetFromPosition(int(SendScintilla(SCI_GETSELECTIONSTART)));
}

int TSyntaxMemo::SelLength() const
{
    const int start = int(SendScintilla(SCI_GETSELECTIONSTART));
    const int end = int(SendScintilla(SCI_GETSELECTIONEND));
    return int(SendScintilla(SCI_COUNTCODEUNITS, long(start), long(end)));
}

void TSyntaxMemo::setSelStart(int offset)
{
    const int pos = positionFromOffset(offset);
    SendScintilla(SCI_SETEMPTYSELECTION, long(pos));
}

void TSyntaxMemo::SetSelection(int start, int end)
{
    SendScintilla(SCI_SETSEL, long(positionFromOffset(start)), long(positionFromOffset(end)));
}

void TSyntaxMemo::ReplaceSelection(const QString &t)
{
    replaceSelectedText(t);
}

void TSyntaxMemo::DeleteSelection()
{
    removeSelectedText();
}

void TSyntaxMemo::SetLineColour(int line, int bgr)
{
    if (line < 1 || line > lines())
        return;
    if (bgr == -1) {
        markerDelete(line - 1, CaretLineMarker);
        return;
    }
    if (bgr == CurrentLineTint) {
        // One marker serves all tinted lines, so setting its colour also recolours lines already
        // marked.
        setMarkerBackgroundColor(colourOf(ThemeColours::editorColours(m_set).currentLine),
                                 CaretLineMarker);
        markerAdd(line - 1, CaretLineMarker);
        return;
    }
    // Red is in the low byte here: 0xFF8000 gives red 0, green 128 and blue 255.
    setMarkerBackgroundColor(QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF),
                             CaretLineMarker);
    markerAdd(line - 1, CaretLineMarker);
}

void TSyntaxMemo::setHideSelection(bool hide)
{
    m_hideSelection = hide;
    // Scintilla draws the selection of an unfocused view in its "inactive"
    // colour; hiding means drawing it in the text's own background.
    if (hide && !hasFocus())
        SendScintilla(SCI_HIDESELECTION, 1L);
    else
        SendScintilla(SCI_HIDESELECTION, 0L);
}

int TSyntaxMemo::DisplayLineOf(int line) const
{
    if (line <= 1)
        return 1;
    return int(SendScintilla(SCI_VISIBLEFROMDOCLINE, long(line - 1))) + 1;
}

int TSyntaxMemo::DisplayLineStart(int displayLine) const
{
    const long docLine = SendScintilla(SCI_DOCLINEFROMVISIBLE, long(qMax(0, displayLine)));
    const long first = SendScintilla(SCI_VISIBLEFROMDOCLINE, docLine);
    long pos = SendScintilla(SCI_POSITIONFROMLINE, docLine);
    const long end = SendScintilla(SCI_GETLINEENDPOSITION, docLine);
    // Wrapped lines: step to the start of the wanted sub-line.
    for (long sub = first; sub < displayLine && pos < end;) {
        const long next = SendScintilla(SCI_POSITIONAFTER, pos);
        if (next >= end)
            break;
        pos = next;
        const long y0 = SendScintilla(SCI_POINTYFROMPOSITION, 0L, pos);
        const long yPrev =
            SendScintilla(SCI_POINTYFROMPOSITION, 0L, SendScintilla(SCI_POSITIONBEFORE, pos));
        if (y0 != yPrev)
            ++sub;
    }
    return offsetFromPosition(int(pos < 0 ? 0 : pos));
}

void TSyntaxMemo::ScrollToLine(int top)
{
    SendScintilla(SCI_SETFIRSTVISIBLELINE, long(qMax(0, top - 1)));
}

int TSyntaxMemo::LineHeight() const
{
    return qMax(1, int(SendScintilla(SCI_TEXTHEIGHT, 0L)));
}

void TSyntaxMemo::clearUndoHistory()
{
    SendScintilla(SCI_EMPTYUNDOBUFFER);
    // The lists restart empty but m_nextUndoId runs on, so an id from before the clearing does not
    // come back.
    m_undoDepth = 0;
    m_undoIds.clear();
    m_redoIds.clear();
}

// Mirrors Scintilla's undo stack as ids: a new user action gets a fresh id and drops the redo ids,
// undo moves the top id to the redo list, and redo moves it back. With 1, 2, 3 on the stack, one
// undo and a new edit give 1, 2, 4: the same depth but another top.
void TSyntaxMemo::trackUndo(int type)
{
    // The signal also reports changes such as styling and markers, which are not undo steps.
    if (!(type & (SC_MOD_INSERTTEXT | SC_MOD_DELETETEXT)))
        return;
    if (type & SC_PERFORMED_USER) {
        // Typing that Scintilla merges into the running action comes without SC_STARTACTION and
        // adds no id.
        if (type & SC_STARTACTION || m_undoIds.isEmpty()) {
            m_undoIds.append(m_nextUndoId++);
            m_redoIds.clear();
        }
    } else if (type & SC_PERFORMED_UNDO) {
        // An action of several steps reports each of them; its id moves once, on the last step.
        if ((!(type & SC_MULTISTEPUNDOREDO) || (type & SC_LASTSTEPINUNDOREDO)) &&
            !m_undoIds.isEmpty())
            m_redoIds.append(m_undoIds.takeLast());
    } else if (type & SC_PERFORMED_REDO) {
        if ((!(type & SC_MULTISTEPUNDOREDO) || (type & SC_LASTSTEPINUNDOREDO)) &&
            !m_redoIds.isEmpty())
            m_undoIds.append(m_redoIds.takeLast());
    }
    m_undoDepth = int(m_undoIds.size());
}

void TSyntaxMemo::IndentBlock()
{
    shiftSelectedLines(true);
}

void TSyntaxMemo::UnindentBlock()
{
    shiftSelectedLines(false);
}

void TSyntaxMemo::shiftSelectedLines(bool right)
{
    int lineFrom, indexFrom, lineTo, indexTo;
    getSelection(&lineFrom, &indexFrom, &lineTo, &indexTo);
    if (lineFrom < 0)
        return;
    // A selection that ends at the start of a line leaves that line alone.
    if (indexTo == 0 && lineTo > lineFrom)
        --lineTo;
    // Grouped so that one undo takes back the whole shift.
    beginUndoAction();
    for (int l = lineFrom; l <= lineTo; ++l) {
        if (right)
            indent(l);
        else
            unindent(l);
    }
    endUndoAction();
}

bool TSyntaxMemo::ExpandTemplate()
{
    const int caret = offsetFromPosition(int(SendScintilla(SCI_GETCURRENTPOS)));
    const QString all = DocumentText();
    // Walks back over letters, digits and underscores: in "x = for" with the caret at 7, start
    // stops at 4 and the word is "for".
    int start = caret;
    while (start > 0 &&
           (all.at(start - 1).isLetterOrNumber() || all.at(start - 1) == QLatin1Char('_')))
        --start;
    const QString word = all.mid(start, caret - start);
    const CodeTemplate *t = word.isEmpty() ? nullptr : CodeTemplates.find(word);
    if (!t)
        return false;
    QString body = t->Body;
    const QString eol = eolMode() == EolWindows ? QStringLiteral("\r\n")
                        : eolMode() == EolMac   ? QStringLiteral("\r")
                                                : QStringLiteral("\n");
    body.replace(QLatin1String("\r\n"), eol);
    beginUndoAction();
    // The word is selected so that the body takes its place; thanks to the group, one undo brings
    // the word back.
    SetSelection(start, caret);
    ReplaceSelection(body);
    endUndoAction();
    return true;
}

void TSyntaxMemo::Print(QPrinter *printer)
{
    // Paper is white: a dark editor prints in the light set's colours.
    const ThemeColours::Set shown = m_set;
    if (shown != ThemeColours::Set::Light) {
        m_set = ThemeColours::Set::Light;
        applyParser();
    }
    printInColours(printer);
    if (shown != m_set) {
        m_set = shown;
        applyParser();
    }
}

void TSyntaxMemo::printInColours(QPrinter *printer)
{
    if (auto *p = dynamic_cast<QsciPrinter *>(printer)) {
        p->printRange(this);
        return;
    }
    // printRange belongs to QsciPrinter, so any other printer is replaced by one that takes over
    // its output file name.
    QsciPrinter fallback;
    fallback.setOutputFileName(printer->outputFileName());
    fallback.printRange(this);
}

// Offers the key in a fixed order: OnKeyDown may claim it, then the template hot key is tested,
// then OnKeyPress may cancel a single character by setting it to null, and what is left goes to
// QScintilla. The hot key is consumed even when no template fits.
void TSyntaxMemo::keyPressEvent(QKeyEvent *event)
{
    bool handled = false;
    emit OnKeyDown(event, &handled);
    if (handled) {
        event->accept();
        return;
    }
    const QKeySequence hot(CodeTemplates.HotKey);
    if (!hot.isEmpty() && QKeySequence(event->keyCombination()) == hot) {
        ExpandTemplate();
        event->accept();
        return;
    }
    const QString t = event->text();
    if (t.size() == 1) {
        QChar key = t.at(0);
        emit OnKeyPress(&key);
        if (key.isNull()) {
            event->accept();
            return;
        }
    }
    QsciScintilla::keyPressEvent(event);
}

void TSyntaxMemo::focusInEvent(QFocusEvent *event)
{
    QsciScintilla::focusInEvent(event);
    SendScintilla(SCI_HIDESELECTION, 0L);
    emit OnEnter();
}

void TSyntaxMemo::focusOutEvent(QFocusEvent *event)
{
    QsciScintilla::focusOutEvent(event);
    if (m_hideSelection)
        SendScintilla(SCI_HIDESELECTION, 1L);
}

void TSyntaxMemo::contextMenuEvent(QContextMenuEvent *event)
{
    // Without a popup menu of the page, QScintilla's own handling takes over.
    if (m_popup) {
        m_popup->popup(event->globalPos());
        event->accept();
        return;
    }
    QsciScintilla::contextMenuEvent(event);
}
