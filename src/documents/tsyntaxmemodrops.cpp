// Drops onto the editor: entries of the remote list go to the documents'
// drop rule, local files are opened, anything else is QScintilla's own text
// drag and drop.
#include "documents/tsyntaxmemo.h"

#include "remote/remotedragdata.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>

namespace {

// Files from the desktop or the Explorer: local paths among the URLs.
QStringList droppedFiles(const QMimeData *mime)
{
    QStringList paths;
    if (!mime->hasUrls())
        return paths;
    for (const QUrl &url : mime->urls()) {
        if (url.isLocalFile())
            paths << url.toLocalFile();
    }
    return paths;
}

} // namespace

void TSyntaxMemo::dragEnterEvent(QDragEnterEvent *event)
{
    if (RemoteDragData::carriedBy(event->mimeData()) ||
        !droppedFiles(event->mimeData()).isEmpty()) {
        dragMoveEvent(event);
        return;
    }
    QsciScintilla::dragEnterEvent(event); // the editor's own text drag and drop
}

void TSyntaxMemo::dragMoveEvent(QDragMoveEvent *event)
{
    const QMimeData *mime = event->mimeData();
    if (RemoteDragData::carriedBy(mime)) {
        // Entries of the remote list: the documents' drop rule decides.
        bool accept = false;
        emit OnDragOver(event, &accept);
        if (accept)
            event->acceptProposedAction();
        else
            event->ignore();
        return;
    }
    if (!droppedFiles(mime).isEmpty()) {
        event->acceptProposedAction();
        return;
    }
    QsciScintilla::dragMoveEvent(event);
}

void TSyntaxMemo::dragLeaveEvent(QDragLeaveEvent *event)
{
    QsciScintilla::dragLeaveEvent(event);
}

void TSyntaxMemo::dropEvent(QDropEvent *event)
{
    const QMimeData *mime = event->mimeData();
    if (RemoteDragData::carriedBy(mime)) {
        // The caret goes to the drop point first, as by a click there.
        const long pos = SendScintilla(SCI_POSITIONFROMPOINT, long(event->position().x()),
                                       long(event->position().y()));
        if (pos >= 0)
            SendScintilla(SCI_SETEMPTYSELECTION, pos);
        event->setDropAction(Qt::CopyAction);
        event->accept();
        emit OnDragDrop(event);
        return;
    }
    const QStringList paths = droppedFiles(mime);
    if (!paths.isEmpty()) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
        emit OnFilesDropped(paths);
        return;
    }
    QsciScintilla::dropEvent(event);
}
