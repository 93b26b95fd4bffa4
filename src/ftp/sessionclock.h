#pragma once

#include <QtGlobal>

// Monotonic millisecond tick count, as stored in LastActivityTick. Compare
// two ticks by unsigned difference (now - then), which survives the wrap.
quint32 SessionTickCount();
