#pragma once

#include <QGroupBox>

class QCheckBox;

// A group box whose caption starts with blanks and carries a check box in
// that room on the frame. A click on the frame itself (not on a child)
// is reported as frameClicked(), so the owner can toggle the box.
class CheckGroupBox : public QGroupBox
{
    Q_OBJECT
public:
    CheckGroupBox(const QString &caption, QCheckBox *box, QWidget *parent = nullptr);

signals:
    void frameClicked();

protected:
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void placeBox();

    QCheckBox *m_box;
    bool m_pressed = false;
};
