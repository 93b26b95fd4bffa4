#pragma once

#include <QTreeWidget>

// The list of queued transfers under the remote list ("Source",
// "Destination").
class TTransferQueueView : public QTreeWidget
{
    Q_OBJECT
public:
    explicit TTransferQueueView(QWidget *parent = nullptr);
};
