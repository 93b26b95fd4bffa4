#pragma once

#include "session/remoteentry.h"

#include <QString>

// The ordering of the remote list's rows. A total order for every column
// and direction: ".." first, then the column's rule, then fixed tie-breaks,
// so any sort algorithm puts every row in one place.
namespace RemoteSort {

enum Column : int { Unset = -1, Name = 0, Size = 1, Modified = 2, Attributes = 3 };

// Values read once per row so that sorting never parses text.
struct Keys
{
    QString lowerName;
    qint64 size = 0;      // RawSize as a number, 0 when it is none
    qint64 modified = -1; // yyyymmddhhnnss of Time (else of the Modified text), -1: none
    bool parent = false;  // the ".." entry
};

Keys MakeKeys(const RemoteEntry &entry);

} // namespace RemoteSort

Q_DECLARE_TYPEINFO(RemoteSort::Keys, Q_RELOCATABLE_TYPE);

namespace RemoteSort {

// "dd.mm.yyyy hh:nn" -> yyyymmddhhnn00, -1 when the text is not such a date.
qint64 ModifiedKey(const QString &text);

// Negative: a sorts before b.
int Compare(const RemoteEntry &a, const Keys &ka, const RemoteEntry &b, const Keys &kb, int column,
            bool descending);

} // namespace RemoteSort
