/*
 * Builds a tabbed dialog from a page mask and writes its values back to the highlighter of the
 * editor it was opened for. The constructor copies the current font, tab width and style colours
 * into the dialog; the pickers and setters change only these copies, and apply, which OK calls
 * before closing, pushes them to the parser. m_shownFore and m_shownBack keep the starting
 * colours, so that apply can tell an edited style from an untouched one. Widgets of a page that
 * was not built stay null, hence the null tests in the methods.
 */
#include "documents/editorpropertiesdialog.h"

#include "documents/tsyntaxmemo.h"
#include "documents/tsyntaxmemoparser.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <Qsci/qscilexer.h>
#include <Qsci/qsciscintillabase.h>

// pages is a mask of Page values, so 3 asks for both tabs. A null editor is accepted: m_parser is
// then null, the dialog shows defaults and apply does nothing.
EditorPropertiesDialog::EditorPropertiesDialog(TSyntaxMemo *editor, int pages, QWidget *parent)
    : QDialog(parent)
    , m_parser(editor ? editor->Parser1() : nullptr)
{
    setObjectName(QStringLiteral("EditorPropertiesDialog"));
    setWindowTitle(tr("Editor Properties"));
    auto *layout = new QVBoxLayout(this);
    Pages = new QTabWidget(this);
    Pages->setObjectName(QStringLiteral("Pages"));
    Pages->setAccessibleName(tr("Property pages"));
    layout->addWidget(Pages);

    // Read even when the Options page is left out, because apply hands m_font to the parser in
    // either case.
    m_font = m_parser ? m_parser->font() : (editor ? editor->font() : font());

    if (pages & OptionsPage) {
        auto *page = new QWidget(Pages);
        auto *form = new QFormLayout(page);
        auto *fontRow = new QHBoxLayout;
        m_fontLabel = new QLabel(page);
        m_fontLabel->setObjectName(QStringLiteral("FontLabel"));
        auto *fontButton = new QPushButton(tr("&Font..."), page);
        fontButton->setObjectName(QStringLiteral("FontButton"));
        fontButton->setAccessibleName(tr("Font"));
        connect(fontButton, &QPushButton::clicked, this, &EditorPropertiesDialog::chooseFont);
        fontRow->addWidget(m_fontLabel, 1);
        fontRow->addWidget(fontButton);
        form->addRow(tr("Font:"), fontRow);
        TabWidthBox = new QSpinBox(page);
        TabWidthBox->setObjectName(QStringLiteral("TabWidthBox"));
        TabWidthBox->setAccessibleName(tr("Tab width"));
        TabWidthBox->setRange(1, 32);
        // The spin box clamps what it is given to the range above, so the value written back by
        // apply lies between 1 and 32.
        TabWidthBox->setValue(m_parser ? m_parser->tabWidth() : 4);
        form->addRow(tr("&Tab width:"), TabWidthBox);
        Pages->addTab(page, tr("Options"));
        showFont();
    }

    // Without a lexer there are no styles to list, so the Highlighting tab is left out even when
    // the mask asks for it.
    QsciLexer *lexer = m_parser ? m_parser->masterLexer() : nullptr;
    const ThemeColours::Set set = editor ? editor->colourSet() : ThemeColours::Set::Light;
    if ((pages & HighlightingPage) && lexer) {
        auto *page = new QWidget(Pages);
        auto *box = new QVBoxLayout(page);
        StyleList = new QListWidget(page);
        StyleList->setObjectName(QStringLiteral("StyleList"));
        StyleList->setAccessibleName(tr("Styles"));
        // Shown as the editor shows them, so the list reads on a dark desktop.
        StyleList->setStyleSheet(
            QStringLiteral("QListWidget { background: %1; }")
                .arg(m_parser->stylePaper(QsciScintillaBase::STYLE_DEFAULT, set).name()));
        for (int style = 0; style <= QsciScintillaBase::STYLE_MAX; ++style) {
            // A lexer gives an empty description for a style number it does not use.
            const QString d = lexer->description(style);
            if (d.isEmpty())
                continue;
            auto *item = new QListWidgetItem(d, StyleList);
            // Rows and style numbers drift apart once a style is skipped: with only styles 0, 1
            // and 5 described, row 2 is style 5. The item therefore carries its own number.
            item->setData(Qt::UserRole, style);
            m_fore[style] = m_parser->styleColour(style, set);
            m_back[style] = m_parser->stylePaper(style, set);
            item->setForeground(m_fore[style]);
            item->setBackground(m_back[style]);
        }
        // Copied after the loop has filled both maps; a style lacking here would look edited to
        // apply.
        m_shownFore = m_fore;
        m_shownBack = m_back;
        box->addWidget(StyleList);
        auto *row = new QHBoxLayout;
        auto *fore = new QPushButton(tr("F&oreground..."), page);
        fore->setObjectName(QStringLiteral("ForegroundButton"));
        fore->setAccessibleName(tr("Foreground colour"));
        auto *back = new QPushButton(tr("&Background..."), page);
        back->setObjectName(QStringLiteral("BackgroundButton"));
        back->setAccessibleName(tr("Background colour"));
        connect(fore, &QPushButton::clicked, this, [this] { chooseColour(true); });
        connect(back, &QPushButton::clicked, this, [this] { chooseColour(false); });
        row->addWidget(fore);
        row->addWidget(back);
        row->addStretch();
        box->addLayout(row);
        Pages->addTab(page, tr("Highlighting"));
    }

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("OKButton"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("CancelButton"));
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        apply();
        accept();
    });
    // Cancel has nothing to undo, since no change reaches the parser before apply.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void EditorPropertiesDialog::showFont()
{
    if (m_fontLabel)
        m_fontLabel->setText(m_font.family() + QStringLiteral(", ") +
                             QString::number(m_font.pointSize()));
}

void EditorPropertiesDialog::chooseFont()
{
    bool ok = false;
    const QFont f =
        QFontDialog::getFont(&ok, m_font, this, tr("Font"), QFontDialog::MonospacedFonts);
    if (ok)
        setChosenFont(f);
}

void EditorPropertiesDialog::setChosenFont(const QFont &font)
{
    m_font = font;
    showFont();
}

void EditorPropertiesDialog::setTabWidthValue(int width)
{
    if (TabWidthBox)
        TabWidthBox->setValue(width);
}

void EditorPropertiesDialog::chooseColour(bool foreground)
{
    // Null both without the Highlighting page and while no row is current.
    QListWidgetItem *item = StyleList ? StyleList->currentItem() : nullptr;
    if (!item)
        return;
    const int style = item->data(Qt::UserRole).toInt();
    const QColor c = QColorDialog::getColor(foreground ? m_fore[style] : m_back[style], this);
    // A cancelled colour dialog returns an invalid colour.
    if (!c.isValid())
        return;
    // setStyleColour takes the pair, so the colour that was not picked is passed back unchanged.
    setStyleColour(style, foreground ? c : m_fore[style], foreground ? m_back[style] : c);
}

void EditorPropertiesDialog::setStyleColour(int style, const QColor &fore, const QColor &back)
{
    // The maps are set even without a list, because apply reads them and not the items. A style
    // absent from the starting maps is compared with an invalid QColor there, so a valid colour
    // given for it counts as changed.
    m_fore[style] = fore;
    m_back[style] = back;
    if (!StyleList)
        return;
    for (int i = 0; i < StyleList->count(); ++i) {
        QListWidgetItem *item = StyleList->item(i);
        if (item->data(Qt::UserRole).toInt() == style) {
            item->setForeground(fore);
            item->setBackground(back);
        }
    }
}

void EditorPropertiesDialog::apply()
{
    if (!m_parser)
        return;
    m_parser->setFont(m_font);
    if (TabWidthBox)
        m_parser->setTabWidth(TabWidthBox->value());
    if (QsciLexer *lexer = m_parser->masterLexer()) {
        // Walking m_fore reaches the backgrounds too, because both maps are filled under the same
        // keys. With only the foreground of style 5 edited, setColor runs once and setPaper not at
        // all.
        for (auto it = m_fore.cbegin(); it != m_fore.cend(); ++it) {
            if (it.value() != m_shownFore.value(it.key()))
                lexer->setColor(it.value(), it.key());
            if (m_back.value(it.key()) != m_shownBack.value(it.key()))
                lexer->setPaper(m_back.value(it.key()), it.key());
        }
    }
    // Comes last, so that whoever is told finds the font, tab width and colours already in place.
    m_parser->notifyChanged();
}
