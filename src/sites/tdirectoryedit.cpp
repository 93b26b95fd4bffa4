/*
 * Joins a line edit and a browse button into one folder field whose value is the text of the line
 * edit. Typing, setText and a folder chosen in the dialog all change that text, so listeners hear
 * of them through the same textChanged signal. The text is not validated; browseStart merely looks
 * whether it names a folder.
 */
#include "sites/tdirectoryedit.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>

TDirectoryEdit::TDirectoryEdit(QWidget *parent)
    : QWidget(parent)
    , m_edit(new QLineEdit(this))
    , m_browse(new QToolButton(this))
    , m_initialDir(QDir::homePath())
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_edit, 1);
    layout->addWidget(m_browse);

    m_edit->setObjectName(QStringLiteral("DirectoryText"));
    m_browse->setObjectName(QStringLiteral("BrowseButton"));
    m_browse->setText(QStringLiteral("..."));
    m_browse->setIcon(QIcon::fromTheme(QStringLiteral("folder-open"),
                                       style()->standardIcon(QStyle::SP_DirOpenIcon)));
    m_browse->setToolTip(tr("Browse for a folder"));
    m_browse->setAccessibleName(tr("Browse for a folder"));
    // Focus given to the field as a whole lands in the line edit.
    setFocusProxy(m_edit);

    connect(m_browse, &QToolButton::clicked, this, &TDirectoryEdit::Browse);
    connect(m_edit, &QLineEdit::textChanged, this, &TDirectoryEdit::textChanged);
}

QString TDirectoryEdit::text() const
{
    return m_edit->text();
}

void TDirectoryEdit::setText(const QString &text)
{
    m_edit->setText(text);
}

QString TDirectoryEdit::browseStart() const
{
    const QString current = m_edit->text();
    if (!current.isEmpty() && QFileInfo(current).isDir())
        return current;
    return m_initialDir;
}

void TDirectoryEdit::Browse()
{
    const QString dir =
        QFileDialog::getExistingDirectory(this, tr("Select a folder"), browseStart());
    // A cancelled dialog returns an empty string, and the field then keeps its text.
    if (!dir.isEmpty())
        m_edit->setText(QDir::fromNativeSeparators(dir));
}
