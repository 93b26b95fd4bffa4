// Documents that are symbolic links on the server: which file a save must
// replace, and with which permissions. A link's own listing line says
// "lrwxrwxrwx", which is no mode for a file, and a rename over the link's
// name would put a plain file in its place.
#include "documents/documentmanager.h"

#include "ftp/ftpclient.h"
#include "ftp/listingparser.h"
#include "remote/texthelpers.h"
#include "session/remoteentry.h"

namespace {

// Enough for a chain of links a site really uses; a loop ends here too.
constexpr int MaxLinkHops = 8;

} // namespace

bool DocumentManager::listedEntry(const QByteArray &path, RemoteEntry *entry)
{
    // A folder's listing names its entries by their own names; some servers
    // answer "LIST link" with nothing at all, so the folder is read then.
    const QByteArray name = RemoteNamePart(path);
    const QByteArray folder = RemoteFolderPart(path);
    if (name.isEmpty())
        return false;
    if (findListed(path, path, entry))
        return true;
    return !connectionGone() && findListed(folder, name, entry);
}

bool DocumentManager::findListed(const QByteArray &argument, const QByteArray &path,
                                 RemoteEntry *entry)
{
    // MLSD lists folders only, and many servers report a link there as
    // the file it points at: a LIST line tells both the kind and the mode.
    QByteArray listing;
    const bool listOnly = m_ftp->listOnly();
    m_ftp->setListOnly(true);
    m_ftp->setHostFileName(argument);
    const bool ok = m_ftp->ListDir(listing);
    m_ftp->setListOnly(listOnly);
    if (!ok)
        return false;
    const QByteArray name = RemoteNamePart(path);
    const ListingParser::Result parsed = ListingParser::Parse(listing, {});
    for (const RemoteEntry &row : parsed.entries) {
        // "LIST path" answers with the name or with the path as sent.
        if (row.RawName == path || row.RawName == name ||
            row.RawName.endsWith(QByteArray(QByteArray(1, '/') + name))) {
            *entry = row;
            return true;
        }
    }
    return false;
}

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
        RemoteEntry row;
        if (!listedEntry(target, &row)) {
            found.why = tr("its target %1 cannot be read").arg(QString::fromUtf8(target));
            return found;
        }
        if (row.Kind == RemoteKind::link) {
            target = ResolveLinkTarget(RemoteFolderPart(target), toRemote(row.LinkTarget));
            continue;
        }
        if (row.Kind != RemoteKind::file) {
            found.why = tr("its target %1 is a folder").arg(QString::fromUtf8(target));
            return found;
        }
        int mode = ModeFromAttributes(row.Attributes);
        if (mode < 0 && featured("MLST")) {
            QByteArray line;
            m_ftp->setHostFileName(target);
            if (m_ftp->FileFacts(line))
                mode = ParseMlstFacts(line).mode;
        }
        if (mode < 0) {
            // A file made without its permissions might not be served.
            found.why =
                tr("the permissions of its target %1 are not known").arg(QString::fromUtf8(target));
            return found;
        }
        found.target = target;
        found.mode = mode;
        bool sized = false;
        const qint64 size = row.RawSize.toLongLong(&sized);
        found.listed.source = RemoteFingerprint::Source::Listing;
        found.listed.size = sized ? size : -1;
        found.listed.modified = row.Modified;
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
        // A STOR through the link's name writes into its target on UNIX
        // servers; size and time asked by name are the target's too.
        server.fingerprint = readFingerprint(server.remoteName, RemoteFingerprint::Source::None);
        m_hooks.logStatus(
            tr("%1 is a link, and %2: saves store straight to its name.").arg(name, link.why));
        return;
    }
    server.linkTarget = link.target;
    server.mode = link.mode;
    server.fingerprint = readFingerprint(link.target, RemoteFingerprint::Source::None);
    if (!server.fingerprint.isKnown())
        server.fingerprint = link.listed;
    m_hooks.logStatus(tr("%1 is a link to %2: saves replace that file.")
                          .arg(name, QString::fromUtf8(link.target)));
}
