/*
 * Builds the remote file list with its history box, actions and popup menus, and turns clicks,
 * keys and edits on them into session calls. Folder changes go through enterFolder, which stores
 * where the session landed, and then ReadRemoteDirectory, which loads the rows and puts them into
 * the model from a scope guard. A load or a large sort may let other events run meanwhile, so a
 * generation counter and the model's revision tell whether a result still fits when it arrives.
 * Methods here that talk to the server call resumeSession first and stop when it returns false.
 * What reaches beyond the list goes out through m_hooks.
 */
#include "remote/remotedirectory.h"

#include "remote/remotelisting.h"
#include "remote/remotelistmodel.h"
#include "remote/remotelistview.h"
#include "remote/texthelpers.h"
#include "session/remotesession.h"
#include "session/sessionstate.h"
#include "settings/runtimesettings.h"
#include "ui/messagebox.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLineEdit>
#include <QMenu>
#include <QScopeGuard>
#include <QStyle>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace {

// Maps RemoteIcon values to icons for the model. The two theme icons get the plain file icon as
// their fallback, so a desktop theme without them still shows something. The style belongs to the
// application, so a QApplication must exist by now.
QHash<int, QVariant> remoteIcons()
{
    QStyle *style = QApplication::style();
    const QIcon file = style->standardIcon(QStyle::SP_FileIcon);
    QHash<int, QVariant> icons;
    icons.insert(RemoteIcon::Folder, style->standardIcon(QStyle::SP_DirIcon));
    icons.insert(RemoteIcon::File, file);
    icons.insert(RemoteIcon::Parent, style->standardIcon(QStyle::SP_FileDialogToParent));
    icons.insert(RemoteIcon::Link, style->standardIcon(QStyle::SP_FileLinkIcon));
    icons.insert(RemoteIcon::Binary,
                 QIcon::fromTheme(QStringLiteral("application-x-executable"), file));
    icons.insert(RemoteIcon::Picture, QIcon::fromTheme(QStringLiteral("image-x-generic"), file));
    return icons;
}

} // namespace

// The model is made in the initialiser list because createWidgets attaches the view and its
// connections to it. Session, state and settings are kept as plain pointers and not deleted here,
// so they must outlive this object.
RemoteDirectory::RemoteDirectory(RemoteSession *session, SessionState *state,
                                 RuntimeSettings *settings, QWidget *window,
                                 RemoteDirectoryHooks hooks, QObject *parent)
    : QObject(parent)
    , m_session(session)
    , m_state(state)
    , m_settings(settings)
    , m_window(window)
    , m_hooks(std::move(hooks))
    , m_model(new RemoteListModel(this))
{
    m_model->setIcons(remoteIcons());
    createWidgets();
    createActions();
    setUpDragAndDrop();
}

RemoteDirectory::~RemoteDirectory()
{
    // The widgets belong to the window once placed; unplaced ones are ours.
    if (panelHistory && !panelHistory->parent())
        delete panelHistory;
    // The same rule as above: a parent means that Qt's ownership deletes the list.
    if (ListView && !ListView->parent())
        delete ListView;
}

void RemoteDirectory::createWidgets()
{
    panelHistory = new QWidget(m_window);
    panelHistory->setObjectName(QStringLiteral("panelHistory"));
    panelHistory->setFixedHeight(25);
    auto *layout = new QHBoxLayout(panelHistory);
    layout->setContentsMargins(0, 0, 0, 0);
    History = new QComboBox(panelHistory);
    History->setObjectName(QStringLiteral("History"));
    History->setAccessibleName(tr("Directory history"));
    History->setEditable(true);
    // The combo must not add typed text by itself, as it may name no folder. enterFolder calls
    // SyncDirectoryHistory once the session has really changed directory.
    History->setInsertPolicy(QComboBox::NoInsert);
    History->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    layout->addWidget(History); // always as wide as its strip
    // A pick from the list, and Enter on typed text (which the combo does not
    // report as activated). Enter on a listed text brings both signals, and
    // more when the field keeps the text: they meet in one queued change.
    connect(History, &QComboBox::activated, this, &RemoteDirectory::historyRequested);
    connect(History->lineEdit(), &QLineEdit::returnPressed, this,
            &RemoteDirectory::historyRequested);

    ListView = new RemoteListView(m_window);
    ListView->setObjectName(QStringLiteral("ListView"));
    ListView->setAccessibleName(tr("Remote files"));
    // The model has to be set before the connections below: setModel gives the view a new
    // selection model, and a connection made to the earlier one would report nothing.
    ListView->setModel(m_model);
    // Section -1 shows no sort arrow until InitSortColumn or a click on a header sets one.
    ListView->header()->setSortIndicator(-1, Qt::AscendingOrder);
    QWidget::setTabOrder(History, ListView);

    // The slot takes no index: it works on the selected rows, which lets the open key and the
    // popup's Open share it.
    connect(ListView, &QAbstractItemView::doubleClicked, this, &RemoteDirectory::ListViewDblClick);
    connect(ListView->header(), &QHeaderView::sectionClicked, this,
            &RemoteDirectory::ListViewColumnClick);
    connect(ListView, &RemoteListView::openPressed, this, &RemoteDirectory::ListViewDblClick);
    connect(ListView, &RemoteListView::deletePressed, this, &RemoteDirectory::mDeleteFileClick);
    connect(ListView, &RemoteListView::renamePressed, this, &RemoteDirectory::mRenameClick);
    connect(ListView, &RemoteListView::refreshPressed, this, &RemoteDirectory::mFTPRefreshClick);
    connect(ListView, &RemoteListView::propertiesPressed, this, &RemoteDirectory::mPropertiesClick);
    connect(ListView, &RemoteListView::selectAllPressed, this, &RemoteDirectory::mSelectAllClick);
    connect(ListView, &RemoteListView::rightButtonPressed, this,
            &RemoteDirectory::ListViewMouseDown);
    connect(ListView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &RemoteDirectory::ListViewChange);
    // A reset clears the selection without a selectionChanged signal, so the commands' state would
    // go stale without this connection.
    connect(m_model, &QAbstractItemModel::modelReset, this, &RemoteDirectory::ListViewChange);
    connect(m_model, &QAbstractItemModel::dataChanged, this, &RemoteDirectory::ListViewChange);
    // The end of an inline rename: mRenameClick opens the editor, and the model hands the typed
    // name on to ListViewEdited.
    connect(m_model, &RemoteListModel::renameRequested, this, &RemoteDirectory::ListViewEdited);
}

void RemoteDirectory::createActions()
{
    // The slot may be a member function or a lambda. With this object as parent and as context,
    // the action and its connection go when the pane goes.
    auto make = [this](const QString &objectName, const QString &text, auto slot) {
        auto *action = new QAction(text, this);
        action->setObjectName(objectName);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    mDeleteFile =
        make(QStringLiteral("mDeleteFile"), tr("De&lete"), &RemoteDirectory::mDeleteFileClick);
    mFTPMove = make(QStringLiteral("mFTPMove"), tr("M&ove"), &RemoteDirectory::mFTPMoveClick);
    mRename = make(QStringLiteral("mRename"), tr("&Rename"), &RemoteDirectory::mRenameClick);
    mPopChangeDir = make(QStringLiteral("mPopChangeDir"), tr("Chan&ge Directory"),
                         &RemoteDirectory::mPopChangeDirClick);
    mPopCreateDir = make(QStringLiteral("mPopCreateDir"), tr("&Make Directory"),
                         &RemoteDirectory::mPopCreateDirClick);
    mProperties = make(QStringLiteral("mProperties"), tr("&Properties..."),
                       &RemoteDirectory::mPropertiesClick);
    mFTPRefresh =
        make(QStringLiteral("mFTPRefresh"), tr("Refre&sh"), &RemoteDirectory::mFTPRefreshClick);
    // mFTPRefresh is left out and so stays enabled; without a connection ReadRemoteDirectory
    // returns at once.
    for (QAction *a : {mDeleteFile, mFTPMove, mRename, mPopChangeDir, mPopCreateDir, mProperties})
        a->setEnabled(false);

    // The popups' keys are handled by the list itself; the menus only show them.
    auto shortcut = [](QAction *a, const QKeySequence &key) {
        a->setShortcut(key);
        // Ties the key to the focus of the widget that holds the action, here the popup, so that
        // F5, Delete and Alt+Return do not also act across the window.
        a->setShortcutContext(Qt::WidgetShortcut);
        return a;
    };
    FTPPopup = new QMenu(m_window);
    FTPPopup->setObjectName(QStringLiteral("FTPPopup"));
    FTPPopup->addAction(
        make(QStringLiteral("popOpen"), tr("&Open"), &RemoteDirectory::ListViewDblClick));
    FTPPopup->addAction(
        make(QStringLiteral("popDownload"), tr("Down&load"), [this] { m_hooks.download(); }));
    FTPPopup->addAction(shortcut(
        make(QStringLiteral("popRefresh"), tr("Refre&sh"), &RemoteDirectory::mFTPRefreshClick),
        QKeySequence(Qt::Key_F5)));
    FTPPopup->addSeparator();
    FTPPopup->addAction(shortcut(
        make(QStringLiteral("popDelete"), tr("&Delete"), &RemoteDirectory::mDeleteFileClick),
        QKeySequence(Qt::Key_Delete)));
    FTPPopup->addAction(
        make(QStringLiteral("popMove"), tr("Mo&ve"), &RemoteDirectory::mFTPMoveClick));
    FTPPopup->addAction(
        make(QStringLiteral("popRename"), tr("&Rename"), &RemoteDirectory::mRenameClick));
    FTPPopup->addSeparator();
    FTPPopup->addAction(make(QStringLiteral("popMakeDir"), tr("&Make Directory"),
                             &RemoteDirectory::mPopCreateDirClick));
    FTPPopup->addAction(make(QStringLiteral("popChangeDir"), tr("&Change Directory"),
                             &RemoteDirectory::mPopChangeDirClick));
    FTPPopup->addSeparator();
    FTPPopup->addAction(shortcut(make(QStringLiteral("popProperties"), tr("&Properties"),
                                      &RemoteDirectory::mPropertiesClick),
                                 QKeySequence(Qt::ALT | Qt::Key_Return)));

    FTPPopup2 = new QMenu(m_window);
    FTPPopup2->setObjectName(QStringLiteral("FTPPopup2"));
    FTPPopup2->addAction(make(QStringLiteral("pop2MakeDir"), tr("&Make Directory"),
                              &RemoteDirectory::mPopCreateDirClick));
    FTPPopup2->addAction(make(QStringLiteral("pop2ChangeDir"), tr("&Change Directory"),
                              &RemoteDirectory::mPopChangeDirClick));
    FTPPopup2->addSeparator();
    FTPPopup2->addAction(
        make(QStringLiteral("pop2Refresh"), tr("Refre&sh"), &RemoteDirectory::mFTPRefreshClick));
}

// Reads the current directory again and refills the list. A focusIndex within the new rows becomes
// the current row without being selected; -1 leaves the choice to the rule for newly opened
// folders. The rows go in when the scope guard runs, so leaving early after that point still gives
// a consistent, possibly empty, list.
void RemoteDirectory::ReadRemoteDirectory(int focusIndex)
{
    // Checked before the busy state starts: a return here must not leave it switched on, as the
    // guard that ends it does not exist yet.
    if (!m_state->connected() || !resumeSession())
        return;
    m_hooks.setBusy(true);
    // Each refresh takes a new number. If refresh 5 is waiting and refresh 6 starts and finishes
    // inside that wait, 5 later finds 6 in the member and leaves the rows alone.
    const quint64 generation = ++m_refreshGeneration;
    // This and the flag below must be declared before the guard, which uses both by reference when
    // the function ends.
    RemoteListModel::Prepared prepared;
    bool parsed = false;
    // Whatever happens below, the list is shown again and the busy state ends.
    const auto finish = qScopeGuard([&] {
        // A refresh started while this one waited has filled the list already.
        if (generation == m_refreshGeneration) {
            // Still false when the load was left by an exception; the list then gets an empty
            // listing that keeps the sort state.
            if (!parsed)
                prepared = EmptyRemoteListing(m_state->currentRemoteDir() == QLatin1String("/"),
                                              m_model->sortColumn(), m_model->sortDescending());
            // Painting stays off until the columns fit, so the new rows are not drawn once with
            // the old widths.
            ListView->setUpdatesEnabled(false);
            DiscardAway(m_model->setPrepared(std::move(prepared)));
            resizeColumns();
            ListView->setUpdatesEnabled(true);
            if (focusIndex >= 0 && focusIndex < m_model->rowCount()) {
                ListView->selectionModel()->setCurrentIndex(m_model->index(focusIndex, 0),
                                                            QItemSelectionModel::NoUpdate);
            } else if (m_state->currentRemoteDir() != m_listedDir) {
                // A folder just opened: its first entry below ".." is the
                // current row, so Down and Enter go into the folder, not
                // back up.
                int row = 0;
                // Skips the parent entry: with "..", "docs" and "a.txt" the loop stops at row 1.
                // In a folder that holds just "..", it ends at the row count and nothing is
                // selected.
                while (row < m_model->rowCount() && m_model->entry(row).isParent())
                    ++row;
                if (row < m_model->rowCount())
                    ListView->selectionModel()->setCurrentIndex(
                        m_model->index(row, 0),
                        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            }
            // Set after the comparison above, so a refresh of the same folder does not move the
            // current row to the top.
            m_listedDir = m_state->currentRemoteDir();
        }
        m_hooks.clearProgressPanels();
        m_hooks.setBusy(false);
    });

    // A long list goes before its folder is read again: the old rows and
    // the new ones together would need twice the memory.
    if (m_model->rowCount() >= AwaySortRows) {
        ListView->setUpdatesEnabled(false);
        DiscardAway(m_model->setPrepared(
            EmptyRemoteListing(m_state->currentRemoteDir() == QLatin1String("/"),
                               m_model->sortColumn(), m_model->sortDescending())));
        ListView->setUpdatesEnabled(true);
    }

    RemoteListingRequest request;
    request.atRoot = m_state->currentRemoteDir() == QLatin1String("/");
    request.binaryExtensions = m_settings->BinaryExtensions;
    request.sortColumn = m_model->sortColumn();
    request.descending = m_model->sortDescending();
    request.showLinks = m_showLinks;
    RemoteListing listing = LoadRemoteListing(*m_session, request);
    if (!listing.listed) {
        // An earlier folder's rows must not stay as this one's: they would
        // invite commands on names that are not here. An empty list must
        // not pass for an empty folder, so the reason is shown where it is
        // seen.
        const QString reason = listing.error.message.trimmed();
        const QString text = reason.isEmpty()
                                 ? tr("The directory listing could not be read.")
                                 : tr("The directory listing could not be read: %1").arg(reason);
        // Kept as well as shown, so that listingFailure() can still give the reason when the
        // status bar is filled again later.
        m_listingFailure = text;
        m_hooks.logError(text);
        m_hooks.setStatusText(text);
    } else if (!std::exchange(m_listingFailure, QString()).isEmpty()) {
        m_hooks.updateCommandState(); // the status bar's message goes with it
    }
    prepared = std::move(listing.prepared);
    // An overtaken refresh must not replace the server type that the newer one has found.
    if (generation == m_refreshGeneration)
        m_state->setServerIsWindows(listing.serverIsWindows);
    // Set last, once prepared holds the loader's rows. It is also set after a failed listing,
    // whose prepared rows then go into the list.
    parsed = true;
}

// Fits each column to its contents. Up to FitAllRows rows the view does the measuring; above that,
// only the candidate rows kept for each column are measured.
void RemoteDirectory::resizeColumns()
{
    const int rows = m_model->rowCount();
    if (rows <= RemoteListModel::FitAllRows) {
        for (int c = 0; c < m_model->columnCount(); ++c)
            ListView->resizeColumnToContents(c);
        return;
    }
    // Measuring every row of a huge list would block the window; the widest
    // text is among the longest ones, so only those are measured. The
    // listing's loader found them away from the window.
    QHeaderView *header = ListView->header();
    QList<QList<int>> widest = m_model->widestRows();
    // The stored candidates are usable only with one list per column, since the loop below indexes
    // them by column; otherwise they are worked out here from the entries.
    if (widest.size() != m_model->columnCount())
        widest = RemoteListModel::WidestRows(m_model->entries());
    for (int c = 0; c < m_model->columnCount(); ++c) {
        // Starts from the header's own width so the title is not cut: a title of 60 pixels over
        // candidates of 40 and 85 gives 85, over 40 and 50 it stays 60.
        int width = header->sectionSizeHint(c);
        for (const int row : std::as_const(widest.at(c)))
            width = std::max(width, ListView->sizeHintForIndex(m_model->index(row, c)).width());
        header->resizeSection(c, width);
    }
}

// Takes the name as the bytes the server listed, so a row's RawName reaches the session without
// being decoded and encoded again.
void RemoteDirectory::changeRemoteDirectoryRaw(const QByteArray &path)
{
    if (!m_state->connected() || !resumeSession())
        return;
    // FTP ends a command at a line break, so the rest of such a name would be read as another
    // command. A NUL byte is refused with the same message.
    if (path.contains('\r') || path.contains('\n') || path.contains('\0')) {
        m_hooks.logError(tr("A folder name must not hold line breaks."));
        return;
    }
    // Whether or not the change succeeds, the listing is read next; after a failure that is the
    // folder shown before.
    enterFolder(path);
    ReadRemoteDirectory(-1);
}

void RemoteDirectory::enterFolder(const QByteArray &path)
{
    const RemoteResult<QByteArray> landed = m_session->changeDir(path);
    if (!landed.ok())
        return;
    // Stores the path the session reports, not the one asked for. A request for ".." therefore
    // needs no path arithmetic here.
    m_state->setCurrentRemoteDir(QString::fromUtf8(landed.value()));
    SyncDirectoryHistory(m_state->currentRemoteDir());
}

void RemoteDirectory::ChangeRemoteDirectory(const QString &path)
{
    changeRemoteDirectoryRaw(path.toUtf8());
}

// Lets the server work out the parent from "..". The name is a constant, so the check for line
// breaks is not needed.
void RemoteDirectory::ChangeToParentDirectory()
{
    if (!m_state->connected() || !resumeSession())
        return;
    enterFolder(QByteArrayLiteral(".."));
    ReadRemoteDirectory(-1);
}

void RemoteDirectory::Clear()
{
    m_model->clear();
    History->clear();
    m_listingFailure.clear();
    // Forgotten so that the next listing counts as a newly opened folder and gets its first entry
    // selected, even if it has the same path as before.
    m_listedDir.clear();
}

// Returns copies, so a caller can go on using them after a refresh has replaced the rows. The row
// numbers are sorted because the selection model may report them in the order they were selected.
QList<RemoteEntry> RemoteDirectory::selectedEntries() const
{
    QList<int> rows;
    for (const QModelIndex &i : ListView->selectionModel()->selectedRows())
        rows.append(i.row());
    std::sort(rows.begin(), rows.end());
    QList<RemoteEntry> out;
    out.reserve(rows.size());
    for (const int r : rows)
        out.append(m_model->entry(r));
    return out;
}

// Takes the lowest row number, as the selection need not be in list order: with rows 7, 2 and 5
// selected the answer is 2.
int RemoteDirectory::firstSelectedRow() const
{
    int first = -1;
    for (const QModelIndex &i : ListView->selectionModel()->selectedRows()) {
        if (first < 0 || i.row() < first)
            first = i.row();
    }
    return first;
}

QString RemoteDirectory::SelectedRemoteName() const
{
    const int first = firstSelectedRow();
    return first < 0 ? QString() : m_model->entry(first).Name;
}

int RemoteDirectory::selectedCount() const
{
    return int(ListView->selectionModel()->selectedRows().size());
}

// Text that is not a whole number adds nothing: "1200", "" and "34" give 1234.
qint64 RemoteDirectory::rawSizeSum(const QList<RemoteEntry> &rows)
{
    qint64 sum = 0;
    for (const RemoteEntry &e : rows) {
        bool ok = false;
        const qint64 n = e.RawSize.toLongLong(&ok);
        if (ok)
            sum += n;
    }
    return sum;
}

qint64 RemoteDirectory::selectedRawSizeSum() const
{
    return rawSizeSum(selectedEntries());
}

// Runs for selection changes, model resets and changed rows alike. The hook comes before the
// signal, so receivers of selectionChanged find the command state already updated.
void RemoteDirectory::ListViewChange()
{
    m_hooks.updateCommandState();
    Q_EMIT selectionChanged();
}

void RemoteDirectory::ListViewColumnClick(int column)
{
    // A click on the sorted column turns the order round; another column starts ascending.
    const bool descending = column == m_model->sortColumn() ? !m_model->sortDescending() : false;
    const Qt::SortOrder order = descending ? Qt::DescendingOrder : Qt::AscendingOrder;
    ListView->header()->setSortIndicator(column, order);
    if (m_model->rowCount() < AwaySortRows) {
        m_model->sort(column, order);
        return;
    }
    // A large list is sorted on a worker; the rows are shared with it, not copied.
    const quint64 revision = m_model->revision();
    // The worker fills these two through references, so they must live outside the block and
    // RunAway must not return before the work is done.
    RemoteListModel::Prepared sorted;
    QList<int> sortedOrder;
    {
        // Taking these copies shares the data, and the sort reads an unchanging set of rows even
        // if the model is refilled meanwhile. The block ends before applySorted so that these
        // shares are gone by then; a list still shared would be copied in full when changed.
        const QList<RemoteEntry> entries = m_model->entries();
        const QList<RemoteSort::Keys> keys = m_model->keys();
        m_model->setSortState(column, descending); // a refill meanwhile sorts this way
        RunAway([&] {
            sortedOrder = RemoteListModel::SortedOrder(entries, keys, column, descending);
            sorted = RemoteListModel::Reorder(entries, keys, sortedOrder, column, descending);
        });
    }
    // An unchanged revision proves that sortedOrder still refers to the model's present rows;
    // after a refill its row numbers would point at other entries.
    if (m_model->revision() == revision) {
        DiscardAway(m_model->applySorted(std::move(sorted), sortedOrder));
        return;
    }
    DiscardAway(std::move(sorted));
    // The rows changed meanwhile; when this click is still the last one, sort them now.
    if (m_model->sortColumn() == column && m_model->sortDescending() == descending)
        m_model->sort(column, order);
}

void RemoteDirectory::InitSortColumn()
{
    m_model->sort(0, Qt::AscendingOrder);
    ListView->header()->setSortIndicator(0, Qt::AscendingOrder);
}

void RemoteDirectory::mFTPRefreshClick()
{
    ReadRemoteDirectory(-1);
}

// Goes straight on while the session is open and not marked as dropped; otherwise the result is
// that of the reconnect hook, which by default is false.
bool RemoteDirectory::resumeSession()
{
    if (!m_state->sessionDropped() && m_session->isOpen())
        return true;
    return m_hooks.reconnect();
}

bool RemoteDirectory::isBinaryExtension(const QString &ext) const
{
    if (m_hooks.isBinaryExtension)
        return m_hooks.isBinaryExtension(ext);
    // The setting's entries must be in lower case to match, since just the extension is lowered
    // and contains() compares case here.
    return !ext.isEmpty() && m_settings->BinaryExtensions.contains(ext.toLower());
}

// Opens the selected entries in list order: folders are entered, images may become links, binary
// files lead to a download question, and the rest open as documents.
void RemoteDirectory::ListViewDblClick()
{
    if (!m_state->connected() || m_model->rowCount() == 0)
        return;
    m_hooks.setBusy(true);
    // Ends the busy state on all the returns below, including a failed reconnect and the early
    // return after entering a folder.
    const auto done = qScopeGuard([this] { m_hooks.setBusy(false); });
    if (!resumeSession())
        return;
    const QList<RemoteEntry> rows = selectedEntries();
    for (const RemoteEntry &e : rows) {
        // A link counts as a folder unless its target looks like a file name, as the listing
        // itself does not say what a link leads to.
        const bool folderLike = e.Kind == RemoteKind::folder ||
                                (e.Kind == RemoteKind::link && !LooksLikeFileName(e.LinkTarget));
        if (folderLike) {
            changeRemoteDirectoryRaw(e.RawName);
            // Entering a folder ends the loop, because the remaining rows belong to the folder
            // just left. With "a.txt", "docs" and "b.txt" selected, "b.txt" is not opened.
            return;
        }
        const QString ext = FileExtension(e.Name).toLower();
        // Tested before the binary check, so an extension on both lists gives an image link while
        // image links apply.
        if (m_hooks.imageLinksEnabled() && !ext.isEmpty() &&
            m_settings->ImageExtensions.contains(ext, Qt::CaseInsensitive)) {
            m_hooks.insertImageLink(e);
            continue;
        }
        if (isBinaryExtension(ext)) {
            const auto answer = MessageBox::show(
                m_window, QMessageBox::Question, MessageBox::applicationTitle(),
                tr("Binary files can't be edited with Harbelune.") + QLatin1Char('\r') +
                    tr("Do you want to download the selected file(s) instead ?"),
                QMessageBox::Yes | QMessageBox::No);
            if (answer == QMessageBox::Yes)
                m_hooks.download();
            continue;
        }
        bool ok = false;
        const qint64 size = e.RawSize.toLongLong(&ok);
        // Set before the document is opened; a size that cannot be read as a number counts as 0.
        m_state->setTransferSize(ok ? size : 0);
        m_hooks.openDocument(m_state->currentRemoteDir(), e);
    }
}

void RemoteDirectory::ListViewMouseDown(const QPoint &pos)
{
    // pos is in viewport coordinates, as indexAt expects, and needs mapping for the popup. The
    // parent entry gets the same menu as the empty area, since renaming or deleting ".." makes no
    // sense.
    const QModelIndex index = ListView->indexAt(pos);
    const QPoint global = ListView->viewport()->mapToGlobal(pos);
    if (index.isValid() && !m_model->entry(index.row()).isParent())
        FTPPopup->popup(global);
    else if (m_state->connected())
        FTPPopup2->popup(global);
}

// Renames one entry, the topmost selected one, in place. Nothing is sent from here; the edit comes
// back through ListViewEdited.
void RemoteDirectory::mRenameClick()
{
    const int first = firstSelectedRow();
    if (first < 0 || m_model->entry(first).isParent())
        return;
    const QModelIndex index = m_model->index(first, 0);
    ListView->setCurrentIndex(index);
    ListView->edit(index);
}

void RemoteDirectory::ListViewEdited(int row, const QString &newName)
{
    if (newName.isEmpty())
        return; // the old name stays, nothing is sent
    if (!checkTypedText(newName, false))
        return;
    // Read before the row gets its new name: the server still knows the file by these old bytes.
    const QByteArray oldRawName = m_model->entry(row).RawName;
    m_model->setEntryName(row, newName);
    // Sent once the editor has closed, outside the view's commit.
    QTimer::singleShot(0, this, [this, oldRawName, newName] { sendRename(oldRawName, newName); });
}

void RemoteDirectory::sendRename(const QByteArray &oldRawName, const QString &newName)
{
    if (!resumeSession())
        return;
    // A name typed over another in the list replaces it, as it always has.
    m_session->rename(oldRawName, newName.toUtf8(), ReplaceExisting::Yes);
}

// Selects all rows except parent entries, gathered into ranges of neighbouring rows, so a long
// list needs a few ranges instead of one for each row.
void RemoteDirectory::mSelectAllClick()
{
    if (m_model->rowCount() == 0)
        return;
    QItemSelection selection;
    int start = -1;
    const int last = m_model->columnCount() - 1;
    // Runs one step past the last row to close a range that reaches the end. With ".." and three
    // files, start is 1 and step 4 closes the range 1 to 3; the bound is tested first, so entry()
    // is not asked for row 4.
    for (int r = 0; r <= m_model->rowCount(); ++r) {
        const bool take = r < m_model->rowCount() && !m_model->entry(r).isParent();
        if (take && start < 0)
            start = r;
        if (!take && start >= 0) {
            selection.select(m_model->index(start, 0), m_model->index(r - 1, last));
            start = -1;
        }
    }
    ListView->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect |
                                                      QItemSelectionModel::Rows);
}
