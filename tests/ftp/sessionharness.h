#pragma once

#include "app/statusbar.h"
#include "ftp/connectpanel.h"
#include "ftp/ftpclient.h"
#include "ftp/ftpremotesession.h"
#include "ftp/ftpsession.h"
#include "ftp/serverlog.h"
#include "session/sessionstate.h"
#include "settings/runtimesettings.h"
#include "settings/settingsfile.h"
#include "settings/settingsstore.h"
#include "sites/currentsiteprofile.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTextBlock>
#include <QVBoxLayout>
#include <QWidget>
#include <memory>

// Site profiles held in memory, standing in for the Site Manager's list.
class TestSites : public CurrentSiteProfile
{
public:
    struct Site
    {
        QString host, user, password, remoteDir, localDir;
        FtpEncryption encryption = DefaultFtpEncryption;
        bool listOnly = false;
        bool tempUpload = true;
        quint16 port = 0;
        SiteDataConnection dataConnection = SiteDataConnection::Default;
    };
    QList<Site> sites;
    // -1 means that no site is chosen. showSiteAt moves it, and the getters for the current site
    // follow through at.
    int current = -1;

    QString siteHost() const override { return at().host; }
    QString siteUser() const override { return at().user; }
    QString sitePassword() const override { return at().password; }
    QString siteRemoteDir() const override { return at().remoteDir; }
    QString siteLocalDir() const override { return at().localDir; }
    bool siteLocalBackup() const override { return false; }
    FtpEncryption siteEncryption() const override { return at().encryption; }
    bool siteListOnly() const override { return at().listOnly; }
    bool siteTempUpload() const override { return at().tempUpload; }
    quint16 sitePort() const override { return at().port; }
    SiteDataConnection siteDataConnection() const override { return at().dataConnection; }
    int siteCount() const override { return int(sites.size()); }
    QString siteHostAt(int row) const override { return sites.at(row).host; }
    void showSiteAt(int row) override { current = row; }

private:
    // An index outside the list gives a default site with empty texts, so the getters also work
    // before a site is chosen. The result is a copy because that default site is a temporary.
    Site at() const { return current >= 0 && current < sites.size() ? sites.at(current) : Site(); }
};

// The test servers on 127.0.0.1, ::1 and localhost at port may be told a password in
// the clear, as if "Always allow for this server" had been ticked, so that
// tests of other things are not asked first.
inline void AllowPlainLoginTo(quint16 port)
{
    const auto settings = OpenSettingsFile();
    SettingsStore::AllowPlainLogin(*settings, QStringLiteral("127.0.0.1"), port);
    SettingsStore::AllowPlainLogin(*settings, QStringLiteral("::1"), port);
    SettingsStore::AllowPlainLogin(*settings, QStringLiteral("localhost"), port);
}

// A plain window with the real log, connect panel, status bar, client and
// session, the session's hooks recording what they are asked to do. Unless
// allowPlain is false, plain FTP to the port is allowed beforehand.
class SessionHarness
{
public:
    explicit SessionHarness(quint16 port, bool allowPlain = true)
    {
        if (allowPlain)
            AllowPlainLoginTo(port);
        settings.FtpPort = port;
        settings.TimeoutSeconds = 5;
        settings.BinaryExtensions = {QStringLiteral(".zip"), QStringLiteral(".exe")};
        settings.TextExtensions = {QStringLiteral(".html"), QStringLiteral(".txt")};
        auto *layout = new QVBoxLayout(&window);
        log = new TServerLog(&window);
        status = new TStatusBar(&window);
        layout->addWidget(log);
        layout->addWidget(status);
        panel = new ConnectPanel(&window);

        FtpSessionHooks hooks;
        hooks.readListing = [this] { calls << QStringLiteral("readListing"); };
        hooks.changeRemoteDirectory = [this](const QString &dir) {
            calls << QStringLiteral("changeRemoteDirectory ") + dir;
            enter(dir.toUtf8());
        };
        hooks.showLocalFolder = [this](const QString &dir) {
            calls << QStringLiteral("showLocalFolder ") + dir;
        };
        hooks.closeDocuments = [this] {
            calls << QStringLiteral("closeDocuments");
            return documentsClosed;
        };
        hooks.clearRemoteList = [this] { calls << QStringLiteral("clearRemoteList"); };
        hooks.resetDirectoryHistory = [this](const QString &dir) {
            calls << QStringLiteral("resetDirectoryHistory ") + dir;
        };
        hooks.syncDirectoryHistory = [this](const QString &dir) {
            calls << QStringLiteral("syncDirectoryHistory ") + dir;
        };
        hooks.updateCommandState = [this] { calls << QStringLiteral("updateCommandState"); };
        hooks.showRemotePane = [this] { calls << QStringLiteral("showRemotePane"); };
        hooks.passiveMode = [this] { return passive; };
        hooks.idleSeconds = [this] { return idleSeconds; };
        session = std::make_unique<FtpSession>(&ftp, &state, &settings, log, panel, status, &sites,
                                               &window, hooks);
        layout->insertWidget(0, session->dxHost);
        layout->insertWidget(1, session->dxUser);
        window.resize(600, 400);
        window.show();
    }

    // Colour of the first log line with exactly this text (invalid when none).
    QColor lineColour(const QString &text) const
    {
        for (QTextBlock block = log->document()->begin(); block.isValid(); block = block.next()) {
            // One log line is one text block. The colour is that of its first fragment, so a line
            // in several colours is judged by its beginning.
            if (block.text() == text)
                return block.begin().fragment().charFormat().foreground().color();
        }
        return QColor();
    }
    // Works for uncoloured lines too: text without a brush of its own reports black, which is a
    // valid colour.
    bool logHasLine(const QString &text) const { return lineColour(text).isValid(); }
    QString logText() const { return log->toPlainText(); }

    // Into dir, as the remote pane goes there: the folder is the server's answer.
    bool enter(const QByteArray &dir)
    {
        ftp.setHostDirName(dir);
        QByteArray landed;
        if (!ftp.ChangeDir() || !ftp.PrintDir(landed))
            return false;
        state.setCurrentRemoteDir(QString::fromUtf8(landed));
        return true;
    }
    void setFields(const QString &host, const QString &user)
    {
        session->dxHost->setEditText(host);
        session->dxUser->setText(user);
    }

    QWidget window;
    TServerLog *log = nullptr;
    ConnectPanel *panel = nullptr;
    TStatusBar *status = nullptr;
    TFtpClient ftp;
    FtpRemoteSession remoteFiles{&ftp}; // what the remote pane works through
    SessionState state;
    RuntimeSettings settings;
    TestSites sites;
    std::unique_ptr<FtpSession> session;
    QStringList calls;
    bool passive = true;
    bool documentsClosed = true; // what the save questions of closeDocuments answer
    int idleSeconds = 120;
};
