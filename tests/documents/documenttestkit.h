#pragma once

#include "documents/documentmanager.h"
#include "ftp/ftpclient.h"
#include "ftp/ftpremotesession.h"
#include "session/sessionstate.h"
#include "sites/currentsiteprofile.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QTabWidget>
#include <QTimer>
#include <QWidget>
#include <memory>

// A site profile with plain fields, as the Site Manager would show it.
class FixedSiteProfile : public CurrentSiteProfile
{
public:
    QString localDir, remoteDir;
    bool localBackup = false;
    FtpEncryption encryption = DefaultFtpEncryption;
    bool listOnly = false;
    bool tempUpload = true;
    QString host; // the profile applies to a session with this host
    QString siteHost() const override { return host; }
    QString siteUser() const override { return QString(); }
    QString sitePassword() const override { return QString(); }
    QString siteRemoteDir() const override { return remoteDir; }
    QString siteLocalDir() const override { return localDir; }
    bool siteLocalBackup() const override { return localBackup; }
    FtpEncryption siteEncryption() const override { return encryption; }
    bool siteListOnly() const override { return listOnly; }
    bool siteTempUpload() const override { return tempUpload; }
    int siteCount() const override { return 0; }
    QString siteHostAt(int) const override { return QString(); }
    void showSiteAt(int) override {}
};

// A window with the page control (Explorer page first), the FTP client and
// the session over it, the session state and the document manager, as the
// main window wires them. A test may hand the manager another session.
struct DocumentRig
{
    QWidget window;
    QTabWidget *pages = nullptr;
    TFtpClient ftp;
    FtpRemoteSession ftpSession{&ftp};
    SessionState state;
    FixedSiteProfile site;
    std::unique_ptr<DocumentManager> docs;
    QStringList log;
    QStringList errors;
    QString statusText;
    QString caret;  // status panel 1
    QString format; // the document format panel
    // A box nobody answered would hang the test: the guard closes it, and
    // the test's cleanup fails on every box listed here.
    QTimer modalGuard;
    QStringList closedBoxes;
    bool watchServerFiles = true; // the option of the watch of open documents

    // reconnect: the session's reconnect hook, as the main window wires it;
    // connectTo: its connect to a document's server.
    explicit DocumentRig(
        std::function<bool()> reconnect = {},
        std::function<void(const QString &, const QString &, const QString &)> connectTo = {},
        RemoteSession *session = nullptr)
    {
        pages = new QTabWidget(&window);
        pages->addTab(new QWidget, QStringLiteral("Explorer"));
        window.resize(800, 600);
        DocumentHooks hooks;
        hooks.logStatus = [this](const QString &s) { log << s; };
        hooks.logError = [this](const QString &s) { errors << s; };
        hooks.showStatusText = [this](const QString &s) { statusText = s; };
        hooks.showCaretText = [this](const QString &s) { caret = s; };
        hooks.reconnect = std::move(reconnect);
        hooks.connectToServer = std::move(connectTo);
        hooks.showDocumentFormat = [this](const QString &s) { format = s; };
        hooks.watchServerFiles = [this] { return watchServerFiles; };
        docs = std::make_unique<DocumentManager>(pages, session ? session : &ftpSession, &state,
                                                 &site, &window, hooks);
        window.show();
        QObject::connect(&modalGuard, &QTimer::timeout, [this] {
            QWidget *w = QApplication::activeModalWidget();
            if (!w)
                return;
            const auto *box = qobject_cast<QMessageBox *>(w);
            closedBoxes << (box ? box->text() : w->windowTitle() + " (" + w->objectName() + ")");
            w->close();
        });
        modalGuard.start(2000);
    }

    static bool writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return false;
        return f.write(bytes) == bytes.size();
    }
    static QByteArray readFile(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
};
