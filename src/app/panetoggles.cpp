/*
 * Turns the View menu's ticks into pane sizes and visibility, and moves that layout to and from
 * the settings. A user's click arrives through triggered, after the action has changed its tick,
 * and the handler reads the tick to show, hide or resize a pane. setChecked emits no triggered, so
 * code that sets a tick itself must also call the handler or emit the signal. The log and the
 * queue are hidden by a splitter height of 0, while the remote pane is a hidden widget whose width
 * has to be remembered.
 */
#include "app/panetoggles.h"

#include "app/mainactions.h"
#include "transfer/localexplorer.h"

#include <QAction>
#include <QSettings>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>

namespace {
const int kDefaultFtpWidth = 210;
const int kLogHeight = 60;
const int kDefaultQueueHeight = 69;
// A first start gets roomier panes than the toggles' minimal sizes.
const int kFreshLogHeight = 110;
const int kFreshFtpWidth = 300;

// Gives the second pane the wanted size and the first pane the rest, at least 50. Sizes {400, 0}
// with size 60 become {340, 60}. A splitter without a layout yet, {0, 0}, gets {50, 110} for size
// 110, and QSplitter fits such sums to its real length. With other than two panes nothing changes.
void setSecondSize(QSplitter *splitter, int size)
{
    QList<int> sizes = splitter->sizes();
    if (sizes.size() != 2)
        return;
    const int total = qMax(sizes[0] + sizes[1], size + 50);
    splitter->setSizes({total - size, size});
}
} // namespace

PaneToggles::PaneToggles(const Panes &panes, MainActions *actions, QObject *parent)
    : QObject(parent)
    , m_panes(panes)
    , m_actions(actions)
{
    const char *const checkable[] = {"mFTPDir",        "mFTPLog",         "mShowExplorer",
                                     "mTransferQueue", "mToolbarGeneral", "mToolbarFTP",
                                     "mToolbarSearch", "mLineNumbers"};
    for (const char *name : checkable) {
        QAction *action = m_actions->action(QString::fromLatin1(name));
        action->setCheckable(true);
        action->setEnabled(true);
        // The queue starts cleared, to agree with the height of 0 that the end of this constructor
        // gives it.
        action->setChecked(QLatin1String(name) != QLatin1String("mTransferQueue"));
    }
    connect(m_actions->action(QStringLiteral("mFTPDir")), &QAction::triggered, this,
            &PaneToggles::mFTPDirClick);
    connect(m_actions->action(QStringLiteral("mFTPLog")), &QAction::triggered, this,
            &PaneToggles::mFTPLogClick);
    connect(m_actions->action(QStringLiteral("mShowExplorer")), &QAction::triggered, this,
            &PaneToggles::mShowExplorerClick);
    connect(m_actions->action(QStringLiteral("mTransferQueue")), &QAction::triggered, this,
            &PaneToggles::mTransferQueueClick);
    // Signal to signal: the checked flag of triggered is passed on as the visible argument.
    connect(m_actions->action(QStringLiteral("mLineNumbers")), &QAction::triggered, this,
            &PaneToggles::lineNumbersChanged);

    const struct
    {
        const char *action;
        const char *bar;
    } bars[] = {
        {"mToolbarGeneral", "Default"}, {"mToolbarFTP", "FTP"}, {"mToolbarSearch", "Search"}};
    for (const auto &pair : bars) {
        QToolBar *bar = m_actions->toolBar(QString::fromLatin1(pair.bar));
        QAction *action = m_actions->action(QString::fromLatin1(pair.action));
        connect(action, &QAction::triggered, bar,
                [bar](bool checked) { bar->setVisible(checked); });
        // The way back, for a bar shown or hidden by other means than the menu. It ends in
        // setChecked, which emits no triggered, so the two connections cannot chase each other.
        connect(bar, &QToolBar::visibilityChanged, this,
                [this, bar] { dxBarManagerBarVisibleChange(bar); });
    }
    // The log and the queue may shrink to nothing; hidden means height 0.
    m_panes.log->setMinimumHeight(1);
    m_panes.transferQueue->setMinimumHeight(1);
    for (QSplitter *splitter : {m_panes.editSplitter, m_panes.remoteSplitter}) {
        if (splitter->count() == 2)
            splitter->setCollapsible(1, true);
    }
    setTransferQueueHeight(0);
}

void PaneToggles::mFTPDirClick()
{
    // Keep the explorer's own division where it is while the pane moves.
    const int explorerPosition = m_panes.explorer->splitterPosition();
    if (m_actions->action(QStringLiteral("mFTPDir"))->isChecked()) {
        // 0 means that no usable width is known, as after a pane dragged shut was then hidden. It
        // comes back 210 wide.
        if (m_rememberedFtpWidth == 0)
            m_rememberedFtpWidth = kDefaultFtpWidth;
        m_panes.panelFTP->show();
        setRemotePaneWidth(m_rememberedFtpWidth);
    } else {
        // Measure before hide(): once the pane is hidden, remotePaneWidth() returns the remembered
        // value instead of a measured one.
        m_rememberedFtpWidth = remotePaneWidth();
        m_panes.panelFTP->hide();
    }
    m_panes.explorer->setSplitterPosition(explorerPosition);
}

void PaneToggles::mFTPLogClick()
{
    // A height the user dragged is not remembered here: the log reopens at 60.
    setLogHeight(m_actions->action(QStringLiteral("mFTPLog"))->isChecked() ? kLogHeight : 0);
}

void PaneToggles::mShowExplorerClick()
{
    const bool show = m_actions->action(QStringLiteral("mShowExplorer"))->isChecked();
    // The page is hidden, not removed, so its index stays valid for showing it again.
    const int index = m_panes.pageControl->indexOf(m_panes.explorer);
    m_panes.pageControl->setTabVisible(index, show);
    if (show)
        m_panes.pageControl->setCurrentIndex(index);
}

void PaneToggles::mTransferQueueClick()
{
    if (m_actions->action(QStringLiteral("mTransferQueue"))->isChecked()) {
        setTransferQueueHeight(m_rememberedQueueHeight > 0 ? m_rememberedQueueHeight
                                                           : defaultQueueHeight());
    } else {
        // If the queue was already dragged to 0, 0 is remembered, and the next opening takes
        // defaultQueueHeight().
        m_rememberedQueueHeight = transferQueueHeight();
        setTransferQueueHeight(0);
    }
}

void PaneToggles::dxBarManagerBarVisibleChange(QToolBar *bar)
{
    const QString name = bar->objectName();
    // Each name other than "Default" and "FTP" ends at mToolbarSearch, so a further bar needs its
    // own case here.
    const QString action = name == QLatin1String("Default") ? QStringLiteral("mToolbarGeneral")
                           : name == QLatin1String("FTP")   ? QStringLiteral("mToolbarFTP")
                                                            : QStringLiteral("mToolbarSearch");
    // isHidden, not isVisible: a minimised window must not uncheck its bars.
    m_actions->action(action)->setChecked(!bar->isHidden());
}

bool PaneToggles::lineNumbersVisible() const
{
    return m_actions->action(QStringLiteral("mLineNumbers"))->isChecked();
}

// The queue's tick is left out on purpose of its other role: it holds the user's wish, not the
// pane's state. Were it set while a run holds the pane open, closeTransferQueueAfterRun() would
// find it checked and leave the queue open.
void PaneToggles::syncChecks()
{
    m_actions->action(QStringLiteral("mShowExplorer"))->setChecked(explorerVisible());
    m_actions->action(QStringLiteral("mFTPLog"))->setChecked(logHeight() != 0);
    m_actions->action(QStringLiteral("mFTPDir"))->setChecked(remotePaneVisible());
}

void PaneToggles::showRemotePane()
{
    if (remotePaneVisible())
        return;
    // The tick comes first because mFTPDirClick() reads it to choose between showing and hiding.
    // The early return above keeps a visible pane from being resized to an old width.
    m_actions->action(QStringLiteral("mFTPDir"))->setChecked(true);
    mFTPDirClick();
}

// Leaves the View tick alone, so that closeTransferQueueAfterRun() can still tell whether the user
// wants the pane. A queue that already has a height keeps it.
void PaneToggles::openTransferQueueForRun()
{
    if (transferQueueHeight() == 0)
        setTransferQueueHeight(m_rememberedQueueHeight >= 1 ? m_rememberedQueueHeight
                                                            : defaultQueueHeight());
}

void PaneToggles::closeTransferQueueAfterRun()
{
    if (m_actions->action(QStringLiteral("mTransferQueue"))->isChecked())
        return;
    // Keeps a height dragged during the run for the next opening.
    m_rememberedQueueHeight = transferQueueHeight();
    setTransferQueueHeight(0);
}

void PaneToggles::hideRemotePane()
{
    if (!remotePaneVisible())
        return;
    m_actions->action(QStringLiteral("mFTPDir"))->setChecked(false);
    mFTPDirClick();
}

// Six lines of the list and its header, as the list itself asks for.
int PaneToggles::defaultQueueHeight() const
{
    // 69 is the floor: a size hint of 120 gives 120, one of 40 gives 69.
    return qMax(kDefaultQueueHeight, m_panes.transferQueue->sizeHint().height());
}

bool PaneToggles::remotePaneVisible() const
{
    return !m_panes.panelFTP->isHidden();
}

int PaneToggles::logHeight() const
{
    const QList<int> sizes = m_panes.editSplitter->sizes();
    return sizes.size() == 2 ? sizes[1] : 0;
}

int PaneToggles::transferQueueHeight() const
{
    const QList<int> sizes = m_panes.remoteSplitter->sizes();
    return sizes.size() == 2 ? sizes[1] : 0;
}

bool PaneToggles::explorerVisible() const
{
    return m_panes.pageControl->isTabVisible(m_panes.pageControl->indexOf(m_panes.explorer));
}

int PaneToggles::remotePaneWidth() const
{
    // A hidden pane has no width to measure. Returning the remembered one also lets saveLayout()
    // store a useful width while the pane is hidden.
    if (!remotePaneVisible())
        return m_rememberedFtpWidth;
    const QList<int> sizes = m_panes.mainSplitter->sizes();
    return sizes.isEmpty() ? 0 : sizes[0];
}

void PaneToggles::setLogHeight(int height)
{
    setSecondSize(m_panes.editSplitter, height);
}

void PaneToggles::setTransferQueueHeight(int height)
{
    setSecondSize(m_panes.remoteSplitter, height);
}

void PaneToggles::setRemotePaneWidth(int width)
{
    QList<int> sizes = m_panes.mainSplitter->sizes();
    if (sizes.size() != 2)
        return;
    // Leaves the edit pane at least 200. Width 300 in a total of 1000 gives {300, 700}; in a total
    // of 400 the sum is raised to 500, giving {300, 200}, which QSplitter then fits to the real
    // width.
    const int total = qMax(sizes[0] + sizes[1], width + 200);
    m_panes.mainSplitter->setSizes({width, total - width});
}

void PaneToggles::saveLayout(QSettings &settings) const
{
    // A hidden log is stored as 0 and so comes back hidden; it has no visibility key of its own,
    // unlike the remote pane.
    settings.setValue(QStringLiteral("log.Height"), logHeight());
    settings.setValue(QStringLiteral("panelFTP.Width"), remotePaneWidth());
    settings.setValue(QStringLiteral("TransferQueue.Height"), transferQueueHeight());
    settings.setValue(QStringLiteral("tabExplorer.TabVisible"), explorerVisible() ? 1 : 0);
    settings.setValue(QStringLiteral("TransferQueue.Tag"), m_rememberedQueueHeight);
    settings.setValue(QStringLiteral("DirTree.Options"), m_panes.explorer->options());
    // The same options go under both keys; restoreLayout() reads this one.
    settings.setValue(QStringLiteral("LocalExplorer.Options"), m_panes.explorer->options());
    settings.setValue(QStringLiteral("PTSplitter.Position"), m_panes.explorer->splitterPosition());
    settings.setValue(QStringLiteral("panelFTP.Visible"), remotePaneVisible() ? 1 : 0);
    settings.setValue(QStringLiteral("LineNumbers.Visible"), lineNumbersVisible() ? 1 : 0);
}

void PaneToggles::restoreLayout(QSettings &settings)
{
    // The fallback serves a missing key and a value that is no number alike. A stored 0 converts
    // well and is kept, so a log hidden at the last save does not return at the fresh height of
    // 110.
    auto readInt = [&](const char *key, int fallback) {
        bool ok = false;
        const int value = settings.value(QLatin1String(key)).toInt(&ok);
        return ok ? value : fallback;
    };
    setLogHeight(qMax(0, readInt("log.Height", kFreshLogHeight)));
    m_rememberedQueueHeight = qMax(0, readInt("TransferQueue.Tag", 0));
    setTransferQueueHeight(qMax(0, readInt("TransferQueue.Height", 0)));
    const int explorerIndex = m_panes.pageControl->indexOf(m_panes.explorer);
    m_panes.pageControl->setTabVisible(explorerIndex, readInt("tabExplorer.TabVisible", 1) != 0);
    m_panes.explorer->setOptions(readInt("LocalExplorer.Options", 0));
    m_panes.explorer->setSplitterPosition(qMax(0, readInt("PTSplitter.Position", 199)));
    const bool numbers = readInt("LineNumbers.Visible", 1) != 0;
    m_actions->action(QStringLiteral("mLineNumbers"))->setChecked(numbers);
    // setChecked emits no triggered, so the listeners are told here, even if the tick did not
    // change.
    emit lineNumbersChanged(numbers);
    // Remembered before the visibility is read, so that a pane restored as hidden opens at its
    // saved width when it is first shown.
    m_rememberedFtpWidth = qMax(0, readInt("panelFTP.Width", kFreshFtpWidth));
    if (readInt("panelFTP.Visible", 1) != 0) {
        m_panes.panelFTP->show();
        setRemotePaneWidth(m_rememberedFtpWidth);
    } else {
        m_panes.panelFTP->hide();
    }
}
