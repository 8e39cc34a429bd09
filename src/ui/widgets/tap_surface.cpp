/*
 * Turns mouse events into calls of one tap handler and draws the ripple that goes with them. A
 * press inside the box starts the ripple; a release inside it runs tap() at once or, when double
 * taps are swallowed, starts the timer that runs it later. One animation drives m_rippleT from 0
 * to 1 for growth and then from 1 to 2 for the fade, and paintEvent derives size and opacity from
 * that number.
 */
#include "ui/widgets/tap_surface.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>
#include <cmath>

namespace {
// In milliseconds and shared by all surfaces. It is read when a release starts the timer, so a
// wait already running keeps its old length.
int g_doubleTapTimeout = 300;
}

TapSurface::TapSurface(QWidget *parent) : QWidget(parent)
{
    setCursor(Qt::ForbiddenCursor);
    m_singleTapTimer.setSingleShot(true);
    connect(&m_singleTapTimer, &QTimer::timeout, this, &TapSurface::tap);
    m_ripple = new QVariantAnimation(this);
    m_ripple->setStartValue(0.0);
    m_ripple->setEndValue(1.0);
    m_ripple->setDuration(220);
    connect(m_ripple, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_rippleT = v.toDouble();
        update();
    });
    // Both runs of the animation end here. At 2 the fade is over and -1 stops the painting; at 1
    // the growth is over, and the fade follows only if the press has ended. A ripple still held
    // stays at full size until releaseRipple().
    connect(m_ripple, &QVariantAnimation::finished, this, [this] {
        if (m_rippleT >= 2.0) {
            m_rippleT = -1;
            update();
        } else if (!m_rippleHeld) {
            releaseRipple();
        }
    });
}

TapSurface::~TapSurface() = default;

int TapSurface::doubleTapTimeout()
{
    return g_doubleTapTimeout;
}

void TapSurface::setDoubleTapTimeout(int ms)
{
    g_doubleTapTimeout = ms;
}

void TapSurface::setOnTap(std::function<void()> onTap)
{
    const bool was = isTapEnabled();
    m_onTap = std::move(onTap);
    setCursor(m_onTap ? Qt::PointingHandCursor : Qt::ForbiddenCursor);
    // A tap still waiting out the double-tap time is dropped along with its handler.
    if (!m_onTap)
        m_singleTapTimer.stop();
    // Replacing one handler by another changes nothing for subclasses; only gaining or losing one
    // is reported.
    if (was != isTapEnabled())
        tapEnabledChanged(isTapEnabled());
    update();
}

void TapSurface::setLook(const Look &look)
{
    m_look = look;
    update();
}

QRectF TapSurface::boxRect() const
{
    return QRectF(rect()).adjusted(
        m_look.margin.left(), m_look.margin.top(), -m_look.margin.right(), -m_look.margin.bottom());
}

void TapSurface::tap()
{
    if (!m_onTap)
        return;
    // The handler may rebuild the screen and delete this surface: keep a copy of it.
    auto handler = m_onTap;
    Q_EMIT tapped();
    handler();
}

void TapSurface::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = boxRect();
    if (m_look.shadow)
        paintBoxShadow(p, box, m_look.radius, *m_look.shadow);
    paintBox(p, box);
    if (m_rippleT >= 0 && m_look.ripple.alpha() > 0) {
        QPainterPath clip;
        clip.addRoundedRect(box, m_look.radius, m_look.radius);
        p.setClipPath(clip);
        const double grow = std::min(1.0, m_rippleT);
        // At 1.5, for example, grow stays at 1 and fade is 0.5: the circle keeps its full size at
        // half its opacity.
        const double fade = m_rippleT > 1.0 ? 1.0 - (m_rippleT - 1.0) : 1.0;
        // The diagonal reaches the farthest corner from any point in the box. A box of 30 by 40
        // gives 50, so the radius grows from 10 to 50.
        const double maxR = std::hypot(box.width(), box.height());
        QColor c = m_look.ripple;
        c.setAlphaF(c.alphaF() * std::max(0.0, fade));
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        const double r = maxR * (0.2 + 0.8 * grow);
        p.drawEllipse(m_ripplePos, r, r);
    }
}

void TapSurface::paintBox(QPainter &p, const QRectF &box)
{
    p.setPen(Qt::NoPen);
    p.setBrush(m_look.fill);
    if (m_look.borderWidth > 0 && m_look.borderColor.alpha() > 0) {
        // A pen paints half its width on either side of the path, so the path moves in by that
        // half to keep the frame inside the box.
        const double half = m_look.borderWidth / 2;
        const QRectF inner = box.adjusted(half, half, -half, -half);
        p.drawRoundedRect(inner, m_look.radius, m_look.radius);
        QPen pen(m_look.borderColor, m_look.borderWidth);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(inner, m_look.radius, m_look.radius);
    } else {
        p.drawRoundedRect(box, m_look.radius, m_look.radius);
    }
}

void TapSurface::startRipple(const QPointF &pos)
{
    m_ripplePos = pos;
    m_rippleHeld = true;
    m_ripple->stop();
    // The last fade may have left the range at 1 to 2, so the growth range is set again.
    m_ripple->setStartValue(0.0);
    m_ripple->setEndValue(1.0);
    m_ripple->setDuration(220);
    m_ripple->start();
}

void TapSurface::releaseRipple()
{
    m_rippleHeld = false;
    // Below zero there is no ripple to fade.
    if (m_rippleT < 0 || m_ripple->state() == QAbstractAnimation::Running)
        return; // the growth animation fades it when it ends
    m_ripple->setStartValue(std::max(1.0, m_rippleT));
    m_ripple->setEndValue(2.0);
    m_ripple->setDuration(200);
    m_ripple->start();
}

void TapSurface::mousePressEvent(QMouseEvent *event)
{
    event->accept(); // a disabled surface swallows the tap too
    if (!m_onTap || event->button() != Qt::LeftButton || !boxRect().contains(event->position()))
        return;
    m_pressed = true;
    // Covers a second press that Qt delivers as an ordinary press while the first tap is still
    // waiting.
    if (m_swallowDoubleTap && m_singleTapTimer.isActive()) {
        // the second tap of a double tap: the gesture runs nothing
        m_singleTapTimer.stop();
        m_swallowRelease = true;
    }
    startRipple(event->position());
}

void TapSurface::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    // Leaving the box cancels the tap, and coming back with the button still down does not revive
    // it.
    if (m_pressed && !boxRect().contains(event->position())) {
        m_pressed = false;
        releaseRipple();
    }
}

void TapSurface::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    if (!m_pressed || event->button() != Qt::LeftButton)
        return;
    m_pressed = false;
    releaseRipple();
    if (m_swallowRelease) {
        m_swallowRelease = false;
        return;
    }
    if (!m_onTap || !boxRect().contains(event->position()))
        return;
    if (m_swallowDoubleTap)
        m_singleTapTimer.start(g_doubleTapTimeout);
    else
        tap();
}

// Qt sends the second press of a quick pair as a double click instead of a press, so this does the
// work of mousePressEvent; the release that follows goes through mouseReleaseEvent as usual.
void TapSurface::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->accept();
    if (!m_onTap || event->button() != Qt::LeftButton || !boxRect().contains(event->position()))
        return;
    if (m_swallowDoubleTap) {
        m_singleTapTimer.stop();
        m_swallowRelease = true;
        m_pressed = true;
        startRipple(event->position());
    } else {
        // a fast second tap on a key is just another tap
        m_pressed = true;
        startRipple(event->position());
    }
}
