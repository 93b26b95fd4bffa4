#pragma once

#include <QStringList>
#include <QWidget>

#include <functional>

class QAction;
class QFileSystemModel;
class QMenu;
class QMimeData;
class QModelIndex;
class QSplitter;
class QTreeView;
class LocalFileModel;
struct RemoteDragData;

// What the Explorer page asks of the rest of the window while something is
// dragged over it. Every member defaults to doing nothing.
struct LocalExplorerHooks
{
    std::function<void()> saveStatusText = [] {};
    std::function<void()> restoreStatusText = [] {};
    std::function<void(const QString &)> setStatusText = [](const QString &) {}; // panel 2
};

// The "Explorer" page: the local folder tree beside the file list of the
// folder selected in it, with the commands of its menus.
class TLocalExplorer : public QWidget
{
    Q_OBJECT
public:
    explicit TLocalExplorer(QWidget *parent = nullptr);

    void setHooks(LocalExplorerHooks hooks);

    QString currentFolder() const;
    void setCurrentFolder(const QString &path);
    void goUp();

    // Files and folders whose names start with "." count as hidden.
    void setShowHidden(bool show);
    bool showHidden() const;
    void refresh();

    // Options word kept with the window layout (bit 0: show hidden).
    int options() const;
    void setOptions(int options);

    // Clipboard verbs of the file list: "copy" and "cut" put the selected
    // files on the clipboard the way Linux file managers read them, "paste"
    // copies or moves the clipboard's files into the shown folder.
    void invokeVerb(const QString &verb);
    QStringList selectedPaths() const;

    // The popup menu's commands.
    void popNewFolderClick();
    void popNewTextfileClick();
    void popFilePasteClick();
    void popLocalRefreshClick();
    void deleteSelected();

    // Copies (or, with move, moves) each path into folder (LocalFileOps::
    // CopyInto). Returns the sources that failed, each reported in one
    // message box with its reason.
    QStringList copyInto(const QStringList &paths, const QString &folder, bool move);

    int splitterPosition() const;
    void setSplitterPosition(int position);

    // Full path of the text file just created, while its name is edited.
    QString NewTextFilePath;

    QTreeView *DirTree;
    QTreeView *LocalExplorer;
    QSplitter *PTSplitter;
    QMenu *LocalPopup;     // the file list's background
    QMenu *LocalItemPopup; // a file list item
    QMenu *DirTreePopup;   // a tree node
    QAction *popNewFolder;
    QAction *popNewTextfile;
    QAction *popFilePaste;
    QAction *popLocalRefresh;

Q_SIGNALS:
    void folderChanged(const QString &path);
    // Remote entries dropped onto a local folder: download them there.
    void remoteEntriesDropped(const RemoteDragData &payload, const QString &folder);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createMenus();
    void openItem(const QModelIndex &index);
    void pasteFiles();
    void startRenaming(const QString &path);
    void LocalExplorerInsert(const QModelIndex &parent, int first, int last);
    void handleDrag(QTreeView *view, QEvent *event);
    // Folder a drop at pos of view goes into; empty when refused there.
    QString dropFolder(QTreeView *view, const QPoint &pos, const QMimeData *mime,
                       bool *overItem) const;
    void showMenu(QTreeView *view, const QPoint &pos);
    // Starts the name's editor on a new file or folder once its row is listed.
    void renameWhenListed(const QString &path);

    QFileSystemModel *m_dirModel;
    LocalFileModel *m_fileModel;
    LocalExplorerHooks m_hooks;
    QString m_renamePending; // made, its row not listed yet
    bool m_dragInside = false;
};
