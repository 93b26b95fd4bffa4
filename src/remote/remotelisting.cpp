#include "remote/remotelisting.h"

#include "ftp/listingparser.h"

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QThreadPool>

#include <utility>

namespace {

// Listings from this size on are read and parsed on a worker thread.
constexpr qint64 AwayListingBytes = 256 * 1024;

} // namespace

RemoteListing LoadRemoteListing(const RemoteListingRequest &request)
{
    RemoteListing out;
    ListingParser::Options options;
    options.binaryExtensions = request.binaryExtensions;
    auto work = [&] {
        QByteArray data;
        if (request.listed) {
            QFile file(request.path);
            if (file.open(QIODevice::ReadOnly))
                data = file.readAll();
        }
        ListingParser::Result result = ListingParser::Parse(data, options);
        out.serverIsWindows = result.serverIsWindows;
        if (!result.listedParent && !request.atRoot)
            result.entries.append(ListingParser::ParentEntry()); // sorting puts it first
        out.prepared = RemoteListModel::Prepare(std::move(result.entries), request.sortColumn,
                                                request.descending);
    };
    if (request.listed && QFileInfo(request.path).size() >= AwayListingBytes)
        RunAway(work);
    else
        work();
    return out;
}

RemoteListModel::Prepared EmptyRemoteListing(bool atRoot, int sortColumn, bool descending)
{
    QList<RemoteEntry> entries;
    if (!atRoot)
        entries.append(ListingParser::ParentEntry());
    return RemoteListModel::Prepare(std::move(entries), sortColumn, descending);
}

void RunAway(const std::function<void()> &work)
{
    QEventLoop loop;
    QThread *thread = QThread::create(work);
    QObject::connect(thread, &QThread::finished, &loop, &QEventLoop::quit);
    thread->start();
    loop.exec();
    thread->wait();
    delete thread;
}

void DiscardAway(RemoteListModel::Prepared rows)
{
    if (rows.entries.size() < AwaySortRows) {
        rows = {};
        return;
    }
    QThreadPool::globalInstance()->start([rows = std::move(rows)]() mutable { rows = {}; });
}
