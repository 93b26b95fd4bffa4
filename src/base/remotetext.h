#pragma once

#include <QByteArray>
#include <QString>

// Texts of remote sizes and names that the listing parser and the rooms
// above it share.

// Size digits -> "1023", "1023 bytes", "2 KB", "1.5 MB", "4768 MB". Empty when
// the digits are not a 64-bit number or are negative.
QString SizeToText(const QString &digits, bool withBytes);
// The same for a number (the sum of several sizes).
QString SizeToText(qint64 size, bool withBytes);

// A remote name's bytes as text: UTF-8 when they are valid UTF-8, else
// Windows-1252. *isUtf8 tells which was used.
QString DecodeRemoteName(const char *data, qsizetype size, bool *isUtf8 = nullptr);
QString DecodeRemoteName(const QByteArray &bytes, bool *isUtf8 = nullptr);
