#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A real HTTP server on 127.0.0.1 (httpfixture.py) serving a temporary
// folder and recording the request lines it receives.
class HttpFixture
{
public:
    HttpFixture() = default;
    ~HttpFixture();
    HttpFixture(const HttpFixture &) = delete;
    HttpFixture &operator=(const HttpFixture &) = delete;

    bool start();
    quint16 port() const { return m_port; }
    QString url(const QString &path) const; // "http://127.0.0.1:<port>" + path

    void writeFile(const QString &path, const QByteArray &content);
    void removeFile(const QString &path);
    QStringList requestLines() const;
    void clearRequests();

    // A port on 127.0.0.1 where nothing listens.
    static quint16 closedPort();

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    quint16 m_port = 0;
};
