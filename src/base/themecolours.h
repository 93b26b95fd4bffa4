#pragma once

#include <QtGlobal>

// The two colour sets of the log and the editor, and the contrast arithmetic
// that keeps them readable. Colours are 0xRRGGBB values, so the core needs no
// Qt Gui.
namespace ThemeColours {

enum class Set : quint8 { Light, Dark };

// WCAG relative luminance (0 black .. 1 white) and the contrast ratio of two
// colours (1 .. 21).
double relativeLuminance(quint32 rgb);
double contrastRatio(quint32 a, quint32 b);

// The window background decides: a dark window gets the dark set.
Set setForWindow(quint32 windowRgb);

// The least change of lightness that gives colour the contrast against
// background (toward white on a dark background, toward black on a light one).
quint32 withContrast(quint32 colour, quint32 background, double ratio);

// A light-set colour carried over to the dark set: its lightness turned over,
// hue kept, then made readable on background.
quint32 darkCounterpart(quint32 lightColour, quint32 background, double ratio);

// A light style background carried over to the dark set: white becomes the
// dark paper, a light tint a dark tint of the same hue.
quint32 darkPaperFor(quint32 lightPaper);

// The least contrast every text colour keeps against its background.
constexpr double MinimumContrast = 4.5;

// The editor's own colours beside the lexers' styles.
struct EditorColours
{
    quint32 paper;
    quint32 text;
    quint32 currentLine; // a tint of the paper; text stays readable on it
    quint32 marginPaper;
    quint32 marginText;
    quint32 foldMargin;
    quint32 selectionPaper;
    quint32 selectionText;
};
EditorColours editorColours(Set set);

} // namespace ThemeColours
