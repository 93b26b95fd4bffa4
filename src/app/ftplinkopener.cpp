#include "app/ftplinkopener.h"

FtpLinkOpener::FtpLinkOpener(FtpLinkHooks hooks, QObject *parent)
    : QObject(parent)
    , m_hooks(std::move(hooks))
{
    // The session reports its steps through the window's state; a short poll
    // follows it without wiring into the session's own signals.
    m_poll.setInterval(50);
    QObject::connect(&m_poll, &QTimer::timeout, this, &FtpLinkOpener::tick);
}

quint16 FtpLinkOpener::portFor(const QString &host) const
{
    return host.compare(m_serverHost, Qt::CaseInsensitive) == 0 ? m_serverPort : quint16(0);
}

std::optional<FtpEncryption> FtpLinkOpener::encryptionFor(const QString &host) const
{
    if (m_serverSecure && host.compare(m_serverHost, Qt::CaseInsensitive) == 0)
        return FtpEncryption::Implicit;
    return std::nullopt;
}

bool FtpLinkOpener::sameServer(const FtpLink &a, const FtpLink &b)
{
    return a.host.compare(b.host, Qt::CaseInsensitive) == 0 && a.port == b.port &&
           a.user == b.user && a.secure == b.secure;
}

void FtpLinkOpener::open(const QList<FtpLink> &links, const QStringList &problems)
{
    // From the event loop: the window is on screen before a message or the
    // password question appears.
    QTimer::singleShot(0, this, [this, links, problems] { begin(links, problems); });
}

void FtpLinkOpener::begin(const QList<FtpLink> &links, const QStringList &problems)
{
    for (const QString &problem : problems)
        m_hooks.reportError(problem);
    if (links.isEmpty())
        return;
    const FtpLink first = links.first();
    for (const FtpLink &link : links) {
        if (sameServer(link, first))
            m_pending.append(link);
        else
            m_hooks.reportError(
                tr("Not opened: %1 (one server per start).").arg(link.displayText()));
    }
    m_serverHost = first.host;
    m_serverPort = first.port;
    m_serverSecure = first.secure;
    m_hooks.prepareSession(first);
    m_hooks.logStatus(tr("Opening %1").arg(first.displayText()));
    m_step = Step::Connecting;
    m_hooks.connect();
    m_poll.start();
    tick();
}

QString FtpLinkOpener::targetFolder(const FtpLink &link) const
{
    if (link.folder.startsWith(QLatin1Char('/')))
        return link.folder;
    if (link.folder.isEmpty())
        return m_loginFolder;
    QString base = m_loginFolder;
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    return base + link.folder;
}

void FtpLinkOpener::tick()
{
    if (m_step == Step::Idle || m_hooks.connecting() || m_hooks.busy())
        return;
    if (!m_hooks.connected()) {
        // The session has said why it has no connection; only a file that
        // was asked for deserves a message of its own.
        for (const FtpLink &link : std::as_const(m_pending)) {
            const QString text = tr("Not opened: %1 (no connection).").arg(link.displayText());
            if (link.fileName.isEmpty())
                m_hooks.logStatus(text);
            else
                m_hooks.reportError(text);
        }
        m_pending.clear();
        finish();
        return;
    }
    if (m_step == Step::Connecting)
        m_loginFolder = m_hooks.currentFolder();
    if (m_step == Step::Changing) {
        const QString now = m_hooks.currentFolder();
        QString target = m_target;
        while (target.size() > 1 && target.endsWith(QLatin1Char('/')))
            target.chop(1);
        const bool arrived = now != m_folderBefore || now == target;
        const FtpLink link = m_pending.takeFirst();
        if (!arrived) {
            // Opening the name in the folder still shown would edit (and
            // later save over) a different file.
            m_hooks.reportError(
                tr("Not opened: %1 (cannot change to %2).").arg(link.displayText(), m_target));
        } else if (!link.fileName.isEmpty()) {
            m_hooks.openDocument(now, link.fileName, link.rawFileName);
        }
    }
    startNext();
}

void FtpLinkOpener::startNext()
{
    while (!m_pending.isEmpty()) {
        const FtpLink &link = m_pending.first();
        m_target = targetFolder(link);
        if (m_target == m_hooks.currentFolder()) {
            const FtpLink here = m_pending.takeFirst();
            if (!here.fileName.isEmpty())
                m_hooks.openDocument(m_hooks.currentFolder(), here.fileName, here.rawFileName);
            continue;
        }
        m_folderBefore = m_hooks.currentFolder();
        m_step = Step::Changing;
        m_hooks.changeFolder(m_target);
        return; // a later tick sees where the change landed
    }
    finish();
}

void FtpLinkOpener::finish()
{
    m_poll.stop();
    m_step = Step::Idle;
    emit finished();
}
