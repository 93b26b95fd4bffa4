/*
 * Declares an abstract interface through which a document tab asks for parsers, templates, a popup
 * menu, settings and cursors, and hands back caret text, command updates and drag and drop events.
 * Forward declarations are enough here because those classes appear only as pointers or
 * references.
 */
#pragma once

#include <QCursor>
#include <QString>
#include <QStringList>

class QDragMoveEvent;
class QDropEvent;
class QMenu;
class QWidget;
class TCodeTemplates;
class TSyntaxMemoParser;

// What a document tab needs of the window around it; the document manager
// provides it.
class DocumentEnvironment
{
public:
    // Virtual, so deleting through a pointer to this interface runs the implementing class's
    // destructor.
    virtual ~DocumentEnvironment() = default;

    virtual TSyntaxMemoParser *parserFor(quint8 highlighterKind) = 0;
    virtual const TCodeTemplates &codeTemplates() const = 0;
    virtual QMenu *pagePopup() = 0;
    virtual QString htmlExtensions() const = 0;
    virtual QString phpExtensions() const = 0;
    virtual bool lineNumbersVisible() const = 0;
    virtual QCursor zoomInCursor() const = 0;
    virtual QCursor zoomOutCursor() const = 0;

    virtual void showCaretText(const QString &text) = 0; // status panel 1
    virtual void updateCommandEnabling() = 0;
    virtual void updateCommandState() = 0;

    virtual void documentDragOver(QDragMoveEvent *event, bool *accept) = 0;
    virtual void documentDragDrop(QDropEvent *event) = 0;
    virtual void editorFilesDropped(const QStringList &paths) = 0;
};
