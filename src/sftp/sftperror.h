#pragma once

#include "session/remoteerror.h"

// An SFTP status code as the kind of error a caller acts on.
RemoteError::Kind SftpStatusKind(int status);
