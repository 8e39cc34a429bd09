/*
 * Supplies the building blocks of a report panel: styled text, a rule, a card around a column of
 * widgets, and a row with a label and its value. The panel's constructor turns Params into a
 * layout once, and paintEvent later draws the card from the copy kept in m_params. The two share
 * their measurements, as the layout leaves the room that the painted shadow takes.
 */
#include "ui/screens/report_screens/panel_information_widget.h"

#include "core/constants/app_colors.h"
#include "ui/widgets/text_widget.h"
#include "ui/widgets/widget_style.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace report_detail_style {

// Vertical centring is added here, so callers pass the horizontal alignment only. Long text wraps.
TextWidget *text(const QString &text, double size, int weight, QWidget *parent, Qt::Alignment align)
{
    TextWidget::Style st;
    st.size = size;
    st.weight = weight;
    st.color = textColor();
    st.wrap = true;
    st.alignment = align | Qt::AlignVCenter;
    return new TextWidget(text, st, parent);
}

QWidget *divider(QWidget *parent, int height)
{
    auto *line = new QWidget(parent);
    line->setObjectName(QStringLiteral("reportDivider"));
    line->setFixedHeight(height);
    line->setAutoFillBackground(true);
    QPalette pal = line->palette();
    pal.setColor(QPalette::Window, palette::grey300());
    line->setPalette(pal);
    return line;
}

} // namespace report_detail_style

// paintEvent draws nothing when both colours have zero alpha, and isFlat goes by the background
// alone. The caller still fills in the title and children.
PanelInformationWidget::Params PanelInformationWidget::Params::flat()
{
    Params p;
    p.padding = QMargins();
    p.shadow = false;
    p.border = Qt::transparent;
    p.background = Qt::transparent;
    return p;
}

// The panel becomes the parent of the children, which must not be null.
PanelInformationWidget::PanelInformationWidget(const Params &params, QWidget *parent)
    : QWidget(parent), m_params(params)
{
    setObjectName(QStringLiteral("panelInformation"));
    auto *col = new QVBoxLayout(this);
    // Room for the shadow around the card.
    const int shadowRoom = params.shadow ? 3 : 0;
    // The default padding with a shadow gives margins of 18, 13, 18 and 18; a flat panel gets zero
    // on every side.
    col->setContentsMargins(params.padding.left() + shadowRoom, params.padding.top() + shadowRoom,
        params.padding.right() + shadowRoom, params.padding.bottom() + shadowRoom);
    col->setSpacing(4);
    if (!params.title.isEmpty()) {
        auto *title = report_detail_style::text(params.title, 16, 700, this);
        title->setObjectName(QStringLiteral("panelTitle"));
        col->addWidget(title);
        col->addWidget(report_detail_style::divider(this));
        col->addSpacing(4);
    }
    for (QWidget *child : params.children) {
        child->setParent(this);
        // With no alignment set a child fills the column's width; with a horizontal flag it keeps
        // its preferred width at that side.
        col->addWidget(child, 0, params.crossAxisAlignment);
    }
    // The stretch takes up spare height, which would otherwise be shared out among the children.
    if (params.mainAxisAlignment & Qt::AlignTop)
        col->addStretch(1);
    setVisible(params.visible);
    if (!params.visible)
        setFixedHeight(0);
}

void PanelInformationWidget::paintEvent(QPaintEvent *)
{
    if (m_params.background.alpha() == 0 && m_params.border.alpha() == 0)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Of the 3.5, 3 is room for the shadow, and the half puts the border of width 1 on pixel
    // centres so that it stays sharp. A widget 100 wide gets a card from 3.5 to 96.5.
    const QRectF card = QRectF(rect()).adjusted(3.5, 3.5, -3.5, -3.5);
    if (m_params.shadow) {
        // Three faint layers overlap, so the shadow is darkest next to the card. Each is moved
        // down by 1: the largest reaches 2 above the card and 4 below it. They are painted first
        // so that the card covers their middle.
        for (int i = 3; i >= 1; --i) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0, 0, 0, 8));
            p.drawRoundedRect(card.adjusted(-i, -i + 1, i, i + 1), 5 + i, 5 + i);
        }
    }
    p.setPen(m_params.border.alpha() ? QPen(m_params.border, 1) : QPen(Qt::NoPen));
    p.setBrush(m_params.background);
    p.drawRoundedRect(card, 5, 5);
}

WorkingDayInformationText::WorkingDayInformationText(const QString &label, const QString &value, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("workingDayInformationText"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 3, 0, 3);
    row->setSpacing(10);
    m_label = report_detail_style::text(label, 14, 400, this);
    m_label->setObjectName(QStringLiteral("infoLabel"));
    m_value = report_detail_style::text(value, 14, 600, this, Qt::AlignRight);
    m_value->setObjectName(QStringLiteral("infoValue"));
    // Equal stretch shares the width between label and value, so the values of stacked rows line
    // up.
    row->addWidget(m_label, 1);
    row->addWidget(m_value, 1);
}

QString WorkingDayInformationText::label() const
{
    return m_label->text();
}

QString WorkingDayInformationText::value() const
{
    return m_value->text();
}
