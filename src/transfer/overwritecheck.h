#pragma once

#include <QDateTime>
#include <QString>
#include <QtGlobal>

#include <functional>

// One side of a transfer as far as the overwrite rule needs it: whether the
// file is there, its size and its modification time. Times are exact UTC
// (the server's stat or a listing that gives them, the local file's own
// time), or invalid where none is known: a listing's minute or day is not
// exact.
struct TransferFileFacts
{
    bool exists = false;
    qint64 size = -1; // -1: not known
    QDateTime utc;    // whole seconds
};

// What a transfer would do to its target.
enum class OverwriteCase {
    Missing,     // nothing there: the transfer goes on without a word
    Same,        // same time to the second (and the same size where sizes compare)
    SourceNewer, // the file being transferred is newer than the target
    SourceOlder, // ... older
    Differs,     // both times known and equal, the sizes not
    NoExactTime, // one side gives no exact time: which is newer cannot be told
};

// Sizes compare only for binary transfers: an ASCII one changes line ends,
// so the copies' sizes differ by design.
OverwriteCase CompareForOverwrite(const TransferFileFacts &source, const TransferFileFacts &target,
                                  bool compareSizes);

// The answers to the overwrite question.
enum class OverwriteChoice {
    Ask,              // no answer kept: ask
    Overwrite,        // replace the target
    OverwriteIfNewer, // replace it only when the file being transferred is newer
    Skip,             // leave the target, do not transfer
    KeepBoth,         // transfer under a free name beside the target
};

// What to do with one target that exists, given the answer kept "for the
// rest of this transfer" (Ask when there is none). Ask again where the kept
// answer cannot decide ("if newer" without exact times).
OverwriteChoice DecideOverwrite(OverwriteCase c, OverwriteChoice kept);

// "name (2).ext", then (3)... until taken() is false for it. A name whose
// only dot leads it (".htaccess") has no extension.
QString KeepBothName(const QString &name, const std::function<bool(const QString &)> &taken);
