/*
 * Places a caller's check box over the blank start of a group box caption and keeps it there
 * whenever size, style, font or layout changes. Mouse presses and releases that reach the frame
 * itself are paired into one frameClicked signal; the check box is not toggled here.
 */
#include "settings/checkgroupbox.h"

#include <QCheckBox>
#include <QEvent>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionGroupBox>

// The box must not be null; it becomes a child of this widget and is deleted with it. Its own text
// is cleared, so the trimmed caption serves as its accessible name.
CheckGroupBox::CheckGroupBox(const QString &caption, QCheckBox *box, QWidget *parent)
    : QGroupBox(caption, parent)
    , m_box(box)
{
    m_box->setParent(this);
    m_box->setText(QString());
    m_box->setAccessibleName(caption.trimmed());
    placeBox();
}

bool CheckGroupBox::event(QEvent *event)
{
    // The base class handles the event first, so placeBox measures the updated state.
    const bool result = QGroupBox::event(event);
    switch (event->type()) {
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::StyleChange:
    case QEvent::FontChange:
    case QEvent::LayoutRequest:
        placeBox();
        break;
    default:
        break;
    }
    return result;
}

void CheckGroupBox::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
    QGroupBox::mousePressEvent(event);
}

void CheckGroupBox::mouseReleaseEvent(QMouseEvent *event)
{
    // A click needs the left button pressed here and released inside the frame; dragging out
    // cancels it.
    const bool click = m_pressed && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    m_pressed = false;
    QGroupBox::mouseReleaseEvent(event);
    if (click)
        emit frameClicked();
}

// The caption's leading blanks leave room for the box: put it where the
// caption text begins, centred on the caption line.
void CheckGroupBox::placeBox()
{
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    const QRect label =
        style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, this);
    const QSize size = m_box->sizeHint();
    m_box->resize(size);
    // A box taller than the caption line would start above the frame, so the top is held at 0.
    m_box->move(label.left(), qMax(0, label.center().y() - size.height() / 2));
    m_box->raise();
}
