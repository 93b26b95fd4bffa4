#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

enum class RemoteKind : quint8 { file, folder, link };

// One row of the remote list, as cut from one listing line.
struct RemoteEntry
{
    QString Name;       // shown in the Name column
    QString SizeText;   // SizeToText(RawSize, false)
    QString Modified;   // "dd.mm.yyyy hh:nn" (UNIX) or the server's own date text (Windows)
    QString Attributes; // "drwxr-xr-x" (UNIX), empty (Windows)
    RemoteKind Kind = RemoteKind::file;
    QString RawSize; // size in bytes as decimal digits ("9,730" and "33.5k" listed read as bytes)
    QString Group;
    QString Owner;
    QString LinkTarget; // kind link only
    int Icon = 1;       // index into the shared image list
    // Modified as a sortable value: the wall-clock time that column shows
    // (LIST times as the server listed them, MLSD's UTC times in the local
    // zone), held with Qt::UTC so that no zone rules shift it. Invalid when
    // the line gave no date.
    QDateTime Time;

    // The name exactly as the server listed it: every command that names the
    // entry again sends these bytes, whatever the shown text was decoded from.
    QByteArray RawName;
    bool NameIsUtf8 = true; // RawName is valid UTF-8 (else it was read as Windows-1252)
    // The server's exact modification time in UTC where the listing gives
    // one (MLSD, EPLF, SFTP); invalid for a listing's minute or day.
    QDateTime ExactUtc;

    bool isParent() const { return Name == QLatin1String(".."); }
};
// Lists of a million rows grow and shrink by moving bytes, not rows.
Q_DECLARE_TYPEINFO(RemoteEntry, Q_RELOCATABLE_TYPE);

// Indices of the shared image list.
namespace RemoteIcon {
constexpr int Folder = 0;
constexpr int File = 1;
constexpr int Parent = 5;
constexpr int Link = 6;
constexpr int Binary = 10;
constexpr int Picture = 35;
} // namespace RemoteIcon

QString RemoteKindText(RemoteKind kind); // "file", "folder", "link"

// The ".." row put at the top of a folder's list.
RemoteEntry ParentRemoteEntry();
