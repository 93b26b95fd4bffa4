// Open and save of a 10 MB HTML document: from and to the local disk, and
// from and to a pyftpdlib server on 127.0.0.1; then the save of a 100 KB
// document by today's direct path and by the safe one. Prints the median of
// a few runs of each step.
#include "documents/documentmanager.h"
#include "documents/tmytab.h"
#include "documents/tsyntaxmemo.h"
#include "ftp/ftpclient.h"
#include "ftp/ftpremotesession.h"
#include "ftpserverfixture.h"
#include "session/sessionstate.h"
#include "sites/currentsiteprofile.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {

// Times a document manager at work in a real window: it opens a file, types one space at the top,
// saves, and compares the bytes that were written back. The large document goes through the local
// disk first and then through a server started here, with one client, one session and one manager
// serving all remote steps. The small document is then saved in two ways, by driving the client by
// hand and through the manager, before and after a new login to a server that hides some commands.
// The site object returns mostly empty answers, so connection data is set directly on the client.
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

// Appends whole rows until the size is reached and then the closing tags, so the result is a
// little longer than asked. The rows are numbered and hold a two-byte UTF-8 letter, an entity and
// CRLF ends, so a save that changes the encoding or the line ends shows up in the byte comparison.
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

// Takes its list by value, so sorting leaves the caller's order alone. With 3 runs it returns
// index 1 and with 21 runs index 10; an even count gives the upper of the two middle values, and
// an empty list gives 0.
double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v.at(v.size() / 2);
}

} // namespace

int main(int argc, char **argv)
{
    // A platform named by the caller is kept, so the same run can be watched on a real display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("HARBELUNE_TEST_SUPPORT"))
        qputenv("HARBELUNE_TEST_SUPPORT", HB_SUPPORT_DIR);
    // Declared before the application and the manager, so it is destroyed after them. TMPDIR is
    // set before anything here asks Qt for a temporary path, which puts such files into this
    // folder, to be removed with it.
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
    DocumentHooks hooks;
    hooks.logError = [](const QString &text) { std::fprintf(stderr, "%s\n", qPrintable(text)); };
    FtpRemoteSession session(&ftp);
    // Declared after the objects it is given pointers to, so it is destroyed before them.
    DocumentManager docs(pages, &session, &state, &site, &window, hooks);

    const QString localPath = QDir(tmp.path()).filePath(QStringLiteral("big.html"));
    QList<double> openLocal, saveLocal, openRemote, saveRemote;
    bool exact = true;
    for (int r = 0; r < runs; ++r) {
        // The last run's save left a space at the front of the file, so the original bytes are
        // written again before each run, outside the measured time.
        QFile f(localPath);
        f.open(QIODevice::WriteOnly);
        f.write(html);
        f.close();
        QElapsedTimer t;
        t.start();
        TMyTab *tab = docs.OpenLocalFile(localPath);
        // Events that the opening has queued, such as painting, are counted as part of it.
        app.processEvents();
        openLocal << t.nsecsElapsed() / 1e6;
        tab->Editor->setSelStart(0);
        // One space at position 0 makes the document differ from the file, and it fixes the
        // expected result of the save: a space followed by the original bytes.
        tab->Editor->ReplaceSelection(QStringLiteral(" "));
        t.restart();
        docs.mSaveClick();
        saveLocal << t.nsecsElapsed() / 1e6;
        QFile back(localPath);
        back.open(QIODevice::ReadOnly);
        // Once one run differs the flag stays false, whatever later runs give.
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
    // The spy exists before the connect starts, so its signal cannot be missed.
    QSignalSpy connected(&ftp, &TFtpClient::OnRequestDone);
    ftp.ConnectAsync();
    connected.wait(10000);
    // No main window keeps the session state here, so the benchmark records the connection and the
    // remote folder itself.
    state.setConnected(true);
    state.setCurrentRemoteDir(QStringLiteral("/"));
    for (int r = 0; r < runs; ++r) {
        // The document is put straight into the server's folder, so preparing it costs no FTP
        // command and does not touch the session.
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
        // The save's time runs until this signal, since the upload may still be going on when the
        // click returns.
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
    // The save of a 100 KB document: today's direct path (TYPE I, PASV,
    // STOR) against the safe one (the check, the store under a temporary
    // name, its size check and the rename), on a server with MLST and on
    // one with only SIZE and MDTM.
    const QByteArray small = makeHtml(100 * 1024);
    const int smallRuns = 21;
    // Counts what the server has logged since an earlier size of its log, so the figure is what
    // really reached the server.
    auto commandsSince = [&server](qsizetype from) {
        return server.receivedCommands().size() - from;
    };
    struct SaveFigures
    {
        QList<double> ms;
        // Overwritten by each save, so it holds the count of the last one and not a sum over the
        // runs.
        qsizetype commands = 0;
    };
    auto putSmall = [&] {
        QFile f(server.filePath(QStringLiteral("small.html")));
        f.open(QIODevice::WriteOnly);
        f.write(small);
    };
    // Goes round the manager's save: the editor's text is written to the local copy and the client
    // stores it under the final name. The log size is read before the clock starts, so that
    // reading is not timed. If the document did not open, the loop is skipped and the figures stay
    // empty.
    auto directSaves = [&]() {
        SaveFigures fig;
        putSmall();
        TMyTab *tab = docs.OpenDocument(QStringLiteral("/"), QStringLiteral("small.html"), true);
        for (int r = 0; tab && r < smallRuns; ++r) {
            tab->Editor->setSelStart(0);
            tab->Editor->ReplaceSelection(QStringLiteral(" "));
            const qsizetype before = server.receivedCommands().size();
            QElapsedTimer t;
            t.start();
            tab->WriteToFile(tab->localPath());
            ftp.SetTypeBinary();
            ftp.setLocalFileName(tab->localPath());
            ftp.setHostFileName("small.html");
            ftp.StoreFile();
            fig.ms << t.nsecsElapsed() / 1e6;
            fig.commands = commandsSince(before);
        }
        docs.CloseCurrentDocument();
        return fig;
    };
    auto safeSaves = [&]() {
        SaveFigures fig;
        putSmall();
        TMyTab *tab = docs.OpenDocument(QStringLiteral("/"), QStringLiteral("small.html"), true);
        for (int r = 0; tab && r < smallRuns; ++r) {
            tab->Editor->setSelStart(0);
            tab->Editor->ReplaceSelection(QStringLiteral(" "));
            const qsizetype before = server.receivedCommands().size();
            QSignalSpy done(&docs, &DocumentManager::uploadFinished);
            QElapsedTimer t;
            t.start();
            docs.mSaveClick();
            // A wait sees just the signals that arrive while it runs. If the upload ended within
            // the click, waiting would sit out the full 10 seconds and spoil the figure.
            if (done.isEmpty())
                done.wait(10000);
            fig.ms << t.nsecsElapsed() / 1e6;
            fig.commands = commandsSince(before);
            // A missing signal gives an empty value, which reads as false, so a timeout counts as
            // a failed save.
            exact = exact && done.value(0).value(0).toBool();
        }
        QFile back(server.filePath(QStringLiteral("small.html")));
        back.open(QIODevice::ReadOnly);
        // Every save adds one more space at the front, 21 after all runs, so the check is that the
        // file still ends with the original bytes.
        exact = exact && back.readAll().endsWith(small);
        docs.CloseCurrentDocument();
        return fig;
    };
    const SaveFigures directMlst = directSaves();
    const SaveFigures safeMlst = safeSaves();

    // A server with SIZE and MDTM only: its FEAT is read at login.
    server.setFaults(QJsonObject{
        {QStringLiteral("hide"), QJsonArray{QStringLiteral("MLST"), QStringLiteral("MLSD")}}});
    ftp.AbortSession();
    QSignalSpy again(&ftp, &TFtpClient::OnRequestDone);
    ftp.ConnectAsync();
    // Other requests may report their end through the same signal, so this waits until the latest
    // one is the connect. It gives up after 10 seconds without a signal.
    while (again.isEmpty() || again.last().at(0).toInt() != int(FtpRequest::Connect)) {
        if (!again.wait(10000))
            break;
    }
    const SaveFigures directSizeTime = directSaves();
    const SaveFigures safeSizeTime = safeSaves();
    server.clearFaults();

    std::printf("document: %.1f MB HTML, CRLF, UTF-8; median of %d runs\n", html.size() / 1048576.0,
                runs);
    std::printf("open local:   %8.1f ms\n", median(openLocal));
    std::printf("save local:   %8.1f ms\n", median(saveLocal));
    std::printf("open remote:  %8.1f ms (download over loopback + load)\n", median(openRemote));
    std::printf("save remote:  %8.1f ms (write + upload until its completion)\n",
                median(saveRemote));
    std::printf("save of a %.0f KB document over loopback, median of %d runs:\n",
                small.size() / 1024.0, smallRuns);
    auto line = [](const char *what, const SaveFigures &fig) {
        std::printf("  %-34s %7.2f ms, %lld commands\n", what, median(fig.ms),
                    static_cast<long long>(fig.commands));
    };
    line("today's path (TYPE I, PASV, STOR)", directMlst);
    line("safe save, server with MLST", safeMlst);
    line("today's path, SIZE/MDTM server", directSizeTime);
    line("safe save, server with SIZE/MDTM", safeSizeTime);
    // The extra is the difference between two medians, not the median of differences; the plus
    // flag shows the sign, so a faster safe save prints as a negative time.
    std::printf("  extra: %+.2f ms and %+lld commands (MLST); %+.2f ms and %+lld commands "
                "(SIZE/MDTM)\n",
                median(safeMlst.ms) - median(directMlst.ms),
                static_cast<long long>(safeMlst.commands - directMlst.commands),
                median(safeSizeTime.ms) - median(directSizeTime.ms),
                static_cast<long long>(safeSizeTime.commands - directSizeTime.commands));
    std::printf("bytes written back exactly: %s\n", exact ? "yes" : "NO");
    // 2 means that the bytes or a save were wrong, while 1 is returned above when the server or a
    // remote open failed.
    return exact ? 0 : 2;
}
