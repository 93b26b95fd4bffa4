// The save of a small document through DocumentManager, against any FTP
// host and port (the relay in front of the server): the check for changes,
// the upload under a temporary name, the check of what arrived and the
// rename, timed from the click to uploadFinished.
//
//   wan_save PORT USER PASSWORD FOLDER NAME [RUNS]
//
// FOLDER is the served folder on the local disk: the document is written
// there before it is opened. Prints the median, the lowest and the highest
// time of RUNS saves (default 9) in ms.
#include "documents/documentmanager.h"
#include "documents/tmytab.h"
#include "documents/tsyntaxmemo.h"
#include "ftp/ftpclient.h"
#include "ftp/ftpremotesession.h"
#include "session/sessionstate.h"
#include "sites/currentsiteprofile.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {

class NoSite : public CurrentSiteProfile
{
public:
    QString siteHost() const override { return {}; }
    QString siteUser() const override { return {}; }
    QString sitePassword() const override { return {}; }
    QString siteRemoteDir() const override { return {}; }
    QString siteLocalDir() const override { return {}; }
    bool siteLocalBackup() const override { return false; }
    FtpEncryption siteEncryption() const override { return DefaultFtpEncryption; }
    bool siteListOnly() const override { return false; }
    bool siteTempUpload() const override { return true; }
    int siteCount() const override { return 0; }
    QString siteHostAt(int) const override { return {}; }
    void showSiteAt(int) override {}
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir tmp;
    qputenv("TMPDIR", QFile::encodeName(tmp.path()));
    QApplication app(argc, argv);
    if (argc < 6) {
        std::fprintf(stderr, "usage: %s PORT USER PASSWORD FOLDER NAME [RUNS]\n", argv[0]);
        return 2;
    }
    const QString port = QString::fromLocal8Bit(argv[1]);
    const QString folder = QString::fromLocal8Bit(argv[4]);
    const QString name = QString::fromLocal8Bit(argv[5]);
    const int runs = argc > 6 ? QByteArray(argv[6]).toInt() : 9;
    {
        QByteArray text("<!DOCTYPE html>\r\n<html>\r\n<body>\r\n");
        for (int i = 0; text.size() < 20 * 1024; ++i)
            text += "<p>Row " + QByteArray::number(i) + "</p>\r\n";
        text += "</body>\r\n</html>\r\n";
        QFile f(QDir(folder).filePath(name));
        if (!f.open(QIODevice::WriteOnly) || f.write(text) < 0)
            return 1;
    }

    QWidget window;
    auto *pages = new QTabWidget(&window);
    pages->addTab(new QWidget, QStringLiteral("Explorer"));
    window.resize(1000, 700);
    window.show();
    TFtpClient ftp;
    FtpRemoteSession session(&ftp);
    SessionState state;
    NoSite site;
    DocumentHooks hooks;
    hooks.logError = [](const QString &text) { std::fprintf(stderr, "%s\n", qPrintable(text)); };
    DocumentManager docs(pages, &session, &state, &site, &window, hooks);

    ftp.setHostName(QStringLiteral("127.0.0.1"));
    ftp.setPort(port);
    ftp.setUserName(QString::fromLocal8Bit(argv[2]));
    ftp.setPassWord(QString::fromLocal8Bit(argv[3]));
    ftp.setTimeout(30);
    QSignalSpy connected(&ftp, &TFtpClient::OnRequestDone);
    ftp.ConnectAsync();
    while (connected.isEmpty() || connected.last().at(0).toInt() != int(FtpRequest::Connect)) {
        if (!connected.wait(20000)) {
            std::fprintf(stderr, "could not log in\n");
            return 1;
        }
    }
    state.setConnected(true);
    QByteArray home;
    if (!ftp.PrintDir(home)) {
        std::fprintf(stderr, "no PWD\n");
        return 1;
    }
    session.setLoggedInDir(home);
    state.setCurrentRemoteDir(QString::fromUtf8(home));

    TMyTab *tab = docs.OpenDocument(state.currentRemoteDir(), name, true);
    if (!tab) {
        std::fprintf(stderr, "could not open %s\n", qPrintable(name));
        return 1;
    }
    QList<double> ms;
    bool ok = true;
    for (int r = 0; r < runs; ++r) {
        tab->Editor->setSelStart(0);
        tab->Editor->ReplaceSelection(QStringLiteral(" "));
        QSignalSpy done(&docs, &DocumentManager::uploadFinished);
        QElapsedTimer t;
        t.start();
        docs.mSaveClick();
        if (done.isEmpty())
            done.wait(60000);
        ms << t.nsecsElapsed() / 1e6;
        ok = ok && !done.isEmpty() && done.value(0).value(0).toBool();
    }
    docs.CloseCurrentDocument();
    std::sort(ms.begin(), ms.end());
    std::printf("save %.2f %.2f %.2f\n", ms.at(ms.size() / 2), ms.first(), ms.last());
    return ok ? 0 : 1;
}
