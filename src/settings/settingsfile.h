#pragma once

#include <QSettings>
#include <memory>

// The per-user settings file: INI format at
// $XDG_CONFIG_HOME/Harbelune/Harbelune.ini, readable by its owner only since
// it holds site passwords. Every room that keeps settings opens it here.
std::unique_ptr<QSettings> OpenSettingsFile();
QString SettingsFilePath();
