/*
 * Operates the dialog as a user would: it finds the controls by object name, clicks them, and
 * reads the result from the views' models, the dialog's last run and the files on disk. Before
 * each test init() puts same.txt on both sides, mine.txt only in the local folder and theirs.txt
 * only on the server, then opens a session and a dialog on them. Clicks on the compare and run
 * buttons are expected to return when the work is done, so the checks follow directly.
 */
#include "pyftpdlibcontractserver.h"
#include "sync/syncdialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTimeZone>
#include <QTreeView>
#include <QtTest>

// "Compare and Synchronise" driven by its buttons against pyftpdlib.
class SyncDialogTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void controlsAreNamedInTabOrder();
    void compareFilterPreviewAndSynchronise();
    void abortButtonStopsTheRun();

private:
    template<typename T> T *child(const char *name)
    {
        T *w = m_dialog->findChild<T *>(QString::fromLatin1(name));
        // QVERIFY2 ends in a plain return, which does not compile in a function that returns a
        // pointer, so it gets a lambda of its own.
        [&] { QVERIFY2(w, name); }();
        return w;
    }
    // Returns false at the first step that fails, so that the caller's QVERIFY stops the caller
    // itself. The flush comes before the time is set, because bytes written at close would change
    // it again.
    bool write(const QString &path, const QByteArray &bytes, const QDateTime &utc)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        return f.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
               f.write(bytes) == bytes.size() && f.flush() &&
               f.setFileTime(utc, QFileDevice::FileModificationTime);
    }

    PyftpdlibContractServer m_server;
    std::unique_ptr<RemoteSession> m_session;
    std::unique_ptr<QTemporaryDir> m_local;
    std::unique_ptr<TSyncDialog> m_dialog;
};

void SyncDialogTest::initTestCase()
{
    QString why;
    bool skip = false;
    QVERIFY(m_server.prepareLockedFolder(QStringLiteral("locked")));
    QVERIFY2(m_server.start(&why, &skip), qPrintable(why));
}

void SyncDialogTest::init()
{
    m_server.clear();
    m_local = std::make_unique<QTemporaryDir>();
    const QDateTime t0(QDate(2024, 3, 5), QTime(10, 20, 10), QTimeZone::utc());
    const QString served = m_server.rootPath() + QStringLiteral("/site/");
    QVERIFY(write(m_local->filePath(QStringLiteral("same.txt")), "s", t0));
    QVERIFY(write(served + QStringLiteral("same.txt"), "s", t0));
    QVERIFY(write(m_local->filePath(QStringLiteral("mine.txt")), "m", t0));
    QVERIFY(write(served + QStringLiteral("theirs.txt"), "t", t0));
    QString error;
    m_session = m_server.open(&error);
    QVERIFY2(m_session, qPrintable(error));
    m_dialog = std::make_unique<TSyncDialog>(m_session.get(), m_local->path(),
                                             m_session->currentDir() + "/site");
    // Children of a hidden dialog are never visible, so without this the later isVisible() check
    // on the label would prove nothing.
    m_dialog->show();
}

void SyncDialogTest::cleanup()
{
    // The dialog was given a plain pointer to the session, so it goes first.
    m_dialog.reset();
    if (m_session)
        m_session->close();
    m_session.reset();
}

void SyncDialogTest::controlsAreNamedInTabOrder()
{
    for (QWidget *w : m_dialog->findChildren<QWidget *>()) {
        // Only direct children of the dialog that can take focus need names; labels and the inner
        // parts of compound widgets are passed over.
        if (w->focusPolicy() == Qt::NoFocus || !w->parentWidget() ||
            w->parentWidget() != m_dialog.get() || qobject_cast<QLabel *>(w))
            continue;
        QVERIFY2(!w->objectName().isEmpty(), w->metaObject()->className());
        QVERIFY2(!w->accessibleName().isEmpty(), qPrintable(w->objectName()));
    }
    const QStringList order = {
        "edSyncLocal",    "btSyncBrowse",    "edSyncRemote", "btSyncCompare", "tvSyncRows",
        "cbSyncHideSame", "cbSyncDirection", "cbSyncMirror", "tvSyncPreview", "btSyncRun",
        "btSyncAbort",    "lwSyncFailures",  "btSyncClose"};
    QWidget *w = child<QWidget>("edSyncLocal");
    QStringList seen;
    // The focus chain is a ring, so the limit of 200 steps ends the walk when a name is missing.
    // Widgets not in the list, such as inner parts of the views, are stepped over.
    for (int i = 0; i < 200 && seen.size() < order.size(); ++i, w = w->nextInFocusChain()) {
        if (order.contains(w->objectName()) && !seen.contains(w->objectName()))
            seen.append(w->objectName());
    }
    QCOMPARE(seen, order);
    // The browse seam fills the folder field.
    TSyncDialog::setNextLocalFolder(QStringLiteral("/tmp"));
    child<QPushButton>("btSyncBrowse")->click();
    QCOMPARE(child<QLineEdit>("edSyncLocal")->text(), QStringLiteral("/tmp"));
}

void SyncDialogTest::compareFilterPreviewAndSynchronise()
{
    auto *mirror = child<QCheckBox>("cbSyncMirror");
    QVERIFY(!mirror->isChecked());
    QVERIFY(!child<QPushButton>("btSyncRun")->isEnabled());
    child<QPushButton>("btSyncCompare")->click();
    QAbstractItemModel *rows = child<QTreeView>("tvSyncRows")->model();
    // mine.txt, same.txt and theirs.txt, one row each; mine.txt is the first.
    QCOMPARE(rows->rowCount(), 3);
    QVERIFY(!child<QLabel>("lbSyncApproximate")->isVisible()); // MLSD: exact times

    QCOMPARE(rows->index(0, 5).data().toString(), SyncMarkText(SyncMark::OnlyLocal));
    child<QCheckBox>("cbSyncHideSame")->setChecked(true);
    QCOMPARE(rows->rowCount(), 2);
    for (int i = 0; i < rows->rowCount(); ++i)
        QVERIFY(rows->index(i, 5).data().toString() != SyncMarkText(SyncMark::Same));

    // This model pointer is used to the end of the test, so the dialog has to update its preview
    // model and not replace it.
    QAbstractItemModel *preview = child<QTreeView>("tvSyncPreview")->model();
    QCOMPARE(preview->rowCount(), 1); // upload mine.txt
    QCOMPARE(preview->index(0, 1).data().toString(), QStringLiteral("mine.txt"));
    mirror->setChecked(true);
    QCOMPARE(preview->rowCount(), 2);
    QCOMPARE(preview->index(1, 0).data().toString(),
             SyncActionText(SyncAction::Kind::DeleteRemote));
    QCOMPARE(preview->index(1, 1).data().toString(), QStringLiteral("theirs.txt"));
    QCOMPARE(preview->index(1, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    // Unticking the deletion keeps the server's file.
    QVERIFY(preview->setData(preview->index(1, 0), Qt::Unchecked, Qt::CheckStateRole));
    // The tick set through the model has to reach the plan itself, since that is what the run
    // works from.
    QVERIFY(!m_dialog->plan().at(1).checked);

    child<QPushButton>("btSyncRun")->click();
    // An action left out by its tick is not a failure.
    QCOMPARE(m_dialog->lastRun().failures(), 0);
    QVERIFY(QFile::exists(m_server.rootPath() + QStringLiteral("/site/mine.txt")));
    QVERIFY(QFile::exists(m_server.rootPath() + QStringLiteral("/site/theirs.txt")));

    // Both ways: the server's extra file comes down; then everything is the same.
    auto *direction = child<QComboBox>("cbSyncDirection");
    // The server has mine.txt now, so a new compare leaves theirs.txt as the only difference, and
    // both ways gives one action.
    child<QPushButton>("btSyncCompare")->click();
    direction->setCurrentIndex(direction->findData(int(SyncDirection::BothWays)));
    QVERIFY(!mirror->isEnabled());
    QCOMPARE(preview->rowCount(), 1);
    child<QPushButton>("btSyncRun")->click();
    QCOMPARE(m_dialog->lastRun().failures(), 0);
    QVERIFY(m_dialog->compareNow());
    for (const SyncRow &row : m_dialog->compare().rows())
        QCOMPARE(row.mark, SyncMark::Same);
    QVERIFY(child<QLabel>("lbSyncStatus")->text().contains(QLatin1String("3")));
}

void SyncDialogTest::abortButtonStopsTheRun()
{
    QByteArray big(32 * 1024 * 1024, Qt::Uninitialized);
    QRandomGenerator::global()->fillRange(reinterpret_cast<quint32 *>(big.data()), big.size() / 4);
    QVERIFY(
        write(m_local->filePath(QStringLiteral("big.bin")), big, QDateTime::currentDateTimeUtc()));
    child<QPushButton>("btSyncCompare")->click();
    auto *abort = child<QPushButton>("btSyncAbort");
    QVERIFY(!abort->isEnabled());
    bool clicked = false;
    QObject guard;
    // Connected after the compare, so the lambda sees the progress of the run alone. guard ends
    // the connection when the test returns; the session lives on until cleanup(), and the lambda
    // refers to local variables.
    connect(m_session.get(), &RemoteSession::progress, &guard, [&](qint64 done, qint64) {
        if (clicked || done <= 0)
            return;
        // Set before the click, so that progress reported during the abort does not click again.
        clicked = true;
        QVERIFY(abort->isEnabled());
        QVERIFY(!child<QPushButton>("btSyncClose")->isEnabled());
        abort->click();
    });
    child<QPushButton>("btSyncRun")->click();
    QVERIFY(clicked);
    QVERIFY(m_dialog->lastRun().aborted());
    // The transfer that was cut off counts as a failure and is listed for the user.
    QVERIFY(m_dialog->lastRun().failures() >= 1);
    QVERIFY(child<QListWidget>("lwSyncFailures")->count() >= 1);
    QVERIFY(!abort->isEnabled());
}

HB_TEST_MAIN(SyncDialogTest, QApplication)
#include "tst_syncdialog.moc"
