/*
 * Answers a request for a file name from a queue, oldest answer first, and shows the Qt dialog
 * only when that queue is empty. Save and open have separate queues, shared by all callers, so an
 * unused answer goes to the next call of its kind.
 */
#include "documents/documentfiledialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QQueue>

namespace {
QQueue<QString> g_save;
QQueue<QString> g_open;
QString g_lastProposal;
} // namespace

namespace DocumentFileDialogs {

QString getSaveFileName(QWidget *parent, const QString &folder, const QString &fileName)
{
    // Recorded before the queue is looked at, so lastSaveProposal also works for queued answers.
    // Folder "/a" and name "b.txt" give "/a/b.txt".
    g_lastProposal = folder.isEmpty() ? fileName : QDir(folder).filePath(fileName);
    if (!g_save.isEmpty())
        return g_save.dequeue();
    return QFileDialog::getSaveFileName(
        parent, QString(), g_lastProposal,
        QCoreApplication::translate("DocumentFileDialogs", "All files (*)"));
}

QString getOpenFileName(QWidget *parent, const QString &folder)
{
    if (!g_open.isEmpty())
        return g_open.dequeue();
    return QFileDialog::getOpenFileName(parent, QString(), folder);
}

void setNextSaveFileName(const QString &path)
{
    g_save.enqueue(path);
}

void setNextOpenFileName(const QString &path)
{
    g_open.enqueue(path);
}

int pendingAnswers()
{
    return int(g_save.size() + g_open.size());
}

QString lastSaveProposal()
{
    return g_lastProposal;
}

} // namespace DocumentFileDialogs
