#pragma once

#include <QIcon>
#include <QTreeWidget>

class QTimer;
struct TransferItem;

// The list of queued transfers under the remote list ("Source",
// "Destination", "Size", "Progress", "Status"), one line per pending item
// with the download or upload icon. Lines that failed stay at the top with
// the reason until they are retried or cleared; the pending ones follow.
class TTransferQueueView : public QTreeWidget
{
    Q_OBJECT
public:
    enum Column { SourceColumn, DestinationColumn, SizeColumn, ProgressColumn, StatusColumn };

    explicit TTransferQueueView(QWidget *parent = nullptr);

    // With hundreds of lines pending, lines come and leave in batches ten
    // times a second: every insertion or removal lays the whole list out
    // again.
    void appendItem(const TransferItem &item);
    // The first pending line is done and leaves.
    void removeFirstItem();
    void clearItems(); // failed lines too
    void clearPendingItems();

    // The first pending line is under way: its status and its percentage.
    void showFirstRunning(const QString &status);
    void showFirstDestination(const QString &destination); // "Keep both" renamed it
    void showFirstProgress(int percent);
    // The same for the pending line `index` (0: the first): a run over
    // several sessions has several lines under way, and ends them in any order.
    void showRunning(int index, const QString &status);
    void showDestination(int index, const QString &destination);
    void showProgress(int index, int percent);
    void showFinished(int index); // done, it leaves once the lines before it have
    // The first pending line failed: it stays, after the lines that failed
    // before it, with the reason in its status.
    void keepFirstAsFailed(const QString &reason);
    // A failed line of its own, after the failed ones (a folder that could
    // not be walked: it never was pending).
    void appendFailedItem(const TransferItem &item);
    int failedCount() const { return m_failed; }
    // The failed lines leave (they are retried or cleared).
    void removeFailedItems();

    // Tall enough for the header and six lines.
    QSize sizeHint() const override;
    int heightForRows(int rows) const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QIcon m_downIcon;
    QIcon m_upIcon;
    QIcon m_failedIcon;
    bool m_resizeQueued = false;
    int m_unmeasured = 0;        // lines at the end added since the last measure
    int m_widest = 0;            // the widest "Source" of the lines measured
    int m_widestDestination = 0; // the same for "Destination"
    int m_widestStatus = 0;      // the widest reason of a failed line
    int m_margins = -1;          // a line's width beyond its text, measured once per run
    int m_failed = 0;            // failed lines at the top
    int m_pendingRemovals = 0;
    QTimer *m_removalTimer = nullptr;
    QList<QTreeWidgetItem *> m_pendingAppends;
    QTimer *m_appendTimer = nullptr;

    void startBatch(QTimer *&timer, void (TTransferQueueView::*apply)());
    void flushAppends();
    void flushRemovals();
    void measureNewItems();
    void measureMargins();
    void forgetWidthWhenEmpty();
    QTreeWidgetItem *firstPendingLine() { return pendingLine(0); }
    QTreeWidgetItem *pendingLine(int index);
    QTreeWidgetItem *makeLine(const TransferItem &item);
    void markFailed(QTreeWidgetItem *line, const QString &reason);
    // Size, Progress and Status take what their texts need, Source and
    // Destination share the rest: every column stays in sight.
    void fitColumns();
};
