#pragma once

#include <QFrame>
#include <QLabel>

class QTimer;

// Busy indicator drawn by us: a ring of dots whose bright spot turns while running.
class TConnectAnimation : public QWidget
{
    Q_OBJECT
public:
    explicit TConnectAnimation(QWidget *parent = nullptr);
    void start();
    void stop();
    bool isRunning() const;
    int frame() const { return m_frame; }
    QSize sizeHint() const override { return QSize(40, 40); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QTimer *m_timer;
    int m_frame = 0;
};

// Clickable picture that asks for the running connect to be aborted.
class TAbortImage : public QLabel
{
    Q_OBJECT
public:
    explicit TAbortImage(QWidget *parent = nullptr);

Q_SIGNALS:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void AbortImageMouseMove();
    void restoreBusyCursor();

    Qt::CursorShape m_busyShape = Qt::WaitCursor;
    bool m_overrode = false;
};

// The small panel shown in the middle of the main window while connecting.
class ConnectPanel : public QFrame
{
    Q_OBJECT
public:
    explicit ConnectPanel(QWidget *parent = nullptr);

    void startAnimation() { ConnectAni->start(); }
    void stopAnimation() { ConnectAni->stop(); }
    // Centres the panel in its parent's area.
    void centreIn(const QRect &area);
    // The lock: shown while the session's connection is encrypted.
    void setEncrypted(bool encrypted);
    bool isEncrypted() const { return m_encrypted; }

    QLabel *labelConnecting;
    TConnectAnimation *ConnectAni;
    TAbortImage *AbortImage;
    QLabel *TlsLock;

Q_SIGNALS:
    void abortClicked();

private:
    bool m_encrypted = false;
};
