#pragma once

#include <QObject>
#include <functional>

class QAction;
class QMainWindow;
class QSystemTrayIcon;

// Minimise to the notification area: the window leaves the taskbar and a tray
// icon brings it back. Without a system tray the window minimises normally.
class TrayHandler : public QObject
{
    Q_OBJECT
public:
    TrayHandler(QMainWindow *window, QAction *about, QAction *exit, QObject *parent);

    // Whether "Put in tray when minimized" is on; asked at each minimise.
    void setEnabledQuery(std::function<bool()> query) { m_enabled = std::move(query); }
    void setToolTip(const QString &tip);

    void AppMinimize();
    void AppRestore();
    void mTrayOpenClick();
    void deactivate();
    bool isActive() const;

private:
    QMainWindow *m_window;
    QSystemTrayIcon *m_tray;
    std::function<bool()> m_enabled = [] { return false; };
};
