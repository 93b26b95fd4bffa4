/*
 * Reads the state of session, remote list and documents through the callbacks in m_context and
 * pushes it into the status bar, the window title and the enabled flags of the commands. Nothing
 * is cached between calls, so a change shows only after one of the update methods runs again.
 * UpdateCommandState() is the full refresh; mFTPClick() and mFileClick() set the entries of their
 * menus, some of which the full refresh leaves alone.
 */
#include "app/commandstate.h"

#include "app/mainactions.h"
#include "app/panetoggles.h"
#include "app/statusbar.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMimeData>

CommandState::CommandState(QMainWindow *window, MainActions *actions, TStatusBar *status,
                           PaneToggles *panes, QObject *parent)
    : QObject(parent)
    , m_window(window)
    , m_actions(actions)
    , m_status(status)
    , m_panes(panes)
{
}

void CommandState::UpdateCommandState()
{
    UpdateStatusBar();
    UpdateCommandEnabling();
    m_panes->syncChecks();
}

// Rebuilds the panels from nothing. Panel 0 shows the connection, panel 2 the selection or the
// document's location, panel 1 the caret, and panels 4 and 5 a picture's size and zoom.
void CommandState::UpdateStatusBar()
{
    // Painting stays off until the end, so that panels cleared and refilled below are not seen
    // empty. An early return added in between would leave the bar frozen.
    m_status->setUpdatesEnabled(false);
    // A dropped session is shown at once, not at the next command.
    if (m_context.connected() && m_context.sessionDropped())
        m_status->setPanelTextGrowing(0, tr("Connection lost"));
    else if (m_context.connected())
        m_status->setPanelTextGrowing(0, tr("Connected"));
    else
        m_status->setPanelText(0, QString());
    // Each branch below fills only some panels; without this, a picture's zoom would stay on show
    // beside a text document. Panel 3 is not touched here.
    for (int panel : {1, 2, 4, 5})
        m_status->setPanelText(panel, QString());

    if (m_context.remoteListFocused() && m_context.busyState() == 0) {
        m_status->setPanelText(2, tr("%1 object(s) selected (%2)")
                                      .arg(m_context.remoteSelectedCount())
                                      .arg(m_context.remoteSelectionSizeText()));
    } else if (m_context.hasDocument()) {
        m_status->setPanelText(2, m_context.documentLocation());
        if (!m_context.documentIsPicture()) {
            m_window->setWindowTitle(
                QStringLiteral("%1 - %2").arg(m_title, m_context.documentFileName()));
            const QString caret = m_context.caretText();
            if (!caret.isEmpty())
                m_status->setPanelTextGrowing(1, caret);
        } else {
            m_status->setPanelText(4, m_context.pictureSizeText());
            m_status->setPanelText(5, m_context.pictureZoomText());
        }
    } else {
        m_window->setWindowTitle(m_title);
    }
    // An empty list must not pass for an empty folder: the reason stays in
    // view until a listing is read again.
    if (m_context.connected() && !m_context.listingFailure().isEmpty())
        m_status->setPanelText(2, m_context.listingFailure());
    m_status->setUpdatesEnabled(true);
}

bool CommandState::clipboardHasText()
{
    const QMimeData *data = QApplication::clipboard()->mimeData();
    return data && data->hasText();
}

// A focused line edit decides alone: if nothing is selected in it, the answer is false even when
// the editor has a selection.
bool CommandState::textSelected() const
{
    if (auto *edit = qobject_cast<QLineEdit *>(QApplication::focusWidget()))
        return edit->hasSelectedText();
    return m_context.editorHasSelection();
}

void CommandState::enable(const char *name, bool on)
{
    if (m_actions->isStandIn(QString::fromLatin1(name)))
        on = false; // its room has not built it yet
    if (QAction *action = m_actions->action(QString::fromLatin1(name)))
        action->setEnabled(on);
}

void CommandState::UpdateCommandEnabling()
{
    const bool document = m_context.hasDocument();
    const bool connected = m_context.connected();
    const bool selection = textSelected();
    const bool explorer = m_context.explorerActive();

    enable("mDownload", m_context.remoteSelectedCount() > 0);
    enable("mUpload", connected);
    enable("mPrint", document);
    enable("mSave", document);
    enable("mUndo", document && m_context.canUndo());
    enable("mRedo", document && m_context.canRedo());
    enable("mFind", document);
    if (QAction *box = m_actions->action(QStringLiteral("FindHistory")))
        box->setEnabled(document);
    enable("mSearchAgain", document && m_context.canSearchAgain());
    enable("mReplace", document);
    // The clipboard matters only with a document open; without one the command stays enabled.
    enable("mPaste", document ? clipboardHasText() : true);
    enable("mGotoLine", document);
    enable("mSelectAll", document);
    enable("mCopy", selection || explorer);
    enable("mCut", selection || explorer);
    enable("mDelete", selection);
    enable("mDisconnect", connected);
    enable("mPopEditOptions", document);
}

void CommandState::mFTPClick()
{
    const bool connected = m_context.connected();
    const bool rows = m_context.remoteSelectedCount() > 0;
    enable("mDisconnect", connected);
    enable("mPopChangeDir", connected);
    enable("mPopCreateDir", connected);
    // Needs an idle session as well as a connection, so a running request turns it off.
    enable("mSynchronise", connected && m_context.busyState() == 0);
    // These are submenus, not actions, and the lookup gives null until MainActions::build() has
    // registered them.
    if (QMenu *menu = m_actions->menu(QStringLiteral("TransferMode")))
        menu->setEnabled(connected);
    if (QMenu *menu = m_actions->menu(QStringLiteral("SystemType")))
        menu->setEnabled(connected);
    enable("mRename", rows);
    enable("mFTPMove", rows);
    enable("mDeleteFile", rows);
    enable("mProperties", rows);
}

void CommandState::mFileClick()
{
    const bool document = m_context.hasDocument();
    enable("mDownload", m_context.remoteSelectedCount() > 0);
    enable("mUpload", m_context.connected());
    enable("mClose", document);
    enable("mPrint", document);
    enable("mSave", document);
    enable("mSaveAs", document);
    // One page leaves it off, two turn it on.
    enable("mCloseAll", m_context.pageCount() > 1);
}
