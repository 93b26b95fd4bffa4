#include "transfer/localexplorer.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QMimeData>
#include <QSplitter>
#include <QTreeView>
#include <QUrl>
#include <QVBoxLayout>

TLocalExplorer::TLocalExplorer(QWidget *parent)
    : QWidget(parent)
{
    m_dirModel = new QFileSystemModel(this);
    m_dirModel->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    m_dirModel->setRootPath(QDir::rootPath());
    m_fileModel = new QFileSystemModel(this);
    m_fileModel->setFilter(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Drives);
    m_fileModel->setReadOnly(false); // captions are renamed in place

    PTSplitter = new QSplitter(Qt::Horizontal, this);
    PTSplitter->setObjectName(QStringLiteral("PTSplitter"));
    PTSplitter->setChildrenCollapsible(false);

    DirTree = new QTreeView(PTSplitter);
    DirTree->setObjectName(QStringLiteral("DirTree"));
    DirTree->setAccessibleName(tr("Local folders"));
    DirTree->setModel(m_dirModel);
    DirTree->setRootIndex(m_dirModel->index(QDir::rootPath()));
    DirTree->setHeaderHidden(true);
    for (int column = 1; column < m_dirModel->columnCount(); ++column)
        DirTree->hideColumn(column);
    DirTree->setFrameShape(QFrame::NoFrame);
    DirTree->setDragEnabled(true);

    LocalExplorer = new QTreeView(PTSplitter);
    LocalExplorer->setObjectName(QStringLiteral("LocalExplorer"));
    LocalExplorer->setAccessibleName(tr("Local files"));
    LocalExplorer->setModel(m_fileModel);
    LocalExplorer->setRootIsDecorated(false);
    LocalExplorer->setItemsExpandable(false);
    LocalExplorer->setSortingEnabled(true);
    LocalExplorer->sortByColumn(0, Qt::AscendingOrder);
    LocalExplorer->setSelectionMode(QAbstractItemView::ExtendedSelection);
    LocalExplorer->setEditTriggers(QAbstractItemView::EditKeyPressed |
                                   QAbstractItemView::SelectedClicked);
    LocalExplorer->setDragEnabled(true);
    LocalExplorer->header()->setStretchLastSection(false);
    LocalExplorer->header()->setSectionResizeMode(0, QHeaderView::Stretch);

    PTSplitter->addWidget(DirTree);
    PTSplitter->addWidget(LocalExplorer);
    PTSplitter->setStretchFactor(1, 1);
    setSplitterPosition(199);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(PTSplitter);
    setTabOrder(DirTree, LocalExplorer);

    connect(DirTree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) {
                if (current.isValid())
                    setCurrentFolder(m_dirModel->filePath(current));
            });
    connect(LocalExplorer, &QTreeView::activated, this, &TLocalExplorer::openItem);

    setShowHidden(false);
    setCurrentFolder(QDir::homePath());
}

QString TLocalExplorer::currentFolder() const
{
    return m_fileModel->rootPath();
}

void TLocalExplorer::setCurrentFolder(const QString &path)
{
    const QString clean = QDir::cleanPath(path);
    if (clean.isEmpty() || !QFileInfo(clean).isDir() || clean == currentFolder())
        return;
    LocalExplorer->setRootIndex(m_fileModel->setRootPath(clean));
    const QModelIndex treeIndex = m_dirModel->index(clean);
    if (treeIndex.isValid() && DirTree->currentIndex() != treeIndex) {
        DirTree->setCurrentIndex(treeIndex);
        DirTree->scrollTo(treeIndex);
    }
    Q_EMIT folderChanged(clean);
}

void TLocalExplorer::setShowHidden(bool show)
{
    const QDir::Filters hidden = show ? QDir::Hidden : QDir::Filters();
    m_dirModel->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives | hidden);
    m_fileModel->setFilter(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Drives | hidden);
}

bool TLocalExplorer::showHidden() const
{
    return m_fileModel->filter().testFlag(QDir::Hidden);
}

void TLocalExplorer::refresh()
{
    // Re-applying the root makes the model look at the folder again.
    const QString folder = currentFolder();
    m_fileModel->setRootPath(QString());
    LocalExplorer->setRootIndex(m_fileModel->setRootPath(folder));
}

int TLocalExplorer::options() const
{
    return showHidden() ? 1 : 0;
}

void TLocalExplorer::setOptions(int options)
{
    setShowHidden(options & 1);
}

int TLocalExplorer::splitterPosition() const
{
    const QList<int> sizes = PTSplitter->sizes();
    return sizes.isEmpty() ? 0 : sizes.first();
}

void TLocalExplorer::setSplitterPosition(int position)
{
    const int total = qMax(PTSplitter->width(), position + 400);
    PTSplitter->setSizes({position, total - position});
}

void TLocalExplorer::openItem(const QModelIndex &index)
{
    const QString path = m_fileModel->filePath(index);
    if (m_fileModel->isDir(index)) {
        setCurrentFolder(path);
        return;
    }
    // The desktop's registered program opens the file.
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

QStringList TLocalExplorer::selectedPaths() const
{
    QStringList paths;
    const QModelIndexList rows = LocalExplorer->selectionModel()->selectedRows(0);
    for (const QModelIndex &index : rows)
        paths.append(m_fileModel->filePath(index));
    return paths;
}

void TLocalExplorer::invokeVerb(const QString &verb)
{
    if (verb == QLatin1String("paste")) {
        pasteFiles();
        return;
    }
    const QStringList paths = selectedPaths();
    if (paths.isEmpty())
        return;
    const bool cut = verb == QLatin1String("cut");
    QList<QUrl> urls;
    QByteArray gnome = cut ? QByteArrayLiteral("cut") : QByteArrayLiteral("copy");
    for (const QString &path : paths) {
        const QUrl url = QUrl::fromLocalFile(path);
        urls.append(url);
        gnome += '\n' + url.toEncoded();
    }
    auto *data = new QMimeData;
    data->setUrls(urls);
    data->setData(QStringLiteral("x-special/gnome-copied-files"), gnome);
    data->setData(QStringLiteral("application/x-kde-cutselection"),
                  cut ? QByteArrayLiteral("1") : QByteArrayLiteral("0"));
    QApplication::clipboard()->setMimeData(data);
}

void TLocalExplorer::pasteFiles()
{
    const QMimeData *data = QApplication::clipboard()->mimeData();
    if (!data || !data->hasUrls())
        return;
    bool cut = data->data(QStringLiteral("application/x-kde-cutselection")).startsWith('1');
    const QByteArray gnome = data->data(QStringLiteral("x-special/gnome-copied-files"));
    if (gnome.startsWith("cut"))
        cut = true;
    const QDir target(currentFolder());
    for (const QUrl &url : data->urls()) {
        if (!url.isLocalFile())
            continue;
        const QFileInfo source(url.toLocalFile());
        QString destination = target.filePath(source.fileName());
        if (QFileInfo(destination) == source)
            continue;
        // Never overwrite: a second copy gets a numbered name.
        for (int n = 2; QFileInfo::exists(destination); ++n)
            destination = target.filePath(
                source.completeBaseName() + QStringLiteral(" (%1)").arg(n) +
                (source.suffix().isEmpty() ? QString() : QLatin1Char('.') + source.suffix()));
        if (cut)
            QFile::rename(source.filePath(), destination);
        else if (source.isFile())
            QFile::copy(source.filePath(), destination);
    }
    if (cut)
        QApplication::clipboard()->clear();
}
