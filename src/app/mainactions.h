#pragma once

#include <QHash>
#include <QObject>
#include <QString>

class QAction;
class QMainWindow;
class QMenu;
class QMenuBar;
class QToolBar;
class QWidget;

// Builds the main menu and the three toolbars from one table. Rooms hand in
// the actions they implement (matched by object name); a command whose room
// has not handed one in gets a disabled stand-in, so every menu item is
// present from the start.
class MainActions : public QObject
{
    Q_OBJECT
public:
    explicit MainActions(QMainWindow *window);

    // Actions owned by a room, keyed by their object name ("mSave").
    void provide(QAction *action);
    // "TransferMode", "SystemType", "ReopenEncoding"
    void provideMenu(const QString &name, QMenu *menu);
    void provideWidget(const QString &name, QWidget *widget); // "dxHost", "dxUser", "FindHistory"

    // Creates the menus and toolbars; call once after every room has provided.
    void build();

    // The action behind a menu item or toolbar button, stand-ins included.
    QAction *action(const QString &name) const;
    QMenu *menu(const QString &name) const;       // "File", "Edit", "View", "FTP", "Tools", "Help"
    QToolBar *toolBar(const QString &name) const; // "Default", "FTP", "Search"
    QList<QToolBar *> toolBars() const;
    bool isStandIn(const QString &name) const;

Q_SIGNALS:
    void fileMenuAboutToShow();
    void ftpMenuAboutToShow();

private:
    QAction *ensure(const QString &name);
    void fillMenu(QMenu *menu, const char *const *items);
    void fillToolBar(QToolBar *bar, const char *const *items);

    QMainWindow *m_window;
    QHash<QString, QAction *> m_actions;
    QHash<QString, QMenu *> m_providedMenus;
    QHash<QString, QWidget *> m_widgets;
    QHash<QString, QMenu *> m_menus;
    QHash<QString, QToolBar *> m_toolBars;
    QList<QString> m_standIns;
};
