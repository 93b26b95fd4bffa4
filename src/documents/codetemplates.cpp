/*
 * Reads, writes and finds code templates kept in one text file. LoadFromFile passes the bytes
 * through parse and SaveToFile through format, which are inverse in form, while readPath and
 * writePath supply the locations. Reading may fall back to a copy supplied with the program, but
 * saving goes to the user's file, which readPath prefers from then on.
 */
#include "documents/codetemplates.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace {
const QString FileName = QStringLiteral("templates.inc");
}

QList<CodeTemplate> TCodeTemplates::parse(const QByteArray &data)
{
    // The file is ours and written as UTF-8; older copies in a single-byte
    // code page still read, letter by letter.
    QString text = QString::fromUtf8(data);
    // Invalid UTF-8 does not survive the round trip: a lone byte E9 becomes a replacement
    // character, which encodes to other bytes. Latin-1 then maps each byte to one character.
    if (text.toUtf8() != data)
        text = QString::fromLatin1(data);

    QList<CodeTemplate> items;
    QStringList body;
    bool open = false;
    // Stores the collected lines in the last template, so it must run before the next one is
    // appended. Lines before the first header belong to no template and are dropped.
    auto finish = [&] {
        if (open)
            items.last().Body = body.join(QLatin1String("\r\n"));
        body.clear();
    };

    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // the line end of the last line starts no line
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.startsWith(QLatin1Char('['))) {
            finish();
            CodeTemplate t;
            const QString rest = line.mid(1);
            // The name ends at the first bar or bracket. For "[for | loop]" the bar is at 4 and
            // the bracket at 10, giving "for" and "loop".
            qsizetype end = rest.size();
            const qsizetype bar = rest.indexOf(QLatin1Char('|'));
            const qsizetype close = rest.indexOf(QLatin1Char(']'));
            if (bar >= 0)
                end = bar;
            if (close >= 0 && close < end)
                end = close;
            t.Name = rest.left(end).trimmed();
            // A bar after the bracket is not part of the header: "[a] | b" has the name "a" and no
            // description.
            if (bar >= 0 && (close < 0 || bar < close)) {
                const QString after = rest.mid(bar + 1);
                const qsizetype c = after.indexOf(QLatin1Char(']'));
                t.Description = (c < 0 ? after : after.left(c)).trimmed();
            }
            items.append(t);
            open = true;
        } else if (open) {
            body << line;
        }
    }
    finish();
    return items;
}

QByteArray TCodeTemplates::format(const QList<CodeTemplate> &items)
{
    QString out;
    for (const CodeTemplate &t : items) {
        out += QLatin1Char('[') + t.Name + QLatin1String(" | ") + t.Description +
               QLatin1String("]\r\n");
        // Splitting an empty body would still give one line, and so a blank line in the file.
        if (t.Body.isEmpty())
            continue;
        QString body = t.Body;
        // Brings both kinds of line end to LF first, so that no line is written with a doubled CR.
        body.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        for (const QString &line : body.split(QLatin1Char('\n')))
            out += line + QLatin1String("\r\n");
    }
    return out.toUtf8();
}

bool TCodeTemplates::LoadFromFile(const QString &path)
{
    Items.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    Items = parse(file.readAll());
    return true;
}

bool TCodeTemplates::SaveToFile(const QString &path) const
{
    if (Items.isEmpty())
        return true;
    QDir().mkpath(QFileInfo(path).absolutePath());
    // The old file is replaced only in commit, which also reports a failed write, so an error
    // leaves the old templates in place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(format(Items));
    return file.commit();
}

// Exact, case-sensitive match; the first of several equal names wins. The pointer leads into Items
// and is valid only until the list changes.
const CodeTemplate *TCodeTemplates::find(const QString &name) const
{
    for (const CodeTemplate &t : Items) {
        if (t.Name == name)
            return &t;
    }
    return nullptr;
}

QString TCodeTemplates::writePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QLatin1Char('/') +
           FileName;
}

QString TCodeTemplates::readPath()
{
    return readPath(QCoreApplication::applicationDirPath());
}

QString TCodeTemplates::readPath(const QString &programDir)
{
    const QString user = writePath();
    if (QFile::exists(user))
        return user;
    const QString beside = programDir + QLatin1Char('/') + FileName;
    if (QFile::exists(beside))
        return beside;
    // An installed program (bin/harbelune) keeps its copy in share/harbelune.
    const QString shared =
        QDir::cleanPath(programDir + QStringLiteral("/../share/harbelune/") + FileName);
    if (QFile::exists(shared))
        return shared;
    // No copy exists, so this path fails to open and LoadFromFile returns false.
    return beside;
}
