/*
 * Serves the rows of a listing to the views and keeps them in the order of one sort state. Each
 * entry is paired by position with its sort keys, so m_entries and m_keys have to change together.
 * A sort first yields a list of old row numbers, which then moves entries and keys alike. The
 * static functions work only on what they are given, so a listing can be prepared on another
 * thread and then swapped in by setPrepared() or applySorted(). An edit is only passed on as
 * renameRequested(); the row changes when setEntryName() is called.
 */
#include "remote/remotelistmodel.h"

#include "remote/remotedragdata.h"

#include <QMimeData>

#include <algorithm>
#include <cstring>
#include <numeric>
#include <vector>

bool RemoteListModel::isRow(const QModelIndex &index) const
{
    // Turns away indexes of another model and rows past the end, so that data(), flags() and
    // setData() may use the row without a check of their own.
    return index.isValid() && index.model() == this && index.row() < m_entries.size() &&
           index.column() < 4;
}

RemoteListModel::RemoteListModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

int RemoteListModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a cell of the table, and cells have no children.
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
        // An icon index without a picture gives an invalid QVariant, which the view shows as no
        // icon.
        if (index.column() == 0)
            return m_icons.value(e.Icon);
        break;
    // This role and those below give the same answer in every column of the row.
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
    // Also keeps section within the four titles below.
    if (orientation != Qt::Horizontal || section < 0 || section > 3)
        return QVariant();
    if (role == Qt::DisplayRole) {
        // The titles are only marked for translation here; tr() looks them up at each call, so
        // they follow the language in use.
        static const char *const titles[] = {QT_TR_NOOP("Name"), QT_TR_NOOP("Size"),
                                             QT_TR_NOOP("Modified"), QT_TR_NOOP("Attributes")};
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
    // The same for every row: the view asks each of a million rows when the
    // list is reset. The ".." row is not renamed: setData() and the rename
    // command refuse it.
    Qt::ItemFlags f =
        Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemNeverHasChildren;
    if (index.column() == 0)
        f |= Qt::ItemIsEditable;
    return f;
}

bool RemoteListModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Only the name can be edited, matching the flag that flags() sets for column 0.
    if (role != Qt::EditRole || index.column() != 0 || !isRow(index))
        return false;
    if (m_entries.at(index.row()).isParent())
        return false;
    // The controller decides: it renames on the server and then calls setEntryName().
    Q_EMIT renameRequested(index.row(), value.toString());
    // Says that the edit was taken, not that the name has changed: the row shows the old name
    // until setEntryName().
    return true;
}

void RemoteListModel::sort(int column, Qt::SortOrder order)
{
    const bool descending = order == Qt::DescendingOrder;
    const QList<int> sorted = SortedOrder(m_entries, m_keys, column, descending);
    // The old rows that applySorted() returns are freed here, on the calling thread.
    applySorted(Reorder(m_entries, m_keys, sorted, column, descending), sorted);
}

RemoteListModel::Prepared RemoteListModel::Reorder(const QList<RemoteEntry> &entries,
                                                   const QList<RemoteSort::Keys> &keys,
                                                   const QList<int> &order, int column,
                                                   bool descending)
{
    Prepared p;
    p.column = column;
    p.descending = descending;
    p.entries.reserve(order.size());
    p.keys.reserve(order.size());
    // With order {2, 0, 1} the rows a, b, c become c, a, b. The widest rows stay empty, since
    // their numbers belong to the old order.
    for (const int old : order) {
        p.entries.append(entries.at(old));
        p.keys.append(keys.at(old));
    }
    return p;
}

RemoteListModel::Prepared RemoteListModel::applySorted(Prepared sorted, const QList<int> &order)
{
    m_sortColumn = sorted.column;
    m_descending = sorted.descending;
    // Only the sizes are compared. An order made for other rows of the same number is not noticed
    // here, so the caller has to compare revision() first. The sort state set above stays in
    // either case.
    if (order.size() != m_entries.size() || sorted.entries.size() != m_entries.size())
        return sorted;
    ++m_revision;
    // Has to come before the persistent indexes are read: views and selection models store their
    // selection as such indexes in answer to this signal.
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    if (!before.isEmpty()) {
        // Turns the order round, from new row -> old row to old row -> new row: {2, 0, 1} gives
        // {1, 2, 0}, so an index on old row 0 moves to row 1.
        QList<int> newRowOf(m_entries.size());
        for (int newRow = 0; newRow < order.size(); ++newRow)
            newRowOf[order.at(newRow)] = newRow;
        QModelIndexList after;
        after.reserve(before.size());
        for (const QModelIndex &i : before)
            after.append(createIndex(newRowOf.at(i.row()), i.column()));
        changePersistentIndexList(before, after);
    }
    // After the swaps sorted holds the old rows, which go back to the caller.
    std::swap(m_entries, sorted.entries);
    std::swap(m_keys, sorted.keys);
    m_widest.clear(); // rows of the old order
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    return sorted;
}

void RemoteListModel::setSortState(int column, bool descending)
{
    m_sortColumn = column;
    m_descending = descending;
}

QList<int> RemoteListModel::SortedOrder(const QList<RemoteEntry> &entries,
                                        const QList<RemoteSort::Keys> &keys, int column,
                                        bool descending)
{
    QList<int> order(entries.size());
    std::iota(order.begin(), order.end(), 0);
    // Row numbers are sorted, not rows. The sort is stable, so rows that compare equal keep their
    // earlier order; the direction goes into Compare() and the result is not reversed afterwards,
    // which would turn those rows round.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return RemoteSort::Compare(entries.at(a), keys.at(a), entries.at(b), keys.at(b), column,
                                   descending) < 0;
    });
    return order;
}

RemoteListModel::Prepared RemoteListModel::Prepare(QList<RemoteEntry> entries, int column,
                                                   bool descending)
{
    QList<RemoteSort::Keys> keys;
    keys.reserve(entries.size());
    // The keys are made once per row, as the sort compares each row many times.
    for (const RemoteEntry &e : std::as_const(entries))
        keys.append(RemoteSort::MakeKeys(e));
    const QList<int> order = SortedOrder(entries, keys, column, descending);
    Prepared p;
    p.entries = std::move(entries);
    p.keys = std::move(keys);
    // Entries and keys are moved by the same order, so that each key stays with its row. The
    // widest rows are left for the caller to fill in.
    Permute(p.entries, p.keys, order);
    p.column = column;
    p.descending = descending;
    return p;
}

namespace {

// Moves the rows of list into order in place, one cycle at a time: a second
// list of a million rows would double the memory of the listing. The rows'
// types are relocatable, so their bytes are moved, not the rows.
template<typename T> void permuteInPlace(QList<T> &list, const QList<int> &order)
{
    // The byte copies below are valid only for types that may be moved in memory without their
    // constructors running.
    static_assert(QTypeInfo<T>::isRelocatable);
    if (list.isEmpty())
        return;
    // Without the detach, the copies would write into rows shared with another QList.
    T *rows = list.data(); // detaches
    // The order must be as long as the list and hold each row number once, or a cycle would not
    // close.
    std::vector<bool> placed(size_t(order.size()), false);
    alignas(T) unsigned char held[sizeof(T)];
    for (qsizetype start = 0; start < order.size(); ++start) {
        if (placed[size_t(start)] || order.at(start) == start)
            continue;
        // Opens a cycle by setting its first row aside. With {2, 0, 1} and rows a, b, c: a is
        // held, c goes to slot 0, b to slot 2, and the held a to slot 1, giving c, a, b.
        std::memcpy(static_cast<void *>(held), static_cast<const void *>(rows + start), sizeof(T));
        qsizetype at = start;
        for (;;) {
            placed[size_t(at)] = true;
            const qsizetype from = order.at(at);
            if (from == start)
                break;
            std::memcpy(static_cast<void *>(rows + at), static_cast<const void *>(rows + from),
                        sizeof(T));
            at = from;
        }
        // Each row's bytes end up in exactly one slot, and held is raw storage whose destructor
        // never runs, so no row is freed twice.
        std::memcpy(static_cast<void *>(rows + at), static_cast<const void *>(held), sizeof(T));
    }
}

} // namespace

void RemoteListModel::Permute(QList<RemoteEntry> &entries, QList<RemoteSort::Keys> &keys,
                              const QList<int> &order)
{
    permuteInPlace(entries, order);
    permuteInPlace(keys, order);
}

QList<QList<int>> RemoteListModel::WidestRows(const QList<RemoteEntry> &entries)
{
    QList<QList<int>> widest;
    if (entries.size() <= FitAllRows)
        return widest;
    // One pass over the rows; per column a heap of the longest texts so far
    // with the shortest of them on top, which most rows do not beat.
    using Length = std::pair<qsizetype, int>; // length, row
    std::vector<Length> heaps[4];
    for (std::vector<Length> &heap : heaps)
        heap.reserve(WidestCandidates + 1);
    // The standard heap functions put the greatest element on top; with the comparison reversed
    // that is the shortest text.
    const auto longer = [](const Length &a, const Length &b) { return a.first > b.first; };
    for (int r = 0; r < entries.size(); ++r) {
        const RemoteEntry &e = entries.at(r);
        // Lengths count UTF-16 units, not pixels. The longest text need not be the widest, hence
        // several candidates per column.
        const qsizetype lengths[4] = {e.Name.size(), e.SizeText.size(), e.Modified.size(),
                                      e.Attributes.size()};
        for (int c = 0; c < 4; ++c) {
            std::vector<Length> &heap = heaps[c];
            if (heap.size() == size_t(WidestCandidates)) {
                // A tie does not replace: when the shortest kept text has 12 units, another of 12
                // is passed over and one of 13 takes its place.
                if (lengths[c] <= heap.front().first)
                    continue;
                // Moves the shortest text to the back, where it is overwritten; push_heap() below
                // then restores the heap.
                std::pop_heap(heap.begin(), heap.end(), longer);
                heap.back() = {lengths[c], r};
            } else {
                heap.push_back({lengths[c], r});
            }
            std::push_heap(heap.begin(), heap.end(), longer);
        }
    }
    for (const std::vector<Length> &heap : heaps) {
        QList<int> rows;
        rows.reserve(qsizetype(heap.size()));
        // The rows come out in heap order, sorted neither by length nor by row.
        for (const Length &l : heap)
            rows.append(l.second);
        widest.append(rows);
    }
    return widest;
}

void RemoteListModel::setEntries(QList<RemoteEntry> entries)
{
    setPrepared(Prepare(std::move(entries), m_sortColumn, m_descending));
}

RemoteListModel::Prepared RemoteListModel::setPrepared(Prepared prepared)
{
    // The user may have chosen another sort while the rows were prepared elsewhere; the model's
    // current state wins.
    if (prepared.column != m_sortColumn || prepared.descending != m_descending) {
        const QList<int> order =
            SortedOrder(prepared.entries, prepared.keys, m_sortColumn, m_descending);
        Permute(prepared.entries, prepared.keys, order);
        prepared.widest.clear(); // rows of the other order
    }
    ++m_revision;
    beginResetModel();
    // The old rows are freed after the reset, when the views no longer read them.
    std::swap(m_entries, prepared.entries);
    std::swap(m_keys, prepared.keys);
    std::swap(m_widest, prepared.widest);
    endResetModel();
    return prepared;
}

void RemoteListModel::clear()
{
    // Goes through the normal refill, so the sort state outlives the clearing.
    setEntries({});
}

int RemoteListModel::findRawName(const QByteArray &rawName) const
{
    // A linear search over the bytes, so names that are not UTF-8 are matched exactly too.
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
    // The keys are made from the entry and would otherwise still sort by the old name. The row
    // keeps its place until the next sort.
    m_keys[row] = RemoteSort::MakeKeys(e);
    m_widest.clear();
    ++m_revision;
    const QModelIndex i = index(row, 0);
    Q_EMIT dataChanged(i, i, {Qt::DisplayRole, Qt::EditRole, RawNameRole});
}

void RemoteListModel::setIcons(const QHash<int, QVariant> &icons)
{
    m_icons = icons;
    // An empty list has no last row to name in the signal.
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
        // A selection has one index per cell, so a fully selected row arrives four times and must
        // be carried once.
        if (isRow(index) && !rows.contains(index.row()))
            rows.append(index.row());
    }
    // Selections come in no fixed order; the payload lists the names from top to bottom.
    std::sort(rows.begin(), rows.end());
    RemoteDragData payload;
    payload.server = m_dragServer;
    payload.directory = m_dragDirectory;
    for (const int row : rows)
        payload.rawNames.append(m_entries.at(row).RawName);
    // Has no parent: the caller takes ownership, as Qt expects of mimeData().
    auto *mime = new QMimeData;
    payload.store(mime);
    return mime;
}

Qt::DropActions RemoteListModel::supportedDragActions() const
{
    return Qt::CopyAction | Qt::MoveAction;
}
