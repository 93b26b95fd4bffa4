/*
 * Copies, moves, trashes, creates and renames local files without replacing what is already there.
 * Copying, moving and creating first pick a free name through FreeName, then use a call that
 * itself fails when that name has been taken in the meantime. CopyInto handles its paths one after
 * another and gathers failures in an Outcome, so one bad path does not stop the rest. A move is a
 * plain rename where possible and falls back on copyOne followed by removeTree. RenameRefusal only
 * judges a new name and changes nothing on disk.
 */
#include "transfer/localfileops.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>

namespace LocalFileOps {

namespace {

// exists() follows links and is false for a link whose target is gone; isSymLink() catches that
// case, as such a link still occupies the name.
bool pathTaken(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// Moves without ever replacing what is at destination. errno tells why not.
bool renameNoReplace(const QString &source, const QString &destination)
{
    // RENAME_NOREPLACE makes the check and the rename one step in the kernel, so a file that
    // appears after FreeName looked makes this fail instead of being lost.
    return ::renameat2(AT_FDCWD, QFile::encodeName(source).constData(), AT_FDCWD,
                       QFile::encodeName(destination).constData(), RENAME_NOREPLACE) == 0;
}

// Reads the current errno, so call it right after the failure, before another call can change it.
QString errnoText()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Copies a file, a link or a whole folder by recursion. The link test must come first, because
// isDir() and QFile follow links and would copy the target's content.
bool copyOne(const QString &source, const QString &destination, QStringList &errors)
{
    const QFileInfo info(source);
    if (info.isSymLink()) {
        // A link is copied as a link, never what it points at.
        if (!QFile::link(info.symLinkTarget(), destination)) {
            errors << source + QStringLiteral(": ") +
                          QCoreApplication::translate("LocalFileOps", "cannot create the link");
            return false;
        }
        return true;
    }
    if (info.isDir()) {
        // mkdir also fails when the folder exists already, so a copy is not merged into a folder
        // that is there.
        if (!QDir().mkdir(destination)) {
            errors << destination + QStringLiteral(": ") +
                          QCoreApplication::translate("LocalFileOps", "cannot create the folder");
            return false;
        }
        bool ok = true;
        // Hidden and System are needed for the copy to be whole: without them dot files and broken
        // links would be left out, and a move would then delete them with the original.
        const QFileInfoList content = QDir(source).entryInfoList(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        // The recursive call stands before && so that the remaining children are still copied
        // after one has failed. The false is carried up, which keeps a move from removing the
        // original.
        for (const QFileInfo &child : content)
            ok = copyOne(child.filePath(), QDir(destination).filePath(child.fileName()), errors) &&
                 ok;
        return ok;
    }
    QFile file(source);
    // QFile::copy does not overwrite: it returns false if destination exists.
    if (!file.copy(destination)) {
        errors << source + QStringLiteral(": ") + file.errorString();
        return false;
    }
    return true;
}

bool removeTree(const QString &path, QStringList &errors)
{
    const QFileInfo info(path);
    bool ok = true;
    // A link to a folder counts as a folder for isDir(); the second test makes sure that only the
    // link is removed, not what it points at.
    if (info.isDir() && !info.isSymLink()) {
        ok = QDir(path).removeRecursively();
    } else {
        ok = QFile::remove(path);
    }
    if (!ok)
        errors << path + QStringLiteral(": ") +
                      QCoreApplication::translate("LocalFileOps",
                                                  "copied, but the original could not be removed");
    return ok;
}

} // namespace

QString FreeName(const QString &folder, const QString &fileName)
{
    const QDir dir(folder);
    QString path = dir.filePath(fileName);
    if (!pathTaken(path))
        return path;
    QString base = fileName;
    QString extension;
    // Only the last dot starts the extension: "a.tar.gz" becomes "a.tar (2).gz". A leading dot at
    // position 0 does not count, so ".profile" becomes ".profile (2)".
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot > 0) {
        base = fileName.left(dot);
        extension = fileName.mid(dot);
    }
    for (int n = 2;; ++n) {
        path = dir.filePath(base + QStringLiteral(" (%1)").arg(n) + extension);
        if (!pathTaken(path))
            return path;
    }
}

Outcome CopyInto(const QStringList &paths, const QString &folder, bool move)
{
    Outcome out;
    // Links are resolved here so that the comparisons below work on real paths. The result is
    // empty when the folder does not exist.
    const QString target = QFileInfo(folder).canonicalFilePath();
    if (target.isEmpty() || !QFileInfo(target).isDir()) {
        out.refusal = QCoreApplication::translate("LocalFileOps", "The folder %1 cannot be found.")
                          .arg(folder);
        out.failed = paths;
        return out;
    }
    for (const QString &path : paths) {
        const QFileInfo source(path);
        if (!source.exists() && !source.isSymLink()) {
            out.errors << path + QStringLiteral(": ") +
                              QCoreApplication::translate("LocalFileOps", "it no longer exists");
            out.failed << path;
            continue;
        }
        const QString canonical = source.canonicalFilePath();
        // Copying a folder into itself would keep finding its own copy and never end. The added
        // slash keeps siblings apart: with the source /d/a, the target /d/a/b is refused but /d/ab
        // is not.
        if (source.isDir() && !source.isSymLink() &&
            (target == canonical || target.startsWith(canonical + QLatin1Char('/')))) {
            out.errors << path + QStringLiteral(": ") +
                              QCoreApplication::translate("LocalFileOps",
                                                          "a folder cannot go into itself");
            out.failed << path;
            continue;
        }
        // The folder that holds the source is resolved, not the source itself, so a link is judged
        // by where it lies and not by where it points.
        const bool sameFolder = QFileInfo(source.absolutePath()).canonicalFilePath() == target;
        // Not a failure: the path enters neither failed nor errors. A copy into the same folder
        // goes on and gets a numbered name.
        if (move && sameFolder)
            continue; // it is there already
        // Looked up anew for each path, after the earlier ones have arrived: two sources both
        // named x.txt end up as "x.txt" and "x (2).txt".
        const QString destination = FreeName(target, source.fileName());
        bool ok = false;
        if (move) {
            ok = renameNoReplace(path, destination);
            // errno still belongs to the rename here. The && keeps removeTree from running after
            // an incomplete copy; if the removal itself fails, the path counts as failed although
            // its copy is there.
            if (!ok && errno == EXDEV) {
                // Another file system: copy, and remove the original only
                // when the whole copy is there.
                ok = copyOne(path, destination, out.errors) && removeTree(path, out.errors);
            } else if (!ok) {
                out.errors << path + QStringLiteral(": ") + errnoText();
            }
        } else {
            ok = copyOne(path, destination, out.errors);
        }
        if (!ok)
            out.failed << path;
    }
    return out;
}

Outcome MoveToTrash(const QStringList &paths)
{
    Outcome out;
    // A path that cannot be trashed does not keep the later ones from being tried.
    for (const QString &path : paths) {
        if (!QFile::moveToTrash(path)) {
            out.failed << path;
            out.errors << path;
        }
    }
    return out;
}

Made NewFolder(const QString &folder, const QString &name)
{
    Made made;
    // The path is filled in even when the folder cannot be made, so callers must look at ok()
    // before using it.
    made.path = FreeName(folder, name);
    if (!QDir().mkdir(made.path))
        made.error =
            QCoreApplication::translate("LocalFileOps", "Cannot create the folder ") + made.path;
    return made;
}

Made NewTextFile(const QString &folder, const QString &name)
{
    Made made;
    // An existing file keeps its content: the new one gets the next free name.
    made.path = FreeName(folder, name);
    QFile file(made.path);
    // NewOnly refuses a file created since FreeName looked, where WriteOnly alone would empty it.
    // Nothing is written; the file closes when it goes out of scope.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        made.error = QCoreApplication::translate("LocalFileOps", "Cannot create ") + made.path +
                     QStringLiteral(": ") + file.errorString();
    return made;
}

QString RenameRefusal(const QString &path, const QString &newName)
{
    if (newName.isEmpty() || newName.contains(QLatin1Char('/')) || newName == QLatin1String(".") ||
        newName == QLatin1String(".."))
        return QCoreApplication::translate("LocalFileOps", "\"%1\" is not a file name.")
            .arg(newName);
    const QFileInfo source(path);
    // Keeping the name is no conflict. This must come before the next test, which would find the
    // file itself and report its name as taken.
    if (newName == source.fileName())
        return QString();
    if (pathTaken(source.dir().filePath(newName)))
        return QCoreApplication::translate("LocalFileOps",
                                           "\"%1\" exists already; nothing was renamed.")
            .arg(newName);
    return QString();
}

} // namespace LocalFileOps
