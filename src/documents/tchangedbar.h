#pragma once

#include "documents/remotefingerprint.h"

#include <QFrame>

class QLabel;
class QPushButton;

// The bar above a document whose file another client changed on the server:
// what the server holds now, and Reload, Compare and Keep mine. Showing it
// never moves the focus away from the editor.
class TChangedBar : public QFrame
{
    Q_OBJECT
public:
    explicit TChangedBar(QWidget *parent = nullptr);

    // seen: the server's file as the watch found it.
    void showChange(const RemoteFingerprint &seen, bool canReload);
    void setReloadEnabled(bool enabled);
    RemoteFingerprint seen() const { return m_seen; }

    QPushButton *reloadButton() const { return m_reload; }
    QPushButton *compareButton() const { return m_compare; }
    QPushButton *keepButton() const { return m_keep; }
    QString detailText() const;

signals:
    void reloadClicked();
    void compareClicked();
    void keepMineClicked();

private:
    RemoteFingerprint m_seen;
    QLabel *m_text = nullptr;
    QLabel *m_detail = nullptr;
    QPushButton *m_reload = nullptr;
    QPushButton *m_compare = nullptr;
    QPushButton *m_keep = nullptr;
};
