// Clipboard, undo, the document menu, image links, printing, the editor
// properties, drops, templates and the highlighters' settings.
#include "documents/documentmanager.h"

#include "documents/documenthelpers.h"
#include "documents/editorpropertiesdialog.h"
#include "documents/tmytab.h"
#include "documents/tsyntaxmemo.h"
#include "documents/tsyntaxmemoparser.h"
#include "remote/remotedragdata.h"
#include "session/remotesession.h"
#include "session/sessionstate.h"
#include "settings/settingsfile.h"
#include "ui/messagebox.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPixmap>
#include <QPointer>
#include <QPrintDialog>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <Qsci/qsciprinter.h>

namespace {

// The slot is looked up by name on the focused widget's meta object, so line edits, text views and
// editors are served without a cast for each class. A focused widget without such a slot hands the
// command to the fallback editor, and with no fallback nothing happens.
void sendToFocus(const char *slot, TSyntaxMemo *fallback)
{
    QWidget *focus = QApplication::focusWidget();
    const QByteArray signature = QByteArray(slot) + QByteArray("()");
    // indexOfMethod wants the full signature, "copy()", while invokeMethod below takes the bare
    // name "copy".
    if (focus && focus->metaObject()->indexOfMethod(signature.constData()) >= 0) {
        QMetaObject::invokeMethod(focus, slot);
        return;
    }
    // An editable combo box holds the focus itself while the clipboard slots belong to its line
    // edit, so the call is passed on to that.
    if (auto *combo = qobject_cast<QComboBox *>(focus); combo && combo->lineEdit()) {
        QMetaObject::invokeMethod(combo->lineEdit(), slot);
        return;
    }
    if (fallback)
        QMetaObject::invokeMethod(fallback, slot);
}

} // namespace

// The local file list comes first because it takes a verb for its files, not a text slot. Cut and
// paste below follow the same order.
void DocumentManager::mPopCopyClick()
{
    if (m_hooks.localListHasFocus())
        m_hooks.localListVerb(QStringLiteral("copy"));
    else
        sendToFocus("copy", activeEditor());
}

void DocumentManager::mPopCutClick()
{
    if (m_hooks.localListHasFocus())
        m_hooks.localListVerb(QStringLiteral("cut"));
    else
        sendToFocus("cut", activeEditor());
}

void DocumentManager::mPopPasteClick()
{
    if (m_hooks.localListHasFocus())
        m_hooks.localListVerb(QStringLiteral("paste"));
    else
        sendToFocus("paste", activeEditor());
}

// Unlike the clipboard commands this has no fallback: with the focus outside an editor or a line
// edit, nothing is deleted, so the active document cannot lose text while the user is elsewhere.
void DocumentManager::mDeleteClick()
{
    QWidget *focus = QApplication::focusWidget();
    // QLineEdit::del() without a selection would remove the character right of the cursor, hence
    // the test for selected text.
    if (auto *editor = qobject_cast<TSyntaxMemo *>(focus))
        editor->DeleteSelection();
    else if (auto *edit = qobject_cast<QLineEdit *>(focus); edit && edit->hasSelectedText())
        edit->del();
}

// Undo, redo and select all go to the active editor wherever the focus is.
void DocumentManager::mUndoClick()
{
    if (TSyntaxMemo *e = activeEditor())
        e->Undo();
}

void DocumentManager::mRedoClick()
{
    if (TSyntaxMemo *e = activeEditor())
        e->Redo();
}

void DocumentManager::mSelectAllClick()
{
    if (TSyntaxMemo *e = activeEditor()) {
        // The focus moves along with the selection, so that a following copy, cut or delete, which
        // look at the focus, reach this text.
        e->setFocus();
        e->SelectAll();
    }
}

void DocumentManager::PagePopupPopup()
{
    TMyTab *tab = activeTab();
    // False for pictures and for tabs without an editor; the selection tests below rely on it
    // before they touch tab->Editor.
    const bool editor = tab && !tab->IsPicture && tab->Editor;
    auto set = [this](const char *name, bool on) {
        // Actions are found by object name; a name the menu does not have is passed over silently.
        if (QAction *a = m_pagePopup->findChild<QAction *>(QLatin1String(name)))
            a->setEnabled(on);
    };
    const QMimeData *clip = QApplication::clipboard()->mimeData();
    set("mPopPaste", editor && clip && clip->hasText());
    set("mPopCut", editor && tab->Editor->SelLength() > 0);
    set("mPopCopy", editor && tab->Editor->SelLength() > 0);
    set("mPopSave", editor);
    set("mPopEditOptionsItem", editor);
    set("mPopClose", true);
}

void DocumentManager::PageControlContextPopup(const QPoint &pos)
{
    QTabBar *bar = m_pages->tabBar();
    const int index = bar->tabAt(pos); // counts hidden tabs too
    if (index < 0)
        return;
    // The clicked tab becomes the current one before the menu opens, because the menu's commands
    // work on the active tab.
    m_pages->setCurrentIndex(index);
    if (qobject_cast<TMyTab *>(m_pages->widget(index)))
        m_pagePopup->popup(bar->mapToGlobal(pos));
}

// Links are offered only when the option is on, the active document is HTML or PHP, and the
// extension, compared in lower case, is on the list of image types.
bool DocumentManager::ShouldInsertImageLink(const QString &name) const
{
    TMyTab *tab = activeTab();
    if (!anyDocument() || !tab || !m_hooks.imageLinksEnabled())
        return false;
    if (tab->HighlighterKind != TSyntaxMemoParser::Html &&
        tab->HighlighterKind != TSyntaxMemoParser::Php)
        return false;
    return m_hooks.imageExtensions().contains(ExtensionOf(name).toLower());
}

void DocumentManager::InsertImageLink(const QString &name, const QByteArray &remoteName)
{
    // The download waits for the server while the user goes on working.
    QPointer<TSyntaxMemo> editor = activeEditor();
    if (!editor || !m_session)
        return;
    // The name becomes part of a local path below, so one that does not pass stops here, before
    // anything is fetched.
    if (!IsSafeLocalName(name)) {
        m_hooks.logError(
            tr("> Not inserted: the name \"%1\" cannot be used for a local file").arg(name));
        return;
    }
    // A name already in the server's bytes is used as it is; otherwise the shown name is
    // converted.
    const QByteArray hostName = remoteName.isEmpty() ? toRemote(name) : remoteName;
    int width = 0, height = 0;
    const QString ext = ExtensionOf(name);
    if (ext == QLatin1String(".gif") || ext == QLatin1String(".jpg")) {
        // Measured in a folder of its own: a file of the same name in the
        // temporary folder may be another tab's copy.
        QTemporaryDir scratch(TempDir + QStringLiteral("harbelune-XXXXXX"));
        // An invalid scratch folder gives an empty path, which skips the download and ends in the
        // same message as a failed one. The folder goes with its contents when this branch is
        // left.
        const QString local = scratch.isValid() ? scratch.filePath(name) : QString();
        const bool fetched = !local.isEmpty() && download(local, hostName, true);
        // The tab may have been closed during the download; the QPointer is null then.
        if (!editor)
            return;
        QSize size;
        QString why = tr("The download failed.");
        if (fetched) {
            QImageReader reader(local, ext == QLatin1String(".gif") ? "gif" : "jpeg");
            // size() usually needs just the header. Where the format gives no size that way, the
            // whole picture is read and measured.
            size = reader.size().isValid() ? reader.size() : reader.read().size();
            why = reader.errorString();
        }
        // A picture that cannot be measured ends the command: no tag is written.
        if (!size.isValid() || size.isEmpty()) {
            MessageBox::error(m_window, tr("Cannot load picture \"%1\". %2").arg(name, why));
            return;
        }
        width = size.width();
        height = size.height();
    } else {
        // Not measured; the download stays, beside no other tab's copy.
        const QString folder = folderOfItsOwn(TempDir, name);
        // The result of the download is not looked at: the tag is inserted, without a size, either
        // way.
        if (!folder.isEmpty())
            download(folder + name, hostName, true);
        if (!editor)
            return;
    }
    // Multiplied in 64 bits, as two large sides could overflow an int: 65536 x 65536 is 2^32. A
    // product of 0 means not measured and leaves width and height out.
    const QString tag = (qint64(width) * height != 0)
                            ? QStringLiteral("<img src=\"%1\" width=\"%2\" height=\"%3\">")
                                  .arg(name)
                                  .arg(width)
                                  .arg(height)
                            : QStringLiteral("<img src=\"%1\">").arg(name);
    // The start is noted before the replacement, which moves the cursor, so that it can be put
    // back in front of the new tag.
    const int start = editor->SelStart();
    editor->ReplaceSelection(tag);
    editor->setSelStart(start);
}

void DocumentManager::mPrintClick()
{
    TSyntaxMemo *editor = activeEditor();
    if (!editor)
        return;
    QsciPrinter printer;
    QPrintDialog dialog(&printer, m_window);
    if (dialog.exec() == QDialog::Accepted)
        editor->Print(&printer);
}

void DocumentManager::mPopEditOptionsClick()
{
    TSyntaxMemo *editor = activeEditor();
    if (!editor)
        return;
    editor->VisiblePropEdPages =
        EditorPropertiesDialog::OptionsPage | EditorPropertiesDialog::HighlightingPage;
    // The manager's templates are lent to the editor for the dialog and read back afterwards;
    // without the last step changes made there would stay with this one editor.
    editor->CodeTemplates = CodeTemplates;
    editor->ShowPropertiesDialog();
    CodeTemplates = editor->CodeTemplates;
}

// --- drops -------------------------------------------------------------------

void DocumentManager::documentDragOver(QDragMoveEvent *event, bool *accept)
{
    // Only drags of remote entries; the editor handles text and files itself.
    *accept = RemoteDragData::carriedBy(event->mimeData()) && m_hooks.remoteSelectionCount() > 0 &&
              m_hooks.remoteFirstSelectedIsFile();
}

void DocumentManager::documentDragDrop(QDropEvent *event)
{
    // The same conditions as in documentDragOver, tested again because the selection can change
    // between hovering and dropping. Change both together.
    if (RemoteDragData::carriedBy(event->mimeData()) && m_hooks.remoteSelectionCount() > 0 &&
        m_hooks.remoteFirstSelectedIsFile())
        m_hooks.openRemoteSelection();
}

void DocumentManager::editorFilesDropped(const QStringList &paths)
{
    for (const QString &path : paths)
        OpenLocalFile(path);
}

bool DocumentManager::eventFilter(QObject *watched, QEvent *event)
{
    // Only the tab bar's drag events are handled; everything else falls through to the base class,
    // which lets the event go on.
    if (m_pages && watched == m_pages->tabBar()) {
        switch (event->type()) {
        case QEvent::DragEnter:
        // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both types.
        case QEvent::DragMove: {
            auto *e = static_cast<QDragMoveEvent *>(event);
            if (!RemoteDragData::carriedBy(e->mimeData()))
                break; // files from elsewhere go to the window
            bool accept = false;
            documentDragOver(e, &accept);
            if (accept)
                e->acceptProposedAction();
            else
                e->ignore();
            // Consumed even when refused: the tab bar must not see the event again and answer it
            // differently.
            return true;
        }
        case QEvent::Drop:
            if (!RemoteDragData::carriedBy(static_cast<QDropEvent *>(event)->mimeData()))
                break;
            documentDragDrop(static_cast<QDropEvent *>(event));
            return true;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

// --- cursors, templates, settings ---------------------------------------------

QCursor DocumentManager::zoomInCursor() const
{
    // Built at the first call and then shared, as a pixmap cannot be made before the application
    // object exists. The hot spot is at 12, 12.
    static const QCursor cursor(QPixmap(QStringLiteral(":/cursors/CURSOR_1")), 12, 12);
    return cursor;
}

QCursor DocumentManager::zoomOutCursor() const
{
    static const QCursor cursor(QPixmap(QStringLiteral(":/cursors/CURSOR_2")), 12, 12);
    return cursor;
}

// Reading and writing ask for their paths separately, so a save need not go to the file the
// templates were loaded from.
bool DocumentManager::LoadTemplates()
{
    return CodeTemplates.LoadFromFile(TCodeTemplates::readPath());
}

bool DocumentManager::SaveTemplates() const
{
    return CodeTemplates.SaveToFile(TCodeTemplates::writePath());
}

void DocumentManager::LoadEditorSettings()
{
    // One settings object serves all parsers and lives until the loop is done.
    auto settings = OpenSettingsFile();
    for (TSyntaxMemoParser *p : allParsers())
        p->LoadFromSettings(*settings);
}

void DocumentManager::SaveEditorSettings() const
{
    auto settings = OpenSettingsFile();
    for (TSyntaxMemoParser *p : allParsers())
        p->SaveToSettings(*settings);
}
