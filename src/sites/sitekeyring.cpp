/*
 * Reads, writes and deletes one keyring password per call, turning QtKeychain's asynchronous jobs
 * into blocking ones. Each public call builds a job, sets its key and hands it to runJob, which
 * starts it and waits in a local event loop for the end or the time-out. After a successful read
 * or write, labelEntry goes to the Secret Service over D-Bus to give the entry a readable label,
 * and its outcome does not change the result returned.
 */
#include "sites/sitekeyring.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QEventLoop>
#include <QMap>
#include <QTimer>
#include <qt6keychain/keychain.h>

namespace {

const QString SecretService = QStringLiteral("org.freedesktop.secrets");
const QString SecretItem = QStringLiteral("org.freedesktop.Secret.Item");
const QString Properties = QStringLiteral("org.freedesktop.DBus.Properties");

// QtKeychain labels every entry with the service name alone, so the
// desktop's keyring window would list each site as "Harbelune". The label is
// set on the Secret Service's item itself, found by the attributes QtKeychain
// filed it under. Best effort: a keyring without the Secret Service (KWallet's
// own interface) keeps its own label.
void labelEntry(const QString &service, const QString &key, const QString &label, int timeoutMs)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    using Attributes = QMap<QString, QString>;
    // The map type has to be known to Qt's D-Bus type system before it can be sent as a message
    // argument.
    qDBusRegisterMetaType<Attributes>();
    QDBusMessage search = QDBusMessage::createMethodCall(
        SecretService, QStringLiteral("/org/freedesktop/secrets"),
        QStringLiteral("org.freedesktop.Secret.Service"), QStringLiteral("SearchItems"));
    search << QVariant::fromValue(
        Attributes{{QStringLiteral("server"), service}, {QStringLiteral("user"), key}});
    const QDBusMessage found = bus.call(search, QDBus::Block, timeoutMs);
    // A failed search ends the labelling quietly, since the password itself has already been read
    // or written by then.
    if (found.type() != QDBusMessage::ReplyMessage || found.arguments().isEmpty())
        return;
    // Locked items (the second list) cannot be relabelled until unlocked.
    const auto unlocked = qdbus_cast<QList<QDBusObjectPath>>(found.arguments().at(0));
    for (const QDBusObjectPath &item : unlocked) {
        QDBusMessage get = QDBusMessage::createMethodCall(SecretService, item.path(), Properties,
                                                          QStringLiteral("Get"));
        get << SecretItem << QStringLiteral("Label");
        const QDBusMessage current = bus.call(get, QDBus::Block, timeoutMs);
        // An entry that already has the right label is left alone, which spares a write on later
        // reads. The property comes wrapped in a D-Bus variant and is unwrapped before comparing;
        // an error reply goes on to the Set below.
        if (current.type() == QDBusMessage::ReplyMessage && !current.arguments().isEmpty() &&
            qdbus_cast<QDBusVariant>(current.arguments().at(0)).variant().toString() == label)
            continue;
        QDBusMessage set = QDBusMessage::createMethodCall(SecretService, item.path(), Properties,
                                                          QStringLiteral("Set"));
        // Set expects its value as a variant, so a bare string would not match the method's
        // signature.
        set << SecretItem << QStringLiteral("Label") << QVariant::fromValue(QDBusVariant(label));
        bus.call(set, QDBus::Block, timeoutMs);
    }
}

// Runs one job to its end or to the time-out. A job that times out is left
// to delete itself whenever (if ever) it finishes.
SiteKeyring::Result runJob(QKeychain::Job *job, int timeoutMs)
{
    SiteKeyring::Result result;
    // The job deletes itself after it has finished, so callers must not delete it or use it after
    // runJob returns; the handler below copies out what is needed.
    job->setAutoDelete(true);
    // With the fallback off, QtKeychain reports an error when no keyring is there instead of
    // storing the password as plain text.
    job->setInsecureFallback(false);
    QEventLoop loop;
    bool finished = false;
    // The loop is the context object, so the connection ends with this function. A job that
    // finishes after the time-out then cannot write to the locals captured by reference.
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
    // The job may finish inside start(). A quit() before exec() has no effect, so entering the
    // loop then would wait out the whole time-out.
    if (!finished)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!finished) {
        result.status = SiteKeyring::Status::Unavailable;
        result.error = QCoreApplication::translate("SiteKeyring", "no answer within %1 s")
                           .arg(timeoutMs / 1000.0);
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
    return QStringLiteral("Harbelune");
}

QString SiteKeyring::itemLabel(const QString &key)
{
    return serviceName() + QStringLiteral(": ") + key;
}

SiteKeyring::Result SiteKeyring::read(const QString &key) const
{
    auto *job = new QKeychain::ReadPasswordJob(serviceName());
    job->setKey(key);
    Result result = runJob(job, m_timeoutMs);
    // Entries stored by earlier versions get the site's label too.
    if (result.status == Status::Ok)
        labelEntry(serviceName(), key, itemLabel(key), m_timeoutMs);
    return result;
}

SiteKeyring::Result SiteKeyring::write(const QString &key, const QString &password) const
{
    auto *job = new QKeychain::WritePasswordJob(serviceName());
    job->setKey(key);
    job->setTextData(password);
    Result result = runJob(job, m_timeoutMs);
    if (result.status == Status::Ok)
        labelEntry(serviceName(), key, itemLabel(key), m_timeoutMs);
    return result;
}

SiteKeyring::Result SiteKeyring::remove(const QString &key) const
{
    auto *job = new QKeychain::DeletePasswordJob(serviceName());
    job->setKey(key);
    Result result = runJob(job, m_timeoutMs);
    if (result.status == Status::NotFound)
        result.status = Status::Ok;
    return result;
}
