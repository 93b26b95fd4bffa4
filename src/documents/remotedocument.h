#pragma once

#include "documents/remotefingerprint.h"

#include <QByteArray>
#include <QString>

// Where a document of a server belongs and what that server was last known
// to hold: the save's conflict check, its "unchanged" test and the copy kept
// in the unsent folder all read it.
struct RemoteDocumentState
{
    QString host; // as connected when the document was read (empty: not known)
    QString port;
    QString user;
    QByteArray remoteName;         // as listed; empty: the shown name
    RemoteFingerprint fingerprint; // the server's file when last read or written
    QByteArray serverHash;         // hash of those bytes; empty: not known
    qint64 serverSize = -1;        // how many bytes were hashed; -1: not known
    int mode = -1;                 // UNIX permission bits, -1 not known
    QString unsentId;              // its copy in the unsent folder, if any
    QByteArray journalHash;        // hash of the bytes last kept there
    bool journalDue = false;       // typed into since the journal last looked
    // The listing shows the name as a symbolic link: saves go to its target
    // (linkTarget, from the link's folder), or, where that is not known,
    // straight to the link's name so that the server writes through it.
    bool throughLink = false;
    QByteArray linkTarget;
};
