#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QtGlobal>

// What a save needs to know of the server's copy of a document: its size and
// modification time, so that a file another client wrote since it was read
// is noticed before it is overwritten. Both values come from the server
// itself (never from the local clock), from one of three sources.
struct RemoteFingerprint
{
    enum class Source : quint8 {
        None,     // the server gave nothing to compare
        Facts,    // the session's exact size and time
        SizeTime, // the same, as earlier versions of the program kept it apart
        Listing,  // the listing line's size digits and date text
    };
    Source source = Source::None;
    qint64 size = -1;  // -1: not known
    QString modified;  // "YYYYMMDDHHMMSS" (UTC) or the listing's date text
    bool gone = false; // the server has no such file

    bool isKnown() const { return source != Source::None; }
    // Same file as far as the server tells: equal where both sides know a value.
    bool sameAs(const RemoteFingerprint &other) const;
    QString describe() const; // "12 bytes, 20261221101010" for the log
    // For a question: "12 bytes, 21.12.2026 11:10:10" with a server's UTC
    // time in the local zone, a listing's date text as listed; "deleted".
    QString userText() const;

    QJsonObject toJson() const;
    static RemoteFingerprint fromJson(const QJsonObject &json);
};

// "12 bytes, 21.12.2026 11:10:10"; either part may be "not known".
QString VersionText(qint64 size, const QString &time);

// Permission bits of a UNIX listing's attribute text ("-rwxr-xr-x" -> 0755,
// with s/S and t/T); -1 when the text is not ten such characters, or a
// link's.
int ModeFromAttributes(const QString &attributes);
// A name beside name in the same directory that no user file is likely to
// carry: ".name.hbpart-tag" (or ".name.hbold-tag" for a backup). A path
// keeps its folder: "real/page.html" gives "real/.page.html.hbpart-tag".
QByteArray TemporaryUploadName(const QByteArray &name, const QByteArray &tag);
QByteArray BackupUploadName(const QByteArray &name, const QByteArray &tag);
QByteArray RandomNameTag(); // four letters and digits

// The file a symbolic link of linkFolder points at, as a path to send to
// the server: an absolute target as it is, a relative one from the link's
// folder; "." and empty steps dropped, ".." kept for the server to follow
// (it may pass through other links). Empty when the target names no file.
QByteArray ResolveLinkTarget(const QByteArray &linkFolder, const QByteArray &target);
// "/www/real/page.html" -> "/www/real/" (empty for a bare name) and "page.html".
QByteArray RemoteFolderPart(const QByteArray &path);
QByteArray RemoteNamePart(const QByteArray &path);

QByteArray ContentHash(const QByteArray &bytes); // SHA-256
