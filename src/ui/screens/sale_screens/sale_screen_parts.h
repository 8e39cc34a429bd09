#pragma once

#include "core/models/sale_models/sale_more_option_model.h"
#include "ui/screens/sale_screens/sale_information_widgets.h"

#include <QList>
#include <QVariant>
#include <functional>
#include <initializer_list>
#include <vector>

class CoalescedCall;
class LoadingOverlayWidget;
class ObservableBase;
class QBoxLayout;
class QMenu;
class SaleAppBarActionButtonWidget;
class SaleAppBarTitleWidget;
class SaleController;
class SaleOrderItemLayoutWidget;
class TapSurface;

// The parts that the desktop layout and the phone pages of the sale fill the same way from the live sale
// controller.

// The bill's title, its sale-type and table actions offered only while they may change and the controller
// is not busy.
SaleAppBarTitleWidget *saleAppBarTitle(SaleController *controller);
// An app-bar button labelled and named by its translation key (also its "labelKey" property).
SaleAppBarActionButtonWidget *saleAppBarAction(const QString &key, const QString &icon, std::function<void()> action,
    bool visible = true, int badge = 0, bool disabled = false);
// The "more_options" button: a press opens the menu that `open` builds, under the button's right end.
SaleAppBarActionButtonWidget *saleMoreOptionsButton(std::function<QMenu *()> open);
// The more-options menu of these entries; a choice goes to the controller while it lives.
QMenu *saleMoreOptionsMenu(
    SaleController *controller, const std::vector<SaleMoreOptionModel> &options, QWidget *parent);

// The button of a list whose "labelKey" property is the key; none when it is not there.
template <class Button> Button *saleButtonByKey(const QList<Button *> &buttons, const QString &key)
{
    for (Button *b : buttons) {
        if (b->property("labelKey").toString() == key)
            return b;
    }
    return nullptr;
}

// A change of the observable asks each call to run (once, on the next turn of the event loop) while the
// context lives.
void saleRedrawOn(QObject *context, ObservableBase &observable, std::initializer_list<CoalescedCall *> calls);
// The overlay follows the controller's busy flag.
void saleBindBusyOverlay(LoadingOverlayWidget *overlay, SaleController *controller);

// The heading with its actions: the customer picker, the customer's removal (not on a printed bill), the
// customer detail page, the guest count, the order summary and the note's removal.
SaleInformationWidged::Params saleInformationParams(SaleController *controller);
// The check-in time; its pause stops the clock at now, or lets it run again.
SaleDurationWidget::Params saleDurationParams(SaleController *controller);
// The totals with the coupon actions.
SaleSummaryDataWidget::Params saleSummaryParams(SaleController *controller, bool showGrandTotal);

// Where the list of lines is scrolled to (0 without one), read before it is drawn again.
int saleOrderItemScroll(const SaleOrderItemLayoutWidget *lines);
// The bill's lines drawn again into the column, taking its remaining height, at that scroll position; a line
// newly selected (one just added) is brought into view. The phone form gives every line its options button,
// which opens the line sheet. lastSelected carries the selection from one drawing to the next.
SaleOrderItemLayoutWidget *saleOrderItemLines(
    SaleController *controller, QBoxLayout *column, int scrolled, int &lastSelected, bool isPhone);

// The submit button: a forward icon over "submit" on the primary colour at 80 % (30 % without an action).
TapSurface *saleSubmitButton(std::function<void()> onSubmit);
