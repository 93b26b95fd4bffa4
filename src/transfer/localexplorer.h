#pragma once

#include <QWidget>

class QFileSystemModel;
class QSplitter;
class QTreeView;

// The "Explorer" page: the local folder tree beside the file list of the
// folder selected in it.
class TLocalExplorer : public QWidget
{
    Q_OBJECT
public:
    explicit TLocalExplorer(QWidget *parent = nullptr);

    QString currentFolder() const;
    void setCurrentFolder(const QString &path);

    // Files and folders whose names start with "." count as hidden.
    void setShowHidden(bool show);
    bool showHidden() const;
    void refresh();

    // Options word kept with the window layout (bit 0: show hidden).
    int options() const;
    void setOptions(int options);

    // Clipboard verbs of the file list: "copy" and "cut" put the selected
    // files on the clipboard the way Linux file managers read them, "paste"
    // copies or moves the clipboard's files into the shown folder.
    void invokeVerb(const QString &verb);
    QStringList selectedPaths() const;

    int splitterPosition() const;
    void setSplitterPosition(int position);

    QTreeView *DirTree;
    QTreeView *LocalExplorer;
    QSplitter *PTSplitter;

Q_SIGNALS:
    void folderChanged(const QString &path);

private:
    void openItem(const QModelIndex &index);
    void pasteFiles();

    QFileSystemModel *m_dirModel;
    QFileSystemModel *m_fileModel;
};
