#pragma once

#include "remote/remoteentry.h"
#include "remote/remotesort.h"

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

    // Replaces every row and sorts once by the current sort state.
    void setEntries(QList<RemoteEntry> entries);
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
    QList<int> sortedOrder() const;
    void sortRows();

    QList<RemoteEntry> m_entries;
    QList<RemoteSort::Keys> m_keys;
    QHash<int, QVariant> m_icons;
    int m_sortColumn = RemoteSort::Unset;
    bool m_descending = false;
    QString m_dragServer;
    QByteArray m_dragDirectory;
};
