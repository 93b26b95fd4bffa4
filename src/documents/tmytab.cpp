/*
 * Runs one document page: it loads a file into a text editor or a picture viewer, keeps the tab's
 * text, hint and icon in step, and notices unsaved edits and newer files on disk. The editor's
 * signals arrive in EditorChange, which updates the star in the caption, the caret display and the
 * tinted line. HighlighterKind has to be settled before the first load of a text, because
 * CreateEditor picks the parser from it.
 */
#include "documents/tmytab.h"

#include "documents/documentenvironment.h"
#include "documents/documenthelpers.h"
#include "documents/timagezoom.h"
#include "documents/tsyntaxmemo.h"
#include "documents/tsyntaxmemoparser.h"
#include "ui/afterdrop.h"
#include "ui/messagebox.h"

#include <QKeyEvent>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

TMyTab::TMyTab(DocumentEnvironment *environment, QTabWidget *pages)
    : QWidget(nullptr)
    , m_env(environment)
    , m_pages(pages)
{
    setObjectName(QStringLiteral("TMyTab"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

TMyTab::~TMyTab() = default;

void TMyTab::SetFileName(const QString &name)
{
    FileName = name;
    m_caption = name;
    setAccessibleName(name);
    refreshTab();
}

void TMyTab::SetCaption(const QString &caption)
{
    m_caption = caption;
    setAccessibleName(caption);
    refreshTab();
}

void TMyTab::MarkModified(bool modified)
{
    const QString before = m_caption;
    if (modified) {
        if (!m_caption.endsWith(QLatin1Char('*')))
            m_caption += QLatin1Char('*');
    } else if (m_caption.endsWith(QLatin1Char('*'))) {
        m_caption.chop(1);
    }
    // EditorChange calls this for mere caret moves too, so the tab is refreshed only when the star
    // comes or goes.
    if (m_caption != before)
        refreshTab();
}

void TMyTab::refreshTab()
{
    // The index is looked up each time, as it shifts when other tabs are inserted or removed; -1
    // means the page is not in the control.
    const int index = m_pages ? m_pages->indexOf(this) : -1;
    if (index < 0)
        return;
    // A single & would make the next letter a shortcut, so "R&D.html" is passed as "R&&D.html";
    // m_caption keeps the plain name.
    m_pages->setTabText(index, QString(m_caption).replace(QLatin1Char('&'), QLatin1String("&&")));
    QString hint = FileName;
    if (ServerOutdated)
        hint += tr(" - the server does not have the latest version");
    m_pages->setTabToolTip(index, hint);
    // The outdated warning wins over the local icon; with neither, the empty icon removes the one
    // shown before.
    QIcon icon;
    if (ServerOutdated)
        icon = QIcon::fromTheme(QStringLiteral("dialog-warning"),
                                style()->standardIcon(QStyle::SP_MessageBoxWarning));
    else if (m_localIcon)
        icon = QIcon::fromTheme(QStringLiteral("text-x-generic"),
                                style()->standardIcon(QStyle::SP_FileIcon));
    m_pages->setTabIcon(index, icon);
}

void TMyTab::setLocalIcon(bool local)
{
    m_localIcon = local;
    refreshTab();
}

void TMyTab::setServerOutdated(bool outdated)
{
    ServerOutdated = outdated;
    refreshTab();
}

bool TMyTab::IsModified() const
{
    if (IsPicture)
        return false;
    if (!Editor)
        return true;
    // Scintilla's save point stands in for the saved undo position: undoing
    // back to the state of the last save makes the document unmodified.
    return Editor->Modified();
}

bool TMyTab::WriteToFile(const QString &path, QString *error)
{
    if (!Editor)
        return false;
    if (!Editor->SaveKeepingUndo(path, error))
        return false;
    // Depth and top id together name the undo state just written: after undoing one step and
    // typing something else the depth is the same again, but the top id differs.
    SavedUndoDepth = Editor->UndoDepth();
    SavedUndoTop = Editor->UndoTopId();
    return true;
}

// The header only forward-declares TSyntaxMemo and so repeats the value; this stops the build if
// the two drift apart.
static_assert(TMyTab::CaretLineColour == TSyntaxMemo::CurrentLineTint);

void TMyTab::ChooseHighlighter()
{
    // The options' HTML and PHP lists come first; other extensions name a
    // language of their own.
    if (const auto kind = TSyntaxMemoParser::kindForFileName(FileName);
        kind != TSyntaxMemoParser::PlainText)
        HighlighterKind = kind;
    // Later matches overwrite earlier ones: an extension in both lists ends as Php. Without a
    // match HighlighterKind keeps the value it had.
    if (ExtensionInList(FileName, m_env->htmlExtensions()))
        HighlighterKind = TSyntaxMemoParser::Html;
    if (ExtensionInList(FileName, m_env->phpExtensions()))
        HighlighterKind = TSyntaxMemoParser::Php;
}

void TMyTab::CreateEditor()
{
    Editor = new TSyntaxMemo(this);
    Editor->setObjectName(QStringLiteral("Editor"));
    Editor->setAccessibleName(tr("Document text"));
    layout()->addWidget(Editor);
    Editor->setPopupMenu(m_env->pagePopup());
    connect(Editor, &TSyntaxMemo::OnDragOver, this,
            [this](QDragMoveEvent *e, bool *accept) { m_env->documentDragOver(e, accept); });
    connect(Editor, &TSyntaxMemo::OnDragDrop, this,
            [this](QDropEvent *e) { m_env->documentDragDrop(e); });
    // Opened once the drag is over: an open may ask or report.
    connect(Editor, &TSyntaxMemo::OnFilesDropped, this, [this](const QStringList &paths) {
        AfterDrop::later(this, [this, paths] { m_env->editorFilesDropped(paths); });
    });
    connect(Editor, &TSyntaxMemo::OnChange, this, &TMyTab::EditorChange);
    connect(Editor, &TSyntaxMemo::OnKeyDown, this, &TMyTab::EditorKeyDown);
    connect(Editor, &TSyntaxMemo::OnKeyPress, this, &TMyTab::EditorKeyPress);
    connect(Editor, &TSyntaxMemo::OnEnter, this, [this] { m_env->updateCommandState(); });
    Editor->setLineNumbersVisible(m_env->lineNumbersVisible());
    Editor->setParser1(m_env->parserFor(HighlighterKind));
    Editor->CodeTemplates = m_env->codeTemplates();
    // The first line is tinted at once and CaretLine set to match, so that EditorChange later
    // clears the right line.
    Editor->SetLineColour(1, CaretLineColour);
    CaretLine = 1;
}

bool TMyTab::LoadDocument()
{
    const QString path = localPath();
    QString error;
    if (IsPictureExtension(ExtensionOf(FileName))) {
        IsPicture = true;
        if (!PictureViewer) {
            PictureViewer = new TImageZoom(this);
            layout()->addWidget(PictureViewer);
            PictureViewer->setPopupMenu(m_env->pagePopup());
            connect(PictureViewer, &TImageZoom::OnMouseDown, this, &TMyTab::ViewerMouseDown);
            connect(PictureViewer, &TImageZoom::OnMouseMove, this, &TMyTab::ViewerMouseMove);
        }
        if (!PictureViewer->LoadFromFile(path, &error)) {
            MessageBox::error(window(), error);
            return false;
        }
        // CheckReload compares against this time, so it is renewed after each successful load.
        FileTime = PackedFileTime(path);
        PictureViewer->setFocus();
        return true;
    }
    IsPicture = false;
    if (!Editor)
        CreateEditor();
    // A file no longer in the chosen encoding is read as its bytes say.
    bool loaded = ChosenEncoding && Editor->LoadFromFileAs(path, *ChosenEncoding, &error);
    // loaded is also false when no encoding was chosen; the reset then changes nothing and the
    // plain load does the work.
    if (!loaded) {
        ChosenEncoding.reset();
        loaded = Editor->LoadFromFile(path, &error);
    }
    if (!loaded) {
        MessageBox::error(window(), error);
        return false;
    }
    FileTime = PackedFileTime(path);
    Editor->setFocus();
    CaretLine = 0; // loading cleared the caret-line colour: paint it again
    EditorChange();
    return true;
}

void TMyTab::CheckReload()
{
    if (LocalFolder.isEmpty() || !HasFile || IsRemote)
        return;
    const qint32 now = PackedFileTime(localPath());
    if (now <= FileTime)
        return;
    const auto answer = MessageBox::show(
        window(), QMessageBox::Question, MessageBox::applicationTitle(),
        tr("%1 has been modified.\nDo you want to reload this file?").arg(FileName),
        QMessageBox::Yes | QMessageBox::No);
    if (answer == QMessageBox::Yes && LoadDocument())
        MarkModified(false);
}

bool TMyTab::ReopenWithEncoding(EncodingChoice choice)
{
    if (IsPicture || !Editor)
        return false;
    int line = 0, column = 0;
    Editor->CaretPosition(&line, &column);
    QString error;
    if (!Editor->LoadFromFileAs(localPath(), choice, &error)) {
        MessageBox::error(window(), error);
        return false;
    }
    // Set only after success, so a refused encoding does not affect later reloads.
    ChosenEncoding = choice;
    FileTime = PackedFileTime(localPath());
    Editor->setCursorPosition(qMax(0, qMin(line, Editor->LineCount()) - 1), 0);
    CaretLine = 0; // loading cleared the caret-line colour: paint it again
    EditorChange();
    MarkModified(false);
    return true;
}

// Detaches the parser first, so its settingsChanged no longer reaches the editor, then takes the
// page off the control. removeTab does not delete the widget; deleteLater does so once control is
// back in the event loop, so a handler of the page itself may call this.
void TMyTab::Release()
{
    if (Editor)
        Editor->setParser1(nullptr);
    if (m_pages) {
        const int index = m_pages->indexOf(this);
        if (index >= 0)
            m_pages->removeTab(index);
    }
    deleteLater();
}

void TMyTab::EditorChange()
{
    if (!Editor)
        return;
    Server.journalDue = true;
    MarkModified(IsModified());
    int line = 0, column = 0;
    Editor->CaretPosition(&line, &column);
    m_env->showCaretText(CaretText(line, column));
    if (line != CaretLine) {
        Editor->SetLineColour(CaretLine, -1);
        if (line <= Editor->LineCount())
            Editor->SetLineColour(line, CaretLineColour);
        CaretLine = line;
    }
    m_env->updateCommandEnabling();
}

void TMyTab::EditorKeyDown(QKeyEvent *event, bool *handled)
{
    const Qt::KeyboardModifiers mods =
        event->modifiers() &
        (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (event->key() == Qt::Key_B && mods == Qt::ControlModifier) {
        matchBracket(Editor);
        *handled = true;
        return;
    }
    // Without a selection Tab goes on to the editor as usual. With one, Shift+Tab may arrive as
    // Key_Backtab or as Key_Tab with Shift, so both forms are tested.
    if (Editor->SelLength() > 0) {
        if (event->key() == Qt::Key_Tab && mods == Qt::NoModifier) {
            Editor->IndentBlock();
            *handled = true;
        } else if (event->key() == Qt::Key_Backtab ||
                   (event->key() == Qt::Key_Tab && mods == Qt::ShiftModifier)) {
            Editor->UnindentBlock();
            *handled = true;
        }
    }
}

void TMyTab::EditorKeyPress(QChar *key)
{
    // A null key makes TSyntaxMemo::keyPressEvent swallow the character, so the tab does not reach
    // the selected text.
    if (*key == QLatin1Char('\t') && Editor->SelLength() > 0)
        *key = QChar();
}

// Scans for the partner of the bracket at the caret, counting nested pairs in depth. In "f(a(b)c)"
// with the caret at 1, the inner pair takes depth to 1 and back to 0, the ')' at 7 ends the
// search, and SetSelection(1, 8) covers both brackets. Returns false without a bracket at the
// caret or without a partner.
bool TMyTab::matchBracket(TSyntaxMemo *editor)
{
    if (!editor)
        return false;
    const QString all = editor->DocumentText();
    const int caret = editor->offsetFromPosition(
        int(editor->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS)));
    if (caret < 0 || caret >= all.size())
        return false;
    auto opens = [](QChar ch) { return ch == QLatin1Char('(') || ch == QLatin1Char('{'); };
    auto closes = [](QChar ch) { return ch == QLatin1Char(')') || ch == QLatin1Char('}'); };
    const QChar c = all.at(caret);
    if (opens(c)) {
        int depth = 0;
        for (int i = caret + 1; i < all.size(); ++i) {
            if (opens(all.at(i))) {
                ++depth;
            } else if (closes(all.at(i))) {
                if (depth == 0) {
                    editor->SetSelection(caret, i + 1);
                    return true;
                }
                --depth;
            }
        }
        return false;
    }
    if (closes(c)) {
        editor->setSelStart(caret + 1);
        int depth = 0;
        for (int i = caret - 1; i >= 0; --i) {
            if (closes(all.at(i))) {
                ++depth;
            } else if (opens(all.at(i))) {
                if (depth == 0) {
                    // The anchor goes behind the closing bracket and the caret before the opening
                    // one, so pressing Ctrl+B again selects forwards.
                    editor->SetSelection(caret + 1, i);
                    return true;
                }
                --depth;
            }
        }
    }
    return false;
}

void TMyTab::ViewerMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    if (button != Qt::LeftButton || !PictureViewer)
        return;
    // A plain click adds 50: 100 becomes 150. With Ctrl it takes off 50 above 50 and 10 above 10,
    // so 100 goes to 50, then 40, and so on down to 10, where it stays.
    int zoom = PictureViewer->Zoom();
    if (!(modifiers & Qt::ControlModifier))
        zoom += 50;
    else if (zoom > 50)
        zoom -= 50;
    else if (zoom > 10)
        zoom -= 10;
    PictureViewer->setZoom(zoom);
    m_env->updateCommandState();
}

void TMyTab::ViewerMouseMove(Qt::KeyboardModifiers modifiers)
{
    if (!PictureViewer)
        return;
    // The cursor shows what a click would do with the current state of Ctrl.
    PictureViewer->viewport()->setCursor((modifiers & Qt::ControlModifier) ? m_env->zoomOutCursor()
                                                                           : m_env->zoomInCursor());
}
