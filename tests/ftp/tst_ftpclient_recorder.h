#pragma once

#include "ftp/ftpclient.h"

#include <QList>
#include <QObject>
#include <QPair>
#include <QStringList>
#include <QTest>

// Keeps what a TFtpClient reports, for the client tests.
class ClientRecorder : public QObject
{
    Q_OBJECT
public:
    explicit ClientRecorder(TFtpClient *client)
        : m_client(client)
    {
        connect(client, &TFtpClient::OnDisplay, this,
                [this](const QString &msg) { display << msg; });
        connect(client, &TFtpClient::OnRequestDone, this, [this](int kind, int error) {
            done << qMakePair(kind, error);
            doneInsideCall << insideCall;
        });
    }

    // Waits until `count` request-done events have arrived.
    bool waitDone(int count = 1, int ms = 10000)
    {
        return QTest::qWaitFor([&] { return done.size() >= count; }, ms);
    }

    bool displayed(const QString &text) const { return display.contains(text); }
    bool displayedStart(const QString &start) const
    {
        for (const QString &line : display)
            if (line.startsWith(start))
                return true;
        return false;
    }

    QStringList display;
    QList<QPair<int, int>> done;
    QList<bool> doneInsideCall;
    bool insideCall = false; // set by a test around a blocking call

private:
    TFtpClient *m_client;
};
