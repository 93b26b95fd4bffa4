#pragma once

#include <QWidget>

class QLabel;

// Borderless window shown while the main window and its dialogs are created.
class TSplashForm : public QWidget
{
    Q_OBJECT
public:
    explicit TSplashForm(const QString &versionText);

    // Shows the step being loaded and paints at once.
    void setAction(const QString &text);

    QLabel *Action;
    QLabel *Version;

protected:
    void paintEvent(QPaintEvent *event) override;
};
