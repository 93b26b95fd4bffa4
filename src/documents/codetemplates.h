#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// One code template: typing its name and the hot key replaces the name by
// the body.
struct CodeTemplate
{
    QString Name;
    QString Description;
    QString Body; // lines joined with CR LF

    bool operator==(const CodeTemplate &o) const
    {
        return Name == o.Name && Description == o.Description && Body == o.Body;
    }
};

// The template list and its file form "templates.inc": a header line
// "[name | description]" and the body lines after it, up to the next line
// that begins with "[", every line ending in CR LF.
class TCodeTemplates
{
public:
    QList<CodeTemplate> Items;
    QString HotKey = QStringLiteral("Ctrl+J"); // shortcut text; empty = none

    static QList<CodeTemplate> parse(const QByteArray &data);
    static QByteArray format(const QList<CodeTemplate> &items);

    // Reads the file; false (and an empty list) when it cannot be read.
    bool LoadFromFile(const QString &path);
    // Leaves an existing file alone when the list is empty.
    bool SaveToFile(const QString &path) const;

    const CodeTemplate *find(const QString &name) const;

    // Where the program reads the file: the user data folder when it has one,
    // else the copy beside the program, else the installed one in
    // ../share/harbelune beside the program's folder. Writing always goes to
    // the user data folder.
    static QString readPath();
    static QString readPath(const QString &programDir);
    static QString writePath();
};
