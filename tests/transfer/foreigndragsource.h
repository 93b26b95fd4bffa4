#pragma once

#include <QByteArray>
#include <QRect>

#include <atomic>
#include <memory>
#include <thread>

// A window of another X client that offers files by XDND the way a desktop
// file manager does: pressed and dragged with the pointer, it holds the
// pointer grabbed and moves the drag over the windows below the pointer,
// and after the drop it keeps the grab until the target sends XdndFinished.
// Its events are handled on a thread of its own, with a connection of its
// own, while the program under test runs on the main thread.
class ForeignDragSource
{
public:
    // uriList: the offered text/uri-list, e.g. "file:///tmp/a.txt\r\n".
    ForeignDragSource(const QRect &geometry, const QByteArray &uriList);
    ~ForeignDragSource();
    ForeignDragSource(const ForeignDragSource &) = delete;
    ForeignDragSource &operator=(const ForeignDragSource &) = delete;

    // Opens the display, shows the window and starts answering events.
    bool start();
    QPoint centre() const { return m_geometry.center(); }

    bool dragging() const { return m_dragging; }    // the grab is held
    bool dropSent() const { return m_dropSent; }    // XdndDrop went out
    bool finished() const { return m_finished; }    // XdndFinished came, grab released
    bool accepted() const { return m_accepted; }    // the target's last XdndStatus
    int dataRequests() const { return m_requests; } // conversions of the offer

private:
    struct X;
    void run();

    QRect m_geometry;
    QByteArray m_uriList;
    std::unique_ptr<X> m_x;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_dragging{false};
    std::atomic<bool> m_dropSent{false};
    std::atomic<bool> m_finished{false};
    std::atomic<bool> m_accepted{false};
    std::atomic<int> m_requests{0};
};
