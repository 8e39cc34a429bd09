#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QTimer>

class QLabel;
class QMouseEvent;
class QWidget;
class SaleSplitBillColumnStrip;
class SaleSplitBillLineCard;

// Tells taps from drags on the split screen's line cards and column heads. A press held still for
// `holdMs` lifts the card (or the column) into a tilted copy that follows the pointer, and the release
// drops it; a press released sooner is a tap (a line card then selects); a press that moves first pans the
// columns instead. The hold is read from the events' own timestamps as well as a timer, so a drag needs no
// real waiting when events are replayed.
class SaleSplitBillDragTracker : public QObject
{
    Q_OBJECT
public:
    explicit SaleSplitBillDragTracker(SaleSplitBillColumnStrip *strip);

    static constexpr int holdMs = 400;
    // How far a press may wander and still be a tap or a hold.
    static constexpr int slop = 8;

    void watchLine(SaleSplitBillLineCard *card);
    void watchHead(QWidget *head, int column);
    // Forgets a press or drag under way (the cards are about to be rebuilt).
    void reset();

    bool isDragging() const { return m_dragging; }
    // The copy that follows the pointer; null while nothing is dragged.
    QLabel *floatingCopy() const { return m_copy; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void begin();
    void follow(const QPoint &globalPos);
    void drop(const QPoint &globalPos);
    void pan(const QPoint &globalPos);

    SaleSplitBillColumnStrip *m_strip;
    QTimer m_hold;
    QPointer<QWidget> m_pressed;
    bool m_isLine = false;
    int m_column = -1;
    int m_index = -1;
    QPoint m_pressPos;
    QPoint m_lastPos;
    quint64 m_pressTime = 0;
    bool m_panning = false;
    bool m_dragging = false;
    QPointer<QLabel> m_copy;
    QPoint m_grabOffset;
};
