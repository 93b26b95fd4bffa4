#pragma once

#include "remote/remotesort.h"
#include "session/remoteentry.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QVariant>

// The rows of the remote list: Name, Size, Modified, Attributes. Filled in
// one go and sorted once; the sort column and direction survive refills.
class RemoteListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Roles { IconIndexRole = Qt::UserRole + 1, KindRole, RawSizeRole, RawNameRole };

    explicit RemoteListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    // Rows with their sort keys, in the order of a sort state. Made by
    // Prepare() on any thread, so that a large listing is keyed and sorted
    // away from the window.
    struct Prepared
    {
        QList<RemoteEntry> entries;
        QList<RemoteSort::Keys> keys;
        // Per column, the rows with the longest texts (WidestRows, made by the
        // listing loader; empty when not known), so that
        // fitting the columns of a long list measures only those.
        QList<QList<int>> widest;
        int column = RemoteSort::Unset;
        bool descending = false;
    };
    static Prepared Prepare(QList<RemoteEntry> entries, int column, bool descending);
    // Puts entries and keys into order (new row -> old row) in place.
    static void Permute(QList<RemoteEntry> &entries, QList<RemoteSort::Keys> &keys,
                        const QList<int> &order);
    // For each of the four columns the WidestCandidates rows with the
    // longest texts; empty for lists of FitAllRows or fewer, whose columns
    // are fitted to every row.
    static constexpr int WidestCandidates = 48;
    static constexpr int FitAllRows = 2000;
    static QList<QList<int>> WidestRows(const QList<RemoteEntry> &entries);
    // Those of the current rows; empty when not known (a sort or rename since).
    const QList<QList<int>> &widestRows() const { return m_widest; }
    // The order of the rows for a sort state: new row -> old row. Pure.
    static QList<int> SortedOrder(const QList<RemoteEntry> &entries,
                                  const QList<RemoteSort::Keys> &keys, int column, bool descending);
    // entries and keys put into order (new row -> old row), as the rows of
    // that sort state. Pure; the lists are shared, not changed.
    static Prepared Reorder(const QList<RemoteEntry> &entries, const QList<RemoteSort::Keys> &keys,
                            const QList<int> &order, int column, bool descending);

    // Replaces every row and sorts once by the current sort state.
    void setEntries(QList<RemoteEntry> entries);
    // Replaces every row with prepared ones in one model reset. Rows sorted
    // by another state than the current one are sorted again here. Returns
    // the old rows, so that the caller may free them on another thread.
    Prepared setPrepared(Prepared prepared);
    // Shows the rows as Reorder() of the current rows by order made them:
    // selection and current row follow their rows, the sort state becomes
    // sorted's. Returns the old rows, as setPrepared() does. Does nothing
    // (and returns sorted) when order does not fit the current rows.
    Prepared applySorted(Prepared sorted, const QList<int> &order);
    const QList<RemoteSort::Keys> &keys() const { return m_keys; }
    // The sort state alone, for rows being sorted elsewhere right now.
    void setSortState(int column, bool descending);
    // Grows with every change of the rows; an order computed for one
    // revision fits no other.
    quint64 revision() const { return m_revision; }
    void clear();
    const QList<RemoteEntry> &entries() const { return m_entries; }
    const RemoteEntry &entry(int row) const { return m_entries.at(row); }
    // First row whose listed name is exactly these bytes, -1 when none.
    int findRawName(const QByteArray &rawName) const;
    // After a rename: the row shows the new name (its bytes: the UTF-8 text).
    void setEntryName(int row, const QString &name);

    int sortColumn() const { return m_sortColumn; }
    bool sortDescending() const { return m_descending; }

    // Pictures for the image-list indices, provided by the widgets side.
    void setIcons(const QHash<int, QVariant> &icons);

    // Drags carry the selected rows' listed names under RemoteDragData's
    // type, with the server and directory they were listed in.
    void setDragOrigin(const QString &server, const QByteArray &directory);
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    Qt::DropActions supportedDragActions() const override;

Q_SIGNALS:
    // The in-place editor produced a new name for a row.
    void renameRequested(int row, const QString &newName);

private:
    bool isRow(const QModelIndex &index) const;

    QList<RemoteEntry> m_entries;
    QList<RemoteSort::Keys> m_keys;
    QList<QList<int>> m_widest;
    QHash<int, QVariant> m_icons;
    int m_sortColumn = RemoteSort::Unset;
    bool m_descending = false;
    QString m_dragServer;
    QByteArray m_dragDirectory;
    quint64 m_revision = 0;
};
