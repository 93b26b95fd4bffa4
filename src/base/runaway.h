#pragma once

#include <functional>

// Runs work on a thread of its own and waits for it in a nested event loop,
// so that the window keeps painting and answering meanwhile (as it does
// while a session's requests wait). work must touch no widget.
void RunAway(const std::function<void()> &work);
