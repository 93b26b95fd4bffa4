#pragma once

#include <QPointer>
#include <QTreeView>

class QMimeData;

// The report view of the remote list: hands the keys and the right mouse
// button of the list to its controller instead of acting on them itself.
class RemoteListView : public QTreeView
{
    Q_OBJECT
public:
    explicit RemoteListView(QWidget *parent = nullptr);

    bool isEditingName() const { return state() == QAbstractItemView::EditingState; }

Q_SIGNALS:
    void deletePressed();
    void renamePressed();
    void refreshPressed();
    void openPressed();
    void propertiesPressed();
    void selectAllPressed();
    // After the press has been handled (the row under the pointer is selected).
    void rightButtonPressed(const QPoint &pos);
    // Drags: one leaving the list (dragStarting), and drags arriving on it.
    // A drag-over handler sets *accept; it starts as false.
    void dragStarting();
    void dragEntered();
    void dragOver(QDragMoveEvent *event, bool *accept);
    void dragLeft();
    void dropped(QDropEvent *event);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void decideDrop(QDragMoveEvent *event);
    void trackDrag(const QDropEvent *event);
    void dragScrolled();

    // The drag over the list, while there is one: scrolling under a pointer
    // that stands still brings other rows under it.
    QPointer<const QMimeData> m_dragMime;
    QPoint m_dragPos;
    Qt::DropActions m_dragActions;
};
