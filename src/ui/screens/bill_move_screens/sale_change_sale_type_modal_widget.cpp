/*
 * Shows the sale types as a column of buttons, or a spinner while the controller is busy. Changes
 * of the loading flag or the list request a redraw, which empties the column and fills it again
 * from the controller's current state. A tap goes back to the controller with the chosen type; the
 * widget itself changes no selection.
 */
#include "ui/screens/bill_move_screens/sale_change_sale_type_modal_widget.h"

#include "core/constants/app_colors.h"
#include "core/controllers/sale_controllers/sale_change_sale_type_controller.h"
#include "ui/screens/bill_move_screens/bill_move_screens.h"
#include "ui/widgets/button_widget.h"
#include "ui/widgets/clear_layout.h"
#include "ui/widgets/progress_widgets.h"
#include "ui/widgets/widget_style.h"

#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// The body's thin light-grey line on top.
class TopRuledBox : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(QRect(0, 0, width(), 1), palette::grey300());
    }
};

} // namespace

SaleChangeSaleTypeModalWidget::SaleChangeSaleTypeModalWidget(QWidget *parent)
    : QWidget(parent), m_controller(this, false)
{
    setObjectName(QStringLiteral("saleChangeSaleTypeModal"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *box = new TopRuledBox;
    m_column = new QVBoxLayout(box);
    // The top margin of 1 keeps the children off the line that the box paints there.
    m_column->setContentsMargins(0, 1, 0, 0);
    m_column->setSpacing(0);
    outer->addWidget(box);
    if (SaleChangeSaleTypeController *c = m_controller) {
        connect(&c->isLoading, &ObservableBase::changed, this, [this] { m_redraw.request(); });
        connect(&c->saleTypes, &ObservableBase::changed, this, [this] { m_redraw.request(); });
    }
    redraw();
}

QColor SaleChangeSaleTypeModalWidget::textColor(bool isSelected)
{
    return isSelected ? dangerColor() : palette::black87();
}

QColor SaleChangeSaleTypeModalWidget::borderColor(bool isSelected)
{
    return isSelected ? palette::withOpacity(dangerColor(), 0.7) : palette::grey300();
}

// Finds the first button with that text, so of two types with the same name only the first is
// reached. Gives null for an unknown name and while the spinner shows, as there are no buttons
// then.
ButtonWidget *SaleChangeSaleTypeModalWidget::button(const QString &saleTypeName) const
{
    for (ButtonWidget *b : m_buttons) {
        if (b->text() == saleTypeName)
            return b;
    }
    return nullptr;
}

void SaleChangeSaleTypeModalWidget::redraw()
{
    clearLayout(m_column);
    // Emptied together with the column, so that the list keeps no pointers to buttons of the
    // previous drawing.
    m_buttons.clear();
    SaleChangeSaleTypeController *c = m_controller;
    // A missing controller counts as busy: the spinner shows and the code below can use the
    // controller without another check.
    m_busy = !c || c->isLoading();
    if (m_busy) {
        m_column->addWidget(new CircularProgressWidget(20, 2.5), 1, Qt::AlignCenter);
        return;
    }
    auto *list = new QWidget;
    auto *rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    QPointer<SaleChangeSaleTypeController> pc(c);
    for (const SaleTypeModel &type : c->saleTypes()) {
        const bool selected = type.is_selected;
        ButtonWidget::Options o;
        o.text = type.sale_type_name.value_or(QString());
        o.fontSize = 14;
        o.height = 40;
        o.background = palette::grey50();
        o.color = textColor(selected);
        o.border = ButtonWidget::Border { borderColor(selected), 1 };
        o.margin = QMargins(0, 10, 0, 10);
        // The type is copied, since the controller may replace its list while this button is still
        // on screen.
        o.onTap = [pc, type] {
            if (pc)
                pc->onSaleTypePressed(type);
        };
        auto *b = new ButtonWidget(o);
        b->setProperty("isSelected", selected);
        rows->addWidget(b);
        m_buttons.append(b);
    }
    // Takes up the spare height, so a short list stays at the top with its rows unstretched.
    rows->addStretch(1);
    QScrollArea *scroll = billMoveScrollArea(list);
    m_column->addWidget(scroll, 1);
}
