/*
 * Lays out a titled panel as a title row above a white body, and paints the card behind them in
 * paintEvent. An expandable panel adds a round control to the title row; a tap on it calls
 * onTabPanel, which flips m_open and lets applyOpen slide the body open or shut. The slide works
 * by animating the body frame's maximum height, so the surrounding layout follows along.
 * m_cardMargins is shared by the layout and the painting, which keeps the children inside the
 * painted card.
 */
#include "ui/widgets/ui_panel_widget.h"

#include "core/constants/app_colors.h"
#include "ui/widgets/icons.h"
#include "ui/widgets/tap_surface.h"
#include "ui/widgets/text_widget.h"
#include "ui/widgets/widget_style.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {
// White background of the body. Only the lower corners can be rounded, as the upper edge meets the
// title row.
class WhiteBox : public QWidget
{
public:
    using QWidget::QWidget;
    double bottomRadius = 0;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        const QRectF r(rect());
        if (bottomRadius > 0) {
            path.moveTo(r.topLeft());
            path.lineTo(r.topRight());
            path.lineTo(r.right(), r.bottom() - bottomRadius);
            // The corner itself is the control point of the curve: in a 100 x 50 box with radius 3
            // it runs from (100, 47) to (97, 50).
            path.quadTo(r.bottomRight(), QPointF(r.right() - bottomRadius, r.bottom()));
            path.lineTo(r.left() + bottomRadius, r.bottom());
            path.quadTo(r.bottomLeft(), QPointF(r.left(), r.bottom() - bottomRadius));
            path.closeSubpath();
        } else {
            path.addRect(r);
        }
        p.fillPath(path, Qt::white);
    }
};
} // namespace

UIPanelWidget::UIPanelWidget(const Params &params, QWidget *parent) : QWidget(parent), m_params(params)
{
    auto *outer = new QVBoxLayout(this);
    outer->setSpacing(0);
    // With the frame's extra 1 added below, the plain card's 9 becomes 10, so the content of both
    // kinds starts 10 from the left and right edges.
    m_cardMargins = params.expandable ? QMargins(10, 5, 10, 5) : QMargins(9, 5, 9, 5);
    // the plain card's 1-wide frame stays visible around its content
    outer->setContentsMargins(params.expandable ? m_cardMargins : m_cardMargins + QMargins(1, 1, 1, 1));

    // title row: the title control, or the title text; none for neither
    if (params.titleWidget || !params.title.isEmpty()) {
        m_titleRow = new QWidget(this);
        m_titleRow->setObjectName(QStringLiteral("panelTitleRow"));
        auto *row = new QHBoxLayout(m_titleRow);
        row->setContentsMargins(10, params.titleSpace, params.expandable ? 0 : 10, params.titleSpace);
        if (params.titleWidget) {
            params.titleWidget->setParent(m_titleRow);
            row->addWidget(params.titleWidget, 1);
        } else {
            TextWidget::Style st;
            st.size = 14;
            st.weight = params.expandable ? 600 : 500;
            st.color = textColor();
            st.wrap = true;
            auto *t = new TextWidget(params.title, st, m_titleRow);
            t->setObjectName(QStringLiteral("panelTitle"));
            row->addWidget(t, 1);
        }
    } else if (params.expandable) {
        // An expandable panel without a title still needs a row to carry its expand control; the
        // stretch pushes that control to the right.
        m_titleRow = new QWidget(this);
        auto *row = new QHBoxLayout(m_titleRow);
        row->setContentsMargins(10, 0, 0, 0);
        row->addStretch(1);
    }
    if (params.expandable) {
        m_expand = new TapSurface(m_titleRow);
        m_expand->setObjectName(QStringLiteral("panelExpand"));
        m_expand->setFixedSize(48, 48);
        TapSurface::Look look;
        look.radius = 24;
        m_expand->setLook(look);
        auto *l = new QHBoxLayout(m_expand);
        l->setContentsMargins(0, 0, 0, 0);
        m_expandGlyph
            = new IconLabel(QStringLiteral("expand_more"), 24, palette::withOpacity(Qt::black, 0.54), m_expand);
        l->addWidget(m_expandGlyph, 0, Qt::AlignCenter);
        m_expand->setOnTap([this] { onTabPanel(); });
        // The cast relies on both branches above giving m_titleRow a QHBoxLayout; another layout
        // type there would break it.
        static_cast<QHBoxLayout *>(m_titleRow->layout())->addWidget(m_expand, 0, Qt::AlignVCenter);
    }
    if (m_titleRow)
        outer->addWidget(m_titleRow);

    auto *body = new WhiteBox(this);
    // Matches the corner radius of 3 that paintEvent gives the plain card, so the white body does
    // not cover the rounded frame.
    body->bottomRadius = params.expandable ? 0 : 3;
    m_bodyFrame = body;
    m_bodyFrame->setObjectName(QStringLiteral("panelBody"));
    auto *bl = new QVBoxLayout(m_bodyFrame);
    bl->setContentsMargins(10, 10, 10, 10);
    if (params.body) {
        params.body->setParent(m_bodyFrame);
        bl->addWidget(params.body);
    }
    outer->addWidget(m_bodyFrame);

    // Has to exist before applyOpen runs below, since that stops it unconditionally.
    m_anim = new QVariantAnimation(this);
    m_anim->setDuration(200);
    connect(m_anim, &QVariantAnimation::valueChanged, this,
        [this](const QVariant &v) { m_bodyFrame->setMaximumHeight(v.toInt()); });
    // Once open, the height limit is lifted so the body can grow with its content later. Once
    // closed, the body is hidden, so it takes no part in the layout.
    connect(m_anim, &QVariantAnimation::finished, this, [this] {
        if (m_open)
            m_bodyFrame->setMaximumHeight(QWIDGETSIZE_MAX);
        else
            m_bodyFrame->hide();
    });

    m_open = params.expandable ? params.initiallyOpen : true;
    applyOpen(false);
    setVisible(params.visible);
}

void UIPanelWidget::onTabPanel()
{
    if (!m_params.expandable)
        return;
    m_open = !m_open;
    applyOpen(true);
}

// Brings the glyph and the body in line with m_open, which the caller sets beforehand. Without
// animation the body is shown or hidden at once with no height limit.
void UIPanelWidget::applyOpen(bool animate)
{
    if (m_expandGlyph)
        m_expandGlyph->setIcon(m_open ? QStringLiteral("expand_less") : QStringLiteral("expand_more"));
    // A quick second tap can arrive during a slide. Stopping midway does not emit finished, so the
    // old end handler does not run, and start() below begins afresh instead of being ignored as
    // already running.
    m_anim->stop();
    if (!animate) {
        m_bodyFrame->setVisible(m_open);
        m_bodyFrame->setMaximumHeight(QWIDGETSIZE_MAX);
        return;
    }
    const int full = m_bodyFrame->sizeHint().height();
    m_bodyFrame->show();
    // Opening runs from 0 to the body's preferred height, closing from the present height to 0. A
    // tap to close when the body has reached 70 of 120 therefore slides from 70, without a jump.
    m_anim->setStartValue(m_open ? 0 : m_bodyFrame->height());
    m_anim->setEndValue(m_open ? full : 0);
    m_anim->start();
}

void UIPanelWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QMargins m = m_cardMargins;
    const QRectF card = QRectF(rect()).adjusted(m.left(), m.top(), -m.right(), -m.bottom());
    if (m_params.expandable) {
        // a material panel: light shadow, grey header over the white body
        paintBoxShadow(p, card, 2, BoxShadow { QColor(0, 0, 0, 40), 3, 0, 0, 1 });
        p.fillRect(card, palette::grey100());
        return;
    }
    paintBoxShadow(p, card, 3, BoxShadow { palette::withOpacity(palette::grey(), 0.3), 2, 1, 0, 0 });
    p.setPen(QPen(palette::black12(), 1));
    // Grey fills the whole card, but the white body frame, a child, is painted over it, so grey
    // remains visible around the title.
    p.setBrush(palette::grey100());
    p.drawRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
}
