#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;

// Shows its child; while busy, a dark barrier covers the child and swallows every tap, drag, wheel turn
// and key press until the flag drops, with a running bar along the top and "processing" in the middle.
class LoadingOverlayWidget : public QWidget
{
    Q_OBJECT
public:
    explicit LoadingOverlayWidget(QWidget *child, bool busy = false, QWidget *parent = nullptr);

    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }
    QWidget *child() const { return m_child; }
    // Replaces the child (the old one is deleted).
    void setChild(QWidget *child);
    QWidget *barrier() const { return m_barrier; }
    QString processingText() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QPointer<QWidget> m_child;
    QWidget *m_barrier = nullptr;
    QLabel *m_text = nullptr;
    QPointer<QWidget> m_focusBefore;
    bool m_busy = false;
};

// A small spinner for app bars while busy; otherwise the child, or nothing.
class IndecatorWidget : public QWidget
{
    Q_OBJECT
public:
    explicit IndecatorWidget(bool busy, QWidget *child = nullptr, int size = 15, QWidget *parent = nullptr);

    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }
    QWidget *spinner() const { return m_spinner; }

private:
    QWidget *m_spinner = nullptr;
    QPointer<QWidget> m_child;
    bool m_busy = false;
};
