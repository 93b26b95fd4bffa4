#include "transfer/localexplorer.h"

#include "remote/remotedragdata.h"
#include "remote/texthelpers.h"
#include "transfer/localexplorerviews.h"
#include "transfer/localfileops.h"
#include "ui/afterdrop.h"
#include "ui/messagebox.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QDragMoveEvent>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QTreeView>
#include <QUrl>

// The Explorer's side of drag and drop: what a drag over the tree or the list
// would do (the status hint) and what a drop there does.

LocalFileModel::LocalFileModel(QObject *parent)
    : QFileSystemModel(parent)
{
    // Unique to this model in this process: another window's or another
    // process's drag never counts as this list's own.
    m_tag = QByteArray::number(QCoreApplication::applicationPid()) + ':' +
            QByteArray::number(quintptr(this), 16);
}

QString LocalFileModel::tagType()
{
    return QStringLiteral("application/x-harbelune-local-files");
}

QMimeData *LocalFileModel::mimeData(const QModelIndexList &indexes) const
{
    QMimeData *mime = QFileSystemModel::mimeData(indexes);
    mime->setData(tagType(), m_tag);
    return mime;
}

bool LocalFileModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || index.column() != 0)
        return QFileSystemModel::setData(index, value, role);
    const QString path = filePath(index);
    const QString newName = value.toString();
    const QString refusal = LocalFileOps::RenameRefusal(path, newName);
    if (!refusal.isEmpty()) {
        Q_EMIT renameRefused(refusal);
        return false;
    }
    if (QFileSystemModel::setData(index, value, role))
        return true;
    Q_EMIT renameRefused(tr("\"%1\" could not be renamed.").arg(path));
    return false;
}

bool LocalFileModel::isOwnDrag(const QMimeData *mime) const
{
    return mime && mime->hasUrls() && mime->data(tagType()) == m_tag;
}

LocalExplorerView::LocalExplorerView(QWidget *parent)
    : QTreeView(parent)
{
    // The page draws no drop marks: the model's idea of a drop target is
    // not the page's.
    setDropIndicatorShown(false);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &LocalExplorerView::dragScrolled);
}

void LocalExplorerView::dragEnterEvent(QDragEnterEvent *event)
{
    QTreeView::dragEnterEvent(event);
    m_dragHandler(this, event);
    // The base view keeps scrolling on its timer only while dragging. A drag
    // refused here gets no leave event, so the base view's own state from
    // the enter must not stay: it would start a drag at the next mouse move.
    setState(event->isAccepted() ? DraggingState : NoState);
    m_dragMime = event->isAccepted() ? event->mimeData() : nullptr;
    trackDrag(event);
}

void LocalExplorerView::dragMoveEvent(QDragMoveEvent *event)
{
    QTreeView::dragMoveEvent(event); // auto-scroll near the edges
    m_dragHandler(this, event);
    trackDrag(event);
}

void LocalExplorerView::trackDrag(const QDropEvent *event)
{
    m_dragPos = event->position().toPoint();
    m_dragActions = event->possibleActions();
}

void LocalExplorerView::dragScrolled()
{
    // The hint follows the item that scrolling brought under the pointer.
    if (!m_dragMime || state() != DraggingState)
        return;
    QDragMoveEvent again(m_dragPos, m_dragActions, m_dragMime, QGuiApplication::mouseButtons(),
                         QGuiApplication::keyboardModifiers());
    m_dragHandler(this, &again);
}

void LocalExplorerView::setModel(QAbstractItemModel *model)
{
    QTreeView::setModel(model);
    if (!model)
        return;
    // Folders change while a drag is over them (files appear and go): the
    // base view leaves its dragging state on a removed row and stops
    // scrolling.
    for (auto change : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(model, change, this, &LocalExplorerView::resumeDrag, Qt::QueuedConnection);
    connect(model, &QAbstractItemModel::layoutChanged, this, &LocalExplorerView::resumeDrag,
            Qt::QueuedConnection);
}

void LocalExplorerView::resumeDrag()
{
    if (!m_dragMime || state() == DraggingState)
        return;
    setState(DraggingState);
    QDragMoveEvent again(m_dragPos, m_dragActions, m_dragMime, QGuiApplication::mouseButtons(),
                         QGuiApplication::keyboardModifiers());
    QTreeView::dragMoveEvent(&again); // where the pointer is now, and scrolling again
    m_dragHandler(this, &again);
}

void LocalExplorerView::dragLeaveEvent(QDragLeaveEvent *event)
{
    QTreeView::dragLeaveEvent(event);
    m_dragMime = nullptr;
    m_dragHandler(this, event);
}

void LocalExplorerView::dropEvent(QDropEvent *event)
{
    // Not the base's drop: the model would copy or move files on its own.
    stopAutoScroll();
    setState(NoState);
    m_dragMime = nullptr;
    viewport()->update();
    m_dragHandler(this, event);
}

QString TLocalExplorer::dropFolder(QTreeView *view, const QPoint &pos, const QMimeData *mime,
                                   bool *overItem) const
{
    *overItem = false;
    const QModelIndex index = view->indexAt(pos);
    const bool remote = RemoteDragData::carriedBy(mime);
    QString folder;
    if (view == DirTree) {
        if (!index.isValid())
            return QString();
        folder = m_dirModel->filePath(index);
        *overItem = true;
    } else if (index.isValid() && m_fileModel->isDir(index)) {
        folder = m_fileModel->filePath(index);
        *overItem = true;
    } else if (remote) {
        folder = currentFolder();
    } else {
        return QString(); // a file onto a file moves nothing
    }
    if (remote)
        return folder;
    // Local items: never a folder into itself or below itself.
    for (const QUrl &url : mime->urls()) {
        const QString path = QDir::cleanPath(url.toLocalFile());
        if (folder == path || folder.startsWith(path + QLatin1Char('/')))
            return QString();
    }
    return folder;
}

void TLocalExplorer::handleDrag(QTreeView *view, QEvent *event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto *e = static_cast<QDragMoveEvent *>(event);
        const bool remote = RemoteDragData::carriedBy(e->mimeData());
        const bool local = !remote && m_fileModel->isOwnDrag(e->mimeData());
        if (!remote && !local) {
            e->ignore(); // the window handles files from elsewhere
            return;
        }
        if (event->type() == QEvent::DragEnter && !m_dragInside) {
            m_dragInside = true;
            m_hooks.saveStatusText();
        }
        bool overItem = false;
        const QString folder = dropFolder(view, e->position().toPoint(), e->mimeData(), &overItem);
        if (folder.isEmpty()) {
            // No hint where nothing can be dropped. The enter is still taken:
            // Qt sends the following moves only to a view that took it.
            m_hooks.restoreStatusText();
            if (event->type() == QEvent::DragEnter)
                e->accept();
            else
                e->ignore();
            return;
        }
        if (remote)
            m_hooks.setStatusText(tr("Download selected item(s) to ") +
                                  (view == DirTree ? folder : AddBackslash(folder)));
        e->setDropAction(remote ? Qt::CopyAction : Qt::MoveAction);
        e->accept();
        return;
    }
    case QEvent::DragLeave:
        if (m_dragInside) {
            m_dragInside = false;
            m_hooks.restoreStatusText();
        }
        return;
    case QEvent::Drop: {
        auto *e = static_cast<QDropEvent *>(event);
        if (m_dragInside) {
            m_dragInside = false;
            m_hooks.restoreStatusText();
        }
        RemoteDragData payload;
        const bool remote = RemoteDragData::read(e->mimeData(), &payload);
        if (!remote && !m_fileModel->isOwnDrag(e->mimeData())) {
            e->ignore();
            return;
        }
        bool overItem = false;
        const QString folder = dropFolder(view, e->position().toPoint(), e->mimeData(), &overItem);
        // Copy as far as the source knows: it must never remove anything.
        e->setDropAction(Qt::CopyAction);
        e->accept();
        if (folder.isEmpty())
            return;
        // Transfers and questions wait until the drag is over.
        if (remote) {
            AfterDrop::later(
                this, [this, payload, folder] { Q_EMIT remoteEntriesDropped(payload, folder); });
            return;
        }
        QStringList paths;
        for (const QUrl &url : e->mimeData()->urls())
            paths << url.toLocalFile();
        AfterDrop::later(this, [this, paths, folder] { copyInto(paths, folder, true); });
        return;
    }
    default:
        return;
    }
}

bool TLocalExplorer::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == LocalExplorer || watched == DirTree) && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        if (key->key() == Qt::Key_F5 && mods == Qt::NoModifier) {
            refresh();
            return true;
        }
        if ((key->key() == Qt::Key_Backspace && mods == Qt::NoModifier) ||
            (key->key() == Qt::Key_Up && mods == Qt::AltModifier)) {
            goUp();
            return true;
        }
        if (watched == LocalExplorer && key->key() == Qt::Key_Delete && mods == Qt::NoModifier) {
            deleteSelected();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
