#pragma once

#include "ui/statuspanels.h"

#include <QStatusBar>
#include <QStringList>
#include <QVector>

class QLabel;
class ProgressPanel;

// The seven-panel status bar: 0 connection, 1 caret, 2 main message,
// 3 progress bar (percent as text), 4 amount or picture size, 5 rate or zoom,
// 6 queue progress.
class TStatusBar : public QStatusBar, public StatusPanels
{
    Q_OBJECT
public:
    enum { PanelCount = 7 };
    explicit TStatusBar(QWidget *parent = nullptr);

    void setPanelText(int panel, const QString &text) override;
    QString panelText(int panel) const override;
    int panelWidth(int panel) const;
    // Panels 0 and 1 grow to fit their text (never shrink).
    void setPanelTextGrowing(int panel, const QString &text) override;
    void holdRepaint(bool hold) override { setUpdatesEnabled(!hold); }
    // Panel 2 takes window width - panel 0 - panel 1 - 410, less the
    // document format panel while that shows and what panels 4 to 6 have
    // grown beyond their own widths to fit their texts.
    void updateMessageWidth(int windowWidth);
    // The active document's encoding and line ends, in a panel of its own
    // after panel 2; hidden while text is empty.
    void setDocumentFormat(const QString &text);
    QString documentFormat() const;
    int documentFormatWidth() const; // 0 while hidden
    // The fixed part of a panel's accessible name ("Connection"); the panel's
    // text follows it there.
    QString panelCaption(int panel) const;
    void setSessionSecurity(SessionSecurity security) override;
    SessionSecurity sessionSecurity() const { return m_security; }
    int securityWidth() const; // 0 while hidden

private:
    void fitTransferPanel(int panel, const QString &text);
    int transferPanelsExtraWidth() const;

    QVector<QLabel *> m_labels;
    QStringList m_captions;
    ProgressPanel *m_progress = nullptr;
    QLabel *m_format = nullptr;
    QLabel *m_lock = nullptr;
    SessionSecurity m_security = SessionSecurity::None;
    int m_windowWidth = -1;
};
