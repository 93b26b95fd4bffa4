/*
 * Shows a notice with three buttons and passes their clicks on as signals. showChange stores the
 * fingerprint, rebuilds the text from it and makes the bar visible; later setReloadEnabled calls
 * are checked against that stored fingerprint. The bar carries out none of the actions and does
 * not hide itself on a click, so both are left to the receiver of the signals.
 */
#include "documents/tchangedbar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

TChangedBar::TChangedBar(QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("ChangedOnServerBar"));
    setAccessibleName(tr("changed on the server"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::ToolTipBase);
    setFocusPolicy(Qt::NoFocus);
    m_text = new QLabel(tr("changed on the server"), this);
    m_text->setObjectName(QStringLiteral("ChangedOnServerText"));
    m_text->setForegroundRole(QPalette::ToolTipText);
    QFont bold = m_text->font();
    bold.setBold(true);
    m_text->setFont(bold);
    m_detail = new QLabel(this);
    m_detail->setObjectName(QStringLiteral("ChangedOnServerDetail"));
    m_detail->setForegroundRole(QPalette::ToolTipText);
    // The buttons are children of the bar, which deletes them with itself.
    auto button = [this](const QString &name, const QString &text) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(name);
        b->setAccessibleName(text);
        // Reached with Tab, never focused by appearing or by a click.
        b->setFocusPolicy(Qt::TabFocus);
        return b;
    };
    m_reload = button(QStringLiteral("ChangedReload"), tr("Reload"));
    m_reload->setToolTip(tr("Read the server's version; only without unsaved changes"));
    m_compare = button(QStringLiteral("ChangedCompare"), tr("Compare"));
    m_keep = button(QStringLiteral("ChangedKeepMine"), tr("Keep mine"));
    m_keep->setToolTip(tr("Hide this until the server's file changes again; saving still "
                          "asks before it overwrites"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 2, 6, 2);
    layout->addWidget(m_text);
    layout->addWidget(m_detail, 1);
    layout->addWidget(m_reload);
    layout->addWidget(m_compare);
    layout->addWidget(m_keep);
    // Each call puts the second button after the first, giving Reload, Compare, Keep mine.
    setTabOrder(m_reload, m_compare);
    setTabOrder(m_compare, m_keep);
    connect(m_reload, &QPushButton::clicked, this, &TChangedBar::reloadClicked);
    connect(m_compare, &QPushButton::clicked, this, &TChangedBar::compareClicked);
    connect(m_keep, &QPushButton::clicked, this, &TChangedBar::keepMineClicked);
    // A child hidden explicitly stays hidden when its parent is shown, so the bar waits for
    // showChange.
    hide();
}

void TChangedBar::showChange(const RemoteFingerprint &seen, bool canReload)
{
    // Stored first, because detailText and setReloadEnabled both read m_seen.
    m_seen = seen;
    m_detail->setText(detailText());
    m_detail->setAccessibleName(detailText());
    // A deleted file leaves nothing to compare or read, so only Keep mine remains.
    m_compare->setVisible(!seen.gone);
    m_reload->setVisible(!seen.gone);
    setReloadEnabled(canReload);
    show();
}

void TChangedBar::setReloadEnabled(bool enabled)
{
    // A caller that enables Reload as the document's state changes cannot enable it for a deleted
    // file.
    m_reload->setEnabled(enabled && !m_seen.gone);
}

QString TChangedBar::detailText() const
{
    return tr("On the server now: %1").arg(m_seen.userText());
}
