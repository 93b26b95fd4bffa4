/*
 * Drives the site manager dialog through its own fields, buttons and handlers, and checks both
 * what it shows and what reaches the settings file. A typical test fills a new profile with
 * fill(), saves it with SaveBtnClick() and then looks at the list, the fields or the stored
 * values. Where a test must prove that something was really stored, it builds a second dialog,
 * which can know the profile only from the file. The settings file and the message box counter are
 * shared by all tests, so init() empties the file first and the counter is compared only with its
 * earlier value.
 */
#include "settings/settingsfile.h"
#include "sites/tdirectoryedit.h"
#include "sites/tsitemanager.h"
#include "testenvironment.h"
#include "ui/messagebox.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

// Qt Test runs the private slots as tests, so a new test must be declared here to be run. Two
// kinds are special: init() runs before each test and again before each data row, and a slot
// ending in _data supplies the rows for the test of the same name.
class TestSiteManager : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void initialState();
    void profileRoundTrip();
    void passwordNotSaved();
    void oldAccountShowsHostAndDeletes();
    void nameWithSeparators();
    void newProfileOverwritesSameName();
    void validation_data();
    void validation();
    void anonymousRestoresUser();
    void localDirGetsTrailingSeparator();
    void sortedWithoutCase();
    void keyboardSelectionShowsProfile();
    void editKeepsKey();
    void deleteLastDisablesDelete();
    void execConnects();
    void escapeCloses();
    void currentProfileInterface();
    void tabOrder();
    void portAndDataConnection();
    void protocolChoice();
    void portValidation_data();
    void portValidation();
};

namespace {

// Starts a new profile and types in the four main fields, but does not save; the caller can set
// more fields before SaveBtnClick(). NewBtnClick() has to come first, because it resets the fields
// and makes the next save create a profile instead of changing the one selected. The dialog need
// not be visible for this.
void fill(TSiteManager &dlg, const QString &name, const QString &host, const QString &user,
          const QString &password = QStringLiteral("secret"))
{
    dlg.NewBtnClick();
    dlg.Name->setText(name);
    dlg.Host->setText(host);
    dlg.User->setText(user);
    dlg.Password->setText(password);
}

// Tests look rows up by name because the list is sorted and a row can move with each save. The
// result is -1 when there is no such line, and the first match when two lines share a name.
int rowOf(const TSiteManager &dlg, const QString &name)
{
    const QList<QListWidgetItem *> items = dlg.SiteListBox->findItems(name, Qt::MatchExactly);
    return items.isEmpty() ? -1 : dlg.SiteListBox->row(items.first());
}

// Sends a real mouse click to the middle of the line, so the selection takes the same path as for
// a user. The list must have been shown, or the item has no proper place to click. A row of -1
// yields no item and fails at QVERIFY, but that only leaves this helper: the calling test runs on,
// already marked as failed.
void clickRow(TSiteManager &dlg, int row)
{
    QListWidgetItem *item = dlg.SiteListBox->item(row);
    QVERIFY(item);
    const QRect rect = dlg.SiteListBox->visualItemRect(item);
    QTest::mouseClick(dlg.SiteListBox->viewport(), Qt::LeftButton, {}, rect.center());
}

// Gives the group names as they stand in the file, in their encoded form, so it tells what is
// stored independently of the dialog's list.
QStringList storedGroups()
{
    const auto settings = OpenSettingsFile();
    settings->beginGroup(QStringLiteral("Sites"));
    return settings->childGroups();
}

} // namespace

// Removes everything, not just the profiles, so that no test sees the leftovers of another. sync()
// writes the empty state out before the test body opens the file again.
void TestSiteManager::init()
{
    const auto settings = OpenSettingsFile();
    settings->clear();
    settings->sync();
}

void TestSiteManager::initialState()
{
    TSiteManager dlg;
    QCOMPARE(dlg.windowTitle(), QStringLiteral("SiteManager"));
    QVERIFY(dlg.isModal());
    QVERIFY(dlg.windowFlags().testFlag(Qt::Tool));
    QVERIFY(dlg.savePW->isChecked());
    QCOMPARE(dlg.savePW->text(), QStringLiteral("Save &Password"));
    QCOMPARE(dlg.Anonymous->text(), QStringLiteral("&Anonymous"));
    QCOMPARE(dlg.LocalBackup->text(), QStringLiteral("&Create local backup"));
    QCOMPARE(dlg.ConnectBtn->text(), QStringLiteral("&Connect"));
    QVERIFY(dlg.ConnectBtn->isDefault());
    QVERIFY(dlg.ConnectBtn->font().bold());
    QVERIFY(!dlg.ConnectBtn->isEnabled());
    QCOMPARE(dlg.Password->echoMode(), QLineEdit::Password);

    // The main window hands its font over; the button stays bold in it.
    QFont mainFont = dlg.font();
    // The new size is derived from the present one, 9 becoming 14 for example, so it is sure to
    // differ and the size comparisons below cannot pass on the old font.
    mainFont.setPointSize(mainFont.pointSize() + 5);
    dlg.setFont(mainFont);
    QCOMPARE(dlg.ConnectBtn->font().pointSize(), mainFont.pointSize());
    QVERIFY(dlg.ConnectBtn->font().bold());
    QCOMPARE(dlg.Host->font().pointSize(), mainFont.pointSize());
    QCOMPARE(dlg.DeleteBtn->toolTip(), QStringLiteral("Delete the selected item"));
    QCOMPARE(dlg.LocalDir->initialDir(), QDir::homePath());

    // A child widget counts as invisible while its window is hidden, so visibility can be tested
    // only from here on. savePW being visible shows that the window is up, which means that
    // LocalBackup is hidden on its own account.
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QVERIFY(dlg.IsNewSite);
    QVERIFY(!dlg.NewBtn->isEnabled());
    QVERIFY(!dlg.DeleteBtn->isEnabled());
    QVERIFY(!dlg.LocalBackup->isVisible());
    QVERIFY(dlg.savePW->isVisible());
}

// The first dialog lives in an inner block and is gone before the second one is built, so what the
// second shows was read from the file. The password has characters outside ASCII, and the euro
// sign is outside Latin-1 as well, so a lossy text conversion would show. The local directory
// already ends in a slash and must come back without a second one.
void TestSiteManager::profileRoundTrip()
{
    {
        TSiteManager dlg;
        dlg.show();
        fill(dlg, QStringLiteral("Home"), QStringLiteral("ftp.home.example"), QStringLiteral("me"),
             QStringLiteral("pässwörd €"));
        dlg.RemoteDir->setText(QStringLiteral("/www/$"));
        dlg.LocalDir->setText(QStringLiteral("/tmp/home/"));
        dlg.LocalBackup->setChecked(true);
        dlg.Port->setText(QStringLiteral("2121"));
        // The enum value doubles as the index in the combo box: Active is 2 and the third entry is
        // "active". Reordering either one breaks this.
        dlg.DataConnection->setCurrentIndex(int(SiteDataConnection::Active));
        dlg.SaveBtnClick();
        // Saving ends the new-profile state: the name is locked, the profile is selected in the
        // list, and Connect and New become available.
        QVERIFY(!dlg.IsNewSite);
        QVERIFY(dlg.ConnectBtn->isEnabled());
        QVERIFY(dlg.NewBtn->isEnabled());
        QVERIFY(dlg.Name->isReadOnly());
        QCOMPARE(dlg.SiteListBox->count(), 1);
        QCOMPARE(dlg.SiteListBox->currentRow(), 0);
    }
    TSiteManager dlg;
    dlg.show();
    QCOMPARE(dlg.SiteListBox->count(), 1);
    QCOMPARE(dlg.Host->text(), QString()); // nothing is shown before a line is picked
    clickRow(dlg, 0);
    QCOMPARE(dlg.Name->text(), QStringLiteral("Home"));
    QVERIFY(dlg.Name->isReadOnly());
    QCOMPARE(dlg.Host->text(), QStringLiteral("ftp.home.example"));
    QCOMPARE(dlg.User->text(), QStringLiteral("me"));
    QCOMPARE(dlg.Password->text(), QStringLiteral("pässwörd €"));
    QCOMPARE(dlg.RemoteDir->text(), QStringLiteral("/www/$"));
    QCOMPARE(dlg.LocalDir->text(), QStringLiteral("/tmp/home/"));
    QVERIFY(dlg.savePW->isChecked());
    QVERIFY(dlg.LocalBackup->isChecked());
    QCOMPARE(dlg.Port->text(), QStringLiteral("2121"));
    QCOMPARE(dlg.DataConnection->currentText(), QStringLiteral("active"));
    QVERIFY(dlg.ConnectBtn->isEnabled());
    QVERIFY(dlg.DeleteBtn->isEnabled());
}

// With savePW off, the password survives in the dialog that took it but not in the file. The
// second dialog starts from the file alone, so it shows an empty field and the box unticked. The
// dialogs are never shown here; showSiteAt(0) selects the profile in place of a click.
void TestSiteManager::passwordNotSaved()
{
    {
        TSiteManager dlg;
        fill(dlg, QStringLiteral("NoPw"), QStringLiteral("h"), QStringLiteral("u"));
        dlg.savePW->setChecked(false);
        dlg.SaveBtnClick();
        // This run still knows the password.
        QCOMPARE(dlg.sitePassword(), QStringLiteral("secret"));
    }
    // A missing key would read as an empty string too, so this proves only that no password was
    // written, not that the key is there.
    QCOMPARE(OpenSettingsFile()->value(QStringLiteral("Sites/NoPw/Password")).toString(),
             QString());
    TSiteManager dlg;
    dlg.showSiteAt(0);
    QCOMPARE(dlg.Password->text(), QString());
    QVERIFY(!dlg.savePW->isChecked());
}

void TestSiteManager::oldAccountShowsHostAndDeletes()
{
    // Only Host is written and no Name. That absence is what makes the profile an old account,
    // listed under its host.
    OpenSettingsFile()->setValue(QStringLiteral("Sites/ftp.old.example/Host"),
                                 QStringLiteral("ftp.old.example"));
    TSiteManager dlg;
    dlg.show();
    QCOMPARE(dlg.SiteListBox->count(), 1);
    QCOMPARE(dlg.SiteListBox->item(0)->text(), QStringLiteral("ftp.old.example"));
    QVERIFY(dlg.siteAt(0)->OldAccount);
    clickRow(dlg, 0);
    QCOMPARE(dlg.Name->text(), QStringLiteral("ftp.old.example"));
    // Deleting must find the group of the old layout, although the profile has no stored name.
    // With the list empty again the dialog falls back to a new profile.
    dlg.DeleteBtnClick();
    QCOMPARE(dlg.SiteListBox->count(), 0);
    QVERIFY(storedGroups().isEmpty());
    QVERIFY(dlg.IsNewSite);
}

// QSettings takes a slash in a key as the border between groups, so a raw name of this kind would
// be spread over nested groups. The whole name and the password have to come back, and one delete
// has to remove everything that was stored.
void TestSiteManager::nameWithSeparators()
{
    const QString name = QStringLiteral("a/b\\c");
    {
        TSiteManager dlg;
        fill(dlg, name, QStringLiteral("h.example"), QStringLiteral("u"));
        dlg.SaveBtnClick();
    }
    QCOMPARE(storedGroups().size(), 1);
    TSiteManager dlg;
    QCOMPARE(dlg.SiteListBox->count(), 1);
    dlg.showSiteAt(0);
    QCOMPARE(dlg.Name->text(), name);
    QCOMPARE(dlg.Password->text(), QStringLiteral("secret"));
    QVERIFY(!dlg.siteAt(0)->OldAccount);
    dlg.DeleteBtnClick();
    QVERIFY(storedGroups().isEmpty());
}

// The second fill() begins a new profile, so saving it adds a line to the list even though the
// name is taken. Both saves write to the same group, however, and the later one wins: two lines in
// this dialog, one group in the file, and one line with second.example in the next dialog.
void TestSiteManager::newProfileOverwritesSameName()
{
    {
        TSiteManager dlg;
        fill(dlg, QStringLiteral("Same"), QStringLiteral("first.example"), QStringLiteral("u"));
        dlg.SaveBtnClick();
        fill(dlg, QStringLiteral("Same"), QStringLiteral("second.example"), QStringLiteral("v"));
        dlg.SaveBtnClick();
        // Both lines stay until the next start.
        QCOMPARE(dlg.SiteListBox->count(), 2);
    }
    QCOMPARE(storedGroups(), QStringList{QStringLiteral("Same")});
    TSiteManager dlg;
    QCOMPARE(dlg.SiteListBox->count(), 1);
    QCOMPARE(dlg.siteAt(0)->Host, QStringLiteral("second.example"));
    QCOMPARE(dlg.siteAt(0)->User, QStringLiteral("v"));
}

// The rows also fix the order of the checks: name, then host, then user. With all three empty the
// name is asked for, and with host and user empty the host is, so only the first gap is reported.
void TestSiteManager::validation_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("message");
    // These texts are compared in full, punctuation included, so new wording in the dialog has to
    // be repeated here.
    const QString siteMsg = QStringLiteral("Please enter a site name !");
    const QString hostMsg = QStringLiteral("Please enter a host name !");
    const QString userMsg = QStringLiteral("Please enter a user name");
    QTest::newRow("all empty") << ""
                               << ""
                               << "" << siteMsg;
    QTest::newRow("no name") << ""
                             << "h"
                             << "u" << siteMsg;
    QTest::newRow("no host, no user") << "n"
                                      << ""
                                      << "" << hostMsg;
    QTest::newRow("no host") << "n"
                             << ""
                             << "u" << hostMsg;
    QTest::newRow("no user") << "n"
                             << "h"
                             << "" << userMsg;
}

// A refused save must leave no trace: no line in the list, no group in the file, and the dialog
// still on the new profile so that the user can complete it.
void TestSiteManager::validation()
{
    QFETCH(QString, name);
    QFETCH(QString, host);
    QFETCH(QString, user);
    QFETCH(QString, message);
    TSiteManager dlg;
    fill(dlg, name, host, user);
    // The counter does not start again for each row, so the test compares against its value before
    // the save. The answer must be set before SaveBtnClick(), since the box comes up inside that
    // call.
    const int before = MessageBox::shownCount();
    MessageBox::setNextAnswer(QMessageBox::Ok);
    dlg.SaveBtnClick();
    QCOMPARE(MessageBox::shownCount(), before + 1);
    QCOMPARE(MessageBox::lastText(), message);
    QCOMPARE(dlg.SiteListBox->count(), 0);
    QVERIFY(dlg.IsNewSite);
    QVERIFY(storedGroups().isEmpty());
}

void TestSiteManager::anonymousRestoresUser()
{
    TSiteManager dlg;
    fill(dlg, QStringLiteral("A"), QStringLiteral("a.example"), QStringLiteral("alice"));
    dlg.SaveBtnClick();
    fill(dlg, QStringLiteral("B"), QStringLiteral("b.example"), QStringLiteral("bob"));
    dlg.SaveBtnClick();
    dlg.show();

    // B was saved last and is still showing. Ticking the box puts "bob" into SavedUser and
    // "anonymous" into the field; unticking brings "bob" back. The password is not touched.
    dlg.Anonymous->click();
    QCOMPARE(dlg.User->text(), QStringLiteral("anonymous"));
    QCOMPARE(dlg.SavedUser, QStringLiteral("bob"));
    QCOMPARE(dlg.Password->text(), QStringLiteral("secret"));
    dlg.Anonymous->click();
    QCOMPARE(dlg.User->text(), QStringLiteral("bob"));

    // Ticks the box once more and then changes the profile. Alice's own name must appear although
    // the box stays ticked, neither "anonymous" nor the "bob" kept in SavedUser.
    dlg.Anonymous->click();
    clickRow(dlg, rowOf(dlg, QStringLiteral("A")));
    QVERIFY(dlg.Anonymous->isChecked()); // another profile leaves the box alone
    QCOMPARE(dlg.User->text(), QStringLiteral("alice"));
}

// Saving turns "/srv/web" into "/srv/web/" in the field as well as in the file, so the two agree
// without loading the profile again.
void TestSiteManager::localDirGetsTrailingSeparator()
{
    {
        TSiteManager dlg;
        fill(dlg, QStringLiteral("Web"), QStringLiteral("w.example"), QStringLiteral("u"));
        dlg.LocalDir->setText(QStringLiteral("/srv/web"));
        dlg.SaveBtnClick();
        QCOMPARE(dlg.LocalDir->text(), QStringLiteral("/srv/web/"));
    }
    QCOMPARE(OpenSettingsFile()->value(QStringLiteral("Sites/Web/LocalDir")).toString(),
             QStringLiteral("/srv/web/"));

    // An empty directory has to stay empty: with a separator added, "no directory" would become
    // "/", the root.
    TSiteManager dlg;
    fill(dlg, QStringLiteral("NoDir"), QStringLiteral("n.example"), QStringLiteral("u"));
    dlg.SaveBtnClick();
    QCOMPARE(dlg.LocalDir->text(), QString());
}

// The names are saved out of order and in mixed case. Sorting by character code would put both
// capitals first, as Alpha, Delta, beta, charlie, so the expected order holds only when case is
// ignored.
void TestSiteManager::sortedWithoutCase()
{
    TSiteManager dlg;
    for (const char *name : {"charlie", "Alpha", "beta", "Delta"}) {
        fill(dlg, QLatin1String(name), QStringLiteral("h"), QStringLiteral("u"));
        dlg.SaveBtnClick();
    }
    QStringList order;
    for (int row = 0; row < dlg.SiteListBox->count(); ++row)
        order << dlg.SiteListBox->item(row)->text();
    // The list has its own parentheses because the macro would otherwise take the commas inside
    // the braces as further arguments.
    QCOMPARE(order, (QStringList{"Alpha", "beta", "charlie", "Delta"}));
    // Delta was saved last and stays selected in the last row, wherever sorting puts the lines.
    QCOMPARE(dlg.SiteListBox->currentItem()->text(), QStringLiteral("Delta"));
}

void TestSiteManager::keyboardSelectionShowsProfile()
{
    TSiteManager dlg;
    fill(dlg, QStringLiteral("One"), QStringLiteral("one.example"), QStringLiteral("u1"));
    dlg.SaveBtnClick();
    fill(dlg, QStringLiteral("Two"), QStringLiteral("two.example"), QStringLiteral("u2"));
    dlg.SaveBtnClick();
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    // Two is still showing from its save, so the test first goes back to One. Otherwise the checks
    // after the key press would hold even if the key did nothing.
    dlg.showSiteAt(0);
    dlg.SiteListBox->setFocus();
    QTest::keyClick(dlg.SiteListBox, Qt::Key_Down);
    QCOMPARE(dlg.Name->text(), QStringLiteral("Two"));
    QCOMPARE(dlg.Host->text(), QStringLiteral("two.example"));
}

// After the first save the dialog is no longer on a new profile, so a second save without
// NewBtnClick() changes the same entry. List and file both keep a single Edit, now with the new
// host.
void TestSiteManager::editKeepsKey()
{
    TSiteManager dlg;
    fill(dlg, QStringLiteral("Edit"), QStringLiteral("old.example"), QStringLiteral("u"));
    dlg.SaveBtnClick();
    dlg.Host->setText(QStringLiteral("new.example"));
    dlg.SaveBtnClick();
    QCOMPARE(dlg.SiteListBox->count(), 1);
    QCOMPARE(dlg.siteAt(0)->Host, QStringLiteral("new.example"));
    QCOMPARE(storedGroups(), QStringList{QStringLiteral("Edit")});
    QCOMPARE(OpenSettingsFile()->value(QStringLiteral("Sites/Edit/Host")).toString(),
             QStringLiteral("new.example"));
}

void TestSiteManager::deleteLastDisablesDelete()
{
    TSiteManager dlg;
    fill(dlg, QStringLiteral("X"), QStringLiteral("x.example"), QStringLiteral("u"));
    dlg.SaveBtnClick();
    fill(dlg, QStringLiteral("Y"), QStringLiteral("y.example"), QStringLiteral("u"));
    dlg.SaveBtnClick();
    // Y is the profile showing, so Y goes and X remains. The dialog then moves to an empty new
    // profile instead of selecting X: Connect is off, while Delete stays on because the list still
    // has a line.
    dlg.DeleteBtnClick();
    QCOMPARE(dlg.SiteListBox->count(), 1);
    QVERIFY(dlg.DeleteBtn->isEnabled());
    QVERIFY(dlg.IsNewSite);
    QCOMPARE(dlg.Host->text(), QString());
    QVERIFY(!dlg.ConnectBtn->isEnabled());
    QCOMPARE(storedGroups(), QStringList{QStringLiteral("X")});
    // Nothing is selected after the first delete, so X has to be picked before it can be deleted.
    dlg.showSiteAt(0);
    dlg.DeleteBtnClick();
    QVERIFY(!dlg.DeleteBtn->isEnabled());
    QVERIFY(storedGroups().isEmpty());
}

void TestSiteManager::execConnects()
{
    TSiteManager dlg;
    fill(dlg, QStringLiteral("Go"), QStringLiteral("go.example"), QStringLiteral("u"));
    dlg.SaveBtnClick();
    // Leaves the saved profile in the list but deselects it, which is the state the next check
    // needs.
    dlg.NewBtnClick();

    // Nothing selected: Connect leaves the window open.
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    dlg.ConnectBtnClick();
    QVERIFY(dlg.isVisible());

    // A double click on a line connects to it.
    const QRect rect = dlg.SiteListBox->visualItemRect(dlg.SiteListBox->item(0));
    // The single click selects the line first, as it would for a user, and the double click then
    // accepts the dialog with that profile.
    QTest::mouseClick(dlg.SiteListBox->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(dlg.SiteListBox->viewport(), Qt::LeftButton, {}, rect.center());
    QVERIFY(!dlg.isVisible());
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QCOMPARE(dlg.siteHost(), QStringLiteral("go.example"));

    // The way the main window runs it.
    QTimer::singleShot(0, &dlg, [&dlg] { dlg.ConnectBtn->click(); });
    QTimer::singleShot(5000, &dlg, &QDialog::reject); // never hang the suite
    QCOMPARE(dlg.exec(), int(QDialog::Accepted));
}

void TestSiteManager::escapeCloses()
{
    TSiteManager dlg;
    fill(dlg, QStringLiteral("Esc"), QStringLiteral("e.example"), QStringLiteral("u"));
    dlg.SaveBtnClick();
    QTimer::singleShot(0, &dlg, [&dlg] { QTest::keyClick(&dlg, Qt::Key_Escape); });
    // The fallback closes with the opposite of the expected result, so a dialog that ignores
    // Escape fails the comparison after five seconds. execConnects() uses reject() for the same
    // reason. With dlg as the context object, a timer still pending is dropped together with the
    // dialog.
    QTimer::singleShot(5000, &dlg, &QDialog::accept); // never hang the suite
    QCOMPARE(dlg.exec(), int(QDialog::Rejected));
}

void TestSiteManager::currentProfileInterface()
{
    TSiteManager dlg;
    fill(dlg, QStringLiteral("P"), QStringLiteral("p.example"), QStringLiteral("pu"),
         QStringLiteral("pw"));
    dlg.RemoteDir->setText(QStringLiteral("/r"));
    dlg.LocalDir->setText(QStringLiteral("/l"));
    dlg.SaveBtnClick();
    fill(dlg, QStringLiteral("Q"), QStringLiteral("q.example"), QStringLiteral("qu"));
    dlg.SaveBtnClick();

    // From here on the dialog is used through the interface type alone, which must reach the same
    // profiles. Q was saved last, so showSiteAt(0) really has to switch to P and move the
    // selection in the list with it.
    CurrentSiteProfile &profile = dlg;
    QCOMPARE(profile.siteCount(), 2);
    QCOMPARE(profile.siteHostAt(0), QStringLiteral("p.example"));
    // A row outside the list gives an empty host instead of failing.
    QCOMPARE(profile.siteHostAt(5), QString());
    profile.showSiteAt(0);
    QCOMPARE(profile.siteHost(), QStringLiteral("p.example"));
    QCOMPARE(profile.siteUser(), QStringLiteral("pu"));
    QCOMPARE(profile.sitePassword(), QStringLiteral("pw"));
    QCOMPARE(profile.siteRemoteDir(), QStringLiteral("/r"));
    // Saved as "/l", the directory has gained its trailing separator here too.
    QCOMPARE(profile.siteLocalDir(), QStringLiteral("/l/"));
    QVERIFY(!profile.siteLocalBackup());
    QCOMPARE(dlg.SiteListBox->currentRow(), 0);
}

void TestSiteManager::tabOrder()
{
    TSiteManager dlg;
    dlg.show();
    dlg.activateWindow();
    // focusWidget() returns null while no window of the program is active, so the wait is needed
    // before any key is sent.
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    dlg.SiteListBox->setFocus();
    QStringList order;
    // Each round notes the focused widget and then leaves it with Tab. The count of 14 equals the
    // length of the expected list, so both have to change when a field is added.
    for (int n = 0; n < 14; ++n) {
        QWidget *focus = QApplication::focusWidget();
        QVERIFY(focus);
        order << focus->objectName();
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    const QStringList expected{"SiteListBox",   "Name",        "Host",           "cbProtocol",
                               "Port",          "Encryption",  "DataConnection", "User",
                               "Password",      "savePW",      "Anonymous",      "RemoteDir",
                               "DirectoryText", "BrowseButton"};
    QCOMPARE(order, expected);
    // Each child widget that Tab can reach needs an accessible name, including those inside
    // compound fields. The test is for the TabFocus bit, so widgets with strong or wheel focus are
    // covered as well. A failure reports the object name.
    for (QWidget *widget : dlg.findChildren<QWidget *>()) {
        if (widget->focusPolicy() & Qt::TabFocus)
            QVERIFY2(!widget->accessibleName().isEmpty(), qPrintable(widget->objectName()));
    }
}

// The two connection fields: labelled, empty and "default" for a new
// profile and for one stored before they existed, and what the rest of the
// program reads of them.
void TestSiteManager::portAndDataConnection()
{
    {
        // Writes a profile with neither Port nor DataConnection, the form stored before these
        // fields existed.
        const auto old = OpenSettingsFile();
        old->setValue(QStringLiteral("Sites/Old/Name"), QStringLiteral("Old"));
        old->setValue(QStringLiteral("Sites/Old/Host"), QStringLiteral("ftp.old.example"));
        old->setValue(QStringLiteral("Sites/Old/User"), QStringLiteral("me"));
    }
    TSiteManager dlg;
    dlg.show();
    QCOMPARE(dlg.DataConnection->count(), 3);
    QCOMPARE(dlg.DataConnection->itemText(0), QStringLiteral("default"));
    QCOMPARE(dlg.DataConnection->itemText(1), QStringLiteral("passive"));
    QCOMPARE(dlg.DataConnection->itemText(2), QStringLiteral("active"));
    auto *form = dlg.findChild<QFormLayout *>();
    QVERIFY(form);
    // Returns an empty string when the field has no text label, so a missing label fails the
    // comparison instead of crashing the test.
    auto labelOf = [form](QWidget *field) {
        auto *label = qobject_cast<QLabel *>(form->labelForField(field));
        return label ? label->text() : QString();
    };
    QCOMPARE(labelOf(dlg.Port), QStringLiteral("Port:"));
    QCOMPARE(labelOf(dlg.DataConnection), QStringLiteral("Data connection:"));
    QCOMPARE(dlg.Port->accessibleName(), QStringLiteral("Port"));
    QCOMPARE(dlg.DataConnection->accessibleName(), QStringLiteral("Data connection"));

    clickRow(dlg, rowOf(dlg, QStringLiteral("Old")));
    QCOMPARE(dlg.Port->text(), QString());
    QCOMPARE(dlg.sitePort(), quint16(0));
    QCOMPARE(dlg.siteDataConnection(), SiteDataConnection::Default);

    // The getters follow the fields at once: 990 and Passive are read before anything is saved.
    dlg.Port->setText(QStringLiteral("990"));
    dlg.DataConnection->setCurrentIndex(1);
    QCOMPARE(dlg.sitePort(), quint16(990));
    QCOMPARE(dlg.siteDataConnection(), SiteDataConnection::Passive);
    dlg.SaveBtnClick();
    const auto settings = OpenSettingsFile();
    // Port is stored as plain digits and the data connection as its enum number, 1 for passive.
    QCOMPARE(settings->value(QStringLiteral("Sites/Old/Port")).toString(), QStringLiteral("990"));
    QCOMPARE(settings->value(QStringLiteral("Sites/Old/DataConnection")).toString(),
             QStringLiteral("1"));

    dlg.NewBtnClick();
    QCOMPARE(dlg.Port->text(), QString());
    QCOMPARE(dlg.siteDataConnection(), SiteDataConnection::Default);
}

// FTP or SFTP per profile: an old profile is FTP; SFTP disables what only
// FTP has, names port 22, is stored and read back, and is what the rest of
// the program reads for the profile's host only.
void TestSiteManager::protocolChoice()
{
    {
        // No Protocol key is written, so this profile has to come up as FTP.
        const auto old = OpenSettingsFile();
        old->setValue(QStringLiteral("Sites/Old/Name"), QStringLiteral("Old"));
        old->setValue(QStringLiteral("Sites/Old/Host"), QStringLiteral("files.example"));
        old->setValue(QStringLiteral("Sites/Old/User"), QStringLiteral("me"));
    }
    TSiteManager dlg;
    dlg.show();
    auto *protocol = dlg.findChild<QComboBox *>(QStringLiteral("cbProtocol"));
    QVERIFY(protocol);
    QCOMPARE(protocol->accessibleName(), QStringLiteral("Protocol"));
    QCOMPARE(protocol->count(), 2);
    QCOMPARE(protocol->itemText(0), QStringLiteral("FTP"));
    QCOMPARE(protocol->itemText(1), QStringLiteral("SFTP"));
    auto *form = dlg.findChild<QFormLayout *>();
    auto *label = qobject_cast<QLabel *>(form->labelForField(protocol));
    QVERIFY(label);
    QCOMPARE(label->text(), QStringLiteral("Protocol:"));

    clickRow(dlg, rowOf(dlg, QStringLiteral("Old")));
    QCOMPARE(dlg.siteProtocol(), RemoteProtocol::Ftp);
    QVERIFY(dlg.Encryption->isEnabled());
    QVERIFY(dlg.DataConnection->isEnabled());
    QCOMPARE(dlg.Port->placeholderText(), QStringLiteral("default"));
    // The last argument is the port the caller falls back on. This profile is FTP and names no
    // port, so the 21 comes straight back.
    QCOMPARE(SitePortFor(&dlg, QStringLiteral("files.example"), 21), quint16(21));

    // Changing the index is enough to switch the dialog over; the checks up to SaveBtnClick() read
    // the unsaved choice.
    protocol->setCurrentIndex(1);
    QCOMPARE(dlg.siteProtocol(), RemoteProtocol::Sftp);
    QVERIFY(!dlg.Encryption->isEnabled());
    QVERIFY(!dlg.DataConnection->isEnabled());
    QVERIFY(!dlg.UseListOnly->isEnabled());
    QCOMPARE(dlg.Port->placeholderText(), QStringLiteral("22"));
    QCOMPARE(SiteProtocolFor(&dlg, QStringLiteral("files.example")), RemoteProtocol::Sftp);
    QCOMPARE(SiteProtocolFor(&dlg, QStringLiteral("other.example")), RemoteProtocol::Ftp);
    // With SFTP and an empty port field the result is 22, whatever the caller passed. A host that
    // is not the profile's keeps the caller's 21, and a port typed in, 2222 below, comes before
    // both.
    QCOMPARE(SitePortFor(&dlg, QStringLiteral("files.example"), 21), quint16(22));
    QCOMPARE(SitePortFor(&dlg, QStringLiteral("other.example"), 21), quint16(21));
    dlg.Port->setText(QStringLiteral("2222"));
    QCOMPARE(SitePortFor(&dlg, QStringLiteral("files.example"), 21), quint16(2222));
    dlg.SaveBtnClick();
    QCOMPARE(OpenSettingsFile()->value(QStringLiteral("Sites/Old/Protocol")).toString(),
             QStringLiteral("SFTP"));

    // A new profile starts as FTP; the stored one shows SFTP again.
    dlg.NewBtnClick();
    QCOMPARE(dlg.siteProtocol(), RemoteProtocol::Ftp);
    QVERIFY(dlg.Encryption->isEnabled());
    // The first dialog has just been reset to a new FTP profile, so only the file can give this
    // second one its SFTP.
    TSiteManager again;
    again.show();
    clickRow(again, rowOf(again, QStringLiteral("Old")));
    QCOMPARE(again.siteProtocol(), RemoteProtocol::Sftp);
    QVERIFY(!again.Encryption->isEnabled());
}

// The limits are tried from both sides: 65535 is accepted and 65536 refused. 0 is refused as input
// although sitePort() returns 0 for an empty field; whoever wants the default leaves the field
// empty.
void TestSiteManager::portValidation_data()
{
    QTest::addColumn<QString>("port");
    QTest::addColumn<bool>("saved");
    QTest::newRow("empty") << QString() << true;
    QTest::newRow("21") << QStringLiteral("21") << true;
    QTest::newRow("65535") << QStringLiteral("65535") << true;
    QTest::newRow("0") << QStringLiteral("0") << false;
    QTest::newRow("65536") << QStringLiteral("65536") << false;
    QTest::newRow("word") << QStringLiteral("ftp") << false;
}

void TestSiteManager::portValidation()
{
    QFETCH(QString, port);
    QFETCH(bool, saved);
    TSiteManager dlg;
    // The password is empty on purpose: unlike name, host and user it is not required, so the port
    // alone decides whether the save goes through.
    fill(dlg, QStringLiteral("Web"), QStringLiteral("ftp.example.org"), QStringLiteral("me"),
         QString());
    dlg.Port->setText(port);
    const int before = MessageBox::shownCount();
    if (!saved)
        MessageBox::setNextAnswer(QMessageBox::Ok);
    dlg.SaveBtnClick();
    // An accepted port must raise no box at all and a refused one exactly one, with nothing added
    // to the list.
    QCOMPARE(MessageBox::shownCount(), before + (saved ? 0 : 1));
    QCOMPARE(dlg.SiteListBox->count(), saved ? 1 : 0);
    if (!saved)
        QCOMPARE(MessageBox::lastText(),
                 QStringLiteral("Please enter a port from 1 to 65535, or leave the port empty !"));
}

// The dialog consists of widgets, so the test needs a full QApplication. The .moc file is included
// at the end because the class with Q_OBJECT is defined in this source file and not in a header.
HB_TEST_MAIN(TestSiteManager, QApplication)
#include "tst_sitemanager.moc"
