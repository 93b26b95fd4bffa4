#include "remote/remotelistview.h"

#include "remote/remotedragdata.h"

#include <QDragEnterEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>

RemoteListView::RemoteListView(QWidget *parent)
    : QTreeView(parent)
{
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers); // renaming starts from F2 or the menus
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(false);
    setDefaultDropAction(Qt::CopyAction);
    setFrameShape(QFrame::NoFrame);
    setContextMenuPolicy(Qt::NoContextMenu);
    header()->setSectionsClickable(true);
    header()->setSortIndicatorShown(true);
    header()->setStretchLastSection(false);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &RemoteListView::dragScrolled);
}

void RemoteListView::keyPressEvent(QKeyEvent *event)
{
    if (isEditingName()) {
        QTreeView::keyPressEvent(event);
        return;
    }
    if (event->matches(QKeySequence::SelectAll)) {
        Q_EMIT selectAllPressed();
        return;
    }
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    switch (event->key()) {
    case Qt::Key_Delete:
        if (mods == Qt::NoModifier) {
            Q_EMIT deletePressed();
            return;
        }
        break;
    case Qt::Key_F2:
        Q_EMIT renamePressed();
        return;
    case Qt::Key_F5:
        Q_EMIT refreshPressed();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (mods & Qt::AltModifier)
            Q_EMIT propertiesPressed();
        else
            Q_EMIT openPressed();
        return;
    default:
        break;
    }
    QTreeView::keyPressEvent(event);
}

void RemoteListView::mousePressEvent(QMouseEvent *event)
{
    QTreeView::mousePressEvent(event);
    if (event->button() == Qt::RightButton)
        Q_EMIT rightButtonPressed(event->position().toPoint());
}

void RemoteListView::startDrag(Qt::DropActions supportedActions)
{
    Q_EMIT dragStarting();
    // Copy only: the list never removes rows because a drop took them.
    QTreeView::startDrag(supportedActions & Qt::CopyAction ? Qt::CopyAction : supportedActions);
}

void RemoteListView::dragEnterEvent(QDragEnterEvent *event)
{
    Q_EMIT dragEntered();
    QTreeView::dragEnterEvent(event);
    decideDrop(event);
    // Qt sends the moves that follow only to a view that took the enter, so
    // a drag entering over a row it cannot drop on must still be taken: the
    // move right after it tells whether a drop is possible there.
    const QMimeData *mime = event->mimeData();
    if (!event->isAccepted() && (RemoteDragData::carriedBy(mime) || mime->hasUrls()))
        event->accept();
    // The base view keeps scrolling on its timer only while dragging. A drag
    // refused here gets no leave event, so the base view's own state from
    // the enter must not stay: it would start a drag at the next mouse move.
    setState(event->isAccepted() ? DraggingState : NoState);
    m_dragMime = event->isAccepted() ? event->mimeData() : nullptr;
    trackDrag(event);
}

void RemoteListView::dragMoveEvent(QDragMoveEvent *event)
{
    // The base view scrolls while the pointer is near an edge, so a folder
    // row further down can be reached; what is accepted is decided below.
    QTreeView::dragMoveEvent(event);
    decideDrop(event);
    trackDrag(event);
}

void RemoteListView::trackDrag(const QDropEvent *event)
{
    m_dragPos = event->position().toPoint();
    m_dragActions = event->possibleActions();
}

void RemoteListView::dragScrolled()
{
    // The hint follows the row that scrolling brought under the pointer.
    if (!m_dragMime || state() != DraggingState)
        return;
    QDragMoveEvent again(m_dragPos, m_dragActions, m_dragMime, QGuiApplication::mouseButtons(),
                         QGuiApplication::keyboardModifiers());
    bool accept = false;
    Q_EMIT dragOver(&again, &accept);
}

void RemoteListView::decideDrop(QDragMoveEvent *event)
{
    bool accept = false;
    Q_EMIT dragOver(event, &accept);
    if (accept) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void RemoteListView::dragLeaveEvent(QDragLeaveEvent *event)
{
    QTreeView::dragLeaveEvent(event);
    m_dragMime = nullptr;
    Q_EMIT dragLeft();
    event->accept();
}

void RemoteListView::dropEvent(QDropEvent *event)
{
    // Not the base's drop, which would hand the data to the model.
    stopAutoScroll();
    setState(NoState);
    m_dragMime = nullptr;
    viewport()->update();
    event->setDropAction(Qt::CopyAction);
    event->accept();
    Q_EMIT dropped(event);
}
