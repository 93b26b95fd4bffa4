/*
 * Checks how the properties dialog turns a listing's attribute text, such as "drwxr-xr-x", into
 * ticked boxes, octal digits and a type label, and how it tracks changes by the user.
 * ShowAttributes fills the controls without marking a change, a click on a box updates the digits
 * and sets the flag, and FormActivate or exec clears it again. The controls are read straight from
 * the dialog's public members.
 */
#include "remote/tpropdlg.h"
#include "testenvironment.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

class TestPropDlg : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void showAttributes_data();
    void showAttributes();
    void emptyAttributesShowNoPermissions();
    void changedFlag();
    void layout();
};

void TestPropDlg::showAttributes_data()
{
    QTest::addColumn<QString>("attributes");
    QTest::addColumn<QString>("digits");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("checks"); // nine 0/1: owner rwx, group rwx, world rwx
    QTest::newRow("directory") << "drwxr-xr-x"
                               << "755"
                               << "Remote directory"
                               << "111101101";
    QTest::newRow("file") << "-rw-r--r--"
                          << "644"
                          << "Remote file"
                          << "110100100";
    QTest::newRow("link") << "lrwxrwxrwx"
                          << "777"
                          << "Remote symbolic link"
                          << "111111111";
    // Only a plain "x" counts as execute. The owner's "rws" therefore gives 4 + 2 = 6 and an
    // unticked box, not 7.
    QTest::newRow("set-uid") << "-rwsr-xr-x"
                             << "655"
                             << "Remote file"
                             << "110101101";
    QTest::newRow("set-gid and sticky") << "drwxr-Srwt"
                                        << "746"
                                        << "Remote directory"
                                        << "111100110";
    QTest::newRow("nothing") << "----------"
                             << "000"
                             << "Remote file"
                             << "000000000";
    // Positions beyond the end of the text count as not granted, so "-rw" fills only the owner's
    // read and write boxes.
    QTest::newRow("short text") << "-rw"
                                << "600"
                                << "Remote file"
                                << "110000000";
}

void TestPropDlg::showAttributes()
{
    QFETCH(QString, attributes);
    QFETCH(QString, checks);
    TPropDlg d;
    d.ShowAttributes(attributes);
    QTEST(d.AttribNr->text(), "digits");
    QTEST(d.Typ->text(), "type");
    // The order must match the digits in the checks column: read, write, execute for the owner,
    // then the group, then the world.
    const QCheckBox *boxes[] = {d.Read1,    d.Write1, d.Execute1, d.Read2,   d.Write2,
                                d.Execute2, d.Read3,  d.Write3,   d.Execute3};
    for (int i = 0; i < 9; ++i)
        QCOMPARE(boxes[i]->isChecked(), checks.at(i) == QLatin1Char('1'));
    // isHidden looks at the widget's own state. isVisible would be false here in any case, because
    // the dialog itself has not been shown.
    QVERIFY(!d.OwnerBox->isHidden());
    QVERIFY(!d.Typ->isHidden());
    QVERIFY(!d.changed()); // filling is no change
}

void TestPropDlg::emptyAttributesShowNoPermissions()
{
    TPropDlg d;
    d.ShowAttributes(QString());
    QVERIFY(d.OwnerBox->isHidden());
    QVERIFY(d.GroupBox->isHidden());
    QVERIFY(d.WorldBox->isHidden());
    QVERIFY(d.AttribNr->isHidden());
    QVERIFY(d.Typ->isHidden());
    QVERIFY(d.TypeLabel->isHidden());
}

void TestPropDlg::changedFlag()
{
    TPropDlg d;
    d.ShowAttributes(QStringLiteral("-rw-r--r--"));
    d.Execute1->click();
    QCOMPARE(d.AttribNr->text(), QStringLiteral("744"));
    QVERIFY(d.changed());
    d.FormActivate();
    QVERIFY(!d.changed());
    // This click restores the original 644, yet changed() is true: the flag records that a box was
    // clicked and does not compare with the attributes loaded.
    d.Execute1->click();
    QCOMPARE(d.AttribNr->text(), QStringLiteral("644"));
    QVERIFY(d.changed());
    // exec() starts unchanged.
    TPropDlg::setNextHandler([](TPropDlg &dlg) {
        return dlg.changed() ? int(QDialog::Rejected) : int(QDialog::Accepted);
    });
    QCOMPARE(d.exec(), int(QDialog::Accepted));
}

void TestPropDlg::layout()
{
    TPropDlg d;
    QCOMPARE(d.windowTitle(), QStringLiteral("Properties"));
    QCOMPARE(d.size(), QSize(307, 272));
    QCOMPARE(d.PageControl->tabText(0), QStringLiteral("General"));
    QCOMPARE(d.PageControl->tabText(1), QStringLiteral("Privileges"));
    QCOMPARE(d.InfoBox->title(), QStringLiteral("File Information:"));
    QCOMPARE(d.OwnerBox->title(), QStringLiteral("Owner"));
    QCOMPARE(d.WorldBox->title(), QStringLiteral("World"));
    // The object name is the same as the member name.
    QCOMPARE(d.Read2->objectName(), QStringLiteral("Read2"));
    QVERIFY(d.OKBtn->isDefault());
    QVERIFY(d.AttribNr->font().bold());
}

HB_TEST_MAIN(TestPropDlg, QApplication)
#include "tst_tpropdlg.moc"
