#pragma once

#include "base/runaway.h"

#include "remote/remotelistmodel.h"
#include "session/remoteerror.h"

#include <QStringList>

#include <functional>

class RemoteSession;

// Rows from this many on are sorted and freed away from the window.
constexpr int AwaySortRows = 10000;

// How one refresh of the remote list is to be read and ordered.
struct RemoteListingRequest
{
    bool atRoot = false;          // the folder is "/": no ".." row
    QStringList binaryExtensions; // ".exe", ".zip": for the icons
    int sortColumn = -1;
    bool descending = false;
    bool showLinks = false; // a link to a folder is listed as a link (walks that delete)
};

struct RemoteListing
{
    bool listed = false;
    RemoteError error; // why not, when !listed
    RemoteListModel::Prepared prepared;
    bool serverIsWindows = false; // the server ends its lines with CR LF
};

// Lists the session's current folder and keys and sorts its rows, with a
// ".." row below the root; without widgets. Blocks as the session does;
// a large listing is sorted away from the window. A failed listing gives
// only the ".." row: an empty list must not pass for an empty folder.
RemoteListing LoadRemoteListing(RemoteSession &session, const RemoteListingRequest &request);

// The rows of a folder whose listing could not be read: only "..", below the root.
RemoteListModel::Prepared EmptyRemoteListing(bool atRoot, int sortColumn, bool descending);

// Frees rows on a pool thread: 100,000 of them take the window 20 ms or more.
void DiscardAway(RemoteListModel::Prepared rows);
