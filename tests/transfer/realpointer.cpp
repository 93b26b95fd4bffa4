/*
 * Moves and clicks the display's pointer through the XTest extension and asks the server about
 * grabs and the window manager. The gestures are built from moveTo(), press() and release() with
 * sleeps between them, so they block the calling thread. Except for isOpen() the methods use the
 * connection without checking it, so a caller has to see isOpen() return true first.
 */
#include "realpointer.h"

#include <chrono>
#include <thread>

// The X headers last: their macros (None, Status, Bool...) clash with Qt's.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

// Inside RealPointer this name hides Xlib's Display, which is why the Xlib type is written
// ::Display here.
struct RealPointer::Display
{
    ::Display *x = nullptr;
};

namespace {

void pause(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

} // namespace

RealPointer::RealPointer()
    : m_display(std::make_unique<Display>())
{
    m_display->x = XOpenDisplay(nullptr);
}

RealPointer::~RealPointer()
{
    if (m_display->x)
        XCloseDisplay(m_display->x);
}

bool RealPointer::isOpen() const
{
    int event = 0, error = 0, major = 0, minor = 0;
    return m_display->x && XTestQueryExtension(m_display->x, &event, &error, &major, &minor);
}

bool RealPointer::windowManagerRunning() const
{
    ::Display *x = m_display->x;
    // With True the atom is looked up but not created. A result of 0 means no client has used the
    // name so far, hence no such window manager.
    const Atom check = XInternAtom(x, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == 0)
        return false;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    const int status = XGetWindowProperty(x, DefaultRootWindow(x), check, 0, 1, False, XA_WINDOW,
                                          &type, &format, &count, &after, &data);
    const bool found = status == Success && type == XA_WINDOW && count == 1;
    if (data)
        XFree(data);
    return found;
}

void RealPointer::moveTo(const QPoint &global)
{
    // Screen -1 stands for the screen the pointer is on. The flush sends the request now instead
    // of leaving it in Xlib's buffer.
    XTestFakeMotionEvent(m_display->x, -1, global.x(), global.y(), CurrentTime);
    XFlush(m_display->x);
}

void RealPointer::press()
{
    XTestFakeButtonEvent(m_display->x, Button1, True, CurrentTime);
    XFlush(m_display->x);
}

void RealPointer::release()
{
    XTestFakeButtonEvent(m_display->x, Button1, False, CurrentTime);
    XFlush(m_display->x);
}

void RealPointer::click(const QPoint &global)
{
    moveTo(global);
    pause(50);
    press();
    pause(50);
    release();
}

// Takes at least 150 + 150 + 25 * 40 + 100 + 400 = 1800 ms, so a test that has to react meanwhile
// runs it on another thread.
void RealPointer::drag(const QPoint &from, const QPoint &to)
{
    moveTo(from);
    pause(150);
    press();
    pause(150);
    constexpr int steps = 25;
    for (int i = 1; i <= steps; ++i) {
        // Multiplies before dividing: from (0, 0) to (100, 50) the first step is (4, 2), and the
        // 25th lands exactly on the end point.
        moveTo(from + (to - from) * i / steps);
        pause(40);
    }
    // A little wiggle over the target, then rest: the target has had its
    // moves and said whether it takes the drop.
    moveTo(to + QPoint(2, 0));
    pause(100);
    moveTo(to);
    pause(400);
    release();
}

bool RealPointer::grabbedElsewhere() const
{
    ::Display *x = m_display->x;
    const int result = XGrabPointer(x, DefaultRootWindow(x), False, ButtonPressMask, GrabModeAsync,
                                    GrabModeAsync, 0, 0, CurrentTime);
    // A grab that succeeded was only a probe. It is undone, and the XSync below makes sure of that
    // before the method returns.
    if (result == GrabSuccess)
        XUngrabPointer(x, CurrentTime);
    XSync(x, False);
    return result == AlreadyGrabbed;
}
