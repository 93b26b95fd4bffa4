// Refreshes a real 100,000-entry folder (--entries N: N empty files) from a local pyftpdlib server
// in the remote pane of a shown window and measures how long the window's event loop stays blocked:
// a 5 ms timer notes the largest gap between its ticks during each refresh and each sort. With
// --serve it keeps refreshing so that an outside client (atspi_stall.py) can poll the window over
// the accessibility bus; the label "stallProbeTicks" shows a tick counter as its accessible name,
// changed by every tick.

#include "ftp/ftpclient.h"
#include "ftp/ftpremotesession.h"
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
#include <QLabel>
#include <QSignalSpy>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <unistd.h>

namespace {

constexpr int DefaultEntries = 100000;

// VmHWM (the peak) and VmRSS of this process, in MiB.
QPair<double, double> memoryMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    double peak = 0;
    double now = 0;
    if (!status.open(QIODevice::ReadOnly))
        return {peak, now};
    for (const QByteArray &line : status.readAll().split('\n')) {
        const QList<QByteArray> words = line.simplified().split(' ');
        if (words.size() >= 2 && words.at(0) == "VmHWM:")
            peak = words.at(1).toDouble() / 1024;
        if (words.size() >= 2 && words.at(0) == "VmRSS:")
            now = words.at(1).toDouble() / 1024;
    }
    return {peak, now};
}

// The largest gap between ticks of a 5 ms timer since the last reset.
class StallMeter : public QObject
{
public:
    explicit StallMeter(QLabel *label)
        : m_label(label)
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(5);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            m_max = qMax(m_max, now - m_last);
            m_last = now;
            ++m_ticks;
            m_label->setAccessibleName(QString::number(m_ticks));
        });
        m_clock.start();
        m_timer.start();
    }
    void reset()
    {
        m_last = m_clock.nsecsElapsed();
        m_max = 0;
    }
    // Also counts the gap still open now.
    double maxMs() const { return qMax(m_max, m_clock.nsecsElapsed() - m_last) / 1e6; }

private:
    QLabel *m_label;
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_max = 0;
    qint64 m_ticks = 0;
};

// Runs f from the event loop, as a key press would, and returns when it is done.
void runFromEventLoop(const std::function<void()> &f)
{
    bool done = false;
    QTimer::singleShot(0, [&] {
        f();
        done = true;
    });
    while (!done)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("HARBELUNE_TEST_SUPPORT"))
        qputenv("HARBELUNE_TEST_SUPPORT", HB_TEST_SUPPORT_DIR);
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("remote_stall_probe"));
    const bool serve = app.arguments().contains(QStringLiteral("--serve"));
    int refreshes = serve ? 1000000 : 5;
    const int refreshesAt = app.arguments().indexOf(QStringLiteral("--refreshes"));
    if (refreshesAt > 0 && refreshesAt + 1 < app.arguments().size())
        refreshes = app.arguments().at(refreshesAt + 1).toInt();
    int entries = DefaultEntries;
    const int entriesAt = app.arguments().indexOf(QStringLiteral("--entries"));
    if (entriesAt > 0 && entriesAt + 1 < app.arguments().size())
        entries = app.arguments().at(entriesAt + 1).toInt();

    FtpServerFixture server;
    if (!server.start()) {
        std::fprintf(stderr, "server: %s\n", qPrintable(server.errorString()));
        return 1;
    }
    QDir().mkpath(server.filePath(QStringLiteral("big")));
    QElapsedTimer made;
    made.start();
    if (entries == DefaultEntries) {
        for (int i = 0; i < entries; ++i) {
            QFile f(server.filePath(
                QStringLiteral("big/page_%1.html").arg(i, 6, 10, QLatin1Char('0'))));
            f.open(QIODevice::WriteOnly);
            f.write(QByteArray(i % 5000, 'x'));
        }
    } else {
        // Empty files, made with plain system calls: a million take seconds.
        const QByteArray folder = QFile::encodeName(server.filePath(QStringLiteral("big"))) + '/';
        char name[64];
        for (int i = 0; i < entries; ++i) {
            std::snprintf(name, sizeof name, "page_%07d.html", i);
            const QByteArray path = folder + name;
            const int fd = ::open(path.constData(), O_WRONLY | O_CREAT, 0644);
            if (fd >= 0)
                ::close(fd);
        }
    }
    std::printf("made %d files in %lld ms\n", entries, qint64(made.elapsed()));

    TFtpClient ftp;
    ftp.setHostName(server.host());
    ftp.setPort(QString::number(server.port()));
    ftp.setUserName(QStringLiteral("bob"));
    ftp.setPassWord(QStringLiteral("secret"));
    ftp.SetPassive(true);
    ftp.setTimeout(600);
    QSignalSpy done(&ftp, &TFtpClient::OnRequestDone);
    if (!ftp.ConnectAsync() || !done.wait(10000)) {
        std::fprintf(stderr, "login failed\n");
        return 1;
    }
    ftp.setHostDirName("big");
    ftp.ChangeDir();

    SessionState state;
    state.setConnected(true);
    state.setCurrentRemoteDir(QStringLiteral("/big"));
    RuntimeSettings settings;
    QWidget window;
    window.setWindowTitle(QStringLiteral("Stall probe"));
    auto *ticks = new QLabel(QStringLiteral("ticks"), &window);
    ticks->setObjectName(QStringLiteral("stallProbeTicks"));
    FtpRemoteSession session(&ftp);
    RemoteDirectory remote(&session, &state, &settings, &window);
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(ticks);
    layout->addWidget(remote.panelHistory);
    layout->addWidget(remote.ListView);
    window.resize(800, 900);
    window.show();
    remote.InitSortColumn();
    QCoreApplication::processEvents();

    StallMeter meter(ticks);
    std::printf("READY\n");
    std::fflush(stdout);
    double worstRefresh = 0;
    double worstSort = 0;
    for (int r = 0; r < refreshes; ++r) {
        QElapsedTimer t;
        meter.reset();
        t.start();
        std::printf("REFRESH %d START\n", r);
        std::fflush(stdout);
        runFromEventLoop([&] { remote.ReadRemoteDirectory(-1); });
        const double refreshMs = t.nsecsElapsed() / 1e6;
        const double refreshStall = meter.maxMs();
        const QPair<double, double> listed = memoryMiB();
        meter.reset();
        t.restart();
        // Sort by Size, then back by Name.
        runFromEventLoop([&] { remote.ListViewColumnClick(1); });
        runFromEventLoop([&] { remote.ListViewColumnClick(0); });
        const double sortMs = t.nsecsElapsed() / 1e6;
        const double sortStall = meter.maxMs();
        worstRefresh = qMax(worstRefresh, refreshStall);
        worstSort = qMax(worstSort, sortStall);
        const QPair<double, double> memory = memoryMiB();
        std::printf("REFRESH %d END rows %d refresh %.0f ms, longest stall %.1f ms; "
                    "two sorts %.0f ms, longest stall %.1f ms; peak RSS after the refresh %.0f "
                    "MiB (RSS %.0f MiB), after the sorts %.0f MiB (RSS %.0f MiB)\n",
                    r, remote.model()->rowCount(), refreshMs, refreshStall, sortMs, sortStall,
                    listed.first, listed.second, memory.first, memory.second);
        std::fflush(stdout);
        if (serve) {
            // A pause between refreshes, with the loop free.
            QElapsedTimer pause;
            pause.start();
            while (pause.elapsed() < 500)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        }
    }
    std::printf("longest stall: refresh %.1f ms, sort %.1f ms\n", worstRefresh, worstSort);
    return 0;
}
