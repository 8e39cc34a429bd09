/*
 * Closes dialogs and bottom sheets by gesture, using event filters so that the overlay widgets
 * need no code of their own. One filter watches the widget around the content for taps beside it
 * and for the way-out keys; the other moves a sheet with the pointer and decides on release. Both
 * end in closeLayer, which asks the Ui port to close the overlay.
 */
#include "ui/widgets/dismiss_gestures.h"

#include "core/app/ui_port.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <algorithm>

namespace {
// Asks first whether the layer is open, so a gesture that arrives after it has closed does
// nothing.
void closeLayer(DismissLayer layer)
{
    if (!ui_port::isInstalled())
        return;
    IUi &ui = ui_port::get();
    if (layer == DismissLayer::Sheet) {
        if (ui.isBottomSheetOpen())
            ui.closeBottomSheet();
    } else if (ui.isDialogOpen()) {
        ui.closeDialog();
    }
}

bool isWayOutKey(const QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent *>(event)->key();
    return key == Qt::Key_Escape || key == Qt::Key_Back;
}

// Whether a press at `pos` of `handle` lands on a list that has more to scroll (its viewport passes the press on);
// a list that shows all it holds lets the sheet be dragged.
bool onScrollingList(QWidget *handle, const QPoint &pos)
{
    // Climbs from the innermost child under the press to the handle, because a list's viewport or
    // rows lie deeper than the scroll area itself. The handle is not tested, and a press on its
    // bare surface finds no child.
    for (QWidget *w = handle->childAt(pos); w && w != handle; w = w->parentWidget()) {
        if (const auto *area = qobject_cast<QAbstractScrollArea *>(w); area && area->verticalScrollBar()->maximum() > 0)
            return true;
    }
    return false;
}
} // namespace

// The filter is a child of the content and dies with it, so the caller need not keep it. It must
// be created before the content is put into its barrier, since only a later change of parent makes
// the barrier known.
TapOutsideCloses::TapOutsideCloses(QWidget *content, DismissLayer layer)
    : QObject(content), m_content(content), m_layer(layer)
{
    content->installEventFilter(this);
}

bool TapOutsideCloses::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_content && event->type() == QEvent::ParentChange) {
        // The old parent is let go first, so only the present one is watched when the content
        // moves.
        if (m_barrier)
            m_barrier->removeEventFilter(this);
        m_barrier = m_content->parentWidget();
        if (m_barrier)
            m_barrier->installEventFilter(this);
    } else if (watched == m_barrier && event->type() == QEvent::MouseButtonPress) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // The content's geometry and a position on the barrier are both in the barrier's
        // coordinates, so they compare directly.
        m_pressedOutside = !m_content->geometry().contains(mouse->position().toPoint());
    } else if (watched == m_barrier && event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const bool outside = m_pressedOutside && !m_content->geometry().contains(mouse->position().toPoint());
        // Cleared on each release, so one press outside can close at most once.
        m_pressedOutside = false;
        if (outside)
            closeLayer(m_layer);
    } else if (watched == m_barrier && isWayOutKey(event)) {
        // The keys reach the barrier from the layer's focus, up its parents, when nothing in it took them.
        closeLayer(m_layer);
        // Taking the key stops it from travelling on to further parents.
        return true;
    }
    return QObject::eventFilter(watched, event);
}

// Owned by the handle. The sheet is held by a plain pointer and so must live as long as the handle
// receives events.
DragDownCloses::DragDownCloses(QWidget *sheet, QWidget *handle) : QObject(handle), m_sheet(sheet)
{
    handle->installEventFilter(this);
}

bool DragDownCloses::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton
            || onScrollingList(static_cast<QWidget *>(watched), mouse->position().toPoint()))
            break;
        m_dragging = true;
        // Global positions are used because moving the sheet can carry the handle along, which
        // would shift local ones under the pointer.
        m_pressGlobal = mouse->globalPosition().toPoint();
        m_sheetStart = m_sheet->pos();
        return true;
    }
    case QEvent::MouseMove: {
        if (!m_dragging)
            break;
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // The sheet never rises above its start. Pressed at y 310 with the sheet at 300, a pointer
        // at 350 puts it at 340, and one at 290 leaves it at 300.
        const int dy = std::max(0, mouse->globalPosition().toPoint().y() - m_pressGlobal.y());
        m_sheet->move(m_sheetStart.x(), m_sheetStart.y() + dy);
        return true;
    }
    case QEvent::MouseButtonRelease: {
        if (!m_dragging)
            break;
        m_dragging = false;
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const int dy = mouse->globalPosition().toPoint().y() - m_pressGlobal.y();
        // A drag of 60 pixels closes and one of 59 goes back. Only the end point counts, so
        // dragging far down and back up again keeps the sheet open.
        if (dy >= closeDistance) {
            closeLayer(DismissLayer::Sheet);
        } else {
            m_sheet->move(m_sheetStart);
        }
        return true;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
