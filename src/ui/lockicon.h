#pragma once

#include <QPixmap>

// The padlock shown while a session is encrypted, drawn so that it needs no
// icon theme; open (shackle lifted, red body) for a session in the clear.
QPixmap LockPixmap(int size, bool open = false);
