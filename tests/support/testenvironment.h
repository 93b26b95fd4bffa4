#pragma once

#include <QString>
#include <QTemporaryDir>

// Points XDG_CONFIG_HOME, XDG_DATA_HOME and TMPDIR at a fresh temporary
// folder and the session bus at nothing, so a test never reads or writes the
// user's own settings or keyring.
// Create one before QCoreApplication (see HB_TEST_MAIN).
class TestEnvironment
{
public:
    TestEnvironment();
    QString root() const { return m_dir.path(); }
    QString configHome() const;
    // Folder of tests/support (scripts, fixtures).
    static QString supportDir();

private:
    QTemporaryDir m_dir;
};

// QTEST_MAIN with an isolated environment.
#define HB_TEST_MAIN(TestObject, AppType)                                                          \
    int main(int argc, char **argv)                                                                \
    {                                                                                              \
        TestEnvironment env;                                                                       \
        AppType app(argc, argv);                                                                   \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                   \
        TestObject tc;                                                                             \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&tc, argc, argv);                                                      \
    }
