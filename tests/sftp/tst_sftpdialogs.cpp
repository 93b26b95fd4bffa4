// The SFTP login questions as the user meets them: each dialog driven by
// its buttons and keys.
#include "sftp/credentialdialogs.h"
#include "sftp/hostkeydialog.h"
#include "testenvironment.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

// Runs act on the next modal dialog once it is shown.
void whenShown(const std::function<void(QWidget *)> &act)
{
    // The caller goes on to ask(), which blocks in the dialog's own event loop, so the action has
    // to come from a timer that fires inside that loop. The timer has no parent and deletes itself
    // once it has found a dialog.
    auto *timer = new QTimer;
    timer->setInterval(10);
    // A copy of act is captured because whenShown() returns long before it runs. What the action
    // itself captures by reference has to live until ask() returns.
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        QWidget *dialog = QApplication::activeModalWidget();
        // A dialog can already be the active modal widget before it is on screen, and focus cannot
        // be checked until then, so the timer tries again 10 ms later.
        if (!dialog || !dialog->isVisible())
            return;
        // Stopped before acting, since act may process events and a second tick would then drive
        // the same dialog twice.
        timer->stop();
        // Deleting the timer at once would destroy the lambda that is still running.
        timer->deleteLater();
        act(dialog);
    });
    timer->start();
}

// The names the focus visits from the first focus on, once round.
QStringList tabOrder(QWidget *dialog, int steps)
{
    // The name is noted before Tab is pressed, so the list begins with the widget that has the
    // focus now. With as many steps as there are stops, the last Tab leads back to the first.
    QStringList names;
    for (int i = 0; i < steps; ++i) {
        QWidget *focus = QApplication::focusWidget();
        // Lost focus gives an empty name, which makes the caller's comparison fail instead of
        // crashing here.
        names << (focus ? focus->objectName() : QString());
        if (focus)
            QTest::keyClick(focus, Qt::Key_Tab);
    }
    Q_UNUSED(dialog);
    return names;
}

// Requires a name for screen readers on the dialog and on whatever Tab can reach. A failed check
// returns from this helper alone.
void checkAccessible(QWidget *dialog)
{
    QVERIFY(!dialog->accessibleName().isEmpty());
    for (QWidget *widget : dialog->findChildren<QWidget *>()) {
        // Widgets that are hidden, such as a save box that is not offered, or that Tab skips need
        // no name.
        if (widget->isVisibleTo(dialog) && (widget->focusPolicy() & Qt::TabFocus)) {
            // Each message prints the other name, because the one being checked is the one that
            // may be empty.
            QVERIFY2(!widget->accessibleName().isEmpty(), qPrintable(widget->objectName()));
            QVERIFY2(!widget->objectName().isEmpty(), qPrintable(widget->accessibleName()));
        }
    }
}

} // namespace

// The tests that show a dialog share one pattern: whenShown() is armed first, then ask() blocks
// until the armed action presses a button or key, and the results are compared afterwards. Each
// call of whenShown() serves one dialog.
class TestSftpDialogs : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void hostKeyAnswers_data();
    void hostKeyAnswers();
    void hostKeyShowsServer_data();
    void hostKeyShowsServer();
    void password_data();
    void password();
    void passphraseNamesKey();
    void interactive_data();
    void interactive();
    void seams();
};

void TestSftpDialogs::hostKeyAnswers_data()
{
    QTest::addColumn<QString>("action"); // a button's object name, or a key
    QTest::addColumn<int>("answer");
    QTest::newRow("Trust once") << "btnTrustOnce" << int(THostKeyDialog::TrustOnce);
    QTest::newRow("Always trust") << "btnAlwaysTrust" << int(THostKeyDialog::AlwaysTrust);
    QTest::newRow("Cancel") << "btnCancel" << int(THostKeyDialog::Cancel);
    QTest::newRow("Escape") << "Escape" << int(THostKeyDialog::Cancel);
    // Return on the untouched dialog must refuse the key, so that nobody trusts a server by
    // accident.
    QTest::newRow("Enter: the default") << "Enter" << int(THostKeyDialog::Cancel);
}

void TestSftpDialogs::hostKeyAnswers()
{
    QFETCH(QString, action);
    QFETCH(int, answer);
    THostKeyDialog dialog(QStringLiteral("example.org"), 22, QStringLiteral("ssh-ed25519"),
                          QStringLiteral("SHA256:abc"));
    QStringList order;
    // The checks that need a visible dialog are in here. A failing one leaves the lambda, not the
    // test.
    whenShown([&](QWidget *shown) {
        QCOMPARE(shown, &dialog);
        checkAccessible(shown);
        QCOMPARE(QApplication::focusWidget(), dialog.btnCancel);
        QVERIFY(dialog.btnCancel->isDefault());
        order = tabOrder(shown, 3);
        // Tabbing moved the focus, and Return presses the button that has it, so the Enter row
        // needs Cancel focused again whatever the tab order was.
        dialog.btnCancel->setFocus();
        if (action == QLatin1String("Escape"))
            QTest::keyClick(shown, Qt::Key_Escape);
        else if (action == QLatin1String("Enter"))
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        else
            shown->findChild<QPushButton *>(action)->click();
    });
    // Blocks until the action above has answered.
    QCOMPARE(int(dialog.ask()), answer);
    QCOMPARE(order, QStringList({"btnCancel", "btnTrustOnce", "btnAlwaysTrust"}));
}

void TestSftpDialogs::hostKeyShowsServer_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("shown");
    // The usual port 22 is left out to keep the name short.
    QTest::newRow("port 22") << "example.org" << 22 << "example.org";
    QTest::newRow("other port") << "example.org" << 2222 << "example.org:2222";
    // The brackets keep the port apart from the colons of the address: ::1:2222 could be read as
    // an address itself.
    QTest::newRow("IPv6 and port") << "::1" << 2222 << "[::1]:2222";
}

void TestSftpDialogs::hostKeyShowsServer()
{
    QFETCH(QString, host);
    QFETCH(int, port);
    QFETCH(QString, shown);
    const QString fingerprint =
        QStringLiteral("SHA256:Cge/VNzy+WZSYbyfvFB3syJIMZuFXx0P7csuifbXSAWkE");
    THostKeyDialog dialog(host, quint16(port), QStringLiteral("ssh-ed25519"), fingerprint);
    QCOMPARE(dialog.labelHost->text(), shown);
    QCOMPARE(dialog.labelKeyType->text(), QStringLiteral("ssh-ed25519"));
    QCOMPARE(dialog.labelFingerprint->text(), fingerprint);
    QVERIFY(dialog.labelExplanation->text().contains(shown));
    // The ampersand marks the shortcut letter, so these lines also fix the keys Alt+O and Alt+A.
    QCOMPARE(dialog.btnTrustOnce->text(), QStringLiteral("Trust &once"));
    QCOMPARE(dialog.btnAlwaysTrust->text(), QStringLiteral("&Always trust"));
}

void TestSftpDialogs::password_data()
{
    QTest::addColumn<bool>("offerSave");
    QTest::addColumn<bool>("tick");
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("answered");
    QTest::addColumn<bool>("saved");
    QTest::newRow("OK") << false << false << "btnOk" << true << false;
    QTest::newRow("OK, save offered, not ticked") << true << false << "btnOk" << true << false;
    QTest::newRow("OK and save") << true << true << "btnOk" << true << true;
    // The box is ticked and the dialog cancelled: there is no answer, and the tick must not count
    // as a wish to save.
    QTest::newRow("Cancel") << true << true << "btnCancel" << false << false;
}

void TestSftpDialogs::password()
{
    QFETCH(bool, offerSave);
    QFETCH(bool, tick);
    QFETCH(QString, button);
    QFETCH(bool, answered);
    QFETCH(bool, saved);
    TSftpPasswordDialog dialog(QStringLiteral("bob@example.org"), offerSave);
    QCOMPARE(dialog.labelQuestion->text(), QStringLiteral("Password for bob@example.org:"));
    QCOMPARE(dialog.edPassword->echoMode(), QLineEdit::Password);
    QStringList order;
    whenShown([&](QWidget *shown) {
        checkAccessible(shown);
        QCOMPARE(dialog.cbSavePassword->isVisible(), offerSave);
        QCOMPARE(QApplication::focusWidget(), dialog.edPassword);
        // The save box is a stop of its own when it is offered, which makes four stops instead of
        // three.
        order = tabOrder(shown, offerSave ? 4 : 3);
        // The blank and the colon show that the password is returned untrimmed and unsplit.
        QTest::keyClicks(dialog.edPassword, QStringLiteral("pa ss:w0rd"));
        if (tick)
            dialog.cbSavePassword->click();
        shown->findChild<QPushButton *>(button)->click();
    });
    // An empty optional means cancelled, which keeps it distinct from an empty password.
    const std::optional<QString> answer = dialog.ask();
    QCOMPARE(answer.has_value(), answered);
    if (answered)
        QCOMPARE(*answer, QStringLiteral("pa ss:w0rd"));
    QCOMPARE(dialog.saveChosen(), saved);
    QCOMPARE(order, offerSave ? QStringList({"edPassword", "cbSavePassword", "btnOk", "btnCancel"})
                              : QStringList({"edPassword", "btnOk", "btnCancel"}));
    // The typed text does not stay behind.
    QVERIFY(dialog.edPassword->text().isEmpty());
    // The text recorded for tests outlives the dialog, so it must not contain the password either.
    QVERIFY(!TSftpPasswordDialog::lastText().contains(QStringLiteral("w0rd")));
}

void TestSftpDialogs::passphraseNamesKey()
{
    TSftpPassphraseDialog dialog(QStringLiteral("/home/bob/.ssh/id_ed25519"));
    QVERIFY(dialog.labelQuestion->text().contains(QStringLiteral("/home/bob/.ssh/id_ed25519")));
    QCOMPARE(dialog.edPassphrase->echoMode(), QLineEdit::Password);
    whenShown([&](QWidget *shown) {
        checkAccessible(shown);
        QTest::keyClicks(dialog.edPassphrase, QStringLiteral("correct horse"));
        QTest::keyClick(dialog.edPassphrase, Qt::Key_Return); // OK is the default
    });
    QCOMPARE(dialog.ask(), std::optional<QString>(QStringLiteral("correct horse")));
    // The first timer is used up, so asking the same dialog again needs a new one.
    whenShown([&](QWidget *shown) {
        QTest::keyClicks(dialog.edPassphrase, QStringLiteral("x"));
        QTest::keyClick(shown, Qt::Key_Escape);
    });
    // What was typed before Escape is dropped, and the answer of the first round does not come
    // back.
    QCOMPARE(dialog.ask(), std::nullopt);
}

void TestSftpDialogs::interactive_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("answered");
    QTest::newRow("OK") << "btnOk" << true;
    QTest::newRow("Cancel") << "btnCancel" << false;
}

void TestSftpDialogs::interactive()
{
    QFETCH(QString, button);
    QFETCH(bool, answered);
    // The second member says whether the answer may be seen while typing: false gives a password
    // field, true a normal one.
    const QList<SftpInteractivePrompt> prompts{
        {QStringLiteral("Password: "), false},
        {QStringLiteral("Verification code <b>from the app</b>: "), true},
    };
    TSftpInteractiveDialog dialog(QStringLiteral("example.org"), QStringLiteral("Two factors"),
                                  QStringLiteral("Answer both questions."), prompts);
    // Asks whether the label would show along with the dialog; isVisible() would still be false,
    // as nothing is on screen yet.
    QVERIFY(dialog.labelName->isVisibleTo(&dialog));
    QCOMPARE(dialog.labelName->text(), QStringLiteral("Two factors"));
    QCOMPARE(dialog.labelInstruction->text(), QStringLiteral("Answer both questions."));
    QCOMPARE(dialog.promptLabels.size(), 2);
    // Exactly as the server worded them, markup and blanks included.
    QCOMPARE(dialog.promptLabels.at(0)->text(), prompts.at(0).text);
    QCOMPARE(dialog.promptLabels.at(1)->text(), prompts.at(1).text);
    // A label left to detect its format could render the server's <b> as bold, so plain text has
    // to be set explicitly.
    QCOMPARE(dialog.promptLabels.at(1)->textFormat(), Qt::PlainText);
    QCOMPARE(dialog.answerEdits.at(0)->echoMode(), QLineEdit::Password);
    QCOMPARE(dialog.answerEdits.at(1)->echoMode(), QLineEdit::Normal);
    // The accessible name is the prompt without its closing colon and blank.
    QCOMPARE(dialog.answerEdits.at(0)->accessibleName(), QStringLiteral("Password"));
    QStringList order;
    whenShown([&](QWidget *shown) {
        checkAccessible(shown);
        order = tabOrder(shown, 4);
        // The edits are addressed directly, so the result does not depend on where tabbing left
        // the focus.
        QTest::keyClicks(dialog.answerEdits.at(0), QStringLiteral("s3cret"));
        QTest::keyClicks(dialog.answerEdits.at(1), QStringLiteral("123456"));
        shown->findChild<QPushButton *>(button)->click();
    });
    const std::optional<QStringList> answers = dialog.ask();
    QCOMPARE(order, QStringList({"edAnswer0", "edAnswer1", "btnOk", "btnCancel"}));
    QCOMPARE(answers.has_value(), answered);
    if (answered)
        QCOMPARE(*answers, QStringList({"s3cret", "123456"}));
    // Answers to hidden prompts must not turn up in the recorded text.
    QVERIFY(!TSftpInteractiveDialog::lastText().contains(QStringLiteral("s3cret")));

    // A round without name and instruction shows neither.
    TSftpInteractiveDialog bare(QStringLiteral("h"), QString(), QString(),
                                {{QStringLiteral("Code: "), false}});
    QVERIFY(!bare.labelName->isVisibleTo(&bare));
    QVERIFY(!bare.labelInstruction->isVisibleTo(&bare));
}

// Prepared answers come back without a dialog, in order, and are counted.
void TestSftpDialogs::seams()
{
    // The counter is shared by all dialogs of the class and earlier tests may have raised it, so
    // the difference is compared.
    const int hostKeys = THostKeyDialog::shownCount();
    THostKeyDialog::setNextAnswer(THostKeyDialog::AlwaysTrust);
    QCOMPARE(THostKeyDialog::pendingAnswers(), 1);
    THostKeyDialog hostKey(QStringLiteral("h"), 22, QStringLiteral("ssh-rsa"),
                           QStringLiteral("SHA256:x"));
    // No whenShown() is armed here: if the prepared answer were not used, ask() would wait for a
    // user.
    QCOMPARE(hostKey.ask(), THostKeyDialog::AlwaysTrust);
    // An answer that was prepared still counts as a dialog shown, and its text is recorded.
    QCOMPARE(THostKeyDialog::shownCount(), hostKeys + 1);
    QVERIFY(THostKeyDialog::lastText().contains(QStringLiteral("SHA256:x")));

    // Prepared answers form a queue: the first ask() takes "pw" with saving, the second the
    // refusal.
    TSftpPasswordDialog::setNextAnswer(QStringLiteral("pw"), true);
    TSftpPasswordDialog::setNextAnswer(std::nullopt);
    TSftpPasswordDialog offered(QStringLiteral("a@h"), true);
    QCOMPARE(offered.ask(), std::optional<QString>(QStringLiteral("pw")));
    QVERIFY(offered.saveChosen());
    QCOMPARE(offered.ask(), std::nullopt);
    // The refusal also resets the choice to save that the first answer had made.
    QVERIFY(!offered.saveChosen());
    TSftpPasswordDialog::setNextAnswer(QStringLiteral("pw"), true);
    // The prepared answer asks for saving, but this dialog does not offer it, so the choice is
    // ignored.
    TSftpPasswordDialog notOffered(QStringLiteral("a@h"), false);
    QCOMPARE(notOffered.ask(), std::optional<QString>(QStringLiteral("pw")));
    QVERIFY(!notOffered.saveChosen());

    TSftpInteractiveDialog::setNextAnswer(QStringList{QStringLiteral("1")});
    TSftpInteractiveDialog interactive(QStringLiteral("h"), QString(), QString(),
                                       {{QStringLiteral("Code: "), false}});
    QCOMPARE(interactive.ask(), std::optional<QStringList>(QStringList{QStringLiteral("1")}));
    // Nothing is left in the queue that could answer a later dialog by mistake.
    QCOMPARE(TSftpInteractiveDialog::pendingAnswers(), 0);
}

// Widgets need a full QApplication rather than a QCoreApplication.
HB_TEST_MAIN(TestSftpDialogs, QApplication)
#include "tst_sftpdialogs.moc"
