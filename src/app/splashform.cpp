/*
 * Paints a small gradient banner with a title, over which two child labels show the current step
 * and the version. Each setAction call updates the step on screen before it returns, so progress
 * shows even while the caller keeps the event loop waiting.
 */
#include "app/splashform.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>

TSplashForm::TSplashForm(const QString &versionText)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("SplashForm"));
    // Closing only hides the window. It has no parent either, so its creator must delete it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFixedSize(302, 92);

    Action = new QLabel(tr("Loading application..."), this);
    Action->setObjectName(QStringLiteral("Action"));
    Action->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
    Action->setGeometry(12, 66, 200, 18);
    Version = new QLabel(versionText, this);
    Version->setObjectName(QStringLiteral("Version"));
    Version->setStyleSheet(QStringLiteral("color: white;"));
    Version->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Version->setGeometry(210, 66, 80, 18);

    // Without a screen the position is left to the system.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TSplashForm::setAction(const QString &text)
{
    Action->setText(text);
    repaint();
    // Lets window system events through but holds back clicks and keys, so the user cannot start
    // anything between two loading steps.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TSplashForm::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QLinearGradient gradient(0, 0, width(), height());
    gradient.setColorAt(0, QColor(18, 46, 92));
    gradient.setColorAt(1, QColor(40, 98, 160));
    painter.fillRect(rect(), gradient);
    QFont title = font();
    title.setPointSize(20);
    title.setBold(true);
    painter.setFont(title);
    painter.setPen(Qt::white);
    painter.drawText(QRect(12, 8, width() - 24, 50), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Harbelune"));
}
