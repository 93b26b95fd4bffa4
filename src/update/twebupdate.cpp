#include "update/twebupdate.h"

#include "update/httpproxy.h"
#include "update/updateurls.h"
#include "update/versioncompare.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

TWebUpdate::TWebUpdate(QObject *parent)
    : QObject(parent)
{
}

bool TWebUpdate::CheckVersion(const QString &url, const QString &current)
{
    m_failed = false;
    m_errorString.clear();
    m_fetched.clear();
    if (!Fetch(url))
        return false;
    return IsNewerVersion(m_fetched, current.toUtf8());
}

void TWebUpdate::Fail(const QString &reason)
{
    m_failed = true;
    m_errorString = reason;
    m_fetched.clear();
}

bool TWebUpdate::Fetch(const QString &url)
{
    // Only web addresses: a file:// or other address from the settings must
    // not make the check read something else.
    if (!IsWebUrl(url)) {
        Fail(tr("Not an http or https address: %1").arg(url));
        return false;
    }

    // A manager for this one check; the proxy is always set explicitly, so
    // Qt never picks one of its own.
    QNetworkAccessManager manager;
    manager.setProxy(ProxyFromEnvironment());

    QNetworkRequest request{QUrl(url)};
    QNetworkReply *reply = manager.get(request);

    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    bool timedOut = false;
    bool tooLarge = false;
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // The version file is a few bytes; anything large is not one.
    connect(reply, &QNetworkReply::downloadProgress, &loop, [&tooLarge, reply](qint64 received) {
        if (received > MaximumBodySize) {
            tooLarge = true;
            reply->abort();
        }
    });
    connect(&timer, &QTimer::timeout, &loop, [&timedOut, reply] {
        timedOut = true;
        reply->abort();
    });
    timer.start(m_timeoutMs);
    if (!reply->isFinished())
        loop.exec();
    timer.stop();

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (timedOut) {
        Fail(tr("No answer from %1 within %2 s").arg(url).arg(m_timeoutMs / 1000.0, 0, 'g', 3));
    } else if (tooLarge) {
        Fail(tr("The answer from %1 is larger than %2 bytes").arg(url).arg(MaximumBodySize));
    } else if (status >= 400) {
        Fail(tr("HTTP status %1 from %2").arg(status).arg(url));
    } else if (reply->error() != QNetworkReply::NoError) {
        Fail(reply->errorString());
    } else {
        m_fetched = reply->readAll();
    }
    // The manager goes out of scope here and takes the reply with it.
    return !m_failed;
}
