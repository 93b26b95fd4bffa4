// The document's encoding: reopening it in another one, and what the status
// bar shows of it.
#include "documents/documentmanager.h"

#include "documents/tmytab.h"
#include "documents/tsyntaxmemo.h"
#include "ui/messagebox.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

namespace {

// Gives the object name of the menu action for a choice. Utf8 leaves the switch by break and gets
// the final return, so there is a value on every path.
QString actionName(EncodingChoice choice)
{
    switch (choice) {
    case EncodingChoice::Windows1252:
        return QStringLiteral("mEncodingWindows1252");
    case EncodingChoice::Latin1:
        return QStringLiteral("mEncodingLatin1");
    case EncodingChoice::Latin9:
        return QStringLiteral("mEncodingLatin9");
    case EncodingChoice::Utf16:
        return QStringLiteral("mEncodingUtf16");
    case EncodingChoice::Utf8:
        break;
    }
    return QStringLiteral("mEncodingUtf8");
}

// A text document whose file can be read again.
bool reopenable(const TMyTab *tab)
{
    return tab && !tab->IsPicture && tab->Editor && tab->HasFile;
}

} // namespace

// Builds the menu with one checkable action per choice and records each pair in m_encodingActions.
// The closing refresh walks that list and uses m_encodingMenu, so it has to come after both are
// filled.
void DocumentManager::createEncodingMenu()
{
    m_encodingMenu = new QMenu(tr("Reopen with &Encoding"), m_window);
    m_encodingMenu->setObjectName(QStringLiteral("mReopenEncoding"));
    m_encodingMenu->setAccessibleName(tr("Reopen with Encoding"));
    auto *group = new QActionGroup(this);
    group->setExclusive(true);
    for (const EncodingChoice choice : DocumentCodec::choices()) {
        const QString name = DocumentCodec::choiceName(choice);
        QAction *a = m_encodingMenu->addAction(name);
        a->setObjectName(actionName(choice));
        a->setCheckable(true);
        a->setToolTip(tr("Reopen the document as %1").arg(name));
        a->setStatusTip(a->toolTip());
        group->addAction(a);
        // Connected to triggered, which setChecked does not emit. With toggled, moving the check
        // mark in refreshEncodingState would itself reopen the document.
        connect(a, &QAction::triggered, this, [this, choice] { ReopenWithEncoding(choice); });
        m_encodingActions.append({choice, a});
        m_actions << a;
    }
    connect(m_encodingMenu, &QMenu::aboutToShow, this, &DocumentManager::refreshEncodingState);
    refreshEncodingState();
}

// Searches the pairs stored by createEncodingMenu; null when the choice has no action.
QAction *DocumentManager::encodingAction(EncodingChoice choice) const
{
    for (const auto &[c, a] : m_encodingActions) {
        if (c == choice)
            return a;
    }
    return nullptr;
}

// Joins the encoding's name and the line ends with " | ", the second half reading for example "CR
// LF, mixed". Empty for a picture or when no editor is active.
QString DocumentManager::formatText() const
{
    const TMyTab *tab = activeTab();
    if (!tab || tab->IsPicture || !tab->Editor)
        return QString();
    const TSyntaxMemo *editor = tab->Editor;
    return DocumentCodec::encodingName(editor->encoding()) + QStringLiteral(" | ") +
           DocumentCodec::lineEndName(editor->lineEnds(), editor->mixedLineEnds());
}

void DocumentManager::refreshEncodingState()
{
    const TMyTab *tab = activeTab();
    const bool enabled = reopenable(tab);
    m_encodingMenu->setEnabled(enabled);
    m_encodingMenu->menuAction()->setEnabled(enabled);
    // The Utf8 fallback never shows as a check mark: without an editor, reopenable is false and
    // the loop below clears every mark.
    const EncodingChoice current = (tab && tab->Editor)
                                       ? DocumentCodec::choiceOf(tab->Editor->encoding())
                                       : EncodingChoice::Utf8;
    for (const auto &[choice, a] : m_encodingActions) {
        a->setEnabled(enabled);
        // The comparison is between choices, not encodings, so a file with a BOM or with stray
        // bytes marks the UTF-8 entry.
        a->setChecked(enabled && choice == current);
    }
    m_hooks.showDocumentFormat(formatText());
}

// Asks before changes are lost, then leaves the reading to the tab. Clicking an entry has already
// moved the check mark in the exclusive group, so each early return calls refreshEncodingState to
// put it back on the encoding in use.
void DocumentManager::ReopenWithEncoding(EncodingChoice choice)
{
    TMyTab *tab = activeTab();
    if (!reopenable(tab)) {
        refreshEncodingState();
        return;
    }
    if (tab->IsModified()) {
        const auto answer =
            MessageBox::show(m_window, QMessageBox::Question, MessageBox::applicationTitle(),
                             tr("%1 has been modified.\nReopen it as %2 and lose the changes?")
                                 .arg(tab->FileName, DocumentCodec::choiceName(choice)),
                             QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        // Anything but an explicit Yes keeps the edited text; No is also the default button.
        if (answer != QMessageBox::Yes) {
            refreshEncodingState();
            return;
        }
    }
    tab->ReopenWithEncoding(choice);
    updateCommandState();
}
