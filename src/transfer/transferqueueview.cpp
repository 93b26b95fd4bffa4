#include "transfer/transferqueueview.h"

#include "remote/texthelpers.h"
#include "transfer/transferlist.h"

#include <QHeaderView>
#include <QIcon>
#include <QResizeEvent>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTimer>

#include <utility>

namespace {

// Size, Progress and Status cut their texts at the end, not at the start as
// the paths.
class EndCutDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->textElideMode = Qt::ElideRight;
    }
};

// Up to this many lines the list shows every change at once.
constexpr int LargeQueue = 200;
// Source and Destination never get narrower than this, however narrow the list.
constexpr int NarrowestPath = 40;

} // namespace

TTransferQueueView::TTransferQueueView(QWidget *parent)
    : QTreeWidget(parent)
{
    setObjectName(QStringLiteral("TransferQueue"));
    setAccessibleName(tr("Transfer queue"));
    setHeaderLabels({tr("Source"), tr("Destination"), tr("Size"), tr("Progress"), tr("Status")});
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Paths lose their start, so the file name stays in sight.
    setTextElideMode(Qt::ElideLeft);
    auto *endCut = new EndCutDelegate(this);
    for (int column : {SizeColumn, ProgressColumn, StatusColumn})
        setItemDelegateForColumn(column, endCut);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setContextMenuPolicy(Qt::ActionsContextMenu);
    header()->setSectionsClickable(false);
    header()->setStretchLastSection(false);
    header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    fitColumns();
}

QSize TTransferQueueView::sizeHint() const
{
    return QSize(QTreeWidget::sizeHint().width(), heightForRows(6));
}

int TTransferQueueView::heightForRows(int rows) const
{
    // A line's height as the delegate draws one with an icon, without a line
    // to ask: the pane gets its height before anything is queued.
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.features |= QStyleOptionViewItem::HasDisplay | QStyleOptionViewItem::HasDecoration;
    option.text = QStringLiteral("Xg");
    const int icon = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
    option.decorationSize = iconSize().isValid() ? iconSize() : QSize(icon, icon);
    const int line =
        qMax(style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), this).height(),
             option.decorationSize.height());
    return header()->sizeHint().height() + rows * line + 2 * frameWidth();
}

void TTransferQueueView::resizeEvent(QResizeEvent *event)
{
    QTreeWidget::resizeEvent(event);
    fitColumns();
}

void TTransferQueueView::fitColumns()
{
    QHeaderView *h = header();
    if (h->count() < 5)
        return;
    const QFontMetrics metrics = fontMetrics();
    // Size and Progress hold text alone; Status shows an icon beside a reason.
    const int textMargins =
        2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) + 6;
    const int iconMargins = m_margins >= 0 ? m_margins : textMargins + iconSize().width() + 4;
    auto fit = [&](int column, const QString &sample, int margins) {
        return qMax(h->sectionSizeHint(column), metrics.horizontalAdvance(sample) + margins);
    };
    const int available = viewport()->width();
    int size = fit(SizeColumn, QStringLiteral("1023 bytes"), textMargins);
    int progress = fit(ProgressColumn, QStringLiteral("100%"), textMargins);
    int status = qMin(qMax(fit(StatusColumn, tr("Downloading"), iconMargins), m_widestStatus),
                      qMax(0, available / 3));
    if (available - size - progress - status < 4 * NarrowestPath) {
        // A narrow pane: the small columns make do with their texts, the
        // captions lose their ends.
        size = metrics.horizontalAdvance(QStringLiteral("1023 bytes")) + textMargins;
        progress = metrics.horizontalAdvance(QStringLiteral("100%")) + textMargins;
        status = metrics.horizontalAdvance(tr("Waiting")) + iconMargins;
    }
    const int rest = available - size - progress - status;

    // Source keeps its widest line while both fit; else each of the two
    // gets what it needs up to half, and the other the rest.
    const int wantSource = qMax(m_widest, h->sectionSizeHint(SourceColumn));
    const int wantDestination = qMax(m_widestDestination, h->sectionSizeHint(DestinationColumn));
    int source = wantSource;
    if (wantSource + wantDestination > rest) {
        const int half = rest / 2;
        source = wantSource <= half        ? wantSource
                 : wantDestination <= half ? rest - wantDestination
                                           : half;
    }
    source = qMax(NarrowestPath, source);
    const int destination = qMax(NarrowestPath, rest - source);
    int widths[] = {source, destination, size, progress, status};
    // Too narrow for even that: every column gives up its share, so that
    // none goes past the edge.
    const int sum = source + destination + size + progress + status;
    if (sum > available && available > 0) {
        int left = available;
        for (int column = 0; column < 4; ++column) {
            widths[column] = int(qint64(widths[column]) * available / sum);
            left -= widths[column];
        }
        widths[StatusColumn] = left;
    }
    for (int column = 0; column < 5; ++column) {
        if (h->sectionSize(column) != widths[column])
            h->resizeSection(column, widths[column]);
    }
}

QTreeWidgetItem *TTransferQueueView::makeLine(const TransferItem &item)
{
    // The same pictures as the toolbar's Download and Upload buttons, looked
    // up once: a folder transfer adds thousands of lines.
    const bool down = item.isDownload();
    QIcon &icon = down ? m_downIcon : m_upIcon;
    if (icon.isNull())
        icon = QIcon::fromTheme(
            down ? QStringLiteral("go-down") : QStringLiteral("go-up"),
            style()->standardIcon(down ? QStyle::SP_ArrowDown : QStyle::SP_ArrowUp));
    const QString size = item.IsFolder ? QString()
                         : down        ? SizeToText(item.SizeText, true)
                                       : SizeToText(LocalFileSize(item.Source), true);
    auto *line =
        new QTreeWidgetItem({item.Source, item.Destination, size, QString(), tr("Waiting")});
    line->setIcon(SourceColumn, icon);
    line->setToolTip(SourceColumn, item.Source);
    line->setToolTip(DestinationColumn, item.Destination);
    line->setTextAlignment(SizeColumn, Qt::AlignRight | Qt::AlignVCenter);
    line->setTextAlignment(ProgressColumn, Qt::AlignRight | Qt::AlignVCenter);
    return line;
}

void TTransferQueueView::appendItem(const TransferItem &item)
{
    QTreeWidgetItem *line = makeLine(item);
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
        measureMargins();
        m_widest = qMax(m_widest, header()->sectionSizeHint(SourceColumn));
    }
    int widest = m_widest;
    int widestDestination = m_widestDestination;
    for (int row = from; row < to; ++row) {
        const QTreeWidgetItem *line = topLevelItem(row);
        widest = qMax(widest, metrics.horizontalAdvance(line->text(SourceColumn)) + m_margins);
        widestDestination =
            qMax(widestDestination,
                 metrics.horizontalAdvance(line->text(DestinationColumn)) + m_margins);
    }
    if (widest == m_widest && widestDestination == m_widestDestination)
        return;
    m_widest = widest;
    m_widestDestination = widestDestination;
    fitColumns();
}

// The delegate measures one line in full, the header its caption; the lines
// differ only in their text, and measuring a text alone costs a fraction of
// that.
void TTransferQueueView::measureMargins()
{
    if (m_margins >= 0 || topLevelItemCount() == 0)
        return;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QFontMetrics metrics(option.font);
    QAbstractItemDelegate *delegate = itemDelegateForColumn(SourceColumn);
    if (!delegate)
        delegate = itemDelegate();
    m_margins = delegate->sizeHint(option, model()->index(0, SourceColumn)).width() -
                metrics.horizontalAdvance(topLevelItem(0)->text(SourceColumn));
}

QTreeWidgetItem *TTransferQueueView::pendingLine(int index)
{
    if (topLevelItemCount() - m_failed - m_pendingRemovals <= index)
        flushAppends(); // the line is still waiting to come
    return topLevelItem(m_failed + m_pendingRemovals + index);
}

void TTransferQueueView::showFirstRunning(const QString &status)
{
    showRunning(0, status);
}

void TTransferQueueView::showRunning(int index, const QString &status)
{
    if (QTreeWidgetItem *line = pendingLine(index)) {
        line->setText(StatusColumn, status);
        line->setText(ProgressColumn, QString());
    }
}

void TTransferQueueView::showFirstDestination(const QString &destination)
{
    showDestination(0, destination);
}

void TTransferQueueView::showDestination(int index, const QString &destination)
{
    if (QTreeWidgetItem *line = pendingLine(index)) {
        line->setText(DestinationColumn, destination);
        line->setToolTip(DestinationColumn, destination);
    }
}

void TTransferQueueView::showFinished(int index)
{
    if (QTreeWidgetItem *line = pendingLine(index)) {
        line->setText(ProgressColumn, QStringLiteral("100%"));
        line->setText(StatusColumn, tr("Done"));
    }
}

void TTransferQueueView::showFirstProgress(int percent)
{
    showProgress(0, percent);
}

void TTransferQueueView::showProgress(int index, int percent)
{
    QTreeWidgetItem *line = pendingLine(index);
    if (!line)
        return;
    const QString text = percent < 0 ? QString() : QString::number(percent) + QLatin1Char('%');
    if (line->text(ProgressColumn) != text)
        line->setText(ProgressColumn, text);
}

void TTransferQueueView::keepFirstAsFailed(const QString &reason)
{
    flushRemovals(); // the lines done before it go first
    if (QTreeWidgetItem *line = firstPendingLine())
        markFailed(line, reason);
}

void TTransferQueueView::appendFailedItem(const TransferItem &item)
{
    flushRemovals();
    QTreeWidgetItem *line = makeLine(item);
    insertTopLevelItem(m_failed, line);
    markFailed(line, item.Reason);
}

void TTransferQueueView::markFailed(QTreeWidgetItem *line, const QString &reason)
{
    if (m_failedIcon.isNull())
        m_failedIcon = QIcon::fromTheme(QStringLiteral("dialog-error"),
                                        style()->standardIcon(QStyle::SP_MessageBoxWarning));
    const QString text = tr("Failed: ") + reason;
    line->setText(ProgressColumn, QString());
    line->setText(StatusColumn, text);
    line->setIcon(StatusColumn, m_failedIcon);
    line->setToolTip(StatusColumn, text);
    ++m_failed;
    measureMargins();
    const int wide = fontMetrics().horizontalAdvance(text) + qMax(0, m_margins);
    if (wide > m_widestStatus) {
        m_widestStatus = wide;
        fitColumns();
    }
}

void TTransferQueueView::removeFailedItems()
{
    flushRemovals();
    const int count = qMin(m_failed, topLevelItemCount());
    m_failed = 0;
    m_widestStatus = 0;
    for (int i = 0; i < count; ++i)
        delete takeTopLevelItem(0);
    forgetWidthWhenEmpty();
    fitColumns();
}

void TTransferQueueView::removeFirstItem()
{
    if (topLevelItemCount() - m_failed - m_pendingRemovals <= 0)
        flushAppends(); // the line to go is still waiting to come
    if (topLevelItemCount() - m_pendingRemovals <= LargeQueue) {
        flushRemovals();
        if (m_failed < topLevelItemCount())
            delete takeTopLevelItem(m_failed);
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
    const int count = qMin(m_pendingRemovals, topLevelItemCount() - m_failed);
    m_pendingRemovals = 0;
    if (m_removalTimer)
        m_removalTimer->stop();
    const QList<QTreeWidgetItem *> gone = [&] {
        QList<QTreeWidgetItem *> items;
        for (int i = 0; i < count; ++i)
            items << topLevelItem(m_failed + i);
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
    m_widestDestination = 0;
    m_widestStatus = 0;
    m_margins = -1;
    m_unmeasured = 0;
    fitColumns();
}

void TTransferQueueView::clearItems()
{
    m_pendingRemovals = 0;
    if (m_removalTimer)
        m_removalTimer->stop();
    qDeleteAll(std::exchange(m_pendingAppends, {}));
    if (m_appendTimer)
        m_appendTimer->stop();
    m_failed = 0;
    clear();
    forgetWidthWhenEmpty();
}

void TTransferQueueView::clearPendingItems()
{
    if (m_failed == 0) {
        clearItems();
        return;
    }
    m_pendingRemovals = 0;
    if (m_removalTimer)
        m_removalTimer->stop();
    qDeleteAll(std::exchange(m_pendingAppends, {}));
    if (m_appendTimer)
        m_appendTimer->stop();
    while (topLevelItemCount() > m_failed)
        delete takeTopLevelItem(topLevelItemCount() - 1);
}
