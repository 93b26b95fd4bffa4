// Drag and drop on the remote list: drags out of it carry the listed names,
// drops onto it move entries into a listed folder or upload local files.
#include "remote/remotedirectory.h"

#include "remote/remotedragdata.h"
#include "remote/remotelistmodel.h"
#include "remote/remotelistview.h"
#include "remote/texthelpers.h"
#include "session/remotesession.h"
#include "session/sessionstate.h"
#include "ui/afterdrop.h"
#include "ui/messagebox.h"

#include <QDir>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

namespace {

// A whole disk has no name to give its folder on the server.
bool containsRoot(const QStringList &paths)
{
    // One root among the paths is enough to refuse the whole list; an empty list gives false.
    for (const QString &path : paths) {
        if (QDir(path).isRoot())
            return true;
    }
    return false;
}

} // namespace

void RemoteDirectory::setUpDragAndDrop()
{
    // The model knows neither session nor folder, so each drag start hands it both. mimeData()
    // copies them into the payload, and the handlers below compare them with what is shown by
    // then.
    connect(ListView, &RemoteListView::dragStarting, this,
            [this] { m_model->setDragOrigin(serverName(), m_state->currentRemoteDir().toUtf8()); });
    // The message panel's text is kept while a drag is over the list.
    connect(ListView, &RemoteListView::dragEntered, this, [this] { m_hooks.saveStatusText(); });
    connect(ListView, &RemoteListView::dragLeft, this, [this] { m_hooks.restoreStatusText(); });
    connect(ListView, &RemoteListView::dragOver, this, &RemoteDirectory::ListViewDragOver);
    connect(ListView, &RemoteListView::dropped, this, &RemoteDirectory::ListViewDragDrop);
}

QString RemoteDirectory::serverName() const
{
    return m_session->serverName();
}

int RemoteDirectory::folderRowAt(const QPoint &pos) const
{
    // Gives -1 for the empty area and for a row that is not a folder. An upload then goes to the
    // listed folder itself, while a move has no target.
    const QModelIndex index = ListView->indexAt(pos);
    if (!index.isValid() || m_model->entry(index.row()).Kind != RemoteKind::folder)
        return -1;
    return index.row();
}

QStringList RemoteDirectory::localPaths(const QMimeData *mime)
{
    QStringList paths;
    if (!mime || !mime->hasUrls())
        return paths;
    // URLs that are not local files are skipped, so a drag of one file and one web link gives just
    // the file's path.
    for (const QUrl &url : mime->urls()) {
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    }
    return paths;
}

void RemoteDirectory::ListViewDragOver(QDragMoveEvent *event, bool *accept)
{
    *accept = false;
    const QMimeData *mime = event->mimeData();
    const QPoint pos = event->position().toPoint();
    RemoteDragData payload;
    const bool remote = RemoteDragData::read(mime, &payload);
    // Remote entries win: local paths are looked at only when the drag carries no payload of this
    // program, so one drag is never both a move and an upload.
    const QStringList paths = remote ? QStringList() : localPaths(mime);
    if ((!remote && paths.isEmpty()) || !m_state->connected())
        return;
    // The drop is refused while busy, but the status text tells the user why.
    if (m_state->busyState() != BusyState::NotBusy) {
        m_hooks.setStatusText(tr("Busy: drop again when the running transfer has ended."));
        return;
    }
    // Asked anew at each move of the pointer, because the folder under it decides both the hint
    // and whether a move is possible.
    const int folderRow = folderRowAt(pos);
    if (remote) {
        // Only rows of this very listing, and never a folder into itself.
        if (folderRow < 0 || payload.server != serverName() ||
            payload.directory != m_state->currentRemoteDir().toUtf8() ||
            payload.rawNames.contains(m_model->entry(folderRow).RawName)) {
            m_hooks.restoreStatusText(); // no hint where nothing can be dropped
            return;
        }
        m_hooks.setStatusText(tr("Move selected file(s) to ") +
                              AddSlash(m_state->currentRemoteDir()) +
                              m_model->entry(folderRow).Name);
        *accept = true;
        return;
    }
    if (containsRoot(paths))
        return;
    // With no folder under the pointer the hint names the listed folder, and the drop is still
    // accepted.
    QString text = tr("Upload selected items to ") + m_state->currentRemoteDir();
    if (folderRow >= 0)
        text = AddSlash(text) + m_model->entry(folderRow).Name;
    m_hooks.setStatusText(text);
    *accept = true;
}

void RemoteDirectory::ListViewDragDrop(QDropEvent *event)
{
    // Comes before the checks, so that the hint of the drag also goes away when the drop is
    // refused.
    m_hooks.restoreStatusText();
    const QMimeData *mime = event->mimeData();
    if (!m_state->connected() || m_state->busyState() != BusyState::NotBusy)
        return;
    const int folderRow = folderRowAt(event->position().toPoint());
    // The folder is remembered by its listed bytes, not by its row, because the list may be
    // refilled before the deferred work runs. Empty means that no folder was under the pointer.
    const QByteArray folder = folderRow >= 0 ? m_model->entry(folderRow).RawName : QByteArray();
    // Payload and paths are taken out of the mime data now: it belongs to the drag and cannot be
    // relied on once this handler has returned. The deferred call holds copies.
    RemoteDragData payload;
    const bool remote = RemoteDragData::read(mime, &payload);
    const QStringList paths = remote ? QStringList() : localPaths(mime);
    if (!remote && paths.isEmpty())
        return;
    // The question and the transfers wait until the drag is over.
    AfterDrop::later(this, [this, remote, payload, paths, folder] {
        if (remote)
            remoteEntriesDropped(payload, folder);
        else
            localPathsDropped(paths, folder);
    });
}

int RemoteDirectory::droppedOnRow(const QByteArray &folder) const
{
    // Finds the remembered folder in the rows of now. An empty name, a name no longer listed and a
    // name that is no longer a folder all give -1.
    const int row = folder.isEmpty() ? -1 : m_model->findRawName(folder);
    return row >= 0 && m_model->entry(row).Kind == RemoteKind::folder ? row : -1;
}

void RemoteDirectory::remoteEntriesDropped(const RemoteDragData &payload, const QByteArray &folder)
{
    // Checked again, since the connection or the busy state may have changed between the drop and
    // this deferred call.
    if (!m_state->connected() || m_state->busyState() != BusyState::NotBusy)
        return;
    // The payload's names mean something only in the folder they were listed in, so a change of
    // server or folder since the drag began ends the move.
    if (payload.server != serverName() ||
        payload.directory != m_state->currentRemoteDir().toUtf8()) {
        m_hooks.logError(tr("The dragged entries are no longer listed; nothing was moved."));
        return;
    }
    const int folderRow = droppedOnRow(folder);
    if (folderRow < 0) {
        // An empty name is a drop beside the folders, which asks for nothing and is not logged.
        if (!folder.isEmpty())
            m_hooks.logError(tr("The folder dropped onto is no longer listed; nothing was moved."));
        m_hooks.updateCommandState();
        return;
    }
    moveDropped(payload.rawNames, folderRow);
}

void RemoteDirectory::localPathsDropped(const QStringList &paths, const QByteArray &folder)
{
    if (!m_state->connected() || m_state->busyState() != BusyState::NotBusy)
        return;
    if (containsRoot(paths)) {
        m_hooks.logError(tr("The root folder \"/\" cannot be uploaded; nothing was uploaded."));
        return;
    }
    // droppedOnRow() gives -1 for an empty name too, so that case is let through first: it uploads
    // into the listed folder.
    if (!folder.isEmpty() && droppedOnRow(folder) < 0) {
        m_hooks.logError(tr("The folder dropped onto is no longer listed; nothing was uploaded."));
        return;
    }
    m_hooks.uploadDropped(paths, folder);
}

void RemoteDirectory::moveDropped(const QList<QByteArray> &rawNames, int targetRow)
{
    // A copy, because the question below runs an event loop in which the model's rows could be
    // replaced under a reference.
    const RemoteEntry target = m_model->entry(targetRow);
    const QString targetPath = AddSlash(m_state->currentRemoteDir()) + target.Name;
    if (!target.NameIsUtf8) {
        // The new names go out as UTF-8 and would not name that folder.
        m_hooks.logError(
            tr("Nothing was moved: the name of \"%1\" is not UTF-8.").arg(target.Name));
        return;
    }
    if (MessageBox::question(m_window,
                             tr("Move selected file(s) to ") + QLatin1Char('"') + targetPath +
                                 QLatin1Char('"') + QStringLiteral(" ?"),
                             QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    m_hooks.setBusy(true);
    for (const QByteArray &raw : rawNames) {
        // Leaves the loop, not the method, so that the busy state is still cleared and the list
        // read again below.
        if (!m_state->connected())
            break;
        // Each name is looked up when its turn comes; one that is no longer listed is passed over
        // without a message.
        const int row = m_model->findRawName(raw);
        if (row < 0)
            continue;
        const RemoteEntry e = m_model->entry(row);
        // Neither the ".." row nor the target folder itself is moved.
        if (e.isParent() || row == targetRow)
            continue;
        if (!e.NameIsUtf8) {
            m_hooks.logError(tr("\"%1\" was not moved: its name is not UTF-8.").arg(e.Name));
            continue;
        }
        // The source is named by its listed bytes, the destination by UTF-8 text: "a.txt" dropped
        // on "docs" in "/srv" becomes "/srv/docs/a.txt".
        m_session->rename(e.RawName, (AddSlash(targetPath) + e.Name).toUtf8(),
                          ReplaceExisting::Yes);
    }
    m_hooks.setBusy(false);
    // The loop does not touch the model's rows; this refresh brings the list in line with the
    // server.
    ReadRemoteDirectory(-1);
    m_hooks.updateCommandState();
}
