/*
 * Ties the connection fields, actions and menus of the main window to an FTP client, and keeps the
 * session state, progress panels and keep-alive timer in step with it. User input reaches the
 * client through action, key and menu handlers; the client's signals come back through handlers
 * that write to the log, the status panels and the shared SessionState. Progress display and busy
 * mark go together: starting a transfer raises both, and stopping it clears the panels' values but
 * leaves the busy mark up during a queue run. An abort request is a flag in SessionState that the
 * next progress report picks up.
 */
#include "ftp/ftpsession.h"

#include "ftp/connectpanel.h"
#include "ftp/ftpclient.h"
#include "ftp/serverlog.h"
#include "ftp/sessionclock.h"
#include "session/sessionstate.h"
#include "settings/runtimesettings.h"
#include "ui/statuspanels.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QStyle>
#include <QTimer>

namespace {
// The fallback is fetched from the application style on each call, even when the theme has the
// icon, so a QApplication must exist by then.
QIcon themedIcon(const char *name, QStyle::StandardPixmap fallback)
{
    return QIcon::fromTheme(QLatin1String(name), QApplication::style()->standardIcon(fallback));
}
} // namespace

// The window may be null. m_ownsWidgets records that here because m_window is a QPointer, which
// also turns null when a real window is destroyed, and the destructor must tell the two cases
// apart.
FtpSession::FtpSession(TFtpClient *ftp, SessionState *state, RuntimeSettings *settings,
                       TServerLog *log, ConnectPanel *panel, StatusPanels *status,
                       CurrentSiteProfile *site, QWidget *window, FtpSessionHooks hooks,
                       QObject *parent)
    : QObject(parent)
    , m_ftp(ftp)
    , m_state(state)
    , m_settings(settings)
    , m_log(log)
    , m_panel(panel)
    , m_status(status)
    , m_site(site)
    , m_window(window)
    , m_hooks(std::move(hooks))
    , m_ownsWidgets(window == nullptr)
{
    createFields();
    createActions();
    Timer = new QTimer(this);
    Timer->setObjectName(QStringLiteral("Timer"));
    connect(Timer, &QTimer::timeout, this, &FtpSession::TimerTimer);
    connect(m_panel, &ConnectPanel::abortClicked, this, &FtpSession::mAbortClick);
    connectClient();
    // applySettings() sets the interval on Timer, so the timer has to exist by now, and it is
    // started afterwards so that its first period already has the configured length.
    applySettings();
    Timer->start();
}

FtpSession::~FtpSession()
{
    // Without a window nobody else owns the fields and menus.
    if (m_ownsWidgets) {
        // Deleting the two menus also deletes their items, which QMenu::addAction() made children
        // of the menu. The other actions have this object as parent and go with it.
        delete dxHost;
        delete dxUser;
        delete mTransferMode;
        delete mSystemType;
    }
}

void FtpSession::createFields()
{
    dxHost = new QComboBox(m_window);
    dxHost->setObjectName(QStringLiteral("dxHost"));
    dxHost->setAccessibleName(tr("Host"));
    dxHost->setToolTip(tr("FTP server to connect to, for example ftp.example.com"));
    dxHost->setEditable(true);
    dxHost->lineEdit()->setPlaceholderText(tr("Host or host:port"));
    dxHost->lineEdit()->setAccessibleName(tr("Host"));
    dxHost->setInsertPolicy(QComboBox::NoInsert);
    dxHost->setMaxVisibleItems(12);
    dxHost->setFixedWidth(175);
    // The combo box and its inner line edit receive events separately: a click on the arrow goes
    // to the first, a click in the text to the second. Both need the filter for SuppressHostChange
    // to follow what the user does.
    dxHost->installEventFilter(this);
    dxHost->lineEdit()->installEventFilter(this);
    connect(dxHost, &QComboBox::activated, this, [this](int) { HostChange(); });
    // Typing changes the value at once; the key that did it has already set
    // SuppressHostChange, so the lookup is skipped and the flag cleared.
    connect(dxHost->lineEdit(), &QLineEdit::textEdited, this, [this] { HostChange(); });

    dxUser = new QLineEdit(m_window);
    dxUser->setObjectName(QStringLiteral("dxUser"));
    dxUser->setAccessibleName(tr("User"));
    dxUser->setToolTip(tr("user name"));
    dxUser->setPlaceholderText(tr("User"));
    // textChanged also fires when code sets the text, so a stored password belongs to exactly the
    // user name shown. Code that fills in both must set the user name first and the password
    // second, or the password is lost.
    connect(dxUser, &QLineEdit::textChanged, this, [this] { m_password.clear(); });
    connect(dxUser, &QLineEdit::returnPressed, this, &FtpSession::mConnectClick);
    QWidget::setTabOrder(dxHost, dxUser);
}

void FtpSession::createActions()
{
    mConnect =
        new QAction(themedIcon("network-connect", QStyle::SP_DriveNetIcon), tr("&Connect"), this);
    mConnect->setObjectName(QStringLiteral("mConnect"));
    mConnect->setToolTip(tr("Connect"));
    mConnect->setShortcut(QKeySequence(QStringLiteral("Ctrl+K")));
    connect(mConnect, &QAction::triggered, this, &FtpSession::mConnectClick);

    mDisconnect = new QAction(themedIcon("network-disconnect", QStyle::SP_DialogCloseButton),
                              tr("&Disconnect"), this);
    mDisconnect->setObjectName(QStringLiteral("mDisconnect"));
    mDisconnect->setToolTip(tr("Disconnect"));
    mDisconnect->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+K")));
    mDisconnect->setEnabled(false);
    connect(mDisconnect, &QAction::triggered, this, &FtpSession::mDisconnectClick);

    mAbort = new QAction(themedIcon("process-stop", QStyle::SP_BrowserStop), tr("&Abort"), this);
    mAbort->setObjectName(QStringLiteral("mAbort"));
    mAbort->setToolTip(tr("Abort"));
    mAbort->setEnabled(false);
    connect(mAbort, &QAction::triggered, this, &FtpSession::mAbortClick);

    // The object name comes from a plain literal and the text is already translated, so lookups by
    // object name do not depend on the language. The menu owns the action; the group only manages
    // its check mark.
    auto makeItem = [this](QMenu *menu, QActionGroup *group, const QString &text,
                           const char *name) {
        QAction *action = menu->addAction(text);
        action->setObjectName(QLatin1String(name));
        action->setCheckable(true);
        group->addAction(action);
        return action;
    };

    mTransferMode = new QMenu(tr("&Transfer Mode"), m_window);
    mTransferMode->setObjectName(QStringLiteral("mTransferMode"));
    m_transferGroup = new QActionGroup(this);
    // ExclusiveOptional lets a click on the checked item uncheck it, so the menu can have no
    // choice at all. transferModeChoice() reports that as None.
    m_transferGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    mTransferAuto = makeItem(mTransferMode, m_transferGroup, tr("&Auto"), "mTransferAuto");
    mTransferAuto->setStatusTip(
        tr("The transfer mode for manual up-/download will be choosen automatically."));
    mTransferASCII = makeItem(mTransferMode, m_transferGroup, tr("A&SCII"), "mTransferASCII");
    mTransferASCII->setStatusTip(tr("All manual file up-/downloads will be ASCII transfers"));
    mTransferBinary = makeItem(mTransferMode, m_transferGroup, tr("&Binary"), "mTransferBinary");
    mTransferBinary->setStatusTip(tr("All manual file up-/downloads will be binary transfers"));
    mTransferAuto->setChecked(true);
    connect(mTransferAuto, &QAction::triggered, this, &FtpSession::mTransferAutoClick);
    connect(mTransferASCII, &QAction::triggered, this, &FtpSession::mTransferASCIIClick);
    connect(mTransferBinary, &QAction::triggered, this, &FtpSession::mTransferBinaryClick);

    mSystemType = new QMenu(tr("&System Type"), m_window);
    mSystemType->setObjectName(QStringLiteral("mSystemType"));
    m_systemGroup = new QActionGroup(this);
    m_systemGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    mSysAuto = makeItem(mSystemType, m_systemGroup, tr("&Auto"), "mSysAuto");
    mSysUNIX = makeItem(mSystemType, m_systemGroup, tr("&UNIX"), "mSysUNIX");
    mSysWindows = makeItem(mSystemType, m_systemGroup, tr("&Windows"), "mSysWindows");
    // setChecked() does not emit triggered, so the initial choice sends no SYST and reads no
    // listing. Code that changes the choice later gets no such effects either.
    mSysAuto->setChecked(true);
    connect(mSysAuto, &QAction::triggered, this, &FtpSession::mSysAutoClick);
    connect(mSysUNIX, &QAction::triggered, this, &FtpSession::mSysUNIXClick);
    connect(mSysWindows, &QAction::triggered, this, &FtpSession::mSysWindowsClick);
}

void FtpSession::connectClient()
{
    // Direct connections: the handlers may set the flags passed by reference.
    connect(m_ftp, &TFtpClient::OnDisplay, this, &FtpSession::FTPDisplay, Qt::DirectConnection);
    connect(m_ftp, &TFtpClient::OnCommand, this, &FtpSession::FTPCommand, Qt::DirectConnection);
    connect(m_ftp, &TFtpClient::OnProgress, this, &FtpSession::FTPProgress, Qt::DirectConnection);
    connect(m_ftp, &TFtpClient::OnReadyToTransmit, this, &FtpSession::FTPReadyToTransmit,
            Qt::DirectConnection);
    connect(m_ftp, &TFtpClient::OnRequestDone, this, &FtpSession::FTPRequestDone);
    m_ftp->setCertificateCheck(
        [this](const QList<QSslCertificate> &chain, const QList<QSslError> &errors) {
            // Starts as a refusal: unless the handler sets it to true, the certificate is not
            // accepted. The client gets the answer as the return value, so the decision has to be
            // made before the call returns.
            bool accept = false;
            FTPCertificateCheck(chain, errors, accept);
            return accept;
        });
    // The panel is the context object, so the connection ends with the panel and the lambda cannot
    // reach a deleted one.
    connect(m_ftp, &TFtpClient::OnEncrypted, m_panel, [this] { m_panel->setEncrypted(true); });
    // A server that closes an idle session without a word: shown at once, not
    // at the next command.
    connect(m_ftp, &TFtpClient::OnControlClosed, this, [this] {
        // A close is expected after our own QUIT and may happen while a reconnect replaces the
        // session, so neither is reported as a lost connection.
        if (m_state->connected() && !m_reconnecting && !m_quitPending)
            markDropped(tr("Connection lost ! The next command connects again."));
    });
    // A 421 to a connect in progress is that connect's own failure.
    connect(m_ftp, &TFtpClient::OnServerEnded, this, [this] {
        if (m_state->connected() && !m_reconnecting)
            markDropped(tr("The server ended the session. The next command connects again."));
    });
}

QStringList FtpSession::hostHistory() const
{
    QStringList hosts;
    for (int i = 0; i < dxHost->count(); ++i)
        hosts << dxHost->itemText(i);
    return hosts;
}

// Going through addHostToHistory() sorts the list and drops empty and repeated names, whatever
// order the caller passes. The field's text is saved first because clearing and refilling a combo
// box can replace what the user has typed.
void FtpSession::setHostHistory(const QStringList &hosts)
{
    const QString text = dxHost->currentText();
    dxHost->clear();
    for (const QString &host : hosts)
        addHostToHistory(host);
    dxHost->setEditText(text);
}

void FtpSession::addHostToHistory(const QString &host)
{
    // The comparison is case-sensitive, so names that differ only in case are kept as separate
    // entries.
    if (host.isEmpty() || dxHost->findText(host, Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0)
        return;
    // Finds the first entry that does not sort before the new one: with "alpha" and "gamma"
    // listed, "beta" passes "alpha" and goes in at row 1. This relies on the list being sorted
    // already, which holds while entries are added through this method.
    int row = 0;
    while (row < dxHost->count() && QString::localeAwareCompare(dxHost->itemText(row), host) < 0)
        ++row;
    // Inserting into an empty combo box selects the new item and shows its text. Putting the old
    // text back prevents that, and setEditText() does not emit textEdited, so HostChange() is not
    // run by it.
    const QString text = dxHost->currentText();
    dxHost->insertItem(row, host);
    dxHost->setEditText(text);
}

QString FtpSession::anonymousPassword() const
{
    return QStringLiteral("harbelune@example.com");
}

void FtpSession::applySettings()
{
    m_ftp->setTimeout(m_settings->TimeoutSeconds);
    // An interval of 0 would spin; the keep-alive never needs to look that often.
    Timer->setInterval(qMax(100, m_settings->KeepAliveIntervalMs));
}

// The hook's value wins when it is set. Otherwise the result is twice the interval in seconds:
// 30000 ms gives 30000 / 500 = 60 seconds, a period in which the timer fires twice.
int FtpSession::idleSecondsNow() const
{
    if (m_hooks.idleSeconds)
        return m_hooks.idleSeconds();
    // The timer looks twice per idle period.
    return m_settings->KeepAliveIntervalMs / 500;
}

// The extension is lower-cased before the lookup, so "ISO" is looked up as "iso". A name without
// an extension is never on the list.
bool FtpSession::IsBinaryExtension(const QString &ext) const
{
    if (ext.isEmpty())
        return false;
    return m_settings->BinaryExtensions.contains(ext.toLower());
}

TransferModeChoice FtpSession::transferModeChoice() const
{
    if (mTransferAuto->isChecked())
        return TransferModeChoice::Auto;
    if (mTransferASCII->isChecked())
        return TransferModeChoice::Ascii;
    if (mTransferBinary->isChecked())
        return TransferModeChoice::Binary;
    return TransferModeChoice::None;
}

// None means that the user has unchecked the active item, which the optional-exclusive group
// allows; it is distinct from Auto.
SystemTypeChoice FtpSession::systemTypeChoice() const
{
    if (mSysAuto->isChecked())
        return SystemTypeChoice::Auto;
    if (mSysUNIX->isChecked())
        return SystemTypeChoice::Unix;
    if (mSysWindows->isChecked())
        return SystemTypeChoice::Windows;
    return SystemTypeChoice::None;
}

// The server counts as Windows if either the session state or the SYST reply says so, since one
// source can miss what the other shows. EffectiveServerSystem() weighs that against the menu
// choice before the name is checked against both extension lists.
bool FtpSession::IsBinaryTransfer(const QString &name) const
{
    return IsBinaryTransferFor(
        transferModeChoice(),
        EffectiveServerSystem(systemTypeChoice(), m_state->serverIsWindows() || m_systemIsWindows),
        name, m_settings->BinaryExtensions, m_settings->TextExtensions);
}

void FtpSession::SetBusy(bool busy)
{
    // Override cursors form a stack. Returning when nothing changes keeps one push matched by one
    // pop; without it, two starts and one stop would leave the wait cursor on.
    if (busy == m_state->isBusy())
        return;
    m_state->setBusy(busy);
    mAbort->setEnabled(busy);
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void FtpSession::LogStatus(const QString &text)
{
    FTPDisplay(QStringLiteral("> 999") + text);
}

void FtpSession::LogError(const QString &text)
{
    // Shown like a refused command: red, with the code the log gives errors
    // that carry none of their own.
    FTPDisplay(QStringLiteral("> 599 ") + text);
}

// May be called again while already busy: SetBusy() then does nothing, but the progress
// measurement gets a new start tick and the panels go back to "0".
void FtpSession::StartProgress()
{
    SetBusy(true);
    m_progress.start(SessionTickCount());
    resetProgressPanels(QStringLiteral("0"));
}

void FtpSession::StopProgress()
{
    m_progress.stop();
    // The end of a transfer counts as activity, so idle time is measured from here and not from
    // the last command before it.
    m_state->setLastActivityTick(SessionTickCount());
    resetProgressPanels(QStringLiteral("0"));
    // A queue run keeps the busy mark to its end: dropping and raising it for
    // every file would flip the cursor and the Abort command each time.
    if (m_state->busyState() != BusyState::QueueRunning)
        SetBusy(false);
}

// Empties the percentage too, whereas starting and stopping a transfer leave "0" there.
void FtpSession::ClearProgressPanels()
{
    resetProgressPanels(QString());
}

// Percentage panel to `percent`, amount and rate emptied, in one repaint.
void FtpSession::resetProgressPanels(const QString &percent)
{
    m_status->holdRepaint(true);
    m_status->setPanelText(3, percent);
    m_status->setPanelText(4, QString());
    m_status->setPanelText(5, QString());
    m_status->holdRepaint(false);
}

// There is one slot, so a second save before the restore overwrites the first text. Save and
// restore pairs cannot be nested.
void FtpSession::SaveStatusText()
{
    SavedStatusText = m_status->panelText(2);
}

void FtpSession::RestoreStatusText()
{
    m_status->setPanelText(2, SavedStatusText);
}

void FtpSession::FTPProgress(qint64 count)
{
    // One tick serves both the activity time and the rate calculation, so the two agree on when
    // this data arrived.
    const quint32 now = SessionTickCount();
    m_state->setLastActivityTick(now);
    const TransferProgress::Update update =
        m_progress.progress(count, m_state->transferSize(), now);
    // Percentage and rate are written only when the update carries them; otherwise their panels
    // keep the previous text.
    if (update.changed) {
        m_status->holdRepaint(true);
        if (update.hasPercent)
            m_status->setPanelText(3, update.percent);
        m_status->setPanelText(4, update.amount);
        if (update.hasRate)
            m_status->setPanelText(5, update.rate);
        m_status->holdRepaint(false);
    }
    // The abort is carried out here, when data moves, and after the panels show the final count.
    // Clearing the flag makes one request stop one transfer; left set, it would also abort the
    // next one at its first progress report.
    if (m_state->abortRequested()) {
        m_ftp->AbortTransfer();
        m_state->setAbortRequested(false);
    }
}

// Runs for commands the client reports. The transfer type is recorded only on an exact match after
// upper-casing: "type i" becomes "TYPE I", whose character at index 5 is 'I', while "TYPE A N"
// leaves the recorded type as it was.
void FtpSession::FTPCommand(const QString &cmd)
{
    // The verb, not any "RETR" in an argument: a CWD into "Retro" starts no
    // progress display that no retrieve completion would ever end.
    const QString upper = cmd.toUpper();
    if (upper.startsWith(QLatin1String("RETR")))
        StartProgress();
    // What a reconnect sends again.
    if (upper == QLatin1String("TYPE I") || upper == QLatin1String("TYPE A"))
        m_lastType = upper.at(5).toLatin1();
}

void FtpSession::FTPReadyToTransmit()
{
    StartProgress();
}

// Without a connection the click changes just the check mark, which systemTypeChoice() reads
// later. The client takes the command text from its local file name, so that must be set before
// SendCommand(). The listing is then read again under the new choice.
void FtpSession::mSysAutoClick()
{
    if (!m_state->connected())
        return;
    m_ftp->setLocalFileName(QStringLiteral("SYST"));
    m_ftp->SendCommand();
    m_hooks.readListing();
}

// Sends no command: the server stays the same and only the reading of its listing changes. A click
// that unchecks the item also gets here and reads the listing again.
void FtpSession::mSysUNIXClick()
{
    if (m_state->connected())
        m_hooks.readListing();
}

void FtpSession::mSysWindowsClick()
{
    if (m_state->connected())
        m_hooks.readListing();
}

// The check marks themselves are kept by the optional-exclusive group: the
// clicked item toggles, checking it unchecks the others.
void FtpSession::mTransferAutoClick() {}
void FtpSession::mTransferASCIIClick() {}
void FtpSession::mTransferBinaryClick() {}

bool FtpSession::eventFilter(QObject *watched, QEvent *event)
{
    // For a typed letter, the key press sets SuppressHostChange here, then the line edit takes the
    // key and emits textEdited, which calls HostChange(). The flag has to be set before the event
    // is passed on for that order to work.
    if (watched == dxHost || watched == dxHost->lineEdit()) {
        if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            // Key_Return is the main key and Key_Enter the one on the keypad. Returning true
            // consumes the key, so the combo box does not handle it as well, and
            // SuppressHostChange stays as it was.
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                mConnectClick();
                return true;
            }
            SuppressHostChange = true;
        } else if (event->type() == QEvent::MouseButtonPress) {
            // Opening the list with the mouse: the next pick is a choice, not typing.
            SuppressHostChange = false;
        }
    }
    return QObject::eventFilter(watched, event);
}
