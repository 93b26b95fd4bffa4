// Search and the properties dialog of TSyntaxMemo.
#include "documents/tsyntaxmemo.h"

#include "documents/editorpropertiesdialog.h"
#include "ui/messagebox.h"

#include <QRegularExpression>

namespace {

// Letters and digits are judged by their Unicode class, so an accented letter belongs to a word
// too.
bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// The start and end of the text count as word boundaries. "cat" at 2 in "a cat." passes; "cat" at
// 0 in "cat_1" fails on the underscore at 3.
bool isWholeWord(const QString &all, qsizetype at, qsizetype len)
{
    if (at > 0 && isWordChar(all.at(at - 1)))
        return false;
    const qsizetype end = at + len;
    return end >= all.size() || !isWordChar(all.at(end));
}

} // namespace

// Stores the hit in m_matchStart and m_matchEnd and leaves the selection alone. On failure those
// two and *offset keep their old values, so callers must look at the result first.
bool TSyntaxMemo::search(const QString &needle, quint16 options, int from, int *offset)
{
    if (needle.isEmpty())
        return false;
    const QString all = DocumentText();
    const bool back = options & soBackwards;
    const bool whole = options & soWholeWords;
    const Qt::CaseSensitivity cs =
        (options & soMatchCase) ? Qt::CaseSensitive : Qt::CaseInsensitive;

    if (options & soRegEx) {
        QRegularExpression re(needle, cs == Qt::CaseSensitive
                                          ? QRegularExpression::NoPatternOption
                                          : QRegularExpression::CaseInsensitiveOption);
        if (!re.isValid())
            return false;
        // Empty matches are refused: a pattern such as "x*" matches everywhere and would give a
        // hit with nothing to select.
        auto accept = [&](const QRegularExpressionMatch &m) {
            return m.hasMatch() && m.capturedLength() > 0 &&
                   (!whole || isWholeWord(all, m.capturedStart(), m.capturedLength()));
        };
        QRegularExpressionMatch found;
        if (!back) {
            for (qsizetype at = from; at <= all.size();) {
                const QRegularExpressionMatch m = re.match(all, at);
                if (!m.hasMatch())
                    break;
                if (accept(m)) {
                    found = m;
                    break;
                }
                // Goes on one character after the refused match's start, not at its end, so a hit
                // overlapping it is still tried. Whole-word "a+" in "xaa a" refuses the matches at
                // 1 and 2, then takes the one at 4.
                at = m.capturedStart() + 1;
            }
        } else {
            // Matches come in ascending order, so the last accepted one starting at or before from
            // wins. With starts 0, 3 and 6 and from 4, the result is 3.
            auto it = re.globalMatch(all);
            while (it.hasNext()) {
                const QRegularExpressionMatch m = it.next();
                if (m.capturedStart() > from)
                    break;
                if (accept(m))
                    found = m;
            }
        }
        if (!found.hasMatch())
            return false;
        m_matchStart = int(found.capturedStart());
        m_matchEnd = int(found.capturedEnd());
        *offset = m_matchStart;
        return true;
    }

    qsizetype at = back ? all.lastIndexOf(needle, from, cs) : all.indexOf(needle, from, cs);
    while (at >= 0 && whole && !isWholeWord(all, at, needle.size())) {
        // A refused hit at 0 must end the loop here, because lastIndexOf() reads a start of -1 as
        // the end of the text and would begin again.
        if (back)
            at = at == 0 ? -1 : all.lastIndexOf(needle, at - 1, cs);
        else
            at = all.indexOf(needle, at + 1, cs);
    }
    if (at < 0)
        return false;
    m_matchStart = int(at);
    m_matchEnd = int(at + needle.size());
    *offset = int(at);
    return true;
}

// Keeps needle and options for FindNext(), even when nothing is found. Going forwards it starts
// behind the selection, going backwards at the selection's start.
bool TSyntaxMemo::FindText(const QString &needle, quint16 options, int *offset)
{
    m_lastFind = needle;
    m_lastOptions = options;
    const int start = SelStart();
    const int from = (options & soBackwards) ? start : start + SelLength();
    int at = -1;
    const bool found = search(needle, options, from, &at);
    if (offset)
        *offset = found ? at : -1;
    return found;
}

bool TSyntaxMemo::FindNext(int *offset)
{
    // The repeat goes forwards whatever direction FindText() was given; the other options stay.
    const quint16 options = m_lastOptions & quint16(~soBackwards);
    const int from = SelStart() + SelLength();
    int at = -1;
    if (!search(m_lastFind, options, from, &at)) {
        if (offset)
            *offset = -1;
        MessageBox::information(this, tr("Search string \"%1\" not found.").arg(m_lastFind));
        return false;
    }
    SetSelection(m_matchStart, m_matchEnd);
    if (offset)
        *offset = at;
    return true;
}

int TSyntaxMemo::ShowPropertiesDialog()
{
    EditorPropertiesDialog dialog(this, VisiblePropEdPages, window());
    return dialog.exec();
}
