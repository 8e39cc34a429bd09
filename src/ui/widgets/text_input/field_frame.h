#pragma once

#include <QColor>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QWidget>

// The painted box under a field: a rounded fill and, optionally, a thin outline that darkens while
// the field inside has the focus. Painted by hand because style-sheet borders cannot be half a pixel.
class FieldFrame : public QWidget
{
    Q_OBJECT
public:
    explicit FieldFrame(QWidget *parent = nullptr);
    ~FieldFrame() override;

    void setFill(const QColor &c)
    {
        m_fill = c;
        update();
    }
    void setOverlayFill(const QColor &c)
    {
        m_overlay = c;
        update();
    }
    void setRadius(qreal r)
    {
        m_radius = r;
        update();
    }
    void setOutline(bool on, qreal width, const QColor &color, const QColor &focusColor, qreal focusWidth = -1);
    // Only the bottom edge as a line (search fields); top corners rounded.
    void setUnderlineOnly(bool on)
    {
        m_underlineOnly = on;
        update();
    }
    // The frame's outline starts this far from the top (room for a floating label).
    void setTopInset(int px)
    {
        m_topInset = px;
        update();
    }
    // A gap in the top line where a floating label sits (empty rect: none).
    void setOutlineGap(const QRect &gap)
    {
        m_gap = gap;
        update();
    }
    void setFocused(bool f);
    bool isFocused() const { return m_focused; }
    // Outlined as focused while the editor (inside the frame or not) has the focus.
    void trackFocus(QWidget *editor);

protected:
    void paintEvent(QPaintEvent *) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QColor m_fill = Qt::white;
    QColor m_overlay = Qt::transparent;
    qreal m_radius = 4;
    bool m_outline = false;
    qreal m_width = 1;
    qreal m_focusWidth = 1;
    QColor m_color = Qt::gray;
    QColor m_focusColor = Qt::black;
    bool m_underlineOnly = false;
    bool m_focused = false;
    int m_topInset = 0;
    QRect m_gap;
    QList<QPointer<QWidget>> m_editors;
};
