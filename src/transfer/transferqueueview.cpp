#include "transfer/transferqueueview.h"

#include "transfer/transferlist.h"

#include <QHeaderView>
#include <QIcon>
#include <QStyle>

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
    // The same pictures as the toolbar's Download and Upload buttons.
    const bool down = item.isDownload();
    const QIcon icon =
        QIcon::fromTheme(down ? QStringLiteral("go-down") : QStringLiteral("go-up"),
                         style()->standardIcon(down ? QStyle::SP_ArrowDown : QStyle::SP_ArrowUp));
    auto *line = new QTreeWidgetItem(this, {item.Source, item.Destination});
    line->setIcon(0, icon);
    resizeColumnToContents(0);
}

void TTransferQueueView::removeFirstItem()
{
    delete takeTopLevelItem(0);
}
