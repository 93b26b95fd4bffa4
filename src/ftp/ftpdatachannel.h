#pragma once

#include "ftp/ftpascii.h"
#include "ftp/ftpdownloadwriter.h"

#include <QByteArray>
#include <QFile>
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslError>

#include <limits>
#include <vector>

class QTcpServer;
class QTimer;
class QTcpSocket;

// The data connection of one transfer: connects to the server (passive) or
// accepts the server's connection (active), and moves the bytes straight
// between the socket and the local file in large chunks. Downloads are
// written as they arrive; uploads keep the socket's write buffer fed from
// bytesWritten without loading the whole file. With setTls() the connection
// is encrypted (we are the TLS client in both directions), resumes the given
// session and must show the given certificate; connected() then means the
// handshake is done.
class FtpDataChannel : public QObject
{
    Q_OBJECT
public:
    explicit FtpDataChannel(QObject *parent = nullptr);
    ~FtpDataChannel() override;

    // Local side, before the connection. A download's file is opened (and
    // truncated, or appended to) only when the first data arrives or at
    // finishDownload(), so a refused RETR leaves an existing file alone. The
    // bytes are written on a thread of their own (FtpDownloadWriter).
    void setDownloadFile(const QString &path, bool ascii, bool append = false);
    // Or into memory: `target` receives the bytes, as received.
    void setDownloadBuffer(QByteArray *target);
    // Or to a sink, block by block (see FtpDownloadSink).
    void setDownloadSink(const FtpDownloadSink &sink);
    // A download that goes past `bytes` fails with `message`.
    void setDownloadLimit(qint64 bytes, const QString &message);
    qint64 downloadLimit() const
    {
        return m_limit < 0 ? std::numeric_limits<qint64>::max() : m_limit;
    }
    bool openUploadFile(const QString &path, bool ascii);

    // Before the connection: encrypt it with the control connection's
    // configuration (its session ticket included) and accept only the
    // certificate the control connection showed.
    void setTls(const QSslConfiguration &configuration, const QSslCertificate &certificate,
                const QString &peerName);
    bool isTls() const { return m_tls; }
    // Before a download: how many bytes it should bring (the server's SIZE,
    // less a resumed part), so that an encrypted one does not wait for a
    // last batch that cannot fill.
    void setExpectedBytes(qint64 bytes) { m_tlsExpected = bytes; }

    void connectToServer(const QHostAddress &address, quint16 port);         // passive
    bool listen(const QHostAddress &local, const QHostAddress &allowedPeer); // active
    quint16 listenPort() const;

    // Upload: start sending as soon as the connection is up.
    void startUpload();
    // Download finished: releases a held-back CR, creates an empty file when
    // nothing came, closes the file. False when the local file failed.
    bool finishDownload();
    void abort(); // closes everything at once, emits nothing more

    bool isConnected() const { return m_connected; }
    bool isClosed() const { return m_closed; }
    bool isUpload() const { return m_upload; }
    qint64 count() const { return m_count; } // bytes received or read from the file
    QString errorString() const { return m_error; }

Q_SIGNALS:
    void connected();
    void progress(qint64 count);
    void closed(); // every byte received, or every byte sent and the connection shut
    void failed(const QString &message); // could not connect, broken connection, local file error

private:
    void adoptSocket(QTcpSocket *socket);
    void markConnected();
    // TLS (ftpdatachanneltls.cpp)
    QTcpSocket *newSocket();
    QTcpServer *newServer();
    QIODevice::OpenMode socketOpenMode() const;
    void startTls(QTcpSocket *socket);
    void onSslErrors(const QList<QSslError> &errors);
    void onEncrypted();
    void onTlsClosedByServer();
    void finishTlsUpload();
    void queueTlsRead();
    void readTlsAvailable();
    void pushTlsBlock();
    void batchTlsReads(bool on);
    void onTlsTick();
    bool tlsTailNear() const;
    qint64 pendingWrite() const;
    void onIncomingConnection();
    void onReadyRead();
    void onBytesWritten();
    void onDisconnected();
    void onSocketError();
    void readAvailable();
    void maybeEndDownload();
    bool serverClosedAlready() const;
    void onWriterWake();
    void fillWriteBuffer();
    QByteArray *freeUploadBlock(qsizetype size);
    bool writeLocal(const char *data, qsizetype size);
    bool openDownloadFile();
    void fail(const QString &message);

    QPointer<QTcpSocket> m_socket;
    QPointer<QTcpServer> m_server;
    QHostAddress m_allowedPeer;
    QFile m_file;
    QString m_downloadPath;
    QByteArray *m_downloadBuffer = nullptr;
    FtpDownloadSink m_downloadSink;
    QByteArray m_converted;
    std::vector<QByteArray> m_uploadBlocks;
    FtpAsciiEncoder m_encoder;
    FtpDownloadWriter m_writer;
    bool m_append = false;
    bool m_peerClosed = false;
    qint64 m_limit = -1;
    QString m_limitMessage;
    QString m_error;
    qint64 m_count = 0;
    bool m_upload = false;
    bool m_ascii = false;
    bool m_sending = false;
    bool m_filling = false;
    bool m_endOfFile = false;
    bool m_connected = false;
    bool m_closed = false;
    // TLS
    bool m_tls = false;
    bool m_closingTls = false;
    bool m_tlsReadQueued = false;
    // A download's block being filled from the decrypted stream, and how
    // much of it is filled.
    QByteArray m_tlsBlock;
    qsizetype m_tlsFill = 0;
    // A bulk download lets the kernel gather a batch before it wakes us
    // (batchTlsReads); a tick undoes that when the bytes stop coming.
    QTimer *m_tlsTick = nullptr;
    bool m_tlsBatching = false;
    qint64 m_tlsTickCount = 0;
    qint64 m_tlsExpected = -1;
    QSslConfiguration m_tlsConfiguration;
    QSslCertificate m_tlsCertificate;
    QString m_tlsPeerName;
};
