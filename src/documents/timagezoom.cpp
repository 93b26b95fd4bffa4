/*
 * Shows one picture in a scroll area, as a label whose pixmap is scaled from the original kept in
 * m_image. Loading and zooming both end in showScaled, so either may come first. Mouse presses and
 * moves pass through eventFilter, which turns them into signals; what they do to the zoom is
 * decided by whoever listens.
 */
#include "documents/timagezoom.h"

#include <QContextMenuEvent>
#include <QImageReader>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPixmap>

TImageZoom::TImageZoom(QWidget *parent)
    : QScrollArea(parent)
    , m_label(new QLabel)
{
    setObjectName(QStringLiteral("PictureViewer"));
    setAccessibleName(tr("Picture"));
    setFrameShape(QFrame::NoFrame);
    setAlignment(Qt::AlignCenter);
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setMouseTracking(true);
    setWidget(m_label);
    setWidgetResizable(false);
    viewport()->setMouseTracking(true);
    // The label covers only part of the viewport, so both are watched: a click beside a small
    // picture reaches just the viewport.
    viewport()->installEventFilter(this);
    m_label->installEventFilter(this);
    setFocusPolicy(Qt::StrongFocus);
}

bool TImageZoom::LoadFromFile(const QString &path, QString *error)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    QImage image = reader.read();
    // A failed read returns before m_image is touched, so the former picture stays on view.
    if (image.isNull()) {
        if (error)
            *error = tr("Cannot load picture \"%1\". %2").arg(path, reader.errorString());
        return false;
    }
    m_image = image;
    showScaled();
    return true;
}

void TImageZoom::setZoom(int percent)
{
    m_zoom = qMax(1, percent);
    showScaled();
}

void TImageZoom::showScaled()
{
    if (m_image.isNull()) {
        m_label->clear();
        return;
    }
    // Scaling starts from m_image each time, so zooming out and in again loses nothing. At least
    // one pixel is kept: 5 pixels at 10 percent would otherwise give 0.
    const QSize size(qMax(1, m_image.width() * m_zoom / 100),
                     qMax(1, m_image.height() * m_zoom / 100));
    m_label->setPixmap(
        QPixmap::fromImage(m_image.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation)));
    m_label->resize(size);
}

bool TImageZoom::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *e = static_cast<QMouseEvent *>(event);
        emit OnMouseDown(e->button(), e->modifiers());
        return true;
    }
    case QEvent::MouseMove: {
        auto *e = static_cast<QMouseEvent *>(event);
        emit OnMouseMove(e->modifiers());
        break;
    }
    case QEvent::ContextMenu:
        if (m_popup) {
            m_popup->popup(static_cast<QContextMenuEvent *>(event)->globalPos());
            return true;
        }
        break;
    default:
        break;
    }
    return QScrollArea::eventFilter(watched, event);
}
