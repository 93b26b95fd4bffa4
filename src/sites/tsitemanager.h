#pragma once

#include "sites/currentsiteprofile.h"
#include "sites/sitepasswords.h"
#include "sites/tsite.h"

#include <QDialog>
#include <QListWidgetItem>
#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolBar;
class TDirectoryEdit;

// A line of the site list; it owns the profile it shows. Lines sort by name
// without regard to case, as a sorted list box does.
class TSiteListItem : public QListWidgetItem
{
public:
    explicit TSiteListItem(const TSite &site);
    TSite site;
    bool operator<(const QListWidgetItem &other) const override;
};

// The Site Manager: the stored site profiles, a form to edit them and the
// hand-over to connecting. One window lives for the whole run; its fields
// keep the last shown profile, which the rest of the program reads through
// CurrentSiteProfile. exec() returns Accepted when the user asked to connect.
class TSiteManager : public QDialog, public CurrentSiteProfile
{
    Q_OBJECT

public:
    explicit TSiteManager(QWidget *parent = nullptr);

    // Controls, public so that the main window and the tests can reach them.
    QToolBar *toolbar;
    QAction *NewBtn;
    QAction *SaveBtn;
    QAction *DeleteBtn;
    QListWidget *SiteListBox;
    QLineEdit *Name;
    QLineEdit *Host;
    QComboBox *Protocol; // "cbProtocol": FTP, SFTP in the order of RemoteProtocol
    QLineEdit *User;
    QLineEdit *Password;
    QCheckBox *savePW;
    QCheckBox *Anonymous;
    QLineEdit *RemoteDir;
    TDirectoryEdit *LocalDir;
    QCheckBox *LocalBackup;
    QComboBox *Encryption;
    QLineEdit *Port;           // empty: the options' port
    QComboBox *DataConnection; // items in the order of SiteDataConnection
    QCheckBox *UseListOnly;
    QCheckBox *TempUpload;
    QPushButton *ConnectBtn;

    // The fields describe a profile not stored yet; Save creates one.
    bool IsNewSite = false;
    // The user name the User field held before Anonymous was ticked.
    QString SavedUser;

    void FormActivate();
    void SiteListBoxDblClick();
    void ConnectBtnClick();
    void NewBtnClick();
    void SaveBtnClick();
    void DeleteBtnClick();
    void AnonymousClick();
    // SFTP has no encryption choice, data connections or LIST: those
    // controls are disabled, and the port's placeholder names 22.
    void ProtocolChange();
    // Writes the profile, its password into the keyring when one answers
    // (PasswordInKeyring tells where it went).
    bool StoreSite(TSite &site);

    // Where the passwords go; its one line about a missing keyring reaches
    // the log through setLogStatus.
    SitePasswords &passwords() { return m_passwords; }
    void setLogStatus(std::function<void(const QString &)> log);

    // The profile of a list line, or of the selected line; null when none.
    TSite *siteAt(int row) const;
    TSite *selectedSite() const;

    // CurrentSiteProfile
    QString siteHost() const override;
    QString siteUser() const override;
    QString sitePassword() const override;
    QString siteRemoteDir() const override;
    QString siteLocalDir() const override;
    bool siteLocalBackup() const override;
    FtpEncryption siteEncryption() const override;
    bool siteListOnly() const override;
    bool siteTempUpload() const override;
    quint16 sitePort() const override;
    RemoteProtocol siteProtocol() const override;
    SiteDataConnection siteDataConnection() const override;
    int siteCount() const override;
    QString siteHostAt(int row) const override;
    void showSiteAt(int row) override;
    QString siteNotice() const override { return m_passwords.notice(); }

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void createToolbar();
    void createControls();
    void FormCreate();
    TSiteListItem *selectedItem() const;
    // The keyring's password of a profile, asked once when it is first shown.
    void fetchPassword(TSite &site);
    // A profile used to connect moves its scrambled password into the keyring.
    void movePasswordToKeyring(TSite &site);

    SitePasswords m_passwords;
};
