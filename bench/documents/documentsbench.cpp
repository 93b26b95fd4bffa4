// Open and save of a 10 MB HTML document: from and to the local disk, and
// from and to a pyftpdlib server on 127.0.0.1. Prints the median of a few
// runs of each step.
#include "documents/documentmanager.h"
#include "documents/tmytab.h"
#include "documents/tsyntaxmemo.h"
#include "ftp/ftpclient.h"
#include "ftp/sessionstate.h"
#include "ftpserverfixture.h"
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

QByteArray makeHtml(qsizetype size)
{
    QByteArray html("<!DOCTYPE html>\r\n<html>\r\n<body>\r\n");
    int i = 0;
    while (html.size() < size) {
        html += "<p class=\"row\">Row " + QByteArray::number(i++) +
                ": caf\xC3\xA9 <a href=\"page.html\">link</a> &amp; text</p>\r\n";
    }
    html += "</body>\r\n</html>\r\n";
    return html;
}

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v.at(v.size() / 2);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("HARBELUNE_TEST_SUPPORT"))
        qputenv("HARBELUNE_TEST_SUPPORT", HB_SUPPORT_DIR);
    QTemporaryDir tmp;
    qputenv("TMPDIR", QFile::encodeName(tmp.path()));
    QApplication app(argc, argv);
    const int runs = 3;
    const QByteArray html = makeHtml(10 * 1024 * 1024);

    QWidget window;
    auto *pages = new QTabWidget(&window);
    pages->addTab(new QWidget, QStringLiteral("Explorer"));
    window.resize(1000, 700);
    window.show();
    TFtpClient ftp;
    SessionState state;
    NoSite site;
    DocumentManager docs(pages, &ftp, &state, &site, &window);

    const QString localPath = QDir(tmp.path()).filePath(QStringLiteral("big.html"));
    QList<double> openLocal, saveLocal, openRemote, saveRemote;
    bool exact = true;
    for (int r = 0; r < runs; ++r) {
        QFile f(localPath);
        f.open(QIODevice::WriteOnly);
        f.write(html);
        f.close();
        QElapsedTimer t;
        t.start();
        TMyTab *tab = docs.OpenLocalFile(localPath);
        app.processEvents();
        openLocal << t.nsecsElapsed() / 1e6;
        tab->Editor->setSelStart(0);
        tab->Editor->ReplaceSelection(QStringLiteral(" "));
        t.restart();
        docs.mSaveClick();
        saveLocal << t.nsecsElapsed() / 1e6;
        QFile back(localPath);
        back.open(QIODevice::ReadOnly);
        exact = exact && back.readAll() == " " + html;
        docs.CloseCurrentDocument();
    }

    FtpServerFixture server;
    if (!server.start()) {
        std::fprintf(stderr, "server: %s\n", qPrintable(server.errorString()));
        return 1;
    }
    ftp.setHostName(server.host());
    ftp.setPort(QString::number(server.port()));
    ftp.setUserName(QStringLiteral("bob"));
    ftp.setPassWord(QStringLiteral("secret"));
    ftp.setTimeout(30);
    QSignalSpy connected(&ftp, &TFtpClient::OnRequestDone);
    ftp.ConnectAsync();
    connected.wait(10000);
    state.Connected = true;
    state.CurrentRemoteDir = QStringLiteral("/");
    for (int r = 0; r < runs; ++r) {
        QFile f(server.filePath(QStringLiteral("big.html")));
        f.open(QIODevice::WriteOnly);
        f.write(html);
        f.close();
        QElapsedTimer t;
        t.start();
        TMyTab *tab = docs.OpenDocument(QStringLiteral("/"), QStringLiteral("big.html"), true);
        app.processEvents();
        openRemote << t.nsecsElapsed() / 1e6;
        if (!tab)
            return 1;
        tab->Editor->setSelStart(0);
        tab->Editor->ReplaceSelection(QStringLiteral(" "));
        QSignalSpy done(&docs, &DocumentManager::uploadFinished);
        t.restart();
        docs.mSaveClick();
        done.wait(60000);
        saveRemote << t.nsecsElapsed() / 1e6;
        QFile back(server.filePath(QStringLiteral("big.html")));
        back.open(QIODevice::ReadOnly);
        exact = exact && back.readAll() == " " + html;
        docs.CloseCurrentDocument();
    }
    std::printf("document: %.1f MB HTML, CRLF, UTF-8; median of %d runs\n", html.size() / 1048576.0,
                runs);
    std::printf("open local:   %8.1f ms\n", median(openLocal));
    std::printf("save local:   %8.1f ms\n", median(saveLocal));
    std::printf("open remote:  %8.1f ms (download over loopback + load)\n", median(openRemote));
    std::printf("save remote:  %8.1f ms (write + upload until its completion)\n",
                median(saveRemote));
    std::printf("bytes written back exactly: %s\n", exact ? "yes" : "NO");
    return exact ? 0 : 2;
}
