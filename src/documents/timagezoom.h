#pragma once

#include <QImage>
#include <QScrollArea>

class QLabel;
class QMenu;

// The picture viewer of a picture tab: a scrolling view of one picture at a
// zoom percentage.
class TImageZoom : public QScrollArea
{
    Q_OBJECT
public:
    explicit TImageZoom(QWidget *parent = nullptr);

    bool LoadFromFile(const QString &path, QString *error = nullptr);
    int Zoom() const { return m_zoom; }
    void setZoom(int percent);
    int PictureWidth() const { return m_image.width(); }
    int PictureHeight() const { return m_image.height(); }
    void setPopupMenu(QMenu *menu) { m_popup = menu; }

signals:
    void OnMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void OnMouseMove(Qt::KeyboardModifiers modifiers);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showScaled();

    QLabel *m_label;
    QImage m_image;
    int m_zoom = 100;
    QMenu *m_popup = nullptr;
};
