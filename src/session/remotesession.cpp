#include "session/remotesession.h"

RemoteSession::RemoteSession(QObject *parent)
    : QObject(parent)
{
    qRegisterMetaType<RemoteError>();
}

RemoteSession::~RemoteSession() = default;
