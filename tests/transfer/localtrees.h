#pragma once

// Local trees for the transfer tests: files written and read back, random
// contents, and a whole tree as "relative path" -> content.

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRandomGenerator>
#include <QString>
#include <QtTest>

namespace LocalTrees {

inline QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

inline void writeFile(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(data);
}

inline QByteArray randomBytes(int size)
{
    QByteArray data(size, Qt::Uninitialized);
    for (char &c : data)
        c = char(QRandomGenerator::global()->bounded(256));
    return data;
}

// Every file and folder below root: "relative path" -> content ("<dir>" for
// folders).
inline QMap<QString, QByteArray> treeOf(const QString &root)
{
    QMap<QString, QByteArray> tree;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        tree.insert(QDir(root).relativeFilePath(path),
                    it.fileInfo().isDir() ? QByteArray("<dir>") : readAll(path));
    }
    return tree;
}

} // namespace LocalTrees

// Names first, so that a difference shows which file it is.
#define COMPARE_TREE(actual, expected)                                                             \
    do {                                                                                           \
        const QMap<QString, QByteArray> a_ = (actual);                                             \
        const QMap<QString, QByteArray> e_ = (expected);                                           \
        QCOMPARE(a_.keys(), e_.keys());                                                            \
        for (auto it = e_.cbegin(); it != e_.cend(); ++it)                                         \
            QVERIFY2(a_.value(it.key()) == it.value(), qPrintable(it.key()));                      \
    } while (false)
