#include "app/mainactions.h"

#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QToolBar>
#include <QWidgetAction>

namespace {

struct CommandInfo
{
    const char *name;
    const char *text;     // menu text
    const char *iconText; // toolbar caption, also its tooltip
    const char *shortcut;
    const char *themeIcon;
    QStyle::StandardPixmap fallback;
};

// Every command of the menus and toolbars. Rooms replace these by actions of
// their own with the same object name.
const CommandInfo kCommands[] = {
    {"mNew", "&New", "New", "Ctrl+N", "document-new", QStyle::SP_FileIcon},
    {"mOpen", "&Open...", "Open", "Ctrl+O", "document-open", QStyle::SP_DialogOpenButton},
    {"mSave", "&Save", "Save", "Ctrl+S", "document-save", QStyle::SP_DialogSaveButton},
    {"mSaveAs", "Save &As...", "Save As", "F12", "document-save-as", QStyle::SP_DialogSaveButton},
    {"mClose", "&Close", "Close", "Ctrl+W", "document-close", QStyle::SP_DialogCloseButton},
    {"mCloseAll", "C&lose All", "Close All", "Ctrl+Alt+W", "", QStyle::SP_CustomBase},
    {"mDownload", "&Download", "Download", "Ctrl+D", "go-down", QStyle::SP_ArrowDown},
    {"mUpload", "&Upload Local File", "Upload", "Ctrl+U", "go-up", QStyle::SP_ArrowUp},
    {"mRetry", "&Retry Failed Transfers", "Retry", "", "view-refresh", QStyle::SP_BrowserReload},
    {"mPrint", "&Print...", "Print", "Ctrl+P", "document-print", QStyle::SP_CustomBase},
    {"mExit", "E&xit", "Exit", "", "application-exit", QStyle::SP_CustomBase},
    {"mUndo", "&Undo", "Undo", "", "edit-undo", QStyle::SP_ArrowBack},
    {"mRedo", "Redo", "Redo", "", "edit-redo", QStyle::SP_ArrowForward},
    {"mCut", "Cu&t", "Cut", "Ctrl+X", "edit-cut", QStyle::SP_CustomBase},
    {"mCopy", "&Copy", "Copy", "Ctrl+C", "edit-copy", QStyle::SP_CustomBase},
    {"mPaste", "&Paste", "Paste", "Ctrl+V", "edit-paste", QStyle::SP_CustomBase},
    {"mDelete", "&Delete", "Delete", "Ctrl+Del", "edit-delete", QStyle::SP_CustomBase},
    {"mFind", "&Find...", "Find", "Ctrl+F", "edit-find", QStyle::SP_FileDialogContentsView},
    {"mSearchAgain", "Search &Again", "Search Again", "F3", "go-next", QStyle::SP_ArrowRight},
    {"mReplace", "&Replace...", "Replace", "Ctrl+R", "edit-find-replace", QStyle::SP_CustomBase},
    {"mGotoLine", "Go to Line number", "Goto Line Number", "Ctrl+G", "go-jump",
     QStyle::SP_CustomBase},
    {"mSelectAll", "Select All", "Select All", "Ctrl+A", "edit-select-all", QStyle::SP_CustomBase},
    {"mToolbarGeneral", "General", "General", "", "", QStyle::SP_CustomBase},
    {"mToolbarFTP", "FTP", "FTP", "", "", QStyle::SP_CustomBase},
    {"mToolbarSearch", "&Search && Replace", "Search & Replace", "", "", QStyle::SP_CustomBase},
    {"mFTPDir", "FTP &Directory", "FTP Directory", "F7", "", QStyle::SP_CustomBase},
    {"mFTPLog", "FTP &Log", "FTP Log", "F8", "", QStyle::SP_CustomBase},
    {"mShowExplorer", "&Explorer", "Explorer", "F9", "", QStyle::SP_CustomBase},
    {"mTransferQueue", "&Transfer Queue", "Transfer Queue", "F10", "", QStyle::SP_CustomBase},
    {"mLineNumbers", "Line &Numbers", "Line Numbers", "", "", QStyle::SP_CustomBase},
    {"mConnect", "&Connect", "Connect", "Ctrl+K", "network-connect", QStyle::SP_DriveNetIcon},
    {"mDisconnect", "&Disconnect", "Disconnect", "Ctrl+Shift+K", "network-disconnect",
     QStyle::SP_BrowserStop},
    {"mAbort", "&Abort", "Abort", "", "process-stop", QStyle::SP_BrowserStop},
    {"mDeleteFile", "De&lete", "Delete", "", "edit-delete", QStyle::SP_TrashIcon},
    {"mFTPMove", "M&ove", "Move", "", "", QStyle::SP_CustomBase},
    {"mRename", "&Rename", "Rename", "", "", QStyle::SP_CustomBase},
    {"mPopChangeDir", "Chan&ge Directory", "Change Directory", "", "folder", QStyle::SP_DirIcon},
    {"mPopCreateDir", "&Make Directory", "Make Directory", "", "folder-new",
     QStyle::SP_FileDialogNewFolder},
    {"mProperties", "&Properties...", "Properties", "", "document-properties",
     QStyle::SP_FileDialogInfoView},
    {"mPopEditOptions", "Editor &Properties...", "Editor Properties", "",
     "preferences-desktop-font", QStyle::SP_CustomBase},
    {"dxSites", "Site&Manager...", "SiteManager", "", "network-server", QStyle::SP_DriveNetIcon},
    {"mOptions", "&Options...", "Options", "F11", "preferences-system", QStyle::SP_CustomBase},
    {"mDocumentation", "&Documentation", "&Documentation", "F1", "help-contents",
     QStyle::SP_DialogHelpButton},
    {"mCheckforupdates", "Check for &updates", "Check for updates", "", "system-software-update",
     QStyle::SP_CustomBase},
    {"mForum", "Online &Support Forum", "Online Support Forum", "", "", QStyle::SP_CustomBase},
    {"mAbout", "&About...", "About", "", "help-about", QStyle::SP_MessageBoxInformation},
};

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
    "mNew",      "mOpen",   "mSave",  "mSaveAs", "@ReopenEncoding", "mClose", "mCloseAll", "-",
    "mDownload", "mUpload", "mRetry", "-",       "mPrint",          "-",      "mExit",     nullptr};
const char *const kEditMenu[] = {"mUndo",    "mRedo",     "-", "mCut",       "mCopy",
                                 "mPaste",   "mDelete",   "-", "mFind",      "mSearchAgain",
                                 "mReplace", "mGotoLine", "-", "mSelectAll", nullptr};
const char *const kFtpMenu[] = {"mConnect",      "mDisconnect",   "mAbort",  "-",
                                "mDeleteFile",   "mFTPMove",      "mRename", "-",
                                "mPopChangeDir", "mPopCreateDir", "-",       "@TransferMode",
                                "@SystemType",   "mProperties",   nullptr};
const char *const kToolsMenu[] = {"mPopEditOptions", "dxSites", "mOptions", nullptr};
const char *const kHelpMenu[] = {"mDocumentation", "mCheckforupdates", "mForum", "-", "mAbout",
                                 nullptr};
const char *const kViewMenu[] = {"mFTPDir", "mFTPLog",      "mShowExplorer", "mTransferQueue",
                                 "-",       "mLineNumbers", nullptr};
const char *const kToolbarsMenu[] = {"mToolbarGeneral", "mToolbarFTP", "mToolbarSearch", nullptr};

const char *const kDefaultBar[] = {
    "mNew", "mOpen", "mSave", "mPrint", "|", "mUndo",           "mRedo",
    "|",    "mCut",  "mCopy", "mPaste", "|", "mPopEditOptions", nullptr};
const char *const kFtpBar[] = {"mConnect", "mDisconnect", "mAbort",  "#dxHost",        "#dxUser",
                               "|",        "mDownload",   "mUpload", "mRetry",         "|",
                               "dxSites",  "mOptions",    "|",       "mDocumentation", nullptr};
const char *const kSearchBar[] = {"#FindHistory", "mFind",     "mSearchAgain",
                                  "mReplace",     "mGotoLine", nullptr};

// The theme's icon for a command, else Qt's own where one fits.
QIcon commandIcon(const CommandInfo &info, const QStyle *style)
{
    QIcon icon = QIcon::fromTheme(QString::fromLatin1(info.themeIcon));
    if (icon.isNull() && info.fallback != QStyle::SP_CustomBase)
        icon = style->standardIcon(info.fallback);
    return icon;
}

} // namespace

MainActions::MainActions(QMainWindow *window)
    : QObject(window)
    , m_window(window)
{
}

void MainActions::provide(QAction *action)
{
    const QString name = action->objectName();
    const CommandInfo *info = findCommand(name);
    if (info && action->iconText() == action->text().remove(QLatin1Char('&')))
        action->setIconText(QString::fromUtf8(info->iconText));
    if (info && action->icon().isNull())
        action->setIcon(commandIcon(*info, m_window->style()));
    m_actions.insert(name, action);
    m_standIns.removeAll(name);
}

void MainActions::provideMenu(const QString &name, QMenu *menu)
{
    m_providedMenus.insert(name, menu);
}

void MainActions::provideWidget(const QString &name, QWidget *widget)
{
    m_widgets.insert(name, widget);
}

QAction *MainActions::ensure(const QString &name)
{
    if (QAction *existing = m_actions.value(name))
        return existing;
    const CommandInfo *info = findCommand(name);
    auto *action = new QAction(m_window);
    action->setObjectName(name);
    if (info) {
        action->setText(QString::fromUtf8(info->text));
        action->setIconText(QString::fromUtf8(info->iconText));
        if (*info->shortcut)
            action->setShortcut(QKeySequence(QString::fromLatin1(info->shortcut)));
        action->setIcon(commandIcon(*info, m_window->style()));
    }
    // A command nobody has implemented yet stays visible but disabled.
    action->setEnabled(false);
    m_actions.insert(name, action);
    m_standIns.append(name);
    return action;
}

bool MainActions::isStandIn(const QString &name) const
{
    return m_standIns.contains(name);
}

void MainActions::fillMenu(QMenu *menu, const char *const *items)
{
    for (; *items; ++items) {
        const QString item = QString::fromLatin1(*items);
        if (item == QLatin1String("-")) {
            menu->addSeparator();
        } else if (item.startsWith(QLatin1Char('@'))) {
            QMenu *sub = m_providedMenus.value(item.mid(1));
            if (!sub) {
                const QString title = item == QLatin1String("@TransferMode") ? tr("&Transfer Mode")
                                      : item == QLatin1String("@ReopenEncoding")
                                          ? tr("Reopen with &Encoding")
                                          : tr("&System Type");
                sub = new QMenu(title, m_window);
                sub->setEnabled(false);
            }
            sub->setObjectName(QStringLiteral("m") + item.mid(1));
            menu->addMenu(sub);
            m_menus.insert(item.mid(1), sub);
        } else {
            menu->addAction(ensure(item));
        }
    }
}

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

void MainActions::build()
{
    QMenuBar *bar = m_window->menuBar();
    auto addMenu = [&](const QString &key, const QString &title, const char *const *items) {
        QMenu *menu = bar->addMenu(title);
        menu->setObjectName(QStringLiteral("menu") + key);
        if (items)
            fillMenu(menu, items);
        m_menus.insert(key, menu);
        return menu;
    };
    QMenu *file = addMenu(QStringLiteral("File"), tr("&File"), kFileMenu);
    connect(file, &QMenu::aboutToShow, this, &MainActions::fileMenuAboutToShow);
    addMenu(QStringLiteral("Edit"), tr("&Edit"), kEditMenu);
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
    saveAs->setShortcuts({QKeySequence(Qt::Key_F12), QKeySequence(QStringLiteral("Ctrl+Shift+S"))});

    auto addBar = [&](const QString &name, const QString &title, const char *const *items) {
        auto *toolBar = new QToolBar(title, m_window);
        toolBar->setObjectName(name);
        toolBar->setAccessibleName(title);
        fillToolBar(toolBar, items);
        m_toolBars.insert(name, toolBar);
        return toolBar;
    };
    // "FTP" alone on the first row, "Default" and "Search" on the second.
    m_window->addToolBar(Qt::TopToolBarArea, addBar(QStringLiteral("FTP"), tr("FTP"), kFtpBar));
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

QAction *MainActions::action(const QString &name) const
{
    return m_actions.value(name);
}

QMenu *MainActions::menu(const QString &name) const
{
    return m_menus.value(name);
}

QToolBar *MainActions::toolBar(const QString &name) const
{
    return m_toolBars.value(name);
}

QList<QToolBar *> MainActions::toolBars() const
{
    return {m_toolBars.value(QStringLiteral("Default")), m_toolBars.value(QStringLiteral("FTP")),
            m_toolBars.value(QStringLiteral("Search"))};
}
