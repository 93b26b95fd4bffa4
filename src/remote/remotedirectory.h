#pragma once

#include "session/remoteentry.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QAction;
class QComboBox;
class QDragMoveEvent;
class QDropEvent;
class QMimeData;
class QMenu;
class QPoint;
class QWidget;
struct RemoteDragData;
class RemoteListModel;
class RemoteListView;
class RemoteSession;
struct RuntimeSettings;
struct SessionState;

// What the remote list needs of the rest of the main window. Every member
// defaults to doing nothing.
struct RemoteDirectoryHooks
{
    std::function<void(const QString &)> logStatus = [](const QString &) {}; // grey log line
    std::function<void(const QString &)> logError = [](const QString &) {};  // red log line
    std::function<void(bool)> setBusy = [](bool) {};
    std::function<void()> clearProgressPanels = [] {};
    // Run on every change of a row or of the selection (also emitted as selectionChanged()).
    std::function<void()> updateCommandState = [] {};
    // Opens a remote file as a document: remote folder, the entry (Name, RawName).
    std::function<void(const QString &, const RemoteEntry &)> openDocument =
        [](const QString &, const RemoteEntry &) {};
    std::function<void(const RemoteEntry &)> insertImageLink = [](const RemoteEntry &) {};
    // Unset: the extension, lower-cased, is one of the settings' BinaryExtensions.
    std::function<bool(const QString &)> isBinaryExtension;
    // Image links apply now: the option is on and the active page is an HTML
    // or PHP document tab.
    std::function<bool()> imageLinksEnabled = [] { return false; };
    // The Download command on the current selection.
    std::function<void()> download = [] {};
    // After a lost connection: logs in again and restores the directory;
    // false when that failed.
    std::function<bool()> reconnect = [] { return false; };
    // Drag and drop: status panel 2 while a drag is over the list, and the
    // upload of local files and folders dropped onto it (into the listed
    // folder named by its raw name, or the shown directory when empty).
    std::function<void()> saveStatusText = [] {};
    std::function<void()> restoreStatusText = [] {};
    std::function<void(const QString &)> setStatusText = [](const QString &) {};
    std::function<void(const QStringList &, const QByteArray &)> uploadDropped =
        [](const QStringList &, const QByteArray &) {};
};

// The remote directory pane: the directory history, the list of the current
// remote directory, its menus and the commands that work on it.
class RemoteDirectory : public QObject
{
    Q_OBJECT
public:
    RemoteDirectory(RemoteSession *session, SessionState *state, RuntimeSettings *settings,
                    QWidget *window, RemoteDirectoryHooks hooks = {}, QObject *parent = nullptr);
    ~RemoteDirectory() override;

    // Widgets the main window places in the remote pane.
    QWidget *panelHistory = nullptr;
    QComboBox *History = nullptr;
    RemoteListView *ListView = nullptr;
    // FT&P menu items (start disabled; the menu's opening enables them).
    QAction *mDeleteFile = nullptr;
    QAction *mFTPMove = nullptr;
    QAction *mRename = nullptr;
    QAction *mPopChangeDir = nullptr;
    QAction *mPopCreateDir = nullptr;
    QAction *mProperties = nullptr;
    QAction *mFTPRefresh = nullptr;
    // Context menus: for an entry, and for the empty area.
    QMenu *FTPPopup = nullptr;
    QMenu *FTPPopup2 = nullptr;

    RemoteListModel *model() const { return m_model; }

    void ReadRemoteDirectory(int focusIndex = -1);
    void ChangeRemoteDirectory(const QString &path);
    void ChangeToParentDirectory();
    void SyncDirectoryHistory(const QString &dir);
    void ResetDirectoryHistory(const QString &dir);
    void Clear(); // empty list and history (disconnect)
    // Why the last listing failed, for the status bar; empty when it was read.
    QString listingFailure() const { return m_listingFailure; }
    // At the window's first activation: the Name column becomes the sort
    // column (until then none is set, which sorts like Name).
    void InitSortColumn();

    QString SelectedRemoteName() const;
    QList<RemoteEntry> selectedEntries() const; // in list order
    int selectedCount() const;
    qint64 selectedRawSizeSum() const;

    // Empties the folder Name of the current directory, depth first. False
    // when the server's position is no longer known to be the holding folder.
    bool DeleteRemoteFolder(const QByteArray &rawName);

public Q_SLOTS:
    void ListViewDblClick();
    void ListViewColumnClick(int column);
    void mFTPRefreshClick();
    void mRenameClick();
    void mSelectAllClick();
    void mDeleteFileClick();
    void mFTPMoveClick();
    void mPopCreateDirClick();
    void mPopChangeDirClick();
    void mPropertiesClick();
    void HistoryChange();

    // Drops onto the list: a move into a listed folder, or an upload.
    void ListViewDragOver(QDragMoveEvent *event, bool *accept);
    void ListViewDragDrop(QDropEvent *event);

Q_SIGNALS:
    void selectionChanged();

private:
    void createWidgets();
    void createActions();
    void historyRequested();
    void ListViewChange();
    void ListViewMouseDown(const QPoint &pos);
    void ListViewEdited(int row, const QString &newName);
    void sendRename(const QByteArray &oldRawName, const QString &newName);
    void changeRemoteDirectoryRaw(const QByteArray &path);
    // Where the session landed becomes the current folder; a failure is left
    // to the log, which shows the server's answer.
    void enterFolder(const QByteArray &path);
    bool isBinaryExtension(const QString &ext) const;
    // Logs in again, once, when the server dropped the session; false when
    // the command that needs the server cannot go on.
    bool resumeSession();
    bool checkTypedText(const QString &text, bool allowSlash);
    int firstSelectedRow() const; // -1 when none is selected
    // RawSize of the rows added up, each read as a number (0 when it is none).
    static qint64 rawSizeSum(const QList<RemoteEntry> &rows);
    void resizeColumns();
    void setUpDragAndDrop();
    QString serverName() const;
    // The listed folder row under a point of the list's viewport; -1 when none.
    int folderRowAt(const QPoint &pos) const;
    static QStringList localPaths(const QMimeData *mime);
    void moveDropped(const QList<QByteArray> &rawNames, int targetRow);
    // A drop's work, once the drag is over; folder is the raw name of the
    // folder row dropped onto (empty: the list itself).
    void remoteEntriesDropped(const RemoteDragData &payload, const QByteArray &folder);
    void localPathsDropped(const QStringList &paths, const QByteArray &folder);
    int droppedOnRow(const QByteArray &folder) const;

    RemoteSession *m_session;
    SessionState *m_state;
    RuntimeSettings *m_settings;
    QPointer<QWidget> m_window;
    RemoteDirectoryHooks m_hooks;
    RemoteListModel *m_model;
    bool m_showLinks = false; // a delete walks the folders: links are listed as links
    bool m_historyChangeQueued = false;
    quint64 m_refreshGeneration = 0; // a newer refresh fills the list instead of an older one
    QString m_listingFailure;        // why the last listing failed; empty after a good one
    // The folder the list showed last: a new one gets its first entry as the
    // current row.
    QString m_listedDir;
};
