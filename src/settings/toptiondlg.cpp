/*
 * Builds the options dialog and carries values between its controls and a RuntimeSettings. The
 * constructor creates the three pages first and then sets up buttons and tab order, since those
 * steps use the controls the pages make. Run fills the connection fields from rt, waits in exec
 * and hands over to Apply, which checks the number fields one after another through readNumber and
 * stores each value once it passes. Two check boxes switch their dependent fields on and off
 * through their toggled signals. Results queued in s_execResults let exec return without opening a
 * window.
 */
#include "settings/toptiondlg.h"

#include "base/pathtext.h"
#include "settings/checkgroupbox.h"
#include "settings/runtimesettings.h"
#include "settings/settingsstore.h"
#include "ui/messagebox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QQueue>
#include <QScreen>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <limits>

namespace {

// Answers waiting for exec, oldest first. The queue belongs to the file and not to a dialog, so a
// result can be queued before an instance exists.
QQueue<bool> s_execResults;

// Hands back the widget it was given, so that creating, naming and storing a control fit in one
// expression. T keeps the concrete type, which spares the callers a cast.
template<typename T> T *named(T *widget, const QString &name, const QString &accessibleName)
{
    widget->setObjectName(name);
    widget->setAccessibleName(accessibleName);
    return widget;
}

QCheckBox *checkBox(const QString &name, const QString &caption, const QString &hint = QString())
{
    auto *box = named(new QCheckBox(caption), name, caption);
    box->setToolTip(hint);
    return box;
}

QLineEdit *lineEdit(const QString &name, const QString &accessibleName, const QString &text)
{
    auto *edit = named(new QLineEdit(text), name, accessibleName);
    return edit;
}

// A label for an edit field, tied to it for keyboard users and screen readers.
QLabel *fieldLabel(const QString &caption, QWidget *buddy)
{
    auto *label = new QLabel(caption);
    label->setBuddy(buddy);
    return label;
}

// Typed text in the highlighter extension fields is kept in lower case.
void keepLowerCase(QLineEdit *edit)
{
    // textEdited reports typing but not setText, so the setText below does not call this handler
    // again. For the same reason, text set by the program is not lowered here. The third argument
    // ends the connection when the field is destroyed.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString &text) {
        const QString lower = text.toLower();
        // Text that is already lower case is left alone, because setText would also drop the undo
        // history.
        if (lower == text)
            return;
        // setText puts the cursor at the end, which would disturb typing in the middle. With "hml"
        // and a T typed after the h, the text is "hTml" with the cursor at 2; it becomes "html"
        // and the cursor goes back to 2.
        const int cursor = edit->cursorPosition();
        edit->setText(lower);
        edit->setCursorPosition(cursor);
    });
}

// A field that must hold a whole number: the number, or a message and false.
bool readNumber(QWidget *parent, const QLineEdit *field, qint64 minimum, qint64 maximum,
                int &result, const QString &rangeMessage)
{
    // Reading in 64 bits lets the value be compared with the int limits before it is narrowed.
    // Blanks around the number are accepted; an empty field or text such as "abc" leaves ok false.
    bool ok = false;
    const qint64 number = field->text().trimmed().toLongLong(&ok, 10);
    // Numbers that fit an int but miss the caller's range get the caller's own message. For a port
    // limited to 0 to 65535, "70000" ends here, while "3000000000" and "abc" fall through to the
    // general message below.
    if (ok && number >= std::numeric_limits<int>::min() &&
        number <= std::numeric_limits<int>::max() && (number < minimum || number > maximum)) {
        MessageBox::error(parent, rangeMessage.arg(field->text()));
        return false;
    }
    if (!ok || number < std::numeric_limits<int>::min() ||
        number > std::numeric_limits<int>::max()) {
        MessageBox::error(parent,
                          TOptionDlg::tr("'%1' is not a valid integer value.").arg(field->text()));
        return false;
    }
    // The number fits both int and the caller's range here, so the cast loses nothing. On the
    // failing paths result keeps its old value.
    result = int(number);
    return true;
}

// Held as qint64 so that -kAnyInt - 1, the smallest int, is worked out without overflow.
constexpr qint64 kAnyInt = std::numeric_limits<int>::max();
// Seconds the client can turn into a millisecond timer.
constexpr qint64 kMaxTimeOut = kAnyInt / 1000;

// A function and not a constant, so that tr runs at the time of the call and uses the translators
// installed by then. The %1 stays in the text until readNumber fills it with what was typed.
QString portRange()
{
    return TOptionDlg::tr("'%1' is not a valid port number (0 to 65535).");
}

} // namespace

TOptionDlg::TOptionDlg(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("OptionDlg"));
    setWindowTitle(tr("Harbelune Options"));
    setAccessibleName(windowTitle());

    PageControl = named(new QTabWidget, QStringLiteral("PageControl"), tr("Option pages"));
    tabGeneral = createGeneralPage();
    tabFTP = createFtpPage();
    tabSyntax = createSyntaxPage();
    PageControl->addTab(tabGeneral, tr("General"));
    PageControl->addTab(tabFTP, tr("FTP"));
    PageControl->addTab(tabSyntax, tr("Syntax highlighting"));
    // Hidden but built, so that SyntaxBox, HTML and PHP are real controls whose values can be
    // read.
    PageControl->setTabVisible(PageControl->indexOf(tabSyntax), false);

    OKBtn = named(new QPushButton(tr("OK")), QStringLiteral("OKBtn"), tr("OK"));
    OKBtn->setDefault(true);
    CancelBtn = named(new QPushButton(tr("Cancel")), QStringLiteral("CancelBtn"), tr("Cancel"));
    // OK closes the dialog without looking at the fields; Apply checks them after exec has
    // returned.
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &TOptionDlg::CancelBtnClick);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PageControl);
    layout->addLayout(buttons);
    // Keeps the window at the size the layout asks for, so it cannot be resized by hand.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Reads the control pointers set by the create functions, so it has to come after all three
    // calls.
    QWidget *order[] = {PageControl,   TrayBox,
                        BatchDownload, SiteManagerAutostart,
                        LanguageBox,   ImageBox,
                        ImageExt,      ExclMemo,
                        TextMemo,      Port,
                        Idle,          TimeOut,
                        PassiveMode,   seSessions,
                        UseProxyBox,   Proxy,
                        ProxyPort,     DeleteFTPHistory,
                        SyntaxBox,     HTML,
                        PHP,           OKBtn,
                        CancelBtn};
    // setTabOrder places its second widget right after its first, so the pairs are linked from the
    // front of the array to the back.
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    setTabOrder(SiteManagerAutostart, WatchServerFiles);
    setTabOrder(WatchServerFiles, ImageBox);
}

QWidget *TOptionDlg::createGeneralPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("tabGeneral"));

    auto *general = new QGroupBox(tr("General Options"), page);
    TrayBox =
        checkBox(QStringLiteral("TrayBox"), tr("Put in tray when minimized"),
                 tr("Hide the task bar icon and show a tray icon when Harbelune is minimzed."));
    BatchDownload = checkBox(QStringLiteral("BatchDownload"), tr("Batch download"),
                             tr("Downloads multiple files into the same local folder."));
    BatchDownload->setChecked(true);
    SiteManagerAutostart =
        checkBox(QStringLiteral("SiteManagerAutostart"), tr("Show SiteManager at startup"));
    WatchServerFiles = checkBox(
        QStringLiteral("WatchServerFiles"), tr("Watch open documents for changes on the server"),
        tr("While the connection is idle, asks the server every 30 seconds whether another "
           "program changed an open document."));
    WatchServerFiles->setChecked(true);
    auto *generalLayout = new QVBoxLayout(general);
    generalLayout->addWidget(TrayBox);
    generalLayout->addWidget(BatchDownload);
    generalLayout->addWidget(SiteManagerAutostart);
    generalLayout->addWidget(WatchServerFiles);
    LanguageBox = named(new QComboBox, QStringLiteral("LanguageBox"), tr("Language"));
    // The languages name themselves, so that anyone can find their own.
    LanguageBox->addItem(tr("system default"), QString());
    LanguageBox->addItem(QStringLiteral("English"), QStringLiteral("en"));
    LanguageBox->addItem(QStringLiteral("Deutsch"), QStringLiteral("de"));
    auto *languageRow = new QHBoxLayout;
    languageRow->addWidget(fieldLabel(tr("Language:"), LanguageBox));
    languageRow->addWidget(LanguageBox);
    auto *languageNote = new QLabel(tr("(applied at the next start)"));
    languageNote->setObjectName(QStringLiteral("LanguageNote"));
    languageRow->addWidget(languageNote);
    languageRow->addStretch();
    generalLayout->addLayout(languageRow);

    // The caption is empty because the title of the frame around it carries the words. The box is
    // made before the frame, whose constructor takes it.
    ImageBox = checkBox(QStringLiteral("ImageBox"), QString(),
                        tr("Check this box, to active the HTML image link insertion"));
    // Ticked before toggled is connected, because ImageBoxClick uses ImageExt, which does not
    // exist yet. The handler is not missed: a new line edit is enabled, which already matches a
    // ticked box.
    ImageBox->setChecked(true);
    ImageLinkBox = new CheckGroupBox(tr("      HTML image link insertion"), ImageBox, page);
    ImageLinkBox->setObjectName(QStringLiteral("ImageLinkBox"));
    ImageExt = lineEdit(QStringLiteral("ImageExt"), tr("Image file extensions"), tr("JPG"));
    ImageExt->setToolTip(tr("Opening image files with these extensions, will create a HTML "
                            "image tag in the current document."));
    auto *imageLayout = new QVBoxLayout(ImageLinkBox);
    imageLayout->addWidget(ImageExt);
    connect(ImageBox, &QCheckBox::toggled, this, &TOptionDlg::ImageBoxClick);
    connect(ImageLinkBox, &CheckGroupBox::frameClicked, this, &TOptionDlg::ImageLinkBoxClick);

    // Makes the two extension lists alike. Tab moves on to the next control instead of typing a
    // tab character, and the height is fixed at four text lines plus 12 pixels: with a line
    // spacing of 16 that is 4 * 16 + 12 = 76.
    auto listMemo = [](const QString &name, const QString &accessibleName) {
        auto *memo = named(new QPlainTextEdit, name, accessibleName);
        memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        memo->setTabChangesFocus(true);
        memo->setFixedHeight(memo->fontMetrics().lineSpacing() * 4 + 12);
        return memo;
    };
    auto *binary = new QGroupBox(tr("Binary files"), page);
    ExclMemo = listMemo(QStringLiteral("ExclMemo"), tr("Binary files"));
    ExclMemo->setToolTip(tr("Enter all file extension Harbelune should handle as binariy files."));
    auto *binaryLayout = new QVBoxLayout(binary);
    binaryLayout->addWidget(ExclMemo);

    auto *text = new QGroupBox(tr("Text files (ASCII to Windows servers)"), page);
    TextMemo = listMemo(QStringLiteral("TextMemo"), tr("Text files"));
    // This list starts with its default text, while ExclMemo starts empty and gets its default in
    // Apply.
    TextMemo->setPlainText(SettingsStore::DefaultTextFiles());
    TextMemo->setToolTip(tr("In the Auto transfer mode, files with these extensions go as ASCII "
                            "transfers to Windows servers. Everything else, and every file on a "
                            "UNIX server, goes binary, so no line end is changed."));
    auto *textLayout = new QVBoxLayout(text);
    textLayout->addWidget(TextMemo);

    auto *lists = new QHBoxLayout;
    lists->addWidget(binary);
    lists->addWidget(text);

    auto *layout = new QVBoxLayout(page);
    layout->addWidget(general);
    layout->addWidget(ImageLinkBox);
    layout->addLayout(lists);
    layout->addStretch();
    return page;
}

QWidget *TOptionDlg::createFtpPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("tabFTP"));

    auto *options = new QGroupBox(tr(" FTP Options"), page);
    Port = lineEdit(QStringLiteral("Port"), tr("Port"), QStringLiteral("21"));
    Idle = lineEdit(QStringLiteral("Idle"), tr("Idle Time in seconds"), QStringLiteral("120"));
    TimeOut = lineEdit(QStringLiteral("TimeOut"), tr("Time out in seconds"), QStringLiteral("20"));
    auto *grid = new QGridLayout(options);
    grid->addWidget(fieldLabel(tr("Port:"), Port), 0, 0);
    grid->addWidget(Port, 0, 1);
    grid->addWidget(fieldLabel(tr("Idle Time:"), Idle), 1, 0);
    grid->addWidget(Idle, 1, 1);
    grid->addWidget(new QLabel(tr("seconds")), 1, 2);
    grid->addWidget(fieldLabel(tr("Time out:"), TimeOut), 2, 0);
    grid->addWidget(TimeOut, 2, 1);
    grid->addWidget(new QLabel(tr("seconds")), 2, 2);
    // The data connection's direction has nothing to do with the proxy: it
    // stays here, enabled, for everyone.
    PassiveMode = checkBox(QStringLiteral("PassiveMode"), tr("passive mode"),
                           tr("Open the data connections from here, which works through most "
                              "firewalls and routers. Unticked, the server opens them, and a "
                              "session where that fails switches to passive mode by itself."));
    grid->addWidget(PassiveMode, 3, 0, 1, 3);
    // Each transfer session logs in on its own; documents keep the window's.
    seSessions = named(new QSpinBox, QStringLiteral("seSessions"), tr("Parallel transfers"));
    // The spin box itself holds the value within 1 to 10, so it needs no readNumber check in
    // Apply.
    seSessions->setRange(1, 10);
    seSessions->setValue(4);
    seSessions->setToolTip(tr("How many connections of their own the transfer queue and folder "
                              "transfers use at once. Opening and saving documents keeps the "
                              "window's connection and never waits for them."));
    grid->addWidget(fieldLabel(tr("Parallel transfers:"), seSessions), 4, 0);
    grid->addWidget(seSessions, 4, 1);
    // The unused fourth column takes the spare width, so the fields stay next to their labels.
    grid->setColumnStretch(3, 1);

    UseProxyBox = named(new QCheckBox, QStringLiteral("UseProxyBox"), tr("Proxy Options"));
    ProxyGroupBox = new CheckGroupBox(tr("      Proxy Options"), UseProxyBox, page);
    ProxyGroupBox->setObjectName(QStringLiteral("ProxyGroupBox"));
    Proxy = lineEdit(QStringLiteral("Proxy"), tr("Proxy"), QString());
    ProxyPort = lineEdit(QStringLiteral("ProxyPort"), tr("Proxy Port"), QString());
    auto *proxyGrid = new QGridLayout(ProxyGroupBox);
    proxyGrid->addWidget(fieldLabel(tr("Proxy: "), Proxy), 0, 0);
    proxyGrid->addWidget(Proxy, 0, 1);
    proxyGrid->addWidget(fieldLabel(tr("Proxy Port: "), ProxyPort), 1, 0);
    proxyGrid->addWidget(ProxyPort, 1, 1);
    connect(UseProxyBox, &QCheckBox::toggled, this, &TOptionDlg::UseProxyBoxClick);
    connect(ProxyGroupBox, &CheckGroupBox::frameClicked, this, &TOptionDlg::ProxyGroupBoxClick);
    // A new check box is unticked and has sent no toggled signal, so the handler is called once by
    // hand to disable the proxy fields. Both fields must exist by now.
    UseProxyBoxClick();

    DeleteFTPHistory = named(new QPushButton(tr("Delete FTP server history")),
                             QStringLiteral("DeleteFTPHistory"), tr("Delete FTP server history"));
    connect(DeleteFTPHistory, &QPushButton::clicked, this, &TOptionDlg::DeleteFTPHistoryClick);
    auto *panel = new QHBoxLayout;
    panel->addWidget(DeleteFTPHistory);
    panel->addStretch();

    auto *layout = new QVBoxLayout(page);
    layout->addWidget(options);
    layout->addWidget(ProxyGroupBox);
    layout->addLayout(panel);
    layout->addStretch();
    return page;
}

QWidget *TOptionDlg::createSyntaxPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("tabSyntax"));
    SyntaxBox = checkBox(QStringLiteral("SyntaxBox"), tr("use syntax highlighting"));
    SyntaxBox->setChecked(true);
    auto *extensions = new QGroupBox(tr("Syntax highlighting file extensions"), page);
    HTML = lineEdit(QStringLiteral("HTML"), tr("HTML"), QStringLiteral("html, htm, xml, xsl"));
    PHP = lineEdit(QStringLiteral("PHP"), tr("PHP"), QStringLiteral("php, php3, php4"));
    keepLowerCase(HTML);
    keepLowerCase(PHP);
    auto *grid = new QGridLayout(extensions);
    grid->addWidget(fieldLabel(tr("HTML:"), HTML), 0, 0);
    grid->addWidget(HTML, 0, 1);
    grid->addWidget(fieldLabel(tr("PHP:"), PHP), 1, 0);
    grid->addWidget(PHP, 1, 1);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(SyntaxBox);
    layout->addWidget(extensions);
    layout->addStretch();
    return page;
}

// Sets the fields from the box's present state instead of flipping them, so calling it twice does
// no harm and the constructor can use it as well.
void TOptionDlg::UseProxyBoxClick()
{
    const bool on = UseProxyBox->isChecked();
    Proxy->setEnabled(on);
    ProxyPort->setEnabled(on);
}

// Changes just the box and leaves the fields to the toggled signal, so a click on the frame and
// one on the box end in the same handler.
void TOptionDlg::ProxyGroupBoxClick()
{
    UseProxyBox->setChecked(!UseProxyBox->isChecked()); // runs UseProxyBoxClick
}

// Unticking disables the field but keeps its text, and Apply still reads the extensions from it.
void TOptionDlg::ImageBoxClick()
{
    ImageExt->setEnabled(ImageBox->isChecked());
}

void TOptionDlg::ImageLinkBoxClick()
{
    ImageBox->setChecked(!ImageBox->isChecked()); // runs ImageBoxClick
}

// Works at once after the question is confirmed. It does not wait for OK, so cancelling the
// options dialog afterwards does not bring the hosts back.
void TOptionDlg::DeleteFTPHistoryClick()
{
    if (MessageBox::question(this, tr("Are you sure you want to delete the FTP server history ?"),
                             QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
        return;
    if (!m_hostBox)
        return;
    // Only the remembered hosts go; a host being typed stays in the field.
    const QString typed = m_hostBox->currentText();
    // On an editable box, clear empties the edit field along with the list, hence the copy taken
    // above.
    m_hostBox->clear();
    if (m_hostBox->isEditable())
        m_hostBox->setEditText(typed);
}

void TOptionDlg::CancelBtnClick()
{
    reject();
}

bool TOptionDlg::Run(RuntimeSettings &rt)
{
    // The instance is used again and again, so without these two lines it would open on the page
    // that was last in view.
    PageControl->setTabVisible(PageControl->indexOf(tabSyntax), false);
    PageControl->setCurrentWidget(tabGeneral);

    // These five controls are refilled from rt on each run, which discards whatever an earlier
    // cancelled run left in them. The remaining controls keep their own values.
    Port->setText(QString::number(rt.FtpPort));
    Proxy->setText(rt.ProxyHost);
    ProxyPort->setText(QString::number(rt.ProxyPort));
    // If this changes the box, toggled runs UseProxyBoxClick and the two proxy fields follow.
    UseProxyBox->setChecked(rt.UseProxy);
    TimeOut->setText(QString::number(rt.TimeoutSeconds));

    // On Cancel, rt has not been touched, because writing to it happens in Apply alone.
    if (exec() != QDialog::Accepted)
        return false;
    return Apply(rt);
}

// The order of the steps decides what a failure leaves behind. With port "2121" and time-out "0",
// FtpPort becomes 2121 and then the call ends: TimeoutSeconds, KeepAliveIntervalMs and the
// extension lists keep their old values.
bool TOptionDlg::Apply(RuntimeSettings &rt)
{
    rt.UseProxy = UseProxyBox->isChecked();
    // With the proxy off, its fields are not read: rt keeps the former host and port, and unusable
    // text in ProxyPort does not stop the rest.
    if (rt.UseProxy) {
        rt.ProxyHost = Proxy->text();
        int proxyPort = 0;
        if (!readNumber(this, ProxyPort, 0, 65535, proxyPort, portRange()))
            return false;
        // readNumber has limited the value to 0 to 65535, so it fits quint16 exactly.
        rt.ProxyPort = quint16(proxyPort);
    }

    int port = 0;
    if (!readNumber(this, Port, 0, 65535, port, portRange()))
        return false;
    rt.FtpPort = quint16(port);

    // Zero is refused, and the upper limit keeps the value in milliseconds within int: 2147483 *
    // 1000 = 2147483000, below 2147483647.
    int timeOut = 0;
    if (!readNumber(this, TimeOut, 1, kMaxTimeOut, timeOut,
                    tr("'%1' is not a valid time-out (1 to 2147483 seconds).")))
        return false;
    rt.TimeoutSeconds = timeOut;

    // The limits passed here are those of int itself, so the range message cannot come up. An idle
    // time of 120 gives 120 * 500 = 60000 ms, half of the period. A negative one gives 0, and
    // 5000000 would give 2500000000, which is cut to 2147483647. The product is formed in 64 bits
    // for that reason.
    int idle = 0;
    if (!readNumber(this, Idle, -kAnyInt - 1, kAnyInt, idle, QString()))
        return false;
    // Twice per idle period; kept within what a timer can take.
    rt.KeepAliveIntervalMs = int(qBound<qint64>(0, qint64(idle) * 500, kAnyInt));

    // An emptied field gets its default back in the control itself, so the dialog shows what is in
    // force. A field holding just blanks does not count as empty. TextMemo has no such step and is
    // passed on as it stands.
    if (ImageExt->text().isEmpty())
        ImageExt->setText(SettingsStore::DefaultImageFiles());
    if (ExclMemo->toPlainText().isEmpty())
        ExclMemo->setPlainText(SettingsStore::DefaultBinaryFiles());
    rt.ImageExtensions = SplitExtensionList(ImageExt->text());
    rt.BinaryExtensions = SplitExtensionList(ExclMemo->toPlainText());
    rt.TextExtensions = SettingsStore::TextExtensionsOf(TextMemo->toPlainText());
    return true;
}

// Run calls this override, so a queued result steers the whole path. After
// setNextExecResult(true), Run goes straight on to Apply with the values it has just filled in.
int TOptionDlg::exec()
{
    if (!s_execResults.isEmpty()) {
        // setResult keeps result() in step with the returned value, as it would be after a real
        // run. No event loop starts and showEvent is not reached.
        setResult(s_execResults.dequeue() ? Accepted : Rejected);
        return result();
    }
    return QDialog::exec();
}

// Several calls add up: the results are used one per exec, in the order they were queued.
void TOptionDlg::setNextExecResult(bool accepted)
{
    s_execResults.enqueue(accepted);
}

// A count above zero means that fewer exec calls took place than results were queued.
int TOptionDlg::pendingExecResults()
{
    return s_execResults.size();
}

// Centres the dialog whenever it is shown, so a position the user dragged it to is not kept for
// the next time.
void TOptionDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The available area leaves out task bars and panels. For an area of 1920 by 1040 at the
    // origin and a dialog of 400 by 300, the centres are (959, 519) and (199, 149), so the window
    // moves to (760, 370). Without a screen it stays where it is.
    if (const QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}
