#pragma once

#include <QString>
#include <QStringList>

// Path and extension-list texts that rooms of every level use.

// "GIF JPG" -> ".gif", ".jpg". The text is trimmed and one blank appended,
// then cut at every blank; two blanks in a row give the entry ".".
QStringList SplitExtensionList(const QString &text);

// Remote paths: "/" appended unless already last; empty stays empty.
QString AddSlash(const QString &text);
// Local paths: the local separator ("/" here) appended the same way.
QString AddBackslash(const QString &text);
