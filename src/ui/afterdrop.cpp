#include "ui/afterdrop.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QPointer>

namespace {
int s_pending = 0;
} // namespace

namespace AfterDrop {

void later(QObject *context, std::function<void()> work)
{
    ++s_pending;
    // Queued through the application object, so the count comes down even
    // when context goes first.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [guard = QPointer<QObject>(context), work = std::move(work)] {
            struct Done
            {
                ~Done() { --s_pending; }
            } done;
            if (guard)
                work();
        },
        Qt::QueuedConnection);
}

int pending()
{
    return s_pending;
}

} // namespace AfterDrop
