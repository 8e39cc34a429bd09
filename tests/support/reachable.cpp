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
