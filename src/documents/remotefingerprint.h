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
        Facts,    // MLST: size and modify facts
        SizeTime, // SIZE and MDTM (either may be missing)
        Listing,  // the listing line's size digits and date text
    };
    Source source = Source::None;
    qint64 size = -1;  // -1: not known
    QString modified;  // "YYYYMMDDHHMMSS" (MLST, MDTM; UTC) or the listing's date text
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

// The parts of an MLST facts line ("type=file;size=12;modify=20261221101010;
// UNIX.mode=0644; name") a save uses. Fact names are case-insensitive.
struct MlstFacts
{
    bool valid = false;
    QString type; // lower case
    qint64 size = -1;
    QString modify; // fractions of a second dropped
    int mode = -1;  // UNIX.mode, -1 when absent
};
MlstFacts ParseMlstFacts(const QByteArray &line);

// Permission bits of a UNIX listing's attribute text ("-rwxr-xr-x" -> 0755,
// with s/S and t/T); -1 when the text is not ten such characters, or a
// link's.
int ModeFromAttributes(const QString &attributes);
// Three or four octal digits for SITE CHMOD ("755", "4755").
QByteArray ModeDigits(int mode);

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

// The reply code that leads an error text ("550 No such file" -> 550); 0
// when it has none.
int LeadingReplyCode(const QString &message);
