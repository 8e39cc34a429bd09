#pragma once

#include <QLayout>
#include <QWidget>

// Empties a layout that is rebuilt from the controller's state: its widgets are deleted, nested layouts
// emptied the same way.
inline void clearLayout(QLayout *layout)
{
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *w = item->widget())
            delete w;
        else if (QLayout *l = item->layout())
            clearLayout(l);
        delete item;
    }
}
