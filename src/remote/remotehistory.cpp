// The folder history above the remote list: the folders visited, sorted,
// and the one shown; a pick or a typed path changes the folder.
#include "remote/remotedirectory.h"

#include "session/sessionstate.h"

#include <QComboBox>
#include <QTimer>

void RemoteDirectory::SyncDirectoryHistory(const QString &dir)
{
    // A folder already in the list is only selected, so none is entered twice.
    const int found = History->findText(dir, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (found >= 0) {
        History->setCurrentIndex(found);
        return;
    }
    if (dir.isEmpty())
        return;
    int at = 0;
    while (at < History->count()) {
        const QString item = History->itemText(at);
        // Case decides only between names otherwise equal: "/data" goes after "/Data" and before
        // "/etc".
        int c = QString::compare(item, dir, Qt::CaseInsensitive);
        if (c == 0)
            c = QString::compare(item, dir, Qt::CaseSensitive);
        if (c > 0)
            break;
        ++at;
    }
    History->insertItem(at, dir);
    History->setCurrentIndex(at);
}

void RemoteDirectory::ResetDirectoryHistory(const QString &dir)
{
    History->clear();
    SyncDirectoryHistory(dir);
}

void RemoteDirectory::historyRequested()
{
    // Requests arriving before the timer fires end in one change of folder. The flag is cleared
    // before HistoryChange(), so a request made during it is queued again.
    if (m_historyChangeQueued)
        return;
    m_historyChangeQueued = true;
    QTimer::singleShot(0, this, [this] {
        m_historyChangeQueued = false;
        HistoryChange();
    });
}

void RemoteDirectory::HistoryChange()
{
    const QString text = History->currentText();
    // Picking the folder already shown does not read it again.
    if (text == m_state->currentRemoteDir())
        return;
    if (!checkTypedText(text, true))
        return;
    ChangeRemoteDirectory(text);
}
