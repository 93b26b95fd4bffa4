// The commands of the remote directory that change the server's side:
// delete, move, make directory, change directory, permissions.
#include "remote/remotedirectory.h"

#include "remote/remotelistmodel.h"
#include "remote/remotelistview.h"
#include "remote/texthelpers.h"
#include "remote/tpropdlg.h"
#include "session/remotesession.h"
#include "session/sessionstate.h"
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
    // A listing may show a link to a folder as that folder. A delete that
    // walks into folders lists links as links, so that it never deletes
    // what a link points at.
    const bool showLinks = m_showLinks;
    const auto restoreShowLinks = qScopeGuard([this, showLinks] { m_showLinks = showLinks; });
    m_showLinks = true;
    const bool anyFolder = std::any_of(selected.begin(), selected.end(), [](const RemoteEntry &e) {
        return e.Kind == RemoteKind::folder && !e.isParent();
    });
    if (anyFolder && !showLinks && m_session->features().listFollowsLinks)
        ReadRemoteDirectory(-1);

    const int first = firstSelectedRow();
    bool askForFolders = true;
    for (const RemoteEntry &work : selected) {
        if (!m_state->connected())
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
            m_session->remove(entry.RawName, entry.Kind);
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
        m_session->remove(entry.RawName, RemoteKind::folder);
    }
    m_showLinks = showLinks;
    ReadRemoteDirectory(first - 1);
}

bool RemoteDirectory::DeleteRemoteFolder(const QByteArray &rawName)
{
    if (!m_state->connected())
        return false;
    const QString holding = m_state->currentRemoteDir();
    const QString name = DecodeRemoteName(rawName);
    // The folder the session landed in reaches CurrentRemoteDir decoded as
    // UTF-8; decode the expected path the same way so that any name bytes
    // compare.
    const QString expected = AddSlash(holding) + QString::fromUtf8(rawName);
    changeRemoteDirectoryRaw(rawName);
    if (!SameRemotePath(m_state->currentRemoteDir(), expected)) {
        // The list shows some other folder now: deleting its rows would hit
        // the wrong files.
        m_hooks.logError(
            tr("Could not enter the folder \"%1\"; nothing inside it was deleted.").arg(name));
        if (SameRemotePath(m_state->currentRemoteDir(), holding))
            return true;
        changeRemoteDirectoryRaw(holding.toUtf8());
        return SameRemotePath(m_state->currentRemoteDir(), holding);
    }

    const QList<RemoteEntry> content = m_model->entries(); // later refills leave this alone
    for (const RemoteEntry &e : content) {
        if (e.isParent())
            continue;
        if (!m_state->connected())
            return false;
        if (e.Kind == RemoteKind::folder && !DeleteRemoteFolder(e.RawName))
            return false;
        m_session->remove(e.RawName, e.Kind);
    }
    ChangeToParentDirectory();
    if (!SameRemotePath(m_state->currentRemoteDir(), holding)) {
        m_hooks.logError(tr("Could not return to \"%1\"; deleting stopped.").arg(holding));
        return false;
    }
    return true;
}

void RemoteDirectory::mFTPMoveClick()
{
    if (!resumeSession())
        return;
    TmyDialog dialog(m_window);
    dialog.Prepare(tr("Move"), tr("New location"));
    dialog.Edit->setText(AddSlash(m_state->currentRemoteDir()));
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
        m_session->rename(e.RawName, (target + e.Name).toUtf8(), ReplaceExisting::Yes);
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
    // The session stays where it is: the list shows the same folder again.
    m_session->makeDir(text.toUtf8());
    ReadRemoteDirectory(-1);
}

void RemoteDirectory::mPopChangeDirClick()
{
    TmyDialog dialog(m_window);
    dialog.Prepare(tr("Change Directory"), tr("New directory"));
    dialog.Edit->setText(m_state->currentRemoteDir());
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
    bool digitsOk = false;
    const int mode = dialog->AttribNr->text().toInt(&digitsOk, 8);
    if (!digitsOk)
        return;
    for (const RemoteEntry &e : rows) {
        if (e.isParent())
            continue;
        if (!e.NameIsUtf8) {
            m_hooks.logError(
                tr("The permissions of \"%1\" were not changed: its name is not UTF-8.")
                    .arg(e.Name));
            continue;
        }
        m_session->setMode(e.RawName, mode);
    }
    ReadRemoteDirectory(-1);
}
