/*
 * Draws and drives a small connecting panel: a ring of dots, a caption, a lock and an abort image
 * in one row. A timer advances the frame and asks for a repaint, and paintEvent() works out each
 * dot's brightness from that frame. A left click on the image leaves the panel as abortClicked(),
 * so the aborting itself is up to whoever is connected to it. The image also changes the
 * application-wide override cursor under the pointer and gives it back on leave or hide.
 */
#include "ftp/connectpanel.h"

#include "ui/lockicon.h"

#include <QApplication>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QtMath>

namespace {
constexpr int kDots = 8;

QPixmap abortPixmap()
{
    QPixmap pixmap(24, 24);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(128, 0, 0), 1.5));
    painter.setBrush(QColor(220, 30, 30));
    painter.drawEllipse(QRectF(1.5, 1.5, 21, 21));
    painter.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(8, 8), QPointF(16, 16));
    painter.drawLine(QPointF(16, 8), QPointF(8, 16));
    return pixmap;
}

// A closed padlock, drawn so that it needs no icon theme.
} // namespace

TConnectAnimation::TConnectAnimation(QWidget *parent)
    : QWidget(parent)
    , m_timer(new QTimer(this))
{
    setObjectName(QStringLiteral("ConnectAni"));
    setAccessibleName(tr("Connecting animation"));
    setFixedSize(40, 40);
    m_timer->setInterval(100);
    // One step per 100 ms over 8 dots makes a full turn in about 0.8 seconds.
    connect(m_timer, &QTimer::timeout, this, [this] {
        m_frame = (m_frame + 1) % kDots;
        update();
    });
}

void TConnectAnimation::start()
{
    m_timer->start();
}

void TConnectAnimation::stop()
{
    // The timer is already inactive when the repaint requested below runs, so that repaint draws
    // the dim, stopped ring.
    m_timer->stop();
    m_frame = 0;
    update();
}

bool TConnectAnimation::isRunning() const
{
    return m_timer->isActive();
}

void TConnectAnimation::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF(rect()).center();
    // At 40 x 40 this is 15; with dots of radius 3.5 the ring reaches 18.5 from the centre and
    // stays inside the widget.
    const double radius = qMin(width(), height()) / 2.0 - 5;
    const QColor base = palette().color(QPalette::WindowText);
    for (int i = 0; i < kDots; ++i) {
        // Subtracting a quarter turn puts dot 0 at the top; as y grows downwards, higher indexes
        // run clockwise.
        const double angle = 2 * M_PI * i / kDots - M_PI / 2;
        // Dots fade behind the current frame; a stopped animation shows all dim.
        const int age = (m_frame - i + kDots) % kDots;
        QColor colour = base;
        // Opacity falls from 1.0 at age 0 to 0.23 at age 7. With frame 1, dot 7 has age (1 - 7 +
        // 8) % 8 = 2 and gets 0.78.
        colour.setAlphaF(isRunning() ? 1.0 - age * 0.11 : 0.3);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawEllipse(centre + QPointF(radius * qCos(angle), radius * qSin(angle)), 3.5, 3.5);
    }
}

TAbortImage::TAbortImage(QWidget *parent)
    : QLabel(parent)
{
    setObjectName(QStringLiteral("AbortImage"));
    setAccessibleName(tr("Abort"));
    setToolTip(tr("Abort"));
    setPixmap(abortPixmap());
    setFixedSize(24, 24);
    // Without tracking, move events would arrive only while a button is held down.
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
}

void TAbortImage::mouseReleaseEvent(QMouseEvent *event)
{
    // Releasing outside the image does not count, so a press can still be taken back by dragging
    // away.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
    QLabel::mouseReleaseEvent(event);
}

void TAbortImage::mouseMoveEvent(QMouseEvent *event)
{
    AbortImageMouseMove();
    QLabel::mouseMoveEvent(event);
}

void TAbortImage::enterEvent(QEnterEvent *event)
{
    AbortImageMouseMove();
    QLabel::enterEvent(event);
}

void TAbortImage::leaveEvent(QEvent *event)
{
    restoreBusyCursor();
    QLabel::leaveEvent(event);
}

void TAbortImage::hideEvent(QHideEvent *event)
{
    // The image can be hidden with the pointer still over it, and the busy shape must come back
    // then too.
    restoreBusyCursor();
    QLabel::hideEvent(event);
}

void TAbortImage::AbortImageMouseMove()
{
    // While connecting the application-wide busy cursor hides every widget's
    // own cursor; over this image it gives way, so the image reads as clickable.
    const QCursor *busy = QApplication::overrideCursor();
    // Runs on each mouse move: once the hand is set, the test fails, so m_busyShape is not
    // overwritten with the hand itself.
    if (busy && busy->shape() != Qt::PointingHandCursor) {
        m_busyShape = busy->shape();
        m_overrode = true;
        QApplication::changeOverrideCursor(QCursor(Qt::PointingHandCursor));
    }
}

void TAbortImage::restoreBusyCursor()
{
    if (!m_overrode)
        return;
    m_overrode = false;
    // The override may have been removed or changed in the meantime; only a hand that is still
    // there is turned back.
    const QCursor *current = QApplication::overrideCursor();
    if (current && current->shape() == Qt::PointingHandCursor)
        QApplication::changeOverrideCursor(QCursor(m_busyShape));
}

ConnectPanel::ConnectPanel(QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("ConnectPanel"));
    setAccessibleName(tr("Connecting"));
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setAutoFillBackground(true);
    setFixedSize(257, 65);

    ConnectAni = new TConnectAnimation(this);
    labelConnecting = new QLabel(tr("Connecting..."), this);
    labelConnecting->setObjectName(QStringLiteral("labelConnecting"));
    labelConnecting->setAccessibleName(labelConnecting->text());
    QFont font = labelConnecting->font();
    if (QFontDatabase::families().contains(QStringLiteral("Arial")))
        font.setFamily(QStringLiteral("Arial"));
    font.setBold(true);
    font.setPointSize(14);
    labelConnecting->setFont(font);
    AbortImage = new TAbortImage(this);
    connect(AbortImage, &TAbortImage::clicked, this, &ConnectPanel::abortClicked);
    TlsLock = new QLabel(this);
    TlsLock->setObjectName(QStringLiteral("TlsLock"));
    TlsLock->setPixmap(LockPixmap(24));
    TlsLock->setFixedSize(24, 24);
    TlsLock->setAccessibleName(tr("Encrypted connection"));
    TlsLock->setAccessibleDescription(tr("The connection to the server is encrypted with TLS"));
    TlsLock->setToolTip(TlsLock->accessibleDescription());
    TlsLock->hide();

    auto *layout = new QHBoxLayout(this);
    layout->addWidget(ConnectAni);
    layout->addWidget(labelConnecting, 1);
    layout->addWidget(TlsLock);
    layout->addWidget(AbortImage);
    hide();
}

void ConnectPanel::setEncrypted(bool encrypted)
{
    // The width below changes by a relative amount, so a repeated call with the same value would
    // widen or narrow the panel again.
    if (encrypted == m_encrypted)
        return;
    m_encrypted = encrypted;
    TlsLock->setVisible(encrypted);
    // The lock takes its room beside the text instead of cutting it short.
    const int extra = TlsLock->width() + layout()->spacing();
    // Taken before the resize, which keeps the left edge in place. With a spacing of 6 the panel
    // goes from 257 to 287 wide and, if visible, moves left to stay centred.
    const QPoint centre = geometry().center();
    setFixedWidth(width() + (encrypted ? extra : -extra));
    if (isVisible())
        move(centre.x() - width() / 2, y());
}

void ConnectPanel::centreIn(const QRect &area)
{
    // The area must be in the parent's coordinates. For 800 x 600 at (0, 0) the panel of 257 x 65
    // lands at (272, 268).
    move(area.left() + area.width() / 2 - width() / 2,
         area.top() + area.height() / 2 - height() / 2);
}
