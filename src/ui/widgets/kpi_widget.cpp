/*
 * Centres a title and a value vertically, by equal stretches above and below, and paints the
 * coloured rounded box behind them over the full widget, without an outer margin.
 */
#include "ui/widgets/kpi_widget.h"

#include "ui/widgets/text_widget.h"

#include <QPainter>
#include <QVBoxLayout>

KPIWidget::KPIWidget(const Params &params, QWidget *parent) : QWidget(parent), m_params(params)
{
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(10, 5, 10, 5);
    col->setSpacing(0);
    TextWidget::Style st;
    st.size = params.titleSize;
    st.weight = 800;
    st.color = Qt::white;
    m_title = new TextWidget(params.title, st, this);
    m_title->setObjectName(QStringLiteral("kpiTitle"));
    // The same style goes on to the value, which stays white but gets its own size, normal weight
    // and taller lines.
    st.size = params.valueSize;
    st.weight = 400;
    st.lineHeight = 1.6;
    m_value = new TextWidget(params.value, st, this);
    m_value->setObjectName(QStringLiteral("kpiValue"));
    col->addStretch(1);
    col->addWidget(m_title);
    col->addWidget(m_value);
    col->addStretch(1);
    if (params.height)
        setFixedHeight(*params.height);
    // A given height is kept by the layout; without one the tile may grow, and the two stretches
    // share the extra space.
    setSizePolicy(QSizePolicy::Expanding, params.height ? QSizePolicy::Fixed : QSizePolicy::Preferred);
}

void KPIWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(m_params.color);
    p.drawRoundedRect(QRectF(rect()), 5, 5);
}
