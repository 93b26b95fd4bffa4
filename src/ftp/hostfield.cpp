/*
 * Splits the text of a host field into host and port, joins the two again, and reads either a
 * plain host or a whole address to connect to. ReadHostTarget hands text that looks like a URL to
 * ParseRemoteLink and the rest to SplitHostField. A field that cannot be used comes back with
 * valid still false, from ReadHostTarget together with an error text.
 */
#include "ftp/hostfield.h"

#include "ftp/ftplink.h"

#include <QCoreApplication>

namespace {

bool validPort(const QString &text)
{
    bool ok = false;
    const uint port = text.toUInt(&ok);
    // toUInt() would take "+21", hence the test for the sign; "0", "65536" and an empty text fail
    // as well.
    return ok && port >= 1 && port <= 65535 && !text.startsWith(QLatin1Char('+'));
}

// A host name or address may hold no blank, bracket, slash or "@": those
// would belong to a URL or a user, not to the host.
bool validHost(const QString &host)
{
    if (host.isEmpty())
        return false;
    for (const QChar c : host) {
        if (c.isSpace() || c == QLatin1Char('[') || c == QLatin1Char(']') ||
            c == QLatin1Char('/') || c == QLatin1Char('@'))
            return false;
    }
    return true;
}

} // namespace

HostField SplitHostField(const QString &text)
{
    const QString field = text.trimmed();
    HostField out;
    if (field.startsWith(QLatin1Char('['))) {
        const qsizetype close = field.indexOf(QLatin1Char(']'));
        if (close < 0)
            return out;
        const QString host = field.mid(1, close - 1);
        const QString rest = field.mid(close + 1);
        // Brackets are for IPv6 addresses alone: "[ftp.example.org]" holds no colon and is
        // refused.
        if (!validHost(host) || !host.contains(QLatin1Char(':')))
            return out;
        // After the bracket comes either nothing or a colon with a valid port, so "[::1]2121" and
        // "[::1]:" are both refused.
        if (!rest.isEmpty() && (!rest.startsWith(QLatin1Char(':')) || !validPort(rest.mid(1))))
            return out;
        out.host = host;
        out.port = rest.mid(1);
        out.valid = true;
        return out;
    }
    const qsizetype colons = field.count(QLatin1Char(':'));
    if (colons == 1) {
        const qsizetype colon = field.indexOf(QLatin1Char(':'));
        const QString host = field.left(colon);
        const QString port = field.mid(colon + 1);
        if (!validHost(host) || !validPort(port))
            return out;
        out.host = host;
        out.port = port;
        out.valid = true;
        return out;
    }
    // No colon: a name; two or more: an IPv6 address, which without brackets
    // cannot carry a port.
    if (!validHost(field))
        return out;
    out.host = field;
    out.valid = true;
    return out;
}

QString JoinHostField(const QString &host, quint16 port)
{
    if (port == 0)
        return host;
    // Without brackets "::1" and 2121 would give "::1:2121", which SplitHostField reads as an
    // address with no port.
    const QString name =
        host.contains(QLatin1Char(':')) ? QLatin1Char('[') + host + QLatin1Char(']') : host;
    return name + QLatin1Char(':') + QString::number(port);
}

HostTarget ReadHostTarget(const QString &text)
{
    HostTarget target;
    const QString field = text.trimmed();
    if (LooksLikeUrl(field)) {
        RemoteLink link;
        if (!ParseRemoteLink(field, link, target.error))
            return target;
        target.valid = true;
        target.isAddress = true;
        target.protocol = link.protocol;
        target.secure = link.secure;
        target.host = link.host;
        target.port = link.port;
        target.user = link.user;
        target.password = link.password;
        target.hasPassword = link.hasPassword;
        // The slash is added only where it is missing: folder "/var" and file name "www" become
        // "/var/www".
        if (!link.rawFolder.isEmpty())
            target.path = link.rawFolder.endsWith('/') ? link.rawFolder : link.rawFolder + '/';
        target.path += link.rawFileName;
        return target;
    }
    const HostField plain = SplitHostField(field);
    if (!plain.valid) {
        target.error =
            QCoreApplication::translate("HostField", "\"%1\" is not a host name.").arg(field);
        return target;
    }
    target.valid = true;
    target.host = plain.host;
    // The cast loses nothing, as SplitHostField lets only 1 to 65535 through.
    target.port = plain.port.isEmpty() ? 0 : quint16(plain.port.toUInt());
    return target;
}
