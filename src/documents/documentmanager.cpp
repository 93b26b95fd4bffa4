/*
 * Sets up the document side of the main window and answers its questions about the active tab. The
 * constructor fills unset hooks, builds highlighters, dialogs and actions, and then connects the
 * page control, the session and two timers to them. Queries start from the current page:
 * activeTab() finds the document tab, activeEditor() narrows it to text, and the status texts and
 * command states follow from these. New tabs go through appendTab(), which switches pages with a
 * quiet flag set, so that PageControlChange() checks for a reload just when the switch came from
 * elsewhere.
 */
#include "documents/documentmanager.h"

#include "documents/documenthelpers.h"
#include "documents/tfinddialog.h"
#include "documents/timagezoom.h"
#include "documents/tmytab.h"
#include "documents/treplacedialog.h"
#include "documents/tsyntaxmemo.h"
#include "documents/tsyntaxmemoparser.h"
#include "session/remotesession.h"
#include "session/sessionstate.h"
#include "sites/currentsiteprofile.h"
#include "ui/messagebox.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

// The cursors live in this static library's resources, which need an
// explicit start.
static void initDocumentResources()
{
    Q_INIT_RESOURCE(documents);
}

// The order matters: hooks first, then the highlighters and dialogs, then the actions, and the
// signal connections after that. A page change runs updateCommandState(), which uses the
// "mSearchAgain" action, the find dialog and the hooks without testing them.
DocumentManager::DocumentManager(QTabWidget *pageControl, RemoteSession *session,
                                 SessionState *state, CurrentSiteProfile *site, QWidget *window,
                                 DocumentHooks hooks, QObject *parent)
    : QObject(parent)
    , m_pages(pageControl)
    , m_session(session)
    , m_state(state)
    , m_site(site)
    , m_window(window)
    , m_hooks(std::move(hooks))
{
    initDocumentResources();
    // Calling an empty std::function throws std::bad_function_call, so the defaults must be in
    // place before anything can reach a hook.
    applyDefaults();
    // The trailing slash is part of the folder convention here: a path is made as LocalFolder +
    // FileName with nothing put between them.
    TempDir = QDir::tempPath() + QLatin1Char('/');
    TextParser =
        new TSyntaxMemoParser(TSyntaxMemoParser::PlainText, QStringLiteral("TextParser"), this);
    HTMLSyntaxParser =
        new TSyntaxMemoParser(TSyntaxMemoParser::Html, QStringLiteral("HTMLSyntaxParser"), this);
    PHPSyntaxParser =
        new TSyntaxMemoParser(TSyntaxMemoParser::Php, QStringLiteral("PHPSyntaxParser"), this);
    for (TSyntaxMemoParser::Kind kind : TSyntaxMemoParser::languageKinds())
        LanguageParsers << new TSyntaxMemoParser(kind, TSyntaxMemoParser::settingsName(kind), this);
    m_findDialog = new TFindDialog(window);
    m_replaceDialog = new TReplaceDialog(window);
    connect(m_replaceDialog, &TReplaceDialog::findNext, this, &DocumentManager::ReplaceDialogFind);
    connect(m_replaceDialog, &TReplaceDialog::replace, this,
            &DocumentManager::ReplaceDialogReplace);
    createActions();
    createEncodingMenu();
    // Without a page control the queries still work and report no document. appendTab() and
    // setCurrentQuietly() use m_pages untested and need a real one.
    if (m_pages) {
        connect(m_pages, &QTabWidget::currentChanged, this, &DocumentManager::PageControlChange);
        // With this policy the tab bar emits customContextMenuRequested instead of handling the
        // menu event itself.
        m_pages->tabBar()->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(m_pages->tabBar(), &QWidget::customContextMenuRequested, this,
                &DocumentManager::PageControlContextPopup);
        m_pages->tabBar()->setAcceptDrops(true);
        // The tab bar is a plain widget owned by the page control, so its events are seen through
        // eventFilter() and not through overrides.
        m_pages->tabBar()->installEventFilter(this);
    }
    if (m_session) {
        // Only the change to idle matters here; the start of an operation is ignored.
        connect(m_session, &RemoteSession::busyChanged, this, [this](bool busy) {
            if (!busy)
                onSessionIdle();
        });
    }
    m_journalTimer = new QTimer(this);
    m_journalTimer->setInterval(3000);
    connect(m_journalTimer, &QTimer::timeout, this, &DocumentManager::journalTick);
    m_journalTimer->start();
    m_watchTimer = new QTimer(this);
    m_watchTimer->setInterval(30000);
    connect(m_watchTimer, &QTimer::timeout, this, &DocumentManager::watchOpenDocuments);
    m_watchTimer->start();
}

DocumentManager::~DocumentManager() = default;

// Fills each hook the window left empty, so that the code can call these without a test. The hooks
// reconnect, connectToServer and watchServerFiles are not filled: being unset has its own meaning
// for them, and callers must test them first.
void DocumentManager::applyDefaults()
{
    auto &h = m_hooks;
    if (!h.logStatus)
        h.logStatus = [](const QString &) {};
    if (!h.logError)
        h.logError = [](const QString &) {};
    // The default captures this, which is sound because the function is stored in m_hooks and
    // lives no longer than the manager. It takes a null m_state as "nothing to mark".
    if (!h.setBusy)
        h.setBusy = [this](bool busy) {
            if (m_state)
                m_state->setBusy(busy);
        };
    if (!h.saveStatusText)
        h.saveStatusText = [] {};
    if (!h.restoreStatusText)
        h.restoreStatusText = [] {};
    if (!h.isBinaryExtension)
        h.isBinaryExtension = [](const QString &) { return false; };
    if (!h.readListing)
        h.readListing = [] {};
    if (!h.changeRemoteDirectory)
        h.changeRemoteDirectory = [](const QString &) {};
    if (!h.syntaxOn)
        h.syntaxOn = [] { return true; };
    // The text lists for HTML and PHP are comma-separated names without a dot, while the image
    // list below is a QStringList whose entries carry the dot. A replacement hook has to keep the
    // form of its own list.
    if (!h.htmlExtensions)
        h.htmlExtensions = [] { return QStringLiteral("html, htm, xml, xsl"); };
    if (!h.phpExtensions)
        h.phpExtensions = [] { return QStringLiteral("php, php3, php4"); };
    if (!h.imageLinksEnabled)
        h.imageLinksEnabled = [] { return true; };
    if (!h.imageExtensions)
        h.imageExtensions = [] {
            return QStringList{QStringLiteral(".gif"), QStringLiteral(".jpg")};
        };
    if (!h.updateCommandState)
        h.updateCommandState = [] {};
    if (!h.updateCommandEnabling)
        h.updateCommandEnabling = [] {};
    if (!h.showStatusText)
        h.showStatusText = [](const QString &) {};
    if (!h.showCaretText)
        h.showCaretText = [](const QString &) {};
    if (!h.showDocumentFormat)
        h.showDocumentFormat = [](const QString &) {};
    if (!h.remoteSelectionCount)
        h.remoteSelectionCount = [] { return 0; };
    if (!h.remoteFirstSelectedIsFile)
        h.remoteFirstSelectedIsFile = [] { return false; };
    if (!h.remoteListWidget)
        h.remoteListWidget = []() -> QWidget * { return nullptr; };
    if (!h.openRemoteSelection)
        h.openRemoteSelection = [] {};
    if (!h.localListHasFocus)
        h.localListHasFocus = [] { return false; };
    if (!h.localListVerb)
        h.localListVerb = [](const QString &) {};
    if (!h.remoteBytes)
        h.remoteBytes = [](const QString &s) { return s.toUtf8(); };
}

QByteArray DocumentManager::toRemote(const QString &text) const
{
    return m_hooks.remoteBytes(text);
}

// Linear search by exact, case-sensitive object name; an unknown name gives nullptr. Several
// callers here use the result untested, so renaming an action in createActions() means changing
// those strings too.
QAction *DocumentManager::action(const QString &objectName) const
{
    for (QAction *a : m_actions) {
        if (a->objectName() == objectName)
            return a;
    }
    return nullptr;
}

void DocumentManager::createActions()
{
    QStyle *style = m_window ? m_window->style() : QApplication::style();
    // Builds one action, registers it in m_actions and returns it for further changes. The slot
    // parameter is generic so that both lambdas and member function pointers fit; the standard
    // pixmap is used when the icon theme lacks the named icon.
    auto make = [&](const char *name, const QString &text, const QKeySequence &key,
                    const char *theme, QStyle::StandardPixmap fallback, auto slot) {
        auto *a = new QAction(QIcon::fromTheme(QLatin1String(theme), style->standardIcon(fallback)),
                              text, this);
        a->setObjectName(QLatin1String(name));
        if (!key.isEmpty())
            a->setShortcut(key);
        connect(a, &QAction::triggered, this, slot);
        m_actions << a;
        return a;
    };
    using S = QStyle;
    make("mNew", tr("&New"), QKeySequence(QStringLiteral("Ctrl+N")), "document-new", S::SP_FileIcon,
         [this] { NewDocument(); });
    make("mOpen", tr("&Open..."), QKeySequence(QStringLiteral("Ctrl+O")), "document-open",
         S::SP_DialogOpenButton, &DocumentManager::mOpenClick);
    make("mSave", tr("&Save"), QKeySequence(QStringLiteral("Ctrl+S")), "document-save",
         S::SP_DialogSaveButton, &DocumentManager::mSaveClick);
    QAction *saveAs =
        make("mSaveAs", tr("Save &As..."), QKeySequence(Qt::Key_F12), "document-save-as",
             S::SP_DialogSaveButton, &DocumentManager::mSaveAsClick);
    // setShortcuts() replaces the whole list, so F12 is named again beside Ctrl+Shift+S. Being
    // first, it stays the primary shortcut, the one shown in menus.
    saveAs->setShortcuts({QKeySequence(Qt::Key_F12), QKeySequence(QStringLiteral("Ctrl+Shift+S"))});
    make("mClose", tr("&Close"), QKeySequence(QStringLiteral("Ctrl+W")), "document-close",
         S::SP_DialogCloseButton, [this] { CloseCurrentDocument(); });
    make("mCloseAll", tr("C&lose All"), QKeySequence(QStringLiteral("Ctrl+Alt+W")), "window-close",
         S::SP_DialogCloseButton, [this] { CloseAll(); });
    make("mPrint", tr("&Print..."), QKeySequence(QStringLiteral("Ctrl+P")), "document-print",
         S::SP_FileDialogDetailedView, &DocumentManager::mPrintClick);
    make("mUndo", tr("&Undo"), QKeySequence(), "edit-undo", S::SP_ArrowBack,
         &DocumentManager::mUndoClick);
    make("mRedo", tr("Redo"), QKeySequence(), "edit-redo", S::SP_ArrowForward,
         &DocumentManager::mRedoClick);
    make("mCut", tr("Cu&t"), QKeySequence(QStringLiteral("Ctrl+X")), "edit-cut",
         S::SP_DialogDiscardButton, &DocumentManager::mPopCutClick);
    make("mCopy", tr("&Copy"), QKeySequence(QStringLiteral("Ctrl+C")), "edit-copy",
         S::SP_FileDialogContentsView, &DocumentManager::mPopCopyClick);
    make("mPaste", tr("&Paste"), QKeySequence(QStringLiteral("Ctrl+V")), "edit-paste",
         S::SP_DialogApplyButton, &DocumentManager::mPopPasteClick);
    make("mDelete", tr("&Delete"), QKeySequence(QStringLiteral("Ctrl+Del")), "edit-delete",
         S::SP_TrashIcon, &DocumentManager::mDeleteClick);
    make("mFind", tr("&Find..."), QKeySequence(QStringLiteral("Ctrl+F")), "edit-find",
         S::SP_FileDialogContentsView, &DocumentManager::mFindClick);
    QAction *again = make("mSearchAgain", tr("Search &Again"), QKeySequence(Qt::Key_F3), "go-next",
                          S::SP_ArrowRight, &DocumentManager::mSearchAgainClick);
    // Nothing has been searched for yet; updateCommandState() and updateCommandEnabling() set this
    // again from canSearchAgain().
    again->setEnabled(false);
    make("mReplace", tr("&Replace..."), QKeySequence(QStringLiteral("Ctrl+R")), "edit-find-replace",
         S::SP_BrowserReload, &DocumentManager::mReplaceClick);
    make("mGotoLine", tr("Go to Line number"), QKeySequence(QStringLiteral("Ctrl+G")), "go-jump",
         S::SP_ArrowDown, &DocumentManager::mGotoLineClick);
    make("mPopEditOptions", tr("Editor &Properties..."), QKeySequence(), "preferences-other",
         S::SP_FileDialogInfoView, &DocumentManager::mPopEditOptionsClick);
    make("mCompareServer", tr("Co&mpare with server"), QKeySequence(), "view-split-left-right",
         S::SP_FileDialogContentsView, &DocumentManager::mCompareServerClick);
    // Tooltips come from the menu texts without the mnemonic mark and the dots: "&Open..." becomes
    // "Open" and "C&lose All" becomes "Close All".
    for (QAction *a : m_actions)
        a->setToolTip(
            QString(a->text()).remove(QLatin1Char('&')).remove(QStringLiteral("...")).trimmed());
    // These two differ from their menu texts and must be set after the loop, which would otherwise
    // overwrite them.
    action(QStringLiteral("mGotoLine"))->setToolTip(tr("Goto Line Number"));
    action(QStringLiteral("mPopEditOptions"))->setToolTip(tr("Editor Properties"));

    m_findHistory = new QComboBox(m_window);
    m_findHistory->setObjectName(QStringLiteral("dxFindHistory"));
    m_findHistory->setAccessibleName(tr("Find History"));
    m_findHistory->setToolTip(tr("Find History"));
    // Must come before the connect below: lineEdit() returns nullptr as long as the box is not
    // editable.
    m_findHistory->setEditable(true);
    // The box does not add typed text to its list by itself; entries have to be inserted by code.
    m_findHistory->setInsertPolicy(QComboBox::NoInsert);
    m_findHistory->setMinimumWidth(150);
    // Enter in the edit field and a choice from the list both end in dxFindHistoryChange(), with
    // the typed or the chosen text.
    connect(m_findHistory->lineEdit(), &QLineEdit::returnPressed, this,
            [this] { dxFindHistoryChange(m_findHistory->currentText()); });
    connect(m_findHistory, &QComboBox::textActivated, this, &DocumentManager::dxFindHistoryChange);

    m_pagePopup = new QMenu(m_window);
    m_pagePopup->setObjectName(QStringLiteral("PagePopup"));
    // Unlike make(), this does not add to m_actions, so action() does not find these entries
    // through it. They share their slots with the main commands.
    auto item = [&](const char *name, const QString &text, auto slot) {
        QAction *a = m_pagePopup->addAction(text);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, slot);
    };
    item("mPopSave", tr("&Save"), &DocumentManager::mSaveClick);
    item("mPopClose", tr("Close &File"), [this] { CloseCurrentDocument(); });
    m_pagePopup->addSeparator();
    item("mPopCopy", tr("&Copy"), &DocumentManager::mPopCopyClick);
    item("mPopCut", tr("C&ut"), &DocumentManager::mPopCutClick);
    item("mPopPaste", tr("&Paste"), &DocumentManager::mPopPasteClick);
    m_pagePopup->addSeparator();
    item("mPopEditOptionsItem", tr("&Editor Properties"), &DocumentManager::mPopEditOptionsClick);
    // aboutToShow comes before the menu is drawn, so PagePopupPopup() can still adjust the
    // entries.
    connect(m_pagePopup, &QMenu::aboutToShow, this, &DocumentManager::PagePopupPopup);
}

// --- queries ---------------------------------------------------------------

TMyTab *DocumentManager::activeTab() const
{
    // The cast gives nullptr for a page that is not a document tab, such as the Explorer page, and
    // for no current page at all.
    return m_pages ? qobject_cast<TMyTab *>(m_pages->currentWidget()) : nullptr;
}

// Returns nullptr for picture tabs as well as for no document, so callers need one test to cover
// both.
TSyntaxMemo *DocumentManager::activeEditor() const
{
    TMyTab *tab = activeTab();
    return tab && !tab->IsPicture ? tab->Editor : nullptr;
}

QList<TMyTab *> DocumentManager::tabs() const
{
    QList<TMyTab *> list;
    // The test of m_pages sits in the loop condition, so a missing page control yields an empty
    // list. The result follows the page order and is a snapshot: closing a tab while walking it
    // does not shift the remaining entries.
    for (int i = 0; m_pages && i < m_pages->count(); ++i) {
        if (auto *tab = qobject_cast<TMyTab *>(m_pages->widget(i)))
            list << tab;
    }
    return list;
}

bool DocumentManager::hasDocument() const
{
    return activeTab() != nullptr;
}

bool DocumentManager::anyDocument() const
{
    // The Explorer page counts as one, so a count of 1 means no document and 2 means one. Unlike
    // hasDocument(), this does not depend on which page is active.
    return m_pages && m_pages->count() > 1;
}

bool DocumentManager::canUndo() const
{
    TSyntaxMemo *e = activeEditor();
    return e && e->CanUndo();
}

bool DocumentManager::canRedo() const
{
    TSyntaxMemo *e = activeEditor();
    return e && e->CanRedo();
}

bool DocumentManager::canSearchAgain() const
{
    return hasDocument() && m_findDialog->CanFindNext();
}

// Goes by the keyboard focus, not the active tab: a selection in an editor without focus does not
// count, while one in a focused line edit, such as the search box, does.
bool DocumentManager::hasTextSelection() const
{
    QWidget *focus = QApplication::focusWidget();
    if (auto *edit = qobject_cast<QLineEdit *>(focus))
        return edit->hasSelectedText();
    if (auto *editor = qobject_cast<TSyntaxMemo *>(focus))
        return editor->SelLength() > 0;
    return false;
}

QString DocumentManager::caretText() const
{
    TSyntaxMemo *e = activeEditor();
    if (!e)
        return QString();
    int line = 0, column = 0;
    e->CaretPosition(&line, &column);
    return CaretText(line, column);
}

// Chooses between server and local path. Folder "/site" and file "a.html" give "/site/a.html". A
// text document whose remote folder is empty or "/" shows its local path when it has a file, else
// just its name; a picture keeps the remote form, so "/" and "a.gif" give "/a.gif".
QString DocumentManager::locationText() const
{
    TMyTab *tab = activeTab();
    if (!tab)
        return QString();
    QString remote = tab->RemoteFolder;
    if (!remote.isEmpty() && !remote.endsWith(QLatin1Char('/')))
        remote += QLatin1Char('/');
    if (tab->IsPicture)
        return remote + tab->FileName;
    if (!tab->RemoteFolder.isEmpty() && tab->RemoteFolder != QLatin1String("/"))
        return remote + tab->FileName;
    return tab->HasFile ? tab->LocalFolder + tab->FileName : tab->FileName;
}

QString DocumentManager::pictureSizeText() const
{
    TMyTab *tab = activeTab();
    // The viewer is tested apart from IsPicture, since a picture tab may have none; the text is
    // then empty. Otherwise it reads like "640 x 480".
    if (!tab || !tab->IsPicture || !tab->PictureViewer)
        return QString();
    return QString::number(tab->PictureViewer->PictureWidth()) + QStringLiteral(" x ") +
           QString::number(tab->PictureViewer->PictureHeight());
}

QString DocumentManager::pictureZoomText() const
{
    TMyTab *tab = activeTab();
    if (!tab || !tab->IsPicture || !tab->PictureViewer)
        return QString();
    return QString::number(tab->PictureViewer->Zoom()) + QStringLiteral(" %");
}

// --- environment of the tabs -------------------------------------------------

TSyntaxMemoParser *DocumentManager::parserFor(quint8 kind)
{
    if (kind == TSyntaxMemoParser::Html)
        return HTMLSyntaxParser;
    if (kind == TSyntaxMemoParser::Php)
        return PHPSyntaxParser;
    for (TSyntaxMemoParser *p : std::as_const(LanguageParsers)) {
        if (p->kind() == kind)
            return p;
    }
    return TextParser;
}

QList<TSyntaxMemoParser *> DocumentManager::allParsers() const
{
    return QList<TSyntaxMemoParser *>{TextParser, HTMLSyntaxParser, PHPSyntaxParser} +
           LanguageParsers;
}

// Stores the setting as well as applying it, because tabs opened later read it through
// lineNumbersVisible(). Tabs without an editor are skipped.
void DocumentManager::setLineNumbersVisible(bool visible)
{
    m_lineNumbers = visible;
    for (TMyTab *tab : tabs()) {
        if (tab->Editor)
            tab->Editor->setLineNumbersVisible(visible);
    }
}

QString DocumentManager::htmlExtensions() const
{
    // The hook is asked on each call and nothing is cached, so a changed setting shows at the next
    // query.
    return m_hooks.htmlExtensions();
}

QString DocumentManager::phpExtensions() const
{
    return m_hooks.phpExtensions();
}

void DocumentManager::showCaretText(const QString &text)
{
    m_hooks.showCaretText(text);
    emit caretMoved();
}

// The lighter of the two refreshes: it leaves the encoding menu and format panel alone, which
// updateCommandState() also brings up to date, but tells listeners through editorChanged.
void DocumentManager::updateCommandEnabling()
{
    action(QStringLiteral("mSearchAgain"))->setEnabled(canSearchAgain());
    refreshCompareCommand();
    m_hooks.updateCommandEnabling();
    emit editorChanged();
}

void DocumentManager::updateCommandState()
{
    action(QStringLiteral("mSearchAgain"))->setEnabled(canSearchAgain());
    refreshCompareCommand();
    refreshEncodingState();
    m_hooks.updateCommandState();
}

// --- tabs --------------------------------------------------------------------

TMyTab *DocumentManager::appendTab(TMyTab *tab)
{
    m_pages->addTab(tab, tab->caption());
    tab->refreshTab();
    setCurrentQuietly(tab);
    return tab;
}

TMyTab *DocumentManager::NewDocument()
{
    ++UntitledCounter; // wraps from 255 to 0
    auto *tab = new TMyTab(this, m_pages);
    // The counter is raised first, so the first document is "untitled1"; after "untitled255" comes
    // "untitled0".
    tab->SetFileName(tr("untitled%1").arg(UntitledCounter));
    tab->LocalFolder = TempDir;
    // A new document counts as remote from the start, with its local copy placed in TempDir.
    tab->IsRemote = true;
    appendTab(tab);
    tab->CreateEditor();
    tab->Editor->setFocus();
    // Comes after the editor is set up, so the new document starts out unmodified.
    tab->MarkModified(false);
    // The switch in appendTab() ran this before the editor was created; undo, encoding and search
    // state have to be worked out again now.
    updateCommandState();
    emit documentsChanged();
    return tab;
}

TMyTab *DocumentManager::OpenLocalFile(const QString &path)
{
    const QFileInfo info(path);
    // absolutePath() has no slash at its end, so one is added: "/tmp/a.html" is opened as folder
    // "/tmp/" and name "a.html". A relative path is resolved against the current working
    // directory.
    return OpenDocument(info.absolutePath() + QLatin1Char('/'), info.fileName(), false);
}

void DocumentManager::CheckReload()
{
    if (TMyTab *tab = activeTab())
        tab->CheckReload();
}

void DocumentManager::setCurrentQuietly(QWidget *page)
{
    // The former value is put back instead of false, so a nested call does not end the quiet state
    // of the outer one. It works because currentChanged is delivered directly, within
    // setCurrentWidget().
    const bool was = m_quietSwitch;
    m_quietSwitch = true;
    m_pages->setCurrentWidget(page);
    m_quietSwitch = was;
}

void DocumentManager::PageControlChange()
{
    if (!m_quietSwitch)
        CheckReload();
    // Runs for quiet switches too: just the reload check is left out, as the commands depend on
    // the new page either way.
    updateCommandState();
}

// Picks the nearest visible page to the left, then to the right; hidden tabs are passed over. With
// four pages and closedIndex 2 it tries 1 and 0, then 2 and upwards. Once the closed page is
// removed, index 2 holds its former right neighbour. If no tab is visible, the current page is
// left as it is.
void DocumentManager::activateNeighbour(int closedIndex)
{
    for (int i = closedIndex - 1; i >= 0; --i) {
        if (m_pages->isTabVisible(i)) {
            setCurrentQuietly(m_pages->widget(i));
            return;
        }
    }
    for (int i = closedIndex; i < m_pages->count(); ++i) {
        if (m_pages->isTabVisible(i)) {
            setCurrentQuietly(m_pages->widget(i));
            return;
        }
    }
}
