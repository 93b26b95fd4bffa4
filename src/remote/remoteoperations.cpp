// The commands of the remote directory that change the server's side:
// delete, move, make directory, change directory, permissions.
#include "remote/remotedirectory.h"

#include "ftp/ftpclient.h"
#include "ftp/sessionstate.h"
#include "remote/remotelistmodel.h"
#include "remote/remotelistview.h"
#include "remote/texthelpers.h"
#include "remote/tpropdlg.h"
#include "ui/messagebox.h"
#include "ui/tmydialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTabWidget>

#include <algorithm>
#include <memory>

bool RemoteDirectory::checkTypedText(const QString &text, bool allowSlash)
{
    if (!IsSingleLineText(text)) {
        MessageBox::error(m_window, tr("A name must not contain line breaks."));
        return false;
    }
    if (!allowSlash && text.contains(QLatin1Char('/'))) {
        MessageBox::error(m_window, tr("A new name must not contain \"/\". Use Move to put an "
                                       "entry into another folder."));
        return false;
    }
    // "." and ".." name this folder and its parent, not a new name.
    if (!allowSlash && (text == QLatin1String(".") || text == QLatin1String(".."))) {
        MessageBox::error(m_window, tr("A new name must not be \".\" or \"..\"."));
        return false;
    }
    return true;
}

void RemoteDirectory::mDeleteFileClick()
{
    const QString name = SelectedRemoteName();
    if (name.isEmpty() || name == QLatin1String(".."))
        return;
    m_hooks.setBusy(true);
    const auto done = qScopeGuard([this] { m_hooks.setBusy(false); });

    const QList<RemoteEntry> selected = selectedEntries();
    const QString question =
        selected.size() == 1 ? tr("Delete \"%1\" ?").arg(name) : tr("Delete all selected files ?");
    if (MessageBox::question(m_window, question, QMessageBox::Yes | QMessageBox::No) !=
        QMessageBox::Yes)
        return;

    if (!resumeSession())
        return;
    // MLSD follows links, so a link to a folder lists as a folder; LIST shows
    // it as the link it is. A delete that walks into folders reads with LIST
    // so that it never deletes what a link points at.
    const bool listOnly = m_ftp->listOnly();
    const auto restoreListOnly = qScopeGuard([this, listOnly] { m_ftp->setListOnly(listOnly); });
    m_ftp->setListOnly(true);
    const bool anyFolder = std::any_of(selected.begin(), selected.end(), [](const RemoteEntry &e) {
        return e.Kind == RemoteKind::folder && !e.isParent();
    });
    if (anyFolder && !listOnly && m_ftp->hasFeature("MLST"))
        ReadRemoteDirectory(-1);

    const int first = firstSelectedRow();
    bool askForFolders = true;
    for (const RemoteEntry &work : selected) {
        if (!m_state->Connected)
            break; // aborted or dropped: nothing more can be sent
        // The list may have been refilled since: act on what it shows now.
        const int row = m_model->findRawName(work.RawName);
        if (row < 0) {
            m_hooks.logStatus(tr("\"%1\" is no longer in the list; skipped.").arg(work.Name));
            continue;
        }
        const RemoteEntry entry = m_model->entry(row);
        if (entry.isParent())
            continue;
        if (entry.Kind != RemoteKind::folder) {
            // A link is deleted itself, never what it points at.
            m_ftp->setHostFileName(entry.RawName);
            m_ftp->DeleteRemoteFile();
            continue;
        }
        if (askForFolders &&
            MessageBox::show(m_window, QMessageBox::Warning, MessageBox::applicationTitle(),
                             tr("Are you sure you want to delete the selected folders ? All "
                                "nested files and folders will be deleted !"),
                             QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
            continue;
        askForFolders = false;
        if (!DeleteRemoteFolder(entry.RawName))
            break; // the server's position is not known any more: send nothing else
        m_ftp->setHostFileName(entry.RawName);
        m_ftp->RemoveDir();
        m_ftp->PrintDir();
    }
    m_ftp->setListOnly(listOnly);
    ReadRemoteDirectory(first - 1);
}

bool RemoteDirectory::DeleteRemoteFolder(const QByteArray &rawName)
{
    if (!m_state->Connected)
        return false;
    const QString holding = m_state->CurrentRemoteDir;
    const QString name = DecodeRemoteName(rawName);
    // The PWD reply reaches CurrentRemoteDir decoded as UTF-8; decode the
    // expected path the same way so that any name bytes compare.
    const QString expected = AddSlash(holding) + QString::fromUtf8(rawName);
    changeRemoteDirectoryRaw(rawName);
    if (!SameRemotePath(m_state->CurrentRemoteDir, expected)) {
        // The list shows some other folder now: deleting its rows would hit
        // the wrong files.
        m_hooks.logError(
            tr("Could not enter the folder \"%1\"; nothing inside it was deleted.").arg(name));
        if (SameRemotePath(m_state->CurrentRemoteDir, holding))
            return true;
        changeRemoteDirectoryRaw(holding.toUtf8());
        return SameRemotePath(m_state->CurrentRemoteDir, holding);
    }

    const QList<RemoteEntry> content = m_model->entries(); // later refills leave this alone
    for (const RemoteEntry &e : content) {
        if (e.isParent())
            continue;
        if (!m_state->Connected)
            return false;
        if (e.Kind == RemoteKind::folder) {
            if (!DeleteRemoteFolder(e.RawName))
                return false;
            m_ftp->setHostFileName(e.RawName);
            m_ftp->RemoveDir();
        } else {
            m_ftp->setHostFileName(e.RawName);
            m_ftp->DeleteRemoteFile();
        }
    }
    ChangeToParentDirectory();
    if (!SameRemotePath(m_state->CurrentRemoteDir, holding)) {
        m_hooks.logError(tr("Could not return to \"%1\"; deleting stopped.").arg(holding));
        return false;
    }
    return true;
}

void RemoteDirectory::mFTPMoveClick()
{
    if (!resumeSession())
        return;
    m_ftp->PrintDir(); // CurrentRemoteDir is then the server's directory
    TmyDialog dialog(m_window);
    dialog.Prepare(tr("Move"), tr("New location"));
    dialog.Edit->setText(AddSlash(m_state->CurrentRemoteDir));
    if (dialog.exec() != QDialog::Accepted)
        return;
    QString target = dialog.Edit->text();
    if (target.isEmpty() || !checkTypedText(target, true))
        return;
    target = AddSlash(target);
    dialog.Edit->setText(target);
    for (const RemoteEntry &e : selectedEntries()) {
        if (e.isParent())
            continue;
        if (!e.NameIsUtf8) {
            // The new name goes out as UTF-8 and would not be the listed name.
            m_hooks.logError(tr("\"%1\" was not moved: its name is not UTF-8.").arg(e.Name));
            continue;
        }
        m_ftp->setHostFileName(e.RawName);
        m_ftp->setLocalFileName(target + e.Name);
        m_ftp->RenameFile();
    }
    ReadRemoteDirectory(-1);
}

void RemoteDirectory::mPopCreateDirClick()
{
    TmyDialog dialog(m_window);
    dialog.Prepare(tr("Make Directory"), tr("New directory"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString text = dialog.Edit->text();
    // A path is allowed: the server creates the folder where it resolves it.
    if (text.isEmpty() || !checkTypedText(text, true) || !resumeSession())
        return;
    m_ftp->setHostFileName(text.toUtf8());
    m_ftp->MakeDir();
    // MKD's 257 reply names the new folder, and every 257 reply sets
    // CurrentRemoteDir; the server has not moved, so ask it again.
    m_ftp->PrintDir();
    ReadRemoteDirectory(-1);
}

void RemoteDirectory::mPopChangeDirClick()
{
    TmyDialog dialog(m_window);
    dialog.Prepare(tr("Change Directory"), tr("New directory"));
    dialog.Edit->setText(m_state->CurrentRemoteDir);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString text = dialog.Edit->text();
    if (text.isEmpty() || !checkTypedText(text, true))
        return;
    ChangeRemoteDirectory(text);
}

void RemoteDirectory::mPropertiesClick()
{
    const QList<RemoteEntry> rows = selectedEntries();
    if (rows.isEmpty())
        return;
    auto dialog = std::make_unique<TPropDlg>(m_window);
    if (rows.size() == 1) {
        const RemoteEntry &e = rows.first();
        dialog->Name->setText(
            e.Kind == RemoteKind::link ? e.Name + QStringLiteral(" -> ") + e.LinkTarget : e.Name);
        dialog->Size->setText(tr("%1 (%2 bytes)").arg(SizeToText(e.RawSize, true), e.RawSize));
        dialog->Date->setText(e.Modified);
        dialog->Group->setText(e.Group);
        dialog->OwnerName->setText(e.Owner);
        dialog->ShowAttributes(e.Attributes);
    } else {
        // ".." names the folder above: it adds nothing and gets no chmod.
        QList<RemoteEntry> targets;
        for (const RemoteEntry &e : rows) {
            if (!e.isParent())
                targets.append(e);
        }
        dialog->Name->setText(tr("Multi-Selection"));
        dialog->Date->setText(QStringLiteral("-"));
        dialog->Group->setText(QStringLiteral("-"));
        dialog->OwnerName->setText(QStringLiteral("-"));
        dialog->Size->setText(SizeToText(rawSizeSum(targets), false));
        dialog->ShowAttributes(targets.isEmpty() ? QString() : targets.last().Attributes);
    }
    dialog->PageControl->setTabVisible(1, true);
    dialog->PageControl->setCurrentIndex(0);

    if (dialog->exec() != QDialog::Accepted || !dialog->changed())
        return;
    if (!resumeSession())
        return;
    const QString digits = dialog->AttribNr->text();
    for (const RemoteEntry &e : rows) {
        if (e.isParent())
            continue;
        if (!e.NameIsUtf8) {
            m_hooks.logError(
                tr("The permissions of \"%1\" were not changed: its name is not UTF-8.")
                    .arg(e.Name));
            continue;
        }
        m_ftp->setLocalFileName(QStringLiteral("site chmod ") + digits + QLatin1Char(' ') + e.Name);
        m_ftp->SendCommand();
    }
    ReadRemoteDirectory(-1);
}
