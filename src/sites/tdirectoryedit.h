#pragma once

#include <QString>
#include <QWidget>

class QLineEdit;
class QToolButton;

// A folder field: a line edit with a button that browses for a folder.
class TDirectoryEdit : public QWidget
{
    Q_OBJECT

public:
    explicit TDirectoryEdit(QWidget *parent = nullptr);

    QString text() const;
    void setText(const QString &text);

    // Where browsing starts while the field does not name an existing folder.
    QString initialDir() const { return m_initialDir; }
    void setInitialDir(const QString &dir) { m_initialDir = dir; }

    QLineEdit *lineEdit() const { return m_edit; }
    QToolButton *browseButton() const { return m_browse; }

    // Opens the folder dialog and puts the chosen folder into the field.
    void Browse();

signals:
    void textChanged(const QString &text);

private:
    QString browseStart() const;

    QLineEdit *m_edit;
    QToolButton *m_browse;
    QString m_initialDir;
};
