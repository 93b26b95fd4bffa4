/*
 * Makes the asynchronous keychain jobs look like plain calls: read, write and remove each set up a
 * job, and runJob waits for it in a local event loop. Whatever happens comes back as Ok, NotFound
 * or Unavailable, the last with an error text.
 */
#include "sites/sitekeyring.h"

#include <QEventLoop>
#include <QTimer>
#include <qt6keychain/keychain.h>

namespace {

// Runs one job to its end or to the time-out. A job that times out is left
// to delete itself whenever (if ever) it finishes.
SiteKeyring::Result runJob(QKeychain::Job *job, int timeoutMs)
{
    SiteKeyring::Result result;
    job->setAutoDelete(true);
    // Without a secure store the job fails instead of saving the password unprotected.
    job->setInsecureFallback(false);
    QEventLoop loop;
    bool finished = false;
    // The loop is the context object, so the connection ends with it; a job finishing after the
    // time-out cannot reach these dead locals.
    QObject::connect(job, &QKeychain::Job::finished, &loop, [&](QKeychain::Job *done) {
        finished = true;
        switch (done->error()) {
        case QKeychain::NoError:
            result.status = SiteKeyring::Status::Ok;
            if (auto *reader = qobject_cast<QKeychain::ReadPasswordJob *>(done))
                result.password = reader->textData();
            break;
        case QKeychain::EntryNotFound:
            result.status = SiteKeyring::Status::NotFound;
            break;
        default:
            result.status = SiteKeyring::Status::Unavailable;
            result.error = done->errorString();
            if (result.error.isEmpty())
                result.error = QStringLiteral("error %1").arg(int(done->error()));
            break;
        }
        loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    job->start();
    // A quit before exec is lost, so a job already finished within start must skip the loop.
    if (!finished)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!finished) {
        result.status = SiteKeyring::Status::Unavailable;
        result.error = QStringLiteral("no answer within %1 s").arg(timeoutMs / 1000.0);
    }
    return result;
}

} // namespace

SiteKeyring::SiteKeyring(int timeoutMs)
    : m_timeoutMs(timeoutMs)
{
}

QString SiteKeyring::serviceName()
{
    // Part of each entry's identity: under another name, stored passwords are not found.
    return QStringLiteral("Harbelune");
}

SiteKeyring::Result SiteKeyring::read(const QString &key) const
{
    auto *job = new QKeychain::ReadPasswordJob(serviceName());
    job->setKey(key);
    return runJob(job, m_timeoutMs);
}

SiteKeyring::Result SiteKeyring::write(const QString &key, const QString &password) const
{
    auto *job = new QKeychain::WritePasswordJob(serviceName());
    job->setKey(key);
    job->setTextData(password);
    return runJob(job, m_timeoutMs);
}

SiteKeyring::Result SiteKeyring::remove(const QString &key) const
{
    auto *job = new QKeychain::DeletePasswordJob(serviceName());
    job->setKey(key);
    Result result = runJob(job, m_timeoutMs);
    // An entry already gone counts as removed.
    if (result.status == Status::NotFound)
        result.status = Status::Ok;
    return result;
}
