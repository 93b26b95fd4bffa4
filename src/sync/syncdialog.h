#pragma once

#include "sync/foldercompare.h"
#include "sync/syncplan.h"
#include "sync/syncrun.h"

#include <QDialog>
#include <QPointer>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTreeView;
class SyncPlanModel;
class SyncRowsModel;

// "Compare and Synchronise": a local folder against a folder on the server,
// the rows of the compare, the direction, a preview of every action (each
// with its checkbox), then the run with its progress, Abort and the failures.
// It works through the RemoteSession it is given only; the caller opens it
// with the Explorer's and the remote list's folders.
class TSyncDialog : public QDialog
{
    Q_OBJECT
public:
    TSyncDialog(RemoteSession *session, const QString &localFolder, const QByteArray &remoteFolder,
                QWidget *parent = nullptr);
    ~TSyncDialog() override;

    // Test seam: the next "Browse..." returns this folder at once (empty: Cancel).
    static void setNextLocalFolder(const QString &path);

    // What the buttons do, for tests and callers.
    bool compareNow();
    void synchronise();
    void abortRun();

    const FolderCompare &compare() const { return *m_compare; }
    const QList<SyncAction> &plan() const { return m_plan; }
    const SyncRun &lastRun() const { return *m_run; }
    bool running() const { return m_running; }

private:
    void browseLocal();
    void fillRows();
    void fillPreview();
    void updateButtons();
    void setStatus(const QString &text);
    void reject() override;

    QPointer<RemoteSession> m_session;
    FolderCompare *m_compare;
    SyncRun *m_run;
    QList<SyncAction> m_plan;
    bool m_compared = false;
    bool m_running = false;
    SyncRowsModel *m_rowsModel;
    SyncPlanModel *m_planModel;

    QLineEdit *m_localEdit;
    QPushButton *m_browse;
    QLineEdit *m_remoteEdit;
    QPushButton *m_compareButton;
    QTreeView *m_rows;
    QCheckBox *m_hideSame;
    QLabel *m_approximate;
    QComboBox *m_direction;
    QCheckBox *m_mirror;
    QTreeView *m_preview;
    QPushButton *m_syncButton;
    QProgressBar *m_progress;
    QPushButton *m_abort;
    QLabel *m_status;
    QListWidget *m_failures;
    QPushButton *m_close;
};
