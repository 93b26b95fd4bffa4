/*
 * Lets the user compare a local folder with one on the server, look over the planned actions and
 * run them. A compare fills the row list that one table model reads by index; a plan is then made
 * from those rows for the chosen direction, and the second model edits its checkboxes in place.
 * Both long calls block their slot while events still arrive, so a running flag and a compared
 * flag guard the entry points and decide which controls are enabled. After a run that was not
 * aborted, the folders are compared again, since the old rows no longer describe them.
 */
#include "sync/syncdialog.h"

#include "base/remotetext.h"

#include <QAbstractTableModel>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTreeView>
#include <QVBoxLayout>

#include <functional>

namespace {

// A folder set ahead of time for the next Browse click, used once in place of the file dialog. The
// flag is separate from the text because an empty path is a valid preset: it acts like a cancelled
// dialog and leaves the edit as it was.
QString g_nextLocalFolder;
bool g_hasNextLocalFolder = false;

// The values double as column numbers, and columnCount() is the last one plus one: 6 columns here,
// 2 for the preview. A column added after ColMark or ColPath needs those expressions changed too.
enum RowColumn { ColName, ColLocalSize, ColLocalTime, ColRemoteSize, ColRemoteTime, ColMark };
enum PreviewColumn { ColAction, ColPath };

// The arrows show which way the newer or only copy would travel, up to the server or down from it.
// They depend on the mark alone, not on the direction chosen in the dialog.
QStyle::StandardPixmap markIcon(SyncMark mark)
{
    switch (mark) {
    case SyncMark::Same:
        return QStyle::SP_DialogApplyButton;
    case SyncMark::OnlyLocal:
    case SyncMark::LocalNewer:
        return QStyle::SP_ArrowUp;
    case SyncMark::OnlyRemote:
    case SyncMark::RemoteNewer:
        return QStyle::SP_ArrowDown;
    case SyncMark::Differs:
        return QStyle::SP_MessageBoxQuestion;
    case SyncMark::Conflict:
        return QStyle::SP_MessageBoxWarning;
    case SyncMark::Link:
        return QStyle::SP_FileLinkIcon;
    }
    // Reached only by a value outside the enum. With no default label above, compilers that check
    // enum switches can point out a new mark that has no icon.
    return QStyle::SP_FileIcon;
}

// Empty for a side that has no entry, for folders and links, and for the -1 that stands for a size
// the listing did not give, so an unknown size never shows as a number.
QString sizeText(bool there, RemoteKind kind, qint64 size)
{
    if (!there || kind != RemoteKind::file || size < 0)
        return QString();
    return SizeToText(QString::number(size), false);
}

// Takes UTC and shows the user's local time. An approximate time is cut to the minute, because
// printed seconds would suggest an exactness the listing does not have.
QString timeText(const QDateTime &utc, bool approximate)
{
    if (!utc.isValid())
        return QString();
    return utc.toLocalTime().toString(approximate ? QStringLiteral("yyyy-MM-dd HH:mm")
                                                  : QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

} // namespace

// The compare's rows, formatted when shown: a tree of 10,000 entries costs
// nothing until it is painted. "Hide same" keeps the indices of the others.
class SyncRowsModel : public QAbstractTableModel
{
public:
    // Keeps the pointers without owning them; the compare must outlive the model's last read of
    // its rows.
    SyncRowsModel(const FolderCompare *compare, QStyle *style, QObject *parent)
        : QAbstractTableModel(parent)
        , m_compare(compare)
        , m_style(style)
    {
    }

    // Rebuilds the map from view rows to compare rows. With marks Same, OnlyLocal, Same, Differs
    // and hideSame set, m_shown becomes {1, 3}, so view row 1 reads compare row 3. Each row is
    // judged by itself: a folder marked Same is hidden even when something inside it is shown.
    void reload(bool hideSame)
    {
        beginResetModel();
        m_shown.clear();
        const QList<SyncRow> &rows = m_compare->rows();
        for (qsizetype i = 0; i < rows.size(); ++i) {
            if (!hideSame || rows.at(i).mark != SyncMark::Same)
                m_shown.append(int(i));
        }
        m_approximate = m_compare->timesApproximate();
        endResetModel();
    }

    // Must run before the compare starts again. The view can repaint while the compare is
    // rebuilding its rows, and with no indices left data() does not touch them.
    void clear()
    {
        beginResetModel();
        m_shown.clear();
        endResetModel();
    }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        // A tree view asks for the children of each row; answering 0 for a valid parent keeps the
        // list flat instead of nesting the whole table under every entry.
        return parent.isValid() ? 0 : int(m_shown.size());
    }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : ColMark + 1;
    }

    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        if (o != Qt::Horizontal || role != Qt::DisplayRole)
            return QVariant();
        switch (section) {
        case ColName:
            return TSyncDialog::tr("Name");
        case ColLocalSize:
            return TSyncDialog::tr("Local size");
        case ColLocalTime:
            return TSyncDialog::tr("Local time");
        case ColRemoteSize:
            return TSyncDialog::tr("Server size");
        case ColRemoteTime:
            return TSyncDialog::tr("Server time");
        // Stands for ColMark, the one column left.
        default:
            return TSyncDialog::tr("Status");
        }
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        // Checks against m_shown, not the compare's own list, as view rows count only the entries
        // shown.
        if (!index.isValid() || index.row() >= m_shown.size())
            return QVariant();
        const SyncRow &row = m_compare->rows().at(m_shown.at(index.row()));
        const int column = index.column();
        // Gives the raw mark as a number in every column, so a reader need not parse the
        // translated status text.
        if (role == Qt::UserRole)
            return int(row.mark);
        if (role == Qt::TextAlignmentRole && (column == ColLocalSize || column == ColRemoteSize))
            return int(Qt::AlignRight | Qt::AlignVCenter);
        if (role == Qt::DecorationRole && column == ColMark)
            return icon(row.mark);
        if (role == Qt::ToolTipRole) {
            if (column == ColName)
                return row.path;
            // The status column has a tooltip only where the compare left a note; elsewhere the
            // empty value means no tooltip.
            if (column == ColMark && !row.note.isEmpty())
                return row.note;
            return QVariant();
        }
        if (role != Qt::DisplayRole)
            return QVariant();
        switch (column) {
        case ColName:
            // The model is flat, so the tree is drawn with four spaces per level: depth 2 puts
            // eight spaces before the name. The slash sets folders apart, and the name's tooltip
            // gives the full path, which helps when the parent row is hidden.
            return QString(QString(row.depth * 4, QLatin1Char(' ')) + row.name +
                           (row.isFolder() ? QStringLiteral("/") : QString()));
        case ColLocalSize:
            return sizeText(row.hasLocal, row.localKind, row.localSize);
        case ColLocalTime:
            return row.hasLocal && row.localKind == RemoteKind::file ? timeText(row.localUtc, false)
                                                                     : QString();
        case ColRemoteSize:
            return sizeText(row.hasRemote, row.remoteKind, row.remoteSize);
        case ColRemoteTime:
            // A remotePrecision of 1 shows seconds; 60 or more drops them. This is decided per
            // row, so exact and approximate times can stand in one list.
            return row.hasRemote && row.remoteKind == RemoteKind::file
                       ? timeText(row.remoteUtc, row.remotePrecision > 1)
                       : QString();
        case ColMark:
            return SyncMarkText(row.mark);
        }
        return QVariant();
    }

private:
    // Fetches each mark's icon from the style once and then reuses it, because the view asks again
    // on every repaint. The cache is mutable since data() is const.
    QIcon icon(SyncMark mark) const
    {
        const int key = int(mark);
        auto it = m_icons.find(key);
        if (it == m_icons.end())
            it = m_icons.insert(key, m_style->standardIcon(markIcon(mark)));
        return it.value();
    }

    const FolderCompare *m_compare;
    QStyle *m_style;
    // Indices into m_compare->rows(), in the same order. They hold only until the compare changes
    // its rows; then reload() or clear() is due.
    QList<int> m_shown;
    bool m_approximate = false;
    mutable QHash<int, QIcon> m_icons;
};

// The plan's actions, each with its checkbox, which is the action's own.
class SyncPlanModel : public QAbstractTableModel
{
public:
    // Works directly on the caller's list, so a tick changes the very action that will be run,
    // with nothing to copy back. The changed callback is called after each tick.
    SyncPlanModel(QList<SyncAction> *plan, QStyle *style, std::function<void()> changed,
                  QObject *parent)
        : QAbstractTableModel(parent)
        , m_plan(plan)
        , m_style(style)
        , m_changed(std::move(changed))
    {
    }

    // To be called after the list has been replaced. The model holds no rows of its own, so the
    // empty reset is enough to make the view drop its state and ask again.
    void reload()
    {
        beginResetModel();
        endResetModel();
    }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(m_plan->size());
    }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : ColPath + 1;
    }

    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        if (o != Qt::Horizontal || role != Qt::DisplayRole)
            return QVariant();
        return section == ColAction ? TSyncDialog::tr("Action") : TSyncDialog::tr("Name");
    }

    // Without the checkable flag the view would draw the box from CheckStateRole but ignore clicks
    // on it.
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        Qt::ItemFlags f = QAbstractTableModel::flags(index);
        if (index.column() == ColAction)
            f |= Qt::ItemIsUserCheckable;
        return f;
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= m_plan->size())
            return QVariant();
        const SyncAction &a = m_plan->at(index.row());
        // Deletions get a trash icon so that they stand out from the copies in a long plan.
        const bool deletes =
            a.kind == SyncAction::Kind::DeleteLocal || a.kind == SyncAction::Kind::DeleteRemote;
        if (index.column() == ColAction) {
            if (role == Qt::DisplayRole)
                return SyncActionText(a.kind);
            if (role == Qt::CheckStateRole)
                return int(a.checked ? Qt::Checked : Qt::Unchecked);
            if (role == Qt::DecorationRole && deletes)
                return m_style->standardIcon(QStyle::SP_TrashIcon);
            return QVariant();
        }
        if (role == Qt::DisplayRole)
            return a.path;
        return QVariant();
    }

    // Accepts only a change of the checkbox. The view is told first, then the callback lets the
    // dialog enable or disable Synchronise, which needs at least one ticked action.
    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        if (!index.isValid() || index.column() != ColAction || role != Qt::CheckStateRole)
            return false;
        (*m_plan)[index.row()].checked = value.toInt() == Qt::Checked;
        Q_EMIT dataChanged(index, index, {Qt::CheckStateRole});
        m_changed();
        return true;
    }

private:
    QList<SyncAction> *m_plan;
    QStyle *m_style;
    std::function<void()> m_changed;
};

// Builds the widgets, then the layout, then the connections, and sets the first button state last,
// since updateButtons() touches nearly all of the controls. The compare, the run and both models
// are children of the dialog and go with it.
TSyncDialog::TSyncDialog(RemoteSession *session, const QString &localFolder,
                         const QByteArray &remoteFolder, QWidget *parent)
    : QDialog(parent)
    , m_session(session)
    , m_compare(new FolderCompare(this))
    , m_run(new SyncRun(this))
{
    setObjectName(QStringLiteral("SyncDialog"));
    setWindowTitle(tr("Compare and Synchronise"));
    setAccessibleName(tr("Compare and Synchronise"));

    m_localEdit = new QLineEdit(localFolder, this);
    m_localEdit->setObjectName(QStringLiteral("edSyncLocal"));
    m_localEdit->setAccessibleName(tr("Local folder"));
    m_browse = new QPushButton(tr("&Browse..."), this);
    m_browse->setObjectName(QStringLiteral("btSyncBrowse"));
    m_browse->setAccessibleName(tr("Browse for the local folder"));
    m_remoteEdit = new QLineEdit(DecodeRemoteName(remoteFolder), this);
    m_remoteEdit->setObjectName(QStringLiteral("edSyncRemote"));
    m_remoteEdit->setAccessibleName(tr("Folder on the server"));
    m_compareButton = new QPushButton(tr("&Compare"), this);
    m_compareButton->setObjectName(QStringLiteral("btSyncCompare"));
    m_compareButton->setAccessibleName(tr("Compare"));
    // The folder as the server named it stays as bytes while its text is unchanged.
    m_remoteEdit->setProperty("rawFolder", remoteFolder);

    auto *localLabel = new QLabel(tr("&Local folder:"), this);
    localLabel->setBuddy(m_localEdit);
    auto *remoteLabel = new QLabel(tr("&Server folder:"), this);
    remoteLabel->setBuddy(m_remoteEdit);

    m_rowsModel = new SyncRowsModel(m_compare, style(), this);
    m_rows = new QTreeView(this);
    m_rows->setObjectName(QStringLiteral("tvSyncRows"));
    m_rows->setAccessibleName(tr("Compared entries"));
    m_rows->setRootIsDecorated(false);
    // Lets the view measure one row and apply its height to all of them, which matters with
    // thousands of entries.
    m_rows->setUniformRowHeights(true);
    m_rows->setModel(m_rowsModel);
    // Has to follow setModel(): the header has no sections to address until a model supplies the
    // columns.
    m_rows->header()->setSectionResizeMode(ColName, QHeaderView::Stretch);
    m_rows->header()->setStretchLastSection(false);

    m_hideSame = new QCheckBox(tr("&Hide entries that are the same"), this);
    m_hideSame->setObjectName(QStringLiteral("cbSyncHideSame"));
    m_hideSame->setAccessibleName(tr("Hide entries that are the same"));
    m_approximate = new QLabel(this);
    m_approximate->setObjectName(QStringLiteral("lbSyncApproximate"));
    m_approximate->setAccessibleName(tr("How exact the times are"));
    m_approximate->setWordWrap(true);
    m_approximate->hide();

    m_direction = new QComboBox(this);
    m_direction->setObjectName(QStringLiteral("cbSyncDirection"));
    m_direction->setAccessibleName(tr("Direction"));
    // The direction travels as item data, which fillPreview() and updateButtons() read back, so
    // the texts can be translated or the items reordered freely.
    m_direction->addItem(tr("Upload: bring the server up to date"), int(SyncDirection::Upload));
    m_direction->addItem(tr("Download: bring the local folder up to date"),
                         int(SyncDirection::Download));
    m_direction->addItem(tr("Both ways: the newer copy wins"), int(SyncDirection::BothWays));
    auto *directionLabel = new QLabel(tr("&Direction:"), this);
    directionLabel->setBuddy(m_direction);
    m_mirror = new QCheckBox(tr("&Mirror: delete what the other side does not have"), this);
    m_mirror->setObjectName(QStringLiteral("cbSyncMirror"));
    m_mirror->setAccessibleName(tr("Mirror mode, deletes entries"));
    m_mirror->setChecked(false);

    // The model gets the address of m_plan itself. The dialog may replace the list's contents but
    // must then call reload().
    m_planModel = new SyncPlanModel(
        &m_plan, style(), [this] { updateButtons(); }, this);
    m_preview = new QTreeView(this);
    m_preview->setObjectName(QStringLiteral("tvSyncPreview"));
    m_preview->setAccessibleName(tr("Actions to run"));
    m_preview->setRootIsDecorated(false);
    m_preview->setUniformRowHeights(true);
    m_preview->setModel(m_planModel);
    m_preview->header()->resizeSection(ColAction, 220);

    m_syncButton = new QPushButton(tr("S&ynchronise"), this);
    m_syncButton->setObjectName(QStringLiteral("btSyncRun"));
    m_syncButton->setAccessibleName(tr("Synchronise"));
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("pbSyncProgress"));
    m_progress->setAccessibleName(tr("Progress"));
    // A range of 0 to 1 at value 0 shows an empty bar; 0 to 0 would make Qt show a busy animation.
    m_progress->setRange(0, 1);
    m_progress->setValue(0);
    m_abort = new QPushButton(tr("&Abort"), this);
    m_abort->setObjectName(QStringLiteral("btSyncAbort"));
    m_abort->setAccessibleName(tr("Abort"));
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("lbSyncStatus"));
    m_status->setAccessibleName(tr("Status"));
    m_status->setWordWrap(true);
    m_failures = new QListWidget(this);
    m_failures->setObjectName(QStringLiteral("lwSyncFailures"));
    m_failures->setAccessibleName(tr("Failed actions"));
    m_failures->setMaximumHeight(90);
    m_failures->hide();
    m_close = new QPushButton(tr("Close"), this);
    m_close->setObjectName(QStringLiteral("btSyncClose"));
    m_close->setAccessibleName(tr("Close"));

    auto *folders = new QGridLayout;
    folders->addWidget(localLabel, 0, 0);
    folders->addWidget(m_localEdit, 0, 1);
    folders->addWidget(m_browse, 0, 2);
    folders->addWidget(remoteLabel, 1, 0);
    folders->addWidget(m_remoteEdit, 1, 1);
    folders->addWidget(m_compareButton, 1, 2);
    auto *filter = new QHBoxLayout;
    filter->addWidget(m_hideSame);
    filter->addWidget(m_approximate, 1);
    auto *direction = new QHBoxLayout;
    direction->addWidget(directionLabel);
    direction->addWidget(m_direction, 1);
    direction->addWidget(m_mirror);
    auto *run = new QHBoxLayout;
    run->addWidget(m_syncButton);
    run->addWidget(m_progress, 1);
    run->addWidget(m_abort);
    run->addWidget(m_close);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(folders);
    layout->addWidget(m_rows, 3);
    layout->addLayout(filter);
    layout->addLayout(direction);
    auto *previewLabel = new QLabel(tr("&Actions:"), this);
    previewLabel->setBuddy(m_preview);
    layout->addWidget(previewLabel);
    layout->addWidget(m_preview, 2);
    layout->addLayout(run);
    layout->addWidget(m_status);
    layout->addWidget(m_failures);

    setTabOrder(m_localEdit, m_browse);
    setTabOrder(m_browse, m_remoteEdit);
    setTabOrder(m_remoteEdit, m_compareButton);
    setTabOrder(m_compareButton, m_rows);
    setTabOrder(m_rows, m_hideSame);
    setTabOrder(m_hideSame, m_direction);
    setTabOrder(m_direction, m_mirror);
    setTabOrder(m_mirror, m_preview);
    setTabOrder(m_preview, m_syncButton);
    setTabOrder(m_syncButton, m_abort);
    setTabOrder(m_abort, m_failures);
    setTabOrder(m_failures, m_close);

    connect(m_browse, &QPushButton::clicked, this, &TSyncDialog::browseLocal);
    connect(m_compareButton, &QPushButton::clicked, this, [this] { compareNow(); });
    // Ignored until a compare has succeeded, which also keeps the model away from rows still being
    // gathered. The checkbox is not lost: fillRows() reads it afterwards.
    connect(m_hideSame, &QCheckBox::toggled, this, [this] {
        if (m_compared)
            m_rowsModel->reload(m_hideSame->isChecked());
    });
    // Connected after the items were added, because adding the first item already changes the
    // current index.
    connect(m_direction, &QComboBox::currentIndexChanged, this, &TSyncDialog::fillPreview);
    connect(m_mirror, &QCheckBox::toggled, this, &TSyncDialog::fillPreview);
    connect(m_syncButton, &QPushButton::clicked, this, &TSyncDialog::synchronise);
    connect(m_abort, &QPushButton::clicked, this, &TSyncDialog::abortRun);
    connect(m_close, &QPushButton::clicked, this, &TSyncDialog::reject);
    connect(m_compare, &FolderCompare::progress, this, [this](int folders, int entries) {
        setStatus(tr("%n folder(s) read on the server, ", nullptr, folders) +
                  tr("%n entries", nullptr, entries));
    });
    // The index refers to m_plan, which therefore must stay as it is until the run returns;
    // fillPreview() refuses to replace it while m_running is set.
    connect(m_run, &SyncRun::actionStarted, this, [this](int index, int count, int total) {
        // At least 1, since a total of 0 would turn the bar into the busy animation.
        m_progress->setRange(0, qMax(total, 1));
        m_progress->setValue(count);
        setStatus(SyncActionText(m_plan.at(index).kind) + QStringLiteral(": ") +
                  m_plan.at(index).path);
    });
    connect(m_run, &SyncRun::actionFinished, this, [this](int index, bool ok, const QString &why) {
        // Moves one step on from the value set at the action's start: started with count 3 of 10,
        // the bar shows 3 and then 4. Failed actions advance it too.
        m_progress->setValue(m_progress->value() + 1);
        if (!ok) {
            m_failures->show();
            m_failures->addItem(
                tr("%1 %2: %3")
                    .arg(SyncActionText(m_plan.at(index).kind), m_plan.at(index).path, why));
        }
    });

    resize(820, 620);
    updateButtons();
}

TSyncDialog::~TSyncDialog() = default;

// Holds for one Browse click in whichever dialog comes next, as the preset is shared by all
// instances; a second call before that replaces the first.
void TSyncDialog::setNextLocalFolder(const QString &path)
{
    g_nextLocalFolder = path;
    g_hasNextLocalFolder = true;
}

void TSyncDialog::browseLocal()
{
    QString folder;
    if (g_hasNextLocalFolder) {
        folder = g_nextLocalFolder;
        // Cleared on use, so the following click opens the real dialog again.
        g_hasNextLocalFolder = false;
    } else {
        folder = QFileDialog::getExistingDirectory(this, tr("Local folder to compare"),
                                                   m_localEdit->text());
    }
    // Empty means cancelled, and the folder already entered is kept.
    if (!folder.isEmpty())
        m_localEdit->setText(folder);
}

void TSyncDialog::setStatus(const QString &text)
{
    m_status->setText(text);
}

// Returns true only when the rows and the plan were refilled. The old results are dropped before
// the compare starts, so a failed one leaves no plan that could still be run.
bool TSyncDialog::compareNow()
{
    if (m_running || !m_session)
        return false;
    // Bytes that are not valid UTF-8 would not survive a trip through the edit's text. So the
    // server's own bytes are used as long as they still decode to what the edit shows; a name the
    // user typed is sent as UTF-8.
    const QByteArray raw = m_remoteEdit->property("rawFolder").toByteArray();
    const QByteArray remote =
        DecodeRemoteName(raw) == m_remoteEdit->text() ? raw : m_remoteEdit->text().toUtf8();
    // Set before the call below, during which clicks are still delivered: a second compare, a
    // synchronise or a new plan is then refused.
    m_running = true;
    m_compared = false;
    m_plan.clear();
    m_planModel->reload();
    m_rowsModel->clear();
    m_failures->clear();
    m_failures->hide();
    updateButtons();
    setStatus(tr("Comparing..."));
    const bool ok = m_compare->run(m_session, m_localEdit->text(), remote);
    // Must be reset before fillPreview(), which does nothing while m_running is set or m_compared
    // is not.
    m_running = false;
    if (!ok) {
        setStatus(tr("The compare failed: %1").arg(m_compare->error().message));
        updateButtons();
        return false;
    }
    m_compared = true;
    fillRows();
    fillPreview();
    int differing = 0;
    // Adds 1 for each row with another mark than Same, so conflicts and links count as well. It
    // covers all rows, whether or not the list hides the equal ones.
    for (const SyncRow &row : m_compare->rows())
        differing += row.mark != SyncMark::Same;
    setStatus(tr("%n entries compared, ", nullptr, int(m_compare->rows().size())) +
              tr("%n not the same.", nullptr, differing) +
              (m_compare->warnings().isEmpty()
                   ? QString()
                   : QLatin1Char(' ') +
                         tr("Not read: %1").arg(m_compare->warnings().join(QLatin1String("; ")))));
    updateButtons();
    return true;
}

// Shows the compare's rows under the current filter, and a hint when the server's times are not
// exact. The hint is hidden again if a later compare, perhaps of another folder, finds exact
// times.
void TSyncDialog::fillRows()
{
    m_rowsModel->reload(m_hideSame->isChecked());
    if (!m_compare->timesApproximate()) {
        m_approximate->hide();
        return;
    }
    m_approximate->setText(
        m_compare->offsetKnown()
            ? tr("The server's times are only approximate: it lists them to the minute.")
            : tr("The server's times are only approximate: it lists them to the minute and "
                 "its time zone is not known; equal to the minute counts as the same."));
    m_approximate->show();
}

// Makes the plan anew from the last compare, so ticks the user changed by hand are lost when the
// direction or the mirror option changes.
void TSyncDialog::fillPreview()
{
    if (!m_compared || m_running)
        return;
    const auto direction = SyncDirection(m_direction->currentData().toInt());
    // Both ways has no side to mirror from. The disabled box keeps its tick, so going back to
    // Upload or Download finds it as it was.
    m_mirror->setEnabled(direction != SyncDirection::BothWays);
    m_plan = SyncPlan::make(*m_compare, direction, m_mirror->isChecked());
    m_planModel->reload();
    updateButtons();
}

// Runs the plan as ticked and returns when it has ended. The outcome text is built right after the
// run and kept, because the compare that follows writes its own status.
void TSyncDialog::synchronise()
{
    if (m_running || !m_compared || !m_session)
        return;
    m_running = true;
    m_failures->clear();
    m_failures->hide();
    updateButtons();
    m_run->run(m_session, m_plan);
    m_running = false;
    const int failed = m_run->failures();
    const bool aborted = m_run->aborted();
    // An abort is reported before failures, so a stopped run never reads as done.
    const QString outcome = aborted      ? tr("Aborted; %n action(s) failed.", nullptr, failed)
                            : failed > 0 ? tr("Done; %n action(s) failed.", nullptr, failed)
                                         : tr("Done.");
    // The actions have run: what the folders hold now is a new question,
    // answered at once so that the rows show both sides as they are.
    m_compared = false;
    m_plan.clear();
    m_planModel->reload();
    // compareNow() needs m_running to be false, as it is by here. After an abort or with the
    // session closed nothing is compared, and Synchronise stays disabled until the user compares
    // again.
    if (!aborted && m_session && m_session->isOpen()) {
        compareNow();
        // Puts the run's outcome before the text the compare left, for instance "Done." followed
        // by the number of entries compared. A failed compare shows its message in the same place.
        setStatus(outcome + QLatin1Char(' ') + m_status->text());
    } else {
        setStatus(outcome);
    }
    updateButtons();
}

// m_running does not say whether a compare or a run is active, so both are told to stop. This only
// asks; the blocked call returns by itself and then resets the flag.
void TSyncDialog::abortRun()
{
    if (!m_running)
        return;
    m_compare->abort();
    m_run->abort();
}

// Escape and the window's close button arrive here even while Close is disabled. During work they
// only abort, as the blocked calls still use the dialog's members when they return; a second
// attempt after that closes it.
void TSyncDialog::reject()
{
    if (m_running) {
        abortRun();
        return;
    }
    QDialog::reject();
}

// Derives every state from m_running, m_compared, m_session and the plan, so it has to be called
// after a change to any of them.
void TSyncDialog::updateButtons()
{
    // False for an empty plan as well as for one with no tick left; in both cases there is nothing
    // to synchronise.
    const bool any =
        std::any_of(m_plan.cbegin(), m_plan.cend(), [](const SyncAction &a) { return a.checked; });
    m_compareButton->setEnabled(!m_running && m_session);
    m_browse->setEnabled(!m_running);
    m_localEdit->setEnabled(!m_running);
    m_remoteEdit->setEnabled(!m_running);
    m_direction->setEnabled(!m_running && m_compared);
    // Repeats the condition in fillPreview(), because this method also runs without it and would
    // otherwise enable the box for both ways.
    m_mirror->setEnabled(!m_running && m_compared &&
                         SyncDirection(m_direction->currentData().toInt()) !=
                             SyncDirection::BothWays);
    m_preview->setEnabled(!m_running);
    m_syncButton->setEnabled(!m_running && m_compared && any);
    m_abort->setEnabled(m_running);
    m_close->setEnabled(!m_running);
}
