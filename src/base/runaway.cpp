/*
 * Waits for work on another thread while the caller's events go on being handled.
 */
#include "base/runaway.h"

#include <QEventLoop>
#include <QObject>
#include <QThread>

void RunAway(const std::function<void()> &work)
{
    QEventLoop loop;
    QThread *thread = QThread::create(work);
    // Connected before start(), so that even very short work cannot finish unnoticed and leave
    // exec() waiting.
    QObject::connect(thread, &QThread::finished, &loop, &QEventLoop::quit);
    thread->start();
    loop.exec();
    thread->wait();
    delete thread;
}
