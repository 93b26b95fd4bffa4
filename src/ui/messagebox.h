#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>

// Every question and notice of the program goes through here, so that GUI
// tests can answer a modal box without a user: queue an answer with
// setNextAnswer() and the next box returns it at once.
namespace MessageBox {

QMessageBox::StandardButton show(QWidget *parent, QMessageBox::Icon icon, const QString &caption,
                                 const QString &text,
                                 QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                 QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);

// A question with buttons of its own texts ("Overwrite", "Compare", ...):
// returns the index of the one chosen; escapeIndex when the box is closed.
int choose(QWidget *parent, QMessageBox::Icon icon, const QString &caption, const QString &text,
           const QStringList &buttons, int defaultIndex, int escapeIndex);
// The same with details shown under the question (one fact a line).
int chooseWithDetails(QWidget *parent, QMessageBox::Icon icon, const QString &caption,
                      const QString &text, const QString &details, const QStringList &buttons,
                      int defaultIndex, int escapeIndex);

// Caption used where the program says "the application title".
void setApplicationTitle(const QString &title);
QString applicationTitle();

// Convenience forms with the application title as caption.
void error(QWidget *parent, const QString &text);
void information(QWidget *parent, const QString &text);
QMessageBox::StandardButton question(QWidget *parent, const QString &text,
                                     QMessageBox::StandardButtons buttons);

// Test seam.
void setNextAnswer(QMessageBox::StandardButton answer);
void setNextChoice(int index); // the next choose() returns index
int pendingAnswers();
int pendingChoices();
QString lastText(); // text of the last box shown (or answered by the seam)
QString lastCaption();
QString lastDetails(); // the details of the last choice asked, empty when it had none
int shownCount();      // boxes shown since the start

} // namespace MessageBox
