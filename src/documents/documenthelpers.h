#pragma once

#include <QString>
#include <QtGlobal>

// Rules about document files shared by the tabs, the remote list and the
// transfers: extension tests, the folder of a remote document's local copy,
// and the file time used by the reload check.

// The text after the last "." of name, lower-cased, occurs anywhere in list
// (a substring test: "ml" matches "html"). A name without "." never matches.
bool ExtensionInList(const QString &fileName, const QString &list);
// ext with its dot: ".jpg", ".png", ".bmp" or ".ico", any case.
bool IsPictureExtension(const QString &ext);
// ".html" of "index.html"; empty without a dot.
QString ExtensionOf(const QString &fileName);

// Local folder for the copy of a document of the remote directory
// currentRemoteDir when the site keeps local copies (with trailing "/").
// Does not create it.
QString BackupFolder(const QString &localDir, const QString &siteRemoteDir,
                     const QString &currentRemoteDir);

// A remote name may become a local file name only when it cannot leave the
// folder it is put in: no separator, not "." or "..", no NUL, not empty.
bool IsSafeLocalName(const QString &name);

// Modification time as a packed date and time (year-1980 << 25 | month << 21 |
// day << 16 | hour << 11 | minute << 5 | second / 2), local time; later times
// compare greater. -1 when the file does not exist.
qint32 PackedFileTime(const QString &path);

// Caret position as the status bar shows it: "12: 5  " (line, column).
QString CaretText(int line, int column);

// Remote name of an uploaded document: the file-name part of the local path
// after every blank became "_".
QString UploadNameFor(const QString &localPath);
