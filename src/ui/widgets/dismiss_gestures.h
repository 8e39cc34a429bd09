#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QWidget>

// Which overlay of the Ui port a gesture closes.
enum class DismissLayer { Dialog, Sheet };

// Closes the dialog or bottom sheet a widget sits in when its barrier is tapped outside it: press and
// release both outside, so a drag that starts in the dialog and ends beside it closes nothing. Escape and
// Back, pressed while the layer holds the keys, close it the same way.
class TapOutsideCloses : public QObject
{
    Q_OBJECT
public:
    explicit TapOutsideCloses(QWidget *content, DismissLayer layer = DismissLayer::Dialog);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_content;
    DismissLayer m_layer;
    QPointer<QWidget> m_barrier;
    bool m_pressedOutside = false;
};

// Lets a bottom sheet be dragged down by its handle: it follows the finger, and a release far enough
// down closes it (applying nothing); a shorter drag puts it back. A press on a list that scrolls within
// the handle scrolls the list instead.
class DragDownCloses : public QObject
{
    Q_OBJECT
public:
    DragDownCloses(QWidget *sheet, QWidget *handle);

    // How far down a drag must end to close the sheet.
    static constexpr int closeDistance = 60;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_sheet;
    bool m_dragging = false;
    QPoint m_pressGlobal;
    QPoint m_sheetStart;
};
