/*
 * One event filter serves both the widget and its window: each Show looks the window up again
 * before calling back, so a widget moved to another window is followed there.
 */
#include "ui/widgets/window_size_follower.h"

#include <QEvent>

WindowSizeFollower::WindowSizeFollower(QWidget *widget, std::function<void()> onWindowSize)
    : QObject(widget), m_widget(widget), m_onWindowSize(std::move(onWindowSize))
{
    widget->installEventFilter(this);
}

bool WindowSizeFollower::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_widget && event->type() == QEvent::Show) {
        QWidget *w = m_widget->window();
        // A top-level widget is its own window, so its resizes are not reported.
        if (w != m_widget && w != m_window) {
            if (m_window)
                m_window->removeEventFilter(this);
            m_window = w;
            w->installEventFilter(this);
        }
        m_onWindowSize();
    } else if (watched == m_window && event->type() == QEvent::Resize) {
        m_onWindowSize();
    }
    return QObject::eventFilter(watched, event);
}
