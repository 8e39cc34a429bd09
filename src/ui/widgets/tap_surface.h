#pragma once

#include "ui/widgets/widget_style.h"

#include <QColor>
#include <QMargins>
#include <QPointF>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <optional>

class QVariantAnimation;

// The tappable box under every button, key, tab and card: it paints a rounded box with an optional frame
// and shadow inside its margin, shows a ripple clipped to the corners while pressed, and runs its tap
// handler on a tap inside the box. Without a handler it looks disabled (subclasses recolour) and swallows
// taps. Touch taps arrive as synthesised mouse events, so both go the same way.
class TapSurface : public QWidget
{
    Q_OBJECT
public:
    struct Look
    {
        QColor fill = Qt::transparent;
        QColor borderColor = Qt::transparent;
        double borderWidth = 0;
        double radius = 0;
        std::optional<BoxShadow> shadow;
        QMargins margin; // outside the box: neither painted (but for the shadow) nor tappable
        QColor ripple = QColor(0, 0, 0, 30);
    };

    explicit TapSurface(QWidget *parent = nullptr);
    ~TapSurface() override;

    void setOnTap(std::function<void()> onTap);
    bool isTapEnabled() const { return bool(m_onTap); }

    // When set, a double tap is one gesture that runs nothing; a single tap then runs the handler once the
    // double-tap time has passed without a second tap.
    void setDoubleTapSwallowed(bool on) { m_swallowDoubleTap = on; }
    bool isDoubleTapSwallowed() const { return m_swallowDoubleTap; }
    static int doubleTapTimeout();
    static void setDoubleTapTimeout(int ms);

    void setLook(const Look &look);
    const Look &look() const { return m_look; }
    QRectF boxRect() const;

    // Runs the handler as a single tap does (no delay); nothing without a handler.
    void tap();

Q_SIGNALS:
    void tapped();

protected:
    void paintEvent(QPaintEvent *event) override;
    // Fill and frame; subclasses draw more (a bottom line, ...).
    virtual void paintBox(QPainter &p, const QRectF &box);
    // Called when the handler comes or goes, so subclasses recolour their content.
    virtual void tapEnabledChanged(bool enabled) { Q_UNUSED(enabled) }

    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void startRipple(const QPointF &pos);
    void releaseRipple();

    std::function<void()> m_onTap;
    Look m_look;
    bool m_swallowDoubleTap = false;
    bool m_pressed = false;
    bool m_swallowRelease = false;
    QTimer m_singleTapTimer;
    QVariantAnimation *m_ripple = nullptr;
    QPointF m_ripplePos;
    double m_rippleT = -1; // <0 none; 0..1 growing; 1..2 fading
    bool m_rippleHeld = false;
};
