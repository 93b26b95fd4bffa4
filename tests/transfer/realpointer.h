#pragma once

#include <QList>
#include <QPoint>

#include <memory>

// The real pointer of the X display the test runs on, moved and clicked
// through XTest as a user would, and a question to the server whether some
// client holds the pointer grabbed (as a drag in progress does). Each object
// has a connection of its own, so one may run a gesture on another thread
// while the test's thread asks about the grab.
class RealPointer
{
public:
    RealPointer();
    ~RealPointer();
    RealPointer(const RealPointer &) = delete;
    RealPointer &operator=(const RealPointer &) = delete;

    bool isOpen() const;
    // Whether a window manager has announced itself on the root window.
    bool windowManagerRunning() const;

    void moveTo(const QPoint &global);
    void press();
    void release();
    void click(const QPoint &global);
    // Press at from, move to to in steps a user's hand would make, rest
    // there, release: the gesture of a drag and drop.
    void drag(const QPoint &from, const QPoint &to);

    // True when another client has the pointer grabbed: a grab by this
    // connection fails as "already grabbed".
    bool grabbedElsewhere() const;

private:
    struct Display;
    std::unique_ptr<Display> m_display;
};
