#include "transfer/localexplorer.h"

#include "remote/remotedragdata.h"
#include "remote/texthelpers.h"
#include "ui/messagebox.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDragMoveEvent>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QKeyEvent>
#include <QMimeData>
#include <QTreeView>
#include <QUrl>

// The Explorer's side of drag and drop: what a drag over the tree or the list
// would do (the status hint) and what a drop there does.

bool TLocalExplorer::isOwnDrag(const QObject *source) const
{
    return source && (source == LocalExplorer || source == LocalExplorer->viewport());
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

bool TLocalExplorer::handleDrag(QTreeView *view, QEvent *event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto *e = static_cast<QDragMoveEvent *>(event);
        const bool remote = RemoteDragData::carriedBy(e->mimeData());
        const bool local = !remote && e->mimeData()->hasUrls() && isOwnDrag(e->source());
        if (!remote && !local) {
            e->ignore(); // the window handles files from elsewhere
            return true;
        }
        if (event->type() == QEvent::DragEnter && !m_dragInside) {
            m_dragInside = true;
            m_hooks.saveStatusText();
        }
        bool overItem = false;
        const QString folder = dropFolder(view, e->position().toPoint(), e->mimeData(), &overItem);
        if (folder.isEmpty()) {
            e->ignore();
            return true;
        }
        if (remote)
            m_hooks.setStatusText(tr("Download selected item(s) to ") +
                                  (view == DirTree ? folder : AddBackslash(folder)));
        e->setDropAction(remote ? Qt::CopyAction : Qt::MoveAction);
        e->accept();
        return true;
    }
    case QEvent::DragLeave:
        if (m_dragInside) {
            m_dragInside = false;
            m_hooks.restoreStatusText();
        }
        return true;
    case QEvent::Drop: {
        auto *e = static_cast<QDropEvent *>(event);
        if (m_dragInside) {
            m_dragInside = false;
            m_hooks.restoreStatusText();
        }
        RemoteDragData payload;
        const bool remote = RemoteDragData::read(e->mimeData(), &payload);
        if (!remote && !(e->mimeData()->hasUrls() && isOwnDrag(e->source()))) {
            e->ignore();
            return true;
        }
        bool overItem = false;
        const QString folder = dropFolder(view, e->position().toPoint(), e->mimeData(), &overItem);
        // Copy as far as the source knows: it must never remove anything.
        e->setDropAction(Qt::CopyAction);
        e->accept();
        if (folder.isEmpty())
            return true;
        if (remote) {
            Q_EMIT remoteEntriesDropped(payload, folder);
            return true;
        }
        QStringList paths;
        for (const QUrl &url : e->mimeData()->urls())
            paths << url.toLocalFile();
        copyInto(paths, folder, true);
        return true;
    }
    default:
        return false;
    }
}

bool TLocalExplorer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == DirTree->viewport() || watched == LocalExplorer->viewport()) {
        QTreeView *view = watched == DirTree->viewport() ? DirTree : LocalExplorer;
        if (handleDrag(view, event))
            return true;
    } else if ((watched == LocalExplorer || watched == DirTree) &&
               event->type() == QEvent::KeyPress) {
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
