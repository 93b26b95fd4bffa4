#pragma once

#include <QString>

class QWidget;

// The folder browser and file dialogs of the download and upload commands,
// with a seam for tests: a queued answer is returned at once (an empty one
// means Cancel).
namespace TransferDialogs {

// Folder browser titled "Select the download direcory:".
QString getDownloadFolder(QWidget *parent);
// Folder dialog for a remote folder's download, opened in startFolder (the
// home folder when empty): the folder tree lands inside the chosen folder.
// Answered by setNextDownloadFolder too.
QString getFolderForDownload(QWidget *parent, const QString &startFolder,
                             const QString &remoteName);
// Save dialog opened in folder with fileName preset.
QString getSaveFileName(QWidget *parent, const QString &folder, const QString &fileName);
QString getOpenFileName(QWidget *parent, const QString &folder);

void setNextDownloadFolder(const QString &path);
void setNextSaveFileName(const QString &path);
void setNextOpenFileName(const QString &path);
int pendingAnswers();
QString lastSaveProposal(); // folder + name offered by the last save dialog
QString lastOpenFolder();   // folder the last open dialog started in
QString lastFolderStart();  // folder the last folder dialog started in

} // namespace TransferDialogs
