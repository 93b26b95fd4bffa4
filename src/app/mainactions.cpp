#include "app/mainactions.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QIcon>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QToolBar>
#include <QWidgetAction>

namespace {

// One row of the command table. The texts are only marked for translation here and are translated
// when an action is made or provided, so a translator must be installed before that.
struct CommandInfo
{
    // The lookup key, which must match the action's object name and the entry in the lists below
    // exactly.
    const char *name;
    const char *text;     // menu text
    const char *iconText; // toolbar caption, also its tooltip
    const char *shortcut;
    // May be empty, in which case the theme lookup yields a null icon and the fallback decides.
    const char *themeIcon;
    // SP_CustomBase serves as the mark for "no fallback", so such a command stays without an icon
    // if the theme has none.
    QStyle::StandardPixmap fallback;
};

// Every command of the menus and toolbars. Rooms replace these by actions of
// their own with the same object name.
const CommandInfo kCommands[] = {
    {"mNew", QT_TRANSLATE_NOOP("MainActions", "&New"), QT_TRANSLATE_NOOP("MainActions", "New"),
     "Ctrl+N", "document-new", QStyle::SP_FileIcon},
    {"mOpen", QT_TRANSLATE_NOOP("MainActions", "&Open..."),
     QT_TRANSLATE_NOOP("MainActions", "Open"), "Ctrl+O", "document-open",
     QStyle::SP_DialogOpenButton},
    {"mSave", QT_TRANSLATE_NOOP("MainActions", "&Save"), QT_TRANSLATE_NOOP("MainActions", "Save"),
     "Ctrl+S", "document-save", QStyle::SP_DialogSaveButton},
    {"mSaveAs", QT_TRANSLATE_NOOP("MainActions", "Save &As..."),
     QT_TRANSLATE_NOOP("MainActions", "Save As"), "F12", "document-save-as",
     QStyle::SP_DialogSaveButton},
    {"mClose", QT_TRANSLATE_NOOP("MainActions", "&Close"),
     QT_TRANSLATE_NOOP("MainActions", "Close"), "Ctrl+W", "document-close",
     QStyle::SP_DialogCloseButton},
    {"mCloseAll", QT_TRANSLATE_NOOP("MainActions", "C&lose All"),
     QT_TRANSLATE_NOOP("MainActions", "Close All"), "Ctrl+Alt+W", "", QStyle::SP_CustomBase},
    {"mCompareServer", QT_TRANSLATE_NOOP("MainActions", "Co&mpare with server"),
     QT_TRANSLATE_NOOP("MainActions", "Compare with server"), "", "view-split-left-right",
     QStyle::SP_FileDialogContentsView},
    {"mDownload", QT_TRANSLATE_NOOP("MainActions", "&Download"),
     QT_TRANSLATE_NOOP("MainActions", "Download"), "Ctrl+D", "go-down", QStyle::SP_ArrowDown},
    {"mUpload", QT_TRANSLATE_NOOP("MainActions", "&Upload Local File"),
     QT_TRANSLATE_NOOP("MainActions", "Upload"), "Ctrl+U", "go-up", QStyle::SP_ArrowUp},
    {"mRetry", QT_TRANSLATE_NOOP("MainActions", "&Retry Failed Transfers"),
     QT_TRANSLATE_NOOP("MainActions", "Retry"), "", "view-refresh", QStyle::SP_BrowserReload},
    {"mPrint", QT_TRANSLATE_NOOP("MainActions", "&Print..."),
     QT_TRANSLATE_NOOP("MainActions", "Print"), "Ctrl+P", "document-print", QStyle::SP_CustomBase},
    {"mExit", QT_TRANSLATE_NOOP("MainActions", "E&xit"), QT_TRANSLATE_NOOP("MainActions", "Exit"),
     "", "application-exit", QStyle::SP_CustomBase},
    {"mUndo", QT_TRANSLATE_NOOP("MainActions", "&Undo"), QT_TRANSLATE_NOOP("MainActions", "Undo"),
     "", "edit-undo", QStyle::SP_ArrowBack},
    {"mRedo", QT_TRANSLATE_NOOP("MainActions", "Redo"), QT_TRANSLATE_NOOP("MainActions", "Redo"),
     "", "edit-redo", QStyle::SP_ArrowForward},
    {"mCut", QT_TRANSLATE_NOOP("MainActions", "Cu&t"), QT_TRANSLATE_NOOP("MainActions", "Cut"),
     "Ctrl+X", "edit-cut", QStyle::SP_CustomBase},
    {"mCopy", QT_TRANSLATE_NOOP("MainActions", "&Copy"), QT_TRANSLATE_NOOP("MainActions", "Copy"),
     "Ctrl+C", "edit-copy", QStyle::SP_CustomBase},
    {"mPaste", QT_TRANSLATE_NOOP("MainActions", "&Paste"),
     QT_TRANSLATE_NOOP("MainActions", "Paste"), "Ctrl+V", "edit-paste", QStyle::SP_CustomBase},
    {"mDelete", QT_TRANSLATE_NOOP("MainActions", "&Delete"),
     QT_TRANSLATE_NOOP("MainActions", "Delete"), "Ctrl+Del", "edit-delete", QStyle::SP_CustomBase},
    {"mFind", QT_TRANSLATE_NOOP("MainActions", "&Find..."),
     QT_TRANSLATE_NOOP("MainActions", "Find"), "Ctrl+F", "edit-find",
     QStyle::SP_FileDialogContentsView},
    {"mSearchAgain", QT_TRANSLATE_NOOP("MainActions", "Search &Again"),
     QT_TRANSLATE_NOOP("MainActions", "Search Again"), "F3", "go-next", QStyle::SP_ArrowRight},
    {"mReplace", QT_TRANSLATE_NOOP("MainActions", "&Replace..."),
     QT_TRANSLATE_NOOP("MainActions", "Replace"), "Ctrl+R", "edit-find-replace",
     QStyle::SP_CustomBase},
    {"mGotoLine", QT_TRANSLATE_NOOP("MainActions", "Go to Line number"),
     QT_TRANSLATE_NOOP("MainActions", "Goto Line Number"), "Ctrl+G", "go-jump",
     QStyle::SP_CustomBase},
    {"mSelectAll", QT_TRANSLATE_NOOP("MainActions", "Select All"),
     QT_TRANSLATE_NOOP("MainActions", "Select All"), "Ctrl+A", "edit-select-all",
     QStyle::SP_CustomBase},
    {"mToolbarGeneral", QT_TRANSLATE_NOOP("MainActions", "General"),
     QT_TRANSLATE_NOOP("MainActions", "General"), "", "", QStyle::SP_CustomBase},
    {"mToolbarFTP", QT_TRANSLATE_NOOP("MainActions", "FTP"),
     QT_TRANSLATE_NOOP("MainActions", "FTP"), "", "", QStyle::SP_CustomBase},
    {"mToolbarSearch", QT_TRANSLATE_NOOP("MainActions", "&Search && Replace"),
     QT_TRANSLATE_NOOP("MainActions", "Search & Replace"), "", "", QStyle::SP_CustomBase},
    {"mFTPDir", QT_TRANSLATE_NOOP("MainActions", "FTP &Directory"),
     QT_TRANSLATE_NOOP("MainActions", "FTP Directory"), "F7", "", QStyle::SP_CustomBase},
    {"mFTPLog", QT_TRANSLATE_NOOP("MainActions", "FTP &Log"),
     QT_TRANSLATE_NOOP("MainActions", "FTP Log"), "F8", "", QStyle::SP_CustomBase},
    {"mShowExplorer", QT_TRANSLATE_NOOP("MainActions", "&Explorer"),
     QT_TRANSLATE_NOOP("MainActions", "Explorer"), "F9", "", QStyle::SP_CustomBase},
    {"mTransferQueue", QT_TRANSLATE_NOOP("MainActions", "&Transfer Queue"),
     QT_TRANSLATE_NOOP("MainActions", "Transfer Queue"), "F10", "", QStyle::SP_CustomBase},
    {"mLineNumbers", QT_TRANSLATE_NOOP("MainActions", "Line &Numbers"),
     QT_TRANSLATE_NOOP("MainActions", "Line Numbers"), "", "", QStyle::SP_CustomBase},
    {"mConnect", QT_TRANSLATE_NOOP("MainActions", "&Connect"),
     QT_TRANSLATE_NOOP("MainActions", "Connect"), "Ctrl+K", "network-connect",
     QStyle::SP_DriveNetIcon},
    {"mDisconnect", QT_TRANSLATE_NOOP("MainActions", "&Disconnect"),
     QT_TRANSLATE_NOOP("MainActions", "Disconnect"), "Ctrl+Shift+K", "network-disconnect",
     QStyle::SP_BrowserStop},
    {"mAbort", QT_TRANSLATE_NOOP("MainActions", "&Abort"),
     QT_TRANSLATE_NOOP("MainActions", "Abort"), "", "process-stop", QStyle::SP_BrowserStop},
    {"mDeleteFile", QT_TRANSLATE_NOOP("MainActions", "De&lete"),
     QT_TRANSLATE_NOOP("MainActions", "Delete"), "", "edit-delete", QStyle::SP_TrashIcon},
    {"mFTPMove", QT_TRANSLATE_NOOP("MainActions", "M&ove"),
     QT_TRANSLATE_NOOP("MainActions", "Move"), "", "", QStyle::SP_CustomBase},
    {"mRename", QT_TRANSLATE_NOOP("MainActions", "&Rename"),
     QT_TRANSLATE_NOOP("MainActions", "Rename"), "", "", QStyle::SP_CustomBase},
    {"mPopChangeDir", QT_TRANSLATE_NOOP("MainActions", "Chan&ge Directory"),
     QT_TRANSLATE_NOOP("MainActions", "Change Directory"), "", "folder", QStyle::SP_DirIcon},
    {"mPopCreateDir", QT_TRANSLATE_NOOP("MainActions", "&Make Directory"),
     QT_TRANSLATE_NOOP("MainActions", "Make Directory"), "", "folder-new",
     QStyle::SP_FileDialogNewFolder},
    {"mSynchronise", QT_TRANSLATE_NOOP("MainActions", "Compare and Sy&nchronise Folders..."),
     QT_TRANSLATE_NOOP("MainActions", "Compare and Synchronise Folders"), "", "view-refresh",
     QStyle::SP_BrowserReload},
    {"mProperties", QT_TRANSLATE_NOOP("MainActions", "&Properties..."),
     QT_TRANSLATE_NOOP("MainActions", "Properties"), "", "document-properties",
     QStyle::SP_FileDialogInfoView},
    {"mPopEditOptions", QT_TRANSLATE_NOOP("MainActions", "Editor &Properties..."),
     QT_TRANSLATE_NOOP("MainActions", "Editor Properties"), "", "preferences-desktop-font",
     QStyle::SP_CustomBase},
    {"dxSites", QT_TRANSLATE_NOOP("MainActions", "Site&Manager..."),
     QT_TRANSLATE_NOOP("MainActions", "SiteManager"), "", "network-server",
     QStyle::SP_DriveNetIcon},
    {"mOptions", QT_TRANSLATE_NOOP("MainActions", "&Options..."),
     QT_TRANSLATE_NOOP("MainActions", "Options"), "F11", "preferences-system",
     QStyle::SP_CustomBase},
    {"mDocumentation", QT_TRANSLATE_NOOP("MainActions", "&Documentation"),
     QT_TRANSLATE_NOOP("MainActions", "&Documentation"), "F1", "help-contents",
     QStyle::SP_DialogHelpButton},
    {"mCheckforupdates", QT_TRANSLATE_NOOP("MainActions", "Check for &updates"),
     QT_TRANSLATE_NOOP("MainActions", "Check for updates"), "", "system-software-update",
     QStyle::SP_CustomBase},
    {"mForum", QT_TRANSLATE_NOOP("MainActions", "Online &Support Forum"),
     QT_TRANSLATE_NOOP("MainActions", "Online Support Forum"), "", "", QStyle::SP_CustomBase},
    {"mAbout", QT_TRANSLATE_NOOP("MainActions", "&About..."),
     QT_TRANSLATE_NOOP("MainActions", "About"), "", "help-about", QStyle::SP_MessageBoxInformation},
};

// Returns null for a name that is not in the table. Callers must allow for that, since provide()
// and ensure() accept such names too.
const CommandInfo *findCommand(const QString &name)
{
    for (const CommandInfo &info : kCommands) {
        if (name == QLatin1String(info.name))
            return &info;
    }
    return nullptr;
}

// "-" is a separator, "@X" a submenu provided by a room, "#X" a widget.
const char *const kFileMenu[] = {
    "mNew",      "mOpen", "mSave",          "mSaveAs", "@ReopenEncoding", "mClose",
    "mCloseAll", "-",     "mCompareServer", "-",       "mDownload",       "mUpload",
    "mRetry",    "-",     "mPrint",         "-",       "mExit",           nullptr};
// Every list must end with nullptr, as the fill loops have no other way to find the end.
const char *const kEditMenu[] = {"mUndo",    "mRedo",     "-", "mCut",       "mCopy",
                                 "mPaste",   "mDelete",   "-", "mFind",      "mSearchAgain",
                                 "mReplace", "mGotoLine", "-", "mSelectAll", nullptr};
const char *const kFtpMenu[] = {"mConnect",      "mDisconnect",   "mAbort",  "-",
                                "mDeleteFile",   "mFTPMove",      "mRename", "-",
                                "mPopChangeDir", "mPopCreateDir", "-",       "@TransferMode",
                                "@SystemType",   "mProperties",   "-",       "mSynchronise",
                                nullptr};
const char *const kToolsMenu[] = {"mPopEditOptions", "dxSites", "mOptions", nullptr};
const char *const kHelpMenu[] = {"mDocumentation", "mCheckforupdates", "mForum", "-", "mAbout",
                                 nullptr};
// Comes after the Toolbars submenu, which build() adds to the View menu first.
const char *const kViewMenu[] = {"mFTPDir", "mFTPLog",      "mShowExplorer", "mTransferQueue",
                                 "-",       "mLineNumbers", nullptr};
const char *const kToolbarsMenu[] = {"mToolbarGeneral", "mToolbarFTP", "mToolbarSearch", nullptr};

// Toolbar lists write a separator as "|", not "-". The marks are not interchangeable:
// fillToolBar() would take "-" for a command name and add a disabled action for it.
const char *const kDefaultBar[] = {
    "mNew", "mOpen", "mSave", "mPrint", "|", "mUndo",           "mRedo",
    "|",    "mCut",  "mCopy", "mPaste", "|", "mPopEditOptions", nullptr};
// Commands that are also in a menu, such as mDownload, resolve to the same action there, so their
// state never has to be set twice.
const char *const kFtpBar[] = {"mConnect", "mDisconnect", "mAbort",  "#dxHost",        "#dxUser",
                               "|",        "mDownload",   "mUpload", "mRetry",         "|",
                               "dxSites",  "mOptions",    "|",       "mDocumentation", nullptr};
const char *const kSearchBar[] = {"#FindHistory", "mFind",     "mSearchAgain",
                                  "mReplace",     "mGotoLine", nullptr};

// The theme's icon for a command, else Qt's own where one fits.
QIcon commandIcon(const CommandInfo &info, const QStyle *style)
{
    // A theme may lack the icon: "go-down" then gives way to the style's SP_ArrowDown, while
    // "edit-cut" has no fallback and stays blank.
    QIcon icon = QIcon::fromTheme(QString::fromLatin1(info.themeIcon));
    if (icon.isNull() && info.fallback != QStyle::SP_CustomBase)
        icon = style->standardIcon(info.fallback);
    return icon;
}

} // namespace

// The window is the parent and so deletes this object. Menus and toolbars are not made here but in
// build(), which leaves time for the provide calls in between.
MainActions::MainActions(QMainWindow *window)
    : QObject(window)
    , m_window(window)
{
}

void MainActions::provide(QAction *action)
{
    const QString name = action->objectName();
    const CommandInfo *info = findCommand(name);
    // A caption equal to the menu text without its ampersands is taken as derived from that text
    // and replaced by the table's. For example, "Go to Line number" becomes "Goto Line Number",
    // while a caption that differs is kept. text() returns a copy, so remove() leaves the action's
    // own text alone.
    if (info && action->iconText() == action->text().remove(QLatin1Char('&')))
        action->setIconText(QCoreApplication::translate("MainActions", info->iconText));
    // An icon the action already has wins over the table's.
    if (info && action->icon().isNull())
        action->setIcon(commandIcon(*info, m_window->style()));
    m_actions.insert(name, action);
    // From here on isStandIn() is false for the name, and CommandState may enable the command.
    m_standIns.removeAll(name);
}

// The name is the list entry without its "@", for example "TransferMode". The menu must be handed
// in before build(); it becomes visible to menu() only once fillMenu() has placed it.
void MainActions::provideMenu(const QString &name, QMenu *menu)
{
    m_providedMenus.insert(name, menu);
}

// Here too the name goes without its mark: "FindHistory" for "#FindHistory". A widget handed in
// after build() appears on no toolbar.
void MainActions::provideWidget(const QString &name, QWidget *widget)
{
    m_widgets.insert(name, widget);
}

QAction *MainActions::ensure(const QString &name)
{
    if (QAction *existing = m_actions.value(name))
        return existing;
    // For a name missing from the table the action is still made, but without text, icon or
    // shortcut.
    const CommandInfo *info = findCommand(name);
    auto *action = new QAction(m_window);
    action->setObjectName(name);
    if (info) {
        action->setText(QCoreApplication::translate("MainActions", info->text));
        action->setIconText(QCoreApplication::translate("MainActions", info->iconText));
        // Tests the first character, so the empty string sets no key sequence.
        if (*info->shortcut)
            action->setShortcut(QKeySequence(QString::fromLatin1(info->shortcut)));
        action->setIcon(commandIcon(*info, m_window->style()));
    }
    // A command nobody has implemented yet stays visible but disabled.
    action->setEnabled(false);
    m_actions.insert(name, action);
    // Remembers that nothing stands behind this action, so that CommandState::enable() keeps it
    // off even when its rule would allow it.
    m_standIns.append(name);
    return action;
}

bool MainActions::isStandIn(const QString &name) const
{
    return m_standIns.contains(name);
}

// Appends the items of a list to a menu in order. Existing entries stay, which lets build() fill
// the View menu in two steps.
void MainActions::fillMenu(QMenu *menu, const char *const *items)
{
    for (; *items; ++items) {
        const QString item = QString::fromLatin1(*items);
        if (item == QLatin1String("-")) {
            menu->addSeparator();
        } else if (item.startsWith(QLatin1Char('@'))) {
            QMenu *sub = m_providedMenus.value(item.mid(1));
            if (!sub) {
                // The last title serves every other "@" name. In the present lists that is only
                // "@SystemType", so a new submenu that may be missing needs a case of its own
                // here.
                const QString title = item == QLatin1String("@TransferMode") ? tr("&Transfer Mode")
                                      : item == QLatin1String("@ReopenEncoding")
                                          ? tr("Reopen with &Encoding")
                                          : tr("&System Type");
                // QMenu::addMenu() does not take ownership of a menu passed to it, so the window
                // is made the parent and deletes it.
                sub = new QMenu(title, m_window);
                sub->setEnabled(false);
            }
            // Gives provided and placeholder menus the same kind of object name, "@SystemType"
            // becoming "mSystemType". A name set earlier by the provider is overwritten.
            sub->setObjectName(QStringLiteral("m") + item.mid(1));
            menu->addMenu(sub);
            // Stored under the bare name, the one CommandState::mFTPClick() asks for.
            m_menus.insert(item.mid(1), sub);
        } else {
            menu->addAction(ensure(item));
        }
    }
}

// The toolbar counterpart of fillMenu(), with "|" for separators and "#" for widgets.
void MainActions::fillToolBar(QToolBar *bar, const char *const *items)
{
    for (; *items; ++items) {
        const QString item = QString::fromLatin1(*items);
        if (item == QLatin1String("|")) {
            bar->addSeparator();
        } else if (item.startsWith(QLatin1Char('#'))) {
            if (QWidget *widget = m_widgets.value(item.mid(1)))
                bar->addWidget(widget);
        } else {
            bar->addAction(ensure(item));
        }
    }
}

// Creates all menus and toolbars. It is meant to run once, after the provide calls, because a
// second run would add every menu and toolbar again.
void MainActions::build()
{
    QMenuBar *bar = m_window->menuBar();
    // Adds a top-level menu and registers it under its key. Keys such as "File" share one map with
    // submenu names such as "TransferMode", so the two sets must not overlap.
    auto addMenu = [&](const QString &key, const QString &title, const char *const *items) {
        QMenu *menu = bar->addMenu(title);
        menu->setObjectName(QStringLiteral("menu") + key);
        if (items)
            fillMenu(menu, items);
        m_menus.insert(key, menu);
        return menu;
    };
    QMenu *file = addMenu(QStringLiteral("File"), tr("&File"), kFileMenu);
    // Passed on as a signal before the menu opens, which gives a listener the chance to set the
    // entries' state in time.
    connect(file, &QMenu::aboutToShow, this, &MainActions::fileMenuAboutToShow);
    addMenu(QStringLiteral("Edit"), tr("&Edit"), kEditMenu);
    // Starts empty, because the Toolbars submenu has to come before the entries of kViewMenu.
    QMenu *view = addMenu(QStringLiteral("View"), tr("&View"), nullptr);
    QMenu *toolbars = view->addMenu(tr("&Toolbars"));
    toolbars->setObjectName(QStringLiteral("mToolbars"));
    fillMenu(toolbars, kToolbarsMenu);
    fillMenu(view, kViewMenu);
    QMenu *ftp = addMenu(QStringLiteral("FTP"), tr("FT&P"), kFtpMenu);
    connect(ftp, &QMenu::aboutToShow, this, &MainActions::ftpMenuAboutToShow);
    addMenu(QStringLiteral("Tools"), tr("&Tools"), kToolsMenu);
    addMenu(QStringLiteral("Help"), tr("&Help"), kHelpMenu);

    // "Save As" also answers Ctrl+Shift+S.
    QAction *saveAs = ensure(QStringLiteral("mSaveAs"));
    // setShortcuts() replaces the whole list, so F12 from the table has to be named again. This
    // also applies to a provided action, whose own shortcuts are lost here.
    saveAs->setShortcuts({QKeySequence(Qt::Key_F12), QKeySequence(QStringLiteral("Ctrl+Shift+S"))});

    auto addBar = [&](const QString &name, const QString &title, const char *const *items) {
        auto *toolBar = new QToolBar(title, m_window);
        // QMainWindow::saveState() and restoreState() recognise toolbars by object name, so
        // changing one makes a saved layout miss that bar.
        toolBar->setObjectName(name);
        toolBar->setAccessibleName(title);
        fillToolBar(toolBar, items);
        m_toolBars.insert(name, toolBar);
        return toolBar;
    };
    // "FTP" alone on the first row, "Default" and "Search" on the second.
    m_window->addToolBar(Qt::TopToolBarArea, addBar(QStringLiteral("FTP"), tr("FTP"), kFtpBar));
    // Starts a new row: bars added after the break go below the FTP bar.
    m_window->addToolBarBreak(Qt::TopToolBarArea);
    m_window->addToolBar(Qt::TopToolBarArea,
                         addBar(QStringLiteral("Default"), tr("General"), kDefaultBar));
    m_window->addToolBar(Qt::TopToolBarArea,
                         addBar(QStringLiteral("Search"), tr("Search & Replace"), kSearchBar));

    for (QAction *action : std::as_const(m_actions)) {
        if (action->toolTip().isEmpty() || action->toolTip() == action->text())
            action->setToolTip(action->iconText());
    }
}

// Null for a name that was neither provided nor placed by build(), so callers have to check.
QAction *MainActions::action(const QString &name) const
{
    return m_actions.value(name);
}

// Finds top-level menus by key and submenus by bare name, and returns null before build(). The
// Toolbars submenu is not registered and cannot be found this way.
QMenu *MainActions::menu(const QString &name) const
{
    return m_menus.value(name);
}

// Takes the bar's object name, "FTP", "Default" or "Search", and not its translated title. Null
// before build().
QToolBar *MainActions::toolBar(const QString &name) const
{
    return m_toolBars.value(name);
}

// The order is fixed as Default, FTP, Search and differs from the rows on screen, where FTP comes
// first. Before build() the list holds three null pointers.
QList<QToolBar *> MainActions::toolBars() const
{
    return {m_toolBars.value(QStringLiteral("Default")), m_toolBars.value(QStringLiteral("FTP")),
            m_toolBars.value(QStringLiteral("Search"))};
}
