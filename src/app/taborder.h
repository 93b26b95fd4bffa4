#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QTabWidget;
class QWidget;

// The main window's Tab order, as the screen reads from the top left: the
// toolbars' fields, the remote pane from top to bottom, then the page control
// with the controls of its pages, and the log last. Pages come and go with
// the documents, so the log is put behind them again whenever the current
// page changes.
class MainTabOrder : public QObject
{
    Q_OBJECT
public:
    MainTabOrder(const QList<QWidget *> &before, QTabWidget *pages, QWidget *after,
                 QObject *parent = nullptr);

    void apply();

private:
    QPointer<QTabWidget> m_pages;
    QPointer<QWidget> m_after;
};
