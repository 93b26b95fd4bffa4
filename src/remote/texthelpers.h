#pragma once

#include "base/pathtext.h"   // AddSlash, AddBackslash, SplitExtensionList, used beside these
#include "base/remotetext.h" // SizeToText, DecodeRemoteName, used beside these

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QString>
#include <QStringList>

// Small text helpers shared by the remote list, documents and transfers.

// Remote paths as the server reports them, compared without a trailing "/".
bool SameRemotePath(QString a, QString b);

// "Jan 10 12:00" or "Mar 3 2002" -> "dd.mm.yyyy hh:nn". Month names of any
// case and of the languages ListingDate knows set the month. Missing or
// unreadable parts keep today's value (and the time 00:00); a date without a
// year that would lie more than a day ahead is in the previous year; 24:00 is
// the next day's 00:00.
QString ListingDateToText(const QString &text);
QString ListingDateToText(const QString &text, const QDate &today);

// Twenty month abbreviations of listings: English, then German and French
// spellings that differ from them (ListingDate knows many more).
const QStringList &MonthNames();

// Size in bytes of a local file, -1 when it does not exist.
qint64 LocalFileSize(const QString &path);

// True for "page.html" and ".htaccess": a "." with no "." next to it and at
// least two characters after it.
bool LooksLikeFileName(const QString &text);

// From the last "." to the end, dot included; empty without a ".".
QString FileExtension(const QString &name);

// Text typed by the user for a remote name or path: false when it holds a
// character that would end the command line (CR, LF, NUL).
bool IsSingleLineText(const QString &text);
