#pragma once

#include <functional>

class QObject;

// The work a drop starts (a question, transfers) runs after the drop
// handler has returned. Until then the drag is not over: the program it came
// from (a file manager) still holds the pointer and paints the drag's image,
// waiting to hear that the drop is done, so a question asked inside the
// handler could not be answered with the mouse.
namespace AfterDrop {

// Runs work from the event loop, unless context is gone by then.
void later(QObject *context, std::function<void()> work);

// Work handed over and not yet finished (tests wait until it is 0).
int pending();

} // namespace AfterDrop
