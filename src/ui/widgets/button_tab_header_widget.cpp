/*
 * Hosts a caller's widget in a TapSurface cell and underlines it in paintBox(). A tap only runs
 * the handler; the line appears when setSelected() stores the flag and asks for a repaint.
 */
#include "ui/widgets/button_tab_header_widget.h"

#include "core/constants/app_colors.h"
#include "ui/widgets/text_widget.h"
#include "ui/widgets/widget_style.h"

#include <QHBoxLayout>
#include <QPainter>

ButtonTabHeaderWidget::ButtonTabHeaderWidget(const Params &params, QWidget *parent)
    : TapSurface(parent), m_params(params)
{
    auto *row = new QHBoxLayout(this);
    const QMargins &m = params.margin;
    // The bottom gets 2 more than the top because the underline takes the lowest 2 of the box.
    row->setContentsMargins(m.left() + 8, m.top() + 2, m.right() + 8, m.bottom() + 4);
    if (params.child) {
        params.child->setParent(this);
        // Mouse events pass through the content to the cell, so a tap on it counts as a tap on the
        // tab.
        params.child->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(params.child, 1, Qt::AlignCenter);
    }
    setMinimumHeight(params.minHeight + m.top() + m.bottom());
    Look look;
    look.fill = palette::grey100();
    look.margin = m;
    look.ripple = palette::withOpacity(palette::blue(), 30.0 / 255.0);
    setLook(look);
    setOnTap(params.onTap);
}

void ButtonTabHeaderWidget::setSelected(bool selected)
{
    m_params.selected = selected;
    update();
}

QColor ButtonTabHeaderWidget::lineColor() const
{
    return m_params.selected ? m_params.selectedColor.value_or(dangerColor()) : QColor(Qt::transparent);
}

void ButtonTabHeaderWidget::paintBox(QPainter &p, const QRectF &box)
{
    TapSurface::paintBox(p, box);
    p.fillRect(QRectF(box.left(), box.bottom() - 2, box.width(), 2), lineColor());
}
