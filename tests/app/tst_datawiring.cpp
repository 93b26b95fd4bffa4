// The main window against a server that refuses active mode, with the
// options as a fresh configuration has them: the files are listed. Against
// one that allows no data connection at all, the log says why in red and
// the status bar says it too.
#include "app/mainform.h"
#include "app/statusbar.h"
#include "ftp/ftpsession.h"
#include "ftp/serverlog.h"
#include "remote/remotedirectory.h"
#include "remote/remotelistmodel.h"
#include "settings/runtimesettings.h"
#include "settings/settingsfile.h"
#include "testenvironment.h"
#include "vsftpdfixture.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <QTextBlock>

class TestDataWiring : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init() { QFile::remove(SettingsFilePath()); }
    void freshConfiguration_data();
    void freshConfiguration();

private:
    // Colour of the first log line that starts with `start`; invalid when none.
    static QColor lineColour(const TServerLog *log, const QString &start);
};

QColor TestDataWiring::lineColour(const TServerLog *log, const QString &start)
{
    for (QTextBlock block = log->document()->begin(); block.isValid(); block = block.next()) {
        if (block.text().startsWith(start))
            return block.begin().fragment().charFormat().foreground().color();
    }
    return QColor();
}

void TestDataWiring::freshConfiguration_data()
{
    QTest::addColumn<bool>("passiveAllowed");
    QTest::newRow("server refuses active mode") << true;
    QTest::newRow("server allows no data connection") << false;
}

void TestDataWiring::freshConfiguration()
{
    QFETCH(bool, passiveAllowed);
    QString why;
    if (!VsftpdFixture::available(&why))
        QSKIP(qPrintable(why));
    VsftpdFixture server;
    server.setPortEnable(false);
    if (!passiveAllowed)
        server.addConfigLine(QStringLiteral("pasv_enable=NO"));
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    QVERIFY(server.writeFile(QStringLiteral("index.html"), "<p>live</p>\n"));

    TMainForm form({});
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.runtime().FtpPort = server.port();
    form.Session->requireEncryption(server.host(), FtpEncryption::None);
    form.Session->dxHost->setEditText(server.host());
    form.Session->dxUser->setText(server.user());
    form.Session->setPassword(server.password());
    form.Session->mConnectClick();
    QTRY_VERIFY_WITH_TIMEOUT(
        form.state().connected() && form.state().busyState() == BusyState::NotBusy, 8000);

    const QString failure = QStringLiteral("The directory listing could not be read");
    const QString log = form.log->toPlainText();
    if (passiveAllowed) {
        QTRY_VERIFY_WITH_TIMEOUT(form.Remote->model()->findRawName("index.html") >= 0, 5000);
        QCOMPARE(log.count(QStringLiteral("Active mode failed (")), 1);
        QVERIFY(!log.contains(failure));
        QVERIFY(!form.StatusBar->panelText(2).contains(failure));
        return;
    }
    QTRY_VERIFY_WITH_TIMEOUT(form.log->toPlainText().contains(failure), 5000);
    QCOMPARE(lineColour(form.log, QStringLiteral("599 ") + failure), QColor(255, 0, 0));
    QVERIFY2(form.StatusBar->panelText(2).startsWith(failure + QStringLiteral(": 5")),
             qPrintable(form.StatusBar->panelText(2)));
    QVERIFY(form.Remote->model()->findRawName("index.html") < 0);
}

HB_TEST_MAIN(TestDataWiring, QApplication)
#include "tst_datawiring.moc"
