/*
 * Turns a log colour class and a theme set into a number without alpha; TServerLog adds the opaque
 * byte.
 */
#include "ftp/logcolours.h"

namespace LogColours {

quint32 background(ThemeColours::Set set)
{
    return ThemeColours::editorColours(set).paper;
}

quint32 colour(LogColour colour, ThemeColours::Set set)
{
    const bool dark = set == ThemeColours::Set::Dark;
    switch (colour) {
    case LogColour::Navy:
        return dark ? 0x8AB4F8 : 0x000080;
    case LogColour::Green:
        return dark ? 0x7CCB7C : 0x008000;
    case LogColour::Red:
        return dark ? 0xFF8A80 : 0xFF0000;
    case LogColour::Grey:
        return dark ? 0x9A9EA6 : 0x808080;
    case LogColour::Black:
    case LogColour::KeepPrevious:
        break;
    }
    // KeepPrevious has no colour of its own and shares Black's: 0xD8DADF on dark.
    return dark ? 0xD8DADF : 0x000000;
}

} // namespace LogColours
