#pragma once

#include <QTreeView>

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

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
};
