#pragma once

#include <QString>
#include <QtGlobal>

// Which multi-step operation is running.
enum BusyStateCode : quint8 {
    NotBusy = 0,
    DocumentTransfer = 1,
    QueueRunning = 2,
    Connecting = 3,
    Aborting = 5,
};

// The window-wide session state that every room reads and some rooms set.
// One instance, owned by the main window and handed to each controller.
struct SessionState
{
    bool Connected = false; // a logged-in session exists
    // The server ended the session (421, closed connection, no answer); it
    // stays Connected and logs in again at the next command that needs it.
    bool SessionDropped = false;
    bool IsBusy = false; // an operation runs (hourglass, Abort enabled)
    quint8 BusyState = NotBusy;
    bool ServerIsWindows = false;
    QString CurrentRemoteDir;
    QString PendingRemoteDir; // where to return after the next login or upload
    qint64 TransferSize = 0;  // expected size of the file in transfer
    bool AbortRequested = false;
    quint32 LastActivityTick = 0;
};
