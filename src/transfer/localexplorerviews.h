#pragma once

#include <QFileSystemModel>
#include <QPointer>
#include <QTreeView>

#include <functional>

// The Explorer's file list model. A drag out of it carries the files as URLs
// and a tag naming this very model, so that a drop can tell the Explorer's
// own drags (which move files) from files dragged in from elsewhere (which
// the window handles).
class LocalFileModel : public QFileSystemModel
{
    Q_OBJECT
public:
    explicit LocalFileModel(QObject *parent = nullptr);

    static QString tagType(); // the program's private type for the tag
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    bool isOwnDrag(const QMimeData *mime) const;
    // A name edited in place: refused (with renameRefused) where
    // LocalFileOps says so, else renamed by the base model.
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

Q_SIGNALS:
    void renameRefused(const QString &why);

private:
    QByteArray m_tag;
};

// The folder tree and the file list of the Explorer. The base view sees every
// drag event first, so that it scrolls while the pointer is near an edge;
// whether a drop is taken and what it does is the page's, never the model's.
class LocalExplorerView : public QTreeView
{
    Q_OBJECT
public:
    using DragHandler = std::function<void(QTreeView *view, QEvent *event)>;

    explicit LocalExplorerView(QWidget *parent = nullptr);
    void setDragHandler(DragHandler handler) { m_dragHandler = std::move(handler); }
    void setModel(QAbstractItemModel *model) override;

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void trackDrag(const QDropEvent *event);
    void dragScrolled();
    void resumeDrag();

    DragHandler m_dragHandler = [](QTreeView *, QEvent *) {};
    // The drag over the view, while there is one: scrolling under a pointer
    // that stands still brings other items under it.
    QPointer<const QMimeData> m_dragMime;
    QPoint m_dragPos;
    Qt::DropActions m_dragActions;
};
