/*
 * Decides what happens when a transfer meets an existing target, without touching files or asking
 * anyone. CompareForOverwrite turns both sides' facts into a case, and DecideOverwrite combines
 * that case with the kept answer. KeepBothName finds the name for the answer that keeps both
 * files.
 */
#include "transfer/overwritecheck.h"

OverwriteCase CompareForOverwrite(const TransferFileFacts &source, const TransferFileFacts &target,
                                  bool compareSizes)
{
    if (!target.exists)
        return OverwriteCase::Missing;
    if (!source.utc.isValid() || !target.utc.isValid())
        return OverwriteCase::NoExactTime;
    const qint64 from = source.utc.toSecsSinceEpoch();
    const qint64 to = target.utc.toSecsSinceEpoch();
    if (from > to)
        return OverwriteCase::SourceNewer;
    if (from < to)
        return OverwriteCase::SourceOlder;
    // An unknown size (-1) proves no difference, so equal times then give Same.
    const bool sizesKnown = compareSizes && source.size >= 0 && target.size >= 0;
    if (sizesKnown && source.size != target.size)
        return OverwriteCase::Differs;
    return OverwriteCase::Same;
}

OverwriteChoice DecideOverwrite(OverwriteCase c, OverwriteChoice kept)
{
    if (c == OverwriteCase::Missing)
        return OverwriteChoice::Overwrite;
    if (c == OverwriteCase::Same)
        return OverwriteChoice::Skip;
    // A kept Ask also returns here, which makes the caller ask. Overwrite, Skip and KeepBoth apply
    // whichever file is newer.
    if (kept != OverwriteChoice::OverwriteIfNewer)
        return kept;
    switch (c) {
    case OverwriteCase::SourceNewer:
        return OverwriteChoice::Overwrite;
    case OverwriteCase::SourceOlder:
    case OverwriteCase::Differs:
        return OverwriteChoice::Skip;
    default:
        return OverwriteChoice::Ask; // no exact time: only the user can tell
    }
}

QString KeepBothName(const QString &name, const std::function<bool(const QString &)> &taken)
{
    // "a.tar.gz" splits into "a.tar" and ".gz", giving "a.tar (2).gz".
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString base = dot > 0 ? name.left(dot) : name;
    const QString extension = dot > 0 ? name.mid(dot) : QString();
    for (int number = 2;; ++number) {
        const QString candidate =
            base + QStringLiteral(" (") + QString::number(number) + QLatin1Char(')') + extension;
        if (!taken(candidate))
            return candidate;
    }
}
