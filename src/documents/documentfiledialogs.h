#pragma once

#include <QString>

class QWidget;

// The file dialogs of the document commands, with a seam for tests: a queued
// answer is returned at once (an empty one means Cancel).
namespace DocumentFileDialogs {

QString getSaveFileName(QWidget *parent, const QString &folder, const QString &fileName);
QString getOpenFileName(QWidget *parent, const QString &folder);

void setNextSaveFileName(const QString &path);
void setNextOpenFileName(const QString &path);
int pendingAnswers();
QString lastSaveProposal(); // folder + name offered by the last save dialog

} // namespace DocumentFileDialogs
