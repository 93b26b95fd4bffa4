#pragma once

#include "session/remoteentry.h"
#include "session/remotesession.h"

#include <libssh/sftp.h>

// An entry of an SFTP directory read (its attributes and long name) as a
// row of the remote list; linkTarget is filled in for links.
RemoteEntry SftpEntryFromAttributes(const sftp_attributes attributes, const QByteArray &linkTarget);
RemoteStat SftpStatFromAttributes(const sftp_attributes attributes, const QByteArray &linkTarget);
// "drwxr-xr-x" for a kind and permission bits.
QString SftpModeText(RemoteKind kind, int mode);
