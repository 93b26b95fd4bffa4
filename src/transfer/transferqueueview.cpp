#include "transfer/transferqueueview.h"

#include <QHeaderView>

TTransferQueueView::TTransferQueueView(QWidget *parent)
    : QTreeWidget(parent)
{
    setObjectName(QStringLiteral("TransferQueue"));
    setAccessibleName(tr("Transfer queue"));
    setHeaderLabels({tr("Source"), tr("Destination")});
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    header()->setStretchLastSection(true);
    header()->resizeSection(0, 180);
}
