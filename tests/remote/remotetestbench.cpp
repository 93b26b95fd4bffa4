/*
 * Logs a client in to a test server, builds the remote pane around it and records what the pane
 * reports. The order is start or login first, then makeRemote, because rowNames and select use the
 * pane without checking that it exists. The client's display lines keep the current folder in the
 * shared state, and the pane's history follows once there is a pane.
 */
#include "remotetestbench.h"

#include "remote/remotelistmodel.h"
#include "remote/remotelistview.h"

#include <QDir>
#include <QFile>
#include <QItemSelectionModel>
#include <QSignalSpy>

bool RemoteTestBench::start(const QString &user, const QString &password)
{
    if (!server.isRunning() && !server.start())
        return false;
    return login(server.host(), server.port(), user, password);
}

bool RemoteTestBench::login(const QString &host, quint16 port, const QString &user,
                            const QString &password)
{
    // The flag lives inside the lambda and lasts from one message to the next. The window as
    // context ends the connection when it is destroyed, which happens before state and ftp go.
    QObject::connect(
        &ftp, &TFtpClient::OnDisplay, &window,
        [this, otherFolder = false](const QString &msg) mutable {
            // Each command sent sets the flag anew. After MKD new, the reply 257 "/new" is
            // ignored; a PWD after it clears the flag, and its 257 "/" counts again.
            if (msg.startsWith(QLatin1String("> ")) && msg.size() > 2 && msg.at(2).isLetter())
                otherFolder = msg.startsWith(QLatin1String("> MKD ")) ||
                              msg.startsWith(QLatin1String("> RMD "));
            if (!msg.startsWith(QLatin1String("< 257 ")) || otherFolder)
                return;
            // A quote inside a path is sent doubled, so the path runs from the first quote to the
            // last: "/a""b" is cut to /a""b and becomes /a"b.
            const qsizetype open = msg.indexOf(QLatin1Char('"'));
            const qsizetype close = msg.lastIndexOf(QLatin1Char('"'));
            if (open >= 0 && close > open) {
                state.setCurrentRemoteDir(msg.mid(open + 1, close - open - 1)
                                              .replace(QLatin1String("\"\""), QLatin1String("\"")));
                if (remote)
                    remote->SyncDirectoryHistory(state.currentRemoteDir());
            }
        });
    ftp.setHostName(host);
    ftp.setPort(QString::number(port));
    ftp.setUserName(user);
    ftp.setPassWord(password);
    ftp.SetPassive(true);
    ftp.setTimeout(10);
    // The test server's MLSD reports a link as the thing it points to; these
    // tests look at link rows and LIST lines, which only LIST shows.
    ftp.setListOnly(true);
    // The spy exists before ConnectAsync, so a result that comes early is not missed.
    QSignalSpy done(&ftp, &TFtpClient::OnRequestDone);
    if (!ftp.ConnectAsync() || !done.wait(10000))
        return false;
    // The second argument is the request's error code, and 0 is success.
    if (done.first().at(1).toInt() != 0)
        return false;
    state.setConnected(true);
    QByteArray dir;
    if (!ftp.PrintDir(dir))
        return false;
    state.setCurrentRemoteDir(QString::fromUtf8(dir));
    return state.currentRemoteDir() == QLatin1String("/");
}

void RemoteTestBench::makeRemote(RemoteDirectoryHooks hooks)
{
    // These five hooks replace whatever the caller passed for them; the others stay as given.
    hooks.logStatus = [this](const QString &s) { statusLines << s; };
    hooks.logError = [this](const QString &s) { errorLines << s; };
    // Goes up and down with each call, so 0 afterwards means that every busy start had its end.
    hooks.setBusy = [this](bool on) { busyDepth += on ? 1 : -1; };
    hooks.openDocument = [this](const QString &folder, const RemoteEntry &e) {
        opened.append({folder, e.Name});
    };
    hooks.download = [this] { ++downloads; };
    remote =
        std::make_unique<RemoteDirectory>(&session, &state, &settings, &window, std::move(hooks));
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(remote->panelHistory);
    layout->addWidget(remote->ListView);
    window.resize(500, 600);
    window.show();
}

QStringList RemoteTestBench::rowNames() const
{
    QStringList names;
    for (const RemoteEntry &e : remote->model()->entries())
        names << e.Name;
    return names;
}

void RemoteTestBench::select(const QStringList &names)
{
    QItemSelectionModel *sel = remote->ListView->selectionModel();
    sel->clearSelection();
    // Rows are added one by one to the emptied selection; a name that is not in the list is passed
    // over silently.
    for (int r = 0; r < remote->model()->rowCount(); ++r) {
        if (names.contains(remote->model()->entry(r).Name))
            sel->select(remote->model()->index(r, 0),
                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
}

QList<QByteArray> RemoteTestBench::commands() const
{
    static const QList<QByteArray> chatter = {"PASV", "EPSV", "PORT", "EPRT",
                                              "TYPE", "LIST", "MLSD"};
    QList<QByteArray> out;
    for (const QByteArray &c : server.receivedCommands()) {
        // Only the verb is compared, in upper case; a command that is kept goes out whole, with
        // its argument.
        const QByteArray verb = c.split(' ').first().toUpper();
        if (!chatter.contains(verb))
            out << c;
    }
    return out;
}

void RemoteTestBench::writeFile(const QString &relative, const QByteArray &data)
{
    // The parent folder has to exist, as QFile does not create it; makeDir makes it with all its
    // parents.
    QFile f(server.filePath(relative));
    if (f.open(QIODevice::WriteOnly))
        f.write(data);
}

void RemoteTestBench::makeDir(const QString &relative)
{
    QDir().mkpath(server.filePath(relative));
}
