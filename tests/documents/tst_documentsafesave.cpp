/*
 * Drives saves into scripted server faults, changes by other clients and sudden ends of the
 * program, and checks what the server, the editor and the folder of unsent copies hold afterwards.
 * The save test is one table: save_data gives each scenario its expected results, and save
 * prepares the server, opens and edits a file, triggers the scenario and runs the common checks.
 * The remaining tests cover the comparison copy, links, recovered documents and the log. Unlike
 * the server, the rig isn't made in init, because a test may need its faults in place before the
 * login and may have to replace the rig to play a restart.
 */
#include "documents/tmytab.h"
#include "documents/tsyntaxmemo.h"
#include "documents/tunsentdialog.h"
#include "documents/unsentstore.h"
#include "documenttestkit.h"
#include "ftp/listingparser.h"
#include "ftpserverfixture.h"
#include "testenvironment.h"
#include "ui/messagebox.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

#include <utime.h>

namespace {

const QByteArray Original("<p>original</p>\n");
// Exactly what openEdited makes of Original; the two have to be changed together.
const QByteArray Edited("edited <p>original</p>\n");
// 32 bytes against the 16 of Original, so the change also shows in the size and not just in the
// date.
const QByteArray Theirs("<p>a colleague's newer text</p>\n");

// The order matters: save() treats everything from RestartRetry to RestartDiscard as a restart, so
// a new scenario must not go between them unless it is one.
enum Scenario {
    ChangedCancel,
    ChangedOverwrite,
    ChangedCompare,
    ChangedSizeTimeServer,
    Deleted,
    NoFactsWithListing,
    NoFactsNoListing,
    DropMidStoreRetried,
    DropMidStoreNoReconnect,
    Refused552,
    RenameOntoExistingRefused,
    Idle421ThenSave,
    KilledAfterEdit,
    KilledAfterFailedUpload,
    RestartRetry,
    RestartOpen,
    RestartDiscard,
    SaveWithoutChange,
    CgiKeepsMode,
    ChmodRefused,
    TempUploadOff,
};

} // namespace

// Saves against a real server with scripted faults. Every row states what
// the server holds afterwards and what the user still has: the original
// stays whole or the new bytes are there whole, the user's text is never
// lost, and no upload goes out twice.
class TestDocumentSafeSave : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void save_data();
    void save();
    void compareOpensServerCopyReadOnly();
    void conflictQuestionShowsBothVersions();
    void overwriteClosesServerCopy();
    void machineListedLinkStaysLink();
    void recoveredSaveOffersConnect_data();
    void recoveredSaveOffersConnect();
    void noFingerprintLogsOneLine();
    void declinedTypingIsNotOffered();

private:
    void makeRig(bool withReconnect);
    bool login();
    RemoteEntry listed(const QString &name);
    // With edit false the document is opened and left as it is. Returns null when no editor came
    // up.
    TMyTab *openEdited(const QString &name, bool edit = true);
    bool saveAndWait(TMyTab *tab);
    void put(const QString &name, const QByteArray &bytes, int mode = 0644);
    QByteArray serverFile(const QString &name) const;
    // Also counts temporary names, since these contain the document's name.
    int storesOf(const QByteArray &needle) const;
    QStringList leftovers() const;

    FtpServerFixture server;
    // Null until makeRig, and again after a test has played the death of the program.
    std::unique_ptr<DocumentRig> rig;
    // Raised by the hook from makeRig, once for every call, even if the login then fails.
    int reconnects = 0;
};

void TestDocumentSafeSave::initTestCase()
{
    QVERIFY2(server.start(), qPrintable(server.errorString()));
}

// Empties what outlives a rig: the faults, the server's files and the folder of unsent copies. A
// record left by the previous row would otherwise be counted in the next one.
void TestDocumentSafeSave::init()
{
    server.clearFaults();
    server.clearRoot();
    QDir(UnsentStore::folder()).removeRecursively();
    reconnects = 0;
}

void TestDocumentSafeSave::cleanup()
{
    // Comes first so that no fault acts on the session while it is being closed.
    server.clearFaults();
    while (MessageBox::pendingAnswers() > 0)
        MessageBox::show(nullptr, QMessageBox::NoIcon, QString(), QString());
    // A choice still waiting means that an expected conflict question was never asked.
    QCOMPARE(MessageBox::pendingChoices(), 0);
    // Rows that end with a killed program have no rig left to take down.
    if (!rig)
        return;
    rig->ftp.AbortSession();
    const QStringList closed = rig->closedBoxes;
    rig.reset();
    QVERIFY2(closed.isEmpty(), qPrintable("unanswered: " + closed.join(" | ")));
}

// Builds the rig with or without a way to reconnect. Without one the hook stays empty and a lost
// connection stays lost.
void TestDocumentSafeSave::makeRig(bool withReconnect)
{
    std::function<bool()> hook;
    if (withReconnect) {
        // As the session does it: log in again, back to the shown directory.
        hook = [this] {
            ++reconnects;
            rig->ftp.AbortSession();
            if (!login())
                return false;
            rig->log << "Reconnected.";
            return true;
        };
    }
    rig = std::make_unique<DocumentRig>(hook);
}

bool TestDocumentSafeSave::login()
{
    TFtpClient &ftp = rig->ftp;
    ftp.setHostName(server.host());
    ftp.setPort(QString::number(server.port()));
    ftp.setUserName("bob");
    ftp.setPassWord("secret");
    ftp.setTimeout(5);
    QSignalSpy done(&ftp, &TFtpClient::OnRequestDone);
    if (!ftp.ConnectAsync())
        return false;
    // OnRequestDone reports every kind of request, with the kind as first argument. The loop goes
    // on until the latest one is the connect itself; a single wait could take the end of another
    // request for the login.
    while (done.isEmpty() || done.last().at(0).toInt() != int(FtpRequest::Connect)) {
        if (!done.wait(10000))
            return false;
    }
    // The second argument is the error code; 0 means success.
    if (done.last().at(1).toInt() != 0)
        return false;
    rig->state.setConnected(true);
    rig->state.setCurrentRemoteDir("/");
    return true;
}

// Fetches a real listing into a file, parses it and returns the row with exactly this name. An
// entry with an empty Name stands for "not found" or "listing failed", which openEdited turns into
// a null pointer.
RemoteEntry TestDocumentSafeSave::listed(const QString &name)
{
    // The row the remote list would show, from a real listing.
    const QString path = rig->docs->TempDir + "check-listing.lst";
    rig->ftp.setHostFileName(QByteArray());
    rig->ftp.setLocalFileName(path);
    // LIST lines carry the permissions (this server's MLSD facts do not).
    rig->ftp.setListOnly(true);
    const bool ok = rig->ftp.ListDir();
    // Set back before the result is looked at, so that a failed listing doesn't change the later
    // ones.
    rig->ftp.setListOnly(false);
    if (!ok)
        return RemoteEntry();
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    const ListingParser::Result result = ListingParser::Parse(file.readAll(), {});
    file.remove();
    for (const RemoteEntry &entry : result.entries) {
        if (entry.Name == name)
            return entry;
    }
    return RemoteEntry();
}

TMyTab *TestDocumentSafeSave::openEdited(const QString &name, bool edit)
{
    const RemoteEntry entry = listed(name);
    TMyTab *tab = rig->docs->OpenDocument("/", name, true, QByteArray(),
                                          entry.Name.isEmpty() ? nullptr : &entry);
    if (!tab || !tab->Editor)
        return nullptr;
    if (edit) {
        // The text goes to the very start, which turns Original into Edited.
        tab->Editor->setSelStart(0);
        tab->Editor->ReplaceSelection("edited ");
    }
    return tab;
}

// Brings the tab to the front, saves it and waits for uploadFinished. True says that the save has
// ended, not that it worked: cancelled and refused saves also return true, so the caller has to
// check the outcome.
bool TestDocumentSafeSave::saveAndWait(TMyTab *tab)
{
    rig->pages->setCurrentWidget(tab);
    QSignalSpy finished(rig->docs.get(), &DocumentManager::uploadFinished);
    rig->docs->mSaveClick();
    if (!rig->docs->uploadRunning() && finished.isEmpty())
        return false;
    return !finished.isEmpty() || finished.wait(20000);
}

void TestDocumentSafeSave::put(const QString &name, const QByteArray &bytes, int mode)
{
    const QString path = server.filePath(name);
    QVERIFY(DocumentRig::writeFile(path, bytes));
    // Turns Unix mode bits into Qt's, which use one hex digit each for owner, user, group and
    // others. The owner's digit is written twice: 0755 becomes 0x7755 and 0644 becomes 0x6644.
    QFile::setPermissions(path,
                          QFileDevice::Permissions(((mode & 0700) >> 6) * 0x1100 |
                                                   ((mode & 070) >> 3) * 0x10 | (mode & 07) * 0x1));
}

QByteArray TestDocumentSafeSave::serverFile(const QString &name) const
{
    return DocumentRig::readFile(server.filePath(name));
}

int TestDocumentSafeSave::storesOf(const QByteArray &needle) const
{
    // Counted from the last clearReceivedCommands, whether or not the transfer got through. "STOR
    // .page.html.hbpart-1" counts for page.html just as a direct "STOR page.html" does.
    int count = 0;
    for (const QByteArray &line : server.receivedCommands()) {
        if (line.startsWith("STOR ") && line.contains(needle))
            ++count;
    }
    return count;
}

static QList<QByteArray> withText(const QList<QByteArray> &lines, const QByteArray &text)
{
    QList<QByteArray> found;
    for (const QByteArray &line : lines) {
        if (line.contains(text))
            found << line;
    }
    return found;
}

QStringList TestDocumentSafeSave::leftovers() const
{
    // The temporary names begin with a dot, so they are listed only with Hidden.
    return QDir(server.rootPath())
        .entryList(QStringList{"*.hbpart-*", "*.hbold-*"}, QDir::Files | QDir::Hidden);
}

void TestDocumentSafeSave::save_data()
{
    QTest::addColumn<int>("scenario");
    QTest::addColumn<QByteArray>("serverHolds"); // the document on the server afterwards
    QTest::addColumn<bool>("serverOutdated");    // the tab says the server lacks its text
    QTest::addColumn<int>("stores");             // STOR commands sent for the document
    QTest::addColumn<bool>("keptCopy");          // a copy waits in the unsent folder

    QTest::newRow("changed by another client, Cancel")
        << int(ChangedCancel) << Theirs << true << 0 << true;
    QTest::newRow("changed by another client, Overwrite")
        << int(ChangedOverwrite) << Edited << false << 1 << false;
    QTest::newRow("changed by another client, Compare")
        << int(ChangedCompare) << Theirs << true << 0 << true;
    QTest::newRow("changed on a server with SIZE and MDTM only, Cancel")
        << int(ChangedSizeTimeServer) << Theirs << true << 0 << true;
    // A missing file is a change too and leads to the same question.
    QTest::newRow("deleted on the server, Overwrite")
        << int(Deleted) << Edited << false << 1 << false;
    QTest::newRow("no MLST/SIZE/MDTM: the listing's size and date")
        << int(NoFactsWithListing) << Edited << false << 1 << false;
    QTest::newRow("no MLST/SIZE/MDTM and no listing row")
        << int(NoFactsNoListing) << Edited << false << 1 << false;
    // Two STORs: the one that was cut off and the repeat after the reconnect.
    QTest::newRow("connection drops mid-STOR, reconnect and retry")
        << int(DropMidStoreRetried) << Edited << false << 2 << false;
    // The cut transfer went to a temporary name, which is why the original is still whole.
    QTest::newRow("connection drops mid-STOR, no reconnect")
        << int(DropMidStoreNoReconnect) << Original << true << 1 << true;
    QTest::newRow("552 on STOR") << int(Refused552) << Original << true << 1 << true;
    QTest::newRow("550 on RNTO over an existing file")
        << int(RenameOntoExistingRefused) << Edited << false << 1 << false;
    QTest::newRow("421 at idle, then a save")
        << int(Idle421ThenSave) << Edited << false << 1 << false;
    // No save was tried, so the tab doesn't count as outdated; the copy comes from the journal
    // alone.
    QTest::newRow("killed after an edit") << int(KilledAfterEdit) << Original << false << 0 << true;
    QTest::newRow("killed after a failed upload")
        << int(KilledAfterFailedUpload) << Original << true << 1 << true;
    // serverOutdated describes the tab before the restart, which was never saved. The reopened tab
    // is checked separately in save().
    QTest::newRow("restart: retry the upload")
        << int(RestartRetry) << Edited << false << 1 << false;
    // Opening sends nothing, so the copy has to stay until the text is on the server.
    QTest::newRow("restart: open") << int(RestartOpen) << Original << false << 0 << true;
    QTest::newRow("restart: discard") << int(RestartDiscard) << Original << false << 0 << false;
    QTest::newRow("save without a change")
        << int(SaveWithoutChange) << Original << false << 0 << false;
    QTest::newRow("CGI file with mode 755") << int(CgiKeepsMode) << Edited << false << 1 << false;
    QTest::newRow("SITE CHMOD refused") << int(ChmodRefused) << Edited << false << 1 << false;
    QTest::newRow("profile without the temporary name")
        << int(TempUploadOff) << Edited << false << 1 << false;
}

void TestDocumentSafeSave::save()
{
    // Set up in a fixed order: file, faults, rig, login, open. The hidden commands have to be
    // missing before the login, so that the session never sees them.
    QFETCH(int, scenario);
    QFETCH(QByteArray, serverHolds);
    QFETCH(bool, serverOutdated);
    QFETCH(int, stores);
    QFETCH(bool, keptCopy);

    const bool cgi = scenario == CgiKeepsMode || scenario == ChmodRefused;
    const QString name = cgi ? "run.cgi" : "page.html";
    const QByteArray wireName = name.toUtf8();
    put(name, Original, cgi ? 0755 : 0644);
    if (scenario == ChangedSizeTimeServer)
        server.setFaults(QJsonObject{{"hide", QJsonArray{"MLST", "MLSD"}}});
    if (scenario == NoFactsWithListing || scenario == NoFactsNoListing)
        server.setFaults(QJsonObject{{"hide", QJsonArray{"MLST", "MLSD", "SIZE", "MDTM"}}});
    if (scenario == ChmodRefused)
        server.setFaults(QJsonObject{{"chmod_refuse", true}});
    makeRig(scenario == DropMidStoreRetried || scenario == Idle421ThenSave);
    if (scenario == TempUploadOff) {
        rig->site.host = server.host();
        rig->site.tempUpload = false;
    }
    QVERIFY(login());

    TMyTab *tab = nullptr;
    if (scenario == NoFactsNoListing) {
        // Opened without a listing row, so there is neither a server fact nor a listed size and
        // date to compare with later.
        tab = rig->docs->OpenDocument("/", name, true);
        QVERIFY(tab);
        tab->Editor->setSelStart(0);
        tab->Editor->ReplaceSelection("edited ");
    } else {
        tab = openEdited(name, scenario != SaveWithoutChange);
    }
    QVERIFY(tab);
    // Turns null if the tab is deleted, so the checks after the switch don't touch a dead object.
    QPointer<TMyTab> guard(tab);
    // Listing and download are over; from here on the list holds what the save itself sends.
    server.clearReceivedCommands();

    switch (scenario) {
    case ChangedCancel:
    case ChangedOverwrite:
    case ChangedCompare:
    case ChangedSizeTimeServer: {
        // Written after the document was opened, so what the client remembers of the file is out
        // of date.
        put(name, Theirs);
        // Another client's write, a minute later than the one read.
        struct utimbuf times;
        // Dates over FTP count in whole seconds; two writes within one second would look the same.
        times.actime = times.modtime =
            QFileInfo(server.filePath(name)).lastModified().toSecsSinceEpoch() + 60;
        utime(QFile::encodeName(server.filePath(name)).constData(), &times);
        // The choices by number: 0 overwrites, 1 compares, 2 cancels.
        MessageBox::setNextChoice(scenario == ChangedCancel      ? 2
                                  : scenario == ChangedOverwrite ? 0
                                                                 : 1);
        QVERIFY(saveAndWait(tab));
        QCOMPARE(MessageBox::lastText(), name + " was changed on the server since you opened it");
        break;
    }
    case Deleted:
        QVERIFY(QFile::remove(server.filePath(name)));
        MessageBox::setNextChoice(0);
        QVERIFY(saveAndWait(tab));
        QCOMPARE(MessageBox::lastText(), name + " was changed on the server since you opened it");
        break;
    case DropMidStoreRetried:
    case DropMidStoreNoReconnect:
        // The match on the temporary name aims the fault at the document's upload, and "once" lets
        // the repeated STOR through.
        server.setFaults(
            QJsonObject{{"stor_drop_after", 5}, {"stor_match", ".hbpart-"}, {"once", true}});
        QVERIFY(saveAndWait(tab));
        QCOMPARE(reconnects, scenario == DropMidStoreRetried ? 1 : 0);
        break;
    case Refused552:
    case KilledAfterFailedUpload:
        // The refusal comes as a reply while the connection stays up, so there is no reason to
        // reconnect and the STOR isn't repeated.
        server.setFaults(QJsonObject{{"stor_reply", "552 Quota exceeded."}});
        QVERIFY(saveAndWait(tab));
        QCOMPARE(storesOf(wireName), 1); // never a direct STOR over the original
        QVERIFY(!server.receivedCommands().contains("STOR " + wireName));
        break;
    case RenameOntoExistingRefused:
        server.setFaults(QJsonObject{{"rnto_existing", true}});
        QVERIFY(saveAndWait(tab));
        break;
    case Idle421ThenSave: {
        server.setFaults(QJsonObject{{"idle_421", 0.3}});
        // SendCommand takes its command from the local file name.
        rig->ftp.setLocalFileName("NOOP");
        QVERIFY(rig->ftp.SendCommand());
        // The save may start only when the client has noticed the closed connection; otherwise the
        // row would test a different case.
        QTRY_VERIFY_WITH_TIMEOUT(!rig->ftp.isControlOpen(), 5000);
        // Lifted before the save, or the new session could be closed for idling as well.
        server.clearFaults();
        QVERIFY(saveAndWait(tab));
        QCOMPARE(reconnects, 1);
        break;
    }
    case KilledAfterEdit:
    case RestartRetry:
    case RestartOpen:
    case RestartDiscard:
        // A short interval, so the test needn't wait long. Nothing is saved here: the copy has to
        // appear from typing alone.
        rig->docs->setJournalInterval(100);
        QTRY_COMPARE_WITH_TIMEOUT(UnsentStore::list().size(), 1, 5000);
        break;
    default:
        QVERIFY(saveAndWait(tab));
        break;
    }

    // What the user has: the edited text, in the editor and in the local copy.
    if (guard) {
        // Compared as bytes, in the encoding the document is saved in.
        QCOMPARE(tab->Editor->EncodedText(), scenario == SaveWithoutChange ? Original : Edited);
        QCOMPARE(tab->ServerOutdated, serverOutdated);
    }

    const bool restart = scenario >= RestartRetry && scenario <= RestartDiscard;
    const bool killed =
        scenario == KilledAfterEdit || scenario == KilledAfterFailedUpload || restart;
    if (killed) {
        // Nothing of the manager's shutdown runs: the window is just gone.
        rig->ftp.AbortSession();
        // Takes the tab with it; from here on tab points to nothing unless a restart isn't
        // involved and the row never came this way.
        rig.reset();
        const QList<UnsentRecord> kept = UnsentStore::list();
        QCOMPARE(kept.size(), 1);
        UnsentRecord record;
        QByteArray bytes;
        QVERIFY(UnsentStore::read(kept.first().id, &record, &bytes));
        QCOMPARE(bytes, Edited);
        QCOMPARE(record.name, name);
        QCOMPARE(record.folder, QString("/"));
        QCOMPARE(record.server, server.host());
        QCOMPARE(record.user, QString("bob"));
        // Tells a save that failed from typing that was never saved.
        QCOMPARE(record.uploadFailed, scenario == KilledAfterFailedUpload);
        // What was known of the server's file is kept with the text, so a later session can still
        // tell whether someone else changed it.
        QVERIFY(record.fingerprint.isKnown());
        QFile json(UnsentStore::folder() + record.id + ".json");
        QVERIFY(json.open(QIODevice::ReadOnly));
        QVERIFY(!json.readAll().contains("secret")); // no password beside the copy
        server.clearFaults();
    }
    if (restart) {
        // The new rig starts without a connection, as a freshly started program does.
        makeRig(false);
        TUnsentDialog::setNextAnswer(scenario == RestartRetry  ? TUnsentDialog::Action::Retry
                                     : scenario == RestartOpen ? TUnsentDialog::Action::Open
                                                               : TUnsentDialog::Action::Discard);
        rig->docs->OfferUnsentDocuments();
        QCOMPARE(TUnsentDialog::pendingAnswers(), 0);
        if (scenario == RestartDiscard) {
            // Just the tab a new rig starts with.
            QCOMPARE(rig->pages->count(), 1);
        } else {
            QCOMPARE(rig->pages->count(), 2);
            TMyTab *again = rig->docs->activeTab();
            QVERIFY(again);
            QCOMPARE(again->Editor->EncodedText(), Edited);
            // Recovered text counts as missing on the server until an upload has gone through.
            QVERIFY(again->ServerOutdated);
            if (scenario == RestartRetry) {
                // Uploaded once a session with its server is up.
                QSignalSpy finished(rig->docs.get(), &DocumentManager::uploadFinished);
                rig->docs->setJournalInterval(100);
                // No save is clicked: the login alone has to set off the upload, which may be over
                // before login returns. That is why the spy is created first and asked before
                // waiting.
                QVERIFY(login());
                QVERIFY(!finished.isEmpty() || finished.wait(10000));
                QVERIFY(!again->ServerOutdated);
            }
        }
    }

    // The common checks, valid for every row: the document on the server, the STORs sent, the
    // temporary files and the unsent copies.
    QCOMPARE(serverFile(name), serverHolds);
    QCOMPARE(storesOf(wireName), stores);
    // Only a session that is gone leaves its temporary file behind.
    QCOMPARE(leftovers().size(), scenario == DropMidStoreNoReconnect ? 1 : 0);
    QCOMPARE(UnsentStore::list().size(), keptCopy ? 1 : 0);
    // Null in the rows that were killed without a restart.
    if (rig) {
        QVERIFY(!rig->docs->uploadRunning());
        QCOMPARE(rig->state.busyState(), BusyState::NotBusy);
    }

    if (scenario == SaveWithoutChange) {
        QVERIFY(rig->log.contains(name + ": unchanged, not uploaded"));
        QCOMPARE(server.receivedCommands(), QList<QByteArray>());
    }
    if (scenario == CgiKeepsMode || scenario == ChmodRefused) {
        const QFileDevice::Permissions mode = QFileInfo(server.filePath(name)).permissions();
        // The execute bits are there only if the server accepted the SITE CHMOD.
        QCOMPARE(bool(mode & QFileDevice::ExeOwner), scenario == CgiKeepsMode);
        QCOMPARE(bool(mode & QFileDevice::ExeOther), scenario == CgiKeepsMode);
        // mid(5) cuts off "STOR ", so the command must name the file as it was uploaded: "STOR X"
        // asks for "SITE CHMOD 755 X". The permissions are therefore set on the temporary file,
        // before it takes the document's name.
        QVERIFY(server.receivedCommands().contains(
            "SITE CHMOD 755 " + withText(server.receivedCommands(), "STOR ").first().mid(5)));
        if (scenario == ChmodRefused)
            QVERIFY(rig->errors.last().contains("refused the permissions 755"));
    }
    // Without the temporary name the upload goes directly to the document.
    if (scenario == TempUploadOff)
        QVERIFY(server.receivedCommands().contains("STOR " + wireName));
    if (scenario == RenameOntoExistingRefused) {
        // The original stepped aside, the new file took its name, the
        // original went.
        const QList<QByteArray> lines = server.receivedCommands();
        QVERIFY(!withText(lines, "RNTO .page.html.hbold-").isEmpty());
        QVERIFY(!withText(lines, "DELE .page.html.hbold-").isEmpty());
    }
    if (scenario == ChangedOverwrite || scenario == Deleted || scenario == DropMidStoreRetried) {
        // The next save of the same text finds the server as it left it.
        const int before = storesOf(wireName);
        // No choice is queued, and the number of STORs must not grow: after its own upload the
        // client knows the server's file and takes the text as unchanged.
        QVERIFY(saveAndWait(tab));
        QCOMPARE(storesOf(wireName), before);
    }
}

void TestDocumentSafeSave::compareOpensServerCopyReadOnly()
{
    put("page.html", Original);
    makeRig(false);
    QVERIFY(login());
    TMyTab *tab = openEdited("page.html");
    QVERIFY(tab);
    put("page.html", Theirs);
    // Compare, which ends the save without an upload.
    MessageBox::setNextChoice(1);
    QVERIFY(saveAndWait(tab));
    // The starting tab, the user's tab and the server's copy.
    QCOMPARE(rig->pages->count(), 3);
    // Beside the user's tab, read-only, with the server's text.
    auto *copy = qobject_cast<TMyTab *>(rig->pages->widget(rig->pages->indexOf(tab) + 1));
    QVERIFY(copy && copy->Editor);
    QCOMPARE(copy->Editor->EncodedText(), Theirs);
    QVERIFY(copy->Editor->isReadOnly());
    // The copy is a local document, not a second tab of the remote one.
    QVERIFY(!copy->IsRemote);
    QCOMPARE(tab->Editor->EncodedText(), Edited);
    QCOMPARE(serverFile("page.html"), Theirs);
    // A second save asks again: Overwrite now sends the user's text.
    MessageBox::setNextChoice(0);
    rig->pages->setCurrentWidget(tab);
    QVERIFY(saveAndWait(tab));
    QCOMPARE(serverFile("page.html"), Edited);
}

void TestDocumentSafeSave::conflictQuestionShowsBothVersions()
{
    put("page.html", Original);
    makeRig(false);
    QVERIFY(login());
    // Taken before anything changes, as the base for both dates expected below.
    const QDateTime opened = QFileInfo(server.filePath("page.html")).lastModified();
    TMyTab *tab = openEdited("page.html");
    QVERIFY(tab);
    put("page.html", Theirs);
    struct utimbuf times;
    // Sets the date to a known value, so the text of the question can be compared exactly.
    times.actime = times.modtime = opened.toSecsSinceEpoch() + 90;
    utime(QFile::encodeName(server.filePath("page.html")).constData(), &times);
    MessageBox::setNextChoice(2);
    QVERIFY(saveAndWait(tab));
    QVERIFY2(MessageBox::lastCaption().startsWith("page.html "),
             qPrintable(MessageBox::lastCaption()));
    const QString stamp = "dd.MM.yyyy hh:mm:ss";
    const QStringList lines = MessageBox::lastDetails().split('\n');
    QCOMPARE(lines.size(), 3);
    // The sizes in the three lines are 32, 23 and 16 bytes, so mixed-up versions would be noticed.
    QCOMPARE(lines.at(0), QString("On the server now: %1 bytes, %2")
                              .arg(Theirs.size())
                              .arg(opened.addSecs(90).toString(stamp)));
    QCOMPARE(lines.at(1), QString("Yours: %1 bytes, %2")
                              .arg(Edited.size())
                              .arg(QFileInfo(tab->localPath()).lastModified().toString(stamp)));
    QCOMPARE(lines.at(2), QString("When you opened it: %1 bytes, %2")
                              .arg(Original.size())
                              .arg(opened.toString(stamp)));
}

void TestDocumentSafeSave::overwriteClosesServerCopy()
{
    put("page.html", Original);
    makeRig(false);
    QVERIFY(login());
    TMyTab *tab = openEdited("page.html");
    QVERIFY(tab);
    put("page.html", Theirs);
    MessageBox::setNextChoice(1);
    QVERIFY(saveAndWait(tab));
    // A QPointer, because the test has to see the copy's tab being deleted.
    QPointer<TMyTab> copy = tab->ServerCopy;
    QVERIFY(copy);
    QCOMPARE(copy->caption(), QString("page.html (server)"));
    const QString copyFolder = copy->LocalFolder;
    QVERIFY(QFile::exists(copy->localPath()));
    // A second Compare shows the server's text once, not twice.
    rig->pages->setCurrentWidget(tab);
    MessageBox::setNextChoice(1);
    QVERIFY(saveAndWait(tab));
    // The tab may be deleted a little later, from the event loop, so the check is repeated until
    // it holds.
    QTRY_VERIFY(copy.isNull());
    // The copy had a folder to itself, and that goes with the tab.
    QVERIFY(!QFile::exists(copyFolder));
    // Read again: the second Compare made a new copy, and the old pointer is null.
    copy = tab->ServerCopy;
    QVERIFY(copy);
    QCOMPARE(rig->pages->count(), 3);
    // Overwrite: the server now holds the user's text, and its old copy goes.
    rig->pages->setCurrentWidget(tab);
    MessageBox::setNextChoice(0);
    QVERIFY(saveAndWait(tab));
    QCOMPARE(serverFile("page.html"), Edited);
    QTRY_VERIFY(copy.isNull());
    QCOMPARE(rig->pages->count(), 2);
    QCOMPARE(rig->pages->currentWidget(), tab);
    QVERIFY(!tab->ServerOutdated);
}

void TestDocumentSafeSave::machineListedLinkStaysLink()
{
    // This server's MLSD shows a link as the file it points at.
    QVERIFY(QDir().mkpath(server.filePath("real")));
    put("real/page.html", Original, 0664);
    // A relative target, resolved from the folder that holds the link.
    QVERIFY(QFile::link("real/page.html", server.filePath("link.html")));
    makeRig(false);
    QVERIFY(login());
    QByteArray listing;
    rig->ftp.setHostFileName(QByteArray());
    QVERIFY(rig->ftp.ListDir(listing));
    QVERIFY(listing.contains("type=file"));
    RemoteEntry row;
    for (const RemoteEntry &entry : ListingParser::Parse(listing, {}).entries) {
        if (entry.Name == "link.html")
            row = entry;
    }
    // The listing gives no hint of the link, so the save has to find out in another way.
    QCOMPARE(row.Kind, RemoteKind::file);
    TMyTab *tab = rig->docs->OpenDocument("/", "link.html", true, row.RawName, &row);
    QVERIFY(tab && tab->Editor);
    tab->Editor->setSelStart(0);
    tab->Editor->ReplaceSelection("edited ");
    server.clearReceivedCommands();
    QVERIFY(saveAndWait(tab));
    // Renaming a temporary file onto link.html would have replaced the link with a plain file.
    QVERIFY(QFileInfo(server.filePath("link.html")).isSymLink());
    QCOMPARE(QFileInfo(server.filePath("link.html")).symLinkTarget(),
             QFileInfo(server.filePath("real/page.html")).absoluteFilePath());
    QCOMPARE(serverFile("real/page.html"), Edited);
    // 0664 as it was: the user's, group's and others' bits.
    QCOMPARE(QFileInfo(server.filePath("real/page.html")).permissions() & 0x0FFF,
             QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ReadGroup |
                 QFileDevice::WriteGroup | QFileDevice::ReadOther);
    const QList<QByteArray> stores = withText(server.receivedCommands(), "STOR ");
    QCOMPARE(stores.size(), 1);
    // The temporary file lies beside the link's target, so the final rename replaces the target
    // and not the link.
    QVERIFY2(stores.first().startsWith("STOR /real/.page.html.hbpart-"),
             stores.first().constData());
    // 777 is what a link itself usually shows; it must not be passed on to the file.
    QVERIFY(withText(server.receivedCommands(), "SITE CHMOD 777").isEmpty());
    QVERIFY(!tab->ServerOutdated);
}

void TestDocumentSafeSave::recoveredSaveOffersConnect_data()
{
    QTest::addColumn<bool>("connect");
    QTest::newRow("Yes: connects and uploads") << true;
    QTest::newRow("No: stays on this computer") << false;
}

void TestDocumentSafeSave::recoveredSaveOffersConnect()
{
    QFETCH(bool, connect);
    put("page.html", Original);
    makeRig(false);
    QVERIFY(login());
    QVERIFY(openEdited("page.html"));
    rig->docs->setJournalInterval(100);
    QTRY_COMPARE_WITH_TIMEOUT(UnsentStore::list().size(), 1, 5000);
    // The program ends without a word; the next start opens the kept copy.
    rig->ftp.AbortSession();
    rig.reset();
    QStringList asked;
    // The first hook is empty, so nothing reconnects by itself; the second is called when the user
    // agrees to connect. It notes what it was asked for and then logs in.
    rig = std::make_unique<DocumentRig>(
        std::function<bool()>(),
        [this, &asked](const QString &host, const QString &port, const QString &user) {
            asked << host << port << user;
            QVERIFY(login());
        });
    rig->docs->setJournalInterval(100);
    TUnsentDialog::setNextAnswer(TUnsentDialog::Action::Open);
    rig->docs->OfferUnsentDocuments();
    TMyTab *tab = rig->docs->activeTab();
    QVERIFY(tab && tab->Recovered);
    // The question below depends on this: there is a recovered document but no session.
    QVERIFY(!rig->state.connected());
    server.clearReceivedCommands();

    QSignalSpy finished(rig->docs.get(), &DocumentManager::uploadFinished);
    MessageBox::setNextAnswer(connect ? QMessageBox::Yes : QMessageBox::No);
    rig->docs->mSaveClick();
    QCOMPARE(MessageBox::pendingAnswers(), 0);
    QCOMPARE(MessageBox::lastText(),
             QString("page.html is saved on this computer only.\nConnect to bob@%1:%2 and save "
                     "it on the server ?")
                 .arg(server.host())
                 .arg(server.port()));
    if (connect) {
        QCOMPARE(asked, QStringList({server.host(), QString::number(server.port()), "bob"}));
        // The upload may finish while the click is still being handled, as the login happens
        // inside it.
        QVERIFY(!finished.isEmpty() || finished.wait(10000));
        QCOMPARE(finished.first().at(0).toBool(), true);
        QCOMPARE(serverFile("page.html"), Edited);
        QVERIFY(!tab->ServerOutdated);
        QCOMPARE(UnsentStore::list().size(), 0);
    } else {
        QVERIFY(asked.isEmpty());
        // Gives an unwanted upload time to show itself before its absence is checked.
        QTest::qWait(300);
        QVERIFY(finished.isEmpty());
        QCOMPARE(serverFile("page.html"), Original);
        QVERIFY(tab->ServerOutdated);
        // The copy is still the only place with the new text, so it has to stay.
        QCOMPARE(UnsentStore::list().size(), 1);
        QCOMPARE(storesOf("page.html"), 0);
    }
}

void TestDocumentSafeSave::noFingerprintLogsOneLine()
{
    server.setFaults(QJsonObject{{"hide", QJsonArray{"MLST", "MLSD", "SIZE", "MDTM"}}});
    put("page.html", Original);
    makeRig(false);
    QVERIFY(login());
    // Opened without a listing row and with the server's fact commands hidden, so nothing remains
    // to compare with; the save goes ahead all the same.
    TMyTab *tab = rig->docs->OpenDocument("/", "page.html", true);
    QVERIFY(tab);
    tab->Editor->ReplaceSelection("edited ");
    QVERIFY(saveAndWait(tab));
    QCOMPARE(serverFile("page.html"), Edited);
    // Exactly one line: the user is told, but not repeatedly during one save.
    QCOMPARE(rig->log.filter("check for changes by others was not possible").size(), 1);
}

void TestDocumentSafeSave::declinedTypingIsNotOffered()
{
    put("page.html", Original);
    makeRig(false);
    QVERIFY(login());
    TMyTab *tab = openEdited("page.html");
    QVERIFY(tab);
    rig->docs->setJournalInterval(100);
    // The copy has to exist first, otherwise its absence below would prove nothing.
    QTRY_COMPARE_WITH_TIMEOUT(UnsentStore::list().size(), 1, 5000);
    // Quit, and No to "Save changes": the user let the typing go.
    MessageBox::setNextAnswer(QMessageBox::No);
    QVERIFY(rig->docs->AskSaveChangesForClose());
    // Declining also removes the copy, so the next start has nothing to offer.
    QCOMPARE(UnsentStore::list().size(), 0);
    QCOMPARE(serverFile("page.html"), Original);
}

HB_TEST_MAIN(TestDocumentSafeSave, QApplication)
#include "tst_documentsafesave.moc"
