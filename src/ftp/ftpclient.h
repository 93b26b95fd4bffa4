#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

// Request kinds, as reported by OnRequestDone.
enum class FtpRequest : int {
    None = 0,
    ChangeDir = 4,
    Connect = 5,
    List = 7,
    Retrieve = 10,
    Quit = 15,
    Store = 18,
    MakeDir = 22,
    RemoveDir = 23,
    Delete = 25,
    Rename = 26,
    PrintDir = 32,
    Command = 33,
    ChangeDirUp = 34,
    SetType = 37,
};

// RFC 959 client over QTcpSocket/QTcpServer: one control connection and a
// PASV or PORT data connection per transfer. Blocking operations (no "Async")
// run a nested event loop until the request ends or Timeout seconds pass
// without progress; every request, blocking or not, ends with one queued
// OnRequestDone. Only one request runs at a time: starting another returns
// false and sends nothing.
class TFtpClient : public QObject
{
    Q_OBJECT
public:
    explicit TFtpClient(QObject *parent = nullptr);
    ~TFtpClient() override;

    // Set by the program before a request.
    void setHostName(const QString &host);
    QString hostName() const;
    void setPort(const QString &port);
    QString port() const;
    void setUserName(const QString &user);
    QString userName() const;
    void setPassWord(const QString &password);
    QString passWord() const;
    void setHostDirName(const QByteArray &dir); // remote names are bytes: sent back as listed
    QByteArray hostDirName() const;
    void setHostFileName(const QByteArray &name);
    QByteArray hostFileName() const;
    void setLocalFileName(const QString &name); // local file, or the raw command text
    QString localFileName() const;
    void setBinary(bool binary); // data transfers byte-exact (true) or ASCII line ends
    bool binary() const;
    void setTimeout(int seconds);
    int timeout() const;
    void SetPassive(bool passive);
    bool passive() const;

    // Text of the last failing reply ("550 No such file"), or "426 Timeout".
    QString ErrorMessage() const;
    bool isBusy() const;          // a request is running
    bool isControlOpen() const;   // the control connection is up

    bool ConnectAsync();
    bool QuitAsync();
    bool StoreFileAsync();
    bool StoreFile();
    bool RetrieveFile();
    bool ListDir();
    bool RenameFile(); // RNFR HostFileName, RNTO LocalFileName (as UTF-8/bytes given)
    bool SendCommandAsync();
    bool SendCommand();
    bool ChangeDir();
    bool PrintDir();
    bool ChangeDirUp();
    bool MakeDir();
    bool RemoveDir();
    bool DeleteRemoteFile();
    bool SetTypeBinary();
    bool SetTypeAscii();
    void AbortSession(); // closes both connections at once

Q_SIGNALS:
    // Direct connections only: handlers may set the by-reference flags.
    void OnDisplay(const QString &msg);
    void OnCommand(const QString &cmd);
    void OnProgress(qint64 count, bool &abort);
    void OnReadyToTransmit(bool &cancel);
    void OnRequestDone(int rqType, int error); // queued
};
