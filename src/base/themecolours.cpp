#include "base/themecolours.h"

#include <algorithm>
#include <cmath>

namespace ThemeColours {

namespace {

double channel(quint32 value)
{
    const double c = value / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

struct Hsl
{
    double h, s, l;
};

Hsl toHsl(quint32 rgb)
{
    const double r = ((rgb >> 16) & 0xFF) / 255.0;
    const double g = ((rgb >> 8) & 0xFF) / 255.0;
    const double b = (rgb & 0xFF) / 255.0;
    const double hi = std::max({r, g, b});
    const double lo = std::min({r, g, b});
    Hsl out{0, 0, (hi + lo) / 2};
    const double d = hi - lo;
    if (d <= 0)
        return out;
    out.s = out.l > 0.5 ? d / (2 - hi - lo) : d / (hi + lo);
    if (hi == r)
        out.h = (g - b) / d + (g < b ? 6 : 0);
    else if (hi == g)
        out.h = (b - r) / d + 2;
    else
        out.h = (r - g) / d + 4;
    out.h /= 6;
    return out;
}

double hueToRgb(double p, double q, double t)
{
    if (t < 0)
        t += 1;
    if (t > 1)
        t -= 1;
    if (t < 1.0 / 6)
        return p + (q - p) * 6 * t;
    if (t < 0.5)
        return q;
    if (t < 2.0 / 3)
        return p + (q - p) * (2.0 / 3 - t) * 6;
    return p;
}

quint32 fromHsl(const Hsl &c)
{
    double r = c.l, g = c.l, b = c.l;
    if (c.s > 0) {
        const double q = c.l < 0.5 ? c.l * (1 + c.s) : c.l + c.s - c.l * c.s;
        const double p = 2 * c.l - q;
        r = hueToRgb(p, q, c.h + 1.0 / 3);
        g = hueToRgb(p, q, c.h);
        b = hueToRgb(p, q, c.h - 1.0 / 3);
    }
    auto byte = [](double v) { return quint32(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    return (byte(r) << 16) | (byte(g) << 8) | byte(b);
}

} // namespace

double relativeLuminance(quint32 rgb)
{
    return 0.2126 * channel((rgb >> 16) & 0xFF) + 0.7152 * channel((rgb >> 8) & 0xFF) +
           0.0722 * channel(rgb & 0xFF);
}

double contrastRatio(quint32 a, quint32 b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Set setForWindow(quint32 windowRgb)
{
    // Mid grey (luminance 0.18, the perceptual middle) divides the two.
    return relativeLuminance(windowRgb) < 0.18 ? Set::Dark : Set::Light;
}

quint32 withContrast(quint32 colour, quint32 background, double ratio)
{
    if (contrastRatio(colour, background) >= ratio)
        return colour;
    const bool lighten = relativeLuminance(background) < 0.18;
    Hsl c = toHsl(colour);
    // Small steps of lightness, hue and saturation kept, until it reads.
    for (int i = 0; i < 100; ++i) {
        c.l = std::clamp(c.l + (lighten ? 0.01 : -0.01), 0.0, 1.0);
        const quint32 out = fromHsl(c);
        if (contrastRatio(out, background) >= ratio)
            return out;
    }
    return lighten ? 0xFFFFFF : 0x000000;
}

quint32 darkCounterpart(quint32 lightColour, quint32 background, double ratio)
{
    Hsl c = toHsl(lightColour);
    c.l = 1 - c.l;
    return withContrast(fromHsl(c), background, ratio);
}

quint32 darkPaperFor(quint32 lightPaper)
{
    const quint32 paper = editorColours(Set::Dark).paper;
    if (lightPaper == editorColours(Set::Light).paper)
        return paper;
    // The tint's distance from white, kept as a distance from the dark paper.
    Hsl c = toHsl(lightPaper);
    const Hsl base = toHsl(paper);
    c.l = std::clamp(base.l + (1 - c.l) * 0.6, base.l, 0.3);
    c.s = std::min(c.s, 0.3);
    return fromHsl(c);
}

EditorColours editorColours(Set set)
{
    if (set == Set::Dark)
        return {
            0x1E1F22, // paper
            0xD8DADF, // text
            0x2B2E35, // current line: the paper a little lighter and bluer
            0x26282C, // margins
            0x9A9EA6, // line numbers
            0x222427, // fold margin
            0x2F5A8C, // selection
            0xFFFFFF, //
        };
    return {
        0xFFFFFF, // paper: white, as it has always been
        0x000000, // text
        0xF2F5FA, // current line: the paper with a breath of blue
        0xF0F0F0, // margins
        0x5F6368, // line numbers
        0xF7F7F7, // fold margin
        0xB5D5FF, // selection
        0x000000, //
    };
}

} // namespace ThemeColours
