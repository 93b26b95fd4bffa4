#pragma once

#include "settings/settingsstore.h"

#include <QKeySequence>
#include <functional>
#include <memory>

class QComboBox;
class QObject;
class TOptionDlg;
struct RuntimeSettings;

// Loads the settings file into the places that hold the settings while the
// program runs (the options dialog's controls, the main window's runtime
// values, the toolbar's host field) and saves them back from there.
class SettingsBinder
{
public:
    struct Hooks
    {
        SettingsStore::Hook editorLoad; // highlighters read their "Editor" keys
        SettingsStore::Hook editorSave;
        std::function<QKeySequence()> templateHotKey; // the code templates' hot key
        std::function<void(const QKeySequence &)> setTemplateHotKey;
    };

    // hostBox may be null; when given it also becomes the dialog's host
    // history box.
    SettingsBinder(TOptionDlg *dialog, RuntimeSettings *rt, QComboBox *hostBox,
                   Hooks hooks = Hooks());
    ~SettingsBinder();

    // At the first activation: reads the settings file, then builds the
    // extension lists and the keep-alive interval. False when the file could
    // not be read at all (the dialog's initial values then stand).
    bool LoadSettings();
    // At closing: writes every setting, with the remote pane's width.
    // False when the file could not be written.
    bool SaveSettings(int fileListWidth);

    // What the places hold now, as the store would write it.
    SettingsValues collect() const;

    // Writes the host box's list at once. After LoadSettings every change of
    // the list does this by itself: a crash must not lose a new host.
    bool SaveHostHistory();

private:
    void distribute(const SettingsValues &values);
    void hostListChanged();

    TOptionDlg *m_dialog;
    RuntimeSettings *m_rt;
    QComboBox *m_hostBox;
    Hooks m_hooks;
    SettingsStore m_store;
    QString m_hotKeyText = QStringLiteral("Ctrl+J"); // used when no hot-key hook is given
    // Context of the host list's connections: they end with the binder.
    std::unique_ptr<QObject> m_hostWatch;
    bool m_loaded = false;       // the stored list has been read
    bool m_distributing = false; // the list is being filled from the file
};
