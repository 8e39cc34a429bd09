#pragma once

#include <QApplication>
#include <QLayout>
#include <QWidget>

// Takes a part that a redraw replaces out of the tree at once, so that lookups see only the new one, and deletes it on
// a later turn of the event loop. A redraw may run while Qt shows, lays out or paints the part's parent, or from a
// signal of the part itself; Qt then still holds the part in a list it walks, and would read it after it was freed.
inline void retireWidget(QWidget *w)
{
    if (!w)
        return;
    // Hidden while it holds the focus, it would pass the focus on like a Tab, selecting the next field's text.
    if (QWidget *focus = QApplication::focusWidget(); focus && (focus == w || w->isAncestorOf(focus)))
        focus->clearFocus();
    w->hide();
    w->setParent(nullptr);
    w->deleteLater();
}

// Empties a layout that is rebuilt from the controller's state: its widgets are retired, nested layouts emptied the
// same way.
inline void clearLayout(QLayout *layout)
{
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *w = item->widget())
            retireWidget(w);
        else if (QLayout *l = item->layout())
            clearLayout(l);
        delete item;
    }
}
