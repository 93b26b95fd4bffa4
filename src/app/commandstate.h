#pragma once

#include <QObject>
#include <QString>
#include <functional>

class MainActions;
class PaneToggles;
class QMainWindow;
class TStatusBar;

// What the enabling rules and the status bar need to know, asked of the rooms
// each time the state is refreshed.
struct CommandContext
{
    std::function<bool()> connected = [] { return false; };
    // The server ended the session; the next command logs in again.
    std::function<bool()> sessionDropped = [] { return false; };
    std::function<int()> busyState = [] { return 0; };
    // Remote list
    std::function<bool()> remoteListFocused = [] { return false; };
    std::function<int()> remoteSelectedCount = [] { return 0; };
    std::function<QString()> remoteSelectionSizeText = [] { return QString(); };
    // Why the shown directory could not be listed; empty when it was.
    std::function<QString()> listingFailure = [] { return QString(); };
    // Documents
    std::function<bool()> hasDocument = [] { return false; };
    std::function<bool()> documentIsPicture = [] { return false; };
    std::function<QString()> documentLocation = [] { return QString(); };
    std::function<QString()> documentFileName = [] { return QString(); };
    std::function<QString()> caretText = [] { return QString(); };       // "line: column  "
    std::function<QString()> pictureSizeText = [] { return QString(); }; // "640 x 480"
    std::function<QString()> pictureZoomText = [] { return QString(); }; // "100 %"

    std::function<bool()> canUndo = [] { return false; };
    std::function<bool()> canRedo = [] { return false; };
    std::function<bool()> canSearchAgain = [] { return false; };
    std::function<bool()> editorHasSelection = [] { return false; };
    std::function<bool()> explorerActive = [] { return false; };
    std::function<int()> pageCount = [] { return 1; };
};

// Keeps the status bar, the enabled commands and the View checks in step with
// the session and the documents.
class CommandState : public QObject
{
    Q_OBJECT
public:
    CommandState(QMainWindow *window, MainActions *actions, TStatusBar *status, PaneToggles *panes,
                 QObject *parent);

    CommandContext &context() { return m_context; }
    void setApplicationTitle(const QString &title) { m_title = title; }
    QString applicationTitle() const { return m_title; }

    void UpdateCommandState();
    void UpdateStatusBar();
    void UpdateCommandEnabling();
    void mFTPClick();
    void mFileClick();

    // Commands whose enabling follows the rules here; a room's own handler may
    // refine it (e.g. Abort follows the busy marker).
    static bool clipboardHasText();

private:
    void enable(const char *name, bool on);
    bool textSelected() const;

    QMainWindow *m_window;
    MainActions *m_actions;
    TStatusBar *m_status;
    PaneToggles *m_panes;
    CommandContext m_context;
    QString m_title;
};
