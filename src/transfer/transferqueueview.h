#pragma once

#include <QIcon>
#include <QTreeWidget>

struct TransferItem;

// The list of queued transfers under the remote list ("Source",
// "Destination"), one line per pending item with the download or upload icon.
class TTransferQueueView : public QTreeWidget
{
    Q_OBJECT
public:
    explicit TTransferQueueView(QWidget *parent = nullptr);

    void appendItem(const TransferItem &item);
    void removeFirstItem();

private:
    QIcon m_downIcon;
    QIcon m_upIcon;
    bool m_resizeQueued = false;
};
