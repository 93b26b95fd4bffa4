#pragma once

#include "documents/unsentstore.h"

#include <QDialog>
#include <QList>
#include <QStringList>

class QListWidget;

// At start: the documents an earlier run could not deliver to their server.
// The user opens them, retries their upload, or discards them; closing the
// dialog leaves them for the next start.
class TUnsentDialog : public QDialog
{
    Q_OBJECT
public:
    enum class Action { Later, Open, Retry, Discard };

    TUnsentDialog(const QList<UnsentRecord> &records, QWidget *parent = nullptr);

    // The chosen action and the ids of the selected documents.
    Action run(QStringList *ids);

    // Test seam: the next run() returns action for every listed document.
    static void setNextAnswer(Action action);
    static int pendingAnswers();

    static QString describe(const UnsentRecord &record);

private:
    QListWidget *m_list = nullptr;
    QList<UnsentRecord> m_records;
    Action m_action = Action::Later;
};
