/*
 * Sends taps, drags and keys to the native window rather than to a widget, so Qt's own dispatch
 * picks the receiver. Points are mapped to window coordinates first, and childAt() tells what lies
 * on top there.
 */
#include "reachable.h"

#include <QTest>
#include <QWidget>
#include <QWindow>

bool isReachable(QWidget *w)
{
    if (!w || !w->isVisible())
        return false;
    QWidget *window = w->window();
    QWidget *hit = window->childAt(w->mapTo(window, w->rect().center()));
    // A hit on a descendant counts as well. childAt() gives null where no child lies, which is a
    // hit only if the widget is the window itself.
    return hit == w || w->isAncestorOf(hit) || (!hit && window == w);
}

bool tapThroughWindow(QWidget *w)
{
    if (!isReachable(w))
        return false;
    QWidget *window = w->window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, w->mapTo(window, w->rect().center()));
    return true;
}

bool tapBesideThroughWindow(QWidget *layer)
{
    if (!layer || !layer->isVisible() || !layer->parentWidget())
        return false;
    QWidget *barrier = layer->parentWidget();
    QWidget *window = layer->window();
    const QRect r(layer->mapTo(window, QPoint(0, 0)), layer->size());
    for (const QPoint &at : { QPoint(r.center().x(), r.top() - 20), QPoint(r.left() - 10, r.center().y()),
             QPoint(r.right() + 10, r.center().y()), QPoint(r.center().x(), r.bottom() + 20) }) {
        // The barrier itself must be on top at the point; otherwise the next side is tried.
        if (!window->rect().contains(at) || window->childAt(at) != barrier)
            continue;
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, at);
        return true;
    }
    return false;
}

bool dragDownThroughWindow(QWidget *w, int dy)
{
    if (!isReachable(w))
        return false;
    QWindow *window = w->window()->windowHandle();
    const QPoint from = w->mapTo(w->window(), w->rect().center());
    QTest::mousePress(window, Qt::LeftButton, {}, from);
    // With dy 80 the moves go to 20, 40, 60 and 80, so the last one is already at the release
    // point.
    for (int step = 1; step <= 4; ++step)
        QTest::mouseMove(window, from + QPoint(0, dy * step / 4));
    QTest::mouseRelease(window, Qt::LeftButton, {}, from + QPoint(0, dy));
    return true;
}

void pressKeyThroughWindow(QWidget *w, int key)
{
    QTest::keyClick(w->window()->windowHandle(), Qt::Key(key));
}
