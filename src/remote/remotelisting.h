#pragma once

#include "remote/remotelistmodel.h"

#include <QString>
#include <QStringList>

#include <functional>

// Rows from this many on are sorted and freed away from the window.
constexpr int AwaySortRows = 10000;

// What one refresh of the remote list reads: plain data, no widgets, so
// that a large listing is read, parsed, keyed and sorted on a worker.
struct RemoteListingRequest
{
    QString path;                 // the listing file the client wrote
    bool listed = false;          // false: the listing failed, the file is not read
    bool atRoot = false;          // the folder is "/": no ".." row
    QStringList binaryExtensions; // ".exe", ".zip": for the icons
    int sortColumn = -1;
    bool descending = false;
};

struct RemoteListing
{
    RemoteListModel::Prepared prepared;
    bool serverIsWindows = false; // the lines had the shape of a Windows server's
};

// Reads and parses the listing and sorts its rows; a ".." row is added
// below the root when the listing had none. Blocks; runs away from the
// window for a large file.
RemoteListing LoadRemoteListing(const RemoteListingRequest &request);

// The rows of a folder whose listing could not be read: only "..", below the root.
RemoteListModel::Prepared EmptyRemoteListing(bool atRoot, int sortColumn, bool descending);

// Runs work on a thread of its own and waits for it in a nested event loop,
// so that the window keeps painting and answering meanwhile (as it does
// while the client's blocking requests wait). work must touch no widget.
void RunAway(const std::function<void()> &work);

// Frees rows on a pool thread: 100,000 of them take the window 20 ms or more.
void DiscardAway(RemoteListModel::Prepared rows);
