/*
 * Checks the options dialog together with the binder that links it to the settings file and with
 * the runtime settings both of them fill. LoadSettings carries values from the file into the
 * dialog and the runtime settings, Apply carries the dialog's fields into the runtime settings,
 * and SaveSettings writes the file. Before each test the file is deleted and m_rt is reset, so a
 * case starts as a fresh user unless it writes a file of its own. Answers to message boxes are
 * queued with setNextAnswer, which has to happen before the step that opens the box.
 */
#include "settings/checkgroupbox.h"
#include "settings/runtimesettings.h"
#include "settings/settingsbinder.h"
#include "settings/settingsfile.h"
#include "settings/settingsstore.h"
#include "settings/toptiondlg.h"
#include "testenvironment.h"
#include "ui/messagebox.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

const QString kNotInteger = QStringLiteral("is not a valid integer value");

// Runs the dialog for real; the action works on it while it is shown.
bool runWith(TOptionDlg &dlg, RuntimeSettings &rt, const std::function<void()> &action)
{
    // Stays false if Run comes back without the timer having fired, in which case none of the
    // checks in the action took place.
    bool ran = false;
    // Has to be queued before Run, which blocks until the dialog closes. The timer fires once the
    // dialog's event loop is running, so the action finds it on screen.
    QTimer::singleShot(0, &dlg, [&] {
        ran = dlg.isVisible();
        action();
        // QVERIFY and QCOMPARE leave only the lambda they stand in, so after a failure the
        // action's own closing click is skipped and Run would wait forever.
        if (dlg.isVisible()) // a failed check inside action() must not leave it open
            dlg.reject();
    });
    const bool ok = dlg.Run(rt);
    if (!ran)
        qWarning("the dialog was not shown");
    return ok;
}

// Clicks the group's own area and not its check box, so any change comes from CheckGroupBox
// handling the click. The position is taken from the current size: a group of 200 by 100 is
// clicked at 196, 96. The group's tab must be showing first.
void clickFrame(CheckGroupBox *group)
{
    // Bottom right corner inside the frame, away from every child.
    const QPoint spot(group->width() - 4, group->height() - 4);
    QTest::mouseClick(group, Qt::LeftButton, Qt::NoModifier, spot);
}

} // namespace

class TestOptionDlg : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void controlsAsCreated();
    void freshUserDefaultsAndSave();
    void unreadableStoreKeepsInitialValues();
    void storedValuesReachTheirPlaces();
    void apply_data();
    void apply();
    void emptyExtensionFieldsRefilled();
    void twoBlanksGiveDotEntry();
    void textListBesideBinaryList();
    void tickingProxyKeepsProxyPort();
    void cancelKeepsUnrefilledChanges();
    void opensOnGeneralEveryTime();
    void deleteHistoryThenCancel();
    void deleteHistoryAnsweredCancel();
    void hostHistoryWrittenWhenItChanges_data();
    void hostHistoryWrittenWhenItChanges();
    void frameClicksToggle();
    void passiveModeWithoutProxy();
    void highlighterExtensionsLowerCase();
    void savesIdleInEffectAfterTypo();
    void languageChoiceRoundTrips_data();
    void languageChoiceRoundTrips();

private:
    // Shared by all tests and handed to the dialog or the binder by reference. Only the reset in
    // init() keeps one test's values out of the next.
    RuntimeSettings m_rt;
};

// Qt Test calls this before every test function and before each data row.
void TestOptionDlg::init()
{
    const QString path = SettingsFilePath();
    // unreadableStoreKeepsInitialValues leaves a directory at this path, and QFile::remove does
    // not delete directories.
    if (QFileInfo(path).isDir())
        QDir(path).removeRecursively();
    else
        QFile::remove(path);
    // Later checks rely on these starting values: port 21, time-out 15 seconds, keep-alive 60000
    // ms and an empty list of image extensions.
    m_rt = RuntimeSettings();
}

// Looks at the dialog before any settings are loaded. Some of these values differ from the
// defaults a fresh user gets from the load: idle is 120 here and 60 there, the image field JPG
// here and GIF JPG there.
void TestOptionDlg::controlsAsCreated()
{
    TOptionDlg dlg;
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Harbelune Options"));
    QCOMPARE(dlg.PageControl->count(), 3);
    QCOMPARE(dlg.PageControl->tabText(2), QStringLiteral("Syntax highlighting"));
    // The third page exists and counts as a tab, but it is hidden from the user.
    QVERIFY(!dlg.PageControl->isTabVisible(2));
    QVERIFY(dlg.OKBtn->isDefault());
    QVERIFY(!dlg.TrayBox->isChecked());
    QVERIFY(dlg.BatchDownload->isChecked());
    QVERIFY(dlg.ImageBox->isChecked());
    QVERIFY(dlg.ImageExt->isEnabled());
    QCOMPARE(dlg.ImageExt->text(), QStringLiteral("JPG"));
    QCOMPARE(dlg.Idle->text(), QStringLiteral("120"));
    QCOMPARE(dlg.TimeOut->text(), QStringLiteral("20"));
    QVERIFY(!dlg.UseProxyBox->isChecked());
    QVERIFY(!dlg.Proxy->isEnabled());
    QVERIFY(!dlg.ProxyPort->isEnabled());
    QVERIFY(dlg.PassiveMode->isEnabled());
    QVERIFY(!dlg.PassiveMode->isChecked());
    QVERIFY(dlg.SyntaxBox->isChecked());
    QCOMPARE(dlg.HTML->text(), QStringLiteral("html, htm, xml, xsl"));
    QCOMPARE(dlg.PHP->text(), QStringLiteral("php, php3, php4"));
    QCOMPARE(dlg.TrayBox->toolTip(),
             QStringLiteral("Hide the task bar icon and show a tray icon when Harbelune is "
                            "minimzed."));
    // Every named control that can take the focus needs a name for screen readers. Widgets without
    // an object name, or with one starting with qt_, are Qt's inner parts and are left out.
    for (QWidget *w : dlg.findChildren<QWidget *>()) {
        if (!w->objectName().isEmpty() && w->focusPolicy() != Qt::NoFocus &&
            !w->objectName().startsWith(QLatin1String("qt_")))
            QVERIFY2(!w->accessibleName().isEmpty(), qPrintable(w->objectName()));
    }
}

void TestOptionDlg::freshUserDefaultsAndSave()
{
    TOptionDlg dlg;
    QComboBox hosts;
    hosts.setEditable(true);
    SettingsBinder binder(&dlg, &m_rt, &hosts);
    // A missing file is no failure: the load succeeds and supplies the defaults.
    QVERIFY(binder.LoadSettings());
    QCOMPARE(m_rt.FtpPort, quint16(21));
    QCOMPARE(m_rt.TimeoutSeconds, 20);
    QCOMPARE(dlg.TimeOut->text(), QStringLiteral("20"));
    QCOMPARE(dlg.Idle->text(), QStringLiteral("60"));
    // The keep-alive interval is half the idle time in milliseconds: 60 s gives 60000 / 2 = 30000.
    QCOMPARE(m_rt.KeepAliveIntervalMs, 30000);
    QCOMPARE(dlg.ImageExt->text(), QStringLiteral("GIF JPG"));
    // The field keeps its capitals, while the runtime list holds each piece in lower case with a
    // leading dot.
    QCOMPARE(m_rt.ImageExtensions, (QStringList{".gif", ".jpg"}));
    QCOMPARE(dlg.ExclMemo->toPlainText(), SettingsStore::DefaultBinaryFiles());
    QCOMPARE(m_rt.BinaryExtensions.size(), 17);
    QCOMPARE(m_rt.BinaryExtensions.first(), QStringLiteral(".exe"));
    QCOMPARE(m_rt.TextExtensions.size(), 26);
    QVERIFY(dlg.BatchDownload->isChecked());
    QVERIFY(dlg.ImageBox->isChecked());
    QVERIFY(!dlg.TrayBox->isChecked());
    QVERIFY(!dlg.SiteManagerAutostart->isChecked());
    QVERIFY(dlg.WatchServerFiles->isChecked());
    QCOMPARE(hosts.count(), 0);

    QVERIFY(binder.SaveSettings(300));
    QSettings s(SettingsFilePath(), QSettings::IniFormat);
    // A save writes all these keys even when the user changed nothing.
    for (const char *key : {"TrayIcon", "FTPPort", "UseProxy", "Proxy", "ProxyPort", "PassiveMode",
                            "TimeOut", "FTPIdle", "FileListWidth", "ImageFiles", "BinaryFiles",
                            "TextFiles", "ImageLinks", "Misc/BatchDownload", "Misc/TemplateHotKey",
                            "Misc/SiteManagerAutostart", "Misc/WatchServerFiles"})
        QVERIFY2(s.contains(key), key);
    // With no hosts in the box the save creates no History group at all.
    QVERIFY(!s.childGroups().contains("History"));
    QCOMPARE(s.value("FileListWidth").toInt(), 300);
    QCOMPARE(s.value("FTPIdle").toInt(), 60);
    // Switches are stored as 1 and not as the word true.
    QCOMPARE(s.value("Misc/BatchDownload").toString(), QStringLiteral("1"));
}

void TestOptionDlg::unreadableStoreKeepsInitialValues()
{
    // A directory in the file's place makes the store unreadable, which is a different case from a
    // file that does not exist.
    QVERIFY(QDir().mkpath(SettingsFilePath()));
    TOptionDlg dlg;
    SettingsBinder binder(&dlg, &m_rt, nullptr);
    QVERIFY(!binder.LoadSettings());
    // After a failed load the time-out keeps its starting value of 15 and does not become the
    // stored default of 20. Idle likewise stays at 120, hence 60000 ms.
    QCOMPARE(m_rt.TimeoutSeconds, 15);
    QCOMPARE(dlg.Idle->text(), QStringLiteral("120"));
    QCOMPARE(m_rt.KeepAliveIntervalMs, 60000);
    QCOMPARE(dlg.ImageExt->text(), QStringLiteral("JPG"));
    // m_rt starts with an empty list, so this entry shows that the extension lists are built from
    // the dialog's fields even when the load fails.
    QCOMPARE(m_rt.ImageExtensions, QStringList{".jpg"});
    QCOMPARE(dlg.ExclMemo->toPlainText(), SettingsStore::DefaultBinaryFiles());
    QCOMPARE(m_rt.FtpPort, quint16(21));
    QVERIFY(!m_rt.UseProxy);
    QVERIFY(!dlg.PassiveMode->isChecked());
}

void TestOptionDlg::storedValuesReachTheirPlaces()
{
    {
        QFile file(SettingsFilePath());
        QDir().mkpath(QFileInfo(file).absolutePath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Mixes good values with ones the load has to repair: port 0, a binary list of three
        // blanks (quoted so that they survive in the ini file) and an empty host between two real
        // ones.
        file.write("[General]\nTrayIcon=1\nFTPPort=0\nUseProxy=1\nProxy=gate\nProxyPort=3128\n"
                   "PassiveMode=1\nTimeOut=33\nFTPIdle=120\nImageLinks=0\nImageFiles=PNG\n"
                   "BinaryFiles=\"   \"\n[Misc]\nBatchDownload=0\nTemplateHotKey=Ctrl+K\n"
                   "SiteManagerAutostart=1\n[History]\nHostList=3\nHost1=zeta\nHost2=\n"
                   "Host3=alpha\n");
    }
    TOptionDlg dlg;
    QComboBox hosts;
    hosts.setEditable(true);
    QKeySequence hotKey(QStringLiteral("Ctrl+J"));
    SettingsBinder::Hooks hooks;
    // The binder does not own the hot key. It reads and sets it through these two hooks, here
    // backed by a local variable that starts at Ctrl+J, so a later Ctrl+K must come from the file.
    hooks.templateHotKey = [&] { return hotKey; };
    hooks.setTemplateHotKey = [&](const QKeySequence &key) { hotKey = key; };
    SettingsBinder binder(&dlg, &m_rt, &hosts, hooks);
    QVERIFY(binder.LoadSettings());
    QVERIFY(dlg.TrayBox->isChecked());
    // The stored 0 is no usable port and is replaced by 21.
    QCOMPARE(m_rt.FtpPort, quint16(21));
    QVERIFY(m_rt.UseProxy);
    QCOMPARE(m_rt.ProxyHost, QStringLiteral("gate"));
    QCOMPARE(m_rt.ProxyPort, quint16(3128));
    QVERIFY(dlg.PassiveMode->isChecked());
    QCOMPARE(m_rt.TimeoutSeconds, 33);
    QCOMPARE(m_rt.KeepAliveIntervalMs, 60000);
    QVERIFY(!dlg.ImageBox->isChecked());
    QVERIFY(!dlg.ImageExt->isEnabled());
    // The list follows the field even though the image box is off and the field is disabled.
    QCOMPARE(m_rt.ImageExtensions, QStringList{".png"});
    QCOMPARE(dlg.ExclMemo->toPlainText(), SettingsStore::DefaultBinaryFiles());
    QVERIFY(!dlg.BatchDownload->isChecked());
    QCOMPARE(hotKey, QKeySequence(Qt::CTRL | Qt::Key_K));
    QVERIFY(dlg.SiteManagerAutostart->isChecked());
    // HostList announces three hosts, but the empty Host2 is skipped. The rest appear sorted, so
    // alpha comes first although zeta was stored as Host1.
    QCOMPARE(hosts.count(), 2);
    QCOMPARE(hosts.itemText(0), QStringLiteral("alpha"));
    // Giving the box to the binder is enough: the binder passes it on to the dialog.
    QCOMPARE(dlg.hostHistoryBox(), &hosts);

    // A cleared hot key must overwrite the stored Ctrl+K with an empty value, or the old key would
    // return at the next start.
    hotKey = QKeySequence();
    QVERIFY(binder.SaveSettings(200));
    QSettings s(SettingsFilePath(), QSettings::IniFormat);
    QCOMPARE(s.value("Misc/TemplateHotKey").toString(), QString());
    // Hosts are numbered anew in the order of the box, which closes the gap: zeta moves from Host1
    // to Host2.
    QCOMPARE(s.value("History/Host2").toString(), QStringLiteral("zeta"));
}

// Apply takes the fields in a fixed order and stops at the first bad one. The steps checked are 4
// for the proxy port, 5 the port, 6 the time-out, 7 the idle time and 9 the image extensions; the
// proxy switch and host come before them.
void TestOptionDlg::apply_data()
{
    QTest::addColumn<QString>("proxyPort");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("timeOut");
    QTest::addColumn<QString>("idle");
    QTest::addColumn<int>("lastStep"); // last step applied: 3 none ... 9 all

    QTest::newRow("all valid") << "3128"
                               << "2121"
                               << "30"
                               << "100" << 9;
    QTest::newRow("invalid proxy port") << "x"
                                        << "2121"
                                        << "30"
                                        << "100" << 3;
    QTest::newRow("invalid port") << "3128"
                                  << "abc"
                                  << "30"
                                  << "100" << 4;
    // Parses as an integer but exceeds 65535, the largest port number, so it has to be refused and
    // not cut down to 16 bits.
    QTest::newRow("port beyond 16 bits") << "3128"
                                         << "70000"
                                         << "30"
                                         << "100" << 4;
    QTest::newRow("invalid time-out") << "3128"
                                      << "2121"
                                      << "2.5"
                                      << "100" << 5;
    QTest::newRow("time-out of 0 seconds") << "3128"
                                           << "2121"
                                           << "0"
                                           << "100" << 5;
    // 3000000 s are 3000000000 ms, more than the 2147483647 an int can hold.
    QTest::newRow("time-out beyond a timer") << "3128"
                                             << "2121"
                                             << "3000000"
                                             << "100" << 5;
    QTest::newRow("invalid idle") << "3128"
                                  << "2121"
                                  << "30"
                                  << "" << 6;
}

void TestOptionDlg::apply()
{
    QFETCH(QString, proxyPort);
    QFETCH(QString, port);
    QFETCH(QString, timeOut);
    QFETCH(QString, idle);
    QFETCH(int, lastStep);

    TOptionDlg dlg;
    dlg.UseProxyBox->setChecked(true);
    dlg.Proxy->setText("gate.example");
    dlg.ProxyPort->setText(proxyPort);
    dlg.Port->setText(port);
    dlg.TimeOut->setText(timeOut);
    dlg.Idle->setText(idle);
    dlg.ImageExt->setText("PNG");
    // Queued only where a box is expected. An answer nobody takes would stay in the queue for a
    // later test, which the check for pending answers rules out.
    if (lastStep != 9)
        MessageBox::setNextAnswer(QMessageBox::Ok);
    // The counter runs on across tests, so only the difference to this value counts.
    const int boxes = MessageBox::shownCount();
    QCOMPARE(dlg.Apply(m_rt), lastStep == 9);
    QCOMPARE(MessageBox::shownCount(), boxes + (lastStep == 9 ? 0 : 1));
    QCOMPARE(MessageBox::pendingAnswers(), 0);
    if (lastStep != 9)
        QVERIFY2(MessageBox::lastText().contains(QStringLiteral("is not a valid")),
                 qPrintable(MessageBox::lastText()));

    // What was applied before the bad field stays applied; nothing is rolled back. With the port
    // abc the last step is 4: the proxy port becomes 3128, while the port stays 21 and the
    // time-out 15.
    QVERIFY(m_rt.UseProxy);
    QCOMPARE(m_rt.ProxyHost, QStringLiteral("gate.example"));
    QCOMPARE(m_rt.ProxyPort, quint16(lastStep >= 4 ? 3128 : 0));
    QCOMPARE(m_rt.FtpPort, quint16(lastStep >= 5 ? 2121 : 21));
    QCOMPARE(m_rt.TimeoutSeconds, lastStep >= 6 ? 30 : 15);
    QCOMPARE(m_rt.KeepAliveIntervalMs, lastStep >= 7 ? 50000 : 60000);
    QCOMPARE(m_rt.ImageExtensions, lastStep >= 9 ? QStringList{".png"} : QStringList());
}

// Empty image and binary fields count as a request for the defaults. Apply puts the default text
// back into the fields as well as the matching lists into the runtime settings.
void TestOptionDlg::emptyExtensionFieldsRefilled()
{
    TOptionDlg dlg;
    dlg.ImageExt->clear();
    dlg.ExclMemo->clear();
    QVERIFY(dlg.Apply(m_rt));
    QCOMPARE(dlg.ImageExt->text(), QStringLiteral("GIF JPG"));
    QCOMPARE(dlg.ExclMemo->toPlainText(), SettingsStore::DefaultBinaryFiles());
    QCOMPARE(m_rt.ImageExtensions, (QStringList{".gif", ".jpg"}));
    QVERIFY(m_rt.BinaryExtensions.contains(".pdf"));
}

// These two fields are split at every single blank. Two blanks in a row enclose an empty piece,
// which also gets its dot and becomes an entry of just a dot.
void TestOptionDlg::twoBlanksGiveDotEntry()
{
    TOptionDlg dlg;
    dlg.ImageExt->setText("gif  jpg");
    dlg.ExclMemo->setPlainText("EXE\nZIP RAR");
    QVERIFY(dlg.Apply(m_rt));
    QCOMPARE(m_rt.ImageExtensions, (QStringList{".gif", ".", ".jpg"}));
    // A line break stays inside its piece.
    QCOMPARE(m_rt.BinaryExtensions, (QStringList{".exe\nzip", ".rar"}));
}

void TestOptionDlg::textListBesideBinaryList()
{
    TOptionDlg dlg;
    QCOMPARE(dlg.TextMemo->toPlainText(), SettingsStore::DefaultTextFiles());
    QCOMPARE(dlg.TextMemo->accessibleName(), QStringLiteral("Text files"));
    // The shared grandparent shows that both lists sit side by side in the same part of the
    // dialog.
    QCOMPARE(dlg.TextMemo->parentWidget()->parentWidget(),
             dlg.ExclMemo->parentWidget()->parentWidget());
    // The next stop of the Tab key after the binary list, the memo's own
    // viewport and scroll bars aside.
    QWidget *next = dlg.ExclMemo->nextInFocusChain();
    // The focus chain is a ring, so the walk ends at the binary list again if nothing else takes
    // the Tab key, and the comparison below then fails instead of looping.
    while (next != dlg.ExclMemo &&
           (next->parentWidget() == dlg.ExclMemo || !(next->focusPolicy() & Qt::TabFocus)))
        next = next->nextInFocusChain();
    QCOMPARE(next, dlg.TextMemo);
    QVERIFY(dlg.Apply(m_rt));
    QVERIFY(m_rt.TextExtensions.contains(".html"));
    QVERIFY(m_rt.TextExtensions.contains(".htaccess"));
    QVERIFY(!m_rt.TextExtensions.contains(".woff2"));

    // An emptied list stays empty: every Auto transfer then goes binary.
    dlg.TextMemo->clear();
    // Unlike the image and binary fields, this one is not refilled with its defaults.
    QVERIFY(dlg.Apply(m_rt));
    QVERIFY(dlg.TextMemo->toPlainText().isEmpty());
    QVERIFY(m_rt.TextExtensions.isEmpty());

    // Has a line break and a double blank on purpose. The text list is split at any run of white
    // space, so this yields three clean entries, while the text itself is stored and shown again
    // exactly as typed.
    dlg.TextMemo->setPlainText(QStringLiteral("txt\nPHP  inc"));
    SettingsBinder binder(&dlg, &m_rt, nullptr);
    QVERIFY(binder.SaveSettings(0));
    // A second dialog with its own runtime settings can have these values only from the file.
    TOptionDlg fresh;
    RuntimeSettings rt;
    SettingsBinder loader(&fresh, &rt, nullptr);
    QVERIFY(loader.LoadSettings());
    QCOMPARE(fresh.TextMemo->toPlainText(), QStringLiteral("txt\nPHP  inc"));
    QCOMPARE(rt.TextExtensions, (QStringList{".txt", ".php", ".inc"}));
}

// The proxy is off but its host and port are known. Run must show them in the disabled fields, and
// ticking the box must not reset the port.
void TestOptionDlg::tickingProxyKeepsProxyPort()
{
    TOptionDlg dlg;
    m_rt.ProxyHost = "gate.example";
    m_rt.ProxyPort = 8080;
    m_rt.TimeoutSeconds = 20;
    const bool ok = runWith(dlg, m_rt, [&] {
        QCOMPARE(dlg.TimeOut->text(), QStringLiteral("20"));
        QCOMPARE(dlg.ProxyPort->text(), QStringLiteral("8080"));
        QVERIFY(!dlg.Proxy->isEnabled());
        dlg.UseProxyBox->click();
        QVERIFY(dlg.Proxy->isEnabled());
        QVERIFY(dlg.PassiveMode->isEnabled());
        dlg.OKBtn->click();
    });
    QVERIFY(ok);
    QVERIFY(m_rt.UseProxy);
    QCOMPARE(m_rt.ProxyPort, quint16(8080));
    QCOMPARE(m_rt.ProxyHost, QStringLiteral("gate.example"));
    QCOMPARE(m_rt.TimeoutSeconds, 20);
    QCOMPARE(m_rt.KeepAliveIntervalMs, 60000); // idle 120
}

// After Escape the runtime settings are untouched and the ticked box is back to its old state, yet
// the idle field keeps the typed 30. The typed port is replaced only when the dialog is run again.
void TestOptionDlg::cancelKeepsUnrefilledChanges()
{
    TOptionDlg dlg;
    const bool ok = runWith(dlg, m_rt, [&] {
        dlg.BatchDownload->click();
        dlg.Port->setText("2121");
        dlg.Idle->setText("30");
        QTest::keyClick(&dlg, Qt::Key_Escape);
    });
    QVERIFY(!ok);
    QVERIFY(!dlg.BatchDownload->isChecked());
    QCOMPARE(m_rt.FtpPort, quint16(21));
    QCOMPARE(m_rt.KeepAliveIntervalMs, 60000);
    QCOMPARE(dlg.Idle->text(), QStringLiteral("30"));

    // Makes the next Run end as cancelled without anyone acting on the dialog, so only its
    // refilling of the fields remains to be seen.
    TOptionDlg::setNextExecResult(false);
    QVERIFY(!dlg.Run(m_rt));
    QCOMPARE(dlg.Port->text(), QStringLiteral("21")); // refilled from the main window
}

// The first round leaves the dialog on the FTP page, so the second shows whether opening it goes
// back to the first page. The page is noted while the dialog is up and compared afterwards, where
// a failure ends the test itself.
void TestOptionDlg::opensOnGeneralEveryTime()
{
    TOptionDlg dlg;
    for (int round = 0; round < 2; ++round) {
        QWidget *shown = nullptr;
        runWith(dlg, m_rt, [&] {
            shown = dlg.PageControl->currentWidget();
            QVERIFY(!dlg.PageControl->isTabVisible(dlg.PageControl->indexOf(dlg.tabSyntax)));
            dlg.PageControl->setCurrentWidget(dlg.tabFTP);
            dlg.CancelBtn->click();
        });
        QCOMPARE(shown, dlg.tabGeneral);
    }
}

// Deleting the history acts at once and is not part of what Cancel takes back. Only the list is
// emptied; a host name being typed stays in the edit field.
void TestOptionDlg::deleteHistoryThenCancel()
{
    TOptionDlg dlg;
    QComboBox hosts;
    hosts.setEditable(true);
    hosts.addItems({"a.example", "b.example"});
    hosts.setEditText("typed.example");
    // There is no binder in this test, so the box has to be handed to the dialog directly.
    dlg.setHostHistoryBox(&hosts);
    runWith(dlg, m_rt, [&] {
        MessageBox::setNextAnswer(QMessageBox::Ok);
        dlg.PageControl->setCurrentWidget(dlg.tabFTP);
        dlg.DeleteFTPHistory->click();
        QCOMPARE(hosts.count(), 0);
        dlg.CancelBtn->click();
    });
    QCOMPARE(MessageBox::lastText(),
             QStringLiteral("Are you sure you want to delete the FTP server history ?"));
    QCOMPARE(hosts.count(), 0);
    QCOMPARE(hosts.currentText(), QStringLiteral("typed.example"));
}

void TestOptionDlg::deleteHistoryAnsweredCancel()
{
    TOptionDlg dlg;
    QComboBox hosts;
    hosts.addItems({"a.example"});
    dlg.setHostHistoryBox(&hosts);
    MessageBox::setNextAnswer(QMessageBox::Cancel);
    // Calls the handler without showing the dialog. The queued answer refuses the question, so the
    // list must stay as it was.
    dlg.DeleteFTPHistoryClick();
    QCOMPARE(hosts.count(), 1);
}

// A crash must not lose a new host: the list reaches the file as soon as it
// changes, without the close-time save, and never before the stored list was read.
void TestOptionDlg::hostHistoryWrittenWhenItChanges_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QStringList>("stored");
    // The first change after the load writes the whole box, sorted. That includes the early host,
    // which joined the stored ones during the load.
    QTest::newRow("a host added after a login")
        << "add" << QStringList{"a.example", "b.example", "early.example", "new.example"};
    QTest::newRow("history deleted in the options") << "delete" << QStringList();
}

void TestOptionDlg::hostHistoryWrittenWhenItChanges()
{
    QFETCH(QString, change);
    QFETCH(QStringList, stored);
    {
        const auto settings = OpenSettingsFile();
        // The inner scope releases the settings object before the binder opens the same file.
        QVERIFY(SettingsStore::SaveHosts(*settings, {"a.example", "b.example"}));
    }
    TOptionDlg dlg;
    QComboBox hosts;
    hosts.setEditable(true);
    hosts.addItem("early.example"); // before the load: never written over the stored list
    // Held by pointer so that the test can end it before the box it watches.
    auto binder = std::make_unique<SettingsBinder>(&dlg, &m_rt, &hosts);
    {
        const auto settings = OpenSettingsFile();
        SettingsValues values;
        // Creating the binder on a box that already holds a host must leave the stored list alone.
        QVERIFY(SettingsStore().load(*settings, values));
        QCOMPARE(values.Hosts, (QStringList{"a.example", "b.example"}));
    }
    QVERIFY(binder->LoadSettings());
    QCOMPARE(hosts.count(), 3); // the stored hosts join the early one
    if (change == QLatin1String("add")) {
        // Adding the item is all that happens; SaveSettings is never called in this test.
        hosts.addItem("new.example");
    } else {
        MessageBox::setNextAnswer(QMessageBox::Ok);
        dlg.DeleteFTPHistoryClick();
    }
    const auto settings = OpenSettingsFile();
    SettingsValues values;
    QVERIFY(SettingsStore().load(*settings, values));
    QCOMPARE(values.Hosts, stored);
    // Ending the binder before its box writes nothing more.
    binder.reset();
    // The binder is gone, so emptying the box must not reach the file. If anything still listened,
    // the row with the added host would now read back an empty list.
    hosts.clear();
    const auto again = OpenSettingsFile();
    SettingsValues after;
    QVERIFY(SettingsStore().load(*again, after));
    QCOMPARE(after.Hosts, stored);
}

// Needs a shown window, because the clicks and the position checks depend on sizes that the layout
// settles only then.
void TestOptionDlg::frameClicksToggle()
{
    TOptionDlg dlg;
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    dlg.PageControl->setCurrentWidget(dlg.tabFTP);
    clickFrame(dlg.ProxyGroupBox);
    QVERIFY(dlg.UseProxyBox->isChecked());
    QVERIFY(dlg.Proxy->isEnabled());
    QVERIFY(dlg.ProxyPort->isEnabled());
    QVERIFY(dlg.PassiveMode->isEnabled());
    // The box sits on the frame, inside the group's top edge.
    QVERIFY(dlg.UseProxyBox->isVisible());
    // geometry() is relative to the parent widget, so a negative top would mean that the group's
    // upper edge cuts the box off.
    QVERIFY(dlg.UseProxyBox->geometry().top() >= 0);
    QVERIFY(dlg.UseProxyBox->geometry().bottom() < dlg.Proxy->geometry().top());

    dlg.PageControl->setCurrentWidget(dlg.tabGeneral);
    clickFrame(dlg.ImageLinkBox);
    // The image box starts ticked, so here the frame click switches it off and the field with it.
    // Clicking the box itself then turns both on again.
    QVERIFY(!dlg.ImageBox->isChecked());
    QVERIFY(!dlg.ImageExt->isEnabled());
    dlg.ImageBox->click();
    QVERIFY(dlg.ImageExt->isEnabled());
}

// The passive box is no proxy option: it can be ticked with the proxy box
// in either state, and OK keeps it.
void TestOptionDlg::passiveModeWithoutProxy()
{
    TOptionDlg dlg;
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    dlg.PageControl->setCurrentWidget(dlg.tabFTP);
    // A control inside the group could be disabled along with it, so the passive box has to live
    // outside.
    QVERIFY(!dlg.ProxyGroupBox->isAncestorOf(dlg.PassiveMode));
    QVERIFY(!dlg.UseProxyBox->isChecked());
    QVERIFY(dlg.PassiveMode->isEnabled());
    // Aims at the tick mark near the left edge. A check box can be wider than its label, and a
    // click in the empty part beyond the text does nothing.
    QTest::mouseClick(dlg.PassiveMode, Qt::LeftButton, {},
                      QPoint(8, dlg.PassiveMode->height() / 2));
    QVERIFY(dlg.PassiveMode->isChecked());
    // Goes through both states of the proxy box to show that neither switching on nor switching
    // off touches the passive box.
    dlg.UseProxyBox->setChecked(true);
    dlg.UseProxyBox->setChecked(false);
    QVERIFY(dlg.PassiveMode->isEnabled());
    QVERIFY(dlg.PassiveMode->isChecked());
    QCOMPARE(dlg.PassiveMode->accessibleName(), QStringLiteral("passive mode"));
}

void TestOptionDlg::highlighterExtensionsLowerCase()
{
    TOptionDlg dlg;
    dlg.HTML->clear();
    // Typed key by key, since the change to lower case has to happen during input, without Apply.
    QTest::keyClicks(dlg.HTML, "HTML, Htm");
    QCOMPARE(dlg.HTML->text(), QStringLiteral("html, htm"));
}

void TestOptionDlg::savesIdleInEffectAfterTypo()
{
    TOptionDlg dlg;
    SettingsBinder binder(&dlg, &m_rt, nullptr);
    QVERIFY(binder.LoadSettings());
    dlg.Idle->setText("9o"); // typed, then the dialog was cancelled
    QVERIFY(binder.SaveSettings(100));
    QSettings s(SettingsFilePath(), QSettings::IniFormat);
    // The field holds no valid number, so the save writes the 60 that the load put into effect and
    // not the text or a 0.
    QCOMPARE(s.value("FTPIdle").toInt(), 60);
}

void TestOptionDlg::languageChoiceRoundTrips_data()
{
    // The first column is the raw line for the ini file, the second the text the box must show
    // after the load, the third the item data of the entry to pick and the last the value expected
    // in the file.
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("choose");
    QTest::addColumn<QString>("saved");
    QTest::newRow("none: system default") << QByteArray() << "system default"
                                          << "de"
                                          << "de";
    QTest::newRow("German") << QByteArray("Language=de\n") << "Deutsch"
                            << "en"
                            << "en";
    QTest::newRow("English") << QByteArray("Language=en\n") << "English"
                             << ""
                             << "";
    // A language the box does not offer is shown as the system default and adds no entry of its
    // own: the count stays at three.
    QTest::newRow("unknown: system default") << QByteArray("Language=fr\n") << "system default"
                                             << "de"
                                             << "de";
}

void TestOptionDlg::languageChoiceRoundTrips()
{
    QFETCH(QByteArray, stored);
    QFETCH(QString, shown);
    QFETCH(QString, choose);
    QFETCH(QString, saved);
    {
        QFile file(SettingsFilePath());
        QDir().mkpath(QFileInfo(file).absolutePath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The row without a stored language still writes the group header, so it tests a missing
        // key and not a missing file.
        file.write("[Misc]\n" + stored);
    }
    TOptionDlg dlg;
    SettingsBinder binder(&dlg, &m_rt, nullptr);
    QVERIFY(binder.LoadSettings());
    QComboBox *box = dlg.findChild<QComboBox *>(QStringLiteral("LanguageBox"));
    QVERIFY(box);
    QCOMPARE(box, dlg.LanguageBox);
    QCOMPARE(box->accessibleName(), QStringLiteral("Language"));
    QCOMPARE(box->currentText(), shown);
    QCOMPARE(box->count(), 3);
    // The entry is picked by its data and not by its text, as the data is what ends up in the
    // file: de is saved, not Deutsch.
    box->setCurrentIndex(box->findData(choose));
    QVERIFY(binder.SaveSettings(200));
    QSettings s(SettingsFilePath(), QSettings::IniFormat);
    QCOMPARE(s.value("Misc/Language").toString(), saved);
}

// Passes QApplication as the application class, because these tests create widgets.
HB_TEST_MAIN(TestOptionDlg, QApplication)
#include "tst_optiondlg.moc"
