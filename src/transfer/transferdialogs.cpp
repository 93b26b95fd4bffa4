/*
 * Answers requests for a folder or file name, from queues filled beforehand or else from a Qt
 * dialog that blocks until the user is done. A getter that has a start folder or proposal to
 * remember stores it first, then takes the oldest queued answer, and opens a dialog only when its
 * queue is empty. The queues and remembered values are shared by the whole process, so an unused
 * answer stays for a later call.
 */
#include "transfer/transferdialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QQueue>

namespace {
// Shared by getDownloadFolder() and getFolderForDownload(): answers go out in call order,
// whichever of the two asks.
QQueue<QString> g_folder;
QQueue<QString> g_save;
QQueue<QString> g_open;
QString g_lastProposal;
QString g_lastOpenFolder;
QString g_lastFolderStart;
} // namespace

namespace TransferDialogs {

QString getDownloadFolder(QWidget *parent)
{
    if (!g_folder.isEmpty())
        return g_folder.dequeue();
    return QFileDialog::getExistingDirectory(parent, QObject::tr("Select the download direcory:"),
                                             QDir::homePath());
}

QString getFolderForDownload(QWidget *parent, const QString &startFolder, const QString &remoteName)
{
    // Stored after the home folder is filled in, so lastFolderStart() gives the folder really
    // used, even when a queued answer keeps the dialog closed.
    g_lastFolderStart = startFolder.isEmpty() ? QDir::homePath() : startFolder;
    if (!g_folder.isEmpty())
        return g_folder.dequeue();
    return QFileDialog::getExistingDirectory(
        parent, QObject::tr("Download the folder \"%1\" into:").arg(remoteName), g_lastFolderStart);
}

QString getSaveFileName(QWidget *parent, const QString &folder, const QString &fileName)
{
    // "/tmp" and "a.txt" give "/tmp/a.txt"; without a folder the bare name is proposed.
    g_lastProposal = folder.isEmpty() ? fileName : QDir(folder).filePath(fileName);
    if (!g_save.isEmpty())
        return g_save.dequeue();
    // The queue asks about a file that exists, with both sides' times.
    return QFileDialog::getSaveFileName(parent, QString(), g_lastProposal,
                                        QObject::tr("All files (*)"), nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}

QString getOpenFileName(QWidget *parent, const QString &folder)
{
    // Kept as passed: an empty folder stays empty here.
    g_lastOpenFolder = folder;
    if (!g_open.isEmpty())
        return g_open.dequeue();
    return QFileDialog::getOpenFileName(parent, QString(), folder);
}

void setNextDownloadFolder(const QString &path)
{
    g_folder.enqueue(path);
}

void setNextSaveFileName(const QString &path)
{
    g_save.enqueue(path);
}

void setNextOpenFileName(const QString &path)
{
    g_open.enqueue(path);
}

int pendingAnswers()
{
    return int(g_folder.size() + g_save.size() + g_open.size());
}

QString lastSaveProposal()
{
    return g_lastProposal;
}

QString lastOpenFolder()
{
    return g_lastOpenFolder;
}

QString lastFolderStart()
{
    return g_lastFolderStart;
}

} // namespace TransferDialogs
