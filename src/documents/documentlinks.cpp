// Documents that are symbolic links on the server: which file a save must
// replace, and with which permissions. A link's own mode ("lrwxrwxrwx") is no
// mode for a file, and a rename over the link's
// name would put a plain file in its place.
#include "documents/documentmanager.h"

#include "remote/texthelpers.h"
#include "session/remoteentry.h"
#include "session/remotesession.h"

namespace {

// Enough for a chain of links a site really uses; a loop ends here too.
constexpr int MaxLinkHops = 8;

} // namespace

DocumentManager::LinkLookup DocumentManager::followLink(const QString &folder,
                                                        const QString &listedTarget)
{
    LinkLookup found;
    if (listedTarget.isEmpty()) {
        found.why = tr("the listing does not name its target");
        return found;
    }
    QByteArray target = ResolveLinkTarget(toRemote(AddSlash(folder)), toRemote(listedTarget));
    for (int hop = 0; hop < MaxLinkHops; ++hop) {
        if (target.isEmpty()) {
            found.why = tr("its target names no file");
            return found;
        }
        if (connectionGone()) {
            found.why = tr("the connection was lost");
            return found;
        }
        const RemoteResult<RemoteStat> there = m_session->statShowingLinks(target);
        settle();
        if (!there.ok()) {
            found.why = tr("its target %1 cannot be read (%2)")
                            .arg(QString::fromUtf8(target), there.error().message);
            return found;
        }
        const RemoteStat &row = there.value();
        if (row.kind == RemoteKind::link) {
            target = ResolveLinkTarget(RemoteFolderPart(target), row.linkTarget);
            continue;
        }
        if (row.kind != RemoteKind::file) {
            found.why = tr("its target %1 is a folder").arg(QString::fromUtf8(target));
            return found;
        }
        if (row.mode < 0) {
            // A file made without its permissions might not be served.
            found.why =
                tr("the permissions of its target %1 are not known").arg(QString::fromUtf8(target));
            return found;
        }
        found.target = target;
        found.mode = row.mode;
        found.listed.source = row.modifiedUtc.isValid() ? RemoteFingerprint::Source::Facts
                                                        : RemoteFingerprint::Source::Listing;
        found.listed.size = row.size;
        found.listed.modified =
            row.modifiedUtc.isValid()
                ? row.modifiedUtc.toUTC().toString(QStringLiteral("yyyyMMddHHmmss"))
                : row.listedTime;
        return found;
    }
    found.why = tr("it leads through too many links");
    return found;
}

void DocumentManager::openLink(RemoteDocumentState &server, const QString &folder,
                               const QString &name, const QString &listedTarget)
{
    const LinkLookup link = followLink(folder, listedTarget);
    if (link.target.isEmpty()) {
        // A store through the link's name writes into its target on UNIX
        // servers; size and time asked by name are the target's too.
        server.fingerprint = readFingerprint(server.remoteName);
        m_hooks.logStatus(
            tr("%1 is a link, and %2: saves store straight to its name.").arg(name, link.why));
        return;
    }
    server.linkTarget = link.target;
    server.mode = link.mode;
    server.fingerprint = readFingerprint(link.target);
    if (!server.fingerprint.isKnown())
        server.fingerprint = link.listed;
    m_hooks.logStatus(tr("%1 is a link to %2: saves replace that file.")
                          .arg(name, QString::fromUtf8(link.target)));
}
