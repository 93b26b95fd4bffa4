#pragma once

#include <QIcon>
#include <QTreeWidget>

class QTimer;
struct TransferItem;

// The list of queued transfers under the remote list ("Source",
// "Destination"), one line per pending item with the download or upload icon.
class TTransferQueueView : public QTreeWidget
{
    Q_OBJECT
public:
    explicit TTransferQueueView(QWidget *parent = nullptr);

    // With hundreds of lines pending, lines come and leave in batches ten
    // times a second: every insertion or removal lays the whole list out
    // again.
    void appendItem(const TransferItem &item);
    void removeFirstItem();
    void clearItems();

private:
    QIcon m_downIcon;
    QIcon m_upIcon;
    bool m_resizeQueued = false;
    int m_unmeasured = 0; // lines at the end added since the last measure
    int m_widest = 0;     // the widest "Source" of the lines measured
    int m_margins = -1;   // a line's width beyond its text, measured once per run
    int m_pendingRemovals = 0;
    QTimer *m_removalTimer = nullptr;
    QList<QTreeWidgetItem *> m_pendingAppends;
    QTimer *m_appendTimer = nullptr;

    void startBatch(QTimer *&timer, void (TTransferQueueView::*apply)());
    void flushAppends();
    void flushRemovals();
    void measureNewItems();
    void forgetWidthWhenEmpty();
};
