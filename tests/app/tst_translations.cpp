/*
 * Checks which language the program picks and what the main window shows once that language is
 * German. A table of stored settings and desktop locales goes through ChosenLanguage, which takes
 * both as plain arguments, so a row needs no window and writes no settings. Another test writes
 * the setting and reads it back. The last one prepares the resources, installs the German texts
 * and only then builds the window, whose menus, one action and a standard button are compared.
 */
#include "app/mainactions.h"
#include "app/mainform.h"
#include "app/programresources.h"
#include "app/translationloader.h"
#include "settings/settingsfile.h"
#include "testenvironment.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

// The window in German: our texts, Qt's own and QScintilla's load together.
class TestTranslations : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void chosenLanguage_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("desktop");
        QTest::addColumn<QString>("expected");
        QTest::newRow("German desktop") << ""
                                        << "de_DE"
                                        << "de";
        QTest::newRow("Austrian desktop") << ""
                                          << "de_AT"
                                          << "de";
        QTest::newRow("English desktop") << ""
                                         << "en_GB"
                                         << "en";
        // No setting and a desktop language without a translation: fr_FR ends in "en", not in
        // "fr".
        QTest::newRow("French desktop: no translation") << ""
                                                        << "fr_FR"
                                                        << "en";
        QTest::newRow("English chosen on a German desktop") << "en"
                                                            << "de_DE"
                                                            << "en";
        QTest::newRow("German chosen on an English desktop") << "de"
                                                             << "en_US"
                                                             << "de";
        // An unknown setting counts like an empty one: "xx" is passed over and de_CH decides,
        // giving "de" and not the English fallback.
        QTest::newRow("unknown setting follows the desktop") << "xx"
                                                             << "de_CH"
                                                             << "de";
    }
    void chosenLanguage()
    {
        QFETCH(QString, setting);
        QFETCH(QString, desktop);
        QFETCH(QString, expected);
        QCOMPARE(ChosenLanguage(setting, QLocale(desktop)), expected);
    }

    void storedSettingIsRead()
    {
        {
            // The block ends this object's life before the value is read back, so the test's own
            // object is gone by then.
            const auto settings = OpenSettingsFile();
            settings->setValue(QStringLiteral("Misc/Language"), QStringLiteral("de"));
        }
        QCOMPARE(StoredLanguageSetting(), QStringLiteral("de"));
    }

    void windowSpeaksGerman()
    {
        InitProgramResources();
        const QStringList loaded = InstallTranslations(QStringLiteral("de"));
        // On any other count the message lists what did load, so the missing one can be told.
        QVERIFY2(loaded.size() == 3, qPrintable(loaded.join(QLatin1Char(' '))));

        // A Qt text is translated when tr() runs, so a window built before the install would keep
        // its English menus unless it set them again.
        TMainForm form({});
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QMenu *file = form.findChild<QMenu *>(QStringLiteral("menuFile"));
        QVERIFY(file);
        QCOMPARE(file->title(), QStringLiteral("&Datei"));
        QCOMPARE(form.findChild<QMenu *>(QStringLiteral("menuEdit"))->title(),
                 QStringLiteral("&Bearbeiten"));
        QCOMPARE(form.findChild<QMenu *>(QStringLiteral("menuView"))->title(),
                 QStringLiteral("&Ansicht"));
        QAction *disconnect = form.findChild<QAction *>(QStringLiteral("mDisconnect"));
        QVERIFY(disconnect);
        QCOMPARE(disconnect->text(), QStringLiteral("Verbindung &trennen"));
        // Qt's own texts: a standard button.
        QDialogButtonBox box(QDialogButtonBox::Cancel);
        QCOMPARE(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Abbrechen"));
    }
};

HB_TEST_MAIN(TestTranslations, QApplication)
#include "tst_translations.moc"
