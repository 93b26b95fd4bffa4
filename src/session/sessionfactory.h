#pragma once

#include "session/remotesession.h"

#include <QString>

#include <memory>

// Opens more sessions to the server of an open one, for work that runs
// beside it (parallel transfers): the same login, the same protection, and
// none of the questions the first login asked (a trusted certificate or
// host key is trusted again without asking; a password typed is used again).
//
// openAnother() may be called on any thread, by several threads at once;
// the session it returns lives on (and must be used and destroyed on) the
// calling thread, whose event loop runs while the login waits. It never
// asks the user anything: what the first login did not settle fails.
class SessionFactory
{
public:
    virtual ~SessionFactory() = default;

    virtual RemoteResult<std::unique_ptr<RemoteSession>> openAnother() = 0;
    // "user@host:port" of the sessions it opens.
    virtual QString serverName() const = 0;
};
