#pragma once

#include "documents/documentcodec.h"
#include "documents/remotedocument.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <optional>

class DocumentEnvironment;
class QKeyEvent;
class QTabWidget;
class TImageZoom;
class TSyntaxMemo;

// One document page of the page control: an editor, or a picture viewer for
// picture files, with what is needed to save the document back where it came
// from, to tell unsaved changes and to notice changes made by other programs.
class TMyTab : public QWidget
{
    Q_OBJECT
public:
    // The caret's line is marked with a soft tint of the editor's paper (the
    // colour set's), which every highlighter's text stays readable on.
    static constexpr int CaretLineColour = -2; // TSyntaxMemo::CurrentLineTint

    TMyTab(DocumentEnvironment *environment, QTabWidget *pages);
    ~TMyTab() override;

    bool IsRemote = false;
    QString LocalFolder; // with trailing "/"
    QString FileName;
    QString RemoteFolder;
    quint8 HighlighterKind = 0;
    bool IsPicture = false;
    TSyntaxMemo *Editor = nullptr;
    TImageZoom *PictureViewer = nullptr;
    bool HasFile = false;
    qint32 FileTime = -1;
    qint32 CaretLine = 0;
    qint32 SavedUndoTop = 0;
    qint32 SavedUndoDepth = 0;
    // The last save could not reach the server: the local copy is newer.
    bool ServerOutdated = false;
    // The server's side of a document of a server.
    RemoteDocumentState Server;
    // Opened from the copies a crash or a failed upload left behind.
    bool Recovered = false;
    // The read-only copy of the server's version a Compare opened.
    QPointer<TMyTab> ServerCopy;
    // The bar that says another client changed the file on the server, and
    // the server's version the user chose to keep theirs against.
    class TChangedBar *ChangedBar = nullptr;
    RemoteFingerprint KeptAgainst;
    // The encoding the user reopened the document with; loading (also the
    // reload after another program changed the file) reads it so. Unset:
    // found in the file's bytes.
    std::optional<EncodingChoice> ChosenEncoding;

    void SetFileName(const QString &name);
    void SetCaption(const QString &caption); // a caption other than the file name
    void MarkModified(bool modified);
    bool IsModified() const;
    bool WriteToFile(const QString &path, QString *error = nullptr);
    void ChooseHighlighter();
    void CreateEditor();
    // False (after the error's message box) when the file cannot be loaded.
    bool LoadDocument();
    void CheckReload();
    // Reads the file again as choice, keeping the caret's line; false (after
    // the message box) when its bytes are not in that encoding.
    bool ReopenWithEncoding(EncodingChoice choice);
    void Release();

    QString caption() const { return m_caption; }
    QString localPath() const { return LocalFolder + FileName; }
    void setLocalIcon(bool local);
    void setServerOutdated(bool outdated);
    void refreshTab(); // caption, hint and icon on the page control

    void EditorChange();
    void EditorKeyDown(QKeyEvent *event, bool *handled);
    void EditorKeyPress(QChar *key);
    void ViewerMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void ViewerMouseMove(Qt::KeyboardModifiers modifiers);

    // Ctrl+B: select from the bracket after the caret to its partner.
    static bool matchBracket(TSyntaxMemo *editor);

private:
    DocumentEnvironment *m_env;
    QTabWidget *m_pages;
    QString m_caption;
    bool m_localIcon = false;
};
