#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

// Calls back whenever the widget is shown and whenever the window it is shown in changes size: for
// overlays that size themselves from the window rather than from their parent's layout.
class WindowSizeFollower : public QObject
{
    Q_OBJECT
public:
    WindowSizeFollower(QWidget *widget, std::function<void()> onWindowSize);

    // The window the widget is shown in, or null while it has none of its own.
    QWidget *window() const { return m_window; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_widget;
    std::function<void()> m_onWindowSize;
    QPointer<QWidget> m_window;
};
