/*
 * Shows the working day's receipts as totals, filters and cards, read from the report controller.
 * A change in one of the watched observables forgets the drawn shape and asks for a redraw, while
 * a resize asks only when the recorded shape no longer fits the window. redraw() then builds the
 * whole tab anew, or stops at a refusal text without the permission. Choosing a filter calls the
 * controller, and any watched value that changes there brings the next redraw; tapping a card
 * opens its sale through the UI port.
 */
#include "ui/screens/report_screens/sale_receipt_working_day_widget.h"

#include "core/app/app.h"
#include "core/app/registry.h"
#include "core/app/ui_port.h"
#include "core/controllers/receipt_controllers/sale_receipt_detail_controller.h"
#include "core/controllers/report_controllers/report_detail_controller.h"
#include "core/languages/language.h"
#include "ui/screens/receipt_screens/sale_receipt_report_card_widget.h"
#include "ui/screens/report_screens/panel_information_widget.h"
#include "ui/screens/report_screens/report_list_support.h"
#include "ui/widgets/clear_layout.h"
#include "ui/widgets/kpi_widget.h"
#include "ui/widgets/text_input/dropdown_button_widget.h"
#include "ui/widgets/text_widget.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

constexpr int kWideFrom = 800;

QColor withOpacity(const char *hex, double opacity)
{
    QColor c(QString::fromLatin1(hex));
    c.setAlphaF(float(opacity));
    return c;
}

QWidget *tileRow(const QList<KPIWidget *> &tiles, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *l = new QHBoxLayout(row);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(10);
    for (KPIWidget *t : tiles)
        l->addWidget(t, 1);
    return row;
}

PanelInformationWidget *panel(const QString &key, const QList<QWidget *> &children, bool large, QWidget *parent)
{
    PanelInformationWidget::Params p
        = large ? PanelInformationWidget::Params() : PanelInformationWidget::Params::flat();
    p.title = translate(key);
    p.children = children;
    p.mainAxisAlignment = {};
    auto *w = new PanelInformationWidget(p, parent);
    // The untranslated key is kept as a property, since cards() and panelKeys() identify panels by
    // it.
    w->setProperty("titleKey", key);
    return w;
}

QList<QWidget *> cardsOf(const std::vector<SaleModel> &sales)
{
    QList<QWidget *> out;
    // Each callback holds its own copy of the sale, because the vector it came from is a local of
    // redraw() and is gone by the time of a tap.
    for (const SaleModel &sale : sales)
        out << new SaleReceiptReportCardWidget(sale, [sale] { SaleReceiptWorkingDayWidget::openSale(sale); });
    return out;
}

} // namespace

SaleReceiptWorkingDayWidget::SaleReceiptWorkingDayWidget(QWidget *parent)
    : QWidget(parent), m_controller(Registry::instance().put<ReportDetailController>())
{
    setObjectName(QStringLiteral("saleReceiptWorkingDayWidget"));
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(12);
    for (ObservableBase *o : { static_cast<ObservableBase *>(&m_controller->canViewSaleReceipt),
             static_cast<ObservableBase *>(&m_controller->saleList),
             static_cast<ObservableBase *>(&m_controller->totalAmount),
             static_cast<ObservableBase *>(&m_controller->totalOrder),
             static_cast<ObservableBase *>(&m_controller->totalFOC),
             static_cast<ObservableBase *>(&m_controller->totalVoid),
             static_cast<ObservableBase *>(&m_controller->selectedSaleStatus),
             static_cast<ObservableBase *>(&m_controller->saleStatusFilterList),
             static_cast<ObservableBase *>(&m_controller->selectedSaleType),
             static_cast<ObservableBase *>(&m_controller->saleTypeFilterList) })
        connect(o, &ObservableBase::changed, this, [this] {
            // redraw() returns early on an unchanged shape, so new data must clear the mark or it
            // would not be shown.
            m_drawn.clear();
            m_redraw.request();
        });
    redraw();
}

void SaleReceiptWorkingDayWidget::openSale(const SaleModel &sale)
{
    // Without an installed UI port there is nothing to navigate with, and the tap has no effect.
    if (!ui_port::isInstalled())
        return;
    QVariantMap args;
    // The sale travels as JSON text in the route arguments, so the receiver gets the data and no
    // reference to this object.
    args.insert(sale_receipt_detail_routes::argSale, json::dump(sale.toJson()));
    ui_port::get().navigate(sale_receipt_detail_routes::screen, args);
}

QList<SaleReceiptReportCardWidget *> SaleReceiptWorkingDayWidget::cards(const QString &panelKey) const
{
    // Panels are matched among the direct children, while cards are searched for at any depth
    // inside the panel. A panel that was not drawn, such as the FOC one without FOC receipts,
    // gives an empty list.
    for (QWidget *w : findChildren<PanelInformationWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (w->property("titleKey").toString() == panelKey)
            return w->findChildren<SaleReceiptReportCardWidget *>();
    }
    return {};
}

QStringList SaleReceiptWorkingDayWidget::panelKeys() const
{
    QStringList out;
    for (const QWidget *w : findChildren<PanelInformationWidget *>(QString(), Qt::FindDirectChildrenOnly))
        out << w->property("titleKey").toString();
    return out;
}

void SaleReceiptWorkingDayWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The mark is "1" from 800 up and "0" below, as the bool is written as a number; once cleared
    // it equals neither, so the next redraw goes ahead.
    if (m_drawn != QString::number(report_list::windowWidth(this) >= kWideFrom))
        m_redraw.request();
}

void SaleReceiptWorkingDayWidget::redraw()
{
    if (!m_controller)
        return;
    const bool large = report_list::windowWidth(this) >= kWideFrom;
    const QString shape = QString::number(large);
    if (shape == m_drawn)
        return;
    m_drawn = shape;
    clearLayout(m_layout);
    ReportDetailController *c = m_controller;

    // The refusal replaces the whole content, and the early return comes before totals and
    // receipts are read. The shape is already recorded, so it is a change of the permission
    // observable that clears the mark and lets the tab be built.
    if (!c->canViewSaleReceipt()) {
        auto *refusal
            = report_detail_style::text(translate(QStringLiteral("you_do_not_have_permission_to_perform_this_action")),
                14, 400, this, Qt::AlignHCenter);
        refusal->setObjectName(QStringLiteral("receiptsRefusal"));
        refusal->setWordWrap(true);
        // The page gives the tab its content's height: a gap above stands the text clear of the bars.
        m_layout->addSpacing(120);
        m_layout->addWidget(refusal);
        return;
    }

    auto tile = [this](const char *key, const QString &value, const QColor &colour) {
        KPIWidget::Params p;
        p.title = translate(QString::fromLatin1(key));
        p.value = value;
        p.color = colour;
        auto *t = new KPIWidget(p, this);
        t->setObjectName(QString::fromLatin1(key));
        return t;
    };
    KPIWidget *amount = tile("total_amount", App::mainCurrencyFormat(c->totalAmount()), withOpacity("#007e34", 0.7));
    KPIWidget *orders = tile("total_order", App::numberFormat(c->totalOrder()), withOpacity("#ff8800", 0.9));
    KPIWidget *foc = tile("total_foc", App::numberFormat(c->totalFOC()), withOpacity("#0099cb", 0.7));
    KPIWidget *voids = tile("total_void", App::numberFormat(c->totalVoid()), withOpacity("#cc0001", 0.7));
    if (large) {
        m_layout->addWidget(tileRow({ amount, orders, foc, voids }, this));
    } else {
        m_layout->addWidget(tileRow({ amount, orders }, this));
        m_layout->addWidget(tileRow({ foc, voids }, this));
    }

    // The dropdowns hand over the index of the chosen entry of their list.
    QPointer<ReportDetailController> ctl = c;
    auto *filters = new QWidget;
    auto *fl = new QHBoxLayout(filters);
    fl->setContentsMargins(0, 0, 0, 0);
    fl->setSpacing(10);
    DropdownButtonWidget<int>::Options statusOptions;
    // The callback keeps a copy of this list, so an index still picks the entry that was shown if
    // the controller's list has changed since. With ids 3, 5 and 7 and status 5 selected, entry 1
    // is preselected, and choosing entry 2 hands over the status with id 7.
    const std::vector<SaleStatusModel> statuses = c->saleStatusFilterList();
    for (int i = 0; i < int(statuses.size()); ++i) {
        statusOptions.items.append({ i, translate(statuses[size_t(i)].status_name.value_or(QString())) });
        // With nothing selected, or a selected id that is not in the list, no value is set here.
        if (c->selectedSaleStatus() && c->selectedSaleStatus()->id == statuses[size_t(i)].id)
            statusOptions.value = i;
    }
    // The choice comes after redraw() has ended, so the controller is held by a guarded pointer
    // and checked. at() throws on an index outside the list.
    statusOptions.onChanged = [ctl, statuses](const int &i) {
        if (ctl)
            ctl->onSaleStatusFilter(statuses.at(size_t(i)));
    };
    auto *statusBox = new DropdownButtonWidget<int>(statusOptions, filters);
    statusBox->setObjectName(QStringLiteral("saleStatusFilter"));
    fl->addWidget(statusBox, 1);
    DropdownButtonWidget<int>::Options typeOptions;
    const std::vector<SaleTypeModel> types = c->saleTypeFilterList();
    for (int i = 0; i < int(types.size()); ++i) {
        typeOptions.items.append({ i, translate(types[size_t(i)].sale_type_name.value_or(QString())) });
        if (c->selectedSaleType() && c->selectedSaleType()->id == types[size_t(i)].id)
            typeOptions.value = i;
    }
    typeOptions.onChanged = [ctl, types](const int &i) {
        if (ctl)
            ctl->onSaleTypeFilter(types.at(size_t(i)));
    };
    auto *typeBox = new DropdownButtonWidget<int>(typeOptions, filters);
    typeBox->setObjectName(QStringLiteral("saleTypeFilter"));
    fl->addWidget(typeBox, 1);

    // The dropdowns go in first even when no receipt is listed, so the filters can still be
    // changed.
    QList<QWidget *> receipts { filters };
    const std::vector<SaleModel> active = c->saleOrderList();
    if (active.empty()) {
        auto *empty
            = report_detail_style::text(translate(QStringLiteral("empty_record")), 13, 400, nullptr, Qt::AlignHCenter);
        empty->setObjectName(QStringLiteral("receiptsEmpty"));
        receipts << empty;
    }
    receipts << cardsOf(active);
    m_layout->addWidget(panel(QStringLiteral("sale_receipt"), receipts, large, this));

    std::vector<SaleModel> focSales;
    std::vector<SaleModel> deletedSales;
    // These two panels are picked from saleList(), while the main panel uses saleOrderList().
    // Deleted is tested first, so of the two a sale that is both FOC and deleted goes to the
    // deleted panel.
    for (const SaleModel &sale : c->saleList()) {
        if (sale.is_deleted == true)
            deletedSales.push_back(sale);
        else if (sale.is_foc == true && sale.is_deleted == false)
            focSales.push_back(sale);
    }
    // Unlike the main panel, these two are left out when they would have no cards.
    if (!focSales.empty())
        m_layout->addWidget(panel(QStringLiteral("foc_sale_receipt"), cardsOf(focSales), large, this));
    if (!deletedSales.empty())
        m_layout->addWidget(panel(QStringLiteral("deleted_sale_receipt"), cardsOf(deletedSales), large, this));
}
