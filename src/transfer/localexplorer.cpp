#include "transfer/localexplorer.h"

#include "remote/texthelpers.h"
#include "transfer/localexplorerviews.h"
#include "transfer/localfileops.h"
#include "ui/messagebox.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QSplitter>
#include <QTimer>
#include <QTreeView>
#include <QUrl>
#include <QVBoxLayout>

TLocalExplorer::TLocalExplorer(QWidget *parent)
    : QWidget(parent)
{
    m_dirModel = new QFileSystemModel(this);
    m_dirModel->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    m_dirModel->setRootPath(QDir::rootPath());
    m_fileModel = new LocalFileModel(this);
    connect(m_fileModel, &LocalFileModel::renameRefused, this,
            [this](const QString &why) { MessageBox::error(this, why); });
    m_fileModel->setFilter(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Drives);
    m_fileModel->setReadOnly(false); // captions are renamed in place

    PTSplitter = new QSplitter(Qt::Horizontal, this);
    PTSplitter->setObjectName(QStringLiteral("PTSplitter"));
    PTSplitter->setChildrenCollapsible(false);

    auto *dirTree = new LocalExplorerView(PTSplitter);
    dirTree->setDragHandler([this](QTreeView *view, QEvent *event) { handleDrag(view, event); });
    DirTree = dirTree;
    DirTree->setObjectName(QStringLiteral("DirTree"));
    DirTree->setAccessibleName(tr("Local folders"));
    DirTree->setModel(m_dirModel);
    DirTree->setRootIndex(m_dirModel->index(QDir::rootPath()));
    DirTree->setHeaderHidden(true);
    for (int column = 1; column < m_dirModel->columnCount(); ++column)
        DirTree->hideColumn(column);
    DirTree->setFrameShape(QFrame::NoFrame);
    DirTree->setDragEnabled(true);
    DirTree->setContextMenuPolicy(Qt::CustomContextMenu);
    DirTree->viewport()->setAcceptDrops(true);

    auto *fileList = new LocalExplorerView(PTSplitter);
    fileList->setDragHandler([this](QTreeView *view, QEvent *event) { handleDrag(view, event); });
    LocalExplorer = fileList;
    LocalExplorer->setObjectName(QStringLiteral("LocalExplorer"));
    LocalExplorer->setAccessibleName(tr("Local files"));
    LocalExplorer->setModel(m_fileModel);
    LocalExplorer->setRootIsDecorated(false);
    LocalExplorer->setItemsExpandable(false);
    LocalExplorer->setSortingEnabled(true);
    LocalExplorer->sortByColumn(0, Qt::AscendingOrder);
    LocalExplorer->setSelectionMode(QAbstractItemView::ExtendedSelection);
    LocalExplorer->setEditTriggers(QAbstractItemView::EditKeyPressed |
                                   QAbstractItemView::SelectedClicked);
    LocalExplorer->setDragEnabled(true);
    LocalExplorer->setContextMenuPolicy(Qt::CustomContextMenu);
    LocalExplorer->viewport()->setAcceptDrops(true);
    LocalExplorer->header()->setStretchLastSection(false);
    LocalExplorer->header()->setSectionResizeMode(0, QHeaderView::Stretch);

    PTSplitter->addWidget(DirTree);
    PTSplitter->addWidget(LocalExplorer);
    PTSplitter->setStretchFactor(1, 1);
    setSplitterPosition(199);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(PTSplitter);
    setTabOrder(DirTree, LocalExplorer);

    connect(DirTree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) {
                if (current.isValid())
                    setCurrentFolder(m_dirModel->filePath(current));
            });
    connect(LocalExplorer, &QTreeView::activated, this, &TLocalExplorer::openItem);
    connect(m_fileModel, &QAbstractItemModel::rowsInserted, this,
            &TLocalExplorer::LocalExplorerInsert);
    connect(LocalExplorer, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { showMenu(LocalExplorer, pos); });
    connect(DirTree, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { showMenu(DirTree, pos); });
    DirTree->installEventFilter(this);
    LocalExplorer->installEventFilter(this);
    createMenus();

    setShowHidden(false);
    setCurrentFolder(QDir::homePath());
}

QString TLocalExplorer::currentFolder() const
{
    return m_fileModel->rootPath();
}

// Ignores an empty path, one that is not a folder and the folder already shown, so folderChanged
// is emitted for real changes only.
void TLocalExplorer::setCurrentFolder(const QString &path)
{
    const QString clean = QDir::cleanPath(path);
    if (clean.isEmpty() || !QFileInfo(clean).isDir() || clean == currentFolder())
        return;
    // The model's root must change before the tree's current line does. The tree's signal calls
    // this method again, and only the new root makes that call return at once instead of emitting
    // folderChanged twice.
    LocalExplorer->setRootIndex(m_fileModel->setRootPath(clean));
    const QModelIndex treeIndex = m_dirModel->index(clean);
    if (treeIndex.isValid() && DirTree->currentIndex() != treeIndex) {
        DirTree->setCurrentIndex(treeIndex);
        DirTree->scrollTo(treeIndex);
    }
    Q_EMIT folderChanged(clean);
}

// setFilter replaces the whole filter, so the fixed flags are repeated here and must stay the same
// as those in the constructor. Both models change together, as showHidden() asks only the file
// model.
void TLocalExplorer::setShowHidden(bool show)
{
    const QDir::Filters hidden = show ? QDir::Hidden : QDir::Filters();
    m_dirModel->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives | hidden);
    m_fileModel->setFilter(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Drives | hidden);
}

bool TLocalExplorer::showHidden() const
{
    return m_fileModel->filter().testFlag(QDir::Hidden);
}

void TLocalExplorer::refresh()
{
    // Re-applying the root makes the model look at the folder again.
    const QString folder = currentFolder();
    // The model ignores a root path equal to the one it has, so it is emptied first. The list
    // needs its root index again afterwards. Going round setCurrentFolder means that folderChanged
    // is not emitted.
    m_fileModel->setRootPath(QString());
    LocalExplorer->setRootIndex(m_fileModel->setRootPath(folder));
}

int TLocalExplorer::options() const
{
    return showHidden() ? 1 : 0;
}

// Only the lowest bit counts: 5 shows hidden files just as 1 does, and options() then gives back
// 1.
void TLocalExplorer::setOptions(int options)
{
    setShowHidden(options & 1);
}

int TLocalExplorer::splitterPosition() const
{
    const QList<int> sizes = PTSplitter->sizes();
    return sizes.isEmpty() ? 0 : sizes.first();
}

void TLocalExplorer::setSplitterPosition(int position)
{
    // The file list gets at least 400 pixels in this sum, which matters before the window has its
    // real size. With position 199 and a narrow splitter the total is 599 and the sizes are 199
    // and 400; with a width of 1000 they are 199 and 801.
    const int total = qMax(PTSplitter->width(), position + 400);
    PTSplitter->setSizes({position, total - position});
}

void TLocalExplorer::openItem(const QModelIndex &index)
{
    const QString path = m_fileModel->filePath(index);
    if (m_fileModel->isDir(index)) {
        setCurrentFolder(path);
        return;
    }
    // The desktop's registered program opens the file.
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

QStringList TLocalExplorer::selectedPaths() const
{
    QStringList paths;
    // Asking for column 0 gives one index for each selected line rather than one for each cell.
    const QModelIndexList rows = LocalExplorer->selectionModel()->selectedRows(0);
    for (const QModelIndex &index : rows)
        paths.append(m_fileModel->filePath(index));
    return paths;
}

// Any verb other than "paste" and "cut" is taken as a copy. A cut moves nothing yet: the files
// stay in place until pasteFiles finds the marker.
void TLocalExplorer::invokeVerb(const QString &verb)
{
    if (verb == QLatin1String("paste")) {
        pasteFiles();
        return;
    }
    const QStringList paths = selectedPaths();
    if (paths.isEmpty())
        return;
    const bool cut = verb == QLatin1String("cut");
    QList<QUrl> urls;
    QByteArray gnome = cut ? QByteArrayLiteral("cut") : QByteArrayLiteral("copy");
    for (const QString &path : paths) {
        const QUrl url = QUrl::fromLocalFile(path);
        urls.append(url);
        gnome += '\n' + url.toEncoded();
    }
    auto *data = new QMimeData;
    data->setUrls(urls);
    data->setData(QStringLiteral("x-special/gnome-copied-files"), gnome);
    data->setData(QStringLiteral("application/x-kde-cutselection"),
                  cut ? QByteArrayLiteral("1") : QByteArrayLiteral("0"));
    // The clipboard takes ownership of data.
    QApplication::clipboard()->setMimeData(data);
}

void TLocalExplorer::setHooks(LocalExplorerHooks hooks)
{
    m_hooks = std::move(hooks);
}

// At the root cdUp() fails and the folder stays as it is.
void TLocalExplorer::goUp()
{
    QDir dir(currentFolder());
    if (dir.cdUp())
        setCurrentFolder(dir.absolutePath());
}

// The New submenu and the Paste and Refresh actions are single objects shared by all three menus,
// so a change to one of them, such as disabling Paste, shows in each.
void TLocalExplorer::createMenus()
{
    // slot may be a member function or a lambda; both are connected with this object as context
    // and end with it.
    auto make = [this](const QString &name, const QString &text, auto slot) {
        auto *action = new QAction(text, this);
        action->setObjectName(name);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    popNewFolder =
        make(QStringLiteral("popNewFolder"), tr("&Folder"), &TLocalExplorer::popNewFolderClick);
    popNewTextfile = make(QStringLiteral("popNewTextfile"), tr("&Text file"),
                          &TLocalExplorer::popNewTextfileClick);
    popFilePaste =
        make(QStringLiteral("popFilePaste"), tr("&Paste"), &TLocalExplorer::popFilePasteClick);
    popLocalRefresh = make(QStringLiteral("popLocalRefresh"), tr("Refresh"),
                           &TLocalExplorer::popLocalRefreshClick);
    // The lists handle F5 themselves; the menu shows the key.
    popLocalRefresh->setShortcut(QKeySequence(Qt::Key_F5));
    popLocalRefresh->setShortcutContext(Qt::WidgetShortcut);

    auto *popNew = new QMenu(tr("&New"), this);
    popNew->setObjectName(QStringLiteral("popNew"));
    popNew->menuAction()->setObjectName(QStringLiteral("popNewItem"));
    popNew->addAction(popNewFolder);
    popNew->addSeparator();
    popNew->addAction(popNewTextfile);

    LocalPopup = new QMenu(this);
    LocalPopup->setObjectName(QStringLiteral("LocalPopup"));
    LocalPopup->setAccessibleName(tr("Local folder menu"));
    LocalPopup->addMenu(popNew);
    LocalPopup->addSeparator();
    LocalPopup->addAction(popFilePaste);
    LocalPopup->addSeparator();
    LocalPopup->addAction(popLocalRefresh);

    LocalItemPopup = new QMenu(this);
    LocalItemPopup->setObjectName(QStringLiteral("LocalItemPopup"));
    LocalItemPopup->setAccessibleName(tr("Local item menu"));
    LocalItemPopup->addAction(make(QStringLiteral("popLocalOpen"), tr("&Open"), [this] {
        const QModelIndex index = LocalExplorer->currentIndex();
        if (index.isValid())
            openItem(index);
    }));
    LocalItemPopup->addSeparator();
    LocalItemPopup->addAction(make(QStringLiteral("popLocalCut"), tr("Cu&t"),
                                   [this] { invokeVerb(QStringLiteral("cut")); }));
    LocalItemPopup->addAction(make(QStringLiteral("popLocalCopy"), tr("&Copy"),
                                   [this] { invokeVerb(QStringLiteral("copy")); }));
    LocalItemPopup->addAction(popFilePaste);
    LocalItemPopup->addSeparator();
    QAction *remove =
        make(QStringLiteral("popLocalDelete"), tr("&Delete"), &TLocalExplorer::deleteSelected);
    remove->setShortcut(QKeySequence(Qt::Key_Delete));
    remove->setShortcutContext(Qt::WidgetShortcut);
    LocalItemPopup->addAction(remove);
    QAction *rename = make(QStringLiteral("popLocalRename"), tr("&Rename"), [this] {
        const QModelIndex index = LocalExplorer->currentIndex();
        // The current cell may lie in another column, such as the size, but the name to edit is in
        // column 0.
        if (index.isValid())
            LocalExplorer->edit(index.siblingAtColumn(0));
    });
    // The list's EditKeyPressed trigger already starts editing on this key, so the action has it
    // for display, limited to its own widget.
    rename->setShortcut(QKeySequence(Qt::Key_F2));
    rename->setShortcutContext(Qt::WidgetShortcut);
    LocalItemPopup->addAction(rename);
    LocalItemPopup->addSeparator();
    LocalItemPopup->addMenu(popNew);
    LocalItemPopup->addAction(popLocalRefresh);

    DirTreePopup = new QMenu(this);
    DirTreePopup->setObjectName(QStringLiteral("DirTreePopup"));
    DirTreePopup->setAccessibleName(tr("Folder tree menu"));
    DirTreePopup->addMenu(popNew);
    DirTreePopup->addSeparator();
    DirTreePopup->addAction(popFilePaste);
    DirTreePopup->addSeparator();
    DirTreePopup->addAction(popLocalRefresh);
}

void TLocalExplorer::showMenu(QTreeView *view, const QPoint &pos)
{
    // The position arrives in viewport coordinates, so the lookup and the mapping to the screen
    // both use the viewport and not the view, whose origin differs by the header.
    const QModelIndex index = view->indexAt(pos);
    const QPoint global = view->viewport()->mapToGlobal(pos);
    popFilePaste->setEnabled(QApplication::clipboard()->mimeData() &&
                             QApplication::clipboard()->mimeData()->hasUrls());
    if (view == DirTree) {
        // The menu acts on the folder it was opened on.
        if (index.isValid())
            DirTree->setCurrentIndex(index);
        DirTreePopup->popup(global);
        return;
    }
    if (!index.isValid()) {
        LocalExplorer->clearSelection();
        LocalPopup->popup(global);
        return;
    }
    // A right click on a selected line keeps the whole selection, so Cut or Delete act on all of
    // it. On an unselected line it first selects that line alone.
    if (!LocalExplorer->selectionModel()->isRowSelected(index.row(), index.parent()))
        LocalExplorer->setCurrentIndex(index);
    LocalItemPopup->popup(global);
}

void TLocalExplorer::popNewFolderClick()
{
    const LocalFileOps::Made made = LocalFileOps::NewFolder(currentFolder(), tr("New Folder"));
    if (!made.ok()) {
        MessageBox::error(this, made.error);
        return;
    }
    renameWhenListed(made.path);
}

void TLocalExplorer::popNewTextfileClick()
{
    const LocalFileOps::Made made =
        LocalFileOps::NewTextFile(currentFolder(), tr("New Textfile.txt"));
    NewTextFilePath = made.path;
    if (!made.ok()) {
        MessageBox::error(this, made.error);
        return;
    }
    renameWhenListed(made.path);
}

void TLocalExplorer::renameWhenListed(const QString &path)
{
    m_renamePending = path;
    const QModelIndex index = m_fileModel->index(path);
    if (index.isValid() && LocalExplorer->rootIndex() == index.parent()) {
        m_renamePending.clear();
        startRenaming(path);
    }
}

void TLocalExplorer::LocalExplorerInsert(const QModelIndex &parent, int first, int last)
{
    if (m_renamePending.isEmpty())
        return;
    for (int row = first; row <= last; ++row) {
        const QString path = m_fileModel->filePath(m_fileModel->index(row, 0, parent));
        if (path == m_renamePending) {
            m_renamePending.clear();
            // Once the model has settled the row.
            QTimer::singleShot(0, this, [this, path] { startRenaming(path); });
            return;
        }
    }
}

// Does nothing when the model does not know the path, for instance because the file has gone in
// the meantime. The line is made current and visible before its editor opens.
void TLocalExplorer::startRenaming(const QString &path)
{
    const QModelIndex index = m_fileModel->index(path);
    if (!index.isValid())
        return;
    LocalExplorer->setCurrentIndex(index);
    LocalExplorer->scrollTo(index);
    LocalExplorer->setFocus();
    LocalExplorer->edit(index);
}

void TLocalExplorer::popFilePasteClick()
{
    pasteFiles();
}

void TLocalExplorer::popLocalRefreshClick()
{
    refresh();
}

void TLocalExplorer::deleteSelected()
{
    const QStringList paths = selectedPaths();
    if (paths.isEmpty())
        return;
    const QString question =
        paths.size() == 1
            ? tr("Move \"%1\" to the trash ?").arg(QFileInfo(paths.first()).fileName())
            : tr("Move the %1 selected items to the trash ?").arg(paths.size());
    if (MessageBox::question(this, question, QMessageBox::Yes | QMessageBox::No) !=
        QMessageBox::Yes)
        return;
    const LocalFileOps::Outcome trashed = LocalFileOps::MoveToTrash(paths);
    if (!trashed.ok())
        MessageBox::error(this, tr("These items could not be moved to the trash:") +
                                    QLatin1Char('\n') + trashed.errors.join(QLatin1Char('\n')));
}

void TLocalExplorer::pasteFiles()
{
    const QMimeData *data = QApplication::clipboard()->mimeData();
    if (!data || !data->hasUrls())
        return;
    // Either marker is enough to make this a move; without one the files are copied.
    bool cut = data->data(QStringLiteral("application/x-kde-cutselection")).startsWith('1');
    const QByteArray gnome = data->data(QStringLiteral("x-special/gnome-copied-files"));
    if (gnome.startsWith("cut"))
        cut = true;
    QStringList paths;
    for (const QUrl &url : data->urls()) {
        // Addresses that are not local files are passed over, and if nothing else is left the
        // paste does nothing.
        if (url.isLocalFile())
            paths << url.toLocalFile();
    }
    if (paths.isEmpty())
        return;
    const QStringList failed = copyInto(paths, currentFolder(), cut);
    if (cut) {
        // A cut stays on the clipboard until its move has happened.
        if (failed.isEmpty()) {
            QApplication::clipboard()->clear();
        } else {
            // Only what failed goes back on the clipboard, still as a cut. If "b" out of "a", "b"
            // and "c" could not be moved, the next paste tries "b" alone and does not look for the
            // two that have left. After a copy the clipboard is not touched, so it can be pasted
            // again.
            QList<QUrl> urls;
            QByteArray list = QByteArrayLiteral("cut");
            for (const QString &path : failed) {
                urls << QUrl::fromLocalFile(path);
                list += '\n' + urls.last().toEncoded();
            }
            auto *mime = new QMimeData;
            mime->setUrls(urls);
            mime->setData(QStringLiteral("x-special/gnome-copied-files"), list);
            mime->setData(QStringLiteral("application/x-kde-cutselection"), "1");
            QApplication::clipboard()->setMimeData(mime);
        }
    }
}

QStringList TLocalExplorer::copyInto(const QStringList &paths, const QString &folder, bool move)
{
    const LocalFileOps::Outcome done = LocalFileOps::CopyInto(paths, folder, move);
    if (!done.refusal.isEmpty())
        MessageBox::error(this, done.refusal);
    else if (!done.errors.isEmpty())
        MessageBox::error(this, (move ? tr("Some items could not be moved:")
                                      : tr("Some items could not be copied:")) +
                                    QLatin1Char('\n') + done.errors.join(QLatin1Char('\n')));
    return done.failed;
}
