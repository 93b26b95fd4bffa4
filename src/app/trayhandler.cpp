/*
 * Swaps the main window for a tray icon and back. AppMinimize hides the window and shows the icon;
 * a click on it or the Open item leads to mTrayOpenClick, which restores the window and removes
 * the icon. No separate flag is kept: isActive reads the icon's own visibility.
 */
#include "app/trayhandler.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QSystemTrayIcon>

TrayHandler::TrayHandler(QMainWindow *window, QAction *about, QAction *exit, QObject *parent)
    : QObject(parent)
    , m_window(window)
    , m_tray(new QSystemTrayIcon(window->windowIcon(), this))
{
    m_tray->setObjectName(QStringLiteral("RxTrayIcon"));
    // Owned by the window, because setContextMenu does not take ownership.
    auto *menu = new QMenu(window);
    menu->setObjectName(QStringLiteral("TrayPopup"));
    QAction *open = menu->addAction(tr("&Open"));
    open->setObjectName(QStringLiteral("mTrayOpen"));
    connect(open, &QAction::triggered, this, &TrayHandler::mTrayOpenClick);
    QAction *aboutItem = menu->addAction(tr("About..."));
    connect(aboutItem, &QAction::triggered, about, &QAction::trigger);
    QAction *exitItem = menu->addAction(tr("E&xit"));
    connect(exitItem, &QAction::triggered, exit, &QAction::trigger);
    m_tray->setContextMenu(menu);
    connect(m_tray, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                // Other reasons are ignored, such as the right click that opens the menu.
                if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
                    mTrayOpenClick();
            });
}

void TrayHandler::setToolTip(const QString &tip)
{
    m_tray->setToolTip(tip);
}

void TrayHandler::AppMinimize()
{
    // Tested before hiding, since without a tray no icon could bring the window back.
    if (!m_enabled() || !QSystemTrayIcon::isSystemTrayAvailable())
        return;
    m_tray->setIcon(m_window->windowIcon());
    m_window->hide(); // takes the taskbar button away
    m_tray->show();
}

void TrayHandler::AppRestore()
{
    // Removes the icon only; the window is left as it is.
    if (m_enabled())
        deactivate();
}

void TrayHandler::mTrayOpenClick()
{
    m_window->showNormal();
    m_window->raise();
    m_window->activateWindow();
    deactivate();
}

void TrayHandler::deactivate()
{
    m_tray->hide();
}

bool TrayHandler::isActive() const
{
    return m_tray->isVisible();
}
