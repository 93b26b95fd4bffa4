#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

// The languages the window can speak besides English, the source language.
QStringList TranslatedLanguages(); // "de"

// The language of this start: the setting "Language" ("en", "de") when it names
// one we have, else the first of the desktop's languages we have, else "en".
QString ChosenLanguage(const QString &setting, const QLocale &desktop = QLocale::system());

// The setting "Misc/Language" as the settings file holds it now.
QString StoredLanguageSetting();

// Installs Qt's own, QScintilla's and the program's translations for the
// language into the application (once per start). Returns the files it
// loaded; English loads none.
QStringList InstallTranslations(const QString &language);
