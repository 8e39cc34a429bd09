/*
 * Shows a money figure as a rounded, coloured tile in one of two layouts. KpiCurrencyWidget picks
 * the layout once, at construction, and fills itself with that tile. The tiles set up their text
 * labels in their constructors and paint only the background themselves, through the shared
 * paintTile, so the labels show as child widgets on top of it.
 */
#include "ui/widgets/kpi_currency_widget.h"

#include "ui/widgets/text_widget.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {
// Both layouts: 5 of margin, 10 of inner space, corner radius 5 in the tile colour.
void paintTile(QWidget *w, const QColor &color)
{
    // Call this only from the paintEvent of w, since a widget can be painted only then. The box is
    // 5 smaller on each side: a widget of 200 by 80 gets a box of 190 by 70.
    QPainter p(w);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawRoundedRect(QRectF(w->rect()).adjusted(5, 5, -5, -5), 5, 5);
}

// The white disc behind the currency symbol; the symbol itself is a child label laid out over it.
class SymbolCircle : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        // The half pixel of inset keeps the smoothed edge inside the widget, so a 44 wide circle
        // is drawn 43 across.
        p.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
};
} // namespace

KpiSmallWidget::KpiSmallWidget(
    const QString &title, double titleSize, const QString &value, const QColor &color, QWidget *parent)
    : QWidget(parent), m_color(color)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *col = new QVBoxLayout(this);
    // 15 is the 5 of margin plus the 10 of inner space, so this must change together with the
    // inset in paintTile.
    col->setContentsMargins(15, 15, 15, 15);
    col->setSpacing(0);
    TextWidget::Style st;
    st.size = titleSize;
    st.weight = 700;
    st.color = Qt::white;
    st.wrap = true;
    m_title = new TextWidget(title, st, this);
    m_title->setObjectName(QStringLiteral("kpiTitle"));
    // The style is reused for the value: white and wrapping carry over, only size and weight
    // change.
    st.size = 18;
    st.weight = 400;
    m_value = new TextWidget(value, st, this);
    m_value->setObjectName(QStringLiteral("kpiValue"));
    col->addWidget(m_title);
    col->addWidget(m_value);
}

void KpiSmallWidget::paintEvent(QPaintEvent *)
{
    paintTile(this, m_color);
}

KpiLargeWidget::KpiLargeWidget(const QString &title, const std::optional<QString> &symbol, double titleSize,
    const QString &value, const QColor &color, QWidget *parent)
    : QWidget(parent), m_color(color)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(15, 15, 15, 15);
    row->setSpacing(10);

    auto *circle = new SymbolCircle(this);
    circle->setFixedSize(44, 44);
    auto *cl = new QHBoxLayout(circle);
    cl->setContentsMargins(0, 0, 0, 0);
    TextWidget::Style sym;
    sym.size = 20;
    sym.weight = 700;
    // The symbol takes the tile's colour, because white text would vanish on the white disc.
    sym.color = color;
    sym.alignment = Qt::AlignCenter;
    // An absent and an empty symbol both give "$". The optional is read directly only when its
    // text is not empty, which means it holds a value.
    const QString shown = symbol.value_or(QString()).isEmpty() ? QStringLiteral("$") : *symbol;
    m_symbol = new TextWidget(shown, sym, circle);
    m_symbol->setObjectName(QStringLiteral("kpiSymbol"));
    cl->addWidget(m_symbol);
    row->addWidget(circle, 0, Qt::AlignVCenter);

    auto *col = new QVBoxLayout;
    col->setSpacing(10);
    TextWidget::Style st;
    st.size = titleSize;
    st.weight = 700;
    st.color = Qt::white;
    st.alignment = Qt::AlignRight | Qt::AlignVCenter;
    st.wrap = true;
    m_title = new TextWidget(title, st, this);
    m_title->setObjectName(QStringLiteral("kpiTitle"));
    st.size = 18;
    st.weight = 400;
    m_value = new TextWidget(value, st, this);
    m_value->setObjectName(QStringLiteral("kpiValue"));
    col->addWidget(m_title);
    col->addWidget(m_value);
    // The texts take all the width the circle leaves: in a tile 300 wide, 300 - 30 of margins - 44
    // - 10 of spacing = 216.
    row->addLayout(col, 1);
}

void KpiLargeWidget::paintEvent(QPaintEvent *)
{
    paintTile(this, m_color);
}

KpiCurrencyWidget::KpiCurrencyWidget(const Params &params, QWidget *parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    // The small layout has no place for the symbol, so params.symbol has no effect there.
    if (params.isSmall)
        m_tile = new KpiSmallWidget(params.title, params.titleSize, params.value, params.color, this);
    else
        m_tile = new KpiLargeWidget(params.title, params.symbol, params.titleSize, params.value, params.color, this);
    l->addWidget(m_tile);
}
