#include "remote/remotelistmodel.h"

#include "remote/remotedragdata.h"

#include <QMimeData>

#include <algorithm>
#include <numeric>

bool RemoteListModel::isRow(const QModelIndex &index) const
{
    return index.isValid() && index.model() == this && index.row() < m_entries.size() &&
           index.column() < 4;
}

RemoteListModel::RemoteListModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

int RemoteListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_entries.size());
}

int RemoteListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 4;
}

QVariant RemoteListModel::data(const QModelIndex &index, int role) const
{
    if (!isRow(index))
        return QVariant();
    const RemoteEntry &e = m_entries.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case 0:
            return e.Name;
        case 1:
            return e.SizeText;
        case 2:
            return e.Modified;
        case 3:
            return e.Attributes;
        }
        break;
    case Qt::EditRole:
        if (index.column() == 0)
            return e.Name;
        break;
    case Qt::TextAlignmentRole:
        if (index.column() == 1)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
        break;
    case Qt::DecorationRole:
        if (index.column() == 0)
            return m_icons.value(e.Icon);
        break;
    case IconIndexRole:
        return e.Icon;
    case KindRole:
        return RemoteKindText(e.Kind);
    case RawSizeRole:
        return e.RawSize;
    case RawNameRole:
        return e.RawName;
    }
    return QVariant();
}

QVariant RemoteListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section > 3)
        return QVariant();
    if (role == Qt::DisplayRole) {
        static const char *const titles[] = {"Name", "Size", "Modified", "Attributes"};
        return tr(titles[section]);
    }
    if (role == Qt::TextAlignmentRole && section == 1)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
    return QVariant();
}

Qt::ItemFlags RemoteListModel::flags(const QModelIndex &index) const
{
    if (!isRow(index))
        return Qt::NoItemFlags;
    Qt::ItemFlags f =
        Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemNeverHasChildren;
    if (index.column() == 0 && !m_entries.at(index.row()).isParent())
        f |= Qt::ItemIsEditable;
    return f;
}

bool RemoteListModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || index.column() != 0 || !isRow(index))
        return false;
    if (m_entries.at(index.row()).isParent())
        return false;
    // The controller decides: it renames on the server and then calls setEntryName().
    Q_EMIT renameRequested(index.row(), value.toString());
    return true;
}

void RemoteListModel::sort(int column, Qt::SortOrder order)
{
    m_sortColumn = column;
    m_descending = order == Qt::DescendingOrder;
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    QList<int> oldRows;
    oldRows.reserve(before.size());
    for (const QModelIndex &i : before)
        oldRows.append(i.row());

    const QList<int> order_ = sortedOrder();
    QList<RemoteEntry> entries;
    QList<RemoteSort::Keys> keys;
    entries.reserve(m_entries.size());
    keys.reserve(m_keys.size());
    QList<int> newRowOf(m_entries.size());
    for (int newRow = 0; newRow < order_.size(); ++newRow) {
        const int old = order_.at(newRow);
        newRowOf[old] = newRow;
        entries.append(std::move(m_entries[old]));
        keys.append(std::move(m_keys[old]));
    }
    m_entries = std::move(entries);
    m_keys = std::move(keys);

    QModelIndexList after;
    after.reserve(before.size());
    for (int i = 0; i < before.size(); ++i)
        after.append(index(newRowOf.at(oldRows.at(i)), before.at(i).column()));
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

QList<int> RemoteListModel::sortedOrder() const
{
    const int col = m_sortColumn;
    const bool desc = m_descending;
    QList<int> order(m_entries.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return RemoteSort::Compare(m_entries.at(a), m_keys.at(a), m_entries.at(b), m_keys.at(b),
                                   col, desc) < 0;
    });
    return order;
}

void RemoteListModel::sortRows()
{
    const QList<int> order = sortedOrder();
    QList<RemoteEntry> entries;
    QList<RemoteSort::Keys> keys;
    entries.reserve(m_entries.size());
    keys.reserve(m_keys.size());
    for (const int old : order) {
        entries.append(std::move(m_entries[old]));
        keys.append(std::move(m_keys[old]));
    }
    m_entries = std::move(entries);
    m_keys = std::move(keys);
}

void RemoteListModel::setEntries(QList<RemoteEntry> entries)
{
    beginResetModel();
    m_entries = std::move(entries);
    m_keys.clear();
    m_keys.reserve(m_entries.size());
    for (const RemoteEntry &e : std::as_const(m_entries))
        m_keys.append(RemoteSort::MakeKeys(e));
    sortRows();
    endResetModel();
}

void RemoteListModel::clear()
{
    setEntries({});
}

int RemoteListModel::findRawName(const QByteArray &rawName) const
{
    for (int i = 0; i < m_entries.size(); ++i) {
        if (m_entries.at(i).RawName == rawName)
            return i;
    }
    return -1;
}

void RemoteListModel::setEntryName(int row, const QString &name)
{
    if (row < 0 || row >= m_entries.size())
        return;
    RemoteEntry &e = m_entries[row];
    e.Name = name;
    e.RawName = name.toUtf8();
    e.NameIsUtf8 = true;
    m_keys[row] = RemoteSort::MakeKeys(e);
    const QModelIndex i = index(row, 0);
    Q_EMIT dataChanged(i, i, {Qt::DisplayRole, Qt::EditRole, RawNameRole});
}

void RemoteListModel::setIcons(const QHash<int, QVariant> &icons)
{
    m_icons = icons;
    if (!m_entries.isEmpty())
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, 0), {Qt::DecorationRole});
}

void RemoteListModel::setDragOrigin(const QString &server, const QByteArray &directory)
{
    m_dragServer = server;
    m_dragDirectory = directory;
}

QStringList RemoteListModel::mimeTypes() const
{
    return {RemoteDragData::mimeType()};
}

QMimeData *RemoteListModel::mimeData(const QModelIndexList &indexes) const
{
    QList<int> rows;
    for (const QModelIndex &index : indexes) {
        if (isRow(index) && !rows.contains(index.row()))
            rows.append(index.row());
    }
    std::sort(rows.begin(), rows.end());
    RemoteDragData payload;
    payload.server = m_dragServer;
    payload.directory = m_dragDirectory;
    for (const int row : rows)
        payload.rawNames.append(m_entries.at(row).RawName);
    auto *mime = new QMimeData;
    payload.store(mime);
    return mime;
}

Qt::DropActions RemoteListModel::supportedDragActions() const
{
    return Qt::CopyAction | Qt::MoveAction;
}
