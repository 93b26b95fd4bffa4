#pragma once

#include "documents/remotefingerprint.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

// Copies of documents whose newest bytes are not on their server: the text a
// failed upload could not deliver, and the typing of modified tabs, kept
// every few seconds. They live in "$XDG_DATA_HOME/Harbelune/unsent/" (not in
// the run's temporary folder) so that they outlive a crash, each as
// "<id>.doc" with the bytes and "<id>.json" with where they belong. No
// password is ever written there.
struct UnsentRecord
{
    QString id;
    QString server; // host name as connected
    QString port;
    QString user;
    QString folder;                // remote directory of the document
    QString name;                  // file name as shown
    QByteArray remoteName;         // the name as the server listed it
    RemoteFingerprint fingerprint; // the server's file when it was last read or written
    QByteArray serverHash;         // hash of the bytes the server was last known to hold
    int mode = -1;                 // UNIX mode of the server's file, -1 unknown
    bool throughLink = false;      // the name is a symbolic link on the server
    QByteArray linkTarget;         // the file it points at, when known
    bool uploadFailed = false;     // false: typing kept while the tab was modified
    QDateTime written;             // UTC
};

namespace UnsentStore {

QString folder(); // with a trailing "/"
QString newId();
// Bytes first, then the record: a record never points at missing bytes.
bool write(const UnsentRecord &record, const QByteArray &bytes);
QList<UnsentRecord> list(); // oldest first
bool read(const QString &id, UnsentRecord *record, QByteArray *bytes);
void remove(const QString &id);

} // namespace UnsentStore
