/*
 * Plays the source side of an XDND drag on a connection and thread of its own. start() opens the
 * display, creates the window and then hands the connection to run(), which turns pointer events
 * into the enter, position, leave and drop messages and answers the target's status, finished and
 * selection requests. The atomic flags are how the test's thread follows the progress. They are
 * set after the server has handled the matching request, so the order of those lines matters. One
 * object makes at most one drop, because m_dropSent is never cleared.
 */
#include "foreigndragsource.h"

#include <chrono>
#include <cstdlib>

// The X headers last: their macros (None, Status, Bool...) clash with Qt's.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

constexpr long XdndVersion = 5;

} // namespace

// The Xlib state, which the header only declares, so that the X headers and their macros stay out
// of it. It is used by start() first, then by the thread, and by the destructor after the join,
// hence by one thread at a time.
struct ForeignDragSource::X
{
    Display *display = nullptr;
    Window window = 0;
    Atom aware = 0, enter = 0, position = 0, status = 0, leave = 0, drop = 0, finished = 0,
         selection = 0, actionCopy = 0, uriList = 0, targets = 0;

    Window root() const { return DefaultRootWindow(display); }

    bool isAware(Window w) const
    {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char *data = nullptr;
        // A missing property is no error to XGetWindowProperty: it returns Success with a type of
        // 0, so the type and the count have to be checked as well.
        const bool found = XGetWindowProperty(display, w, aware, 0, 1, False, AnyPropertyType,
                                              &type, &format, &count, &after, &data) == Success &&
                           type != 0 && count > 0;
        if (data)
            XFree(data);
        return found;
    }

    // The XDND-aware window under a point of the screen: the top-level
    // client window below the window manager's frame.
    Window targetAt(int x, int y) const
    {
        Window from = root();
        Window w = root();
        // Goes one window level deeper per round, since XTranslateCoordinates also reports the
        // child that contains the point. It gives up after 16 levels. A result of 0 means no
        // target: no child there, no aware window on the way down, or this source's own window.
        for (int depth = 0; depth < 16; ++depth) {
            int cx = 0, cy = 0;
            Window child = 0;
            if (!XTranslateCoordinates(display, root(), from, x, y, &cx, &cy, &child) || !child)
                return 0;
            w = child;
            if (w == window)
                return 0;
            if (isAware(w))
                return w;
            from = w;
        }
        return 0;
    }

    // Sends one XDND client message. The first data word is the source window in each of them, and
    // l1 to l4 depend on the message type.
    void send(Window to, Atom type, long l1, long l2, long l3, long l4)
    {
        XEvent event = {};
        event.xclient.type = ClientMessage;
        event.xclient.display = display;
        event.xclient.window = to;
        event.xclient.message_type = type;
        event.xclient.format = 32;
        event.xclient.data.l[0] = long(window);
        event.xclient.data.l[1] = l1;
        event.xclient.data.l[2] = l2;
        event.xclient.data.l[3] = l3;
        event.xclient.data.l[4] = l4;
        // With no event mask the event goes to the client that created the window, whatever events
        // it has selected.
        XSendEvent(display, to, False, NoEventMask, &event);
        XFlush(display);
    }
};

ForeignDragSource::ForeignDragSource(const QRect &geometry, const QByteArray &uriList)
    : m_geometry(geometry)
    , m_uriList(uriList)
    , m_x(std::make_unique<X>())
{
}

// The order matters: the thread must have ended before its connection is closed. If start() failed
// or was not called there is no thread to join. The destructor has to be defined here, where X is
// a complete type for m_x.
ForeignDragSource::~ForeignDragSource()
{
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    if (m_x->display)
        XCloseDisplay(m_x->display);
}

bool ForeignDragSource::start()
{
    X &x = *m_x;
    // A null name means the display of the DISPLAY environment variable. On failure no window and
    // no thread exist, and destroying the object is still fine.
    x.display = XOpenDisplay(nullptr);
    if (!x.display)
        return false;
    auto atom = [&](const char *name) { return XInternAtom(x.display, name, False); };
    x.aware = atom("XdndAware");
    x.enter = atom("XdndEnter");
    x.position = atom("XdndPosition");
    x.status = atom("XdndStatus");
    x.leave = atom("XdndLeave");
    x.drop = atom("XdndDrop");
    x.finished = atom("XdndFinished");
    x.selection = atom("XdndSelection");
    x.actionCopy = atom("XdndActionCopy");
    x.uriList = atom("text/uri-list");
    x.targets = atom("TARGETS");

    XSetWindowAttributes attributes = {};
    attributes.override_redirect = True; // just where it is asked to be
    attributes.background_pixel = 0xd0e0f0;
    // Just the pointer events need selecting. ClientMessage and SelectionRequest arrive without a
    // mask.
    attributes.event_mask = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;
    x.window = XCreateWindow(x.display, x.root(), m_geometry.x(), m_geometry.y(),
                             unsigned(m_geometry.width()), unsigned(m_geometry.height()), 0,
                             CopyFromParent, InputOutput, CopyFromParent,
                             CWOverrideRedirect | CWBackPixel | CWEventMask, &attributes);
    XMapRaised(x.display, x.window);
    XSync(x.display, False);
    // Last, because from here on the connection belongs to the thread.
    m_thread = std::thread([this] { run(); });
    return true;
}

void ForeignDragSource::run()
{
    X &x = *m_x;
    bool pressed = false;
    int pressX = 0, pressY = 0;
    Window target = 0;
    // The flag falls after XSync, so a caller who sees dragging() turn false finds the grab
    // already given up on the server.
    auto endDrag = [&] {
        XUngrabPointer(x.display, CurrentTime);
        XSync(x.display, False);
        m_dragging = false;
    };
    while (!m_stop) {
        // Polls rather than blocking in XNextEvent, which would not notice m_stop while no event
        // comes.
        if (!XPending(x.display)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            continue;
        }
        XEvent event;
        XNextEvent(x.display, &event);
        switch (event.type) {
        case ButtonPress:
            if (event.xbutton.button == Button1 && !m_dropSent) {
                pressed = true;
                pressX = event.xbutton.x_root;
                pressY = event.xbutton.y_root;
            }
            break;
        case MotionNotify: {
            const int px = event.xmotion.x_root, py = event.xmotion.y_root;
            // A drag starts once the horizontal and vertical distance add up to more than 4
            // pixels: 3 + 1 is still a click, 3 + 2 starts it.
            if (pressed && !m_dragging && (std::abs(px - pressX) + std::abs(py - pressY)) > 4) {
                // The selection is owned before the first XdndEnter goes out, since a target may
                // ask for the data from then on.
                XSetSelectionOwner(x.display, x.selection, x.window, CurrentTime);
                XGrabPointer(x.display, x.window, False,
                             PointerMotionMask | ButtonMotionMask | ButtonReleaseMask,
                             GrabModeAsync, GrabModeAsync, 0, 0, CurrentTime);
                XSync(x.display, False);
                m_dragging = true;
            }
            if (!m_dragging)
                break;
            const Window under = x.targetAt(px, py);
            // The old target gets its leave before the new one gets its enter, and the acceptance
            // is reset because the new target has not answered yet.
            if (under != target) {
                if (target)
                    x.send(target, x.leave, 0, 0, 0, 0);
                target = under;
                m_accepted = false;
                // The version sits in the top byte: 5 << 24 = 0x05000000. Bit 0 stays clear, which
                // says that the types are listed in the message itself, here just the URI list.
                if (target)
                    x.send(target, x.enter, XdndVersion << 24, long(x.uriList), 0, 0);
            }
            // The root coordinates share one word, x in the upper 16 bits: (300, 200) gives 300 *
            // 65536 + 200 = 19661000.
            if (target)
                x.send(target, x.position, 0, (long(px) << 16) | long(py), CurrentTime,
                       long(x.actionCopy));
            break;
        }
        case ButtonRelease:
            if (event.xbutton.button != Button1)
                break;
            pressed = false;
            if (!m_dragging)
                break;
            // Without an accepting status the target gets a leave instead of a drop, and the grab
            // ends at once.
            if (target && m_accepted) {
                x.send(target, x.drop, 0, CurrentTime, 0, 0);
                m_dropSent = true; // the grab stays until the target has finished
            } else {
                if (target)
                    x.send(target, x.leave, 0, 0, 0, 0);
                endDrag();
            }
            break;
        case ClientMessage:
            if (event.xclient.message_type == x.status) {
                // Bit 0 of this word is the target's yes or no to a drop at the current position.
                m_accepted = (event.xclient.data.l[1] & 1) != 0;
            } else if (event.xclient.message_type == x.finished && m_dropSent) {
                // The grab goes first, so that finished() implies a released pointer.
                endDrag();
                m_finished = true;
            }
            break;
        case SelectionRequest: {
            const XSelectionRequestEvent &request = event.xselectionrequest;
            XEvent reply = {};
            reply.xselection.type = SelectionNotify;
            reply.xselection.display = x.display;
            reply.xselection.requestor = request.requestor;
            reply.xselection.selection = request.selection;
            reply.xselection.target = request.target;
            reply.xselection.time = request.time;
            // A requestor that follows the older convention names no property, and then the target
            // atom serves as the property name.
            reply.xselection.property = request.property ? request.property : request.target;
            if (request.selection == x.selection && request.target == x.uriList) {
                // Counts deliveries of the URI list, not questions about the offered types.
                ++m_requests;
                XChangeProperty(x.display, request.requestor, reply.xselection.property, x.uriList,
                                8, PropModeReplace,
                                reinterpret_cast<const unsigned char *>(m_uriList.constData()),
                                int(m_uriList.size()));
            } else if (request.selection == x.selection && request.target == x.targets) {
                // Format 32 data is passed to Xlib as an array of longs, which Atom matches, and
                // the length of 2 counts elements, not bytes.
                const Atom offered[] = {x.targets, x.uriList};
                XChangeProperty(x.display, request.requestor, reply.xselection.property, XA_ATOM,
                                32, PropModeReplace,
                                reinterpret_cast<const unsigned char *>(offered), 2);
            } else {
                reply.xselection.property = 0; // refused
            }
            // The answer goes out even for a refusal, as the requestor waits for it. It follows
            // the property, which the requestor reads on its arrival.
            XSendEvent(x.display, request.requestor, False, NoEventMask, &reply);
            XFlush(x.display);
            break;
        }
        default:
            break;
        }
    }
    // Reached when the object is destroyed in the middle of a drag, so that the pointer is not
    // left grabbed.
    if (m_dragging)
        endDrag();
}
