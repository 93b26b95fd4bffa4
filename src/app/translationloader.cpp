/*
 * Chooses the window's language and loads the translators that go with it. The stored setting and
 * the desktop's language list are reduced to one code, either English or an entry of the
 * translated list, and that code then picks the translation files and, where needed, the default
 * locale. A translation file that does not load is left out of the result, and the others are
 * still tried.
 */
#include "app/translationloader.h"

#include "settings/settingsfile.h"
#include "settings/settingsstore.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

QStringList TranslatedLanguages()
{
    return {QStringLiteral("de")};
}

QString ChosenLanguage(const QString &setting, const QLocale &desktop)
{
    const QString english = QStringLiteral("en");
    if (setting == english || TranslatedLanguages().contains(setting))
        return setting;
    // "de-AT", "de_CH", "en-GB": the language part decides.
    for (const QString &name : desktop.uiLanguages()) {
        // The first match in the desktop's order wins: "fr-FR", "en-US", "de-DE" gives "en",
        // because French is passed over and English ends the search before German is reached.
        const QString language = name.section(QLatin1Char('-'), 0, 0).section(u'_', 0, 0);
        if (language == english || TranslatedLanguages().contains(language))
            return language;
    }
    return english;
}

QString StoredLanguageSetting()
{
    const std::unique_ptr<QSettings> settings = OpenSettingsFile();
    // Filled with the defaults first, so Language has a value even when there are no settings to
    // load.
    SettingsValues values = SettingsStore::Defaults();
    if (settings)
        SettingsStore().load(*settings, values);
    return values.Language;
}

QStringList InstallTranslations(const QString &language)
{
    QStringList loaded;
    // English is not in the translated list, so it leaves here with no translator and an unchanged
    // default locale.
    if (!TranslatedLanguages().contains(language) || !QCoreApplication::instance())
        return loaded;
    const QString qtFolder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // Qt's standard buttons and file dialogs, QScintilla's own menu, ours.
    const QString files[][2] = {
        {QStringLiteral("qtbase_") + language, qtFolder},
        {QStringLiteral("qscintilla_") + language, qtFolder},
        {QStringLiteral("harbelune_") + language, QStringLiteral(":/i18n")}};
    for (const auto &file : files) {
        // installTranslator() takes no ownership, so the application is made the parent and keeps
        // the translator alive while it is in use.
        auto *translator = new QTranslator(QCoreApplication::instance());
        if (translator->load(file[0], file[1])) {
            QCoreApplication::installTranslator(translator);
            loaded.append(translator->filePath());
        } else {
            delete translator;
        }
    }
    // Numbers and dates the way the chosen language writes them; a desktop
    // of that language (de_AT, de_CH) keeps its own region.
    if (QLocale::system().language() != QLocale(language).language())
        QLocale::setDefault(QLocale(language));
    return loaded;
}
