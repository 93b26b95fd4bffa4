#include "transfer/transferqueueview.h"

#include "transfer/transferlist.h"

#include <QHeaderView>
#include <QIcon>
#include <QStyle>
#include <QTimer>

#include <utility>

namespace {

// Up to this many lines the list shows every change at once.
constexpr int LargeQueue = 200;

} // namespace

TTransferQueueView::TTransferQueueView(QWidget *parent)
    : QTreeWidget(parent)
{
    setObjectName(QStringLiteral("TransferQueue"));
    setAccessibleName(tr("Transfer queue"));
    setHeaderLabels({tr("Source"), tr("Destination")});
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    header()->setSectionsClickable(false);
    header()->setStretchLastSection(true);
    header()->resizeSection(0, 180);
}

void TTransferQueueView::appendItem(const TransferItem &item)
{
    // The same pictures as the toolbar's Download and Upload buttons, looked
    // up once: a folder transfer adds thousands of lines.
    const bool down = item.isDownload();
    QIcon &icon = down ? m_downIcon : m_upIcon;
    if (icon.isNull())
        icon = QIcon::fromTheme(
            down ? QStringLiteral("go-down") : QStringLiteral("go-up"),
            style()->standardIcon(down ? QStyle::SP_ArrowDown : QStyle::SP_ArrowUp));
    auto *line = new QTreeWidgetItem({item.Source, item.Destination});
    line->setIcon(0, icon);
    m_pendingAppends.append(line);
    if (topLevelItemCount() + m_pendingAppends.size() <= LargeQueue) {
        flushAppends();
        return;
    }
    startBatch(m_appendTimer, &TTransferQueueView::flushAppends);
}

// A batch of changes to the list is applied a tenth of a second after its first.
void TTransferQueueView::startBatch(QTimer *&timer, void (TTransferQueueView::*apply)())
{
    if (!timer) {
        timer = new QTimer(this);
        timer->setSingleShot(true);
        timer->setInterval(100);
        connect(timer, &QTimer::timeout, this, apply);
    }
    if (!timer->isActive())
        timer->start();
}

void TTransferQueueView::flushAppends()
{
    if (m_pendingAppends.isEmpty())
        return;
    if (m_appendTimer)
        m_appendTimer->stop();
    flushRemovals();
    const int count = int(m_pendingAppends.size());
    addTopLevelItems(std::exchange(m_pendingAppends, {}));
    // Only the new lines are measured, once the walk that adds them lets the
    // loop run: measuring every line again for each new one would grow with
    // the square of the lines.
    m_unmeasured += count;
    if (!m_resizeQueued) {
        m_resizeQueued = true;
        QTimer::singleShot(0, this, &TTransferQueueView::measureNewItems);
    }
}

// A few lines per turn of the event loop: a folder walk adds lines while it
// waits for the server, and measuring them must not keep its next reply
// waiting.
void TTransferQueueView::measureNewItems()
{
    constexpr int LinesPerTurn = 4;
    m_resizeQueued = false;
    const int count = topLevelItemCount();
    const int from = qMax(0, count - m_unmeasured);
    const int to = qMin(count, from + LinesPerTurn);
    m_unmeasured = count - to;
    if (m_unmeasured > 0) {
        m_resizeQueued = true;
        QTimer::singleShot(0, this, &TTransferQueueView::measureNewItems);
    }
    if (from >= to)
        return;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QFontMetrics metrics(option.font);
    if (m_margins < 0) {
        // The delegate measures one line in full, the header its caption;
        // the lines differ only in their text, and measuring a text alone
        // costs a fraction of that.
        QAbstractItemDelegate *delegate = itemDelegateForColumn(0);
        if (!delegate)
            delegate = itemDelegate();
        m_margins = delegate->sizeHint(option, model()->index(from, 0)).width() -
                    metrics.horizontalAdvance(topLevelItem(from)->text(0));
        m_widest = qMax(m_widest, header()->sectionSizeHint(0));
    }
    int widest = m_widest;
    for (int row = from; row < to; ++row)
        widest = qMax(widest, metrics.horizontalAdvance(topLevelItem(row)->text(0)) + m_margins);
    if (widest == m_widest && header()->sectionSize(0) == widest)
        return;
    m_widest = widest;
    header()->resizeSection(0, widest);
}

void TTransferQueueView::removeFirstItem()
{
    if (topLevelItemCount() - m_pendingRemovals <= 0)
        flushAppends(); // the line to go is still waiting to come
    if (topLevelItemCount() - m_pendingRemovals <= LargeQueue) {
        flushRemovals();
        delete takeTopLevelItem(0);
        forgetWidthWhenEmpty();
        return;
    }
    ++m_pendingRemovals;
    startBatch(m_removalTimer, &TTransferQueueView::flushRemovals);
}

void TTransferQueueView::flushRemovals()
{
    if (m_pendingRemovals == 0)
        return;
    const int count = qMin(m_pendingRemovals, topLevelItemCount());
    m_pendingRemovals = 0;
    if (m_removalTimer)
        m_removalTimer->stop();
    const QList<QTreeWidgetItem *> gone = [&] {
        QList<QTreeWidgetItem *> items;
        for (int i = 0; i < count; ++i)
            items << topLevelItem(i);
        return items;
    }();
    for (QTreeWidgetItem *item : gone)
        delete item; // each leaves the list as it goes
    forgetWidthWhenEmpty();
}

// The next run's lines set the width afresh.
void TTransferQueueView::forgetWidthWhenEmpty()
{
    if (topLevelItemCount() > 0)
        return;
    m_widest = 0;
    m_margins = -1;
    m_unmeasured = 0;
}

void TTransferQueueView::clearItems()
{
    m_pendingRemovals = 0;
    if (m_removalTimer)
        m_removalTimer->stop();
    qDeleteAll(std::exchange(m_pendingAppends, {}));
    if (m_appendTimer)
        m_appendTimer->stop();
    clear();
    forgetWidthWhenEmpty();
}
