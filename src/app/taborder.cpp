#include "app/taborder.h"

#include <QTabWidget>
#include <QWidget>

MainTabOrder::MainTabOrder(const QList<QWidget *> &before, QTabWidget *pages, QWidget *after,
                           QObject *parent)
    : QObject(parent)
    , m_pages(pages)
    , m_after(after)
{
    QList<QWidget *> chain;
    for (QWidget *widget : before) {
        if (widget)
            chain.append(widget);
    }
    chain.append(pages);
    for (qsizetype i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain.at(i - 1), chain.at(i));
    // A new page's controls are made after it becomes current.
    connect(pages, &QTabWidget::currentChanged, this, [this] {
        QMetaObject::invokeMethod(this, &MainTabOrder::apply, Qt::QueuedConnection);
    });
    apply();
}

void MainTabOrder::apply()
{
    if (!m_pages || !m_after)
        return;
    // A page's controls join the chain where they are made, which for a new
    // document is somewhere behind the log: each one found outside the part
    // between the page control and the log moves in front of the log.
    QWidget *last = m_pages;
    for (QWidget *w = m_pages->nextInFocusChain(); w != m_after && w != m_pages;
         w = w->nextInFocusChain()) {
        if (m_pages->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && !last->isAncestorOf(w))
            last = w;
    }
    QList<QWidget *> strays;
    for (QWidget *w = m_after->nextInFocusChain(); w != m_pages && w != m_after;
         w = w->nextInFocusChain()) {
        // Only the outermost control of each: its focus children come along.
        if (m_pages->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) &&
            !(strays.size() && strays.constLast()->isAncestorOf(w)))
            strays.append(w);
    }
    for (QWidget *stray : std::as_const(strays)) {
        QWidget::setTabOrder(last, stray);
        last = stray;
    }
    if (last->nextInFocusChain() != m_after)
        QWidget::setTabOrder(last, m_after);
}
