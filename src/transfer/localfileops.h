#pragma once

#include <QString>
#include <QStringList>

// The Explorer's operations on local files, away from its widgets: each
// returns what went wrong as values, for the page to show.
namespace LocalFileOps {

// What one operation on several paths left undone.
struct Outcome
{
    QStringList failed; // the sources that failed
    QStringList errors; // one line per problem: the path, ": ", the reason
    QString refusal;    // the whole operation was refused (nothing tried)
    bool ok() const { return errors.isEmpty() && refusal.isEmpty(); }
};

// A path made, or why not.
struct Made
{
    QString path;
    QString error; // empty when made
    bool ok() const { return error.isEmpty(); }
};

// The first free name for fileName in folder, the way file managers number a
// second copy: "name (2).ext", "name (3).ext", ...; a link counts as taken.
QString FreeName(const QString &folder, const QString &fileName);

// Copies (or, with move, moves) each path into folder. Nothing is
// overwritten: a name that is taken gets the next free one. A move across
// file systems copies first and removes the original only when the whole
// copy is there. Links are copied as links.
Outcome CopyInto(const QStringList &paths, const QString &folder, bool move);

// Moves each path to the desktop's trash; the paths that would not go.
Outcome MoveToTrash(const QStringList &paths);

// An empty folder or text file under the first free name for name in folder.
Made NewFolder(const QString &folder, const QString &name);
Made NewTextFile(const QString &folder, const QString &name);

// Why path may not take the name newName in its folder (not a name, or the
// name taken: a rename never replaces); empty when it may.
QString RenameRefusal(const QString &path, const QString &newName);

} // namespace LocalFileOps
