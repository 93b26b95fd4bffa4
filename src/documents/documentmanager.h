#pragma once

#include "documents/codetemplates.h"
#include "documents/documentcodec.h"
#include "documents/documentenvironment.h"
#include "documents/remotedocument.h"
#include "session/remoteerror.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>

class CurrentSiteProfile;
class QAction;
class QComboBox;
class QMenu;
class QTabWidget;
class QWidget;
struct RemoteEntry;
struct RemoteStat;
struct TransferHints;
struct UnsentRecord;
class TFindDialog;
class RemoteSession;
class TMyTab;
class TSyntaxMemo;
class TSyntaxMemoParser;
struct SessionState;

// What the document commands need of the rest of the window. Every member
// has a harmless default, so the manager also runs on its own (tests).
struct DocumentHooks
{
    std::function<void(const QString &)> logStatus; // grey status line
    std::function<void(const QString &)> logError;  // red line
    std::function<void(bool)> setBusy;
    std::function<void()> saveStatusText;
    std::function<void()> restoreStatusText;
    std::function<bool(const QString &ext)> isBinaryExtension; // ext with its dot
    std::function<void()> readListing;                         // ReadRemoteDirectory
    // After a lost connection: logs in again with the session's credentials and
    // restores the directory and transfer type; false when that failed. Unset:
    // no reconnect.
    std::function<bool()> reconnect;
    // Starts a connect to a document's own server (as the toolbar's Connect
    // does: the password is asked for); the connect ends later. Unset: a
    // recovered document saved while disconnected stays on this computer.
    std::function<void(const QString &host, const QString &port, const QString &user)>
        connectToServer;
    std::function<void(const QString &)> changeRemoteDirectory;
    std::function<bool()> syntaxOn;
    std::function<QString()> htmlExtensions;
    std::function<QString()> phpExtensions;
    std::function<bool()> imageLinksEnabled;
    std::function<QStringList()> imageExtensions; // ".gif", ".jpg"
    std::function<void()> updateCommandState;
    std::function<void()> updateCommandEnabling;
    std::function<void(const QString &)> showStatusText; // panel 2
    std::function<void(const QString &)> showCaretText;  // panel 1
    // The active document's encoding and line ends ("UTF-8 | CR LF"); empty
    // when no text document is active.
    std::function<void(const QString &)> showDocumentFormat;
    // Remote list, for drops onto documents.
    std::function<int()> remoteSelectionCount;
    std::function<bool()> remoteFirstSelectedIsFile;
    std::function<QWidget *()> remoteListWidget;
    std::function<void()> openRemoteSelection; // as by a double-click
    // Local file list: copy, cut and paste act on it while it has the focus.
    std::function<bool()> localListHasFocus;
    std::function<void(const QString &verb)> localListVerb; // "copy", "cut", "paste"
    // Remote path as sent to the server (default UTF-8).
    std::function<QByteArray(const QString &)> remoteBytes;
    // The option that watches open documents for changes on the server.
    // Unset: on.
    std::function<bool()> watchServerFiles;
};

// The documents of the window: creates, opens, saves and closes the
// document tabs of the page control (page 0 is the Explorer page), owns the
// highlighters, the code templates and the find and replace dialogs, and
// offers the document commands as actions.
class DocumentManager : public QObject, public DocumentEnvironment
{
    Q_OBJECT
public:
    DocumentManager(QTabWidget *pageControl, RemoteSession *session, SessionState *state,
                    CurrentSiteProfile *site, QWidget *window, DocumentHooks hooks = {},
                    QObject *parent = nullptr);
    ~DocumentManager() override;

    // Actions by object name ("mNew", "mSave", ...) and the search box.
    QAction *action(const QString &objectName) const;
    QList<QAction *> actions() const { return m_actions; }
    QComboBox *findHistoryBox() const { return m_findHistory; }
    QMenu *PagePopup() const { return m_pagePopup; }
    TFindDialog *findDialog() const { return m_findDialog; }

    // Queries for the command state and the status bar.
    bool hasDocument() const; // the active page is a document tab
    bool anyDocument() const; // more than the Explorer page
    TMyTab *activeTab() const;
    TSyntaxMemo *activeEditor() const;
    QList<TMyTab *> tabs() const;
    bool canUndo() const;
    bool canRedo() const;
    bool canSearchAgain() const;
    bool hasTextSelection() const;
    QString caretText() const;    // "12: 5  " or empty
    QString locationText() const; // status panel 2 for the active document
    QString pictureSizeText() const;
    QString pictureZoomText() const;
    QString formatText() const; // encoding and line ends of the active text document
    // "Reopen with Encoding": one checkable action per encoding choice.
    QMenu *encodingMenu() const { return m_encodingMenu; }
    QAction *encodingAction(EncodingChoice choice) const;
    // A save's upload runs, or its completion is still to be handled.
    bool uploadRunning() const { return m_upload.active; }

    // Commands.
    TMyTab *NewDocument();
    // listed: the remote list's entry the open came from (its size, date
    // and permissions stand in for what the server cannot tell).
    TMyTab *OpenDocument(const QString &folder, const QString &name, bool remote,
                         const QByteArray &remoteName = QByteArray(),
                         const RemoteEntry *listed = nullptr);
    TMyTab *OpenLocalFile(const QString &path);
    void mOpenClick();
    void mSaveClick();
    void mSaveAsClick();
    bool CloseCurrentDocument(); // false when a prompt was cancelled
    bool CloseAll();
    // Shutdown: every modified tab is offered for saving; false on Cancel.
    bool AskSaveChangesForClose();
    void CheckReload();
    // Reads the active document's file again as choice; a modified document
    // asks first, since its changes are lost.
    void ReopenWithEncoding(EncodingChoice choice);
    // "Compare with server": the active document beside the server's
    // current copy of it.
    void mCompareServerClick();
    bool compareWithServer(TMyTab *tab);
    // Reads the server's copy into a document without unsaved changes.
    bool reloadFromServer(TMyTab *tab);
    // While the session is idle, the open documents of its server are
    // checked this often (size and time, one short command each); a test
    // shortens it.
    void setWatchInterval(int milliseconds);
    void watchOpenDocuments(); // one round, as the timer does it
    void InsertImageLink(const QString &name, const QByteArray &remoteName = QByteArray());
    // The remote list inserts an image tag instead of opening the file: a
    // web page is active, image links are on and the extension is listed.
    bool ShouldInsertImageLink(const QString &name) const;

    // Editing commands.
    void mPopCopyClick();
    void mPopCutClick();
    void mPopPasteClick();
    void mDeleteClick();
    void mUndoClick();
    void mRedoClick();
    void mSelectAllClick();
    void mPrintClick();
    void mPopEditOptionsClick();
    void mFindClick();
    void mSearchAgainClick();
    void dxFindHistoryChange(const QString &text);
    void mReplaceClick();
    void ReplaceDialogFind(const QString &findText);
    void ReplaceDialogReplace(const QString &findText, const QString &replaceText, bool all);
    void mGotoLineClick();
    void PagePopupPopup();
    void PageControlContextPopup(const QPoint &pos);
    void PageControlChange();

    // Templates and highlighter settings.
    TCodeTemplates CodeTemplates;
    bool LoadTemplates();
    bool SaveTemplates() const;
    void LoadEditorSettings();
    void SaveEditorSettings() const;
    TSyntaxMemoParser *TextParser = nullptr;
    TSyntaxMemoParser *HTMLSyntaxParser = nullptr;
    TSyntaxMemoParser *PHPSyntaxParser = nullptr;
    // One highlighter for each further language the extension picks.
    QList<TSyntaxMemoParser *> LanguageParsers;
    QList<TSyntaxMemoParser *> allParsers() const;
    // The editors' line-number margin (View menu, kept with the layout).
    void setLineNumbersVisible(bool visible);

    QString TempDir;
    quint8 UntitledCounter = 0;
    qint32 ReplacePos = 0;
    // Unsaved typing of modified documents of a server goes to the unsent
    // folder this often.
    void setJournalInterval(int milliseconds);
    // At start: the documents a crash or a failed upload left in the unsent
    // folder are offered (open, retry the upload, discard).
    void OfferUnsentDocuments();
    // A document of the unsent folder as a tab; retry: it is uploaded as
    // soon as a session with its server and user is up.
    TMyTab *OpenUnsent(const QString &id, bool retry);

    // DocumentEnvironment
    TSyntaxMemoParser *parserFor(quint8 kind) override;
    const TCodeTemplates &codeTemplates() const override { return CodeTemplates; }
    QMenu *pagePopup() override { return m_pagePopup; }
    QString htmlExtensions() const override;
    QString phpExtensions() const override;
    bool lineNumbersVisible() const override { return m_lineNumbers; }
    QCursor zoomInCursor() const override;
    QCursor zoomOutCursor() const override;
    void showCaretText(const QString &text) override;
    void updateCommandEnabling() override;
    void updateCommandState() override;
    void documentDragOver(QDragMoveEvent *event, bool *accept) override;
    void documentDragDrop(QDropEvent *event) override;
    void editorFilesDropped(const QStringList &paths) override;

signals:
    void documentsChanged();
    void caretMoved();
    void editorChanged();
    void uploadFinished(bool ok);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_lineNumbers = true;
    // Saved, declined, cancelled, or the tab was closed while the prompt
    // waited (someone else already handled it).
    enum class SaveAnswer { Saved, Declined, Cancelled, Closed };
    // How one attempt of a save's server part ended.
    enum class UploadOutcome {
        Done,           // the server holds the new bytes
        Unchanged,      // nothing to send
        Failed,         // refused or cut; the server's file is as before
        ConnectionLost, // the session is gone: a reconnect may retry
        Held,           // not sent: the file changed on the server, or another server
    };
    struct Upload
    {
        bool active = false;
        QPointer<TMyTab> tab;
        QString path;
        QString returnDir; // the shown directory, when the save left it
        quint64 serial = 0;
        // Copies of the tab's identity: the save goes on when it is closed.
        QString remoteFolder;
        QString name;
        QByteArray hostName; // the name on the server
        QByteArray bytes;    // as written to the local copy
        RemoteDocumentState server;
        bool overwriteApproved = false;
        QByteArray staleTemp;     // a temporary name a cut attempt may have left
        QByteArray staleBackup;   // the original, moved aside when the cut came
        QString why;              // the reason a failed or held save gives
        bool statusShown = false; // the status bar shows this upload
    };
    void createActions();
    void createEncodingMenu();
    void refreshEncodingState(); // the submenu's checks and the format panel
    void applyDefaults();
    TMyTab *appendTab(TMyTab *tab);
    TMyTab *findOpen(const QString &name, const QString &local, const QString &remote) const;
    SaveAnswer AskSaveChanges();
    bool waitForUpload(); // false when the upload stalled and still runs
    bool uploadPendingFor(const TMyTab *tab) const;
    void keepDeferredCopy(const QString &path, const QString &why);
    void removeFolderApart(const QString &copyPath);
    void deleteLocalCopy(TMyTab *tab);
    // A session operation ended: a save whose steps still run keeps the
    // window marked, and kept copies wait for an idle session.
    void onSessionIdle();
    // Lets the completions the operation queued reach the window, so that
    // none arrives in the middle of the save's next step.
    void settle();
    Upload uploadFor(TMyTab *tab, const QString &path) const;
    void runUpload(quint64 serial);
    UploadOutcome uploadOnce(Upload &job);
    // The conflict check's file state: originalMode is what the server told
    // of the document's mode while checking (-1: not known).
    UploadOutcome transfer(Upload &job, int originalMode);
    // Stores the bytes under remote; *error says why not.
    bool storeAs(const QByteArray &remote, Upload &job, bool *started, RemoteError *error);
    static TransferHints uploadHints(const Upload &job); // how a document goes up
    // The temporary file takes dest's place: in one step where the session
    // replaces, else the original steps aside first and goes afterwards.
    // A mode (not -1) is given to the temporary file first, with the rename
    // where the session can send both at once.
    UploadOutcome replaceWith(Upload &job, const QByteArray &temp, const QByteArray &dest,
                              int mode = -1);
    void reportMode(const Upload &job, int mode, const RemoteResult<void> &moded);
    bool connectionGone() const;
    bool renameRemote(const QByteArray &from, const QByteArray &to, bool replace = false);
    void deleteRemoteQuietly(const QByteArray &name);
    // The server's fingerprint of name; seen: all stat() told of it. With
    // putFollows, the session may send what an upload needs with the question.
    RemoteFingerprint readFingerprint(const QByteArray &name, RemoteStat *seen = nullptr,
                                      const TransferHints *putFollows = nullptr);
    static RemoteFingerprint fingerprintOf(const RemoteResult<RemoteStat> &stat);
    // Host, port and user of the session, as a document keeps them.
    struct Peer
    {
        QString host, port, user;
    };
    Peer peer() const;
    // What an open learns of a symbolic link: the file it ends at (a path
    // from the link's folder) and that file's mode; target empty and why
    // set when that is not known.
    struct LinkLookup
    {
        QByteArray target;
        int mode = -1;
        RemoteFingerprint listed; // what the session told of the target: its size and time
        QString why;
    };
    LinkLookup followLink(const QString &folder, const QString &listedTarget);
    // The server side of a document whose name is a link: its target, that
    // file's mode and fingerprint, or the link's name alone.
    void openLink(RemoteDocumentState &server, const QString &folder, const QString &name,
                  const QString &listedTarget);
    // The name the conflict check and the store go to: a link's target.
    QByteArray fileOnServer(const Upload &job) const;
    bool tempUploadWanted() const;
    bool profileApplies() const;
    void openServerCopy(Upload &job);
    // The read-only "(server)" tab a Compare opened beside tab, if any.
    void closeServerCopy(TMyTab *tab);
    void finishUpload(Upload done, UploadOutcome outcome);
    // The compare view in the "(server)" tab copy, of tab's editor.
    void attachCompare(TMyTab *copy, TMyTab *tab);
    // The document's file on the server as a path from the root.
    QByteArray serverPathOf(const TMyTab *tab) const;
    bool sessionIdle() const;
    bool sameServer(const TMyTab *tab) const; // the session's host, port and user
    void refreshCompareCommand();             // "Compare with server" for the active tab
    bool watchable(const TMyTab *tab) const;
    void showChangedBar(TMyTab *tab, const RemoteFingerprint &seen);
    void hideChangedBar(TMyTab *tab);
    class QTimer *m_watchTimer = nullptr;
    bool m_watching = false;   // the watch's short commands run
    bool m_watchYield = false; // a save waits: the watch stops after this command
    // A save asked for while the watch runs follows right after it.
    void saveAfterWatch(TMyTab *tab);
    void keepUnsent(Upload &job, bool uploadFailed);
    void dropUnsent(TMyTab *tab);
    void journalTick();
    void retryPendingUploads();
    // A recovered document saved while disconnected: connect to its server?
    void offerConnect(TMyTab *tab);
    UnsentRecord recordFor(const TMyTab *tab) const;
    // A folder for the local copy name in local that no other open tab uses
    // (local itself, or a new "harbelune-XXXXXX" folder inside it).
    QString folderOfItsOwn(const QString &local, const QString &name,
                           const TMyTab *except = nullptr) const;
    void markServerOutdated(TMyTab *tab, const QString &why);
    bool download(const QString &localPath, const QByteArray &remoteName, bool binary);
    void activateNeighbour(int closedIndex);
    QByteArray toRemote(const QString &text) const;
    // Pages made active by the program itself: no reload check for them.
    void setCurrentQuietly(QWidget *page);
    bool m_quietSwitch = false;

    QTabWidget *m_pages;
    QPointer<RemoteSession> m_session;
    SessionState *m_state;
    CurrentSiteProfile *m_site;
    QWidget *m_window;
    DocumentHooks m_hooks;
    QList<QAction *> m_actions;
    QComboBox *m_findHistory = nullptr;
    QMenu *m_pagePopup = nullptr;
    TFindDialog *m_findDialog = nullptr;
    QMenu *m_encodingMenu = nullptr;
    QList<QPair<EncodingChoice, QAction *>> m_encodingActions;
    class TReplaceDialog *m_replaceDialog = nullptr;

    Upload m_upload;           // the save's upload, from before its change of directory
    bool m_inTransfer = false; // its requests run: BusyState stays DocumentTransfer
    quint64 m_uploadSerial = 0;
    class QTimer *m_journalTimer = nullptr;
    QList<QPointer<TMyTab>> m_retryUploads; // unsent documents to upload once connected
    QStringList m_deleteAfterUpload;
};
