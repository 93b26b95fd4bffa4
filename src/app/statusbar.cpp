/*
 * Shows the window's state in a row of panels, with a lock and a document format label that appear
 * when needed. Text enters through setPanelText(), which updates the panel and its accessible
 * name, and lets the transfer panels widen. Since the panels have fixed widths, the message panel
 * gets what is left: updateMessageWidth() stores the window's width and computes the rest, and
 * changes to the lock, the format or a transfer panel run it again with that stored width.
 */
#include "app/statusbar.h"

#include "ui/lockicon.h"

#include <QAccessible>
#include <QLabel>
#include <QPainter>
#include <QStyle>

// A panel's text reaches screen readers in its accessible name, after the
// panel's fixed caption ("Connection: Connected"), so that reading the
// status bar says what each text is; the description holds the text alone
// for tools that want just the value. Qt reports both changes on the bus.
static void ShowPanelTextToAssistiveTools(QWidget *panel, const QString &caption,
                                          const QString &text)
{
    // Blank text leaves the bare caption, without a dangling colon.
    panel->setAccessibleName(
        text.trimmed().isEmpty() ? caption : caption + QStringLiteral(": ") + text.trimmed());
    panel->setAccessibleDescription(text);
    // Qt 6.4 changes both without telling the bus: say it here.
    QAccessibleEvent nameChanged(panel, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&nameChanged);
    QAccessibleEvent descriptionChanged(panel, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&descriptionChanged);
}

// Panel 3: the percentage drawn as a navy bar, one pixel per percent.
class ProgressPanel : public QWidget
{
public:
    explicit ProgressPanel(QWidget *parent)
        : QWidget(parent)
    {
        setFixedWidth(100);
        setObjectName(QStringLiteral("StatusPanel3"));
        // This class has no Q_OBJECT, so its own tr() would look the text up under QWidget; the
        // status bar's context is named instead.
        setAccessibleName(TStatusBar::tr("Transfer progress"));
    }
    QString text() const { return m_text; }
    void setText(const QString &text)
    {
        if (text == m_text)
            return;
        m_text = text;
        bool ok = false;
        const int percent = text.toInt(&ok);
        // "45" is announced as "Transfer progress: 45%"; text that is no number is announced as it
        // stands and draws no bar.
        ShowPanelTextToAssistiveTools(this, TStatusBar::tr("Transfer progress"),
                                      ok ? QStringLiteral("%1%").arg(percent) : text);
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        bool ok = false;
        const int v = m_text.toInt(&ok);
        if (!ok || v <= 0)
            return; // background only
        // Starts one pixel in from the left, top and bottom: 45 fills x from 1 to 45.
        painter.fillRect(QRect(1, 1, v, height() - 2), QColor(0, 0, 128));
    }

private:
    QString m_text;
};

// Indexed by panel. These are also the widths the transfer panels return to when emptied, and the
// base from which transferPanelsExtraWidth() measures growth.
static const int kInitialWidths[TStatusBar::PanelCount] = {60, 65, 400, 100, 100, 70, 80};

TStatusBar::TStatusBar(QWidget *parent)
    : QStatusBar(parent)
{
    setObjectName(QStringLiteral("StatusBar"));
    setAccessibleName(tr("Status bar"));
    setSizeGripEnabled(true);
    m_labels.resize(PanelCount);
    for (int i = 0; i < PanelCount; ++i) {
        if (i == 3) {
            m_progress = new ProgressPanel(this);
            addPermanentWidget(m_progress);
            // m_labels[3] stays null, so code that goes through the labels has to skip or redirect
            // panel 3.
            continue;
        }
        auto *label = new QLabel(this);
        label->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        label->setFrameShape(QFrame::StyledPanel);
        label->setFrameShadow(QFrame::Sunken);
        label->setTextFormat(Qt::PlainText);
        label->setFixedWidth(kInitialWidths[i]);
        const bool right = (i == 1 || i == 4 || i == 5);
        label->setAlignment((right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        m_labels[i] = label;
        addPermanentWidget(label, i == 2 ? 1 : 0);
    }
    m_captions = {tr("Connection"),        tr("Caret position"),  tr("Status message"),
                  tr("Transfer progress"), tr("Transfer amount"), tr("Transfer rate"),
                  tr("Queue progress")};
    for (int i = 0; i < PanelCount; ++i) {
        if (i != 3)
            m_labels[i]->setAccessibleName(m_captions[i]);
    }
    // Undoes the fixed width of 400 from the loop, so that the stretch factor can work until
    // updateMessageWidth() fixes a width.
    m_labels[2]->setMinimumWidth(0);
    m_labels[2]->setMaximumWidth(QWIDGETSIZE_MAX);

    m_format = new QLabel(this);
    m_format->setObjectName(QStringLiteral("StatusDocumentFormat"));
    m_format->setAccessibleName(tr("Document format"));
    m_format->setFrameShape(QFrame::StyledPanel);
    m_format->setFrameShadow(QFrame::Sunken);
    m_format->setTextFormat(Qt::PlainText);
    m_format->setAlignment(Qt::AlignCenter);
    m_format->hide();
    // Has to come before the lock is inserted at 0: that shifts the others by one, and index 3
    // would then lie in front of the message panel.
    insertPermanentWidget(3, m_format); // after panel 2

    m_lock = new QLabel(this);
    m_lock->setObjectName(QStringLiteral("StatusSecurity"));
    m_lock->setFixedSize(22, 20);
    m_lock->setAlignment(Qt::AlignCenter);
    m_lock->hide();
    insertPermanentWidget(0, m_lock); // before panel 0
}

void TStatusBar::setSessionSecurity(SessionSecurity security)
{
    if (security == m_security)
        return;
    m_security = security;
    // Every state but None and Encrypted is shown as unencrypted.
    if (security == SessionSecurity::None) {
        m_lock->hide();
    } else {
        const bool encrypted = security == SessionSecurity::Encrypted;
        m_lock->setPixmap(LockPixmap(16, !encrypted));
        m_lock->setAccessibleName(encrypted ? tr("Encrypted connection")
                                            : tr("Unencrypted connection"));
        m_lock->setAccessibleDescription(
            encrypted ? tr("The connection to the server is encrypted with TLS")
                      : tr("The password and every file go to the server unencrypted"));
        m_lock->setToolTip(m_lock->accessibleDescription());
        m_lock->show();
    }
    // A negative m_windowWidth means there is no window width to work with yet. The lock's space
    // is taken from, or given back to, the message panel.
    if (m_windowWidth >= 0)
        updateMessageWidth(m_windowWidth);
}

int TStatusBar::securityWidth() const
{
    // isVisible() is false while the window itself is not shown, so a set security state counts as
    // well and the lock's 22 pixels are reserved from the start.
    return m_lock->isVisible() || m_security != SessionSecurity::None ? m_lock->width() : 0;
}

void TStatusBar::setDocumentFormat(const QString &text)
{
    if (text == m_format->text())
        return;
    m_format->setText(text);
    ShowPanelTextToAssistiveTools(m_format, tr("Document format"), text);
    // The width follows the text in both directions, so it must be set before the message panel is
    // recomputed below.
    m_format->setFixedWidth(m_format->fontMetrics().horizontalAdvance(text) + 16);
    m_format->setVisible(!text.isEmpty());
    if (m_windowWidth >= 0)
        updateMessageWidth(m_windowWidth);
}

QString TStatusBar::documentFormat() const
{
    return m_format->text();
}

int TStatusBar::documentFormatWidth() const
{
    // isVisibleTo() ignores whether the window is shown, so the label's width counts before the
    // first show too.
    return m_format->isVisibleTo(this) ? m_format->width() : 0;
}

QString TStatusBar::panelCaption(int panel) const
{
    return panel < 0 || panel >= PanelCount ? QString() : m_captions[panel];
}

void TStatusBar::setPanelText(int panel, const QString &text)
{
    if (panel < 0 || panel >= PanelCount)
        return;
    if (panel == 3) {
        m_progress->setText(text);
        return;
    }
    // Unchanged text stops here, which also spares screen readers repeated events during frequent
    // updates.
    if (m_labels[panel]->text() == text)
        return;
    m_labels[panel]->setText(text);
    ShowPanelTextToAssistiveTools(m_labels[panel], m_captions[panel], text);
    if (panel >= 4)
        fitTransferPanel(panel, text);
}

// The amount, rate and queue panels widen for a text longer than their
// width ("1/5 files transfered", "168.5 KB/s") and keep that width while
// they show text, so that a transfer's changing figures do not make the
// message panel jump; emptied, they go back to their own width.
void TStatusBar::fitTransferPanel(int panel, const QString &text)
{
    QLabel *label = m_labels[panel];
    int width = label->width();
    if (text.isEmpty()) {
        width = kInitialWidths[panel];
    } else {
        const int margins = 2 * label->frameWidth() + 2 * label->margin() + 10;
        // Example for the rate panel, 70 wide: a text needing 85 widens it to 85, a later one
        // needing 60 leaves it at 85, and empty text brings it back to 70.
        width = qMax(width, label->fontMetrics().horizontalAdvance(text) + margins);
    }
    if (width == label->width())
        return;
    label->setFixedWidth(width);
    if (m_windowWidth >= 0)
        updateMessageWidth(m_windowWidth);
}

// The growth beyond the initial widths alone, because updateMessageWidth() already subtracts a
// constant. With the rate panel at 85 and the others at their own width, this is 15.
int TStatusBar::transferPanelsExtraWidth() const
{
    int extra = 0;
    for (int panel = 4; panel < PanelCount; ++panel)
        extra += m_labels[panel]->width() - kInitialWidths[panel];
    return extra;
}

QString TStatusBar::panelText(int panel) const
{
    if (panel < 0 || panel >= PanelCount)
        return QString();
    return panel == 3 ? m_progress->text() : m_labels[panel]->text();
}

int TStatusBar::panelWidth(int panel) const
{
    if (panel < 0 || panel >= PanelCount)
        return 0;
    return panel == 3 ? m_progress->width() : m_labels[panel]->width();
}

// Panels 0 and 1 widen to fit and do not shrink again, not even for empty text; for other panels
// this equals setPanelText().
void TStatusBar::setPanelTextGrowing(int panel, const QString &text)
{
    setPanelText(panel, text);
    if (panel != 0 && panel != 1)
        return;
    QLabel *label = m_labels[panel];
    const int wanted = label->fontMetrics().horizontalAdvance(text) + 10;
    if (label->width() < wanted)
        label->setFixedWidth(wanted);
}

void TStatusBar::updateMessageWidth(int windowWidth)
{
    m_windowWidth = windowWidth;
    // With a window of 1000, panels 0 and 1 at 60 and 65 and no extras, 465 remain; a rate panel
    // grown by 15 leaves 450. A window of 500 would give -35, so the result is held at 0.
    const int width = windowWidth - panelWidth(0) - panelWidth(1) - 410 -
                      transferPanelsExtraWidth() - documentFormatWidth() - securityWidth();
    m_labels[2]->setFixedWidth(qMax(0, width));
}
