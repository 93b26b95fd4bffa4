/*
 * Lets the user pick, edit, save and delete site profiles, then hands one over for connecting.
 * Each list line carries its own copy of a profile; the form's widgets hold the profile last
 * shown, and the getters near the end read those widgets. Showing a line copies profile to
 * widgets, saving copies widgets to a profile, to storage and back to the line. A password takes
 * its own path: it is fetched from the keyring when its profile is first shown, and StoreSite
 * decides whether the keyring or the settings file keeps it. IsNewSite and the list selection
 * together decide whether a save adds a line or changes one, so code that alters the selection
 * blocks the list's signals and updates the form itself.
 */
#include "sites/tsitemanager.h"

#include "base/pathtext.h"
#include "sites/sitestore.h"
#include "sites/tdirectoryedit.h"
#include "ui/messagebox.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Gives the refusals of SaveBtnClick one look: no icon, and the application's title instead of the
// dialog's.
void plainMessage(QWidget *parent, const QString &text)
{
    MessageBox::show(parent, QMessageBox::NoIcon, MessageBox::applicationTitle(), text);
}

} // namespace

// The line's text is a second copy of the profile's name, and sorting goes by that text. Whoever
// changes site.Name must call setText too, as SaveBtnClick does.
TSiteListItem::TSiteListItem(const TSite &profile)
    : QListWidgetItem(profile.Name, nullptr, QListWidgetItem::UserType)
    , site(profile)
{
}

// Case decides only between names that are otherwise equal, which keeps their order fixed. "alpha"
// comes before "Beta", while "FTP" and "ftp" tie in the first comparison and the second puts "FTP"
// first, as capitals have the lower codes.
bool TSiteListItem::operator<(const QListWidgetItem &other) const
{
    const int order = text().compare(other.text(), Qt::CaseInsensitive);
    return order != 0 ? order < 0 : text() < other.text();
}

// The order of the three calls matters: createControls puts the toolbar into the layout, and
// FormCreate fills the list that createControls makes.
TSiteManager::TSiteManager(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("SiteManager"));
    setWindowTitle(tr("SiteManager"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setModal(true);
    createToolbar();
    createControls();
    FormCreate();
}

void TSiteManager::createToolbar()
{
    toolbar = new QToolBar(this);
    toolbar->setObjectName(QStringLiteral("toolbar"));
    toolbar->setAccessibleName(tr("Site commands"));
    toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    toolbar->setIconSize(QSize(32, 32));
    toolbar->setMovable(false);

    auto addButton = [this](const QString &name, const QString &text, const char *themeIcon,
                            QStyle::StandardPixmap fallback) {
        // The style's standard icon stands in where the platform has no icon theme or the theme
        // lacks the name.
        QAction *action = toolbar->addAction(
            QIcon::fromTheme(QLatin1String(themeIcon), style()->standardIcon(fallback)), text);
        action->setObjectName(name);
        return action;
    };
    NewBtn = addButton(QStringLiteral("NewBtn"), tr("New"), "document-new", QStyle::SP_FileIcon);
    SaveBtn = addButton(QStringLiteral("SaveBtn"), tr("Save"), "document-save",
                        QStyle::SP_DialogSaveButton);
    DeleteBtn =
        addButton(QStringLiteral("DeleteBtn"), tr("Delete"), "edit-delete", QStyle::SP_TrashIcon);
    NewBtn->setToolTip(tr("New site"));
    SaveBtn->setToolTip(tr("Save the site"));
    DeleteBtn->setToolTip(tr("Delete the selected item"));

    connect(NewBtn, &QAction::triggered, this, &TSiteManager::NewBtnClick);
    connect(SaveBtn, &QAction::triggered, this, &TSiteManager::SaveBtnClick);
    connect(DeleteBtn, &QAction::triggered, this, &TSiteManager::DeleteBtnClick);
}

void TSiteManager::createControls()
{
    SiteListBox = new QListWidget(this);
    SiteListBox->setObjectName(QStringLiteral("SiteListBox"));
    SiteListBox->setAccessibleName(tr("Sites"));
    SiteListBox->setSelectionMode(QAbstractItemView::SingleSelection);
    // A line moves to its sorted place when it is added or renamed, so a row number may mean
    // another profile after a save. Pointers to the items stay good until the item is deleted.
    SiteListBox->setSortingEnabled(true);

    auto lineEdit = [this](const QString &name, const QString &accessible) {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(name);
        edit->setAccessibleName(accessible);
        return edit;
    };
    Name = lineEdit(QStringLiteral("Name"), tr("Site name"));
    Host = lineEdit(QStringLiteral("Host"), tr("Host"));
    User = lineEdit(QStringLiteral("User"), tr("User name"));
    Password = lineEdit(QStringLiteral("Password"), tr("Password"));
    Password->setEchoMode(QLineEdit::Password);
    RemoteDir = lineEdit(QStringLiteral("RemoteDir"), tr("Remote dir"));

    auto checkBox = [this](const QString &name, const QString &text) {
        auto *box = new QCheckBox(text, this);
        box->setObjectName(name);
        // The mark for the shortcut key is taken out, so a screen reader gets "Save Password" from
        // "Save &Password".
        box->setAccessibleName(QString(text).remove(QLatin1Char('&')));
        return box;
    };
    savePW = checkBox(QStringLiteral("savePW"), tr("Save &Password"));
    savePW->setChecked(true);
    Anonymous = checkBox(QStringLiteral("Anonymous"), tr("&Anonymous"));
    LocalBackup = checkBox(QStringLiteral("LocalBackup"), tr("&Create local backup"));
    // Though hidden, the box still carries the profile's value from showing to saving, so it can't
    // be dropped from the form without losing that setting.
    LocalBackup->setVisible(false);
    UseListOnly = checkBox(QStringLiteral("UseListOnly"), tr("Use &LIST only"));
    TempUpload = checkBox(QStringLiteral("TempUpload"), tr("Upload through a &temporary name"));
    TempUpload->setChecked(true);

    Encryption = new QComboBox(this);
    Encryption->setObjectName(QStringLiteral("Encryption"));
    Encryption->setAccessibleName(tr("Encryption"));
    // Item order follows the stored values of FtpEncryption.
    Encryption->addItems({tr("Explicit TLS (required)"), tr("Implicit TLS"),
                          tr("Explicit TLS if the server offers it"), tr("None (insecure)")});
    // The enum value doubles as the item index here, when a profile is shown and when the choice
    // is read back. Reordering the items would change what stored profiles mean.
    Encryption->setCurrentIndex(int(DefaultFtpEncryption));

    Protocol = new QComboBox(this);
    Protocol->setObjectName(QStringLiteral("cbProtocol"));
    Protocol->setAccessibleName(tr("Protocol"));
    // Item order follows RemoteProtocol.
    Protocol->addItems({tr("FTP"), tr("SFTP")});
    Protocol->setToolTip(tr("SFTP: files over SSH, with the server's host key and your SSH keys."));

    Port = lineEdit(QStringLiteral("Port"), tr("Port"));
    // The validator limits typing but does not guarantee the range: 0 or 99999 can still stand in
    // the field as unfinished input. SaveBtnClick and sitePort therefore check the number
    // themselves.
    Port->setValidator(new QIntValidator(1, 65535, Port));
    Port->setPlaceholderText(tr("default"));
    Port->setToolTip(tr("Leave empty for the port of the options."));
    DataConnection = new QComboBox(this);
    DataConnection->setObjectName(QStringLiteral("DataConnection"));
    DataConnection->setAccessibleName(tr("Data connection"));
    // Item order follows the stored values of SiteDataConnection.
    DataConnection->addItems({tr("default"), tr("passive"), tr("active")});
    DataConnection->setToolTip(tr("default: as the options' \"passive mode\" box says."));

    LocalDir = new TDirectoryEdit(this);
    LocalDir->setObjectName(QStringLiteral("LocalDir"));
    LocalDir->setAccessibleName(tr("Local dir"));
    LocalDir->lineEdit()->setAccessibleName(tr("Local dir"));
    LocalDir->setInitialDir(QDir::homePath());

    ConnectBtn = new QPushButton(tr("&Connect"), this);
    ConnectBtn->setObjectName(QStringLiteral("ConnectBtn"));
    ConnectBtn->setAccessibleName(tr("Connect"));
    ConnectBtn->setDefault(true);
    // Only the weight is set, so the font the main window gives the dialog
    // still reaches the button.
    QFont bold;
    bold.setBold(true);
    ConnectBtn->setFont(bold);
    // Enabled once SiteListBoxDblClick has shown a stored profile; a profile that has not been
    // saved can't be connected to from here.
    ConnectBtn->setEnabled(false);

    auto *form = new QFormLayout;
    form->addRow(tr("Name:"), Name);
    form->addRow(tr("Host:"), Host);
    form->addRow(tr("Protocol:"), Protocol);
    form->addRow(tr("Port:"), Port);
    form->addRow(tr("Encryption:"), Encryption);
    form->addRow(tr("Data connection:"), DataConnection);
    form->addRow(tr("User:"), User);
    form->addRow(tr("Password:"), Password);
    form->addRow(QString(), savePW);
    form->addRow(QString(), Anonymous);
    form->addRow(tr("Remote dir:"), RemoteDir);
    form->addRow(tr("Local dir:"), LocalDir);
    form->addRow(QString(), LocalBackup);
    form->addRow(QString(), UseListOnly);
    form->addRow(QString(), TempUpload);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ConnectBtn);

    auto *right = new QVBoxLayout;
    right->addLayout(form);
    right->addStretch(1);
    right->addLayout(buttons);

    auto *body = new QHBoxLayout;
    body->addWidget(SiteListBox, 2);
    body->addLayout(right, 3);

    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(toolbar);
    layout->addLayout(body);

    setTabOrder(SiteListBox, Name);
    setTabOrder(Name, Host);
    setTabOrder(Host, Protocol);
    setTabOrder(Protocol, Port);
    setTabOrder(Port, Encryption);
    setTabOrder(Encryption, DataConnection);
    setTabOrder(DataConnection, User);
    setTabOrder(User, Password);
    setTabOrder(Password, savePW);
    setTabOrder(savePW, Anonymous);
    setTabOrder(Anonymous, RemoteDir);
    setTabOrder(RemoteDir, LocalDir->lineEdit());
    setTabOrder(LocalDir->lineEdit(), LocalDir->browseButton());
    setTabOrder(LocalDir->browseButton(), ConnectBtn);

    // A click shows the profile; so does moving through the list with the
    // keyboard, so that the fields never describe another line than the
    // selected one. A double click connects.
    connect(SiteListBox, &QListWidget::itemClicked, this, &TSiteManager::SiteListBoxDblClick);
    // A click on another line sends both signals and fills the form twice. That costs little,
    // since fetchPassword remembers that it has asked. A click on the line already selected sends
    // just the first signal and puts the stored values back over unsaved edits.
    connect(SiteListBox, &QListWidget::itemSelectionChanged, this,
            &TSiteManager::SiteListBoxDblClick);
    connect(SiteListBox, &QListWidget::itemDoubleClicked, this, &TSiteManager::ConnectBtnClick);
    connect(Protocol, &QComboBox::currentIndexChanged, this, &TSiteManager::ProtocolChange);
    // The items were added before the signal was connected, so the first state of the dependent
    // controls has to be set by hand.
    ProtocolChange();
    connect(ConnectBtn, &QPushButton::clicked, this, &TSiteManager::ConnectBtnClick);
    connect(Anonymous, &QCheckBox::toggled, this, &TSiteManager::AnonymousClick);
}

// Runs once, from the constructor. The blocker keeps the filling from showing a profile, which
// could ask the keyring for a password before the user has chosen anything.
void TSiteManager::FormCreate()
{
    const QSignalBlocker blocker(SiteListBox);
    const QList<TSite> sites = SiteStore::LoadSites();
    for (const TSite &site : sites)
        SiteListBox->addItem(new TSiteListItem(site));
}

// The cast here and the one in siteAt depend on the list holding nothing but TSiteListItem, the
// type that FormCreate and SaveBtnClick add. A plain QListWidgetItem would make both read memory
// that is not a profile.
TSiteListItem *TSiteManager::selectedItem() const
{
    const QList<QListWidgetItem *> selected = SiteListBox->selectedItems();
    return selected.isEmpty() ? nullptr : static_cast<TSiteListItem *>(selected.first());
}

// A row outside the list gives null. The result points into the list line itself: changes through
// it change the kept profile, and it dangles once the line is deleted.
TSite *TSiteManager::siteAt(int row) const
{
    auto *item = static_cast<TSiteListItem *>(SiteListBox->item(row));
    return item ? &item->site : nullptr;
}

TSite *TSiteManager::selectedSite() const
{
    TSiteListItem *item = selectedItem();
    return item ? &item->site : nullptr;
}

// Called at each showing. With a line selected the form stays as it was; otherwise it goes into
// the state for a new profile without clearing fields. New and Delete stay disabled until a
// profile is shown.
void TSiteManager::FormActivate()
{
    if (selectedItem())
        return;
    IsNewSite = true;
    NewBtn->setEnabled(false);
    DeleteBtn->setEnabled(false);
}

void TSiteManager::fetchPassword(TSite &site)
{
    if (!site.SavePw || !site.PasswordInKeyring || site.PasswordFetched)
        return;
    // Set before asking, so a keyring that fails or refuses is not asked again for this profile
    // each time its line is shown. Without an answer the password stays as it was loaded.
    site.PasswordFetched = true;
    if (const std::optional<QString> password = m_passwords.fetch(site.Name))
        site.Password = *password;
}

// Skips profiles with nothing to move: password not to be saved, already in the keyring, empty, or
// no keyring present. Otherwise StoreSite writes the profile anew; if the keyring takes the
// password, the file's entry becomes empty, and if not, the file keeps the scrambled one.
void TSiteManager::movePasswordToKeyring(TSite &site)
{
    if (!site.SavePw || site.PasswordInKeyring || site.Password.isEmpty() ||
        m_passwords.keyringMissing())
        return;
    StoreSite(site);
}

void TSiteManager::setLogStatus(std::function<void(const QString &)> log)
{
    m_passwords.setNotice(std::move(log));
}

// Fills the form from the selected line and overwrites unsaved edits. The form then stands for a
// stored profile, so the name is locked. Does nothing without a selection, which lets signal
// handlers call it freely.
void TSiteManager::SiteListBoxDblClick()
{
    TSite *site = selectedSite();
    if (!site)
        return;
    // Has to come before the password field is filled. It works on the list's own profile, not a
    // copy, so the fetched password stays there for later showings.
    fetchPassword(*site);
    IsNewSite = false;
    NewBtn->setEnabled(true);
    DeleteBtn->setEnabled(true);
    Name->setText(site->Name);
    Name->setReadOnly(true);
    Host->setText(site->Host);
    Protocol->setCurrentIndex(int(site->Protocol));
    User->setText(site->User);
    Password->setText(site->Password);
    LocalDir->setText(site->LocalDir);
    RemoteDir->setText(site->RemoteDir);
    savePW->setChecked(site->SavePw);
    LocalBackup->setChecked(site->LocalBackup);
    Encryption->setCurrentIndex(int(site->Encryption));
    UseListOnly->setChecked(site->ListOnly);
    TempUpload->setChecked(site->TempUpload);
    // Port 0 means the default and is shown as an empty field, which brings up the placeholder;
    // 2121 is shown as "2121".
    Port->setText(site->Port ? QString::number(site->Port) : QString());
    DataConnection->setCurrentIndex(int(site->DataConnection));
    ConnectBtn->setEnabled(true);
}

void TSiteManager::ConnectBtnClick()
{
    if (!selectedItem())
        return;
    // Shows the stored profile again, so the fields the connection is read from hold saved values
    // and not edits in progress. It also fetches the password before the next step looks at it.
    SiteListBoxDblClick();
    movePasswordToKeyring(*selectedSite());
    accept();
}

// Puts the form back to the defaults of a fresh profile. DeleteBtnClick uses it too, to clear away
// the deleted profile's values.
void TSiteManager::NewBtnClick()
{
    IsNewSite = true;
    Name->clear();
    Name->setReadOnly(false);
    Host->clear();
    Protocol->setCurrentIndex(int(RemoteProtocol::Ftp));
    User->clear();
    // Must be emptied before the Anonymous box is unticked below: unticking runs AnonymousClick,
    // which copies SavedUser into the user field and would bring the old name back.
    SavedUser.clear();
    Password->clear();
    LocalDir->setText(QString());
    RemoteDir->clear();
    savePW->setChecked(true);
    Anonymous->setChecked(false);
    LocalBackup->setChecked(false);
    Encryption->setCurrentIndex(int(DefaultFtpEncryption));
    UseListOnly->setChecked(false);
    TempUpload->setChecked(true);
    Port->clear();
    DataConnection->setCurrentIndex(int(SiteDataConnection::Default));
    {
        // Selection and current line are separate things in the list, so both are dropped. With no
        // selection left, ConnectBtnClick does nothing and FormActivate keeps the form in the
        // state for a new profile.
        const QSignalBlocker blocker(SiteListBox);
        SiteListBox->clearSelection();
        SiteListBox->setCurrentItem(nullptr);
    }
    Host->setFocus();
    ConnectBtn->setEnabled(false);
}

// The checks come first and leave profile, list and storage untouched when one fails. After them
// the fields go into a copy, the copy into storage, and from there into the list.
void TSiteManager::SaveBtnClick()
{
    if (Name->text().isEmpty()) {
        plainMessage(this, tr("Please enter a site name !"));
        return;
    }
    if (Host->text().isEmpty()) {
        plainMessage(this, tr("Please enter a host name !"));
        return;
    }
    if (User->text().isEmpty()) {
        plainMessage(this, tr("Please enter a user name"));
        return;
    }
    bool portOk = true;
    // An empty field gives 0 with portOk still true, the default port. A typed "0" also gives 0
    // but is refused below because the field is not empty; "70000" fails the range and "abc"
    // clears portOk.
    const uint port = Port->text().trimmed().isEmpty() ? 0 : Port->text().trimmed().toUInt(&portOk);
    if (!portOk || port > 65535 || (port == 0 && !Port->text().trimmed().isEmpty())) {
        plainMessage(this, tr("Please enter a port from 1 to 65535, or leave the port empty !"));
        return;
    }

    // Without a selected line there is no stored profile to update.
    TSiteListItem *item = IsNewSite ? nullptr : selectedItem();
    // Starting from the stored profile keeps what the form does not show: OldAccount,
    // PasswordInKeyring and PasswordFetched. StoreSite needs the last known PasswordInKeyring to
    // protect a password it can't read.
    TSite site = item ? item->site : TSite();
    site.Name = Name->text();
    site.Host = Host->text();
    site.Protocol = siteProtocol();
    site.User = User->text();
    site.Password = Password->text();
    LocalDir->setText(AddBackslash(LocalDir->text())); // kept with its trailing separator
    site.LocalDir = LocalDir->text();
    site.RemoteDir = RemoteDir->text();
    site.SavePw = savePW->isChecked();
    site.Anonymous = Anonymous->isChecked();
    site.LocalBackup = LocalBackup->isChecked();
    site.Encryption = FtpEncryption(Encryption->currentIndex());
    site.ListOnly = UseListOnly->isChecked();
    site.TempUpload = TempUpload->isChecked();
    site.Port = quint16(port);
    site.DataConnection = SiteDataConnection(DataConnection->currentIndex());

    // Comes before the copy enters the list, because it sets PasswordInKeyring and PasswordFetched
    // in site and the line has to carry the new values.
    StoreSite(site);

    if (item) {
        item->site = site;
        item->setText(site.Name);
    } else {
        item = new TSiteListItem(site);
        // Selecting the new line would show it at once; with the signal blocked that happens once,
        // at the end, after IsNewSite is cleared.
        const QSignalBlocker blocker(SiteListBox);
        SiteListBox->addItem(item);
        SiteListBox->setCurrentItem(item);
    }
    IsNewSite = false;
    // The saved profile is now the selected line: show it as such, so that
    // its name (the key it is stored under) can no longer be edited.
    SiteListBoxDblClick();
}

void TSiteManager::DeleteBtnClick()
{
    TSiteListItem *item = selectedItem();
    if (!item)
        return;
    // A failed deletion is not reported; the line goes anyway.
    SiteStore::DeleteSite(item->site);
    // Uses the name inside the item, so it has to run before the item is deleted.
    if (item->site.PasswordInKeyring)
        m_passwords.forget(item->site.Name);
    {
        // Deleting the selected line can move the selection to a neighbour. Unblocked, that would
        // show the neighbour and maybe fetch its password; NewBtnClick then clears the selection.
        const QSignalBlocker blocker(SiteListBox);
        delete item;
    }
    NewBtnClick();
    if (SiteListBox->count() == 0)
        DeleteBtn->setEnabled(false);
}

// Ticking puts the typed name aside, unticking brings it back: "bob" becomes "anonymous", then
// "bob" again. It follows the toggled signal, so changing the box from code has the same effect.
void TSiteManager::AnonymousClick()
{
    if (Anonymous->isChecked()) {
        SavedUser = User->text();
        User->setText(QStringLiteral("anonymous"));
    } else {
        User->setText(SavedUser);
    }
}

bool TSiteManager::StoreSite(TSite &site)
{
    // The keyring holds this profile's password but does not answer in this
    // run, so the field is empty only because it could not be read: saving
    // the other fields must not replace the kept password with nothing.
    if (site.SavePw && site.PasswordInKeyring && site.Password.isEmpty() &&
        m_passwords.keyringMissing())
        return SiteStore::StoreSite(site);
    // False when the password is not to be saved or the keyring did not take it.
    // SiteStore::StoreSite reads this flag to choose between an empty entry with a mark and the
    // scrambled password, so it must be settled before the profile is written.
    site.PasswordInKeyring = site.SavePw && m_passwords.store(site.Name, site.Password);
    // A password just handed to the keyring is already in memory and need not be fetched; in the
    // other cases there is nothing there to fetch.
    site.PasswordFetched = site.PasswordInKeyring;
    // A password no longer to be saved leaves the keyring too, also one that
    // an earlier profile of the same name put there.
    if (!site.SavePw)
        m_passwords.forget(site.Name);
    return SiteStore::StoreSite(site);
}

// Like the getters below, reads the widget and not the list's profile, so edits made since the
// profile was shown are included.
QString TSiteManager::siteHost() const
{
    return Host->text();
}

QString TSiteManager::siteUser() const
{
    return User->text();
}

QString TSiteManager::sitePassword() const
{
    return Password->text();
}

QString TSiteManager::siteRemoteDir() const
{
    return RemoteDir->text();
}

QString TSiteManager::siteLocalDir() const
{
    return LocalDir->text();
}

bool TSiteManager::siteLocalBackup() const
{
    return LocalBackup->isChecked();
}

FtpEncryption TSiteManager::siteEncryption() const
{
    return FtpEncryption(Encryption->currentIndex());
}

bool TSiteManager::siteListOnly() const
{
    return UseListOnly->isChecked();
}

bool TSiteManager::siteTempUpload() const
{
    return TempUpload->isChecked();
}

// Text that is no number converts to 0, and a number above 65535 is turned into 0, so both count
// as the default port instead of being cut to 16 bits: 65557 would otherwise become 21.
quint16 TSiteManager::sitePort() const
{
    const uint port = Port->text().trimmed().toUInt();
    return port <= 65535 ? quint16(port) : 0;
}

// An index that is not SFTP's, including -1 for no choice, counts as FTP.
RemoteProtocol TSiteManager::siteProtocol() const
{
    return Protocol->currentIndex() == int(RemoteProtocol::Sftp) ? RemoteProtocol::Sftp
                                                                 : RemoteProtocol::Ftp;
}

// Disables the FTP controls but keeps their values, so they are still saved and are there again
// after switching back. A typed port stays as well.
void TSiteManager::ProtocolChange()
{
    const bool ftp = siteProtocol() == RemoteProtocol::Ftp;
    Encryption->setEnabled(ftp);
    DataConnection->setEnabled(ftp);
    UseListOnly->setEnabled(ftp);
    Port->setPlaceholderText(ftp ? tr("default") : QStringLiteral("22"));
    Port->setToolTip(ftp ? tr("Leave empty for the port of the options.")
                         : tr("Leave empty for port 22."));
}

SiteDataConnection TSiteManager::siteDataConnection() const
{
    const int index = DataConnection->currentIndex();
    // Without a current item the index is -1, which must not be cast to the enum.
    return index < 0 ? SiteDataConnection::Default : SiteDataConnection(index);
}

int TSiteManager::siteCount() const
{
    return SiteListBox->count();
}

QString TSiteManager::siteHostAt(int row) const
{
    const TSite *site = siteAt(row);
    return site ? site->Host : QString();
}

// The program's way to show a profile without the user choosing it; an unknown row leaves the form
// alone. It also moves the password as connecting does, but does not close the dialog.
void TSiteManager::showSiteAt(int row)
{
    QListWidgetItem *item = SiteListBox->item(row);
    if (!item)
        return;
    {
        // The explicit call below does the showing, also when the line was current already and no
        // signal would come.
        const QSignalBlocker blocker(SiteListBox);
        SiteListBox->setCurrentItem(item);
    }
    SiteListBoxDblClick();
    movePasswordToKeyring(*selectedSite());
}

void TSiteManager::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormActivate();
}

// Escape closes the window without connecting.
void TSiteManager::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}
