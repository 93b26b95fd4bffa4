#include "testenvironment.h"
#include <QCoreApplication>
#include <QtTest>
#ifndef QTEST_DISABLE_KEYPAD_NAVIGATION
#define QTEST_DISABLE_KEYPAD_NAVIGATION
#endif
class TestFtpClientScripted : public QObject
{
    Q_OBJECT
};
HB_TEST_MAIN(TestFtpClientScripted, QCoreApplication)
#include "tst_ftpclient_scripted.moc"
