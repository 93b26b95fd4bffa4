// The window's switched session hands every call to its target, including
// the ones with a default in the interface: a call that fell back to the
// default would quietly lose what the protocol does better (one flight, an
// exact time), so each is named by the call that reached the target.
#include "session/switchedsession.h"

#include <QDateTime>
#include <QSignalSpy>
#include <QTest>

namespace {

// Answers every call with an error that names the call.
class NamingSession : public RemoteSession
{
public:
    // Names of the calls in the order they arrived, repeats included. Tests clear it before each
    // check, so its contents belong to one step.
    QStringList calls;

    // The plain getters return fixed values and leave no trace in the log, so a test can recognise
    // them only by value, such as 42 for the time-out.
    QString serverName() const override { return QStringLiteral("named"); }
    bool isOpen() const override { return true; }
    bool isBusy() const override { return false; }
    RemoteFeatures features() const override { return {}; }
    RemoteLineEnd lineEnd() const override { return RemoteLineEnd::CrLf; }
    QByteArray currentDir() const override { return "/here"; }
    int answerTimeout() const override { return 42; }

    // Logs the name and returns it as the error message, so one call leaves two traces: the log
    // shows what reached the target, the message shows that its answer came back. A RemoteError
    // converts to a RemoteResult of whatever type an override declares, so the same helper serves
    // void, bool, list and stat results.
    RemoteError named(const char *call)
    {
        calls << QString::fromLatin1(call);
        return RemoteError(RemoteError::Kind::Other, QString::fromLatin1(call));
    }
    RemoteResult<QByteArray> changeDir(const QByteArray &) override { return named("changeDir"); }
    RemoteResult<QList<RemoteEntry>> list(const QByteArray &) override { return named("list"); }
    RemoteResult<QList<RemoteEntry>> listShowingLinks(const QByteArray &) override
    {
        return named("listShowingLinks");
    }
    RemoteResult<RemoteStat> stat(const QByteArray &) override { return named("stat"); }
    RemoteResult<RemoteStat> statShowingLinks(const QByteArray &) override
    {
        return named("statShowingLinks");
    }
    RemoteResult<RemoteStat> statFile(const QByteArray &) override { return named("statFile"); }
    RemoteResult<RemoteStat> statFileBeforePut(const QByteArray &, const TransferHints &) override
    {
        return named("statFileBeforePut");
    }
    RemoteResult<void> makeDir(const QByteArray &) override { return named("makeDir"); }
    RemoteResult<bool> makeDirIfAbsent(const QByteArray &) override
    {
        return named("makeDirIfAbsent");
    }
    RemoteResult<void> remove(const QByteArray &, RemoteKind) override { return named("remove"); }
    RemoteResult<void> rename(const QByteArray &, const QByteArray &, ReplaceExisting) override
    {
        return named("rename");
    }
    RemoteResult<void> setMode(const QByteArray &, int) override { return named("setMode"); }
    RemoteResult<void> setModeAndRename(const QByteArray &, int, const QByteArray &,
                                        ReplaceExisting, RemoteResult<void> *) override
    {
        return named("setModeAndRename");
    }
    RemoteResult<QDateTime> modifiedTime(const QByteArray &) override
    {
        return named("modifiedTime");
    }
    RemoteResult<void> setModifiedTime(const QByteArray &, const QDateTime &) override
    {
        return named("setModifiedTime");
    }
    RemoteResult<void> get(const QByteArray &, const QString &, const TransferHints &) override
    {
        return named("get");
    }
    RemoteResult<void> put(const QString &, const QByteArray &, const TransferHints &) override
    {
        return named("put");
    }
    void abort() override { calls << QStringLiteral("abort"); }
    void close() override { calls << QStringLiteral("close"); }
};

} // namespace

class TestSwitchedSession : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs each call that returns a result through the switched session and expects the target's
    // own name for it, both in the returned error and in the log. The calls without a result and
    // the getters follow after the loop.
    void everyCallReachesTheTarget()
    {
        NamingSession target;
        SwitchedRemoteSession session;
        session.setTarget(&target);
        const QByteArray p("/a");
        // Only fills the out parameter of setModeAndRename. The target never writes to it, so it
        // is not checked.
        RemoteResult<void> moded;
        // Pairs the expected name with a lambda that makes the call. Nothing runs while the table
        // is built. The lambdas hold references to session, p and moded, so these must be declared
        // before the table and outlive it.
        const QList<QPair<QString, std::function<QString()>>> table{
            {"changeDir", [&] { return session.changeDir(p).error().message; }},
            {"list", [&] { return session.list(p).error().message; }},
            {"listShowingLinks", [&] { return session.listShowingLinks(p).error().message; }},
            {"stat", [&] { return session.stat(p).error().message; }},
            {"statShowingLinks", [&] { return session.statShowingLinks(p).error().message; }},
            {"statFile", [&] { return session.statFile(p).error().message; }},
            {"statFileBeforePut", [&] { return session.statFileBeforePut(p, {}).error().message; }},
            {"makeDir", [&] { return session.makeDir(p).error().message; }},
            {"makeDirIfAbsent", [&] { return session.makeDirIfAbsent(p).error().message; }},
            {"remove", [&] { return session.remove(p, RemoteKind::file).error().message; }},
            {"rename",
             [&] { return session.rename(p, "/b", ReplaceExisting::No).error().message; }},
            {"setMode", [&] { return session.setMode(p, 0644).error().message; }},
            {"setModeAndRename",
             [&] {
                 // A session that split this into setMode and rename would bring back one of those
                 // names in place of the combined one, and the row would fail.
                 return session.setModeAndRename(p, 0644, "/b", ReplaceExisting::Yes, &moded)
                     .error()
                     .message;
             }},
            {"modifiedTime", [&] { return session.modifiedTime(p).error().message; }},
            {"setModifiedTime",
             [&] {
                 // The time itself does not matter here, as the target ignores its arguments.
                 return session.setModifiedTime(p, QDateTime::currentDateTimeUtc()).error().message;
             }},
            {"get", [&] { return session.get(p, QStringLiteral("/tmp/x")).error().message; }},
            {"put", [&] { return session.put(QStringLiteral("/tmp/x"), p).error().message; }},
        };
        for (const auto &[name, call] : table) {
            // Without this the names of earlier rows would still be in the log and the comparison
            // of the whole list would fail from the second row on.
            target.calls.clear();
            QCOMPARE(call(), name);
            // The message alone would miss an extra call made on the way. If list first asked for
            // stat, the log would read stat, list and fail here.
            QCOMPARE(target.calls, QStringList{name});
        }
        // abort and close return nothing, so the log is their only trace. Comparing the full list
        // also checks their order.
        target.calls.clear();
        session.abort();
        session.close();
        QCOMPARE(target.calls, (QStringList{"abort", "close"}));
        QCOMPARE(session.serverName(), QStringLiteral("named"));
        QCOMPARE(session.currentDir(), QByteArray("/here"));
        QCOMPARE(session.answerTimeout(), 42);
        QCOMPARE(session.lineEnd(), RemoteLineEnd::CrLf);
    }

    // Listens on the switched session while the targets emit directly, which shows which target it
    // passes on at each moment. The session is declared after both targets and so is destroyed
    // before them, while they still exist.
    void signalsComeFromTheTargetOnly()
    {
        NamingSession first;
        NamingSession second;
        SwitchedRemoteSession session;
        // Attached before the first target is set, so that no line can slip past the count.
        QSignalSpy lines(&session, &RemoteSession::dialogue);
        session.setTarget(&first);
        Q_EMIT first.dialogue(QStringLiteral("< one"));
        session.setTarget(&second);
        // The first session still exists and can still emit, but it is no longer the target, so
        // this line must not come through.
        Q_EMIT first.dialogue(QStringLiteral("< stale"));
        Q_EMIT second.dialogue(QStringLiteral("< two"));
        // Three lines were emitted and two may arrive. The count alone could not tell which one
        // was dropped, so the second is also checked by its text.
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines.at(1).at(0).toString(), QStringLiteral("< two"));
        // Having no target is a valid state: the session reports itself closed and a call comes
        // back with the error kind Lost.
        session.setTarget(nullptr);
        QVERIFY(!session.isOpen());
        QCOMPARE(session.list("/").error().kind, RemoteError::Kind::Lost);
    }
};

// Runs without a GUI application, as nothing here needs a widget. The moc output is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestSwitchedSession)
#include "tst_switchedsession.moc"
