#pragma once

#include <QObject>
#include <QString>

// Asks the update server for the newest version text and compares it with the
// running version. The request blocks the caller but keeps the event loop
// running, like the program's other blocking network work; it gives up after
// a time-out so that a silent server cannot hang the program. Reports nothing
// to the user itself: Failed() and errorString() say what went wrong.
class TWebUpdate : public QObject
{
    Q_OBJECT

public:
    static constexpr int DefaultTimeoutMs = 30000;
    static constexpr qint64 MaximumBodySize = 64 * 1024;

    explicit TWebUpdate(QObject *parent = nullptr);

    // True when the file at url holds a version text greater than current.
    // False when it does not, and when fetching it failed (see Failed()).
    bool CheckVersion(const QString &url, const QString &current);

    // The last CheckVersion could not fetch the file: no connection, an HTTP
    // status of 400 or above, a time-out, or an address that is not http(s).
    bool Failed() const { return m_failed; }
    QString errorString() const { return m_errorString; }

    // The bytes fetched by the last check (empty after a failure).
    QByteArray fetchedVersion() const { return m_fetched; }

    void setTimeoutMs(int milliseconds) { m_timeoutMs = milliseconds; }
    int timeoutMs() const { return m_timeoutMs; }

private:
    bool Fetch(const QString &url);
    void Fail(const QString &reason);

    bool m_failed = false;
    QString m_errorString;
    QByteArray m_fetched;
    int m_timeoutMs = DefaultTimeoutMs;
};
