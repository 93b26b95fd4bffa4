#pragma once

#include "session/remoteerror.h"

#include <QString>

// The kind of an FTP failure, read from the client's error text ("550 No
// such file or directory.") and the state the failure left behind.
struct FtpErrorReading
{
    RemoteError::Kind kind = RemoteError::Kind::Other;
    // A refusal (550, 553, 450) whose words say neither "not there" nor
    // "not allowed": only asking after the name tells which it was.
    bool ambiguous = false;
};

FtpErrorReading ReadFtpError(const QString &message, bool controlOpen, bool abortRequested);

// The reply code that leads an error text; 0 when it has none.
int FtpErrorCode(const QString &message);
