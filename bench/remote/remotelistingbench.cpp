// Parses and fills the remote list from 100,000-line listings (UNIX and
// Windows) and sets the time beside the transfer of the same listing from a
// local pyftpdlib server. Prints milliseconds per 100,000 lines.

#include "ftp/ftpclient.h"
#include "ftp/ftpremotesession.h"
#include "ftp/listingparser.h"
#include "ftpserverfixture.h"
#include "remote/remotedirectory.h"
#include "remote/remotelistmodel.h"
#include "remote/remotelistview.h"
#include "session/sessionstate.h"
#include "settings/runtimesettings.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// Five generators build listings in memory, and measure() takes each one through ListingParser,
// the RemoteListModel and a shown RemoteListView, keeping the best time of each stage. The UNIX
// and Windows listings are also written into the fixture server's folder and fetched back through
// a logged-in TFtpClient, which gives the transfer time to compare with. At the end the same
// client lists a real folder, and RemoteDirectory refreshes from it over an FtpRemoteSession. One
// model and one view serve all measurements, so measure() empties the model before each fill.
constexpr int Lines = 100000;
// Each stage runs this often and only its best time is kept; the slower refresh of the real folder
// has its own count of three.
constexpr int Runs = 7;

// Of 20 values of kind, 0 gives a directory, 1 a symbolic link, 2 a file name with blanks and the
// other 17 a plain .txt file.
QByteArray unixListing()
{
    // The fixed seed gives one build the same bytes on every start, so its figures can be compared
    // between starts. Each generator has its own seed.
    QRandomGenerator rng(1);
    static const char *const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    QByteArray out = "total 123456\r\n";
    // Only an estimate to keep reallocations rare; longer lines still fit, because the array grows
    // when it must.
    out.reserve(Lines * 70);
    for (int i = 0; i < Lines; ++i) {
        const int kind = int(rng.bounded(20));
        const char *attrs = kind == 0 ? "drwxr-xr-x" : kind == 1 ? "lrwxrwxrwx" : "-rw-r--r--";
        QByteArray name = "file_" + QByteArray::number(i).rightJustified(6, '0') +
                          (kind == 2 ? " with blanks.html" : ".txt");
        // A link carries its target after the arrow, as ls -l writes it: entry 7 becomes
        // "file_000007.txt -> target/7".
        if (kind == 1)
            name += " -> target/" + QByteArray::number(i);
        // Half the lines carry a time and half a year. Hours run from 10 to 23 and minutes from 10
        // to 59, so both have two digits without padding. The four-digit year is later padded to
        // the five characters of a time, which keeps the names in one column.
        const QByteArray when = rng.bounded(2) ? QByteArray::number(10 + rng.bounded(14)) + ':' +
                                                     QByteArray::number(10 + rng.bounded(50))
                                               : QByteArray::number(1995 + rng.bounded(30));
        out += QByteArray(attrs) + "   1 webuser  users  " +
               QByteArray::number(qint64(rng.bounded(100000000))).rightJustified(10, ' ') + ' ' +
               months[rng.bounded(12)] + ' ' +
               QByteArray::number(1 + rng.bounded(28)).rightJustified(2, ' ') + ' ' +
               when.rightJustified(5, ' ') + ' ' + name + "\r\n";
    }
    return out;
}

// About one line in ten is a directory. The year and the minutes are fixed; month, day and hour
// vary and are padded to two digits.
QByteArray windowsListing()
{
    QRandomGenerator rng(2);
    QByteArray out;
    out.reserve(Lines * 60);
    for (int i = 0; i < Lines; ++i) {
        const bool dir = rng.bounded(10) == 0;
        const QByteArray date =
            QByteArray::number(1 + rng.bounded(12)).rightJustified(2, '0') + '-' +
            QByteArray::number(1 + rng.bounded(28)).rightJustified(2, '0') + "-03  " +
            QByteArray::number(1 + rng.bounded(12)).rightJustified(2, '0') + ":30AM";
        // Sizes are right-justified to the width of the directory mark with its blanks, so names
        // start in the same column on both kinds of line.
        const QByteArray size =
            dir ? QByteArray("<DIR>         ")
                : QByteArray::number(qint64(rng.bounded(100000000))).rightJustified(14, ' ');
        out += date + "       " + size + ' ' + "page_" + QByteArray::number(i) +
               (i % 7 == 0 ? ".jpg" : ".htm") + "\r\n";
    }
    return out;
}

// The first line describes the listed folder itself (type=cdir), so the text holds one line more
// than Lines.
QByteArray mlsdListing()
{
    QRandomGenerator rng(3);
    QByteArray out;
    out.reserve(Lines * 110);
    out += "type=cdir;modify=20261221101010;unix.mode=0755; .\r\n";
    for (int i = 0; i < Lines; ++i) {
        const bool dir = rng.bounded(10) == 0;
        // Builds the 14 digits YYYYMMDDHHMMSS with seconds fixed at 00; every part is zero-padded,
        // since a missing digit would shift all those after it.
        const QByteArray modify = QByteArray::number(1995 + rng.bounded(30)) +
                                  QByteArray::number(1 + rng.bounded(12)).rightJustified(2, '0') +
                                  QByteArray::number(1 + rng.bounded(28)).rightJustified(2, '0') +
                                  QByteArray::number(rng.bounded(24)).rightJustified(2, '0') +
                                  QByteArray::number(rng.bounded(60)).rightJustified(2, '0') + "00";
        // Directories report "sizd" and files "size". The name starts after the single blank that
        // follows the last semicolon.
        out += (dir ? QByteArray("type=dir;sizd=4096;")
                    : QByteArray("type=file;size=") +
                          QByteArray::number(qint64(rng.bounded(100000000))) + ';') +
               "modify=" + modify + ";unix.mode=0644;unix.uid=1000;unix.gid=1000; page_" +
               QByteArray::number(i) + ".html\r\n";
    }
    return out;
}

// UNIX lines whose dates and sizes are not in the usual columns (ISO and
// numeric dates, day first, German and Japanese months, sizes with units and
// separators): the shapes that are looked for after "Mon DD time" fails.
QByteArray oddUnixListing()
{
    QRandomGenerator rng(4);
    // A hex escape in C++ swallows every hex digit after it. Here an r or a blank ends it; a new
    // shape with a digit or a letter from a to f straight after an escape needs the literal split
    // in two.
    static const char *const shapes[] = {"2003-12-04 14:05",
                                         "3 29 03:26",
                                         "29 Jul 02:27 2014",
                                         "Oct 08, 2002 09:47",
                                         "19. Sep 10:00",
                                         "M\xc3\xa4r  3  2011",
                                         " 7\xe6\x9c\x88 29  2014",
                                         "04.12.2003 14:05",
                                         "Thu Sep 19 10:00:01 2013",
                                         "09-26 2000"};
    // The last size is one more than the largest signed 32-bit number and fills the ten-character
    // column exactly.
    static const char *const sizes[] = {"33.5k", "9,730", "9.0M", "12345", "2147483648"};
    QByteArray out = "total 123456\r\n";
    out.reserve(Lines * 75);
    for (int i = 0; i < Lines; ++i) {
        // The bounds 5 and 10 are the lengths of sizes and shapes and must change with them.
        out += QByteArray(i % 10 == 0 ? "drwxr-xr-x" : "-rw-r--r--") + "   1 webuser  users  " +
               QByteArray(sizes[rng.bounded(5)]).rightJustified(10, ' ') + ' ' +
               shapes[rng.bounded(10)] + " odd_" + QByteArray::number(i) + ".txt\r\n";
    }
    return out;
}

// VMS lines, which every UNIX reading declines before the VMS reader takes
// them.
QByteArray vmsListing()
{
    QRandomGenerator rng(5);
    static const char *const months[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                         "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    QByteArray out = "Directory DISK$USER:[WEB]\r\n\r\n";
    out.reserve(Lines * 80);
    for (int i = 0; i < Lines; ++i) {
        // The same number stands on both sides of the slash, as in "PAGE_1.HTML;3  812/812".
        const QByteArray blocks = QByteArray::number(1 + rng.bounded(5000));
        out += "PAGE_" + QByteArray::number(i) + (i % 10 == 0 ? ".DIR;1" : ".HTML;3") + "  " +
               blocks + '/' + blocks + "  " + QByteArray::number(1 + rng.bounded(28)) + '-' +
               months[rng.bounded(12)] + '-' + QByteArray::number(1995 + rng.bounded(30)) + ' ' +
               QByteArray::number(10 + rng.bounded(14)) + ':' +
               QByteArray::number(10 + rng.bounded(50)) + ":00  [WEB,ANNA]  (RWED,RWED,RE,)\r\n";
    }
    // The count is part of the text and does not follow Lines.
    out += "\r\nTotal of 100000 files, 250000000/250000000 blocks.\r\n";
    return out;
}

// The best of the runs: the machine's other load only ever adds time.
double best(std::vector<double> v)
{
    // The vector must not be empty, because the result of min_element is dereferenced unchecked;
    // callers pass one value per run.
    return *std::min_element(v.begin(), v.end());
}

// Measures until f returns. Work that f leaves in the event queue is counted only if f runs the
// queue itself, as the paint and refresh steps do.
double timeMs(const std::function<void()> &f)
{
    QElapsedTimer t;
    t.start();
    f();
    return t.nsecsElapsed() / 1e6;
}

struct Figures
{
    // All in milliseconds. The transfer stays 0 for listings that are never fetched from the
    // server.
    double parse = 0, fill = 0, view = 0, transfer = 0;
};

// Parse, then fill the model (sorted once) under a shown list view and let
// it resize its columns and paint.
Figures measure(const QByteArray &data, RemoteListModel &model, RemoteListView &view)
{
    std::vector<double> parse, fill, paint;
    ListingParser::Options options;
    options.binaryExtensions = {QStringLiteral(".exe"), QStringLiteral(".zip")};
    for (int r = 0; r < Runs; ++r) {
        ListingParser::Result result;
        parse.push_back(timeMs([&] { result = ListingParser::Parse(data, options); }));
        // A short result is only reported and the run still counts, so a message here means the
        // figures cover fewer rows than the table suggests.
        if (result.entries.size() < Lines)
            std::fprintf(stderr, "only %d entries\n", int(result.entries.size()));
        // Emptying the model and handling the events this causes happen outside the clocks, so
        // each fill starts from an empty list.
        model.clear();
        QCoreApplication::processEvents();
        fill.push_back(timeMs([&] {
            // The parent folder's row is added before the one setEntries call, so it is part of
            // the timed fill. The entries are moved out, which is why result is created anew in
            // each run.
            result.entries.append(ParentRemoteEntry());
            model.setEntries(std::move(result.entries));
        }));
        paint.push_back(timeMs([&] {
            for (int c = 0; c < model.columnCount(); ++c)
                view.resizeColumnToContents(c);
            // repaint() paints at once, while update() would only queue it; the event round after
            // it picks up whatever the resizing posted.
            view.viewport()->repaint();
            QCoreApplication::processEvents();
        }));
    }
    return {best(parse), best(fill), best(paint), 0};
}

// The name has no path, so it is looked up in the client's current folder on the server. The calls
// therefore have to come before the change to "big".
double transferMs(TFtpClient &ftp, const QByteArray &name, const QString &local)
{
    std::vector<double> t;
    for (int r = 0; r < Runs; ++r) {
        ftp.setHostFileName(name);
        ftp.setLocalFileName(local);
        t.push_back(timeMs([&] { ftp.RetrieveFile(); }));
    }
    return best(t);
}

} // namespace

int main(int argc, char **argv)
{
    // A value already in the environment wins. Both variables are set first because QApplication
    // reads the platform name in its constructor.
    if (qEnvironmentVariableIsEmpty("HARBELUNE_TEST_SUPPORT"))
        qputenv("HARBELUNE_TEST_SUPPORT", HB_TEST_SUPPORT_DIR);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    const QByteArray unix_ = unixListing();
    const QByteArray windows = windowsListing();
    const QByteArray mlsd = mlsdListing();

    FtpServerFixture server;
    if (!server.start()) {
        std::fprintf(stderr, "server: %s\n", qPrintable(server.errorString()));
        return 1;
    }
    // std::pair deduces const char * for both names; the braced list needs its elements to be of
    // one type.
    for (const auto &[name, data] :
         {std::pair{"unix.lst", unix_}, std::pair{"windows.lst", windows}}) {
        QFile f(server.filePath(QString::fromLatin1(name)));
        f.open(QIODevice::WriteOnly);
        f.write(data);
    }
    // A real folder of 100,000 entries for LIST and the whole refresh.
    QDir().mkpath(server.filePath(QStringLiteral("big")));
    // Empty files are enough, since only their names and attributes are listed. Number 42 becomes
    // big/file_000042.txt.
    for (int i = 0; i < Lines; ++i) {
        QFile f(server.filePath(QStringLiteral("big/file_%1.txt").arg(i, 6, 10, QLatin1Char('0'))));
        f.open(QIODevice::WriteOnly);
    }

    TFtpClient ftp;
    ftp.setHostName(server.host());
    ftp.setPort(QString::number(server.port()));
    ftp.setUserName(QStringLiteral("bob"));
    ftp.setPassWord(QStringLiteral("secret"));
    ftp.SetPassive(true);
    ftp.setTimeout(60);
    // The spy is created before the login starts. Its wait() runs the event loop for up to ten
    // seconds, which lets the asynchronous login proceed.
    QSignalSpy done(&ftp, &TFtpClient::OnRequestDone);
    if (!ftp.ConnectAsync() || !done.wait(10000)) {
        std::fprintf(stderr, "login failed\n");
        return 1;
    }
    // Binary type transfers the listing byte for byte, without line-end conversion.
    ftp.SetTypeBinary();
    const QString local = QDir::tempPath() + QStringLiteral("/remote_bench_download.lst");

    // The state is filled by hand and names the folder that the client enters further down, before
    // the first refresh.
    SessionState state;
    state.setConnected(true);
    state.setCurrentRemoteDir(QStringLiteral("/big"));
    RuntimeSettings settings;
    QWidget window;
    // Destruction runs in reverse order, so remote goes before the session, settings and state
    // whose addresses it holds, and the session before ftp.
    FtpRemoteSession session(&ftp);
    RemoteDirectory remote(&session, &state, &settings, &window);
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(remote.panelHistory);
    layout->addWidget(remote.ListView);
    window.resize(800, 900);
    window.show();
    // Lets the window be laid out and painted first, so that this is not charged to the first
    // measurement.
    QCoreApplication::processEvents();

    Figures u = measure(unix_, *remote.model(), *remote.ListView);
    u.transfer = transferMs(ftp, "unix.lst", local);
    Figures w = measure(windows, *remote.model(), *remote.ListView);
    w.transfer = transferMs(ftp, "windows.lst", local);
    const Figures m = measure(mlsd, *remote.model(), *remote.ListView);
    const QByteArray odd = oddUnixListing();
    const Figures o = measure(odd, *remote.model(), *remote.ListView);
    const QByteArray vms = vmsListing();
    const Figures v = measure(vms, *remote.model(), *remote.ListView);

    // The whole refresh of a real 100,000-file folder: LIST, parse, fill.
    ftp.setHostDirName("big");
    ftp.ChangeDir();
    std::vector<double> listTimes, refreshTimes;
    // The plain listing and the full refresh alternate, so a passing load on the machine affects
    // both alike.
    for (int r = 0; r < 3; ++r) {
        ftp.setHostFileName(QByteArray());
        ftp.setLocalFileName(local);
        listTimes.push_back(timeMs([&] { ftp.ListDir(); }));
        refreshTimes.push_back(timeMs([&] {
            remote.ReadRemoteDirectory(-1);
            QCoreApplication::processEvents();
        }));
    }
    const double list = best(listTimes);
    const double refresh = best(refreshTimes);

    std::printf("listing   bytes     parse ms  fill+sort ms  columns+paint ms  "
                "total ms  transfer (RETR) ms\n");
    // The total adds parse, fill and view only; the transfer stands beside it for comparison. The
    // cast matches %lld whatever integer type size() returns.
    std::printf("UNIX     %8lld  %8.1f  %12.1f  %16.1f  %8.1f  %18.1f\n", (long long)unix_.size(),
                u.parse, u.fill, u.view, u.parse + u.fill + u.view, u.transfer);
    std::printf("Windows  %8lld  %8.1f  %12.1f  %16.1f  %8.1f  %18.1f\n", (long long)windows.size(),
                w.parse, w.fill, w.view, w.parse + w.fill + w.view, w.transfer);
    std::printf("MLSD     %8lld  %8.1f  %12.1f  %16.1f  %8.1f\n", (long long)mlsd.size(), m.parse,
                m.fill, m.view, m.parse + m.fill + m.view);
    std::printf("UNIX odd %8lld  %8.1f  %12.1f  %16.1f  %8.1f\n", (long long)odd.size(), o.parse,
                o.fill, o.view, o.parse + o.fill + o.view);
    std::printf("VMS      %8lld  %8.1f  %12.1f  %16.1f  %8.1f\n", (long long)vms.size(), v.parse,
                v.fill, v.view, v.parse + v.fill + v.view);
    // The row count comes from the last refresh and shows whether the folder really reached the
    // model.
    std::printf("real folder of %d files: LIST alone %.1f ms, ReadRemoteDirectory "
                "(LIST + parse + fill) %.1f ms, rows %d\n",
                Lines, list, refresh, remote.model()->rowCount());
    QFile::remove(local);
    return 0;
}
