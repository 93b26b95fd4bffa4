#pragma once

#include "base/themecolours.h"
#include "ftp/dialogueline.h"

// The log's colours in the light and the dark set, as 0xRRGGBB. The light set
// is the log's own: navy, green, red, black and grey on white.
namespace LogColours {

quint32 background(ThemeColours::Set set);
quint32 colour(LogColour colour, ThemeColours::Set set);

} // namespace LogColours
