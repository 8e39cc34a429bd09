/*
 * Draws a round and a straight progress indicator from a phase that loops from 0 to 1. Each
 * animation step stores the phase and asks for a repaint. Showing and hiding start and stop the
 * loops, and a set value stops the round one.
 */
#include "ui/widgets/progress_widgets.h"

#include <QPainter>
#include <QVariantAnimation>
#include <cmath>

namespace {
// The owner is both parent and connection context, so the animation and its callback end with the
// widget.
QVariantAnimation *loop(QObject *owner, int ms, std::function<void(double)> step)
{
    auto *a = new QVariantAnimation(owner);
    a->setStartValue(0.0);
    a->setEndValue(1.0);
    a->setDuration(ms);
    a->setLoopCount(-1);
    QObject::connect(a, &QVariantAnimation::valueChanged, owner,
        [step = std::move(step)](const QVariant &v) { step(v.toDouble()); });
    return a;
}
} // namespace

CircularProgressWidget::CircularProgressWidget(int diameter, double strokeWidth, const QColor &color, QWidget *parent)
    : QWidget(parent), m_stroke(strokeWidth), m_color(color)
{
    setFixedSize(diameter, diameter);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_spin = loop(this, 1200, [this](double t) {
        m_phase = t;
        update();
    });
}

void CircularProgressWidget::setValue(std::optional<double> value)
{
    m_value = value;
    // While hidden nothing is started; showEvent does that later.
    if (m_value)
        m_spin->stop();
    else if (isVisible())
        m_spin->start();
    update();
}

void CircularProgressWidget::setTrackColor(const QColor &color)
{
    m_track = color;
    update();
}

void CircularProgressWidget::showEvent(QShowEvent *)
{
    if (!m_value)
        m_spin->start();
}

void CircularProgressWidget::hideEvent(QHideEvent *)
{
    m_spin->stop();
}

void CircularProgressWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double h = m_stroke / 2;
    const QRectF r = QRectF(rect()).adjusted(h, h, -h, -h);
    QPen pen(m_track, m_stroke, Qt::SolidLine, Qt::FlatCap);
    if (m_track.alpha() > 0) {
        p.setPen(pen);
        p.drawEllipse(r);
    }
    pen.setColor(m_color);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    if (m_value) {
        const double share = std::clamp(*m_value, 0.0, 1.0);
        // Qt counts sixteenths of a degree, counterclockwise from three o'clock: 90 is the top and
        // a negative span runs clockwise. A value of 0.25 spans -1440, a quarter turn.
        p.drawArc(r, 90 * 16, -int(std::lround(share * 360 * 16)));
    } else {
        // an arc that grows and shrinks while it turns
        const double sweep = 40 + 230 * (0.5 - 0.5 * std::cos(m_phase * 2 * M_PI));
        // Two whole turns per cycle, with a sweep going from 40 to 270 degrees and back, make the
        // loop join without a jump.
        p.drawArc(r, int(std::lround((90 - m_phase * 720) * 16)), -int(std::lround(sweep * 16)));
    }
}

LinearProgressWidget::LinearProgressWidget(const QColor &color, const QColor &trackColor, QWidget *parent)
    : QWidget(parent), m_color(color), m_track(trackColor)
{
    setFixedHeight(4);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_run = loop(this, 1600, [this](double t) {
        m_phase = t;
        update();
    });
}

void LinearProgressWidget::showEvent(QShowEvent *)
{
    m_run->start();
}

void LinearProgressWidget::hideEvent(QHideEvent *)
{
    m_run->stop();
}

void LinearProgressWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), m_track);
    const double w = width();
    const double barW = w * 0.35;
    // Starts and ends fully outside, hiding the restart: at width 200 the bar is 70 wide and x
    // runs from -70 to 200.
    const double x = -barW + (w + barW) * m_phase;
    p.fillRect(QRectF(x, 0, barW, height()), m_color);
}
