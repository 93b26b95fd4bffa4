#pragma once

#include <QStringList>

// The compiled-in resources live in static libraries, whose registration
// code no linker keeps on its own: this registers them. Call it once the
// application object exists, before any ":/" name is used.
void InitProgramResources();

// Every ":/" name the program loads.
QStringList ProgramResourceNames();
