#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QSettings;

// Everything the settings file holds for the program itself, as plain values.
// The widgets side copies these from and to the options dialog and the main
// window; the store only reads and writes them. The defaults live in the
// store's key table (SettingsStore::Defaults()).
struct SettingsValues
{
    // Top level.
    bool TrayIcon = false;
    int FtpPort = 0;
    bool UseProxy = false;
    QString Proxy;
    int ProxyPort = 0;
    bool PassiveMode = false;
    int TimeOut = 0;       // seconds
    int FTPIdle = 0;       // seconds
    int FileListWidth = 0; // written only
    bool ImageLinks = false;
    QString ImageFiles;
    QString BinaryFiles;
    // Extensions sent as ASCII toward a Windows server in the Auto transfer
    // mode; empty is kept (everything binary).
    QString TextFiles;
    // "Misc".
    bool BatchDownload = false;
    QString TemplateHotKey; // portable shortcut text ("Ctrl+J"); empty: no hot key
    bool SiteManagerAutostart = false;
    // The window's language: "" follows the desktop, "en" or "de". Read at
    // start only, so a change applies at the next start.
    QString Language;
    // Every open document of a server is checked for changes by others.
    bool WatchServerFiles = true;
    // "Transfers": sessions of their own the queue and folder transfers run over (1 to 10).
    int TransferSessions = 4;
    // "History": host names in the host field's (sorted) order.
    QStringList Hosts;
};

// Loads and saves SettingsValues through one typed table of keys. Each value
// stands alone: a missing one or one of the wrong type takes its default.
class SettingsStore
{
public:
    using Hook = std::function<void(QSettings &)>;

    static QString DefaultImageFiles();  // "GIF JPG"
    static QString DefaultBinaryFiles(); // "EXE ZIP ... PDF"
    static QString DefaultTextFiles();   // "txt htm html ... htaccess"
    // The "TextFiles" words as lower-case extensions with their dot; any run
    // of blanks or line breaks separates them.
    static QStringList TextExtensionsOf(const QString &text);
    // Every value at the default a fresh user gets.
    static SettingsValues Defaults();

    // Keys the editor's highlighters keep for themselves ("Editor" group).
    void setEditorLoadHook(Hook hook) { m_editorLoad = std::move(hook); }
    void setEditorSaveHook(Hook hook) { m_editorSave = std::move(hook); }

    // Reads into values. When the file cannot be read at all nothing is
    // read and only the empty-extension rule is applied; returns false then.
    bool load(QSettings &settings, SettingsValues &values) const;
    // Writes every key, then syncs; false when the file could not be written.
    bool save(QSettings &settings, const SettingsValues &values) const;

    // Adds non-empty names to a list and keeps it sorted the way the host
    // field shows it.
    static void AddHosts(QStringList &list, const QStringList &names);
    // Rewrites the "History" group alone, then syncs: the host field writes
    // its list whenever it changes. False when the file could not be written.
    static bool SaveHosts(QSettings &settings, const QStringList &hosts);

    // Servers the user allowed to receive a password unencrypted
    // ("PlainLoginAllowed", one flag per host:port). The key is the
    // percent-encoded, lower-case "host:port", so no host name can reach
    // another key or group.
    static QString ServerKey(const QString &host, quint16 port);
    static bool PlainLoginAllowed(QSettings &settings, const QString &host, quint16 port);
    static bool AllowPlainLogin(QSettings &settings, const QString &host, quint16 port);

private:
    Hook m_editorLoad;
    Hook m_editorSave;
};
