#pragma once

#include <QObject>

class MainActions;
class QSettings;
class QSplitter;
class QTabWidget;
class QToolBar;
class QWidget;
class TLocalExplorer;

// The View menu: shows and hides the remote pane, the log, the Explorer page,
// the transfer queue, the toolbars and the editors' line numbers, and keeps their sizes with the
// window layout in the "GUI" settings group.
class PaneToggles : public QObject
{
    Q_OBJECT
public:
    struct Panes
    {
        QSplitter *mainSplitter; // remote pane | edit pane
        QWidget *panelFTP;
        QSplitter *remoteSplitter; // remote list | transfer queue
        QWidget *transferQueue;
        QSplitter *editSplitter; // page control | log
        QWidget *log;
        QTabWidget *pageControl;
        TLocalExplorer *explorer; // page 0 of the page control
    };
    PaneToggles(const Panes &panes, MainActions *actions, QObject *parent);

    void mFTPDirClick();
    void mFTPLogClick();
    void mShowExplorerClick();
    void mTransferQueueClick();
    void dxBarManagerBarVisibleChange(QToolBar *bar);
    bool lineNumbersVisible() const;

    // View checks follow the panes (run by the command-state refresh).
    void syncChecks();
    void showRemotePane();
    // The queue pane opens while a run has items, whatever the View check, and
    // closes after it unless "&Transfer Queue" keeps it open.
    void openTransferQueueForRun();
    void closeTransferQueueAfterRun();
    void hideRemotePane();

    bool remotePaneVisible() const;
    int logHeight() const;
    int transferQueueHeight() const;
    bool explorerVisible() const;
    int remotePaneWidth() const;

    void saveLayout(QSettings &settings) const;
    void restoreLayout(QSettings &settings);

    // The queue pane's height when none is remembered.
    int defaultQueueHeight() const;

signals:
    // "Line &Numbers" was ticked or cleared, or the layout was read.
    void lineNumbersChanged(bool visible);

private:
    void setLogHeight(int height);
    void setTransferQueueHeight(int height);
    void setRemotePaneWidth(int width);

    Panes m_panes;
    MainActions *m_actions;
    int m_rememberedFtpWidth = 0;
    int m_rememberedQueueHeight = 0; // kept as "TransferQueue.Tag"
};
