/*
 * Builds the remote pane and the transfer queue around a SessionHarness and connects them through
 * hooks, so a test can drive real transfers and inspect the outcome. The hooks send log, busy and
 * status calls to the session, let the queue read the pane's entries and selection, and let the
 * pane hand dropped files to the queue. connect() has to succeed before a test uses the listing.
 * What would be shown to the user at the end of a run is collected in notices.
 */
#pragma once

#include "../ftp/sessionharness.h"

#include "remote/remotedirectory.h"
#include "remote/remotelistmodel.h"
#include "remote/remotelistview.h"
#include "transfer/transferqueue.h"
#include "transfer/transferqueueview.h"

#include <QDeadlineTimer>
#include <QtTest>

#include <functional>
#include <memory>

// A session with the real remote pane, the transfer queue and the log,
// wired the way the main window wires them.
struct TransferBench
{
    // The hooks capture this, so a bench must stay at the address where it was built.
    explicit TransferBench(quint16 port)
        : h(port)
    {
        RemoteDirectoryHooks remoteHooks;
        remoteHooks.logStatus = [this](const QString &t) { h.session->LogStatus(t); };
        remoteHooks.logError = [this](const QString &t) { h.session->LogError(t); };
        remoteHooks.setBusy = [this](bool busy) { h.session->SetBusy(busy); };
        remoteHooks.saveStatusText = [this] { h.session->SaveStatusText(); };
        remoteHooks.restoreStatusText = [this] { h.session->RestoreStatusText(); };
        remoteHooks.setStatusText = [this](const QString &t) { h.status->setPanelText(2, t); };
        // The queue does not exist yet at this point. The hook looks it up when it is called,
        // which is after the constructor has finished.
        remoteHooks.uploadDropped = [this](const QStringList &paths, const QByteArray &folder) {
            queue->UploadDropped(paths, folder);
        };
        remote = std::make_unique<RemoteDirectory>(&h.remoteFiles, &h.state, &h.settings, &h.window,
                                                   remoteHooks);
        h.window.layout()->addWidget(remote->ListView);
        view = new TTransferQueueView(&h.window);

        TransferQueueHooks hooks;
        hooks.logStatus = [this](const QString &t) { h.session->LogStatus(t); };
        hooks.logError = [this](const QString &t) { h.session->LogError(t); };
        hooks.setBusy = [this](bool busy) { h.session->SetBusy(busy); };
        hooks.saveStatusText = [this] { h.session->SaveStatusText(); };
        hooks.restoreStatusText = [this] { h.session->RestoreStatusText(); };
        hooks.setStatusText = [this](const QString &t) { h.status->setPanelText(2, t); };
        hooks.isBinaryTransfer = [this](const QString &n) {
            return h.session->IsBinaryTransfer(n);
        };
        hooks.readListing = [this] { remote->ReadRemoteDirectory(); };
        hooks.remoteEntries = [this] { return remote->model()->entries(); };
        hooks.selectedRemoteEntries = [this] { return remote->selectedEntries(); };
        // Read at each call, so a test may set siteLocalDir at any time after construction.
        hooks.siteLocalDir = [this] { return siteLocalDir; };
        hooks.reportFailures = [this](const QString &t) { notices << t; };
        // The queue's summary has panel 6 to itself, while panel 2 carries the passing status
        // texts. Tests read both by these numbers.
        hooks.setQueueText = [this](const QString &t) { h.status->setPanelText(6, t); };
        // A test need not set localFilesChanged, and calling an empty std::function would throw.
        hooks.refreshLocalFiles = [this] {
            if (localFilesChanged)
                localFilesChanged();
        };
        queue = std::make_unique<TransferQueue>(&h.remoteFiles, &h.state, view, &h.window, hooks);
    }

    // Logs in as the host field's anonymous user and lists the first folder.
    bool connect(const QString &host)
    {
        h.setFields(host, QString());
        h.session->mConnectClick();
        // Waits up to 8 s with the event loop running. Being connected is not enough: the session
        // must also be idle before the listing is read. The loop may end either way, so the
        // condition is tested once more below.
        QDeadlineTimer deadline(8000);
        while (!deadline.hasExpired() &&
               !(h.state.connected() && h.state.busyState() == BusyState::NotBusy))
            QTest::qWait(20);
        if (!(h.state.connected() && h.state.busyState() == BusyState::NotBusy))
            return false;
        remote->ReadRemoteDirectory();
        return true;
    }

    // The server's own answer to PWD.
    QString serverDirectory()
    {
        QByteArray dir;
        h.ftp.PrintDir(dir);
        return QString::fromUtf8(dir);
    }

    // Declared first, so it is built before the pane and the queue and destroyed after them. Both
    // hold pointers into it.
    SessionHarness h;
    std::unique_ptr<RemoteDirectory> remote;
    TTransferQueueView *view = nullptr;
    std::unique_ptr<TransferQueue> queue;
    std::function<void()> localFilesChanged; // the queue wrote into a local folder
    QString siteLocalDir;                    // the profile's local folder
    QStringList notices;                     // the notices at the end of runs
};
