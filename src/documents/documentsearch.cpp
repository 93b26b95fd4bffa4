// Find, Search Again, the toolbar search box, replace and go to line.
#include "documents/documentmanager.h"

#include "documents/tfinddialog.h"
#include "documents/treplacedialog.h"
#include "documents/tsyntaxmemo.h"
#include "ui/tmydialog.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>

// Drives the find and replace dialogs, the toolbar search box and the go to line prompt against
// the active editor; without an active editor the commands do nothing. Find and the toolbar box
// hand editor and text to the same m_findDialog, so Search Again continues whichever search ran
// last. The replace handlers search the editor themselves and note the last hit in ReplacePos.
void DocumentManager::mFindClick()
{
    TSyntaxMemo *editor = activeEditor();
    if (!editor)
        return;
    QString text = editor->SelectedText();
    // The selection seeds the search only when it lies within one line; a selection over several
    // lines starts with an empty text.
    if (text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n')))
        text.clear();
    m_findDialog->StartFind(text, 0, editor);
    action(QStringLiteral("mSearchAgain"))->setEnabled(true);
}

void DocumentManager::mSearchAgainClick()
{
    TSyntaxMemo *editor = activeEditor();
    if (!editor)
        return;
    m_findDialog->SetEditor(editor);
    m_findDialog->SearchAgain();
}

void DocumentManager::dxFindHistoryChange(const QString &text)
{
    // While the find dialog is open, a change in the toolbar box starts no search of its own.
    if (m_findDialog->isVisible() || text.isEmpty())
        return;
    TSyntaxMemo *editor = activeEditor();
    if (!editor)
        return;
    m_findDialog->SetEditor(editor);
    m_findDialog->SearchFor(text);
    action(QStringLiteral("mSearchAgain"))->setEnabled(true);
}

void DocumentManager::mReplaceClick()
{
    if (!activeEditor())
        return;
    m_replaceDialog->show();
    m_replaceDialog->raise();
    m_replaceDialog->activateWindow();
}

void DocumentManager::ReplaceDialogFind(const QString &findText)
{
    TSyntaxMemo *editor = activeEditor();
    if (!editor)
        return;
    int offset = -1;
    if (editor->FindText(findText, TSyntaxMemo::soSearchAtOnce, &offset)) {
        ReplacePos = offset;
        editor->SetSelection(ReplacePos, ReplacePos + int(findText.size()));
        editor->setFocus();
    }
}

void DocumentManager::ReplaceDialogReplace(const QString &findText, const QString &replaceText,
                                           bool all)
{
    TSyntaxMemo *editor = activeEditor();
    if (!editor)
        return;
    if (!all) {
        // A single replace does not search: it replaces whatever is selected, normally the hit
        // ReplaceDialogFind selected before.
        editor->ReplaceSelection(replaceText);
        return;
    }
    editor->setFocus();
    int offset = -1;
    if (!editor->FindText(findText, TSyntaxMemo::soSearchAtOnce, &offset))
        return;
    ReplacePos = offset;
    // Opened only after a first hit, so that all replacements are undone in one step.
    editor->beginUndoAction();
    while (true) {
        editor->SetSelection(ReplacePos, ReplacePos + int(findText.size()));
        editor->ReplaceSelection(replaceText);
        if (!editor->FindNext(&offset))
            break;
        ReplacePos = offset;
    }
    editor->endUndoAction();
}

void DocumentManager::mGotoLineClick()
{
    TSyntaxMemo *editor = activeEditor();
    if (!editor)
        return;
    TmyDialog dialog(m_window);
    dialog.Prepare(tr("Go to Line Number"), tr("Line number"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString text = dialog.Edit->text();
    if (text.isEmpty())
        return;
    bool ok = false;
    int n = text.trimmed().toInt(&ok);
    if (!ok)
        n = 0;
    const int d = editor->DisplayLineOf(n);
    editor->setSelStart(editor->DisplayLineStart(d - 1));
    const int h = (editor->viewport()->height() / editor->LineHeight()) / 2;
    editor->ScrollToLine(d - h);
    editor->setFocus();
}
