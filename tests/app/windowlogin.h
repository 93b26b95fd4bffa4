#pragma once

// The main window logged in to a test server the way a user does it: host,
// user and password in the toolbar, then Connect.
#include "app/mainform.h"
#include "ftp/ftpsession.h"
#include "session/sessionstate.h"
#include "settings/runtimesettings.h"
#include "settings/settingsfile.h"
#include "settings/settingsstore.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

// A plain test server: allowed as if "Always allow for this server" was ticked.
inline void AllowPlainTestLogin(const QString &host, quint16 port)
{
    const auto settings = OpenSettingsFile();
    SettingsStore::AllowPlainLogin(*settings, host, port);
}

// True once the session is logged in and idle.
inline bool ConnectWindow(TMainForm &form, const QString &host, quint16 port,
                          const QString &user = QStringLiteral("bob"),
                          const QString &password = QStringLiteral("secret"))
{
    AllowPlainTestLogin(host, port);
    form.runtime().FtpPort = port;
    form.Session->dxHost->setEditText(host);
    form.Session->dxUser->setText(user);
    form.Session->setPassword(password);
    form.Session->mConnectClick();
    return QTest::qWaitFor(
        [&form] {
            return form.state().connected() && form.state().busyState() == BusyState::NotBusy;
        },
        8000);
}
