/*
 * Sorts SFTP status codes into the few kinds a caller acts on. Codes without a case become Other,
 * success and end of file included, so rule those out first.
 */
#include "sftperror.h"

#include <libssh/sftp.h>

RemoteError::Kind SftpStatusKind(int status)
{
    switch (status) {
    case SSH_FX_NO_SUCH_FILE:
    case SSH_FX_NO_SUCH_PATH:
        return RemoteError::Kind::NotFound;
    case SSH_FX_PERMISSION_DENIED:
    case SSH_FX_WRITE_PROTECT:
        return RemoteError::Kind::Denied;
    case SSH_FX_FILE_ALREADY_EXISTS:
        return RemoteError::Kind::Exists;
    case SSH_FX_NO_CONNECTION:
    case SSH_FX_CONNECTION_LOST:
        return RemoteError::Kind::Lost;
    default:
        return RemoteError::Kind::Other;
    }
}
