/*
 * Registers the resource collections that are linked in statically, and lists names under which
 * they are reached.
 */
#include "app/programresources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE must be used outside any namespace.
static void initResourcesOnce()
{
    Q_INIT_RESOURCE(app);
    Q_INIT_RESOURCE(documents);
    Q_INIT_RESOURCE(harbelune_widgets_translations);
}

void InitProgramResources()
{
    // A local static is initialised once, even with several threads, so repeated calls cost
    // nothing.
    static const bool done = (initResourcesOnce(), true);
    Q_UNUSED(done);
}

QStringList ProgramResourceNames()
{
    return {QStringLiteral(":/harbelune/harbelune.svg"), QStringLiteral(":/cursors/CURSOR_1"),
            QStringLiteral(":/cursors/CURSOR_2"), QStringLiteral(":/i18n"),
            QStringLiteral(":/i18n/harbelune_de.qm")};
}
