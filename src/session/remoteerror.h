#pragma once

#include <QMetaType>
#include <QString>

#include <optional>
#include <utility>

// Why a remote operation failed: a kind a caller can act on, and the words
// the server said (or the program's own, where the server said nothing) for
// the log and the user.
struct RemoteError
{
    enum class Kind : quint8 {
        NotFound, // the file or folder named is not there
        Denied,   // the server refused: permissions, a name it does not take
        Exists,   // the name asked for is taken and may not be replaced
        Lost,     // the connection is gone (or was never open)
        TimedOut, // the server did not answer in time; the connection is gone
        Aborted,  // abort() ended it
        Other,    // anything else: a full disk, a command the server lacks
    };

    Kind kind = Kind::Other;
    QString message; // "550 No such file or directory."

    RemoteError() = default;
    RemoteError(Kind k, QString text)
        : kind(k)
        , message(std::move(text))
    {
    }
};
Q_DECLARE_METATYPE(RemoteError)

// "not found", "denied", "exists", "lost", "timed out", "aborted", "other".
QString RemoteErrorKindText(RemoteError::Kind kind);

// A value or the error that kept it from being had.
template<typename T> class RemoteResult
{
public:
    RemoteResult(T value)
        : m_value(std::move(value))
    {
    }
    RemoteResult(RemoteError error)
        : m_error(std::move(error))
    {
    }

    bool ok() const { return m_value.has_value(); }
    explicit operator bool() const { return ok(); }
    const T &value() const { return *m_value; }
    T &value() { return *m_value; }
    const RemoteError &error() const { return m_error; } // meaningful when !ok()

private:
    std::optional<T> m_value;
    RemoteError m_error;
};

template<> class RemoteResult<void>
{
public:
    RemoteResult() = default;
    RemoteResult(RemoteError error)
        : m_failed(true)
        , m_error(std::move(error))
    {
    }

    bool ok() const { return !m_failed; }
    explicit operator bool() const { return ok(); }
    const RemoteError &error() const { return m_error; }

private:
    bool m_failed = false;
    RemoteError m_error;
};
