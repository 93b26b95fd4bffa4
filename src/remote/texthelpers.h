#pragma once

#include <QString>
#include <QStringList>

// Small text helpers shared by the remote list, documents and transfers.

// "GIF JPG" -> ".gif", ".jpg". The text is trimmed and one blank appended,
// then cut at every blank; two blanks in a row give the entry ".".
QStringList SplitExtensionList(const QString &text);
