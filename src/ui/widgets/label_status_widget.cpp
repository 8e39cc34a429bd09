/*
 * Draws a short text on a filled pill that is only as wide as the text needs. The sale type
 * variant adds no drawing of its own: it turns the name into Params, with the colour looked up
 * through App, and leaves the rest to the base class.
 */
#include "ui/widgets/label_status_widget.h"

#include "core/app/app.h"
#include "core/extensions/hex_color.h"
#include "ui/widgets/text_widget.h"

#include <QHBoxLayout>
#include <QPainter>

LabelStatusWidget::LabelStatusWidget(const Params &params, QWidget *parent) : QWidget(parent), m_params(params)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(params.padding);
    TextWidget::Style st;
    st.size = params.size;
    st.color = params.color;
    st.weight = params.weight;
    st.italic = params.italic;
    st.alignment = Qt::AlignCenter;
    m_text = new TextWidget(QLatin1Char(' ') + params.text + QLatin1Char(' '), st, this);
    m_text->setObjectName(QStringLiteral("statusText"));
    row->addWidget(m_text);
    // Maximum lets the layout shrink the pill but not widen it past its size hint, so the fill
    // stays close around the text.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    setVisible(params.visible);
}

QString LabelStatusWidget::text() const
{
    return m_text->text();
}

void LabelStatusWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(m_params.fill);
    // The radius stops at half the height, where the ends are half circles: at a height of 16, a
    // radius of 10 becomes 8.
    const double r = std::min(m_params.radius, height() / 2.0);
    p.drawRoundedRect(QRectF(rect()), r, r);
}

QColor LabelSaleTypeWidget::saleTypeColor(const QString &saleTypeName)
{
    const SaleTypeModel type = App::getSaleType(saleTypeName);
    // An absent colour and an empty one are treated alike.
    const QString color = type.color.value_or(QString());
    return HexColor::fromHex(color.isEmpty() ? QStringLiteral("#FFFFFF") : color);
}

namespace {
// The base class needs its Params before the derived constructor's body runs, so they are put
// together in a free function.
LabelStatusWidget::Params saleTypeParams(const QString &name)
{
    LabelStatusWidget::Params p;
    p.text = name;
    p.size = 12;
    p.color = Qt::white;
    p.fill = LabelSaleTypeWidget::saleTypeColor(name);
    p.padding = QMargins(8, 2, 8, 2);
    p.radius = 10;
    return p;
}
} // namespace

LabelSaleTypeWidget::LabelSaleTypeWidget(const QString &saleTypeName, QWidget *parent)
    : LabelStatusWidget(saleTypeParams(saleTypeName), parent)
{
}
