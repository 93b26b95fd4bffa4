#pragma once

#include <QString>

// The status bar's texts as the rooms see them: numbered panels, without the
// widget that draws them. The main window's status bar implements it.
// What the status bar says of the session's protection.
enum class SessionSecurity { None, Encrypted, Unencrypted };

class StatusPanels
{
public:
    virtual ~StatusPanels() = default;

    virtual void setPanelText(int panel, const QString &text) = 0;
    virtual QString panelText(int panel) const = 0;
    // Panels 0 and 1 grow to fit their text (never shrink).
    virtual void setPanelTextGrowing(int panel, const QString &text) = 0;
    // Several panel changes shown in one repaint: hold, change, release.
    virtual void holdRepaint(bool hold) = 0;
    // A closed or open lock beside panel 0 while connected; None hides it.
    virtual void setSessionSecurity(SessionSecurity security) = 0;
};
